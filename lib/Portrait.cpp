#include "lib/Portrait.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace Portrait {

namespace {

// A file cut short still decodes in part, the rest grey: a JPEG must end
// with its end marker (a little trailing padding allowed).
bool jpegWhole(const QByteArray& bytes) {
    const qsizetype at = bytes.lastIndexOf(QByteArray("\xFF\xD9", 2));
    return at >= 0 && bytes.size() - (at + 2) <= 1024;
}

// A PNG must end with its end chunk, and every chunk lie within the file: the
// decoder takes a chunk's length as it says and would make room for a
// gigabyte a chunk.
bool chunksFit(const QByteArray& bytes) {
    qsizetype at = 8; // the signature
    while (at + 12 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        if (length > quint32(bytes.size() - at - 12))
            return false;
        if (bytes.mid(at + 4, 4) == "IEND")
            return true;
        at += 12 + qsizetype(length);
    }
    return false;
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
    if (!(format == "jpeg" && jpegWhole(bytes)) && !(format == "png" && chunksFit(bytes)))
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
