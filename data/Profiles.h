#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Who a candidate is, as the suggestions bring him (UserCandidates: Family,
// BirthYear, Education, Biography, Pic). A candidate the voter typed in has none.
namespace Profiles {

struct Profile {
    QString name; // as shown on every page
    QString family;
    int birthYear = 0; // 0: not known
    QString education;
    QString biography;
    bool hasPicture = false;
};

// A stored picture larger than this is not read at all.
constexpr qsizetype MaxPictureBytes = 4 * 1024 * 1024;

// The profiles of the user's candidates that have anything beyond a name, by
// UserCandidateId; their pictures are read apart, when they are shown.
QHash<int, Profile> ofUser(int userId);

// The candidate's picture as stored; empty when he has none, or a larger one
// than MaxPictureBytes.
QByteArray picture(int userCandidateId);

} // namespace Profiles
