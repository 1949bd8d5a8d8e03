#include "data/Results.h"

#include "data/Connection.h"
#include "data/Failure.h"
#include "data/Link.h"

#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace Results {

// Empties the table, then writes the rows one by one through one statement
// kept prepared, inside the caller's transaction. The names are the rows' own,
// read with the candidates in the same transaction.
void replace(const QList<Row>& rows) {
    exec(QStringLiteral("DELETE FROM ResultTable"));
    if (rows.isEmpty())
        return;
    Repeated insert(QStringLiteral("INSERT INTO ResultTable (Name, Result, UserCandidateId) "
                                   "VALUES (?, ?, ?)"));
    for (const Row& r : rows)
        insert.bind(1, r.name).bind(2, r.result).bind(3, qint64(r.userCandidateId)).run();
}

namespace {

// The results being set, by candidate key, for new_result() below.
struct NewResults {
    std::vector<std::pair<qint64, double>> byKey;
    bool missing = false; // a row of ResultTable had no result here
};
NewResults* pending = nullptr;

// new_result(UserCandidateId, Result): the result handed over for the
// candidate, or the row's own where none is (and that is noted).
void newResult(sqlite3_context* context, int, sqlite3_value** args) {
    const qint64 key = sqlite3_value_int64(args[0]);
    const auto& byKey = pending->byKey;
    const auto at = std::lower_bound(byKey.begin(), byKey.end(), key,
                                     [](const auto& r, qint64 k) { return r.first < k; });
    if (at == byKey.end() || at->first != key) {
        pending->missing = true;
        sqlite3_result_value(context, args[1]);
        return;
    }
    sqlite3_result_double(context, at->second);
}

// The function is made once on each connection, for this program's statements alone.
void makeNewResult(sqlite3* db) {
    static quint64 madeOn = 0;
    if (madeOn == Link::number())
        return;
    if (sqlite3_create_function_v2(db, "new_result", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                   newResult, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db);
    madeOn = Link::number();
}

} // namespace

// One statement over the table: only Result changes, so neither the
// candidates' index nor their references are touched, and no page of the
// table is freed or taken.
bool setResults(const QList<Row>& rows) {
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM ResultTable")) != rows.size())
        return false;
    NewResults results;
    results.byKey.reserve(size_t(rows.size()));
    for (const Row& r : rows)
        results.byKey.emplace_back(r.userCandidateId, r.result);
    std::sort(results.byKey.begin(), results.byKey.end());
    makeNewResult(Link::open());
    pending = &results;
    const auto done = qScopeGuard([] { pending = nullptr; });
    const int changed =
        exec(QStringLiteral("UPDATE ResultTable SET Result = new_result(UserCandidateId, Result)"));
    return !results.missing && changed == rows.size();
}

QList<Row> read() {
    Query q(QStringLiteral("SELECT Name, Result, UserCandidateId FROM ResultTable "
                           "ORDER BY Result DESC, UserCandidateId"));
    QList<Row> out;
    while (q.next()) // by position, typed: thousands of rows
        out.append({q.textAt(0), q.realAt(1), q.intAt(2)});
    return out;
}

} // namespace Results
