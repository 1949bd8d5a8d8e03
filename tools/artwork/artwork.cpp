// artwork OUTDIR [--font FILE]... [--ico SVG] [--bmp SVG] SVG...
//
// Draws every SVG at its own size times 1, 2 and 3 into OUTDIR/NAME.png,
// NAME@2x.png and NAME@3x.png; the one given with --ico also into NAME.ico
// for the Windows executable and its installer, drawn at 16, 24, 32, 48, 64
// and 256 pixels square (the small ones as bitmaps, 256 as PNG); the one given
// with --bmp into NAME.bmp at twice its size, opaque, for the installer's
// pages (which scale it down to the screen's). The 1x image goes once more
// into NAME.px, as the program draws it: its pixels read back from the PNG in
// the format the screen receives (premultiplied, or plain RGB where it has no
// transparent pixel) after a header of 16 bytes ("GZPX", width, height, QImage
// format; little-endian), so that the program decodes nothing to show it. Texts in the pictures are
// drawn with the fonts given, the ones the program carries, so that the images do not depend on the
// fonts of the machine that builds them.
//
// artwork --portraits OUTDIR KINDS draws the sample candidates' portraits
// instead: one JPEG a letter of KINDS ("m" a man, "f" a woman in a
// headscarf), OUTDIR/1.jpg, 2.jpg…: a flat, drawn silhouette on a coloured
// ground, never a likeness of anyone.

#include <cstdio>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QtEndian>

namespace {

QImage render(QSvgRenderer& svg, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(), QSizeF(size)));
    p.end();
    return image;
}

bool draw(QSvgRenderer& svg, const QSize& size, const QString& path) {
    return render(svg, size).save(path);
}

void put16(QByteArray& out, quint16 v) {
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&v), 2);
}
void put32(QByteArray& out, quint32 v) {
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&v), 4);
}

// An icon image as Windows' bitmap: the header, the 32-bit pixels bottom-up,
// then the mask of the transparent pixels.
QByteArray bitmap(const QImage& image) {
    const int w = image.width(), h = image.height();
    const int maskRow = (w + 31) / 32 * 4;
    QByteArray out;
    for (quint32 v : {40u, quint32(w), quint32(2 * h)})
        put32(out, v);
    put16(out, 1);  // planes
    put16(out, 32); // bits per pixel
    for (quint32 v : {0u, quint32(w * h * 4 + maskRow * h), 0u, 0u, 0u, 0u})
        put32(out, v);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
            out.append(char(qAlpha(c)));
        }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

bool writeIcon(QSvgRenderer& svg, const QString& path) {
    const int sizes[] = {16, 24, 32, 48, 64, 256};
    QList<QByteArray> images;
    for (int size : sizes) {
        const QImage image = render(svg, QSize(size, size)).convertToFormat(QImage::Format_ARGB32);
        if (size < 256) {
            images << bitmap(image);
        } else {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "PNG"))
                return false;
            images << png;
        }
    }
    QByteArray out;
    put16(out, 0);
    put16(out, 1); // an icon
    put16(out, quint16(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = sizes[i];
        out.append(char(size == 256 ? 0 : size)).append(char(size == 256 ? 0 : size));
        out.append('\0').append('\0'); // no palette
        put16(out, 1);
        put16(out, 32);
        put32(out, quint32(images[i].size()));
        put32(out, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images)
        out.append(image);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

bool opaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) < 255)
                return false;
    return true;
}

// The image of png in the form the screen receives it: premultiplied where it
// has transparent pixels, plain RGB where it has none.
bool writePixels(const QString& png, const QString& path) {
    QImage image(png);
    if (image.isNull())
        return false;
    image = image.convertToFormat(opaque(image) ? QImage::Format_RGB32
                                                : QImage::Format_ARGB32_Premultiplied);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const quint32 header[4] = {qToLittleEndian(quint32(0x58505a47)), // "GZPX"
                               qToLittleEndian(quint32(image.width())),
                               qToLittleEndian(quint32(image.height())),
                               qToLittleEndian(quint32(image.format()))};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int y = 0; y < image.height(); ++y)
        out.write(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    return out.error() == QFile::NoError;
}

// A silhouette in two tones on a ground of the palette's colour k, with a
// light rim: plainly a drawing.
QImage portrait(int k, bool headscarf) {
    static const QColor grounds[] = {0x8FB3C9, 0xD9A66B, 0x9CC49A, 0xC99AB8,
                                     0xE0C36E, 0x9FA8D6, 0xC7A38F};
    const QColor ground = grounds[k % int(std::size(grounds))];
    const QSizeF size(180, 225);
    QImage image(size.toSize(), QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, ground.lighter(125));
    sky.setColorAt(1, ground.darker(110));
    p.fillRect(image.rect(), sky);
    const QColor body(0x3A, 0x33, 0x40), rim(0xFF, 0xFF, 0xFF, 150);
    p.setPen(QPen(rim, 3));
    p.setBrush(body);
    QPainterPath shoulders;
    shoulders.moveTo(14, size.height() + 4);
    shoulders.cubicTo(18, 160, 52, 148, 90, 148);
    shoulders.cubicTo(128, 148, 162, 160, 166, size.height() + 4);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    if (headscarf) { // a scarf around the face, down onto the shoulders
        QPainterPath scarf;
        scarf.moveTo(90, 38);
        scarf.cubicTo(140, 38, 146, 100, 132, 170);
        scarf.lineTo(48, 170);
        scarf.cubicTo(34, 100, 40, 38, 90, 38);
        p.drawPath(scarf);
        p.setBrush(body.lighter(135));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(64, 64, 52, 66));
    } else {
        p.drawRect(QRectF(76, 118, 28, 36)); // the neck
        p.drawEllipse(QRectF(58, 48, 64, 80));
        p.setPen(Qt::NoPen);
        p.setBrush(body.darker(130)); // hair
        p.drawChord(QRectF(56, 44, 68, 56), 0, 180 * 16);
    }
    p.setPen(QPen(rim, 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 6, size.width() - 12, size.height() - 12), 10, 10);
    p.end();
    return image;
}

int writePortraits(const QDir& out, const QString& kinds) {
    for (qsizetype k = 0; k < kinds.size(); ++k)
        if (!portrait(int(k), kinds[k] == u'f')
                 .save(out.filePath(QStringLiteral("%1.jpg").arg(k + 1)), "JPEG", 85)) {
            std::fprintf(stderr, "artwork: cannot write portrait %d\n", int(k + 1));
            return 1;
        }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args.first() == QLatin1String("--portraits")) {
        const QDir out(args.at(1));
        QDir().mkpath(out.path());
        return writePortraits(out, args.at(2));
    }
    if (args.size() < 2) {
        std::fputs("usage: artwork OUTDIR [--font FILE]... [--ico SVG] [--bmp SVG] SVG...\n",
                   stderr);
        return 2;
    }
    const QDir out(args.takeFirst());
    QDir().mkpath(out.path());
    while (args.size() >= 2 && args.first() == QLatin1String("--font")) {
        args.removeFirst();
        if (QFontDatabase::addApplicationFont(args.takeFirst()) < 0) {
            std::fprintf(stderr, "artwork: cannot load font\n");
            return 1;
        }
    }
    if (args.size() >= 2 && args.first() == QLatin1String("--ico")) {
        args.removeFirst();
        const QString file = args.takeFirst();
        QSvgRenderer svg(file);
        const QString name = QFileInfo(file).completeBaseName();
        if (!svg.isValid() || !writeIcon(svg, out.filePath(name + QStringLiteral(".ico")))) {
            std::fprintf(stderr, "artwork: cannot draw the icon of %s\n", qPrintable(file));
            return 1;
        }
    }
    if (args.size() >= 2 && args.first() == QLatin1String("--bmp")) {
        args.removeFirst();
        const QString file = args.takeFirst();
        QSvgRenderer svg(file);
        const QString name = QFileInfo(file).completeBaseName();
        if (!svg.isValid() || !render(svg, svg.viewBox().size() * 2)
                                   .convertToFormat(QImage::Format_RGB888)
                                   .save(out.filePath(name + QStringLiteral(".bmp")), "BMP")) {
            std::fprintf(stderr, "artwork: cannot draw the bitmap of %s\n", qPrintable(file));
            return 1;
        }
    }
    for (const QString& file : args) {
        QSvgRenderer svg(file);
        if (!svg.isValid()) {
            std::fprintf(stderr, "artwork: not a valid SVG: %s\n", qPrintable(file));
            return 1;
        }
        const QSize base = svg.viewBox().size();
        const QString name = QFileInfo(file).completeBaseName();
        for (int scale = 1; scale <= 3; ++scale) {
            const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
            if (!draw(svg, base * scale, out.filePath(name + suffix + QStringLiteral(".png"))))
                return 1;
        }
        if (!writePixels(out.filePath(name + QStringLiteral(".png")),
                         out.filePath(name + QStringLiteral(".px")))) {
            std::fprintf(stderr, "artwork: cannot write the pixels of %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
