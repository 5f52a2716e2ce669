#pragma once

#include <array>
#include <vector>

#include <lcms2.h>

// Needs Little CMS, which stands apart from the library: link PkgConfig::LCMS.

namespace Testing {

/// CIEDE2000 by Little CMS, between a colour that the library measured and one that the simulator knows.
inline float DeltaE00(const std::vector<float>& measured, const std::array<double, 3>& truth) {
    const cmsCIELab first{measured.at(0), measured.at(1), measured.at(2)};
    const cmsCIELab second{truth[0], truth[1], truth[2]};
    return static_cast<float>(cmsCIE2000DeltaE(&first, &second, 1, 1, 1));
}

}  // namespace Testing
