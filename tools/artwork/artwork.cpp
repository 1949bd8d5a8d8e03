// artwork OUTDIR [--font FILE]... [--ico SVG] SVG...
//
// Draws every SVG at its own size times 1, 2 and 3 into OUTDIR/NAME.png,
// NAME@2x.png and NAME@3x.png; the one given with --ico also into NAME.ico,
// 48 pixels square, for the Windows executable. Texts in the pictures are drawn with the fonts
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
    return image.save(path);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fputs("usage: artwork OUTDIR [--font FILE]... [--ico SVG] SVG...\n", stderr);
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
        if (!svg.isValid() || !draw(svg, QSize(48, 48), out.filePath(name + QStringLiteral(".ico")))) {
            std::fprintf(stderr, "artwork: cannot draw the icon of %s\n", qPrintable(file));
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
