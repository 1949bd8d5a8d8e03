#pragma once

#include <QFont>

// The pages name the fonts "B Yekan", "B Zar", "Tahoma" and "Wingdings 3".
// The program carries Noto Sans Arabic and Noto Naskh Arabic (with Noto Sans
// for Latin letters): "B Yekan" and "Tahoma" are drawn with the first, "B Zar"
// with the second, unless "B Yekan" or "B Zar" is installed.
namespace Fonts {

// Before the application is made: the process sees, of the machine's fonts,
// only those the pages name ("B Yekan", "B Zar", "Tahoma", "Wingdings 3") and
// DejaVu Sans for the signs the carried fonts lack, with the machine's own
// settings for drawing them. Every font looked up then searches a handful of
// fonts, not all the machine has. Where fontconfig is not used, nothing.
void limitSystemFonts();

// Registers the fonts the program carries; call once the application exists.
void install();

QFont px(const QString& family, int pixels, bool bold = false);
QFont pt(const QString& family, int points, bool bold = false);
inline QFont yekan(int pixels, bool bold = false) {
    return px(QStringLiteral("B Yekan"), pixels, bold);
}
inline QFont zar(int pixels, bool bold = false) {
    return px(QStringLiteral("B Zar"), pixels, bold);
}

// True when "Wingdings 3" itself is installed, so its "t" and "u" are arrows.
bool hasWingdings();

} // namespace Fonts
