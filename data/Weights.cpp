/*
 * Writes one criterion's weight by its key, without checking the range itself.
 */
#include "data/Weights.h"

#include "data/Connection.h"

namespace Weights {

void set(int userCriteriaId, int weight) {
    exec(QStringLiteral("UPDATE UserCriteria SET Weghit = ? WHERE UserCriteriaId = ?"),
         {weight, userCriteriaId});
}

} // namespace Weights
