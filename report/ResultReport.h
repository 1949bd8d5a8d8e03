#pragma once

class TPage;

// The result page's report: saved as a PDF file or printed, for the signed-in
// user, of the ranking as the page shows it. Nothing of the database changes.
namespace ResultReport {

// Asks whether to save or to print (Escape: neither) and does it.
void offer(TPage* page);
// The file dialog, then the file; the page's message line says where it went,
// or the message dialog that it could not be written.
void save(TPage* page);
// The platform's print dialog, told the pages, then the pages asked for, on
// the paper chosen; printed to a file, the file as save writes it.
void print(TPage* page);

} // namespace ResultReport
