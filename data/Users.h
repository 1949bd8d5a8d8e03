#pragma once

#include <optional>
#include <QString>
#include <QStringList>

// The user registry and each user's progress (Users.Step).
namespace Users {

struct Found {
    int id = -1;            // -1 when no user has the name
    bool president = false; // false when no user has the name
};

// A name as it is stored and matched: folded (VoterText::folded: one space
// between words, no invisible character at a word's edge), the Persian yeh
// and keheh and the alef maksura as the Arabic yeh and kaf, so that the
// spellings of one name, and the names that look the same, are one user.
QString key(const QString& typed);
// A name as it is shown: with the Persian yeh and keheh.
QString shown(const QString& stored);

// The user whose Name is key(name); failing that, the oldest one stored
// before whose Name has that key.
Found find(const QString& name);

// Up to limit names of the users whose Name begins with prefix (letter case
// counts, as in signing in), in the order of the names, code point by code
// point: from the first on, or from the first that sorts after `after`, so that
// a list can be read a piece at a time. The prefix matches literally: '%' and
// '_' stand for themselves.
QStringList withPrefix(const QString& prefix, int limit,
                       const std::optional<QString>& after = std::nullopt);

// Creates a user named key(name) with Step 0 and President true, and his own copies of the
// suggested criteria and candidates, all or nothing. Returns the new UserId
// (one above the largest, 1 for the first user).
int create(const QString& name);

// Deletes the user together with his criteria, candidates and scores.
void remove(int userId);

// Reads the whole registry once: throws DbError when it cannot be read.
void check();

// The name the user signed in with, as stored; empty when there is no such user.
QString name(int userId);

// Whether the user chooses among the suggested candidates (a presidential
// election), not a list of his own (a council); false when there is no such user.
bool president(int userId);

// Step of the user; 0 when there is no such user.
int step(int userId);
void setStep(int userId, int step);

// Clears the President flag: the user has switched to a list of his own.
void setPresident(int userId, bool president);

} // namespace Users
