#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

// The program's colours, each named once here; what the high-contrast look
// puts in their place is in Look below.
inline const QColor BaseColor{0xCC, 0x99, 0x00};  // every page, the dialog, a tile at rest
inline const QColor LightGold{0xFF, 0xE8, 0x8C};  // content panels, a tile under the pointer
inline const QColor Cream{0xFF, 0xE9, 0xB9};      // the texts of the header and the footer
inline const QColor DarkGold{0x99, 0x66, 0x00};   // the arrows and the wedges' captions
inline const QColor EditYellow{0xFF, 0xFF, 0xC6}; // the text boxes
inline const QColor PaleGold{0xFF, 0xED, 0xA4};   // number boxes, rank boxes, a heading
inline const QColor Gold{0xFF, 0xCC, 0x00};       // the introduction's frame, the mark boxes
inline const QColor LoginGold{0xE2, 0xB0, 0x05};  // the login page's name box panel
inline const QColor Maroon{0x80, 0x00, 0x00};     // the message lines
inline const QColor BoxEdge{0x80, 0x80, 0x80};    // the border of a number box
inline const QColor FadedText{0x6D, 0x6D, 0x6D};  // the text of a rank box
inline const QColor ReportInk{0x30, 0x20, 0x00};  // the report's text
inline const QColor ReportRule{0xC0, 0xA0, 0x60}; // the report's rules between rows
// The report's chart, one colour a criterion: every two told apart (CIE76
// ΔE at least 10) by normal vision and with protanopia, deuteranopia and
// tritanopia simulated; in a grey print (luma, 0.299 R + 0.587 G + 0.114 B)
// every two at least 20 levels apart, neighbours on a bar at least 40; the
// two heaviest are dark blue and yellow.
inline const QColor ChartColours[] = {{0x05, 0x2D, 0x66}, {0xFD, 0xEC, 0x26}, {0xE0, 0x52, 0x00},
                                      {0x59, 0xC1, 0xFF}, {0x59, 0x30, 0x5F}, {0xEE, 0xA7, 0xD8},
                                      {0x98, 0x4C, 0x00}, {0x00, 0xD6, 0xA2}};
inline const QColor FocusMark{0x00, 0x25, 0x7A}; // the focus mark: 5.2:1 on the base colour

// Gives widget colour in role (for every state of the widget unless group says one).
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour,
               QPalette::ColorGroup group = QPalette::All);

// The program's two looks: its own colours, and a high-contrast look in which
// every text and border is black (the messages a deep red) on the same
// backgrounds, and the edges of boxes and check boxes dark. The high-contrast
// look is taken when the platform asks for it, and switched by HighContrastKey
// on every page.
namespace Look {

// The high-contrast look: every text and border black, the messages a deep
// red, 6.3:1 on the base colour; the edges of boxes and check boxes dark.
inline const QColor HighText{Qt::black};
inline const QColor HighMessage{0x4A, 0x00, 0x00};
inline const QColor HighEdge{0x40, 0x40, 0x40};

// The key that switches the look, and its name as shown in the hints.
inline constexpr int HighContrastKey = Qt::Key_F7;
inline const QString HighContrastKeyName = QStringLiteral("F7");

// Installed by Access::install: the look follows every widget as it is
// polished, or given a palette or a style sheet; every menu (the context menus
// of the text boxes among them) is dressed in menuSheet and the program's font.
void install();

// The menus' look: the content panels' gold, black text, the base colour's
// dark edge; the item under the pointer or the keys on gold.
QString menuSheet();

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
