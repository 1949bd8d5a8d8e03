#pragma once

#include "data/ElectionFile.h"

#include <optional>
#include <QString>

// The election the suggestions come from, and its list brought to the users
// who signed up before it came.
namespace Elections {

// The election whose list the suggestions hold; nullopt for none (the
// delivered list, or a database older than election files).
std::optional<ElectionFile::Meta> current();

// Whether a file of meta is newer than the election the suggestions hold
// (any file is, when they hold none) and was not declined before.
bool newer(const ElectionFile::Meta& meta);

// The voter said No to the file of meta: a start does not offer it again.
void decline(const ElectionFile::Meta& meta);

// The suggestions as an election's list (the election's meta left empty),
// pictures as they are stored.
ElectionFile::Election suggestions();

// The election's list becomes the suggestions, all or nothing: the former
// suggestions' names are kept, the election recorded, and every user signed
// up so far is to be offered its list at his next sign-in.
void replaceSuggestions(const ElectionFile::Election& election);

// What taking the new list would change for a user.
struct Change {
    int candidatesIn = 0, candidatesOut = 0; // his own list: none
    int criteriaIn = 0, criteriaOut = 0;
    int scoresOut = 0; // the scores given that go with them
};

// Whether the user is still to be offered the list of the current election.
bool offered(int userId);
Change changeFor(int userId);

// The user takes the list, all or nothing: former suggestions that are not in
// it go, with their scores; its criteria and candidates he lacks come, chosen;
// his own criteria, his own list of candidates, and the weights and scores of
// what stays are kept. The offer is done with.
void take(int userId);
// The user keeps his list: the offer is done with, nothing else changes.
void keep(int userId);

} // namespace Elections
