#pragma once

class QWidget;

// The result page's report: saved as a PDF file or printed, for the signed-in
// user, of the ranking as the page shows it. Nothing of the database changes.
namespace ResultReport {

// Asks whether to save or to print (Escape: neither) and does it.
void offer(QWidget* page);
// The file dialog, then the file; a failure is told in the message dialog.
void save(QWidget* page);
// The platform's print dialog, then the pages.
void print(QWidget* page);

} // namespace ResultReport
