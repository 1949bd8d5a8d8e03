/*
 * Explains a ranking from its inputs: the order, one candidate's mark in parts, and how far a
 * single weight can move before the first place changes. Marks are compared as Ranking::mark
 * returns them, with ties going to the smaller id, both in the full sort and in the quicker search
 * for the first place alone.
 */
#include "ranking/Explain.h"

#include "data/Scale.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 hundredths(double mark) {
    return std::llround(mark * 100);
}

// The first place when candidate c has the total total(c) and the weights sum
// to weights. A mark never falls as the total rises, so the candidates with the
// best mark are those whose total reaches the lowest total that has that mark;
// it is found in a few marks, however many candidates there are.
template <class Total>
qsizetype firstPlace(const Ranking::Inputs& in, qint64 weights, Total total) {
    qint64 top = 0;
    for (qsizetype c = 0; c < in.candidates.size(); ++c)
        top = std::max(top, total(c));
    const double best = Ranking::mark(top, weights);
    // Ranking::mark(high) equals best throughout, so low ends as the lowest total with that mark.
    // Halving takes about 20 steps for a top of 1,000,000.
    qint64 low = 0, high = top;
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        if (Ranking::mark(middle, weights) == best)
            high = middle;
        else
            low = middle + 1;
    }
    qsizetype first = -1;
    for (qsizetype c = 0; c < in.candidates.size(); ++c)
        if (total(c) >= low && (first < 0 || in.candidates[c].id < in.candidates[first].id))
            first = c;
    return first;
}

} // namespace

namespace Explain {

QList<qsizetype> order(const Ranking::Inputs& in) {
    const qint64 weights = in.weights();
    QList<double> marks;
    QList<qsizetype> out;
    for (qsizetype c = 0; c < in.candidates.size(); ++c) {
        marks << Ranking::mark(in.total(c), weights);
        out << c;
    }
    // Marks are worked out once per candidate beforehand, not at each comparison.
    std::sort(out.begin(), out.end(), [&](qsizetype a, qsizetype b) {
        if (marks[a] != marks[b])
            return marks[a] > marks[b];
        return in.candidates[a].id < in.candidates[b].id;
    });
    return out;
}

Breakdown breakdown(const Ranking::Inputs& in, const QList<qsizetype>& order, qsizetype place) {
    const qint64 weights = in.weights();
    const qsizetype c = order[place];
    Breakdown b;
    b.mark = Ranking::mark(in.total(c), weights);
    for (qsizetype k = 0; k < in.criteria.size(); ++k)
        b.parts.append({in.criteria[k].title, in.criteria[k].weightOrZero(), in.score(c, k)});
    // Hints::breakdown repeats this stable sort to match parts with criteria, so both must order
    // alike.
    std::stable_sort(b.parts.begin(), b.parts.end(),
                     [](const Part& x, const Part& y) { return x.weight > y.weight; });
    if (place + 1 < order.size()) {
        b.next = order[place + 1];
        const double next = Ranking::mark(in.total(b.next), weights);
        // Each mark is rounded before subtracting, so the gap fits the rounded marks: 71.236 and
        // 70.114 give 7124 - 7011, a gap of 1.13, not 1.12.
        b.gap = double(hundredths(b.mark) - hundredths(next)) / 100;
    }
    return b;
}

Firmness firmness(const Ranking::Inputs& in, qsizetype k) {
    Firmness f;
    if (in.candidates.isEmpty())
        return f;
    QList<qint64> totals;
    for (qsizetype c = 0; c < in.candidates.size(); ++c)
        totals << in.total(c);
    const qint64 weights = in.weights();
    f.first = firstPlace(in, weights, [&](qsizetype c) { return totals[c]; });
    const int present = in.criteria[k].weightOrZero();
    // Goes on while either side is still within the scale. On a scale of 0 to 10, a present weight
    // of 7 tries 6, 8, 5, 9, 4, 10, 3, 2, 1, 0.
    for (int distance = 1; present - distance >= Scale::Min || present + distance <= Scale::Max;
         ++distance) {
        for (const int w : {present - distance, present + distance}) { // the lower one first
            if (!Scale::holds(w))
                continue;
            // Only criterion k changes, so each total moves by change times the score on k: from
            // weight 5 to 3, a score of 40 takes off 80. The weight sum moves by change too.
            const qint64 change = w - present;
            const qsizetype first = firstPlace(in, weights + change, [&](qsizetype c) {
                return totals[c] + change * in.score(c, k);
            });
            if (first != f.first) {
                f.weight = w;
                f.rival = first;
                return f;
            }
        }
    }
    return f;
}

} // namespace Explain
