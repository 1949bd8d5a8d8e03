#include "data/Criteria.h"

#include "data/Connection.h"

namespace Criteria {

QList<Criterion> ofUser(int userId) {
    Query q(QStringLiteral("SELECT UserCriteriaId, Criteria, SubCriteria, Show FROM UserCriteria "
                           "WHERE UserId = ? ORDER BY UserCriteriaId"),
            {userId});
    QList<Criterion> list;
    while (q.next())
        list.append({q.toInt("UserCriteriaId"), q.text("Criteria"), q.text("SubCriteria"),
                     q.toBool("Show")});
    return list;
}

void setChosen(int userCriteriaId, bool chosen) {
    exec(QStringLiteral("UPDATE UserCriteria SET Show = ? WHERE UserCriteriaId = ?"),
         {chosen, userCriteriaId});
}

int add(int userId, const QString& title, const QString& subCriteria) {
    Query q(QStringLiteral("INSERT INTO UserCriteria (UserId, Criteria, Show, SubCriteria) "
                           "VALUES (?, ?, 1, ?)"),
            {userId, title, subCriteria});
    return q.lastInsertId().toInt();
}

} // namespace Criteria
