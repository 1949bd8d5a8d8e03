#include "ranking/Ranking.h"

#include "data/Connection.h"
#include "data/Weights.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace {

// The rounding of a mark, done the way an x87 unit with a 64-bit significand
// does it, but on integers: a number is m * 2^e with an integer m, and every
// operation is carried out exactly and then rounded to 64 (or, at the end, 53)
// significant bits, to nearest with ties to even.

// An unsigned 128-bit integer; two halves, so that no compiler extension is needed.
struct U128 {
    quint64 hi = 0, lo = 0;
};

constexpr quint64 Low32 = 0xFFFFFFFFu;

U128 mul(quint64 a, quint64 b) {
    const quint64 a0 = a & Low32, a1 = a >> 32, b0 = b & Low32, b1 = b >> 32;
    const quint64 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const quint64 mid = (p00 >> 32) + (p01 & Low32) + (p10 & Low32);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & Low32)};
}

int bitLength(U128 x) {
    return x.hi ? 128 - std::countl_zero(x.hi) : 64 - std::countl_zero(x.lo);
}

bool bitAt(U128 x, int i) {
    return ((i < 64 ? x.lo >> i : x.hi >> (i - 64)) & 1) != 0;
}

// Some bit below bit i is set.
bool anyBelow(U128 x, int i) {
    if (i <= 0)
        return false;
    if (i < 64)
        return (x.lo & ((quint64(1) << i) - 1)) != 0;
    return x.lo != 0 || (i > 64 && (x.hi & ((quint64(1) << (i - 64)) - 1)) != 0);
}

U128 shiftRight(U128 x, int k) { // 0 <= k < 128
    if (k == 0)
        return x;
    if (k < 64)
        return {x.hi >> k, (x.lo >> k) | (x.hi << (64 - k))};
    return {0, x.hi >> (k - 64)};
}

// x / 2^k rounded to an integer, to nearest, ties to even. sticky: something
// nonzero was already cut off below the last bit of x (only with k >= 1).
U128 roundShift(U128 x, int k, bool sticky) {
    if (k <= 0)
        return x;
    if (k > bitLength(x))
        return {}; // below one half
    const bool half = bitAt(x, k - 1);
    const bool above = sticky || anyBelow(x, k - 1);
    U128 r = k < 128 ? shiftRight(x, k) : U128{};
    if (half && (above || (r.lo & 1)))
        r = {r.hi + (r.lo == ~quint64(0)), r.lo + 1};
    return r;
}

struct Float {
    quint64 m = 0; // value m * 2^e
    int e = 0;
};

// x * 2^e rounded to `bits` significant bits: 64 for extended, 53 for double.
Float roundTo(U128 x, int e, int bits, bool sticky = false) {
    const int k = bitLength(x) - bits;
    if (k > 0) {
        x = roundShift(x, k, sticky);
        e += k;
        if (bitLength(x) > bits) { // rounded up to the next power of two
            x = shiftRight(x, 1);
            ++e;
        }
    }
    return {x.lo, e};
}

// t / w to 64 significant bits: long division one quotient bit at a time gives
// floor(t * 2^s / w) with at least 66 bits and whether a remainder is left.
Float divide(quint64 t, quint64 w) { // 0 < t, 0 < w < 2^62
    const int tBits = std::bit_width(t);
    const int s = std::max(0, 66 + int(std::bit_width(w)) - tBits);
    U128 q;
    quint64 r = 0;
    for (int i = tBits - 1 + s; i >= 0; --i) { // the bits of t, then s zero bits
        r = (r << 1) | (i >= s ? (t >> (i - s)) & 1 : 0);
        q = {(q.hi << 1) | (q.lo >> 63), q.lo << 1};
        if (r >= w) {
            r -= w;
            q.lo |= 1;
        }
    }
    return roundTo(q, -s, 64, r != 0);
}

// The extended number nearest to 0.01: round(2^70 / 100) * 2^-70.
constexpr quint64 Hundredth = 0xA3D70A3D70A3D70Au;

} // namespace

namespace Ranking {

double mark(qint64 total, qint64 weights) {
    if (weights <= 0 || total <= 0)
        return 0;
    const Float q = divide(quint64(total), quint64(weights));
    const Float p = roundTo(mul(q.m, 100), q.e, 64);
    // n: p to an integer. p < 2^64 since q < 2^50 (see the header).
    const quint64 n = p.e >= 0 ? p.m << p.e : roundShift({0, p.m}, -p.e, false).lo;
    const Float r = roundTo(mul(n, Hundredth), -70, 64);
    const Float d = roundTo({0, r.m}, r.e, 53); // stored as a double
    return std::ldexp(double(d.m), d.e);
}

} // namespace Ranking

namespace {

// Each candidate of the inputs with his mark, in the order of the keys. The
// totals are exact integers, so the order of the criteria changes nothing.
QList<Ranking::Row> marks(const Ranking::Inputs& in) {
    const qint64 weights = in.weights();
    QList<Ranking::Row> out;
    out.reserve(in.candidates.size());
    for (qsizetype c = 0; c < in.candidates.size(); ++c)
        out.append({in.candidates[c].name, Ranking::mark(in.total(c), weights),
                    in.candidates[c].userCandidateId});
    return out;
}

// userId's chosen candidates, by key.
QList<Ranking::Candidate> chosenCandidates(int userId) {
    Query q(QStringLiteral("SELECT UserCandidateId, Name FROM UserCandidates "
                           "WHERE UserId = ? AND Show = 1 ORDER BY UserCandidateId"),
            {userId});
    QList<Ranking::Candidate> out;
    while (q.next())
        out.append({q.toInt("UserCandidateId"), q.text("Name")});
    return out;
}

// The scores of every chosen candidate on every chosen criterion, 0 where there
// is none. All of the user's scores are read in one statement and those of
// unchosen rows are passed over: with thousands of rows that is quicker than
// letting the engine join them.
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

QList<int> chosenScores(int userId, const QList<Ranking::Criterion>& criteria,
                        const QList<Ranking::Candidate>& candidates) {
    std::vector<int> criterionKeys, candidateKeys;
    for (const Ranking::Criterion& c : criteria)
        criterionKeys.push_back(c.userCriteriaId);
    for (const Ranking::Candidate& c : candidates)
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

// Writes the rows in one statement with one bound value: the keys and the
// marks in hundredths as a JSON list, the names taken again from the rows of
// the candidates. Bound one by one, 2,000 rows took 7 ms or more, most of it
// spent preparing statements with many values. A mark is the double nearest
// to its hundredths / 100, which is what the division gives back (checked for
// every T / W with W up to 400, which covers every mark from 0 to 20).
void insert(const QList<Ranking::Row>& rows) {
    if (rows.isEmpty())
        return;
    QByteArray list;
    list.reserve(rows.size() * 16);
    for (const Ranking::Row& r : rows) {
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

// Empties ResultTable and writes userId's marks; the caller holds the transaction.
Ranking::Inputs fill(int userId) {
    exec(QStringLiteral("DELETE FROM ResultTable"));
    Ranking::Inputs in = Ranking::inputs(userId);
    insert(marks(in));
    return in;
}

} // namespace

namespace Ranking {

qint64 Inputs::weights() const {
    qint64 w = 0;
    for (const Criterion& c : criteria)
        w += c.weight;
    return w;
}

qint64 Inputs::total(qsizetype candidate) const {
    qint64 t = 0;
    for (qsizetype k = 0; k < criteria.size(); ++k)
        t += qint64(criteria[k].weight) * score(candidate, k);
    return t;
}

Inputs inputs(int userId) {
    Inputs in;
    in.criteria = chosenCriteria(userId);
    if (!in.criteria.isEmpty())
        in.candidates = chosenCandidates(userId);
    if (!in.candidates.isEmpty())
        in.scores = chosenScores(userId, in.criteria, in.candidates);
    return in;
}

Inputs compute(int userId) {
    Transaction t;
    Inputs in = fill(userId);
    t.commit();
    return in;
}

Inputs reweigh(int userId, int userCriteriaId, int weight) {
    Transaction t;
    Weights::set(userCriteriaId, weight);
    Inputs in = fill(userId);
    t.commit();
    return in;
}

QList<Row> read() {
    Query q(QStringLiteral("SELECT Name, Result, UserCandidateId FROM ResultTable "
                           "ORDER BY Result DESC, UserCandidateId"));
    QList<Row> out;
    while (q.next())
        out.append({q.at(0).toString(), q.at(1).toDouble(), q.at(2).toInt()}); // by place: faster
    return out;
}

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

} // namespace Ranking
