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

QFont px(const QString& family, int pixels, bool bold) {
    QFont f(family);
    f.setPixelSize(pixels);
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
