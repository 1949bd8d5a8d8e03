#pragma once

#include "data/Candidates.h"
#include "data/Criteria.h"
#include "data/Results.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <vector>

// The ranking of a user's chosen candidates by the weighted average of their
// scores over his chosen criteria. The last ranking lives in ResultTable, which
// all users share: compute() replaces it, Results::read() lists it best mark
// first.
namespace Ranking {

using Row = Results::Row; // a row of ResultTable

// What a ranking is computed from: the chosen criteria heaviest first, the
// chosen candidates by key and every candidate's score on every criterion, a
// missing or empty score as 0, an empty weight as 0. The same figures the marks were computed from,
// handed on so that whatever explains a ranking tells of the same numbers.
struct Inputs {
    QList<Criteria::Criterion> criteria;
    QList<Candidates::Candidate> candidates;
    QList<int> scores;        // candidate by candidate, each in the order of criteria
    std::vector<bool> scored; // the same pairs: whether a score is stored
    // The rows of ResultTable as compute() or reweigh() left them, read back
    // in their transaction: best mark first, equal marks by UserCandidateId.
    QList<Row> ranks;

    int score(qsizetype candidate, qsizetype criterion) const {
        return scores[candidate * criteria.size() + criterion];
    }
    // W: the sum of the weights.
    qint64 weights() const;
    // T: the candidate's sum of weight x score.
    qint64 total(qsizetype candidate) const;
    // The keys of the criteria and of the candidates, in their order.
    QList<int> criterionKeys() const;
    QList<int> candidateKeys() const;
};

// total / weights rounded to two decimals exactly as in extended floating point
// with a 64-bit significand: q = total / weights, p = q * 100, n = p rounded to
// an integer, mark = n * 0.01, each step rounded to nearest, ties to even, and
// the last one stored as a double. 0 when weights is 0. The arithmetic is done
// on integers, so the mark is the same with every compiler and processor.
// Needs 0 <= total and 0 <= weights < 2^62, total / weights < 2^50.
double mark(qint64 total, qint64 weights);

// A mark as the result page writes it: the shortest decimal form (14, 12.5, 2.12).
QString markText(double mark);

// Empties ResultTable and fills it with the marks of userId's chosen
// candidates, all or nothing. Stays empty without a chosen candidate or
// criterion. Returns what the marks were computed from.
Inputs compute(int userId);

// Stores weight (of the scale) on the criterion userCriteriaId and ranks again
// from what the last ranking (compute() or reweigh()) was computed from, all
// in one transaction: nothing but that weight may have changed since. Only
// the weight and the marks are written; the criteria come back in their order
// with the scores moved along, and the ranks are those Results::read() gives:
// everything as compute() would give it.
Inputs reweigh(Inputs before, int userCriteriaId, int weight);

// userId's chosen criteria, candidates and their scores, from the database.
// Candidates are read only when a criterion is chosen, scores only when both are.
Inputs inputs(int userId);

// The pairs of in's candidates and criteria that have no score, by candidate
// key: the keys of the criteria he has no score on.
QHash<int, QList<int>> unscored(const Inputs& in);

} // namespace Ranking
