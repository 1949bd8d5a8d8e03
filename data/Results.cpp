#include "data/Results.h"

#include "data/Connection.h"

namespace Results {

// Empties the table, then writes the rows in one statement with one bound value: the keys and the
// marks in hundredths as a JSON list, the names taken again from the rows of
// the candidates. Bound one by one, 2,000 rows took 7 ms or more, most of it
// spent preparing statements with many values. A mark is the double nearest
// to its hundredths / 100, which is what the division gives back (checked for
// every T / W with W up to 400, which covers every mark from 0 to 20).
void replace(const QList<Row>& rows) {
    exec(QStringLiteral("DELETE FROM ResultTable"));
    if (rows.isEmpty())
        return;
    QByteArray list;
    list.reserve(rows.size() * 16);
    for (const Row& r : rows) {
        const qint64 hundredths = qRound64(r.result * 100);
        Q_ASSERT(double(hundredths) / 100 == r.result);
        list += (list.isEmpty() ? "[[" : ",[") + QByteArray::number(r.userCandidateId) + ',' +
                QByteArray::number(hundredths) + ']';
    }
    list += ']';
    exec(QStringLiteral("INSERT INTO ResultTable (Name, Result, UserCandidateId) "
                        "SELECT c.Name, json_extract(j.value, '$[1]') / 100.0, c.UserCandidateId "
                        "FROM json_each(?) j JOIN UserCandidates c "
                        "ON c.UserCandidateId = json_extract(j.value, '$[0]') ORDER BY j.key"),
         {QString::fromLatin1(list)});
}

QList<Row> read() {
    Query q(QStringLiteral("SELECT Name, Result, UserCandidateId FROM ResultTable "
                           "ORDER BY Result DESC, UserCandidateId"));
    QList<Row> out;
    while (q.next())
        out.append({q.at(0).toString(), q.at(1).toDouble(), q.at(2).toInt()}); // by place: faster
    return out;
}

} // namespace Results
