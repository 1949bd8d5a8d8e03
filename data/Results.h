#pragma once

#include <QList>
#include <QString>

// ResultTable, the last ranking, which all users share.
namespace Results {

struct Row {
    QString name;
    double result = 0;
    int userCandidateId = 0;
};

// Replaces every row of ResultTable by rows; the caller holds the transaction.
// Each result must be a mark of two decimals.
void replace(const QList<Row>& rows);

// Sets the result of each row's candidate in ResultTable, where only those
// rows stand (as the last replace() left them, with other results); the caller
// holds the transaction. Returns false, having changed what it changed,
// when a candidate had not exactly one row: then replace() them all.
bool setResults(const QList<Row>& rows);

// Every row of ResultTable, best mark first, equal marks by UserCandidateId.
QList<Row> read();

} // namespace Results
