/*
 * Reads the user's name and works out which pairs of candidate and criterion still lack a score,
 * without changing the database.
 */
#include "data/ReportData.h"

#include "data/Connection.h"

#include <QHash>
#include <QSet>

namespace ReportData {

QString userName(int userId) {
    Query q(QStringLiteral("SELECT Name FROM Users WHERE UserId = ?"), {userId});
    return q.next() ? q.text("Name") : QString();
}

QList<QPair<qsizetype, qsizetype>> unscored(int userId, const QList<Results::Criterion>& criteria,
                                            const QList<Results::Candidate>& candidates) {
    // The keys are (candidate, criterion), the same order as in the lookup below; reading them
    // once saves a query for each pair.
    QSet<QPair<int, int>> scored;
    Query q(QStringLiteral("SELECT Usercanditaeid, UserCriteriaId FROM Assessment "
                           "WHERE UserId = ? AND Assessment IS NOT NULL"),
            {userId});
    while (q.next())
        scored.insert({q.at(0).toInt(), q.at(1).toInt()});
    QList<QPair<qsizetype, qsizetype>> out;
    // With two candidates and three criteria, and only the second candidate's first score missing,
    // the result is the one pair {1, 0}.
    for (qsizetype c = 0; c < candidates.size(); ++c)
        for (qsizetype k = 0; k < criteria.size(); ++k)
            if (!scored.contains({candidates[c].userCandidateId, criteria[k].userCriteriaId}))
                out.append({c, k});
    return out;
}

} // namespace ReportData
