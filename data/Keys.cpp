#include "data/Keys.h"

#include "data/Connection.h"

#include <algorithm>

namespace Keys {

QList<int> ofUser(const QString& key, const QString& table, int userId, bool chosenOnly) {
    Query q(QStringLiteral("SELECT %1 FROM %2 WHERE UserId = ?%3")
                .arg(key, table, chosenOnly ? QStringLiteral(" AND Show = 1") : QString()),
            {userId});
    QList<int> keys;
    while (q.next())
        keys << q.intAt(0);
    // In the order of the index: by Show, then by key; chosen ones alone already in order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

QString between(const QString& key, bool chosenOnly) {
    // "+UserId" keeps the user's index out of the plan.
    return QStringLiteral("%1 BETWEEN ? AND ? AND +UserId = ?%2")
        .arg(key, chosenOnly ? QStringLiteral(" AND Show = 1") : QString());
}

} // namespace Keys
