#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRawFont>

#include <utility>

// TrueType fonts as a PDF file embeds them: several fonts of one em square
// made one, each font's glyphs numbered after those of the fonts before it,
// so that a line drawn in a Persian face and a Latin one (for its signs) is
// one run of one font to a reader. Only the outlines of the glyphs drawn are
// kept; the others stay, empty, so that every glyph keeps its number. The
// glyphs' own hinting programs, which call their font's, are left out.
namespace PdfFont {

// The glyph of a font: the font's place among the fonts merged, its number there.
using Source = std::pair<int, quint32>;

struct Subset {
    QByteArray file;       // the TrueType file
    int unitsPerEm = 1000; // the first font's, which every font shares
    QList<int> advances;   // of each glyph, in the font's units
    int ascent = 0, descent = 0;
    int box[4] = {0, 0, 0, 0}; // xMin, yMin, xMax, yMax
};

// The advance of each glyph of font, in its units (none where it has no
// TrueType outlines), and its em square.
QList<int> advances(const QRawFont& font);
int unitsPerEm(const QRawFont& font);

// fonts made one: glyph number n of the file is glyphs[n] (none: empty);
// each font's glyphs from bases[k] on.
Subset merge(const QList<QRawFont>& fonts, const QList<int>& bases,
             const QMap<quint32, Source>& glyphs);

} // namespace PdfFont
