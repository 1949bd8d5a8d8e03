#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Qt's PDF writer gives each glyph the letter its font's character map names:
// a joined Persian letter comes out as a presentation form, and a zero-width
// non-joiner as nothing at all. The text a reader copies or searches is made
// right here: every drawn line is marked with its own text as an ActualText
// span, around the text blocks (BT … ET) its glyph runs wrote.
namespace PdfText {

struct Line {
    int blocks = 0;     // text blocks the line's glyph runs wrote, one for each run
    QString text;       // as readers want it
    QStringList glyphs; // the letters each glyph drawn stands for, in the order drawn
};
using Pages = QList<QList<Line>>; // the lines of each page in the order drawn

// What the file says of itself beside its pages.
struct Document {
    QString title;
    QString author;
    QString language;         // "fa-IR"
    bool rightToLeft = false; // the reading direction, for a viewer laying pages side by side
};

// Readers of a file (poppler's, MuPDF's, pdfminer's) place the letters of a
// span from left to right, as they do its glyphs, and then turn right-to-left
// runs back by rules of their own. A line is therefore given as runs, each in
// a span of its own and in the order they are read: a word's letters and
// signs (a right-to-left run), or its Latin letters, digits and the signs
// within and between them (a left-to-right run). A right-to-left run is given
// backwards behind a right-to-left mark; a group of left-to-right runs seen
// one after another (a Latin name, a number) is given as it is, between a
// right-to-left and a left-to-right mark. The marks keep a reader's run from
// taking in a neighbour's sign or space; they are invisible.
struct Run {
    int from = 0, length = 0;
    bool leftToRight = false;
    bool signsOnly = false; // no letter or digit in it
};
// The runs of text in reading order, the spaces after a word in its last run.
QList<Run> runs(const QString& text);
// The text of a run's span. first and last: whether the run begins and ends
// a group of left-to-right runs seen one after another.
QString spanText(const QString& run, bool leftToRight, bool first, bool last);

// pdf as QPdfWriter wrote it, its page contents marked with the lines' texts,
// each font's map of its glyphs to letters naming a joined letter by its own
// letter, not its presentation form (for readers that take no span's text),
// and the document's author, language and reading direction added. Returns
// an empty array when the file is not laid out as expected, or its text
// blocks are not as many as the lines say.
QByteArray withActualText(const QByteArray& pdf, const Pages& pages, const Document& about = {});

} // namespace PdfText
