#include "data/Profiles.h"

#include "data/Connection.h"

namespace Profiles {

QHash<int, Profile> ofUser(int userId) {
    Query q(QStringLiteral("SELECT UserCandidateId, Name, Family, BirthYear, Education, Biography, "
                           "length(Pic) > 0 FROM UserCandidates WHERE UserId = ? AND "
                           "(Family <> '' OR BirthYear IS NOT NULL OR Education <> '' OR "
                           "Biography <> '' OR length(Pic) > 0)"),
            {userId});
    QHash<int, Profile> out;
    while (q.next())
        out.insert(q.intAt(0), {q.textAt(1), q.textAt(2), q.intAt(3), q.textAt(4), q.textAt(5),
                                q.intAt(6) != 0});
    return out;
}

QByteArray picture(int userCandidateId) {
    Query q(QStringLiteral("SELECT CASE WHEN length(Pic) <= ? THEN Pic END FROM UserCandidates "
                           "WHERE UserCandidateId = ?"),
            {qint64(MaxPictureBytes), userCandidateId});
    return q.next() ? q.at(0).toByteArray() : QByteArray();
}

} // namespace Profiles
