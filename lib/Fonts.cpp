#include "lib/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace Fonts {

void install() {
    const QStringList sans{QStringLiteral("Vazirmatn"), QStringLiteral("Noto Sans Arabic UI"),
                           QStringLiteral("Noto Sans Arabic"), QStringLiteral("DejaVu Sans")};
    const QStringList naskh{QStringLiteral("Noto Naskh Arabic UI"), QStringLiteral("Noto Naskh Arabic"),
                            QStringLiteral("Noto Sans Arabic"), QStringLiteral("DejaVu Sans")};
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("B Yekan")))
        QFont::insertSubstitutions(QStringLiteral("B Yekan"), sans);
    if (!families.contains(QStringLiteral("Tahoma")))
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), sans);
    if (!families.contains(QStringLiteral("B Zar")))
        QFont::insertSubstitutions(QStringLiteral("B Zar"), naskh);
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
