#include "DeviceDriver/qx/c_sdk/Modes/OstralProvider.h"

#include <algorithm>

#include "DeviceDriver/qx/c_sdk/SDKError.h"
#include "Ostral/DensityService.h"
#include "Ostral/OstralService.h"

namespace OrvixSDK {

using namespace Corvane::Ostral;

static_assert(QX_SPECTRUM_SIZE == kNrOfDataPoints);

OstralProvider::OstralProvider() {
    mConditions.SetWhiteBase(WhiteBaseAbsolute);
}

std::string OstralProvider::GetCondition(std::string_view key) const try {
    return mConditions.GetMeasureCondition(key);
}
OPERATION_BOUNDARY("OstralProvider")

void OstralProvider::SetCondition(std::string_view key, std::string_view value) try {
    mConditions.SetMeasureCondition(key, value);
}
OPERATION_BOUNDARY("OstralProvider")

bool OstralProvider::ChoosesDensityFilter() const {
    return mConditions.GetDensityFilterMode() == DensityFilterModeAuto;
}

std::array<float, QX_TRISTIMULUS_SIZE> OstralProvider::GetTristimulus(Spectrum values) const try {
    const CVColorVector colour = OstralService::GetVector(AsCVSpectrum(values), mConditions);
    return {colour[0], colour[1], colour[2]};
}
OPERATION_BOUNDARY("OstralProvider")

void OstralProvider::SetDensitySubstrat(const float* spectrum) try {
    mSubstrate = AsCVSpectrum({spectrum, QX_SPECTRUM_SIZE});
    DensityService::SetPaperWhite(mSubstrate);
}
OPERATION_BOUNDARY("OstralProvider")

OstralProvider::Density OstralProvider::GetDensity(Spectrum values) const try {
    ApplyWhiteBase();
    const CVSpectrum sample = AsCVSpectrum(values);
    const float density = DensityService::GetDensity(sample, mConditions);
    return {density, ChoosesDensityFilter() ? DensityService::GetDensityFilterName(sample, mConditions)
                                            : GetCondition(agDensityFilterModeKey)};
}
OPERATION_BOUNDARY("OstralProvider")

OstralProvider::Densities OstralProvider::GetDensities(Spectrum values) const try {
    ApplyWhiteBase();
    const auto [densities, choice] = DensityService::GetChannelDensities(AsCVSpectrum(values), mConditions);
    return {{densities[DensFilterCyan], densities[DensFilterMagenta], densities[DensFilterYellow],
             densities[DensFilterBlack]},
            choice == DensFilterUndefined ? agUndefined : ygDensityFilterModeValues[choice]};
}
OPERATION_BOUNDARY("OstralProvider")

const OstralProvider::DensityFilters& OstralProvider::GetPossibleDensityFilters() {
    static constexpr DensityFilters asPossibleFilters{agDensityFilterModeCyan, agDensityFilterModeMagenta,
                                                      agDensityFilterModeYellow, agDensityFilterModeBlack};
    return asPossibleFilters;
}

std::int32_t OstralProvider::GetDensityFilterIndex(std::string_view filter) {
    const DensityFilters& filters = GetPossibleDensityFilters();
    return static_cast<std::int32_t>(std::ranges::find(filters, filter) - filters.begin());
}

void OstralProvider::ApplyWhiteBase() const {
    if (mConditions.GetWhiteBase() != WhiteBasePaper) {
        return;
    }
    if (!mSubstrate.IsValid()) {
        throw SDKError(QX_NoSubstrateSet, "no substrate set", Corvane::Here("OstralProvider", "GetDensity"));
    }
    // Another mode or context may have put its own in place since.
    DensityService::SetPaperWhite(mSubstrate);
}

}  // namespace OrvixSDK
