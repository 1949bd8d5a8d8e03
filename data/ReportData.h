#pragma once

#include "data/Results.h"

#include <QList>
#include <QPair>
#include <QString>

// What the printed result reads beside the ranking itself.
namespace ReportData {

// The name the user signed in with; empty when there is no such user.
QString userName(int userId);

// The pairs (candidate, criterion), as places in candidates and criteria, that
// have no score or an empty one, candidate by candidate.
QList<QPair<qsizetype, qsizetype>> unscored(int userId, const QList<Results::Criterion>& criteria,
                                            const QList<Results::Candidate>& candidates);

} // namespace ReportData
