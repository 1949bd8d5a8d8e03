#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Qt's PDF writer gives each glyph the letter its font's character map names:
// a joined Persian letter comes out as a presentation form, and a zero-width
// non-joiner as nothing at all. The text a reader copies or searches is made
// right here: every drawn line is marked with its own text as an ActualText
// span, around the text blocks (BT … ET) its glyph runs wrote.
namespace PdfText {

struct Line {
    int blocks = 0; // text blocks the line's glyph runs wrote, one for each run
    QString text;   // as readers want it
};
using Pages = QList<QList<Line>>; // the lines of each page in the order drawn

// pdf as QPdfWriter wrote it, its page contents marked with the lines' texts.
// Returns an empty array when the file is not laid out as expected, or its
// text blocks are not as many as the lines say.
QByteArray withActualText(const QByteArray& pdf, const Pages& pages);

} // namespace PdfText
