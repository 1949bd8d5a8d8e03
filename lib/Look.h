#pragma once

#include <QColor>
#include <QString>

// The program's two looks: its own colours, and a high-contrast look in which
// every text and border is black (the messages a deep red) on the same
// backgrounds, and the edges of boxes and check boxes dark. The high-contrast
// look is taken when the platform asks for it, and switched by HighContrastKey
// on every page.
namespace Look {

// The key that switches the look, and its name as shown in the hints.
inline constexpr int HighContrastKey = Qt::Key_F7;
inline const QString HighContrastKeyName = QStringLiteral("F7");

// Installed by Access::install: the look follows every widget as it is
// polished, or given a palette or a style sheet.
void install();

bool highContrast();
// Switches the look of every widget now and of those made later.
void setHighContrast(bool on);
void toggle();

// True where the platform reports that the user asked for high contrast.
bool platformAsks();

// A text or edge colour in the high-contrast look.
QColor foreground(const QColor& colour);
// The style sheet with its text and border colours in the high-contrast look.
QString sheet(const QString& styleSheet);

} // namespace Look
