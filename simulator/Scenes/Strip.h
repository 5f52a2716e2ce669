#pragma once

#include <vector>

#include "Scenes/Spectra.h"

namespace Simulator::Scenes {

/// A row of patches between two margins of paper, and the way in which a hand moves the instrument over it.
struct Strip {
    std::vector<Spectrum> patches;
    Spectrum paper = Paper();

    /// How many readings see a single patch, at the mean speed. Each margin is as wide as a patch.
    double readingsPerPatch = 15.0;
    /// How many readings see two patches at once. Above 0, and no more than `readingsPerPatch`.
    double readingsPerEdge = 3.0;

    /// The share of the mean speed by which the hand speeds up and slows down. Below 1.
    double unevenness = 0.0;
    /// From the last patch to the first.
    bool reversed = false;
};

/// The true reflectance in the aperture at each reading, from one margin to the other.
std::vector<Spectrum> ReadingsOf(const Strip& strip);

}  // namespace Simulator::Scenes
