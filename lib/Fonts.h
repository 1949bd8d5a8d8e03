#pragma once

#include <QFont>

// The pages name the fonts "B Yekan", "B Zar", "Tahoma" and "Wingdings 3".
// Where they are not installed they resolve to installed Persian-capable fonts.
namespace Fonts {

void install();

QFont px(const QString& family, int pixels, bool bold = false);
QFont pt(const QString& family, int points, bool bold = false);
inline QFont yekan(int pixels, bool bold = false) { return px(QStringLiteral("B Yekan"), pixels, bold); }
inline QFont zar(int pixels, bool bold = false) { return px(QStringLiteral("B Zar"), pixels, bold); }

// True when "Wingdings 3" itself is installed, so its "t" and "u" are arrows.
bool hasWingdings();

} // namespace Fonts
