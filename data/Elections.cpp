#include "data/Elections.h"

#include "data/Connection.h"

#include <QDateTime>

namespace Elections {

namespace {

using ElectionFile::Meta;

// The user's criteria and candidates that are former suggestions not in the
// current list: what taking it removes.
const QString FormerCriteria =
    QStringLiteral("UserId = ?1 AND Criteria IN "
                   "(SELECT Name FROM ElectionFormer WHERE Kind = 'criterion')");
const QString FormerCandidates =
    QStringLiteral("UserId = ?1 AND Name IN "
                   "(SELECT Name FROM ElectionFormer WHERE Kind = 'candidate')");

// Names of the suggestions now, kept as former ones; those of the new list
// are dropped again once it is in.
void keepFormerNames() {
    exec(QStringLiteral("INSERT OR IGNORE INTO ElectionFormer (Kind, Name) "
                        "SELECT 'criterion', Criteria FROM DefaultCriteria"));
    exec(QStringLiteral("INSERT OR IGNORE INTO ElectionFormer (Kind, Name) "
                        "SELECT 'candidate', Name FROM DefaultCandidates"));
}

void dropCurrentNames() {
    exec(QStringLiteral("DELETE FROM ElectionFormer WHERE Kind = 'criterion' "
                        "AND Name IN (SELECT Criteria FROM DefaultCriteria)"));
    exec(QStringLiteral("DELETE FROM ElectionFormer WHERE Kind = 'candidate' "
                        "AND Name IN (SELECT Name FROM DefaultCandidates)"));
}

// A text as the columns take it: an empty one is no NULL.
QString text(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

void writeSuggestions(const ElectionFile::Election& e) {
    exec(QStringLiteral("DELETE FROM DefaultCriteria"));
    exec(QStringLiteral("DELETE FROM DefaultCandidates"));
    int key = 0;
    for (const ElectionFile::Criterion& c : e.criteria)
        exec(QStringLiteral(
                 "INSERT INTO DefaultCriteria "
                 "(DefaultCriteriaId, Criteria, Weight, SubCriteria) VALUES (?, ?, ?, ?)"),
             {++key, text(c.title), c.weight ? QVariant(*c.weight) : QVariant(),
              text(c.subCriteria)});
    key = 0;
    for (const ElectionFile::Candidate& c : e.candidates)
        exec(QStringLiteral("INSERT INTO DefaultCandidates (CandidateId, Name, Family, BirthYear, "
                            "Education, Biography, Pic) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {++key, text(c.name), text(c.family),
              c.birthYear ? QVariant(*c.birthYear) : QVariant(), text(c.education),
              text(c.biography), c.picture.isEmpty() ? QVariant() : QVariant(c.picture)});
}

void record(const Meta& m) {
    exec(QStringLiteral("INSERT OR REPLACE INTO Election "
                        "(Only, Title, Kind, Date, Publisher, Made) VALUES (1, ?, ?, ?, ?, ?)"),
         {text(m.title), ElectionFile::kindName(m.kind), text(m.date), text(m.publisher),
          text(m.made)});
    exec(QStringLiteral("DELETE FROM ElectionOffer"));
    exec(QStringLiteral("INSERT INTO ElectionOffer (UserId) SELECT UserId FROM Users"));
}

void takeCriteria(int userId) {
    exec(QStringLiteral("DELETE FROM UserCriteria WHERE ") + FormerCriteria, {userId});
    exec(QStringLiteral("UPDATE UserCriteria SET SubCriteria = (SELECT d.SubCriteria FROM "
                        "DefaultCriteria d WHERE d.Criteria = UserCriteria.Criteria) "
                        "WHERE UserId = ? AND Criteria IN (SELECT Criteria FROM DefaultCriteria)"),
         {userId});
    exec(QStringLiteral("INSERT INTO UserCriteria (UserId, Criteria, Weghit, Show, SubCriteria) "
                        "SELECT ?, d.Criteria, d.Weight, 1, d.SubCriteria FROM DefaultCriteria d "
                        "WHERE NOT EXISTS (SELECT 1 FROM UserCriteria u "
                        "WHERE u.UserId = ? AND u.Criteria = d.Criteria) "
                        "ORDER BY d.DefaultCriteriaId"),
         {userId, userId});
}

void takeCandidates(int userId) {
    exec(QStringLiteral("DELETE FROM UserCandidates WHERE ") + FormerCandidates, {userId});
    exec(QStringLiteral("UPDATE UserCandidates SET "
                        "Family = d.Family, BirthYear = d.BirthYear, Education = d.Education, "
                        "Biography = d.Biography, Pic = d.Pic FROM DefaultCandidates d "
                        "WHERE UserCandidates.UserId = ? AND UserCandidates.Name = d.Name"),
         {userId});
    exec(QStringLiteral("INSERT INTO UserCandidates "
                        "(UserId, Name, Family, BirthYear, Education, Biography, Pic, Show) "
                        "SELECT ?, d.Name, d.Family, d.BirthYear, d.Education, d.Biography, d.Pic, "
                        "1 FROM DefaultCandidates d WHERE NOT EXISTS (SELECT 1 FROM "
                        "UserCandidates u WHERE u.UserId = ? AND u.Name = d.Name) "
                        "ORDER BY d.CandidateId"),
         {userId, userId});
}

bool ownList(int userId) {
    return scalar(QStringLiteral("SELECT President FROM Users WHERE UserId = ?"), {userId}) == 0;
}

} // namespace

std::optional<Meta> current() {
    Query q(QStringLiteral("SELECT Title, Kind, Date, Publisher, Made FROM Election"));
    if (!q.next())
        return std::nullopt;
    Meta m;
    m.title = q.textAt(0);
    m.kind = ElectionFile::kindOf(q.textAt(1)).value_or(ElectionFile::Kind::Presidential);
    m.date = q.textAt(2);
    m.publisher = q.textAt(3);
    m.made = q.textAt(4);
    return m;
}

bool newer(const Meta& meta) {
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM ElectionDeclined WHERE Made = ?"),
               {meta.made}) != 0)
        return false;
    const std::optional<Meta> now = current();
    return !now || QDateTime::fromString(meta.made, Qt::ISODate) >
                       QDateTime::fromString(now->made, Qt::ISODate);
}

void decline(const Meta& meta) {
    exec(QStringLiteral("INSERT OR IGNORE INTO ElectionDeclined (Made) VALUES (?)"), {meta.made});
}

ElectionFile::Election suggestions() {
    ElectionFile::Election e;
    Query criteria(QStringLiteral("SELECT Criteria, Weight, SubCriteria FROM DefaultCriteria "
                                  "ORDER BY DefaultCriteriaId"));
    while (criteria.next())
        e.criteria << ElectionFile::Criterion{
            criteria.textAt(0),
            criteria.isNullAt(1) ? std::nullopt : std::optional<int>(criteria.intAt(1)),
            criteria.textAt(2)};
    Query candidates(QStringLiteral("SELECT Name, Family, BirthYear, Education, Biography, Pic "
                                    "FROM DefaultCandidates ORDER BY CandidateId"));
    while (candidates.next())
        e.candidates << ElectionFile::Candidate{
            candidates.textAt(0),
            candidates.textAt(1),
            candidates.isNullAt(2) ? std::nullopt : std::optional<int>(candidates.intAt(2)),
            candidates.textAt(3),
            candidates.textAt(4),
            candidates.at(5).toByteArray()};
    return e;
}

void replaceSuggestions(const ElectionFile::Election& election) {
    Transaction t;
    keepFormerNames();
    writeSuggestions(election);
    dropCurrentNames();
    record(election.meta);
    t.commit();
}

bool offered(int userId) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM ElectionOffer WHERE UserId = ?"),
                  {userId}) != 0;
}

Change changeFor(int userId) {
    auto count = [userId](const QString& sql) { return int(scalar(sql, {userId})); };
    Change c;
    c.criteriaOut =
        count(QStringLiteral("SELECT COUNT(*) FROM UserCriteria WHERE ") + FormerCriteria);
    c.criteriaIn = count(QStringLiteral("SELECT COUNT(*) FROM DefaultCriteria d WHERE NOT EXISTS "
                                        "(SELECT 1 FROM UserCriteria u WHERE u.UserId = ?1 "
                                        "AND u.Criteria = d.Criteria)"));
    const bool own = ownList(userId);
    if (!own) {
        c.candidatesOut =
            count(QStringLiteral("SELECT COUNT(*) FROM UserCandidates WHERE ") + FormerCandidates);
        c.candidatesIn = count(QStringLiteral("SELECT COUNT(*) FROM DefaultCandidates d WHERE NOT "
                                              "EXISTS (SELECT 1 FROM UserCandidates u WHERE "
                                              "u.UserId = ?1 AND u.Name = d.Name)"));
    }
    c.scoresOut = int(scalar(
        QStringLiteral("SELECT COUNT(*) FROM Assessment WHERE UserId = ?1 AND Assessment IS NOT "
                       "NULL AND (UserCriteriaId IN (SELECT UserCriteriaId FROM UserCriteria "
                       "WHERE %1) OR (?2 AND Usercanditaeid IN (SELECT UserCandidateId FROM "
                       "UserCandidates WHERE %2)))")
            .arg(FormerCriteria, FormerCandidates),
        {userId, !own}));
    return c;
}

void take(int userId) {
    Transaction t;
    takeCriteria(userId);
    if (!ownList(userId))
        takeCandidates(userId);
    keep(userId);
    t.commit();
}

void keep(int userId) {
    exec(QStringLiteral("DELETE FROM ElectionOffer WHERE UserId = ?"), {userId});
}

} // namespace Elections
