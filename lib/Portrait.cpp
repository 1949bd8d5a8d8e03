#include "lib/Portrait.h"

#include <QBuffer>
#include <QImageReader>

namespace Portrait {

QSize fitted(const QSize& size, const QSize& box) {
    if (size.isEmpty() || box.isEmpty())
        return {};
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo({1, 1});
}

QImage decode(const QByteArray& bytes, const QSize& box) {
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "png")
        return {};
    const QSize size = reader.size();
    if (size.isEmpty() || qint64(size.width()) * size.height() > MaxPixels)
        return {};
    reader.setAllocationLimit(64); // MB; a header that lies is stopped here
    // Only the pixels kept are made: JPEG scales while it decodes.
    reader.setScaledSize(size.boundedTo(fitted(size, box)));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

} // namespace Portrait
