/*
 * Reads the criteria a user has chosen, as a list in key order or as a yes or no on whether their
 * weights are complete.
 */
#include "data/Weighting.h"

#include "data/Connection.h"

namespace Weighting {

QList<Criterion> chosen(int userId) {
    Query q(QStringLiteral("SELECT UserCriteriaId, Weghit, Criteria, SubCriteria FROM UserCriteria "
                           "WHERE UserId = ? AND Show = 1 ORDER BY UserCriteriaId"),
            {userId});
    QList<Criterion> rows;
    while (q.next()) {
        Criterion c{q.toInt("UserCriteriaId"), q.text("Criteria"), q.text("SubCriteria"), {}};
        // Tested first because toInt reads NULL as 0, which would look like a given weight of 0.
        if (!q.value("Weghit").isNull())
            c.weight = q.toInt("Weghit");
        rows << c;
    }
    return rows;
}

bool allWeighted(int userId) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM UserCriteria "
                                 "WHERE UserId = ? AND Show = 1 AND Weghit IS NULL"),
                  {userId}) == 0;
}

} // namespace Weighting
