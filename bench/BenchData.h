#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The databases the benchmark measures, made from a fixed seed so that every
// run measures the same data.
namespace BenchData {

// Persian-looking names: a given name, a family name and a running number.
QStringList names(int count, unsigned seed);

// A DB folder at folder with every table, the delivered suggestions and the
// introduction text. Connection points at it afterwards.
void makeFolder(const QString& folder);

// count users with neither criteria nor candidates, ids from firstId on.
void addPlainUsers(int firstId, int count);

// A signed-up user at the given step with his own criteria and candidates:
// chosen ones, about a tenth more that are not chosen, weights (a few empty)
// and, when scored, a score of every chosen candidate on every criterion he
// has (a few empty, a few missing).
struct User {
    int id = 0;
    int candidates = 0; // chosen
    int criteria = 0;   // chosen
    bool scored = true;
    int step = 5;
};

// The users, with their rows as they come about when many people use one
// database: criteria and candidates are made a few at a time for each user
// in turn, so no user's keys lie together; then a million keys are taken by
// rows made and deleted since, and each user adds one more chosen criterion
// and candidate, keys far from the rest.
void addUsers(const QList<User>& users);

} // namespace BenchData
