#pragma once

#include <QList>
#include <QString>

// A user's criteria (UserCriteria) as step one lists, ticks and adds them.
namespace Criteria {

struct Criterion {
    int id = 0; // UserCriteriaId
    QString title;
    QString subCriteria;
    bool chosen = false; // Show
};

// Every criterion of the user, ticked or not, oldest first.
QList<Criterion> ofUser(int userId);

// Stores whether the criterion is chosen; its weight and scores stay as they are.
void setChosen(int userCriteriaId, bool chosen);

// Adds a chosen criterion without a weight; returns its key.
int add(int userId, const QString& title, const QString& subCriteria);

} // namespace Criteria
