#include "report/ReportCanvas.h"

#include <QGlyphRun>
#include <QPainter>

void PainterCanvas::rect(const QRectF& r, const QColor& fill, const QColor& edge,
                         double edgeWidth) {
    p.setPen(edge.isValid() ? QPen(edge, edgeWidth) : QPen(Qt::NoPen));
    p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

void PainterCanvas::line(const QPointF& a, const QPointF& b, const QColor& colour, double width) {
    p.setPen(QPen(colour, width));
    p.drawLine(a, b);
}

void PainterCanvas::hatch(const QRectF& r, Qt::BrushStyle style, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(colour, style));
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

void PainterCanvas::image(const QRectF& r, const QImage& image) {
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, image);
    p.restore();
}

void PainterCanvas::glyphs(const QList<Glyph>& glyphs, const QColor& colour, const QString&) {
    p.setPen(colour);
    for (qsizetype from = 0; from < glyphs.size();) {
        QGlyphRun run;
        run.setRawFont(glyphs[from].font);
        QList<quint32> ids;
        QList<QPointF> at;
        qsizetype to = from;
        for (; to < glyphs.size() && glyphs[to].font == glyphs[from].font; ++to) {
            ids << glyphs[to].id;
            at << glyphs[to].at;
        }
        run.setGlyphIndexes(ids);
        run.setPositions(at);
        p.drawGlyphRun(QPointF(), run);
        from = to;
    }
}
