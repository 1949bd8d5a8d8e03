#include "ranking/Ranking.h"

#include "data/Candidates.h"
#include "data/Connection.h"
#include "data/Criteria.h"
#include "data/Results.h"
#include "data/Scores.h"

#include <QLocale>

#include <algorithm>

#include <bit>
#include <cmath>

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

QString markText(double mark) {
    return QString::number(mark, 'g', QLocale::FloatingPointShortest);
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
        out.append(
            {in.candidates[c].name, Ranking::mark(in.total(c), weights), in.candidates[c].id});
    return out;
}

// Replaces ResultTable with userId's marks and reads it back; the caller
// holds the transaction, so what is read is what was written.
Ranking::Inputs fill(int userId) {
    Ranking::Inputs in = Ranking::inputs(userId);
    Results::replace(marks(in));
    in.ranks = Results::read();
    return in;
}

} // namespace

namespace Ranking {

qint64 Inputs::weights() const {
    qint64 w = 0;
    for (const Criteria::Criterion& c : criteria)
        w += c.weightOrZero();
    return w;
}

qint64 Inputs::total(qsizetype candidate) const {
    qint64 t = 0;
    for (qsizetype k = 0; k < criteria.size(); ++k)
        t += qint64(criteria[k].weightOrZero()) * score(candidate, k);
    return t;
}

namespace {

template <class Item, int Item::*key> QList<int> keysOf(const QList<Item>& items) {
    QList<int> keys;
    keys.reserve(items.size());
    for (const Item& i : items)
        keys << i.*key;
    return keys;
}

} // namespace

QList<int> Inputs::criterionKeys() const {
    return keysOf<Criteria::Criterion, &Criteria::Criterion::id>(criteria);
}

QList<int> Inputs::candidateKeys() const {
    return keysOf<Candidates::Candidate, &Candidates::Candidate::id>(candidates);
}

Inputs inputs(int userId) {
    Inputs in;
    in.criteria = Criteria::chosen(userId, Criteria::Order::Heaviest);
    if (!in.criteria.isEmpty())
        in.candidates = Candidates::chosen(userId);
    if (!in.candidates.isEmpty())
        in.scores = Scores::table(userId, in.criterionKeys(), in.candidateKeys(), &in.scored);
    return in;
}

Inputs compute(int userId) {
    Transaction t;
    Inputs in = fill(userId);
    t.commit();
    return in;
}

namespace {

// Heaviest first, an empty weight as 0, equal weights oldest first, as
// Criteria::chosen() orders them.
bool heavier(const Criteria::Criterion& x, const Criteria::Criterion& y) {
    return x.weightOrZero() != y.weightOrZero() ? x.weightOrZero() > y.weightOrZero() : x.id < y.id;
}

// The segment [first, last) of every candidate's row turned by one place, as
// std::rotate turns it around middle.
template <class Cells>
void turnRows(Cells& cells, qsizetype rows, qsizetype width, qsizetype first, qsizetype middle,
              qsizetype last) {
    if (qsizetype(cells.size()) < rows * width)
        return; // no scores read: no candidate
    for (qsizetype c = 0; c < rows; ++c) {
        const auto row = cells.begin() + c * width;
        std::rotate(row + first, row + middle, row + last);
    }
}

// The criterion at place `changed`, whose weight alone has changed, put where
// the order puts it now, its column of scores moved with it; the others keep
// their order among themselves.
void reorder(Inputs& in, qsizetype changed) {
    const qsizetype n = in.criteria.size(), rows = in.candidates.size();
    qsizetype to = 0;
    for (qsizetype k = 0; k < n; ++k)
        to += k != changed && heavier(in.criteria[k], in.criteria[changed]);
    if (to == changed)
        return;
    const qsizetype first = std::min(to, changed), last = std::max(to, changed) + 1;
    const qsizetype middle = to < changed ? changed : changed + 1;
    std::rotate(in.criteria.begin() + first, in.criteria.begin() + middle,
                in.criteria.begin() + last);
    turnRows(in.scores, rows, n, first, middle, last);
    turnRows(in.scored, rows, n, first, middle, last);
}

// Marks best first, equal marks by UserCandidateId: the order Results::read()
// gives the rows just written. Marks come in key order, so a stable sort keeps
// equal ones by key.
QList<Ranking::Row> ranked(QList<Ranking::Row> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Ranking::Row& a, const Ranking::Row& b) {
        return a.result > b.result;
    });
    return rows;
}

} // namespace

Inputs reweigh(Inputs before, int userCriteriaId, int weight) {
    Transaction t;
    Criteria::setWeight(userCriteriaId, weight);
    for (qsizetype k = 0; k < before.criteria.size(); ++k)
        if (before.criteria[k].id == userCriteriaId) {
            before.criteria[k].weight = weight;
            reorder(before, k);
            break;
        }
    QList<Row> rows = marks(before);
    if (!Results::setResults(rows))
        Results::replace(rows);
    t.commit();
    before.ranks = ranked(std::move(rows));
    return before;
}

QHash<int, QList<int>> unscored(const Inputs& in) {
    QHash<int, QList<int>> out;
    const qsizetype n = in.criteria.size();
    for (qsizetype c = 0; c < in.candidates.size(); ++c)
        for (qsizetype k = 0; k < n; ++k)
            if (size_t(c * n + k) >= in.scored.size() || !in.scored[size_t(c * n + k)])
                out[in.candidates[c].id].append(in.criteria[k].id);
    return out;
}

} // namespace Ranking
