#include "data/Results.h"

#include "data/Connection.h"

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

QList<Row> read() {
    Query q(QStringLiteral("SELECT Name, Result, UserCandidateId FROM ResultTable "
                           "ORDER BY Result DESC, UserCandidateId"));
    QList<Row> out;
    while (q.next()) // by position, typed: thousands of rows
        out.append({q.textAt(0), q.realAt(1), q.intAt(2)});
    return out;
}

} // namespace Results
