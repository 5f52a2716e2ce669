/*
 * Turns a density standard into one filter per channel and rebuilds the filters only when they are
 * out of date. TableOf supplies the weights, either from a built-in standard or from the
 * process-wide user table, and SetFilterTables copies them and notes the standard and the user
 * table's revision. A change to the user table reaches an existing filter only at its next
 * SetDensityStandard or SetFilterTables call.
 */
#include "Ostral/Internals/Densitometry/DensityFilter.h"

namespace Corvane::Ostral::Internals {
namespace {

struct UserTable {
    DensityTable asUserDensityFilter{};
    /// Counts the changes, so that a filter built from the table can tell when it is stale.
    std::uint64_t revision = 0;
};

UserTable& TheUserTable() {
    static constinit UserTable table;
    return table;
}

DensityTable TableOf(CVDensityStdTYPE standard) {
    // In the order of CVDensityStdTYPE.
    constexpr std::array kBuiltIn = {Density_DIN,    Density_DIN_NB, Density_ANSI_A, Density_ANSI_E,
                                     Density_ANSI_I, Density_ANSI_T, Density_SPI};
    // Zeroed first, because an unknown standard passes both branches below and returns the table
    // as it is.
    DensityTable table{};
    if (standard == DensityStdUser) {
        table = TheUserTable().asUserDensityFilter;
    } else if (static_cast<std::size_t>(standard) < kBuiltIn.size()) {
        kBuiltIn[standard](table);
    }
    return table;
}

}  // namespace

void DensityFilter::SetDensityStandard(CVDensityStdTYPE standard) {
    // The revision counts only for the user standard: a DIN filter built at revision 3 stays
    // current at revision 4.
    const bool stale = standard == DensityStdUser && mUserRevision != TheUserTable().revision;
    if (standard != mDensityStandard || stale) {
        SetFilterTables(standard);
    }
}

void DensityFilter::SetFilterTables(CVDensityStdTYPE standard) {
    const DensityTable table = TableOf(standard);
    for (std::size_t channel = 0; channel < kNrOfChannels; ++channel) {
        mFilters[channel] = Filter(table[channel].data());
    }
    mDensityStandard = standard;
    mUserRevision = TheUserTable().revision;
}

const SpectralValues& DensityFilter::GetUserDefinedFilter(std::size_t channel) {
    return TheUserTable().asUserDensityFilter[CheckedChannel(channel)];
}

void DensityFilter::SetUserDefinedFilter(const SpectralValues& values, std::size_t channel) {
    TheUserTable().asUserDensityFilter[CheckedChannel(channel)] = values;
    // Comes after the channel check, so a refused channel leaves the revision alone. Equal values
    // still count as a change.
    ++TheUserTable().revision;
}

void DensityFilter::SetUserDensityStandardToDefault() {
    SpectralValues ones;
    ones.fill(1.0f);
    for (std::size_t channel = 0; channel < kNrOfChannels; ++channel) {
        // Going through the setter raises the revision, which marks filters built from the old
        // user table as stale.
        SetUserDefinedFilter(ones, channel);
    }
}

}  // namespace Corvane::Ostral::Internals
