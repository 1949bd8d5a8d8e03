#include "report/ReportPainter.h"

#include "data/Scale.h"
#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/Widgets.h"
#include "report/PdfFile.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace ReportPainter {

QColor criterionColour(qsizetype k) {
    constexpr qsizetype n = std::size(ChartColours);
    return ChartColours[k % n];
}

// The pattern changes once for each full round of the colours: with n colours, criteria 0 to n - 1
// are plain, and criterion n has the first colour again under a diagonal hatch. Colour and pattern
// together repeat after 5n criteria.
Qt::BrushStyle criterionPattern(qsizetype k) {
    static const Qt::BrushStyle patterns[] = {Qt::NoBrush, Qt::BDiagPattern, Qt::FDiagPattern,
                                              Qt::DiagCrossPattern, Qt::CrossPattern};
    constexpr qsizetype n = std::size(ChartColours);
    return patterns[(k / n) % qsizetype(std::size(patterns))];
}

namespace {

// Pages are laid out at 96 dots per inch: A4 is 794 x 1123.
constexpr double Dpi = 96;
constexpr double Margin = 48;
constexpr double HeaderHeight = 54;
constexpr double RunningHeight = 30; // the voter and the day, on every page
constexpr double FooterRoom = 40;
constexpr double RowHeight = 22;
constexpr double BarHeight = 17;
constexpr double HeadingHeight = 40;

// Draws lines of text, right to left, as Qt lays them out, each glyph with
// the text it was shaped from.
class Writer {
public:
    explicit Writer(ReportCanvas& canvas) : c(canvas) {}

    // One line of text in rect, centred vertically; cut with "…" where it is too long.
    void line(const QRectF& rect, const QString& text, const QFont& font, Qt::Alignment align,
              const QColor& colour = ReportInk) {
        const QFontMetricsF metrics(font);
        const QString shown = metrics.horizontalAdvance(text) <= rect.width()
                                  ? text
                                  : metrics.elidedText(text, Qt::ElideRight, rect.width());
        QTextLayout layout(shown, font);
        layout.setTextOption(option(align, QTextOption::NoWrap));
        layout.beginLayout();
        QTextLine l = layout.createLine();
        l.setLineWidth(rect.width());
        layout.endLayout();
        draw(layout, QPointF(rect.left(), rect.top() + (rect.height() - l.height()) / 2), colour);
    }

    // Text wrapped to width at top; returns its height.
    double paragraph(const QPointF& at, double width, const QString& text, const QFont& font,
                     const QColor& colour = ReportInk) {
        return lines(at, width, wrapped(text, font, width), font, colour);
    }

    // Lines one under another at top, each right-aligned in width; returns their height.
    double lines(const QPointF& at, double width, const QStringList& lines, const QFont& font,
                 const QColor& colour = ReportInk) {
        const double height = lineHeight(font);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QTextLayout one(lines[i], font);
            one.setTextOption(option(Qt::AlignRight, QTextOption::NoWrap));
            one.beginLayout();
            one.createLine().setLineWidth(width);
            one.endLayout();
            draw(one, at + QPointF(0, double(i) * height), colour);
        }
        return double(lines.size()) * height;
    }

    static double paragraphHeight(double width, const QString& text, const QFont& font) {
        return double(wrapped(text, font, width).size()) * lineHeight(font);
    }

    static double lineHeight(const QFont& font) {
        QTextLayout layout(QStringLiteral("x"), font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1000);
        layout.endLayout();
        return line.height();
    }

    // The text of each line of text wrapped to width.
    static QStringList wrapped(const QString& text, const QFont& font, double width) {
        QTextLayout layout(text, font);
        layout.setTextOption(option(Qt::AlignRight, QTextOption::WrapAtWordBoundaryOrAnywhere));
        wrap(layout, width);
        QStringList out;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine l = layout.lineAt(i);
            out << text.mid(l.textStart(), l.textLength()).trimmed();
        }
        return out;
    }

    // text wrapped to width in at most count lines, the last cut with "…"
    // where the text goes on.
    static QStringList cut(const QString& text, const QFont& font, double width, int count) {
        QStringList out = wrapped(text, font, width);
        if (out.size() <= count)
            return out;
        out.resize(count);
        const QFontMetricsF metrics(font);
        QString& last = out.last();
        while (!last.isEmpty() && metrics.horizontalAdvance(last + u'…') > width)
            last.chop(1);
        last += u'…';
        return out;
    }

private:
    static QTextOption option(Qt::Alignment align, QTextOption::WrapMode wrap) {
        QTextOption o(align | Qt::AlignAbsolute);
        o.setTextDirection(Qt::RightToLeft);
        o.setWrapMode(wrap);
        return o;
    }
    static double wrap(QTextLayout& layout, double width) {
        layout.beginLayout();
        double y = 0;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            l.setPosition(QPointF(0, y));
            y += l.height();
        }
        layout.endLayout();
        return y;
    }
    static bool rightToLeft(QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    }
    // The marks and isolates of direction, which a line's layout follows.
    static bool directionMark(QChar c) {
        const char16_t u = c.unicode();
        return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
               (u >= 0x2066 && u <= 0x2069);
    }
    // text's characters in the opposite order, a surrogate pair kept whole.
    static QString seenOrder(const QString& text) {
        QString out;
        for (qsizetype i = text.size(); i-- > 0;) {
            const qsizetype n = text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate();
            i -= n;
            out += text.mid(i, n + 1);
        }
        return out;
    }
    // A glyph drawn at a place, told apart from every other of the line.
    static QString glyphKey(const QGlyphRun& run, quint32 index, QPointF at) {
        return QStringLiteral("%1/%2/%3/%4/%5")
            .arg(run.rawFont().familyName(), run.rawFont().styleName())
            .arg(index)
            .arg(at.x(), 0, 'f', 3)
            .arg(at.y(), 0, 'f', 3);
    }
    // The glyphs of layout's line, each with the text of its cluster: the
    // characters that Qt's shaping made it from, on the cluster's first
    // glyph; a character that makes no glyph of its own joins the cluster
    // before it, a joiner drawn as an empty glyph stands as the font's own.
    // Handed on in the order of the text.
    void draw(const QTextLayout& layout, const QPointF& at, const QColor& colour) {
        const QString text = layout.text();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        constexpr int MarkOnly = -2; // a glyph Qt drew for a mark of direction (an empty one)
        struct Drawn {
            qsizetype run = 0;
            ReportCanvas::Glyph glyph;
            int cluster = -1;
        };
        QList<Drawn> drawn;
        QHash<QString, qsizetype> index;
        for (qsizetype r = 0; r < runs.size(); ++r) {
            const QList<quint32> ids = runs[r].glyphIndexes();
            const QList<QPointF> positions = runs[r].positions();
            for (qsizetype k = 0; k < ids.size(); ++k) {
                index.insert(glyphKey(runs[r], ids[k], positions[k]), drawn.size());
                drawn.append({r, {runs[r].rawFont(), ids[k], at + positions[k], QString()}});
            }
        }
        QStringList texts;
        QList<qsizetype> heads; // the first glyph of each cluster
        QList<int> starts;      // the first character of each cluster
        QString before;         // characters of no glyph before the first cluster
        int last = -1;
        for (int c = 0; c < text.size();) {
            const int n = text[c].isHighSurrogate() && c + 1 < text.size() ? 2 : 1;
            QList<qsizetype> mine;
            for (const QGlyphRun& g : layout.glyphRuns(c, n)) {
                const QList<quint32> ids = g.glyphIndexes();
                const QList<QPointF> positions = g.positions();
                for (qsizetype k = 0; k < ids.size(); ++k)
                    if (const qsizetype i = index.value(glyphKey(g, ids[k], positions[k]), -1);
                        i >= 0)
                        mine << i;
            }
            if (directionMark(text[c])) {
                // Kept out of the text and off the page: readers lay the runs
                // out themselves.
                for (qsizetype i : mine)
                    if (drawn[i].cluster < 0)
                        drawn[i].cluster = MarkOnly;
            } else if (mine.isEmpty()) {
                (last >= 0 ? texts[last] : before) += text.mid(c, n);
            } else {
                int cluster = -1;
                for (qsizetype i : mine)
                    if (drawn[i].cluster >= 0)
                        cluster = drawn[i].cluster;
                if (cluster < 0) {
                    cluster = int(texts.size());
                    texts << std::exchange(before, QString());
                    heads << drawn.size();
                    starts << c;
                }
                texts[cluster] += text.mid(c, n);
                for (qsizetype i : mine) {
                    drawn[i].cluster = cluster;
                    heads[cluster] = std::min(heads[cluster], i);
                }
                last = cluster;
            }
            c += n;
        }
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            const int cluster = drawn[i].cluster;
            if (cluster < 0 || heads[cluster] != i)
                continue;
            QString& t = drawn[i].glyph.text = texts[cluster];
            // Readers take a right-to-left run as seen and turn its
            // characters round one by one: a cluster of several (lam and
            // alef in one glyph, a letter and its mark) is given as seen too.
            if (t.size() > 1 && rightToLeft(t[0]))
                t = seenOrder(t);
            const QRawFont font = runs[drawn[i].run].rawFont();
            if (t.size() == 1 && t[0].category() == QChar::Other_Format &&
                font.supportsCharacter(t[0]))
                drawn[i].glyph.id = font.glyphIndexesForString(t).value(0, drawn[i].glyph.id);
        }
        drawn.removeIf([&](const Drawn& d) { return d.cluster == MarkOnly; });
        const auto order = [&](const Drawn& d) { return d.cluster < 0 ? -1 : starts[d.cluster]; };
        std::stable_sort(drawn.begin(), drawn.end(),
                         [&](const Drawn& a, const Drawn& b) { return order(a) < order(b); });
        QList<ReportCanvas::Glyph> glyphs;
        for (Drawn& d : drawn) {
            d.glyph.font = runs[d.run].rawFont();
            glyphs << d.glyph;
        }
        QString told = text;
        told.removeIf(directionMark);
        c.glyphs(glyphs, colour, told);
    }

    ReportCanvas& c;
};

struct ReportFonts {
    QFont title = Fonts::yekan(24, true);
    QFont text = Fonts::yekan(16);
    QFont small = Fonts::yekan(13);
};

// One block of the report: its height and how it is drawn at a top.
struct Item {
    Report::Block block;
    std::function<void(Writer&, ReportCanvas&, double top)> draw;
};

// What a page a section runs on to draws again at its top.
struct Section {
    double height = 0;
    std::function<void(Writer&, ReportCanvas&, double top)> draw;
};

void drawHeading(Writer& w, ReportCanvas& p, double top, double width, const QString& text) {
    p.begin(ReportCanvas::Tag::Heading);
    w.line(QRectF(Margin, top + 8, width - 2 * Margin, 26), text, Fonts::yekan(19, true),
           Qt::AlignRight, DarkGold);
    p.end();
    p.line(QPointF(Margin, top + 35), QPointF(width - Margin, top + 35), BaseColor, 1);
}

// A swatch of criterion k's colour and pattern, edged so that neighbours stay apart.
void swatch(ReportCanvas& p, const QRectF& r, qsizetype k) {
    p.rect(r, criterionColour(k), Qt::white, 0.8);
    if (criterionPattern(k) != Qt::NoBrush)
        p.hatch(r, criterionPattern(k),
                qGray(criterionColour(k).rgb()) < 128 ? Qt::white : Qt::black);
}

class Layout {
public:
    Layout(const Report::Content& c, double width) : content(c), pageWidth(width) {
        right = pageWidth - Margin;
        inner = right - Margin;
        opening();
        if (const QString why = emptyWhy(); !why.isEmpty()) {
            text(why, f.text);
            return;
        }
        if (!content.election.isEmpty())
            text(content.election, f.text);
        text(QStringLiteral("رتبه\u200Cبندی گزینه\u200Cها بر اساس وزن\u200Cها و امتیازات مدنظر "
                            "شما، به ترتیب زیر است:"),
             f.text);
        ranks();
        weights();
        chart();
        scores();
        notes();
        profiles();
    }
    QList<Item> items;
    QList<Section> sections;

private:
    using Draw = std::function<void(Writer&, ReportCanvas&, double)>;
    void add(double height, bool keep, Draw draw) {
        items.append({{height, keep, int(sections.size()) - 1, false}, std::move(draw)});
    }
    // A section begins: its heading, drawn again with what follows it
    // (again) on a page the section runs on to.
    void section(const QString& text, double againHeight = 0, Draw again = {}) {
        const double width = pageWidth;
        sections.append({HeadingHeight + againHeight, [=](Writer& w, ReportCanvas& p, double top) {
                             drawHeading(w, p, top, width, text + QStringLiteral(" (ادامه)"));
                             if (again)
                                 again(w, p, top + HeadingHeight);
                         }});
        add(HeadingHeight, true,
            [=](Writer& w, ReportCanvas& p, double top) { drawHeading(w, p, top, width, text); });
        items.last().block.starts = true;
    }
    void text(const QString& text, const QFont& font) {
        wrappedText(text, font, Margin, inner, 0, 4);
    }
    // text wrapped to width at x, in blocks of a few lines each, so that a
    // text taller than a page runs on over pages; at least minimum high, pad
    // below. beside is drawn next to its first lines.
    void wrappedText(const QString& text, const QFont& font, double x, double width, double minimum,
                     double pad, Draw beside = {}, double shift = 0) {
        const qsizetype Lines = BlockLines;
        const QStringList all = Writer::wrapped(text, font, width);
        const double line = Writer::lineHeight(font);
        for (qsizetype from = 0; from == 0 || from < all.size(); from += Lines) {
            const QStringList part = all.mid(from, Lines);
            const bool first = from == 0, last = from + Lines >= all.size();
            const double h = std::max(first ? minimum : 0.0, double(part.size()) * line);
            add(h + (last ? pad : 0), false, [=](Writer& w, ReportCanvas& p, double top) {
                w.lines(QPointF(x, top + (first ? shift : 0)), width, part, font);
                if (first && beside)
                    beside(w, p, top);
            });
        }
    }
    void opening() {
        add(40, false, [=, this](Writer& w, ReportCanvas& p, double top) {
            p.begin(ReportCanvas::Tag::Title);
            w.line(QRectF(Margin, top, inner, 34), Report::title(), f.title, Qt::AlignRight,
                   DarkGold);
            p.end();
        });
        add(28, false, [=, this](Writer& w, ReportCanvas&, double top) {
            w.line(QRectF(Margin + inner / 2, top, inner / 2, 24),
                   Report::electionKind(content.president), f.text, Qt::AlignRight);
            w.line(QRectF(Margin, top, inner / 2, 24),
                   QStringLiteral("%1، ساعت %2").arg(content.date, content.time), f.text,
                   Qt::AlignLeft);
        });
    }
    // Why there is no ranking to show, in words; empty when there is one.
    QString emptyWhy() const {
        QStringList why;
        if (content.criteria.isEmpty())
            why << QStringLiteral(
                "هیچ معیاری انتخاب نشده است؛ گزینه\u200Cها بی معیار رتبه\u200Cبندی "
                "نمی\u200Cشوند. معیارهای مدنظر خود را در گام اول انتخاب کنید.");
        if (content.entries.isEmpty())
            why << QStringLiteral("هیچ گزینه\u200Cای انتخاب نشده است. گزینه\u200Cهای مدنظر خود را "
                                  "در گام اول انتخاب کنید.");
        return why.join(u' ');
    }
    // A framed box with its text centred, as on the result page.
    static void box(Writer& w, ReportCanvas& p, const QRectF& r, const QColor& fill,
                    const QString& text, const QFont& font) {
        p.rect(r, fill, BoxEdge, 0.8);
        w.line(r, text, font, Qt::AlignHCenter);
    }
    void ranks() {
        section(QStringLiteral("رتبه و نمره نهایی گزینه\u200Cها"));
        // The name whole, wrapped, beside its rank and mark: the other tables
        // cut it. A row of a table each, to a screen reader.
        using Tag = ReportCanvas::Tag;
        const double shift = 2 + (RowHeight - Writer::lineHeight(f.text)) / 2;
        add(0, true, [](Writer&, ReportCanvas& p, double) { p.begin(Tag::Table); });
        for (const Report::Entry& e : content.entries) {
            const QStringList all = Writer::wrapped(e.name, f.text, inner - 200);
            const double line = Writer::lineHeight(f.text);
            for (qsizetype from = 0; from == 0 || from < all.size(); from += BlockLines) {
                const QStringList part = all.mid(from, BlockLines);
                const bool first = from == 0;
                const double h = std::max(first ? RowHeight + 2 : 0.0, double(part.size()) * line);
                add(h + 1, false, [=, this](Writer& w, ReportCanvas& p, double top) {
                    p.begin(Tag::Row);
                    if (first) {
                        p.begin(Tag::Cell);
                        box(w, p, QRectF(right - 90, top + 2, 90, RowHeight), PaleGold, e.rank,
                            f.text);
                        p.end();
                    }
                    p.begin(Tag::Cell);
                    w.lines(QPointF(Margin + 100, top + (first ? shift : 0)), inner - 200, part,
                            f.text);
                    p.end();
                    if (first) {
                        p.begin(Tag::Cell);
                        box(w, p, QRectF(Margin, top + 2, 90, RowHeight), Gold, e.mark, f.text);
                        p.end();
                    }
                    p.end();
                });
            }
        }
        add(0, false, [](Writer&, ReportCanvas& p, double) { p.end(); });
    }
    // Each criterion's title whole, beside its weight.
    void weights() {
        section(QStringLiteral("وزن معیارها"));
        const double width = inner - 100;
        for (const Criteria::Criterion& c : content.criteria)
            wrappedText(
                c.title, f.text, Margin + 100, width, RowHeight, 3,
                [=, this](Writer& w, ReportCanvas& p, double top) {
                    box(w, p, QRectF(Margin, top + 2, 90, RowHeight), EditYellow,
                        Report::persianNumber(c.weightOrZero()), f.text);
                },
                2);
        text(Report::markRule(content.weights), f.small);
    }
    void chart() {
        QList<Item> key = legend();
        double keyHeight = 24; // the scale
        for (const Item& i : key)
            keyHeight += i.block.height;
        const auto drawKey = [key, this](Writer& w, ReportCanvas& p, double top) {
            for (const Item& i : key) {
                i.draw(w, p, top);
                top += i.block.height;
            }
            drawScale(w, p, top);
        };
        section(QStringLiteral("سهم هر معیار در نمره هر گزینه (وزن × امتیاز ÷ جمع وزن\u200Cها)"),
                keyHeight, drawKey);
        // The chart is a figure, told in words to a screen reader.
        QStringList told;
        for (const Report::Entry& e : content.entries)
            told << QStringLiteral("%1: %2").arg(Report::quoted(Report::isolated(e.name)), e.mark);
        const QString alt = QStringLiteral("نمودار میله\u200Cای سهم هر معیار در نمره هر گزینه؛ "
                                           "نمره\u200Cها: %1.")
                                .arg(told.join(QStringLiteral("، ")));
        add(0, true,
            [alt](Writer&, ReportCanvas& p, double) { p.begin(ReportCanvas::Tag::Figure, alt); });
        // The key goes on a page with the first bar, never parted.
        for (Item& i : key) {
            i.block.section = int(sections.size()) - 1;
            i.block.keepWithNext = true;
            items << i;
        }
        add(24, true, [=, this](Writer& w, ReportCanvas& p, double top) { drawScale(w, p, top); });
        for (const Report::Entry& e : content.entries)
            add(BarHeight + 5, false, [=, this](Writer& w, ReportCanvas& p, double top) {
                w.line(QRectF(right - NameWidth, top + 3, NameWidth - 8, BarHeight), e.name,
                       f.small, Qt::AlignRight);
                double x = barRight();
                for (qsizetype k = 0; k < e.shares.size(); ++k) {
                    const double len = e.shares[k] / Scale::Max * barWidth();
                    if (len > 0)
                        swatch(p, QRectF(x - len, top + 3, len, BarHeight), k);
                    x -= len;
                }
                w.line(QRectF(x - 54, top + 3, 50, BarHeight), e.mark, f.small, Qt::AlignRight);
            });
        add(0, false, [](Writer&, ReportCanvas& p, double) { p.end(); });
    }
    // A numbered swatch and the criterion's whole title, two to a line.
    QList<Item> legend() const {
        QList<Item> out;
        const double column = inner / 2, width = column - 50;
        for (qsizetype k = 0; k < content.criteria.size(); k += 2) {
            const qsizetype end = std::min(k + 2, content.criteria.size());
            double h = 20;
            for (qsizetype j = k; j < end; ++j)
                h = std::max(h, double(legendTitle(j, width).size()) * Writer::lineHeight(f.small) +
                                    2);
            out.append({{h, false, -1, false}, [=, this](Writer& w, ReportCanvas& p, double top) {
                            for (qsizetype j = k; j < end; ++j) {
                                const double r = right - (j - k) * column;
                                w.line(QRectF(r - 18, top + 1, 18, 18),
                                       Report::persianNumber(j + 1), f.small, Qt::AlignHCenter);
                                swatch(p, QRectF(r - 38, top + 3, 16, 14), j);
                                w.lines(QPointF(r - 44 - width, top + 1), width,
                                        legendTitle(j, width), f.small);
                            }
                        }});
        }
        return out;
    }
    // Criterion k's title in the legend, cut after three lines: it stands
    // whole in the table of weights.
    QStringList legendTitle(qsizetype k, double width) const {
        return Writer::cut(content.criteria[k].title, f.small, width, 3);
    }
    // The marks of the scale over the bars, in quarters: 0, 5, 10, 15 and 20.
    void drawScale(Writer& w, ReportCanvas& p, double top) const {
        for (int m = Scale::Min; m <= Scale::Max; m += Scale::Max / 4) {
            const double x = barRight() - double(m) / Scale::Max * barWidth();
            p.line(QPointF(x, top + 18), QPointF(x, top + 23), ReportRule, 0.6);
            w.line(QRectF(x - 15, top + 2, 30, 16), Report::persianNumber(m), f.small,
                   Qt::AlignHCenter);
        }
    }
    // The voter's own scores, a candidate a row, the criteria by their
    // numbers in the legend; as many tables as the columns need.
    void scores() {
        constexpr qsizetype PerTable = 10;
        const qsizetype n = content.criteria.size();
        if (n == 0 || content.entries.isEmpty())
            return;
        const double nameWidth = 200, cell = (inner - nameWidth) / PerTable;
        for (qsizetype first = 0; first < n; first += PerTable) {
            const qsizetype last = std::min(n, first + PerTable);
            const auto header = [=, this](Writer& w, ReportCanvas& p, double top) {
                w.line(QRectF(right - nameWidth, top, nameWidth - 8, RowHeight),
                       QStringLiteral("گزینه / معیار"), f.small, Qt::AlignRight);
                for (qsizetype k = first; k < last; ++k) {
                    const double x = right - nameWidth - (k - first + 1) * cell;
                    swatch(p, QRectF(x + cell / 2 + 2, top + 5, 12, 12), k);
                    w.line(QRectF(x, top, cell / 2, RowHeight), Report::persianNumber(k + 1),
                           f.small, Qt::AlignHCenter);
                }
            };
            QString title = QStringLiteral("امتیازهای شما");
            if (n > PerTable)
                title += QStringLiteral(" (معیارهای %1 تا %2)")
                             .arg(Report::persianNumber(first + 1), Report::persianNumber(last));
            section(title, RowHeight + 2, header);
            add(RowHeight + 2, true, header);
            for (const Report::Entry& e : content.entries) {
                // Cut after two lines: it stands whole in the ranking.
                const QStringList name = Writer::cut(e.name, f.small, nameWidth - 8, 2);
                const double h =
                    std::max(RowHeight, double(name.size()) * Writer::lineHeight(f.small));
                add(h + 2, false, [=, this](Writer& w, ReportCanvas& p, double top) {
                    p.line(QPointF(Margin, top), QPointF(right, top), ReportRule, 0.6);
                    w.lines(QPointF(right - nameWidth, top + 2), nameWidth - 8, name, f.small);
                    for (qsizetype k = first; k < last; ++k) {
                        const double x = right - nameWidth - (k - first + 1) * cell;
                        const std::optional<int> s = e.scores.value(k);
                        w.line(QRectF(x, top + 2, cell, RowHeight),
                               s ? Report::persianNumber(*s) : QStringLiteral("—"), f.small,
                               Qt::AlignHCenter);
                    }
                });
            }
        }
    }
    void notes() {
        if (content.notes.isEmpty())
            return;
        section(QStringLiteral("توضیح"));
        for (const QString& n : content.notes)
            text(QStringLiteral("• ") + n, f.text);
    }
    // Who the ranked candidates are, drawn by ReportProfiles with this report's pen.
    void profiles() {
        if (content.profiles.isEmpty())
            return;
        section(ReportProfiles::heading());
        items.last().block.newPage = true;
        for (const ReportProfiles::Block& b :
             ReportProfiles::blocks(content.profiles, Margin, inner, pen(nullptr)))
            add(b.height, false,
                [b](Writer& w, ReportCanvas& p, double top) { b.draw(pen(&w), p, top); });
    }
    static ReportProfiles::Pen pen(Writer* w) {
        return {[w](const QRectF& r, const QString& t, const QFont& f, Qt::Alignment a) {
                    w->line(r, t, f, a);
                },
                [w](const QPointF& at, double width, const QString& t, const QFont& f) {
                    return w->paragraph(at, width, t, f);
                },
                &Writer::paragraphHeight};
    }
    static constexpr double NameWidth = 170;
    static constexpr qsizetype BlockLines = 12; // of a text that runs on over pages
    double barRight() const { return right - NameWidth; }
    double barWidth() const { return barRight() - Margin - 58; }

    const Report::Content& content;
    const ReportFonts f;
    double pageWidth, right = 0, inner = 0;
};

// The header artwork at its largest: paper shows more than a screen.
QImage headerArtwork(double width) {
    constexpr int Scale = 3;
    QImage image(QSize(int(std::ceil(width)), int(HeaderHeight)) * Scale,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(Scale, Scale);
    drawArtwork(painter, QStringLiteral(":/header.svg"), QRectF(0, 0, width, HeaderHeight), Scale);
    return image;
}

void drawHeader(Writer& w, ReportCanvas& p, double width, const Report::Content& c,
                const QImage& artwork) {
    p.image(QRectF(0, 0, artwork.width() / 3.0, HeaderHeight), artwork);
    // The program's name in a band of its own over the artwork's rules.
    const QString name = QStringLiteral("نرم افزار گزیدار");
    const QFont big = Fonts::yekan(24, true);
    const double room = QFontMetricsF(big).horizontalAdvance(name) + 28;
    p.rect(QRectF(width - Margin - room + 14, 7, room, 38), DarkGold);
    w.line(QRectF(Margin, 8, width - 2 * Margin, 36), name, big, Qt::AlignRight, Cream);
    const double half = (width - 2 * Margin) / 2;
    const QFont font = Fonts::yekan(16);
    w.line(QRectF(width - Margin - half, HeaderHeight + 4, half, 24),
           QStringLiteral("نام کاربر: %1").arg(Report::isolated(c.user)), font, Qt::AlignRight);
    w.line(QRectF(Margin, HeaderHeight + 4, half - 10, 24), c.date, font, Qt::AlignLeft);
}

void drawFooter(Writer& w, ReportCanvas& p, double width, double height, int page, int pages,
                const Report::Content& c) {
    p.line(QPointF(Margin, height - FooterRoom + 6),
           QPointF(width - Margin, height - FooterRoom + 6), BaseColor, 1);
    const QRectF room(Margin, height - FooterRoom + 10, width - 2 * Margin, 20);
    const QFont font = Fonts::yekan(13);
    w.line(room, QStringLiteral("نرم افزار گزیدار، نسخه %1").arg(Report::persianDigits(c.version)),
           font, Qt::AlignRight, DarkGold);
    w.line(room,
           QStringLiteral("صفحه %1 از %2")
               .arg(Report::persianNumber(page + 1), Report::persianNumber(pages)),
           font, Qt::AlignLeft, DarkGold);
}

// The report laid on pages of a size, in pixels at 96 dots per inch.
struct Document {
    Document(const Report::Content& content, QSizeF size)
        : width(size.width()), height(size.height()), layout(content, width) {
        QList<Report::Block> blocks;
        for (const Item& i : layout.items)
            blocks << i.block;
        QList<double> again;
        for (const Section& s : layout.sections)
            again << s.height;
        // Both rooms are the same because header and footer are on each page. On A4 the blocks get
        // the space from 54 + 30 + 8 = 92 down to about 1082, some 990.
        page = Report::paginate(blocks, bottom() - top(), bottom() - top(), again);
        pages = page.isEmpty() ? 1 : page.last() + 1;
    }
    double top() const { return HeaderHeight + RunningHeight + 8; }
    double bottom() const { return height - FooterRoom; }

    // Members are initialised in the order declared, and layout is built from width, so width must
    // stay above it.
    double width, height;
    Layout layout;
    QList<int> page;
    int pages = 1;
};

QSizeF pixels(const QPageSize& size, QPageLayout::Orientation orientation) {
    const QSizeF portrait = size.rect(QPageSize::Inch).size() * Dpi;
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

// The path in the program's separators, free to wrap after each of them.
QString breakable(const QString& path) {
    QString out = QDir::toNativeSeparators(path);
    const QChar separator = QDir::separator();
    // The zero-width space lets a long path wrap, but makes the result fit for showing only, not
    // for opening a file.
    return out.replace(separator, QString(separator) + QChar(0x200B));
}

} // namespace

int pageCount(const Report::Content& content, const QPageSize& size,
              QPageLayout::Orientation orientation) {
    return Document(content, pixels(size, orientation)).pages;
}

int paint(const Report::Content& content, ReportCanvas& canvas, QSizeF page, const Range& range) {
    const Document doc(content, page);
    const QList<Item>& items = doc.layout.items;
    const QImage artwork = headerArtwork(doc.width);
    Writer w(canvas);
    int current = -1, drawn = 0;
    bool drawing = false;
    double y = doc.top();
    const auto finish = [&] {
        if (drawing) {
            canvas.begin(ReportCanvas::Tag::Artifact); // the same on every page
            drawFooter(w, canvas, doc.width, doc.height, current, doc.pages, content);
            canvas.end();
        }
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (doc.page[i] != current) {
            finish();
            current = doc.page[i];
            drawing = range.contains(current + 1);
            y = doc.top();
            if (drawing) {
                canvas.newPage();
                ++drawn;
                canvas.begin(ReportCanvas::Tag::Artifact);
                drawHeader(w, canvas, doc.width, content, artwork);
                canvas.end();
            }
            const Report::Block& first = items[i].block;
            if (current > 0 && !first.starts && first.section >= 0) {
                const Section& s = doc.layout.sections[first.section];
                if (drawing)
                    s.draw(w, canvas, y);
                y += s.height;
            }
        }
        if (drawing)
            items[i].draw(w, canvas, y);
        y += items[i].block.height;
    }
    finish();
    return drawn;
}

int paint(const Report::Content& content, QPagedPaintDevice& device, const Range& range) {
    QPainter p(&device);
    if (!p.isActive())
        return 0;
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(device.logicalDpiX() / Dpi, device.logicalDpiY() / Dpi);
    bool first = true;
    PainterCanvas canvas(p, [&] {
        if (!std::exchange(first, false))
            device.newPage();
    });
    return paint(content, canvas,
                 QSizeF(device.width() * Dpi / device.logicalDpiX(),
                        device.height() * Dpi / device.logicalDpiY()),
                 range);
}

QByteArray pdf(const Report::Content& content, const QPageSize& size, const Range& range,
               QPageLayout::Orientation orientation) {
    const QSizeF points = size.size(QPageSize::Point);
    PdfFile file(orientation == QPageLayout::Landscape ? points.transposed() : points);
    paint(content, file, pixels(size, orientation), range);
    PdfFile::About about;
    about.title = QStringLiteral("%1: %2").arg(Report::title(), content.user);
    about.author = content.user;
    about.creator = QStringLiteral("نرم افزار گزیدار %1").arg(content.version);
    about.subject = Report::electionKind(content.president);
    about.made = content.made;
    return file.finish(about);
}

bool writePdf(const Report::Content& content, const QString& path, QString* error,
              const QPageSize& size, const Range& range, QPageLayout::Orientation orientation) {
    const QByteArray bytes = pdf(content, size, range, orientation);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("فایل «\u202A%1\u202C» نوشته نشد.").arg(breakable(path));
        return false;
    }
    return true;
}

} // namespace ReportPainter
