#include "data/Results.h"

#include "data/Connection.h"

#include <algorithm>
#include <vector>

namespace Results {

namespace {

// Keys rise as rows are made, so a user's keys lie close together: a flat
// table from key to place is quicker than hashing every score's two keys.
class KeyPlaces {
public:
    explicit KeyPlaces(const std::vector<int>& keys) {
        if (keys.empty())
            return;
        const auto [lo, hi] = std::minmax_element(keys.begin(), keys.end());
        m_first = *lo;
        m_place.assign(size_t(qint64(*hi) - m_first + 1), -1);
        for (size_t i = 0; i < keys.size(); ++i)
            m_place[size_t(qint64(keys[i]) - m_first)] = qsizetype(i);
    }
    // The place of key in the list, -1 when it is not there.
    qsizetype of(int key) const {
        const qint64 at = qint64(key) - m_first;
        return at >= 0 && at < qint64(m_place.size()) ? m_place[size_t(at)] : -1;
    }

private:
    int m_first = 0;
    std::vector<qsizetype> m_place;
};

} // namespace

QList<Criterion> chosenCriteria(int userId) {
    Query q(QStringLiteral("SELECT UserCriteriaId, Criteria, Weghit FROM UserCriteria "
                           "WHERE UserId = ? AND Show = 1 "
                           "ORDER BY COALESCE(Weghit, 0) DESC, UserCriteriaId"),
            {userId});
    QList<Criterion> out;
    while (q.next())
        out.append({q.toInt("UserCriteriaId"), q.text("Criteria"), q.toInt("Weghit")});
    return out;
}

QList<Candidate> chosenCandidates(int userId) {
    Query q(QStringLiteral("SELECT UserCandidateId, Name FROM UserCandidates "
                           "WHERE UserId = ? AND Show = 1 ORDER BY UserCandidateId"),
            {userId});
    QList<Candidate> out;
    while (q.next())
        out.append({q.toInt("UserCandidateId"), q.text("Name")});
    return out;
}

// All of the user's scores are read in one statement and those of unchosen
// rows are passed over: with thousands of rows that is quicker than letting
// the engine join them.
QList<int> chosenScores(int userId, const QList<Criterion>& criteria,
                        const QList<Candidate>& candidates) {
    std::vector<int> criterionKeys, candidateKeys;
    for (const Criterion& c : criteria)
        criterionKeys.push_back(c.userCriteriaId);
    for (const Candidate& c : candidates)
        candidateKeys.push_back(c.userCandidateId);
    const KeyPlaces column(criterionKeys), row(candidateKeys);
    QList<int> out(candidates.size() * criteria.size(), 0);
    Query q(QStringLiteral("SELECT UserCriteriaId, Usercanditaeid, Assessment FROM Assessment "
                           "WHERE UserId = ?"),
            {userId});
    while (q.next()) { // by position: thousands of rows
        const qsizetype k = column.of(q.at(0).toInt());
        const qsizetype c = row.of(q.at(1).toInt());
        if (k >= 0 && c >= 0)
            out[c * criteria.size() + k] = q.at(2).toInt(); // NULL reads as 0
    }
    return out;
}

// Read as the scores are: the user's rows in one statement, the pairs
// marked in a flat table. Asking the engine pair by pair was several times
// slower with two thousand candidates on thirty criteria.
QHash<int, QList<int>> unscored(int userId, const QList<Criterion>& criteria,
                                const QList<Candidate>& candidates) {
    std::vector<int> criterionKeys, candidateKeys;
    for (const Criterion& c : criteria)
        criterionKeys.push_back(c.userCriteriaId);
    for (const Candidate& c : candidates)
        candidateKeys.push_back(c.userCandidateId);
    const KeyPlaces column(criterionKeys), row(candidateKeys);
    std::vector<bool> scored(size_t(candidates.size() * criteria.size()), false);
    Query q(QStringLiteral("SELECT UserCriteriaId, Usercanditaeid FROM Assessment "
                           "WHERE UserId = ? AND Assessment IS NOT NULL"),
            {userId});
    while (q.next()) {
        const qsizetype k = column.of(q.at(0).toInt());
        const qsizetype c = row.of(q.at(1).toInt());
        if (k >= 0 && c >= 0)
            scored[size_t(c * criteria.size() + k)] = true;
    }
    QHash<int, QList<int>> out;
    for (qsizetype c = 0; c < candidates.size(); ++c)
        for (qsizetype k = 0; k < criteria.size(); ++k)
            if (!scored[size_t(c * criteria.size() + k)])
                out[candidates[c].userCandidateId].append(criteria[k].userCriteriaId);
    return out;
}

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
