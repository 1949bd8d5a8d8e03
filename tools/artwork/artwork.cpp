// artwork OUTDIR [--font FILE]... SVG...
//
// Draws every SVG at its own size times 1, 2 and 3 into OUTDIR/NAME.png,
// NAME@2x.png and NAME@3x.png. Texts in the pictures are drawn with the fonts
// given, the ones the program carries, so that the images do not depend on
// the fonts of the machine that builds them.

#include <cstdio>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

bool draw(QSvgRenderer& svg, const QSize& size, const QString& path) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(), QSizeF(size)));
    p.end();
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fputs("usage: artwork OUTDIR [--font FILE]... SVG...\n", stderr);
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
    }
    return 0;
}
