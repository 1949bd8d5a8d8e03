/*
 * Lays a report out as a list of blocks and paints them on A4 pages. Layout measures the content
 * and stores each block's height with a closure that draws it; paint hands the heights to
 * Report::paginate, then runs the closures in order and adds header, footer and repeated headings
 * at page changes. Text is drawn through Writer, which records beside the glyph runs the same text
 * in the order it is seen. writePdf passes these records with the finished bytes to
 * PdfText::withActualText, so they are kept in the order of drawing, page by page.
 */
#include "lib/ReportPainter.h"

#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/Widgets.h"

#include <QBuffer>
#include <QDir>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace ReportPainter {

namespace {

// Pages are laid out at 96 dots per inch: A4 is 794 x 1123.
constexpr double Dpi = 96;
constexpr double Margin = 48;
constexpr double HeaderHeight = 54;
constexpr double FooterRoom = 40;
constexpr double RowHeight = 22;
constexpr double BarHeight = 17;

// The colour of criterion k in the chart: hues far apart, whatever the number.
QColor criterionColour(qsizetype k) {
    // The product is cut to a whole degree and wrapped into 0 to 359: for k = 3, 412.5 becomes 412
    // and then 52. Saturation alternates with k, so neighbours differ in more than their hue.
    const int hue = int(k * 137.508) % 360;
    return QColor::fromHsv(hue, k % 2 ? 150 : 200, k % 3 == 2 ? 190 : 225);
}

// Draws lines of text, right to left, glyph run by glyph run, and keeps each
// line's text for the file's text layer.
class Writer {
public:
    // The records go straight into the caller's pages, which must outlive the Writer.
    Writer(QPainter& painter, PdfText::Pages& pages) : p(painter), lines(pages) {}

    // One line of text in rect, centred vertically; cut where it is too long.
    void line(const QRectF& rect, const QString& text, const QFont& font, Qt::Alignment align,
              const QColor& colour = ReportInk) {
        QTextLayout layout(text, font);
        layout.setTextOption(option(align, QTextOption::NoWrap));
        layout.beginLayout();
        QTextLine l = layout.createLine();
        l.setLineWidth(rect.width());
        layout.endLayout();
        p.save();
        // A little slack around the box keeps strokes that reach over its edge, while text that is
        // too long is still cut near it.
        p.setClipRect(rect.adjusted(-2, -4, 2, 4));
        draw(layout, QPointF(rect.left(), rect.top() + (rect.height() - l.height()) / 2), colour);
        p.restore();
    }

    // Text wrapped to width at top; returns its height.
    double paragraph(const QPointF& at, double width, const QString& text, const QFont& font) {
        // This first layout only finds the line breaks. Each line is then laid out again by
        // itself, so that it is drawn and recorded as a line of its own.
        QTextLayout layout(text, font);
        layout.setTextOption(option(Qt::AlignRight, QTextOption::WordWrap));
        const double height = wrap(layout, width);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine l = layout.lineAt(i);
            // The space at which a line was broken is trimmed off, or it would count in the right
            // alignment and in the recorded text.
            QTextLayout one(text.mid(l.textStart(), l.textLength()).trimmed(), font);
            one.setTextOption(option(Qt::AlignRight, QTextOption::NoWrap));
            one.beginLayout();
            one.createLine().setLineWidth(width);
            one.endLayout();
            // l.y() is the offset that wrap gave the line, so the lines stand exactly as they were
            // measured.
            draw(one, at + QPointF(0, l.y()), ReportInk);
        }
        return height;
    }

    // Measures with the same options as paragraph, so a block reserved by this height fits its
    // text, provided width, text and font are the same in both calls. It is static because Layout
    // measures before there is a Writer.
    static double paragraphHeight(double width, const QString& text, const QFont& font) {
        QTextLayout layout(text, font);
        layout.setTextOption(option(Qt::AlignRight, QTextOption::WordWrap));
        return wrap(layout, width);
    }

    // Has to come before the first text of each page: draw appends to the last list, and there is
    // none at the start.
    void newPage() { lines.append(QList<PdfText::Line>()); }

private:
    static QTextOption option(Qt::Alignment align, QTextOption::WrapMode wrap) {
        // Without AlignAbsolute Qt mirrors left and right in right-to-left text, and AlignRight
        // would put the text at the left edge.
        QTextOption o(align | Qt::AlignAbsolute);
        o.setTextDirection(Qt::RightToLeft);
        o.setWrapMode(wrap);
        return o;
    }
    static double wrap(QTextLayout& layout, double width) {
        layout.beginLayout();
        double y = 0;
        // createLine gives an invalid line once the text is used up, which ends the loop. Qt does
        // not stack the lines by itself, so each gets its y from the heights above it.
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            l.setPosition(QPointF(0, y));
            y += l.height();
        }
        layout.endLayout();
        return y;
    }
    // The characters of a one-line layout from left to right as they are
    // seen. Readers of a file lay a span's text out from left to right, as they
    // do its glyphs, and then read each right-to-left run backwards: the text
    // of a span is given in the order it is seen, and comes back in the order
    // it was written.
    static QString seen(const QTextLayout& layout) {
        const QString text = layout.text();
        struct Char {
            double x = 0;
            int at = 0, size = 1;
            bool drawn = false;
        };
        QList<Char> chars;
        for (int i = 0; i < text.size(); i += chars.last().size) {
            // A surrogate pair is kept together as one character of size 2; sorted as halves it
            // could come apart.
            Char c{0, i, text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1};
            // The bounds start crossed, so a character without glyphs leaves left greater than
            // right and counts as not drawn.
            double left = 1e9, right = -1e9;
            for (const QGlyphRun& run : layout.glyphRuns(i, c.size)) {
                const QList<QPointF> at = run.positions();
                const QList<QPointF> advances =
                    run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
                for (qsizetype g = 0; g < at.size(); ++g) {
                    left = std::min(left, at[g].x());
                    right = std::max(right, at[g].x() + advances[g].x());
                }
            }
            c.drawn = left <= right;
            // The middle of its glyphs is the place by which a character is sorted.
            c.x = (left + right) / 2;
            chars.append(c);
        }
        // A character without a glyph of its own (a non-joiner) stands between its neighbours.
        for (qsizetype i = 0; i < chars.size(); ++i)
            if (!chars[i].drawn) {
                // At the ends of the text the missing neighbour is made up one unit away, on the
                // right for the first character and on the left for the last. A last character
                // after one at 40 gets (40 + 39) / 2 = 39.5, just left of it, where right-to-left
                // text goes on.
                const double before = i > 0 ? chars[i - 1].x : chars.value(i + 1).x + 1;
                const double after = i + 1 < chars.size() ? chars[i + 1].x : before - 1;
                chars[i].x = (before + after) / 2;
            }
        // Within a ligature, a right-to-left character stands left of the one before it.
        const auto rtl = [&](const Char& c) {
            const QChar::Direction d = text[c.at].direction();
            return d == QChar::DirR || d == QChar::DirAL;
        };
        // Characters that share a glyph have the same middle, so position cannot part them. Among
        // right-to-left ones the later goes first; others stay in the order they were written,
        // thanks to the stable sort.
        std::stable_sort(chars.begin(), chars.end(), [&](const Char& a, const Char& b) {
            if (std::abs(a.x - b.x) > 0.01)
                return a.x < b.x;
            return rtl(a) && rtl(b) && a.at > b.at;
        });
        QString out;
        for (const Char& c : chars)
            out += text.mid(c.at, c.size);
        return out;
    }
    static void leftToRight(QGlyphRun& run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        // Sorts indexes, not the glyphs, so that one order can be applied to both lists and each
        // glyph keeps its position. Positions 30, 20, 10 give the order 2, 1, 0. The picture stays
        // the same, as every glyph carries its own place.
        QList<qsizetype> order(glyphs.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return at[a].x() < at[b].x(); });
        QList<quint32> sortedGlyphs;
        QList<QPointF> sortedAt;
        for (qsizetype i : order) {
            sortedGlyphs << glyphs[i];
            sortedAt << at[i];
        }
        run.setGlyphIndexes(sortedGlyphs);
        run.setPositions(sortedAt);
    }
    void draw(const QTextLayout& layout, const QPointF& at, const QColor& colour) {
        p.setPen(colour);
        // Glyph by glyph from left to right, so that a reader's box of the
        // span runs from its first glyph to its last.
        QList<QGlyphRun> runs = layout.glyphRuns();
        // Empty runs must go before the sort, which reads the first position of each run, and
        // before the count below, which is to hold just the runs drawn.
        runs.removeIf([](const QGlyphRun& r) { return r.glyphIndexes().isEmpty(); });
        for (QGlyphRun& run : runs)
            leftToRight(run);
        // The first position is the leftmost one only because leftToRight has already ordered each
        // run.
        std::stable_sort(runs.begin(), runs.end(), [](const QGlyphRun& a, const QGlyphRun& b) {
            return a.positions().first().x() < b.positions().first().x();
        });
        for (const QGlyphRun& run : runs)
            p.drawGlyphRun(at, run);
        const int blocks = int(runs.size());
        // The record pairs the number of runs just drawn with their text. A glyph run drawn
        // elsewhere, past this method, would have no record.
        lines.last().append({blocks, seen(layout)});
    }

    QPainter& p;
    PdfText::Pages& lines;
};

struct ReportFonts {
    QFont title = Fonts::yekan(26, true);
    QFont text = Fonts::yekan(16);
    QFont small = Fonts::yekan(13);
};

// One block of the report: its height and how it is drawn at a top.
struct Item {
    // Height and keep flag, as Report::paginate takes them; headings and the chart's scale set the
    // flag.
    Report::Block block;
    std::function<void(Writer&, QPainter&, double top)> draw;
    // Stays empty for the items before the first heading, and these get no repeated heading on a
    // new page.
    QString section; // the heading above it
    bool heading = false;
};

constexpr double HeadingHeight = 40;

// Fills HeadingHeight: the text ends at top + 34, the rule stands at top + 35, and 5 units stay
// free below. Used for the headings in the list and for those repeated on a new page.
void drawHeading(Writer& w, QPainter& p, double top, double width, const QString& text) {
    w.line(QRectF(Margin, top + 8, width - 2 * Margin, 26), text, Fonts::yekan(19, true),
           Qt::AlignRight, DarkGold);
    p.setPen(QPen(BaseColor, 1));
    p.drawLine(QPointF(Margin, top + 35), QPointF(width - Margin, top + 35));
}

// Turns the content into items in the order they are drawn. The closures hold this pointer and
// read content, fonts and measures through it, so the Layout must stay where it is, and content
// alive, until the last item is drawn.
class Layout {
public:
    Layout(const Report::Content& c, double width) : content(c), pageWidth(width) {
        // Both are needed before the first section is built, because header and notes measure
        // their text against inner. A page 794 wide gives right = 746 and inner = 698.
        right = pageWidth - Margin;
        inner = right - Margin;
        header();
        ranks();
        weights();
        chart();
        notes();
    }
    QList<Item> items;

private:
    void add(double height, bool keep, std::function<void(Writer&, QPainter&, double)> draw) {
        items.append({{height, keep}, std::move(draw), section, false});
    }
    void heading(const QString& text) {
        // Set before add, so that the heading's own item and those after it carry this section
        // until the next heading.
        section = text;
        add(HeadingHeight, true, [=, this](Writer& w, QPainter& p, double top) {
            drawHeading(w, p, top, pageWidth, text);
        });
        // Marks the item so that paint does not put a repeated heading above the heading itself.
        items.last().heading = true;
    }
    void header() {
        // User name and date share one line, at its right and left ends.
        add(34, false, [=, this](Writer& w, QPainter&, double top) {
            w.line(QRectF(Margin, top, inner, 26),
                   QStringLiteral("نام کاربر: %1").arg(content.user), f.text, Qt::AlignRight);
            w.line(QRectF(Margin, top, inner, 26), content.date, f.text, Qt::AlignLeft);
        });
        const QString intro = QStringLiteral("رتبه\u200Cبندی گزینه\u200Cها بر اساس وزن\u200Cها و "
                                             "امتیازات مدنظر شما، به ترتیب زیر است:");
        const double h = Writer::paragraphHeight(inner, intro, f.text);
        add(h + 4, false, [=, this](Writer& w, QPainter&, double top) {
            w.paragraph(QPointF(Margin, top), inner, intro, f.text);
        });
    }
    // A framed box with its text centred, as on the result page.
    static void box(Writer& w, QPainter& p, const QRectF& r, const QColor& fill,
                    const QString& text, const QFont& font) {
        p.setPen(QPen(BoxEdge, 0.8));
        p.setBrush(fill);
        p.drawRect(r);
        // The painter keeps its brush, and a later shape would be filled with this colour if it
        // were not reset.
        p.setBrush(Qt::NoBrush);
        w.line(r, text, font, Qt::AlignHCenter);
    }
    void ranks() {
        heading(QStringLiteral("رتبه و نمره نهایی گزینه\u200Cها"));
        // Inside the closure, [=] copies the entry that e refers to, so the closure does not hang
        // on the loop variable.
        for (const Report::Entry& e : content.entries)
            add(RowHeight + 3, false, [=, this](Writer& w, QPainter& p, double top) {
                box(w, p, QRectF(right - 90, top + 2, 90, RowHeight), PaleGold, e.rank, f.text);
                w.line(QRectF(Margin + 100, top + 2, inner - 200, RowHeight), e.name, f.text,
                       Qt::AlignRight);
                box(w, p, QRectF(Margin, top + 2, 90, RowHeight), Gold, e.mark, f.text);
            });
    }
    void weights() {
        heading(QStringLiteral("وزن معیارها"));
        for (const Criteria::Criterion& c : content.criteria)
            add(RowHeight + 3, false, [=, this](Writer& w, QPainter& p, double top) {
                w.line(QRectF(Margin + 100, top + 2, inner - 100, RowHeight), c.title, f.text,
                       Qt::AlignRight);
                box(w, p, QRectF(Margin, top + 2, 90, RowHeight), EditYellow,
                    QString::number(c.weightOrZero()), f.text);
            });
    }
    void chart() {
        heading(QStringLiteral("سهم هر معیار در نمره هر گزینه (وزن × امتیاز ÷ جمع وزن\u200Cها)"));
        legend();
        scale();
        for (const Report::Entry& e : content.entries)
            add(BarHeight + 5, false, [=, this](Writer& w, QPainter& p, double top) {
                w.line(QRectF(right - NameWidth, top + 3, NameWidth - 8, BarHeight), e.name,
                       f.small, Qt::AlignRight);
                double x = barRight();
                p.setPen(Qt::NoPen);
                for (qsizetype k = 0; k < e.shares.size(); ++k) {
                    // A length of barWidth stands for 20, as in scale, so the bars end under the
                    // right marks. Each share starts where the last ended, and the parts build up
                    // from right to left.
                    const double len = e.shares[k] / 20 * barWidth();
                    // The colour comes from the index alone. Legend and bars agree as long as the
                    // shares stand in the order of content.criteria.
                    p.setBrush(criterionColour(k));
                    p.drawRect(QRectF(x - len, top + 3, len, BarHeight));
                    x -= len;
                }
                p.setBrush(Qt::NoBrush);
                // x is now the left end of the whole bar, and the mark is written just beyond it.
                w.line(QRectF(x - 50, top + 3, 46, BarHeight), e.mark, f.small, Qt::AlignRight);
            });
    }
    // Squares of colour and the criteria's names, right to left in rows.
    void legend() {
        constexpr int PerRow = 4;
        const double cell = inner / PerRow;
        // One item for each row of up to four names: six criteria give rows starting at k = 0 and
        // k = 4, the second with two names. No criteria give no row.
        for (qsizetype k = 0; k < content.criteria.size(); k += PerRow)
            add(22, false, [=, this](Writer& w, QPainter& p, double top) {
                for (qsizetype j = k; j < std::min(k + PerRow, content.criteria.size()); ++j) {
                    const double r = right - (j - k) * cell;
                    p.setPen(Qt::NoPen);
                    p.setBrush(criterionColour(j));
                    p.drawRect(QRectF(r - 14, top + 5, 14, 14));
                    p.setBrush(Qt::NoBrush);
                    // The name ends at r - 20, six units left of its square.
                    w.line(QRectF(r - cell + 6, top + 2, cell - 26, 20), content.criteria[j].title,
                           f.small, Qt::AlignRight);
                }
            });
    }
    // The marks 0, 5, 10, 15 and 20 over the bars.
    void scale() {
        add(24, true, [=, this](Writer& w, QPainter& p, double top) {
            for (int m = 0; m <= 20; m += 5) {
                // On a page 794 wide barRight is 576 and barWidth 478, so the mark 5 stands at 576
                // - 119.5 = 456.5 and 20 at 98.
                const double x = barRight() - m / 20.0 * barWidth();
                p.setPen(QPen(ReportRule, 0.6));
                p.drawLine(QPointF(x, top + 18), QPointF(x, top + 23));
                w.line(QRectF(x - 15, top + 2, 30, 16), QString::number(m), f.small,
                       Qt::AlignHCenter);
            }
        });
    }
    void notes() {
        // Leaves before the heading is added, so that no heading stands without notes under it.
        if (content.notes.isEmpty())
            return;
        heading(QStringLiteral("توضیح"));
        for (const QString& n : content.notes) {
            const QString text = QStringLiteral("• ") + n;
            const double h = Writer::paragraphHeight(inner, text, f.text);
            add(h + 4, false, [=, this](Writer& w, QPainter&, double top) {
                w.paragraph(QPointF(Margin, top), inner, text, f.text);
            });
        }
    }
    static constexpr double NameWidth = 170;
    double barRight() const { return right - NameWidth; }
    // The 50 units kept free at the left hold the mark beside a full bar: with x = 98 its text
    // starts at 48, the margin.
    double barWidth() const { return barRight() - Margin - 50; }

    const Report::Content& content;
    const ReportFonts f;
    QString section;
    double pageWidth, right = 0, inner = 0;
};

void drawHeader(Writer& w, QPainter& p, double width) {
    // Paper shows more than a screen: the largest image.
    drawArtwork(p, QStringLiteral(":/header.svg"), QRectF(0, 0, width, HeaderHeight), 3);
    w.line(QRectF(Margin, 8, width - 2 * Margin, 36), QStringLiteral("نرم افزار گزیدار"),
           Fonts::yekan(24, true), Qt::AlignRight, Cream);
}

void drawFooter(Writer& w, QPainter& p, double width, double height, int page, int pages) {
    p.setPen(QPen(BaseColor, 1));
    p.drawLine(QPointF(Margin, height - FooterRoom + 6),
               QPointF(width - Margin, height - FooterRoom + 6));
    // page counts from 0 and is shown from 1. The digits are turned to Persian after both numbers
    // are filled in.
    w.line(QRectF(Margin, height - FooterRoom + 10, width - 2 * Margin, 20),
           Report::persianDigits(QStringLiteral("صفحه %1 از %2").arg(page + 1).arg(pages)),
           Fonts::yekan(13), Qt::AlignHCenter, DarkGold);
}

// The path in the program's separators, free to wrap after each of them.
QString breakable(const QString& path) {
    // For display only: with the zero-width spaces in it the text no longer names the file.
    QString out = QDir::toNativeSeparators(path);
    const QChar separator = QDir::separator();
    return out.replace(separator, QString(separator) + QChar(0x200B));
}

} // namespace

PdfText::Pages paint(const Report::Content& content, QPagedPaintDevice& device) {
    // Size and margins are set before the painter starts, so that the first page already has them.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    PdfText::Pages lines;
    QPainter p(&device);
    if (!p.isActive())
        return lines;
    p.setRenderHint(QPainter::Antialiasing);
    // From here on one unit is 1/96 inch whatever the device: at 300 dots per inch the factor is
    // 3.125. Width and height below are turned into the same units.
    p.scale(device.logicalDpiX() / Dpi, device.logicalDpiY() / Dpi);
    const double width = device.width() * Dpi / device.logicalDpiX();
    const double height = device.height() * Dpi / device.logicalDpiY();

    // Must live until the last draw, as the items' closures point into it.
    const Layout layout(content, width);
    QList<Report::Block> blocks;
    for (const Item& i : layout.items)
        blocks << i.block;
    const double top = HeaderHeight + 18, bottom = height - FooterRoom;
    // A section that runs on to a new page has its heading again there.
    const QList<int> page = Report::paginate(blocks, bottom - top, bottom - top - HeadingHeight);
    // Pages are shared out before anything is painted, because each footer names the total.
    const int pages = page.isEmpty() ? 1 : page.last() + 1;

    Writer w(p, lines);
    int current = -1;
    double y = top;
    for (qsizetype i = 0; i < layout.items.size(); ++i) {
        if (page[i] != current) {
            // The device opens with its first page, so newPage is called on it only from the
            // second on. The old page's footer comes first, since nothing can be added to a page
            // once it is left.
            if (current >= 0) {
                drawFooter(w, p, width, height, current, pages);
                device.newPage();
            }
            current = page[i];
            // One list of records for each page of the device, the first included, and before the
            // header's text is drawn.
            w.newPage();
            drawHeader(w, p, width);
            y = top;
            const Item& first = layout.items[i];
            if (current > 0 && !first.heading && !first.section.isEmpty()) {
                drawHeading(w, p, y, width, first.section + QStringLiteral(" (ادامه)"));
                y += HeadingHeight;
            }
        }
        layout.items[i].draw(w, p, y);
        y += layout.items[i].block.height;
    }
    // The loop draws a footer when the page changes, so the last page still needs its own.
    drawFooter(w, p, width, height, current, pages);
    return lines;
}

bool writePdf(const Report::Content& content, const QString& path, QString* error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PdfText::Pages lines;
    {
        QPdfWriter pdf(&buffer);
        // Before paint, which takes its scale from the resolution.
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("گزیدار: %1").arg(content.user));
        pdf.setCreator(QStringLiteral("نرم افزار گزیدار"));
        lines = paint(content, pdf);
    }
    // The buffer is read after the block above has destroyed the writer, when nothing more is
    // written to it.
    QByteArray bytes = PdfText::withActualText(buffer.data(), lines);
    if (bytes.isEmpty())
        bytes = buffer.data(); // the text still there, as the fonts name it
    // QSaveFile writes beside the target and replaces it in commit, so a failure at one of these
    // steps leaves an older report at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // error may be null. The marks U+202A and U+202C hold the path in left-to-right order
        // inside the Persian sentence.
        if (error)
            *error = QStringLiteral("فایل «\u202A%1\u202C» نوشته نشد.").arg(breakable(path));
        return false;
    }
    return true;
}

} // namespace ReportPainter
