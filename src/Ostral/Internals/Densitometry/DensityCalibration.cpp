/*
 * Keeps one process-wide table of slopes and offsets, with an entry for each pair of physical
 * filter and density standard. Reading, writing and resetting a single entry go through EntryOf,
 * which throws for a pair outside the table before anything is changed. No lock is taken, so
 * callers have to keep a write apart from other calls.
 */
#include "Ostral/Internals/Densitometry/DensityCalculator.h"
#include "Ostral/OstralException.h"

namespace Corvane::Ostral::Internals {
namespace {

// A fresh entry has slope 1 and offset 0. Both ways of resetting assign such an entry, so the
// defaults here are the reset state.
struct Calibration {
    ChannelValues slopes{1.0f, 1.0f, 1.0f, 1.0f};
    ChannelValues offsets{};
};

using CalibrationTable = std::array<std::array<Calibration, DensityCalculator::kNrOfStandards>,
                                    DensityCalculator::kNrOfPhysicalFilters>;

// With `constinit` the table is ready before any dynamic initialization, so static objects
// elsewhere may use it early.
CalibrationTable& TheTable() {
    static constinit CalibrationTable table{};
    return table;
}

Calibration& EntryOf(CVPhysicalFilterTYPE filter, CVDensityStdTYPE standard) {
    // The casts turn a negative value into a very large one, so one upper limit catches both ends.
    if (static_cast<std::size_t>(filter) >= DensityCalculator::kNrOfPhysicalFilters ||
        static_cast<std::size_t>(standard) >= DensityCalculator::kNrOfStandards) {
        throw OstralException("No density calibration for this physical filter and density standard",
                              Here("DensityCalculator"));
    }
    return TheTable()[filter][standard];
}

}  // namespace

void DensityCalculator::InitializeDensityCalibration() {
    // The reference matters: a copy would be filled and thrown away.
    for (auto& standards : TheTable()) {
        standards.fill(Calibration());
    }
}

void DensityCalculator::ResetDensityCalibration(CVPhysicalFilterTYPE filter, CVDensityStdTYPE standard) {
    EntryOf(filter, standard) = Calibration();
}

ChannelValues DensityCalculator::GetDensitySlope(CVPhysicalFilterTYPE filter, CVDensityStdTYPE standard) {
    return EntryOf(filter, standard).slopes;
}

void DensityCalculator::SetDensitySlope(CVPhysicalFilterTYPE filter, CVDensityStdTYPE standard,
                                        const ChannelValues& slopes) {
    EntryOf(filter, standard).slopes = slopes;
}

ChannelValues DensityCalculator::GetDensityOffset(CVPhysicalFilterTYPE filter, CVDensityStdTYPE standard) {
    return EntryOf(filter, standard).offsets;
}

void DensityCalculator::SetDensityOffset(CVPhysicalFilterTYPE filter, CVDensityStdTYPE standard,
                                         const ChannelValues& offsets) {
    EntryOf(filter, standard).offsets = offsets;
}

}  // namespace Corvane::Ostral::Internals
