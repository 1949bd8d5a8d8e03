#include "data/Candidates.h"

#include "data/Connection.h"
#include "data/Keys.h"
#include "data/Users.h"

namespace Candidates {

namespace {

void deleteScoresOf(int userId, int userCandidateId) {
    exec(QStringLiteral("DELETE FROM Assessment WHERE UserId = ? AND Usercanditaeid = ?"),
         {userId, userCandidateId});
}

void deleteEveryCandidateOf(int userId) {
    exec(QStringLiteral("DELETE FROM Assessment WHERE UserId = ?"), {userId});
    exec(QStringLiteral("DELETE FROM UserCandidates WHERE UserId = ?"), {userId});
}

QList<Candidate> read(const QString& where, const QVariantList& values) {
    Query q(QStringLiteral("SELECT UserCandidateId, Name, Show FROM UserCandidates WHERE ") +
                where + QStringLiteral(" ORDER BY UserCandidateId"),
            values);
    QList<Candidate> list;
    while (q.next()) // by position: thousands of rows
        list.append({q.intAt(0), q.textAt(1), q.intAt(2) != 0});
    return list;
}

} // namespace

QList<Candidate> ofUser(int userId) {
    return read(QStringLiteral("UserId = ?"), {userId});
}

QList<Candidate> chosen(int userId) {
    return read(QStringLiteral("UserId = ? AND Show = 1"), {userId});
}

QList<int> keys(int userId, bool chosenOnly) {
    return Keys::ofUser(QStringLiteral("UserCandidateId"), QStringLiteral("UserCandidates"), userId,
                        chosenOnly);
}

QList<Candidate> withKeys(int userId, bool chosenOnly, const QList<int>& keys) {
    if (keys.isEmpty())
        return {};
    const QList<Candidate> out = read(Keys::between(QStringLiteral("UserCandidateId"), chosenOnly),
                                      {keys.first(), keys.last(), userId});
    Keys::checkSame(out, keys);
    return out;
}

void setChosen(int userId, int userCandidateId, bool chosen) {
    Transaction t;
    change(QStringLiteral("UPDATE UserCandidates SET Show = ? WHERE UserCandidateId = ?"),
           {chosen, userCandidateId});
    // Ticking him again later does not bring the scores back.
    if (!chosen)
        deleteScoresOf(userId, userCandidateId);
    t.commit();
}

int add(int userId, const QString& name) {
    Query q(QStringLiteral("INSERT INTO UserCandidates (UserId, Name, Show) VALUES (?, ?, 1)"),
            {userId, name});
    // UserCandidateId is the table's INTEGER PRIMARY KEY, so the last rowid is the new key.
    return q.lastInsertId().toInt();
}

void removeAll(int userId) {
    Transaction t;
    deleteEveryCandidateOf(userId);
    t.commit();
}

void switchToOwnList(int userId) {
    Transaction t;
    deleteEveryCandidateOf(userId);
    Users::setPresident(userId, false);
    t.commit();
}

} // namespace Candidates
