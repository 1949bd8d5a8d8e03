#pragma once

#include <QString>
#include <QStringList>

// The user registry and each user's progress (Users.Step).
namespace Users {

struct Found {
    int id = -1;            // -1 when no user has the name
    bool president = false; // false when no user has the name
};

// The user whose Name is exactly name.
Found find(const QString& name);

// Names of the users whose Name begins with prefix (letter case counts, as
// in signing in), oldest first.
// The prefix matches literally: '%' and '_' stand for themselves.
QStringList withPrefix(const QString& prefix);

// Creates a user with Step 0 and President true, and his own copies of the
// suggested criteria and candidates, all or nothing. Returns the new UserId
// (one above the largest, 1 for the first user).
int create(const QString& name);

// Deletes the user together with his criteria, candidates and scores.
void remove(int userId);

// The name the user signed in with; empty when there is no such user.
QString name(int userId);

// Step of the user; 0 when there is no such user.
int step(int userId);
void setStep(int userId, int step);

// Clears the President flag: the user has switched to a list of his own.
void setPresident(int userId, bool president);

} // namespace Users
