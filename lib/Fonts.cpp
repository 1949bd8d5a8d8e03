#include "lib/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace Fonts {

namespace {

const QString tahoma = QStringLiteral("Tahoma");

// The families the program carries, in the order a text looks for its letters:
// the Persian face first, then Latin letters and signs.
QStringList sans() {
    return {QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Sans")};
}
QStringList naskh() {
    return {QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Noto Sans")};
}

} // namespace

void install() {
    for (const char* file :
         {"NotoSansArabic-Regular", "NotoSansArabic-Bold", "NotoNaskhArabic-Regular",
          "NotoNaskhArabic-Bold", "NotoSans-Regular", "NotoSans-Bold"})
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/fonts/%1.ttf").arg(QLatin1String(file)));
    // An installed "B Yekan" or "B Zar" is used as it is.
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("B Yekan")))
        QFont::insertSubstitutions(QStringLiteral("B Yekan"), sans());
    if (!families.contains(QStringLiteral("B Zar")))
        QFont::insertSubstitutions(QStringLiteral("B Zar"), naskh());
    if (!families.contains(tahoma))
        QFont::insertSubstitutions(tahoma, sans());
}

namespace {

// The fonts that stand in for "B Yekan" and "B Zar" draw larger letters at the
// same pixel size; scale them so that the pages' texts fit their labels.
double standInScale(const QString& family) {
    static const QStringList installed = QFontDatabase::families();
    if (installed.contains(family))
        return 1.0;
    if (family == QLatin1String("B Yekan"))
        return 0.84;
    if (family == QLatin1String("B Zar"))
        return 0.8;
    return 1.0;
}

} // namespace

QFont px(const QString& family, int pixels, bool bold) {
    QFont f(family);
    // The program's own texts in "Tahoma" look the same on every machine.
    if (family == tahoma)
        f.setFamilies(sans());
    f.setPixelSize(qMax(1, int(pixels * standInScale(family) + 0.5)));
    f.setBold(bold);
    return f;
}

QFont pt(const QString& family, int points, bool bold) {
    // Sizes in points are at 96 dots per inch, as the pages were laid out.
    return px(family, (points * 96 + 36) / 72, bold);
}

bool hasWingdings() {
    static const bool has = QFontDatabase::families().contains(QStringLiteral("Wingdings 3"));
    return has;
}

} // namespace Fonts
