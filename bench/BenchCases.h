#pragma once

#include "bench/BenchTable.h"

#include <QString>

class QWidget;

// The cases measured in the benchmark's own process. Each builds its database
// in a folder under root.
namespace BenchCases {

QList<BenchRow> ranking(const QString& root);
QList<BenchRow> weightChange(const QString& root);
QList<BenchRow> pages(const QString& root);
QList<BenchRow> loginSuggestions(const QString& root);

// Lets pending layout, painting and deferred deletions happen: the page is ready.
void settle();

// On the result page shown in panel: focuses a weight box (round picks which)
// and types a new weight into it; Tab then stores, recomputes and rebuilds.
QWidget* typeNewWeight(QWidget* panel, int round);

} // namespace BenchCases
