#include "report/ReportPainter.h"

#include "data/Scale.h"
#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/Widgets.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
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

// Draws lines of text, right to left, glyph run by glyph run, and keeps each
// line's text for the file's text layer.
class Writer {
public:
    Writer(QPainter& painter, PdfText::Pages& pages) : p(painter), lines(pages) {}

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
        p.save();
        p.setClipRect(rect.adjusted(-2, -4, 2, 4));
        draw(layout, QPointF(rect.left(), rect.top() + (rect.height() - l.height()) / 2), colour);
        p.restore();
    }

    // Text wrapped to width at top; returns its height.
    double paragraph(const QPointF& at, double width, const QString& text, const QFont& font,
                     const QColor& colour = ReportInk) {
        QTextLayout layout(text, font);
        layout.setTextOption(option(Qt::AlignRight, QTextOption::WordWrap));
        const double height = wrap(layout, width);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine l = layout.lineAt(i);
            QTextLayout one(text.mid(l.textStart(), l.textLength()).trimmed(), font);
            one.setTextOption(option(Qt::AlignRight, QTextOption::NoWrap));
            one.beginLayout();
            one.createLine().setLineWidth(width);
            one.endLayout();
            draw(one, at + QPointF(0, l.y()), colour);
        }
        return height;
    }

    static double paragraphHeight(double width, const QString& text, const QFont& font) {
        QTextLayout layout(text, font);
        layout.setTextOption(option(Qt::AlignRight, QTextOption::WordWrap));
        return wrap(layout, width);
    }

    void newPage() { lines.append(QList<PdfText::Line>()); }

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
    // A glyph drawn at a place, told apart from every other of the line.
    static QString glyphKey(const QGlyphRun& run, quint32 index, QPointF at) {
        return QStringLiteral("%1/%2/%3/%4")
            .arg(run.rawFont().familyName())
            .arg(index)
            .arg(at.x(), 0, 'f', 2)
            .arg(at.y(), 0, 'f', 2);
    }
    // The letters each glyph of run stands for: the characters it was shaped from.
    static QHash<QString, QString> glyphLetters(const QTextLayout& layout,
                                                const PdfText::Run& run) {
        QHash<QString, QString> out;
        const QString text = layout.text();
        for (int c = run.from; c < run.from + run.length; ++c) {
            const int n = text[c].isHighSurrogate() && c + 1 < text.size() ? 2 : 1;
            for (const QGlyphRun& g : layout.glyphRuns(c, n)) {
                const QList<quint32> indexes = g.glyphIndexes();
                const QList<QPointF> positions = g.positions();
                for (qsizetype k = 0; k < indexes.size(); ++k)
                    out[glyphKey(g, indexes[k], positions[k])] += text.mid(c, n);
            }
            c += n - 1;
        }
        return out;
    }
    static void leftToRight(QGlyphRun& run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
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
    // Run by run in reading order, each run's glyphs from left to right, so
    // that a reader's box of a run's span runs from its first glyph to its
    // last; the text of each run kept for its span.
    void draw(const QTextLayout& layout, const QPointF& at, const QColor& colour) {
        p.setPen(colour);
        const QString text = layout.text();
        QList<PdfText::Run> runs = PdfText::runs(text);
        struct Seen {
            QList<QGlyphRun> glyphs;
            double left = 1e9, right = -1e9;
        };
        QList<Seen> seen;
        for (const PdfText::Run& r : runs) {
            Seen s;
            s.glyphs = layout.glyphRuns(r.from, r.length);
            s.glyphs.removeIf([](const QGlyphRun& g) { return g.glyphIndexes().isEmpty(); });
            for (QGlyphRun& g : s.glyphs) {
                leftToRight(g);
                const QRectF box = g.boundingRect();
                s.left = std::min(s.left, box.left());
                s.right = std::max(s.right, box.right());
            }
            std::stable_sort(s.glyphs.begin(), s.glyphs.end(),
                             [](const QGlyphRun& a, const QGlyphRun& b) {
                                 return a.positions().first().x() < b.positions().first().x();
                             });
            seen << s;
        }
        // Signs seen right after a left-to-right run, or right before one, go
        // with it: "(2)" in "Rezaei (2)", where Qt draws them so.
        const auto seenBefore = [&](qsizetype a, qsizetype b) {
            return seen[a].right <= seen[b].left + 1;
        };
        for (qsizetype i = 1; i < runs.size(); ++i)
            if (runs[i].signsOnly && runs[i - 1].leftToRight && seenBefore(i - 1, i))
                runs[i].leftToRight = true;
        for (qsizetype i = runs.size() - 1; i-- > 0;)
            if (runs[i].signsOnly && runs[i + 1].leftToRight && seenBefore(i, i + 1))
                runs[i].leftToRight = true;
        // Left-to-right runs seen one after another make one group.
        const auto follows = [&](qsizetype a, qsizetype b) {
            return runs[a].leftToRight && runs[b].leftToRight && seenBefore(a, b);
        };
        for (qsizetype i = 0; i < runs.size(); ++i) {
            const PdfText::Run& r = runs[i];
            const bool first = !(i > 0 && follows(i - 1, i));
            const bool last = !(i + 1 < runs.size() && follows(i, i + 1));
            const QHash<QString, QString> letters = glyphLetters(layout, r);
            QStringList glyphs;
            for (const QGlyphRun& g : seen[i].glyphs) {
                p.drawGlyphRun(at, g);
                const QList<quint32> indexes = g.glyphIndexes();
                const QList<QPointF> positions = g.positions();
                for (qsizetype k = 0; k < indexes.size(); ++k)
                    glyphs << letters.value(glyphKey(g, indexes[k], positions[k]));
            }
            lines.last().append(
                {int(seen[i].glyphs.size()),
                 PdfText::spanText(text.mid(r.from, r.length), r.leftToRight, first, last),
                 glyphs});
        }
    }

    QPainter& p;
    PdfText::Pages& lines;
};

struct ReportFonts {
    QFont title = Fonts::yekan(24, true);
    QFont text = Fonts::yekan(16);
    QFont small = Fonts::yekan(13);
};

// One block of the report: its height and how it is drawn at a top.
struct Item {
    Report::Block block;
    std::function<void(Writer&, QPainter&, double top)> draw;
};

// What a page a section runs on to draws again at its top.
struct Section {
    double height = 0;
    std::function<void(Writer&, QPainter&, double top)> draw;
};

void drawHeading(Writer& w, QPainter& p, double top, double width, const QString& text) {
    w.line(QRectF(Margin, top + 8, width - 2 * Margin, 26), text, Fonts::yekan(19, true),
           Qt::AlignRight, DarkGold);
    p.setPen(QPen(BaseColor, 1));
    p.drawLine(QPointF(Margin, top + 35), QPointF(width - Margin, top + 35));
}

// A swatch of criterion k's colour and pattern, edged so that neighbours stay apart.
void swatch(QPainter& p, const QRectF& r, qsizetype k) {
    p.setPen(QPen(Qt::white, 0.8));
    p.setBrush(criterionColour(k));
    p.drawRect(r);
    if (criterionPattern(k) != Qt::NoBrush) {
        p.setBrush(QBrush(qGray(criterionColour(k).rgb()) < 128 ? Qt::white : Qt::black,
                          criterionPattern(k)));
        p.drawRect(r);
    }
    p.setBrush(Qt::NoBrush);
}

class Layout {
public:
    Layout(const Report::Content& c, double width) : content(c), pageWidth(width) {
        right = pageWidth - Margin;
        inner = right - Margin;
        opening();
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
    using Draw = std::function<void(Writer&, QPainter&, double)>;
    void add(double height, bool keep, Draw draw) {
        items.append({{height, keep, int(sections.size()) - 1, false}, std::move(draw)});
    }
    // A section begins: its heading, drawn again with what follows it
    // (again) on a page the section runs on to.
    void section(const QString& text, double againHeight = 0, Draw again = {}) {
        const double width = pageWidth;
        sections.append({HeadingHeight + againHeight, [=](Writer& w, QPainter& p, double top) {
                             drawHeading(w, p, top, width, text + QStringLiteral(" (ادامه)"));
                             if (again)
                                 again(w, p, top + HeadingHeight);
                         }});
        add(HeadingHeight, true,
            [=](Writer& w, QPainter& p, double top) { drawHeading(w, p, top, width, text); });
        items.last().block.starts = true;
    }
    void text(const QString& text, const QFont& font) {
        const double h = Writer::paragraphHeight(inner, text, font);
        add(h + 4, false, [=, this](Writer& w, QPainter&, double top) {
            w.paragraph(QPointF(Margin, top), inner, text, font);
        });
    }
    void opening() {
        add(40, false, [=, this](Writer& w, QPainter&, double top) {
            w.line(QRectF(Margin, top, inner, 34), Report::title(), f.title, Qt::AlignRight,
                   DarkGold);
        });
        add(28, false, [=, this](Writer& w, QPainter&, double top) {
            w.line(QRectF(Margin + inner / 2, top, inner / 2, 24),
                   Report::electionKind(content.president), f.text, Qt::AlignRight);
            w.line(QRectF(Margin, top, inner / 2, 24),
                   QStringLiteral("%1، ساعت %2").arg(content.date, content.time), f.text,
                   Qt::AlignLeft);
        });
        if (!content.election.isEmpty())
            text(content.election, f.text);
        text(QStringLiteral("رتبه\u200Cبندی گزینه\u200Cها بر اساس وزن\u200Cها و امتیازات مدنظر "
                            "شما، به ترتیب زیر است:"),
             f.text);
    }
    // A framed box with its text centred, as on the result page.
    static void box(Writer& w, QPainter& p, const QRectF& r, const QColor& fill,
                    const QString& text, const QFont& font) {
        p.setPen(QPen(BoxEdge, 0.8));
        p.setBrush(fill);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        w.line(r, text, font, Qt::AlignHCenter);
    }
    void ranks() {
        section(QStringLiteral("رتبه و نمره نهایی گزینه\u200Cها"));
        for (const Report::Entry& e : content.entries)
            add(RowHeight + 3, false, [=, this](Writer& w, QPainter& p, double top) {
                box(w, p, QRectF(right - 90, top + 2, 90, RowHeight), PaleGold, e.rank, f.text);
                w.line(QRectF(Margin + 100, top + 2, inner - 200, RowHeight), e.name, f.text,
                       Qt::AlignRight);
                box(w, p, QRectF(Margin, top + 2, 90, RowHeight), Gold, e.mark, f.text);
            });
    }
    // Each criterion's title whole, beside its weight.
    void weights() {
        section(QStringLiteral("وزن معیارها"));
        const double width = inner - 100;
        for (const Criteria::Criterion& c : content.criteria) {
            const double h = std::max(RowHeight, Writer::paragraphHeight(width, c.title, f.text));
            add(h + 3, false, [=, this](Writer& w, QPainter& p, double top) {
                w.paragraph(QPointF(Margin + 100, top + 2), width, c.title, f.text);
                box(w, p, QRectF(Margin, top + 2, 90, RowHeight), EditYellow,
                    Report::persianNumber(c.weightOrZero()), f.text);
            });
        }
        text(Report::markRule(content.weights), f.small);
    }
    void chart() {
        QList<Item> key = legend();
        double keyHeight = 24; // the scale
        for (const Item& i : key)
            keyHeight += i.block.height;
        const auto drawKey = [key, this](Writer& w, QPainter& p, double top) {
            for (const Item& i : key) {
                i.draw(w, p, top);
                top += i.block.height;
            }
            drawScale(w, p, top);
        };
        section(QStringLiteral("سهم هر معیار در نمره هر گزینه (وزن × امتیاز ÷ جمع وزن\u200Cها)"),
                keyHeight, drawKey);
        // The key goes on a page with the first bar, never parted.
        for (Item& i : key) {
            i.block.section = int(sections.size()) - 1;
            i.block.keepWithNext = true;
            items << i;
        }
        add(24, true, [=, this](Writer& w, QPainter& p, double top) { drawScale(w, p, top); });
        for (const Report::Entry& e : content.entries)
            add(BarHeight + 5, false, [=, this](Writer& w, QPainter& p, double top) {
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
    }
    // A numbered swatch and the criterion's whole title, two to a line.
    QList<Item> legend() const {
        QList<Item> out;
        const double column = inner / 2, width = column - 50;
        for (qsizetype k = 0; k < content.criteria.size(); k += 2) {
            const qsizetype end = std::min(k + 2, content.criteria.size());
            double h = 20;
            for (qsizetype j = k; j < end; ++j)
                h = std::max(h, Writer::paragraphHeight(width, content.criteria[j].title, f.small) +
                                    2);
            out.append({{h, false, -1, false}, [=, this](Writer& w, QPainter& p, double top) {
                            for (qsizetype j = k; j < end; ++j) {
                                const double r = right - (j - k) * column;
                                w.line(QRectF(r - 18, top + 1, 18, 18),
                                       Report::persianNumber(j + 1), f.small, Qt::AlignHCenter);
                                swatch(p, QRectF(r - 38, top + 3, 16, 14), j);
                                w.paragraph(QPointF(r - 44 - width, top + 1), width,
                                            content.criteria[j].title, f.small);
                            }
                        }});
        }
        return out;
    }
    // The marks of the scale over the bars, in quarters: 0, 5, 10, 15 and 20.
    void drawScale(Writer& w, QPainter& p, double top) const {
        for (int m = Scale::Min; m <= Scale::Max; m += Scale::Max / 4) {
            const double x = barRight() - double(m) / Scale::Max * barWidth();
            p.setPen(QPen(ReportRule, 0.6));
            p.drawLine(QPointF(x, top + 18), QPointF(x, top + 23));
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
            const auto header = [=, this](Writer& w, QPainter& p, double top) {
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
                const double h =
                    std::max(RowHeight, Writer::paragraphHeight(nameWidth - 8, e.name, f.small));
                add(h + 2, false, [=, this](Writer& w, QPainter& p, double top) {
                    p.setPen(QPen(ReportRule, 0.6));
                    p.drawLine(QPointF(Margin, top), QPointF(right, top));
                    w.paragraph(QPointF(right - nameWidth, top + 2), nameWidth - 8, e.name,
                                f.small);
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
                [b, this](Writer& w, QPainter& p, double top) { b.draw(pen(&w), p, top); });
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
    double barRight() const { return right - NameWidth; }
    double barWidth() const { return barRight() - Margin - 58; }

    const Report::Content& content;
    const ReportFonts f;
    double pageWidth, right = 0, inner = 0;
};

void drawHeader(Writer& w, QPainter& p, double width, const Report::Content& c) {
    // Paper shows more than a screen: the largest image.
    drawArtwork(p, QStringLiteral(":/header.svg"), QRectF(0, 0, width, HeaderHeight), 3);
    w.line(QRectF(Margin, 8, width - 2 * Margin, 36), QStringLiteral("نرم افزار گزیدار"),
           Fonts::yekan(24, true), Qt::AlignRight, Cream);
    const double half = (width - 2 * Margin) / 2;
    const QFont font = Fonts::yekan(16);
    w.line(QRectF(width - Margin - half, HeaderHeight + 4, half, 24),
           QStringLiteral("نام کاربر: %1").arg(c.user), font, Qt::AlignRight);
    w.line(QRectF(Margin, HeaderHeight + 4, half - 10, 24), c.date, font, Qt::AlignLeft);
}

void drawFooter(Writer& w, QPainter& p, double width, double height, int page, int pages,
                const Report::Content& c) {
    p.setPen(QPen(BaseColor, 1));
    p.drawLine(QPointF(Margin, height - FooterRoom + 6),
               QPointF(width - Margin, height - FooterRoom + 6));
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
        page = Report::paginate(blocks, bottom() - top(), bottom() - top(), again);
        pages = page.isEmpty() ? 1 : page.last() + 1;
    }
    double top() const { return HeaderHeight + RunningHeight + 8; }
    double bottom() const { return height - FooterRoom; }

    double width, height;
    Layout layout;
    QList<int> page;
    int pages = 1;
};

QSizeF pixels(const QPageSize& size) {
    return size.rect(QPageSize::Inch).size() * Dpi;
}

// The path in the program's separators, free to wrap after each of them.
QString breakable(const QString& path) {
    QString out = QDir::toNativeSeparators(path);
    const QChar separator = QDir::separator();
    return out.replace(separator, QString(separator) + QChar(0x200B));
}

} // namespace

int pageCount(const Report::Content& content, const QPageSize& size) {
    return Document(content, pixels(size)).pages;
}

PdfText::Pages paint(const Report::Content& content, QPagedPaintDevice& device,
                     const Range& range) {
    PdfText::Pages lines;
    QPainter p(&device);
    if (!p.isActive())
        return lines;
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(device.logicalDpiX() / Dpi, device.logicalDpiY() / Dpi);
    const Document doc(content, QSizeF(device.width() * Dpi / device.logicalDpiX(),
                                       device.height() * Dpi / device.logicalDpiY()));
    const QList<Item>& items = doc.layout.items;
    Writer w(p, lines);
    int current = -1;
    bool drawing = false, drawn = false;
    double y = doc.top();
    const auto finish = [&] {
        if (drawing)
            drawFooter(w, p, doc.width, doc.height, current, doc.pages, content);
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (doc.page[i] != current) {
            finish();
            current = doc.page[i];
            drawing = range.contains(current + 1);
            y = doc.top();
            if (drawing) {
                if (drawn)
                    device.newPage();
                drawn = true;
                w.newPage();
                drawHeader(w, p, doc.width, content);
            }
            const Report::Block& first = items[i].block;
            if (current > 0 && !first.starts && first.section >= 0) {
                const Section& s = doc.layout.sections[first.section];
                if (drawing)
                    s.draw(w, p, y);
                y += s.height;
            }
        }
        if (drawing)
            items[i].draw(w, p, y);
        y += items[i].block.height;
    }
    finish();
    return lines;
}

bool writePdf(const Report::Content& content, const QString& path, QString* error,
              const QPageSize& size, const Range& range) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PdfText::Pages lines;
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(300);
        pdf.setPageSize(size);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(QStringLiteral("%1: %2").arg(Report::title(), content.user));
        pdf.setCreator(QStringLiteral("نرم افزار گزیدار %1").arg(content.version));
        lines = paint(content, pdf, range);
    }
    const PdfText::Document about{QStringLiteral("%1: %2").arg(Report::title(), content.user),
                                  content.user, QStringLiteral("fa-IR"), true};
    QByteArray bytes = PdfText::withActualText(buffer.data(), lines, about);
    if (bytes.isEmpty())
        bytes = buffer.data(); // the text still there, as the fonts name it
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("فایل «\u202A%1\u202C» نوشته نشد.").arg(breakable(path));
        return false;
    }
    return true;
}

} // namespace ReportPainter
