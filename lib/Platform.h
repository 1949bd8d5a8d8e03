#pragma once

#include "data/DbFolder.h"

#include <functional>
#include <QString>

class QWidget;

// What the program does in its own way where it runs: on a desktop system
// (PlatformNative.cpp) or in a browser (PlatformWeb.cpp, the database in the
// browser's storage for the site). The build picks one of the two.
namespace Platform {

// The DB folder, ready for use. On a desktop the one beside the program or
// the voter's own (DbFolder); in a browser the site's storage, made from the
// delivered files on the first visit.
DbFolder::Choice dbFolder(const QString& programFolder);

// Whether this copy of the program may go on, where the platform decides
// that itself (a browser allows one tab of the site).
enum class Copy { ByLockFile, Held, InAnotherTab };
Copy claimCopy();
// The message when the program is open in another tab.
QString inAnotherTab();

// Whether work may run on a thread of its own: a browser's build has none.
bool hasThreads();

// Puts the database and its backups into lasting storage, where the files
// live in memory (a browser); nothing where the file system keeps them.
void keep();

// Writes a file to a path it is given; false and *error when it cannot.
using WriteFile = std::function<bool(const QString& path, QString* error)>;

// Saves a file named name: the save dialog, then write to the path chosen;
// in a browser, a download of that name. Returns where it went, to tell the
// voter; empty when he chose nothing or write failed (then *error says why).
QString saveFile(QWidget* parent, const QString& title, const QString& name, const QString& filter,
                 const WriteFile& write, QString* error);

// True where printing is the browser's: write's PDF is handed to it (a new
// tab), and printPdf prints that way; false where the program prints itself.
bool printsAsPdf();
bool printPdf(const WriteFile& write, QString* error);

} // namespace Platform
