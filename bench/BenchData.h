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
void addUsers(int firstId, int count);

// A signed-up user at the given step with his own criteria and candidates:
// chosen ones, about a tenth more that are not chosen, weights (a few empty)
// and, when scored, a score of every chosen candidate on every criterion he
// has (a few empty, a few missing). Returns nothing; ids are the database's.
struct User {
    int id = 0;
    int candidates = 0; // chosen
    int criteria = 0;   // chosen
    bool scored = true;
    int step = 5;
};
void addUser(const User& user);

} // namespace BenchData
