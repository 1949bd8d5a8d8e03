#pragma once

#include <functional>
#include <QColor>
#include <QRect>
#include <QString>

class QWidget;
class TPage;

// Opening an election file: the whole file is read and checked before
// anything changes; a file that is refused is said so in Persian and the
// database stays as it was. A sound one is told (its title, kind, date and how
// many candidates and criteria it brings) and asked about, No by default; Yes
// makes its list the suggestions. Each user who signed up before is asked at
// his next sign-in whether to take the new list.
namespace ElectionOpen {

// The file shipped beside the program: DB/election.gozidar.
QString shippedPath();

// What a start offers once the login page shows: the file given on the
// command line; else the file shipped when it is newer than the database's
// election (and was not declined before). Offered once, by offerStarting.
void atStart(const QString& given, const QString& shipped = shippedPath());
void offerStarting();

// Offers the file at path. True when its list was taken.
bool offer(const QString& path);

// The link "open an election file" at `at` in parent (in colour, when
// valid), on page, and Ctrl+O there; taken runs after a file's list was taken.
void addLink(TPage* page, QWidget* parent, const QRect& at, const QColor& colour = QColor(),
             const std::function<void()>& taken = {});

// The new list offered to the user signing in, when it is still to be:
// what taking it changes is said first, and No keeps his own list.
void offerToUser(int userId);

// "«title»، date": the election the suggestions come from; empty for none.
QString currentTitle();

} // namespace ElectionOpen
