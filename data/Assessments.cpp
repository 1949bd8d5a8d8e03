/*
 * Reads a user's chosen candidates and criteria and keeps the scores that join them, all through
 * SQL with bound values. A score passes through two stages: ensureRows creates the row with a null
 * score, then set fills it. scores and allScored both take null to mean not scored yet.
 */
#include "data/Assessments.h"

#include "data/Connection.h"

namespace Assessments {

namespace {

// Reads columns by position, so a statement passed here must select the key first and the name
// second, with the user as its only placeholder.
QList<Item> items(const QString& sql, int userId) {
    Query q(sql, {userId});
    QList<Item> rows;
    while (q.next())
        rows << Item{q.at(0).toInt(), q.at(1).toString()};
    return rows;
}

} // namespace

QList<Item> candidates(int userId) {
    return items(QStringLiteral("SELECT UserCandidateId, Name FROM UserCandidates "
                                "WHERE UserId = ? AND Show = 1 ORDER BY UserCandidateId"),
                 userId);
}

QList<Item> criteria(int userId) {
    return items(QStringLiteral("SELECT UserCriteriaId, Criteria FROM UserCriteria "
                                "WHERE UserId = ? AND Show = 1 ORDER BY UserCriteriaId"),
                 userId);
}

QString subCriteria(int userCriteriaId) {
    Query q(QStringLiteral("SELECT SubCriteria FROM UserCriteria WHERE UserCriteriaId = ?"),
            {userCriteriaId});
    return q.next() ? q.text("SubCriteria") : QString();
}

void ensureRows(int userId, int userCriteriaId) {
    // OR IGNORE skips a row only where a uniqueness constraint of the table rejects it; that is
    // what keeps scores already given when this runs again.
    exec(QStringLiteral("INSERT OR IGNORE INTO Assessment (UserId, UserCriteriaId, Usercanditaeid) "
                        "SELECT ?, ?, UserCandidateId FROM UserCandidates "
                        "WHERE UserId = ? AND Show = 1"),
         {userId, userCriteriaId, userId});
}

QHash<int, int> scores(int userId, int userCriteriaId) {
    Query q(QStringLiteral("SELECT Usercanditaeid, Assessment FROM Assessment "
                           "WHERE UserId = ? AND UserCriteriaId = ? AND Assessment IS NOT NULL"),
            {userId, userCriteriaId});
    // 0 is a real score, so callers must tell it from an absent key, for which value() would also
    // return 0.
    QHash<int, int> found;
    while (q.next())
        found.insert(q.toInt("Usercanditaeid"), q.toInt("Assessment"));
    return found;
}

void set(int userId, int userCriteriaId, int candidateId, int score) {
    // Only updates: without a row from ensureRows nothing is stored and nothing is reported.
    exec(QStringLiteral("UPDATE Assessment SET Assessment = ? "
                        "WHERE UserId = ? AND UserCriteriaId = ? AND Usercanditaeid = ?"),
         {score, userId, userCriteriaId, candidateId});
}

bool allScored(int userId, int userCriteriaId) {
    // A chosen candidate with no row at all is not counted, so the answer is complete only after
    // ensureRows.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM Assessment "
                                 "WHERE UserId = ? AND UserCriteriaId = ? AND Assessment IS NULL"),
                  {userId, userCriteriaId}) == 0;
}

} // namespace Assessments
