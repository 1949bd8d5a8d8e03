#pragma once

// The weight of one criterion (UserCriteria.Weghit), shared by the weighting
// and the result pages.
namespace Weights {

// Stores weight (0 to 20) on the criterion with that key.
void set(int userCriteriaId, int weight);

} // namespace Weights
