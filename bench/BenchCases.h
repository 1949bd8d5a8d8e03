#pragma once

#include "bench/BenchTable.h"

#include <QElapsedTimer>
#include <QString>

// The cases of the benchmark. Each builds its databases in folders under root.
namespace BenchCases {

QList<BenchRow> ranking(const QString& root);
QList<BenchRow> result(const QString& root);
QList<BenchRow> pages(const QString& root);
QList<BenchRow> login(const QString& root);
QList<BenchRow> startup(const QString& root);
QList<BenchRow> lists(const QString& root);

// The runs in a child process, each printing one line of numbers.
// The first visit of a page ("criteria", "candidates", "weighting", "scoring",
// "result"): start-up, database opened, user signed in, then the page shown
// by TLib::show until laid out and painted; prints its milliseconds.
int firstVisit(int& argc, char** argv, const QString& page, const QString& folder, int userId);
// The resident memory with a list page shown and every row made; prints megabytes.
int listMemory(int& argc, char** argv, const QString& page, const QString& folder, int userId);
// The start-up to the login page; prints the milliseconds from main() and the peak memory.
int startupOnce(QElapsedTimer& clock, int& argc, char** argv, const QString& folder);
// The same for a bare window with one Persian label.
int bareOnce(QElapsedTimer& clock, int& argc, char** argv);
// The whole road through every page; prints the peak memory.
int roadOnce(QElapsedTimer& clock, int& argc, char** argv, const QString& folder);

} // namespace BenchCases
