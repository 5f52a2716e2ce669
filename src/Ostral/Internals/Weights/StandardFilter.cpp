#include "Ostral/Internals/Weights/StandardFilter.h"

#include <cmath>

#include "Ostral/CVSpectrum.h"
#include "Ostral/Internals/Tables/CieIlluminants.h"
#include "Ostral/OstralException.h"

namespace Corvane::Ostral::Internals {
namespace {

/// The shares of the basis functions S1 and S2 in a daylight.
struct DaylightFactors {
    double m1;
    double m2;
};

/// The chromaticity x of daylight (CIE 15, clause 3.1).
double DaylightX(double t) {
    if (t < 7000.0) {
        return -4.607e9 / (t * t * t) + 2.9678e6 / (t * t) + 99.11 / t + 0.244063;
    }
    return -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 247.48 / t + 0.23704;
}

double RoundToThreeDecimals(double value) {
    return std::floor(1000.0 * value + 0.5) / 1000.0;
}

/// A nominal temperature dates from when the radiation constant c2 was 1.438 cm K. Correcting for that and
/// rounding the factors, both as CIE 15 does, makes 6500 K give the table of D65.
DaylightFactors FactorsOfDaylight(double nominalKelvins) {
    const double x = DaylightX(nominalKelvins * 1.4388 / 1.438);
    const double y = -3.0 * x * x + 2.87 * x - 0.275;
    const double m = 0.0241 + 0.2562 * x - 0.7341 * y;
    return {RoundToThreeDecimals((-1.3515 - 1.7703 * x + 5.9114 * y) / m),
            RoundToThreeDecimals((0.03 - 31.4424 * x + 30.0717 * y) / m)};
}

}  // namespace

std::uint16_t StandardFilter::GetMaxWavelength() const {
    return static_cast<std::uint16_t>(IsEmpty() ? 0 : mMinWavelength + (mValues.size() - 1) * mStepSize);
}

void StandardFilter::SetUserIllumination(const CVMeasureConditions& conditions) try {
    *this = {};
    *this = {kMinWavelength, kWavelengthStep, conditions.GetUserdefinedIllumination().Values()};
}
OPERATION_BOUNDARY("StandardFilter")

void StandardFilter::SetDxxIllumination(const CVMeasureConditions& conditions) try {
    const int kelvins = conditions.GetIllumination().GetColorTemperature();
    if (kelvins < CVIllumination::kMinColorTemperature) {
        throw OstralException(kUnsupportedIllumination, Here("StandardFilter"));
    }
    const auto [m1, m2] = FactorsOfDaylight(kelvins);

    // Every mixture is 100 at 560 nm as it stands.
    static_assert(psCIE_Illum_DS0.At(560) == 100.0f && psCIE_Illum_DS1.At(560) == 0.0f &&
                  psCIE_Illum_DS2.At(560) == 0.0f);
    *this = {psCIE_Illum_DS0.minWavelength, psCIE_Illum_DS0.stepSize, psCIE_Illum_DS0.values};
    for (std::size_t i = 0; i < mValues.size(); ++i) {
        mValues[i] =
            static_cast<float>(mValues[i] + m1 * psCIE_Illum_DS1.values[i] + m2 * psCIE_Illum_DS2.values[i]);
    }
}
OPERATION_BOUNDARY("StandardFilter")

}  // namespace Corvane::Ostral::Internals
