#pragma once

#include "report/Report.h"
#include "report/ReportCanvas.h"

#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QPagedPaintDevice;

// The result on paper, right to left, in the program's fonts and colours: the
// header artwork, the title, the voter and the day on every page, the
// ranking, the weights, a bar for each candidate split by criterion, the
// voter's own scores and the notes. One painter for the file and the printer.
namespace ReportPainter {

// The pages to draw, counting from 1; 0 for all.
struct Range {
    int from = 0, to = 0;
    bool contains(int page) const { return (from <= 0 || page >= from) && (to <= 0 || page <= to); }
};

// The pages content takes on paper of size, upright or on its side.
int pageCount(const Report::Content& content, const QPageSize& size,
              QPageLayout::Orientation orientation = QPageLayout::Portrait);

// Draws content on canvas, on pages of size (pixels at 96 dots per inch), a
// new page where the last is full; only the pages of range. Returns the pages
// drawn.
int paint(const Report::Content& content, ReportCanvas& canvas, QSizeF size,
          const Range& range = {});
// The same on device, in its page size.
int paint(const Report::Content& content, QPagedPaintDevice& device, const Range& range = {});

// The PDF file of content.
QByteArray pdf(const Report::Content& content, const QPageSize& size = QPageSize(QPageSize::A4),
               const Range& range = {},
               QPageLayout::Orientation orientation = QPageLayout::Portrait);

// Writes content as a PDF file at path, its text searchable as written, its
// title, author, language and reading direction in the file. On failure
// returns false with the reason in Persian, naming the path.
bool writePdf(const Report::Content& content, const QString& path, QString* error,
              const QPageSize& size = QPageSize(QPageSize::A4), const Range& range = {},
              QPageLayout::Orientation orientation = QPageLayout::Portrait);

// The colour of criterion k in the chart, and over it a pattern where the
// colours have come round once.
QColor criterionColour(qsizetype k);
Qt::BrushStyle criterionPattern(qsizetype k);

} // namespace ReportPainter
