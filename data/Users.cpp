#include "data/Users.h"

#include "data/Connection.h"
#include "data/VoterText.h"

namespace Users {

QString key(const QString& typed) {
    QString k = VoterText::folded(typed);
    k.replace(QChar(0x06CC), QChar(0x064A)); // Persian yeh
    k.replace(QChar(0x0649), QChar(0x064A)); // alef maksura
    k.replace(QChar(0x06A9), QChar(0x0643)); // keheh
    return k;
}

QString shown(const QString& stored) {
    QString s = stored;
    s.replace(QChar(0x064A), QChar(0x06CC));
    s.replace(QChar(0x0649), QChar(0x06CC));
    s.replace(QChar(0x0643), QChar(0x06A9));
    return s;
}

namespace {

Found firstOf(const QString& sql, const QVariantList& values) {
    Query q(sql, values);
    Found found;
    if (q.next()) {
        found.id = q.toInt("UserId");
        found.president = q.toBool("President");
    }
    return found;
}

} // namespace

Found find(const QString& name) {
    const QString k = key(name);
    if (k.isEmpty())
        return {};
    // The name as stored now, on the index; else a name stored before as it
    // was typed (with spaces around it or twice between words, an invisible
    // character at a word's edge, an alef maksura) whose key is this one, the
    // oldest first. Those rows are matched as they are, never rewritten.
    const Found found =
        firstOf(QStringLiteral("SELECT UserId, President FROM Users WHERE Name = ?"), {k});
    if (found.id != -1)
        return found;
    Query q(QStringLiteral("SELECT UserId, Name, President FROM Users ORDER BY UserId"), {});
    while (q.next()) {
        if (key(q.text("Name")) == k)
            return {q.toInt("UserId"), q.toBool("President")};
    }
    return {};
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
    const QString k = key(name);
    Transaction t;
    const int id = int(scalar(QStringLiteral("SELECT MAX(UserId) FROM Users"))) + 1;
    exec(QStringLiteral("INSERT INTO Users (UserId, Name, Step, President) VALUES (?, ?, 0, 1)"),
         {id, k});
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
    change(QStringLiteral("DELETE FROM Users WHERE UserId = ?"), {userId});
}

void check() {
    scalar(QStringLiteral("SELECT COUNT(*) FROM Users"));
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
    change(QStringLiteral("UPDATE Users SET Step = ? WHERE UserId = ?"), {step, userId});
}

void setPresident(int userId, bool president) {
    change(QStringLiteral("UPDATE Users SET President = ? WHERE UserId = ?"), {president, userId});
}

} // namespace Users
