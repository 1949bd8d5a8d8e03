#pragma once

#include "ranking/Ranking.h"

#include <QList>
#include <QString>

// Why a ranking is what it is, from the figures it was computed from: a
// candidate's mark criterion by criterion, and how firm the first place is on
// each weight. Marks are those of Ranking::mark, and the order is the
// ranking's: higher mark first, equal marks by the smaller UserCandidateId.
namespace Explain {

// The candidates of in (their indices) in ranking order, first place first.
QList<qsizetype> order(const Ranking::Inputs& in);

struct Part {
    QString criteria;
    int weight = 0;
    int score = 0;
};

struct Breakdown {
    double mark = 0;
    QList<Part> parts;   // every chosen criterion, heaviest first, equal weights as in the inputs
    qsizetype next = -1; // the candidate ranked right below, -1 for the last one
    double gap = 0;      // mark minus the next one's mark, to two decimals
};

// The candidate at place (0 for the first) of order, which order() gave for in.
Breakdown breakdown(const Ranking::Inputs& in, const QList<qsizetype>& order, qsizetype place);

struct Firmness {
    qsizetype first = -1; // the candidate in first place; -1 without candidates
    int weight = -1;      // the weight nearest to the present one that puts another first, or -1
    qsizetype rival = -1; // who is first with that weight
};

// How firm the first place is on criterion k: every weight of the scale but the
// present one is tried on k alone, all else kept. Of those that give the first
// place to another candidate the one nearest to the present weight counts;
// of two at the same distance the lower one.
Firmness firmness(const Ranking::Inputs& in, qsizetype k);

} // namespace Explain
