#include "lib/Portrait.h"

#include <QBuffer>
#include <QImageReader>

namespace Portrait {

namespace {

// A file cut short still decodes in part, the rest grey: a JPEG must end
// with its end marker, a PNG with its end chunk (a little trailing padding
// allowed).
bool whole(const QByteArray& bytes, const QByteArray& format) {
    static const QByteArray jpegEnd("\xFF\xD9", 2), pngEnd("IEND\xAE\x42\x60\x82", 8);
    const QByteArray& end = format == "jpeg" ? jpegEnd : pngEnd;
    const qsizetype at = bytes.lastIndexOf(end);
    return at >= 0 && bytes.size() - (at + end.size()) <= 1024;
}

} // namespace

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
    if ((format != "jpeg" && format != "png") || !whole(bytes, format))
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
