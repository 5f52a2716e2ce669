#include "system/ShippedLibrary.h"

#include <cmath>
#include <vector>

#include <lcms2.h>

namespace Testing {

float DeltaE00(const Floats& measured, const std::array<double, 3>& truth) {
    const cmsCIELab first{measured.at(0), measured.at(1), measured.at(2)};
    const cmsCIELab second{truth[0], truth[1], truth[2]};
    return static_cast<float>(cmsCIE2000DeltaE(&first, &second, 1, 1, 1));
}

testing::Matcher<const Floats&> NearShare(const std::array<double, 3>& truth, double share) {
    std::vector<testing::Matcher<float>> each;
    each.reserve(truth.size());
    for (const double value : truth) {
        each.push_back(
            testing::FloatNear(static_cast<float>(value), static_cast<float>(std::abs(value) * share)));
    }
    return testing::ElementsAreArray(each);
}

}  // namespace Testing
