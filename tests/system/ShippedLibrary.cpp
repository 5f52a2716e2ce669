/*
 * Builds a matcher whose tolerance grows with each expected value: with a share of 0.01, a truth
 * of 40 accepts 39.6 to 40.4.
 */
#include "system/ShippedLibrary.h"

#include <cmath>
#include <vector>

namespace Testing {

testing::Matcher<const Floats&> NearShare(const std::array<double, 3>& truth, double share) {
    std::vector<testing::Matcher<float>> each;
    each.reserve(truth.size());
    for (const double value : truth) {
        // FloatNear refuses a negative tolerance, hence the absolute value.
        each.push_back(
            testing::FloatNear(static_cast<float>(value), static_cast<float>(std::abs(value) * share)));
    }
    return testing::ElementsAreArray(each);
}

}  // namespace Testing
