#include "lib/Fonts.h"

#include <QFontDatabase>
#include <QResource>
#include <QSet>
#include <QStringList>

namespace Fonts {

namespace {

const QString yekanName = QStringLiteral("B Yekan");
const QString zarName = QStringLiteral("B Zar");
const QString tahomaName = QStringLiteral("Tahoma");

// The families the program carries, in the order a text looks for its letters:
// the Persian face first, then Latin letters and signs.
QStringList sans() {
    return {QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Sans")};
}
QStringList naskh() {
    return {QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Noto Sans")};
}

// The families of the machine, read once: every list of them costs a walk
// through the whole font database.
const QSet<QString>& installed() {
    static const QSet<QString> families = [] {
        const QStringList all = QFontDatabase::families();
        return QSet<QString>(all.begin(), all.end());
    }();
    return families;
}

// How a family the pages name is drawn: by itself where the machine has it,
// otherwise by the fonts the program carries, named outright so that no
// search for a font that is not there runs, once for every size.
struct Face {
    QStringList families;
    double scale = 1.0; // the stand-ins draw larger letters at the same pixel size
};

Face face(const QString& family) {
    // The program's own texts in "Tahoma" look the same on every machine.
    if (family == tahomaName)
        return {sans(), 1.0};
    const bool own = !installed().contains(family);
    if (own && family == yekanName)
        return {sans(), 0.84};
    if (own && family == zarName)
        return {naskh(), 0.8};
    return {{family}, 1.0};
}

} // namespace

void install() {
    for (const char* file :
         {"NotoSansArabic-Regular", "NotoSansArabic-Bold", "NotoNaskhArabic-Regular",
          "NotoNaskhArabic-Bold", "NotoSans-Regular", "NotoSans-Bold"}) {
        const QString name = QStringLiteral(":/fonts/%1.ttf").arg(QLatin1String(file));
        // The fonts are stored as they are: read in place, not copied.
        const QResource font(name);
        if (font.isValid() && font.compressionAlgorithm() == QResource::NoCompression)
            QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char*>(font.data()), qsizetype(font.size())));
        else
            QFontDatabase::addApplicationFont(name);
    }
    // An installed "B Yekan" or "B Zar" is used as it is. Texts that name the
    // families themselves (the introduction's) find the stand-ins through these.
    if (!installed().contains(yekanName))
        QFont::insertSubstitutions(yekanName, sans());
    if (!installed().contains(zarName))
        QFont::insertSubstitutions(zarName, naskh());
    if (!installed().contains(tahomaName))
        QFont::insertSubstitutions(tahomaName, sans());
}

QFont px(const QString& family, int pixels, bool bold) {
    const Face f = face(family);
    QFont font;
    font.setFamilies(f.families);
    font.setPixelSize(qMax(1, int(pixels * f.scale + 0.5)));
    font.setBold(bold);
    return font;
}

QFont pt(const QString& family, int points, bool bold) {
    // Sizes in points are at 96 dots per inch, as the pages were laid out.
    return px(family, (points * 96 + 36) / 72, bold);
}

bool hasWingdings() {
    return installed().contains(QStringLiteral("Wingdings 3"));
}

} // namespace Fonts
