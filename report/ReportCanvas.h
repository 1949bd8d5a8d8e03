#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

// What the report is drawn on, in pixels at 96 dots per inch from the top
// left of the page: a printer's pages through QPainter, or the report's own
// PDF file (PdfFile), which also keeps the text of every glyph.
class ReportCanvas {
public:
    virtual ~ReportCanvas() = default;

    // A glyph of a font at its place on the baseline, with the text it was
    // shaped from: the first glyph of a cluster carries the cluster's text,
    // the others none.
    struct Glyph {
        QRawFont font;
        quint32 id = 0;
        QPointF at;
        QString text;
    };

    // The parts of a page a reader is told apart, for a screen reader's
    // order through the file.
    enum class Tag { Title, Heading, Paragraph, Table, Row, Cell, Figure, Artifact };

    virtual void newPage() = 0;
    // fill or edge invalid: none.
    virtual void rect(const QRectF& r, const QColor& fill, const QColor& edge = QColor(),
                      double edgeWidth = 0) = 0;
    virtual void line(const QPointF& a, const QPointF& b, const QColor& colour, double width) = 0;
    // Lines of a pattern (Qt's hatches) over r.
    virtual void hatch(const QRectF& r, Qt::BrushStyle style, const QColor& colour) = 0;
    virtual void image(const QRectF& r, const QImage& image) = 0;
    // The glyphs of a line, in the order of its text, which is text.
    virtual void glyphs(const QList<Glyph>& glyphs, const QColor& colour, const QString& text) = 0;
    // What follows up to end() is part of a part of the page; alt: what a
    // figure shows, in words. Nothing on paper.
    virtual void begin(Tag, const QString& alt = QString()) { Q_UNUSED(alt); }
    virtual void end() {}
};

// The canvas of a paint device: the printer's.
class PainterCanvas : public ReportCanvas {
public:
    // newPage: what starts a page on the device.
    PainterCanvas(QPainter& painter, std::function<void()> newPage)
        : p(painter), startPage(std::move(newPage)) {}
    void newPage() override { startPage(); }
    void rect(const QRectF& r, const QColor& fill, const QColor& edge, double edgeWidth) override;
    void line(const QPointF& a, const QPointF& b, const QColor& colour, double width) override;
    void hatch(const QRectF& r, Qt::BrushStyle style, const QColor& colour) override;
    void image(const QRectF& r, const QImage& image) override;
    void glyphs(const QList<Glyph>& glyphs, const QColor& colour, const QString& text) override;

private:
    QPainter& p;
    std::function<void()> startPage;
};
