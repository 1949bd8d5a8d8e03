#pragma once

#include <optional>
#include <QList>
#include <QString>

// A user's criteria (table UserCriteria): listed, ticked, added and weighted.
namespace Criteria {

struct Criterion {
    int id = 0; // UserCriteriaId
    QString title;
    QString subCriteria;
    std::optional<int> weight; // Weghit; nullopt while not weighted
    bool chosen = false;       // Show

    // The weight as a ranking counts it: an empty one as 0.
    int weightOrZero() const { return weight.value_or(0); }
};

enum class Order {
    Created,  // oldest first
    Heaviest, // heaviest first, an empty weight as 0, equal weights oldest first
};

// Every criterion of the user, ticked or not, oldest first.
QList<Criterion> ofUser(int userId);

// The user's chosen criteria (Show true) in that order.
QList<Criterion> chosen(int userId, Order order);

// For a long list read a window at a time, oldest first: the keys of the
// user's criteria (all, or the chosen ones), and the criteria of some of
// those keys, given in order. A key that is no more is a DbError.
QList<int> keys(int userId, bool chosenOnly);
QList<Criterion> withKeys(int userId, bool chosenOnly, const QList<int>& keys);

// True when none of the user's chosen criteria lacks a weight (also with none).
bool allWeighted(int userId);

// Stores whether the criterion is chosen; its weight and scores stay as they are.
void setChosen(int userCriteriaId, bool chosen);

// Stores weight (of the scale) on the criterion.
void setWeight(int userCriteriaId, int weight);

// Adds a chosen criterion without a weight; returns its key.
int add(int userId, const QString& title, const QString& subCriteria);

} // namespace Criteria
