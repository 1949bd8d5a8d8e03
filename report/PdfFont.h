#pragma once

#include <QByteArray>
#include <QList>
#include <QRawFont>

// A TrueType font as a PDF file embeds it: the tables of the font with the
// outlines of only the glyphs drawn (the others empty, so that every glyph
// keeps its number), and what the file says of its size and widths.
namespace PdfFont {

struct Subset {
    QByteArray file;        // the TrueType file
    QByteArray postscript;  // its name: "NotoSansArabic-Bold"
    int unitsPerEm = 1000;
    QList<int> advances;    // of each glyph, in the font's units
    int ascent = 0, descent = 0;
    int box[4] = {0, 0, 0, 0}; // xMin, yMin, xMax, yMax
};

// font's glyphs used, with the glyphs they are made of, and after its own
// glyphs a copy of each of twins (a glyph drawn for two texts gets a number
// for each); an empty file when the font has no TrueType outlines.
Subset subset(const QRawFont& font, const QList<quint32>& used,
              const QList<quint32>& twins = {});

} // namespace PdfFont
