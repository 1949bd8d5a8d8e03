#include "data/Criteria.h"

#include "data/Connection.h"
#include "data/Keys.h"

namespace Criteria {

namespace {

QList<Criterion> read(const QString& where, const QString& order, const QVariantList& values) {
    Query q(QStringLiteral("SELECT UserCriteriaId, Criteria, SubCriteria, Weghit, Show "
                           "FROM UserCriteria WHERE ") +
                where + QStringLiteral(" ORDER BY ") + order,
            values);
    QList<Criterion> list;
    while (q.next()) { // by position: thousands of rows
        Criterion c{q.intAt(0), q.textAt(1), q.textAt(2), {}, q.intAt(4) != 0};
        if (!q.isNullAt(3))
            c.weight = q.intAt(3);
        list << c;
    }
    return list;
}

} // namespace

QList<Criterion> ofUser(int userId) {
    return read(QStringLiteral("UserId = ?"), QStringLiteral("UserCriteriaId"), {userId});
}

QList<Criterion> chosen(int userId, Order order) {
    return read(QStringLiteral("UserId = ? AND Show = 1"),
                order == Order::Heaviest
                    ? QStringLiteral("COALESCE(Weghit, 0) DESC, UserCriteriaId")
                    : QStringLiteral("UserCriteriaId"),
                {userId});
}

QList<int> keys(int userId, bool chosenOnly) {
    return Keys::ofUser(QStringLiteral("UserCriteriaId"), QStringLiteral("UserCriteria"), userId,
                        chosenOnly);
}

QList<Criterion> withKeys(int userId, bool chosenOnly, const QList<int>& keys) {
    if (keys.isEmpty())
        return {};
    const QList<Criterion> out =
        read(Keys::between(QStringLiteral("UserCriteriaId"), chosenOnly),
             QStringLiteral("UserCriteriaId"), {keys.first(), keys.last(), userId});
    Keys::checkSame(out, keys);
    return out;
}

bool allWeighted(int userId) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM UserCriteria "
                                 "WHERE UserId = ? AND Show = 1 AND Weghit IS NULL"),
                  {userId}) == 0;
}

void setChosen(int userCriteriaId, bool chosen) {
    change(QStringLiteral("UPDATE UserCriteria SET Show = ? WHERE UserCriteriaId = ?"),
           {chosen, userCriteriaId});
}

// The table's CHECK takes 0 to 20; another number makes the statement fail.
void setWeight(int userCriteriaId, int weight) {
    change(QStringLiteral("UPDATE UserCriteria SET Weghit = ? WHERE UserCriteriaId = ?"),
           {weight, userCriteriaId});
}

int add(int userId, const QString& title, const QString& subCriteria) {
    Query q(QStringLiteral("INSERT INTO UserCriteria (UserId, Criteria, Show, SubCriteria) "
                           "VALUES (?, ?, 1, ?)"),
            {userId, title, subCriteria});
    return q.lastInsertId().toInt();
}

} // namespace Criteria
