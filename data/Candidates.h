#pragma once

#include <QList>
#include <QString>

// A user's candidates (table UserCandidates): listed, ticked, added and deleted.
namespace Candidates {

struct Candidate {
    int id = 0; // UserCandidateId
    QString name;
    bool chosen = false; // Show
};

// Every candidate of the user, ticked or not, oldest first.
QList<Candidate> ofUser(int userId);

// The user's chosen candidates (Show true), oldest first.
QList<Candidate> chosen(int userId);

// For a long list read a window at a time, oldest first: the keys of the
// user's candidates (all, or the chosen ones), and the candidates of some of
// those keys, given in order. A key that is no more is a DbError.
QList<int> keys(int userId, bool chosenOnly);
QList<Candidate> withKeys(int userId, bool chosenOnly, const QList<int>& keys);

// Stores whether the candidate is chosen. Leaving him out deletes the user's
// scores of him on every criterion, in the same transaction.
void setChosen(int userId, int userCandidateId, bool chosen);

// Adds a chosen candidate with nothing but a name; returns his key.
int add(int userId, const QString& name);

// Deletes every candidate of the user and every score of the user, all or nothing.
void removeAll(int userId);

// The user leaves the suggested list for a list of his own: his candidates and
// scores go and his President flag is cleared, all or nothing.
void switchToOwnList(int userId);

} // namespace Candidates
