#pragma once

#include <optional>
#include <QList>
#include <QString>

// What the weighting page reads: the criteria a user chose in step one.
namespace Weighting {

struct Criterion {
    int id = 0;
    QString name;
    QString subCriteria;
    std::optional<int> weight; // nullopt while not weighted
};

// The user's chosen criteria (Show true), in ascending UserCriteriaId.
QList<Criterion> chosen(int userId);

// True when none of the user's chosen criteria lacks a weight (also with none).
bool allWeighted(int userId);

} // namespace Weighting
