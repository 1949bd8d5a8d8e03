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

// Every row of ResultTable, best mark first, equal marks by UserCandidateId.
QList<Row> read();

} // namespace Results
