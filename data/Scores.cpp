#include "data/Scores.h"

#include "data/Connection.h"
#include "data/Keys.h"

#include <algorithm>
#include <vector>

namespace Scores {

namespace {

// The places of a list of keys, looked up in ascending order of the keys, as
// the scores come: the keys sorted with their places and a cursor that moves
// on from the last key found. A key below the last one is searched for again;
// either way the cost does not depend on how far apart the keys lie.
class KeyPlaces {
public:
    explicit KeyPlaces(const QList<int>& keys) {
        m_sorted.reserve(size_t(keys.size()));
        for (qsizetype i = 0; i < keys.size(); ++i)
            m_sorted.push_back({keys[i], i});
        std::sort(m_sorted.begin(), m_sorted.end(),
                  [](const Entry& a, const Entry& b) { return a.key < b.key; });
    }
    // The place of key in the list, -1 when it is not there.
    qsizetype of(int key) {
        const size_t n = m_sorted.size();
        const bool behind = m_at > 0 && m_sorted[m_at - 1].key >= key;
        for (int steps = 0; !behind && steps < 8 && m_at < n && m_sorted[m_at].key < key; ++steps)
            ++m_at;
        if (behind || (m_at < n && m_sorted[m_at].key < key))
            m_at = size_t(std::lower_bound(m_sorted.begin(), m_sorted.end(), key,
                                           [](const Entry& e, int k) { return e.key < k; }) -
                          m_sorted.begin());
        return m_at < n && m_sorted[m_at].key == key ? m_sorted[m_at].place : -1;
    }

private:
    struct Entry {
        int key;
        qsizetype place;
    };
    std::vector<Entry> m_sorted;
    size_t m_at = 0;
};

// All of the user's scores are read in one statement, in key order, and those
// of other pairs are passed over: with thousands of rows that is quicker than
// letting the engine join them, and several times quicker than asking pair by
// pair. cell is called with the place of the pair and the statement, on the
// row whose third column is the score.
template <class Cell>
void eachPair(int userId, const QString& sql, const QList<int>& criterionKeys,
              const QList<int>& candidateKeys, Cell cell) {
    KeyPlaces column(criterionKeys), row(candidateKeys);
    Query q(sql, {userId});
    while (q.next()) { // by position, typed: thousands of rows
        const qsizetype k = column.of(q.intAt(0));
        if (k < 0)
            continue;
        const qsizetype c = row.of(q.intAt(1));
        if (c >= 0)
            cell(c * criterionKeys.size() + k, q);
    }
}

} // namespace

void ensureRows(int userId, int userCriteriaId) {
    exec(QStringLiteral("INSERT OR IGNORE INTO Assessment (UserId, UserCriteriaId, Usercanditaeid) "
                        "SELECT ?, ?, UserCandidateId FROM UserCandidates "
                        "WHERE UserId = ? AND Show = 1"),
         {userId, userCriteriaId, userId});
}

QHash<int, int> onCriterion(int userId, int userCriteriaId) {
    Query q(QStringLiteral("SELECT Usercanditaeid, Assessment FROM Assessment "
                           "WHERE UserId = ? AND UserCriteriaId = ? AND Assessment IS NOT NULL"),
            {userId, userCriteriaId});
    QHash<int, int> found;
    while (q.next())
        found.insert(q.intAt(0), q.intAt(1));
    return found;
}

void ensureRows(int userId, int userCriteriaId, int firstKey, int lastKey) {
    exec(QStringLiteral("INSERT OR IGNORE INTO Assessment (UserId, UserCriteriaId, Usercanditaeid) "
                        "SELECT ?, ?, UserCandidateId FROM UserCandidates WHERE ") +
             Keys::between(QStringLiteral("UserCandidateId"), true),
         {userId, userCriteriaId, firstKey, lastKey, userId});
}

QList<Score> ofCandidates(int userId, int userCriteriaId, const QList<int>& keys) {
    if (keys.isEmpty())
        return {};
    // A stretch of the table's own order, in the order of the keys.
    Query q(QStringLiteral("SELECT Usercanditaeid, Assessment FROM Assessment WHERE UserId = ? "
                           "AND UserCriteriaId = ? AND Usercanditaeid BETWEEN ? AND ? "
                           "ORDER BY Usercanditaeid"),
            {userId, userCriteriaId, keys.first(), keys.last()});
    QList<Score> out;
    out.reserve(keys.size());
    for (int key : keys)
        out.append({key, std::nullopt});
    qsizetype at = 0;
    while (q.next()) { // by position: a window of rows
        const int key = q.intAt(0);
        while (at < out.size() && out[at].id < key)
            ++at;
        if (at < out.size() && out[at].id == key && !q.isNullAt(1))
            out[at].score = q.intAt(1);
    }
    return out;
}

void set(int userId, int userCriteriaId, int candidateId, int score) {
    change(QStringLiteral("UPDATE Assessment SET Assessment = ? "
                          "WHERE UserId = ? AND UserCriteriaId = ? AND Usercanditaeid = ?"),
           {score, userId, userCriteriaId, candidateId});
}

bool allScored(int userId, int userCriteriaId) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM Assessment "
                                 "WHERE UserId = ? AND UserCriteriaId = ? AND Assessment IS NULL"),
                  {userId, userCriteriaId}) == 0;
}

QList<int> table(int userId, const QList<int>& criterionKeys, const QList<int>& candidateKeys,
                 std::vector<bool>* scored) {
    QList<int> out(candidateKeys.size() * criterionKeys.size(), 0);
    if (scored)
        scored->assign(size_t(out.size()), false);
    eachPair(userId,
             QStringLiteral("SELECT UserCriteriaId, Usercanditaeid, Assessment FROM Assessment "
                            "WHERE UserId = ? ORDER BY UserCriteriaId, Usercanditaeid"),
             criterionKeys, candidateKeys, [&out, scored](qsizetype at, const Query& q) {
                 out[at] = q.intAt(2); // NULL reads as 0
                 if (scored)
                     (*scored)[size_t(at)] = !q.isNullAt(2);
             });
    return out;
}

} // namespace Scores
