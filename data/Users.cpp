#include "data/Users.h"

#include "data/Connection.h"

namespace Users {

Found find(const QString& name) {
    Query q(QStringLiteral("SELECT UserId, President FROM Users WHERE Name = ?"), {name});
    Found found;
    if (q.next()) {
        found.id = q.toInt("UserId");
        found.president = q.toBool("President");
    }
    return found;
}

QStringList withPrefix(const QString& prefix, int limit, const std::optional<QString>& after) {
    // A range on the unique index of Name, read in the index's own order: every
    // name that begins with prefix sorts from prefix up to prefix followed by
    // the last code point. The text matches literally, so '%', '_' and '\\'
    // stand for themselves.
    const QString last = QString::fromUcs4(U"\U0010FFFF");
    Query q(after ? QStringLiteral("SELECT Name FROM Users WHERE Name > ? AND Name < ? "
                                   "ORDER BY Name LIMIT ?")
                  : QStringLiteral("SELECT Name FROM Users WHERE Name >= ? AND Name < ? "
                                   "ORDER BY Name LIMIT ?"),
            {after ? *after : prefix, prefix + last, limit});
    QStringList names;
    while (q.next())
        names << q.text("Name");
    return names;
}

int create(const QString& name) {
    Transaction t;
    const int id = int(scalar(QStringLiteral("SELECT MAX(UserId) FROM Users"))) + 1;
    exec(QStringLiteral("INSERT INTO Users (UserId, Name, Step, President) VALUES (?, ?, 0, 1)"),
         {id, name});
    exec(QStringLiteral("INSERT INTO UserCriteria (UserId, Criteria, Weghit, Show, SubCriteria) "
                        "SELECT ?, Criteria, Weight, 1, SubCriteria FROM DefaultCriteria "
                        "ORDER BY DefaultCriteriaId"),
         {id});
    exec(QStringLiteral("INSERT INTO UserCandidates "
                        "(UserId, Name, Family, BirthYear, Education, Biography, Pic, Show) "
                        "SELECT ?, Name, Family, BirthYear, Education, Biography, Pic, 1 "
                        "FROM DefaultCandidates ORDER BY CandidateId"),
         {id});
    t.commit();
    return id;
}

void remove(int userId) {
    // The user's criteria, candidates and scores go with him (ON DELETE CASCADE),
    // in this one statement.
    exec(QStringLiteral("DELETE FROM Users WHERE UserId = ?"), {userId});
}

QString name(int userId) {
    Query q(QStringLiteral("SELECT Name FROM Users WHERE UserId = ?"), {userId});
    return q.next() ? q.text("Name") : QString();
}

bool president(int userId) {
    return scalar(QStringLiteral("SELECT President FROM Users WHERE UserId = ?"), {userId}) != 0;
}

int step(int userId) {
    return int(scalar(QStringLiteral("SELECT Step FROM Users WHERE UserId = ?"), {userId}));
}

void setStep(int userId, int step) {
    exec(QStringLiteral("UPDATE Users SET Step = ? WHERE UserId = ?"), {step, userId});
}

void setPresident(int userId, bool president) {
    exec(QStringLiteral("UPDATE Users SET President = ? WHERE UserId = ?"), {president, userId});
}

} // namespace Users
