#pragma once

#include "data/DbFolder.h"

#include <QDateTime>

#include <functional>

// At start-up, before the first page: for a damaged or missing database, the
// offer (No by default) to put back the newest sound copy, named by its day,
// the damaged file kept aside.
void keepSafe(const QDateTime& now);

// The same in two halves, so that the window paints at once whatever the
// database's size: the database is checked on a thread of its own from the
// start on, and what keepSafe does after the check is done before then()
// (the splash going on to the login page, where the voter's first change
// can come). then() runs at once where no check was started.
void checkWhileStarting(const QDateTime& now);
void afterTheCheck(const std::function<void()>& then);

// Copies of the voter's work: after a page has been left (at most one an
// hour), and on closing (copyOnClosing), when the database has changed.
constexpr int AfterPageLeftMs = 1000;
void keepCopiesOfWork();
void copyOnClosing();

// Tells the voter, once, where his data now lives and why, when it is not
// where he had it; then notes the folder in use.
void tellWhereDataLives(const DbFolder::Choice& choice);

// The words of that message.
QString whereDataLives(const DbFolder::Choice& choice);
