/*
 * Builds the databases to be measured: makeFolder creates an empty one and points Connection at
 * it, and the two functions for users then fill whatever database Connection names, so makeFolder
 * comes first. They write through a Db of their own, with Connection closed, in one transaction.
 * Random values come from generators with fixed seeds, one for each user, so a user's rows do not
 * depend on who else is in the list. Made carries a user's progress and keys between the stages,
 * and Writer holds the prepared inserts.
 */
#include "bench/BenchData.h"

#include "bench/BenchSqlite.h"
#include "data/Connection.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <random>
#include <vector>

namespace BenchData {

namespace {

using BenchSqlite::Db;
using BenchSqlite::Stmt;

// The contents as UTF-8; a file that cannot be opened ends the process, since a database without
// it would not be the one to measure.
QString readAll(const char* path) {
    QFile f(QString::fromUtf8(path));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", path);
    return QString::fromUtf8(f.readAll());
}

const QByteArray SubCriteria =
    QStringLiteral(
        "زیر معیارهای این معیار، متنی که در سطر می\u200Cشکند و بیش از یک خط را می\u200Cگیرد: "
        "سابقه، برنامه، صداقت و توان اجرایی")
        .toUtf8();

// One user's rows as they are made: keys and whether chosen.
struct Made {
    // The generator is the user's own, so mixing the users' inserts does not change the values
    // drawn for him.
    User user;
    std::mt19937 random;
    QStringList names;
    // The made counts include rows that are not chosen and serve as the next index; the chosen
    // counts decide when the user has enough.
    int criteriaMade = 0, candidatesMade = 0;
    int criteriaChosen = 0, candidatesChosen = 0;
    std::vector<qint64> criteria, candidates; // every key, and the chosen candidates
};

// 3 in 100 empty, else 0 to 20.
QVariant score(std::mt19937& random) {
    // One draw decides whether the value is empty, a second gives the number; a null QVariant
    // stands for empty.
    return random() % 100 < 3 ? QVariant() : QVariant(int(random() % 21));
}

class Writer {
public:
    // Each insert is prepared once and bound anew for each row, which saves parsing the SQL again.
    explicit Writer(const Db& db)
        : m_criterion(db, "INSERT INTO UserCriteria (UserId, Criteria, SubCriteria, Weghit, Show) "
                          "VALUES (?, ?, ?, ?, ?)"),
          m_candidate(db, "INSERT INTO UserCandidates (UserId, Name, Show) VALUES (?, ?, ?)"),
          m_score(db, "INSERT INTO Assessment (UserId, UserCriteriaId, Usercanditaeid, "
                      "Assessment) VALUES (?, ?, ?, ?)") {}

    // The next criterion of m; every eleventh (from the sixth on) is not chosen.
    void criterion(Made& m, bool late) {
        // Indices 5, 16, 27 and so on are not chosen, unless late forces it: the last row has to
        // bring the chosen count to its full number.
        const bool chosen = late || m.criteriaMade % 11 != 5;
        m_criterion.bind(1, m.user.id)
            .bind(2, QStringLiteral("معیار شماره %1").arg(m.criteriaMade).toUtf8())
            .bind(3, SubCriteria)
            .bind(4, score(m.random))
            .bind(5, chosen ? 1 : 0)
            .run();
        // Read straight after the insert, before another one replaces it. Unchosen criteria are
        // kept too, because they also get scores.
        m.criteria.push_back(m_criterion.lastInsertId());
        ++m.criteriaMade;
        m.criteriaChosen += chosen ? 1 : 0;
    }
    void candidate(Made& m, bool late) {
        // The same pattern as for criteria; candidatesMade is also the index into names, so
        // unchosen candidates use up a name as well.
        const bool chosen = late || m.candidatesMade % 11 != 5;
        m_candidate.bind(1, m.user.id)
            .bind(2, m.names.at(m.candidatesMade).toUtf8())
            .bind(3, chosen ? 1 : 0)
            .run();
        if (chosen) // unchosen candidates have no scores: they go when one is unticked
            m.candidates.push_back(m_candidate.lastInsertId());
        ++m.candidatesMade;
        m.candidatesChosen += chosen ? 1 : 0;
    }
    // Scores of every chosen candidate on every criterion, chosen or not; 1 in 50 missing.
    void scores(Made& m) {
        for (qint64 k : m.criteria)
            for (qint64 c : m.candidates)
                if (m.random() % 50 != 0)
                    m_score.bind(1, m.user.id).bind(2, k).bind(3, c).bind(4, score(m.random)).run();
    }

private:
    Stmt m_criterion, m_candidate, m_score;
};

} // namespace

// Two words of 3 to 7 letters and the running number. The words hold no digits, so the number
// alone keeps the names of one call distinct. The same seed gives the same names.
QStringList names(int count, unsigned seed) {
    const QString letters = QStringLiteral("ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی");
    std::mt19937 random(seed);
    auto word = [&] {
        QString w;
        const int length = 3 + int(random() % 5);
        for (int i = 0; i < length; ++i)
            w += letters.at(int(random() % letters.size()));
        return w;
    };
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out << word() + QLatin1Char(' ') + word() + QString::number(i);
    return out;
}

void makeFolder(const QString& folder) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("gozidar.db"));
    QFile::remove(path);
    Schema::createDatabase(path, readAll(GOZIDAR_SUGGESTIONS));
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(QDir(folder).filePath(QStringLiteral("text.data")));
    QFile::copy(QStringLiteral(GOZIDAR_TEXT), QDir(folder).filePath(QStringLiteral("text.data")));
    Connection::setFolder(folder);
}

void addPlainUsers(int firstId, int count) {
    Connection::close();
    Db db(Connection::databasePath());
    // One transaction for all the rows; otherwise SQLite would commit, and wait for the disk,
    // after each insert.
    db.exec("BEGIN");
    Stmt users(db, "INSERT INTO Users (UserId, Name, Step, President) VALUES (?, ?, 0, 1)");
    int id = firstId;
    for (const QString& name : names(count, 20261221u + unsigned(firstId)))
        users.bind(1, id++).bind(2, name.toUtf8()).run();
    db.exec("COMMIT");
}

void addUsers(const QList<User>& users) {
    // The program's own connection is closed before the file is written through a second one.
    Connection::close();
    Db db(Connection::databasePath());
    db.exec("BEGIN");
    std::vector<Made> made;
    Stmt user(db, "INSERT INTO Users (UserId, Name, Step, President) VALUES (?, ?, ?, 1)");
    for (const User& u : users) {
        user.bind(1, u.id)
            .bind(2, QStringLiteral("کاربر %1").arg(u.id).toUtf8())
            .bind(3, u.step)
            .run();
        Made m;
        m.user = u;
        m.random.seed(20261221u + unsigned(u.id));
        // Enough names for the unchosen candidates too: 200 chosen ones give 222 names, of which
        // 220 are used.
        m.names = names(u.candidates + u.candidates / 10 + 2, 7u + unsigned(u.id));
        made.push_back(std::move(m));
    }
    Writer w(db);
    // In turns, up to seven rows of each user, until all but the last chosen one are made.
    for (bool more = true; more;) {
        more = false;
        for (Made& m : made) {
            // The limit of seven counts unchosen rows as well. Stopping one short of the goal
            // leaves the last chosen row for later; with a goal of 0 or 1 nothing is made here.
            for (int i = 0; i < 7 && m.criteriaChosen < m.user.criteria - 1; ++i)
                w.criterion(m, false);
            for (int i = 0; i < 7 && m.candidatesChosen < m.user.candidates - 1; ++i)
                w.candidate(m, false);
            more = more || m.criteriaChosen < m.user.criteria - 1 ||
                   m.candidatesChosen < m.user.candidates - 1;
        }
    }
    // Meanwhile a million rows' worth of keys were taken by people who came and went.
    db.exec("UPDATE sqlite_sequence SET seq = seq + 1000000 "
            "WHERE name IN ('UserCriteria', 'UserCandidates')");
    // The raised sequence puts these keys more than a million above the earlier ones. A user with
    // a goal of 0 gets none.
    for (Made& m : made) { // added much later
        if (m.user.criteria > 0)
            w.criterion(m, true);
        if (m.user.candidates > 0)
            w.candidate(m, true);
    }
    // Scores come last, when the late criterion and candidate are in the key lists too; without
    // that, the newest rows would have no scores.
    for (Made& m : made)
        if (m.user.scored)
            w.scores(m);
    db.exec("COMMIT");
}

} // namespace BenchData
