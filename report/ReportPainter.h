#pragma once

#include "report/PdfText.h"
#include "report/Report.h"

#include <QString>

class QPagedPaintDevice;

// The result on paper: A4 pages, right to left, in the program's fonts and
// colours: the header artwork, the voter and the day, the ranking, the
// weights, a bar for each candidate split by criterion, and the notes.
namespace ReportPainter {

// Draws content on device, a new page where the last is full; returns the
// lines drawn on each page.
PdfText::Pages paint(const Report::Content& content, QPagedPaintDevice& device);

// Writes content as a PDF file at path, its text searchable as written.
// On failure returns false with the reason in Persian, naming the path.
bool writePdf(const Report::Content& content, const QString& path, QString* error);

} // namespace ReportPainter
