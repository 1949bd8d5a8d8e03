#include "bench/BenchData.h"

#include "data/Connection.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <random>

namespace BenchData {

namespace {

// Rows of width values each, a hundred to a statement.
class Inserter {
  public:
    Inserter(const QString& head, int width) : m_head(head), m_width(width) {}
    ~Inserter() { flush(); }
    void add(const QVariantList& row) {
        m_values << row;
        if (m_values.size() == 100 * m_width)
            flush();
    }
    void flush() {
        const qsizetype rows = m_values.size() / m_width;
        if (rows == 0)
            return;
        const QString one = QStringLiteral("(%1)").arg(QStringLiteral("?, ").repeated(m_width - 1) +
                                                       QStringLiteral("?"));
        exec(m_head + QStringLiteral(" VALUES ") + one +
                 (QStringLiteral(", ") + one).repeated(rows - 1),
             m_values);
        m_values.clear();
    }

  private:
    QString m_head;
    int m_width;
    QVariantList m_values;
};

QString readAll(const char* path) {
    QFile f(QString::fromUtf8(path));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", path);
    return QString::fromUtf8(f.readAll());
}

QList<int> ids(const QString& sql, int userId) {
    Query q(sql, {userId});
    QList<int> out;
    while (q.next())
        out << q.at(0).toInt();
    return out;
}

const QString SubCriteria = QStringLiteral(
    "زیر معیارهای این معیار، متنی که در سطر می\u200Cشکند و بیش از یک خط را می\u200Cگیرد: "
    "سابقه، برنامه، صداقت و توان اجرایی");

} // namespace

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
    QFile::remove(QDir(folder).filePath(QStringLiteral("text.data")));
    QFile::copy(QStringLiteral(GOZIDAR_TEXT), QDir(folder).filePath(QStringLiteral("text.data")));
    Connection::setFolder(folder);
}

void addUsers(int firstId, int count) {
    Transaction t;
    Inserter users(QStringLiteral("INSERT INTO Users (UserId, Name, Step, President)"), 4);
    int id = firstId;
    for (const QString& name : names(count, 20261221))
        users.add({id++, name, 0, 1});
    users.flush();
    t.commit();
}

void addUser(const User& u) {
    std::mt19937 random(20261221u + unsigned(u.id));
    auto score = [&]() -> QVariant {
        const unsigned r = random() % 100;
        return r < 3 ? QVariant() : QVariant(int(random() % 21)); // 3 in 100 empty
    };
    Transaction t;
    exec(QStringLiteral("INSERT INTO Users (UserId, Name, Step, President) VALUES (?, ?, ?, 1)"),
         {u.id, QStringLiteral("کاربر %1").arg(u.id), u.step});
    {
        Inserter criteria(
            QStringLiteral(
                "INSERT INTO UserCriteria (UserId, Criteria, SubCriteria, Weghit, Show)"),
            5);
        const int all = u.criteria + u.criteria / 10;
        for (int i = 0; i < all; ++i) // every eleventh not chosen
            criteria.add({u.id, QStringLiteral("معیار شماره %1").arg(i), SubCriteria, score(),
                          i % 11 == 10 ? 0 : 1});
        Inserter candidates(QStringLiteral("INSERT INTO UserCandidates (UserId, Name, Show)"), 3);
        const QStringList named = names(u.candidates + u.candidates / 10, 7u + unsigned(u.id));
        for (int i = 0; i < named.size(); ++i)
            candidates.add({u.id, named.at(i), i % 11 == 10 ? 0 : 1});
    }
    // The chosen counts are exact: trim what the tenth-more rule left over.
    exec(QStringLiteral(
             "UPDATE UserCriteria SET Show = 0 WHERE UserId = ? AND UserCriteriaId NOT IN "
             "(SELECT UserCriteriaId FROM UserCriteria WHERE UserId = ? AND Show = 1 "
             "ORDER BY UserCriteriaId LIMIT ?)"),
         {u.id, u.id, u.criteria});
    exec(QStringLiteral(
             "UPDATE UserCandidates SET Show = 0 WHERE UserId = ? AND UserCandidateId NOT "
             "IN (SELECT UserCandidateId FROM UserCandidates WHERE UserId = ? AND "
             "Show = 1 ORDER BY UserCandidateId LIMIT ?)"),
         {u.id, u.id, u.candidates});
    if (u.scored) {
        // Unchosen candidates have no scores (they go when a candidate is
        // unticked); unchosen criteria keep theirs. One in fifty is missing.
        const QList<int> criteria =
            ids(QStringLiteral("SELECT UserCriteriaId FROM UserCriteria WHERE UserId = ?"), u.id);
        const QList<int> candidates =
            ids(QStringLiteral("SELECT UserCandidateId FROM "
                               "UserCandidates WHERE UserId = ? AND Show = 1"),
                u.id);
        Inserter scores(QStringLiteral("INSERT INTO Assessment (UserId, UserCriteriaId, "
                                       "Usercanditaeid, Assessment)"),
                        4);
        for (int k : criteria)
            for (int c : candidates)
                if (random() % 50 != 0)
                    scores.add({u.id, k, c, score()});
    }
    t.commit();
}

} // namespace BenchData
