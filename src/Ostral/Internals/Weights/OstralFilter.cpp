/*
 * Builds the cached weights for new measuring conditions and hands out the CIE tables of
 * illuminants and observers as StandardFilter objects. The tables differ in length, so TableView
 * hides the length and lets them share constant lookup lists. The two lookups are static and do
 * not touch the cached weights.
 */
#include "Ostral/Internals/Weights/OstralFilter.h"

#include "Ostral/Internals/Tables/CieIlluminants.h"
#include "Ostral/Internals/Tables/CieObservers.h"
#include "Ostral/OstralException.h"

namespace Corvane::Ostral::Internals {
namespace {

/// A CIE table of any length.
struct TableView {
    // Left implicit so that the lists below can name the tables directly. The view only refers to
    // the values, so the table must outlive it.
    template <std::size_t N>
    constexpr TableView(const CieTable<N>& table)
        : minWavelength(table.minWavelength), stepSize(table.stepSize), values(table.values) {}

    StandardFilter Copy() const { return {minWavelength, stepSize, values}; }

    std::uint16_t minWavelength;
    std::uint16_t stepSize;
    std::span<const float> values;
};

// Lamps count from 1 and the array from 0, so lamp 11 is element 10. The number is not checked
// here.
constexpr TableView Lamp(int number) {
    return psCIE_Illum_Fxx[number - 1];
}

struct Illuminant {
    CVIlluminationTYPE type;
    TableView table;
};

// Searched by type, so the order is free. The numbered lamps of IlluminationFxx are handled before
// the search, and a type absent from this list ends in an exception.
constexpr Illuminant kIlluminants[] = {
    {IlluminationA, psCIE_Illum_A},     {IlluminationB, psCIE_Illum_B},
    {IlluminationC, psCIE_Illum_C},     {IlluminationD75, psCIE_Illum_D75},
    {IlluminationD65, psCIE_Illum_D65}, {IlluminationD55, psCIE_Illum_D55},
    {IlluminationD50, psCIE_Illum_D50}, {IlluminationF2, Lamp(2)},
    {IlluminationF7, Lamp(7)},          {IlluminationF11, Lamp(11)},
    {IlluminationDS0, psCIE_Illum_DS0}, {IlluminationDS1, psCIE_Illum_DS1},
    {IlluminationDS2, psCIE_Illum_DS2},
};

/// By `CVObserverTYPE` and axis.
constexpr TableView kObservers[][Weightfactors::kNrOfAxes] = {
    {psCIE_Observ_x2, psCIE_Observ_y2, psCIE_Observ_z2},
    {psCIE_Observ_x10, psCIE_Observ_y10, psCIE_Observ_z10},
};

}  // namespace

void OstralFilter::Rebuild(const CVMeasureConditions& conditions) try {
    // The weights come first because building them may throw. The old conditions then still match
    // the old weights, and the next comparison stays correct.
    mWeights = std::make_shared<const Weightfactors>(conditions);
    mConditions = conditions;
}
OPERATION_BOUNDARY("OstralFilter", "SetMeasuringConditions")

StandardFilter OstralFilter::GetIlluFilter(const CVIllumination& illumination) try {
    if (illumination.GetIlluminationType() == IlluminationFxx) {
        const int lamp = illumination.GetFluorescence();
        // The range test must precede Lamp, which would otherwise index outside its array.
        return lamp >= 1 && lamp <= CVIllumination::kNrOfFluorescentLamps ? Lamp(lamp).Copy()
                                                                          : StandardFilter();
    }
    for (const auto& [type, table] : kIlluminants) {
        if (type == illumination.GetIlluminationType()) {
            return table.Copy();
        }
    }
    throw OstralException(kUnsupportedIllumination, Here("OstralFilter"));
}
OPERATION_BOUNDARY("OstralFilter")

StandardFilter OstralFilter::GetObserverFilter(CVObserverTYPE observer, std::size_t axis) try {
    // The observer's value is the row index below, so anything but the two known observers has to
    // be refused first.
    if (observer != ObserverTwoDegree && observer != ObserverTenDegree) {
        throw OstralException("Unsupported Observer type", Here("OstralFilter"));
    }
    return axis < Weightfactors::kNrOfAxes ? kObservers[observer][axis].Copy() : StandardFilter();
}
OPERATION_BOUNDARY("OstralFilter")

}  // namespace Corvane::Ostral::Internals
