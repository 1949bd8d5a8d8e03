#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The statements of the ranking: what it reads of a user's choices and scores,
// and ResultTable, the last ranking, which all users share.
namespace Results {

struct Row {
    QString name;
    double result = 0;
    int userCandidateId = 0;
};

struct Criterion {
    int userCriteriaId = 0;
    QString criteria;
    int weight = 0; // an empty weight reads as 0
};

struct Candidate {
    int userCandidateId = 0;
    QString name;
};

// userId's chosen criteria, heaviest first (an empty weight as 0), equal
// weights in the order they were created.
QList<Criterion> chosenCriteria(int userId);

// userId's chosen candidates, by key.
QList<Candidate> chosenCandidates(int userId);

// The score of every candidate on every criterion, candidate by candidate,
// each in the order of criteria; 0 where there is none or it is empty.
QList<int> chosenScores(int userId, const QList<Criterion>& criteria,
                        const QList<Candidate>& candidates);

// The pairs of these candidates and criteria of userId that have no score,
// by candidate key: the keys of the criteria he has no score on.
QHash<int, QList<int>> unscored(int userId, const QList<Criterion>& criteria,
                                const QList<Candidate>& candidates);

// Replaces every row of ResultTable by rows; the caller holds the transaction.
// Each result must be a mark of two decimals.
void replace(const QList<Row>& rows);

// Every row of ResultTable, best mark first, equal marks by UserCandidateId.
QList<Row> read();

} // namespace Results
