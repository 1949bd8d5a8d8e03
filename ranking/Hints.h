#pragma once

#include "ranking/Ranking.h"

#include <QHash>
#include <QList>
#include <QString>

// The texts of the result page's hints (rich text, right to left), written
// from what Explain tells of a ranking.
namespace Hints {

// The hint of a rank row: the candidate at place of order (Explain::order of
// in), criterion by criterion, and how far the next one stands below.
// missing: the keys of the criteria he has no score on. about: a line on who
// he is (his education), under his mark; empty for none.
QString breakdown(const Ranking::Inputs& in, const QList<qsizetype>& order, qsizetype place,
                  const QList<int>& missing, const QString& about = QString());

// The same breakdown as one plain text for a screen reader, criterion by
// criterion.
QString breakdownText(const Ranking::Inputs& in, const QList<qsizetype>& order, qsizetype place,
                      const QList<int>& missing, const QString& about = QString());

// The hint of the weight box of criterion k: who is first, and the nearest
// weight of k that would put another in his place, if any; empty without
// candidates.
QString firmness(const Ranking::Inputs& in, qsizetype k);

// The line under the ranks when pairs chosen pairs have no score.
QString unscoredLine(qsizetype pairs);

} // namespace Hints
