#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// The program's colours, each named once here.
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

// Gives widget colour in role (for every state of the widget unless group says one).
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour,
               QPalette::ColorGroup group = QPalette::All);
