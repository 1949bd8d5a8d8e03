/*
 * Compares the program's ranking with the least time the same work takes on SQLite's C interface.
 * For each size, sizeRows runs Floor::rank, then Ranking::compute and Results::read, then the two
 * bare scans, in turns on one database file. ranking makes the data first, since Floor prepares
 * its statements against existing tables, and then sets the main rows of two pairs of sizes
 * against each other. A wrong row count or an empty scan ends the run, so a time for work not done
 * is never reported.
 */
#include "bench/BenchCases.h"
#include "bench/BenchData.h"
#include "bench/BenchSqlite.h"
#include "bench/BenchSupport.h"
#include "data/Connection.h"
#include "ranking/Ranking.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace BenchCases {

namespace {

using BenchSqlite::Stmt;
using BenchSupport::timed;

// The floor of a ranking: the whole task on SQLite's C interface, on the same
// file, with statements prepared once: the user's chosen criteria with their
// weights, his chosen candidates and all his scores read, the products summed,
// the marks written in one durable commit and read back best first.
class Floor {
public:
    explicit Floor(const QString& path)
        : m_db(path), m_criteria(m_db, "SELECT UserCriteriaId, Weghit FROM UserCriteria "
                                       "WHERE UserId = ? AND Show = 1"),
          m_candidates(m_db, "SELECT UserCandidateId, Name FROM UserCandidates "
                             "WHERE UserId = ? AND Show = 1"),
          m_scores(m_db, "SELECT UserCriteriaId, Usercanditaeid, Assessment FROM Assessment "
                         "WHERE UserId = ?"),
          m_clear(m_db, "DELETE FROM ResultTable"),
          m_insert(m_db, "INSERT INTO ResultTable (Name, Result, UserCandidateId) "
                         "VALUES (?, ?, ?)"),
          m_read(m_db, "SELECT Name, Result, UserCandidateId FROM ResultTable "
                       "ORDER BY Result DESC, UserCandidateId") {}

    // Returns the number of rows read back.
    qsizetype rank(int userId) {
        // One transaction holds the reads, the clearing and all the inserts, so there is a single
        // commit to wait for instead of one for each candidate.
        m_db.exec("BEGIN");
        std::unordered_map<qint64, qint64> weight;
        qint64 weights = 0;
        m_criteria.bind(1, userId);
        while (m_criteria.step()) {
            weight[m_criteria.integer(0)] = m_criteria.integer(1);
            weights += m_criteria.integer(1);
        }
        // Maps a candidate's id to his index in names, ids and totals, which run in parallel.
        std::unordered_map<qint64, size_t> place;
        std::vector<QByteArray> names;
        m_candidates.bind(1, userId);
        while (m_candidates.step()) {
            place[m_candidates.integer(0)] = names.size();
            names.push_back(m_candidates.text(1).toUtf8());
        }
        std::vector<qint64> ids(names.size()), totals(names.size(), 0);
        for (const auto& [id, at] : place)
            ids[at] = id;
        m_scores.bind(1, userId);
        while (m_scores.step()) {
            // The statement reads all the user's scores, so those of a criterion or candidate that
            // is not chosen are dropped here.
            const auto w = weight.find(m_scores.integer(0));
            const auto c = place.find(m_scores.integer(1));
            if (w != weight.end() && c != place.end())
                totals[c->second] += w->second * m_scores.integer(2);
        }
        // The table holds one ranking at a time: it is emptied without regard to the user, and
        // m_read reads all of it.
        m_clear.run();
        for (size_t i = 0; i < names.size(); ++i) {
            // The weighted mean, rounded to two decimals. Weights 3 and 4 with scores 80 and 65
            // give 240 + 260 = 500; 100 * 500 / 7 is 7142.86, rounded to 7143, so the mark is
            // 71.43. The divisor counts every chosen criterion, so a missing score weighs like a
            // zero. Without weights the mark is 0.
            const double mark = weights > 0 ? std::round(100.0 * totals[i] / weights) / 100 : 0;
            m_insert.bind(1, names[i]).bindReal(2, mark).bind(3, ids[i]).run();
        }
        m_db.exec("COMMIT");
        QList<Ranking::Row> rows;
        while (m_read.step())
            rows.append({m_read.text(0), m_read.real(1), int(m_read.integer(2))});
        return rows.size();
    }

    // The scan alone: scores and weights in one statement, summed in memory.
    void scan(int userId) {
        // Unlike rank, this leaves out the candidates' Show flag, so unchosen candidates are
        // summed too.
        std::unordered_map<qint64, qint64> totals;
        m_scan.bind(1, userId);
        while (m_scan.step())
            totals[m_scan.integer(0)] += m_scan.integer(1) * m_scan.integer(2);
        if (totals.empty())
            qFatal("the scan found no scores");
    }

private:
    // Must stay the first member: members are made in order of declaration, and each statement is
    // prepared on this connection. In reverse order, the statements are finalized before it
    // closes.
    BenchSqlite::Db m_db;
    Stmt m_criteria, m_candidates, m_scores, m_clear, m_insert, m_read;
    Stmt m_scan{m_db, "SELECT a.Usercanditaeid, a.Assessment, k.Weghit FROM Assessment a "
                      "JOIN UserCriteria k ON k.UserCriteriaId = a.UserCriteriaId "
                      "WHERE a.UserId = ? AND k.Show = 1"};
};

// The same scan through data/'s Query, read by place and type as the program reads.
void programScan(int userId) {
    // The same SQL as Floor's m_scan. The two must be changed together, or the comparison no
    // longer measures the same work.
    Query q(QStringLiteral("SELECT a.Usercanditaeid, a.Assessment, k.Weghit FROM Assessment a "
                           "JOIN UserCriteria k ON k.UserCriteriaId = a.UserCriteriaId "
                           "WHERE a.UserId = ? AND k.Show = 1"),
            {userId});
    std::unordered_map<int, qint64> totals;
    while (q.next())
        totals[q.intAt(0)] += q.int64At(1) * q.int64At(2);
    if (totals.empty())
        qFatal("the scan found no scores");
}

struct Size {
    int userId, candidates, criteria, runs;
};
// The runs fall as the work grows, from 31 for 100 scores to 3 for 1,000,000. growth picks sizes
// by their index here, so a size put in between shifts its pairs.
constexpr Size Sizes[] = {
    {1, 10, 10, 31}, {2, 200, 30, 21}, {3, 2000, 30, 15}, {4, 2000, 100, 7}, {5, 10000, 100, 3}};

QString sizeText(const Size& s) {
    return QStringLiteral("%L1 x %L2").arg(s.candidates).arg(s.criteria);
}

// One size: the ranking and its floor in turns, then the scans.
QList<BenchRow> sizeRows(Floor& floor, const Size& s) {
    const int user = s.userId;
    BenchRow r{QStringLiteral("1. ranking %1 (compute + read) / C floor").arg(sizeText(s)),
               {},
               {},
               BenchRow::Target::Ratio,
               1.3};
    BenchRow readRow{
        QStringLiteral("     of which the reading back"), {}, {}, BenchRow::Target::None, 0};
    BenchRow scan{QStringLiteral("     [compare] scan and sum alone, data/ / C"),
                  {},
                  {},
                  BenchRow::Target::None,
                  0};
    Ranking::compute(user); // the page cache and the statements warm
    floor.rank(user);
    // The contestants take turns within each pass, so a slow spell of the machine falls on all of
    // them and not on one side.
    for (int i = 0; i < s.runs; ++i) {
        r.baseline << timed([&] {
            if (floor.rank(user) != s.candidates)
                qFatal("the floor has the wrong number of rows");
        });
        r.samples << timed([&] { Ranking::compute(user); });
        const double read = timed([&] {
            if (Results::read().size() != s.candidates)
                qFatal("the ranking has the wrong number of rows");
        });
        // Reading back is timed apart but belongs to the ranking, so it is added to the sample
        // just made: 40 ms to compute and 5 ms to read count as 45, with the 5 also in readRow.
        r.samples.last() += read;
        readRow.samples << read;
        scan.samples << timed([&] { programScan(user); });
        scan.baseline << timed([&] { floor.scan(user); });
    }
    // The ranking row must come first, because ranking() takes the first row of each size for its
    // growth rows.
    return {r, readRow, scan};
}

} // namespace

QList<BenchRow> ranking(const QString& root) {
    BenchData::makeFolder(BenchSupport::folder(root, "ranking"));
    QList<BenchData::User> users;
    for (const Size& s : Sizes)
        users << BenchData::User{s.userId, s.candidates, s.criteria};
    for (int id = 10; id < 40; ++id) // other users' rows among theirs
        users << BenchData::User{id, 100, 20};
    BenchData::addUsers(users);
    BenchData::addPlainUsers(100, 1000);

    Floor floor(Connection::databasePath());
    QList<BenchRow> rows;
    // Holds one row for each size, in the order of Sizes, so an index into Sizes also finds its
    // row here.
    QList<BenchRow> main;
    for (const Size& s : Sizes) {
        const QList<BenchRow> size = sizeRows(floor, s);
        main << size.first();
        rows << size;
    }
    auto growth = [&](int a, int b) {
        const Size& x = Sizes[a];
        const Size& y = Sizes[b];
        // The expected growth is the ratio of score counts: 200 x 30 to 2,000 x 30 gives 10, and
        // 2,000 x 100 to 10,000 x 100 gives 5.
        rows << growthRow(QStringLiteral("ranking %1 -> %2").arg(sizeText(x), sizeText(y)), main[a],
                          main[b], double(y.candidates * y.criteria) / (x.candidates * x.criteria));
    };
    growth(1, 2);
    growth(3, 4);
    Connection::close();
    return rows;
}

} // namespace BenchCases
