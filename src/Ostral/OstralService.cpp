/*
 * Answers colour questions about spectra and colour vectors by picking a calculation from a table
 * or a switch and checking its result. Spectra are routed by the colour space in their conditions,
 * vectors by their source and target space, and differences by the formula in the conditions.
 * Calculations report failure through a false return or a marker value; the colour and difference
 * methods turn these, and results that are not finite, into an `OstralException`. Conversions
 * between vectors to RGB, spectrum reconstruction and differences between vectors go through
 * CIELab.
 */
#include "Ostral/OstralService.h"

#include <algorithm>

#include "Ostral/Internals/Colorimetry/CVColorRenderingIndex.h"
#include "Ostral/Internals/Colorimetry/ColorTemperature.h"
#include "Ostral/Internals/Colorimetry/Components.h"
#include "Ostral/Internals/Colorimetry/Lab2Spec.h"
#include "Ostral/Internals/Colorimetry/OstralCalculator.h"
#include "Ostral/Internals/Conditions/MeasureConditionTranslator.h"
#include "Ostral/OstralException.h"

namespace Corvane::Ostral {
namespace {

using Internals::CVLab;
using Calculator = Internals::OstralCalculator;
using Translator = Internals::MeasureConditionTranslator;

using SpectrumToColor = bool (*)(const CVSpectrum&, const CVMeasureConditions&, CVColorVector&);
using Conversion = bool (*)(const CVColorVector&, CVColorVector&);
using Subtraction = bool (*)(const CVColorVector&, const CVColorVector&, CVColorVector&);

constexpr const char* kCalculationFailed = "OstralCalculator";
// With both parameters left at 0, CMC is calculated with the factors 2 and 1, the usual CMC(2:1).
constexpr float kUsualCmcLightness = 2.0f;

bool IsFinite(const CVColorVector& vector) {
    return Internals::IsFinite(Internals::ComponentsOf(vector));
}

// NaN is unequal to everything, the failure marker included, so the finiteness test has to stand
// beside the comparison.
bool IsDifference(float value) {
    return value != Internals::kDeltaEFailure && std::isfinite(value);
}

ColorSpace SpaceOf(const CVColorVector& vector) {
    return vector.GetMeasureConditions().GetColorSpace();
}

// Zero stands for a parameter left out, so a factor of exactly 0 cannot be asked for.
float OrDefault(float parameter, float usual = 1.0f) {
    return parameter == 0.0f ? usual : parameter;
}

/// RGB codes are finite whatever they come from, so it is the Lab value that has to be checked.
bool LabToRGB(const CVColorVector& lab, CVColorVector& result) {
    return IsFinite(lab) && Calculator::GetVector_CIELab_RGB(lab, result);
}

// Works for sources that `GetVector` can take to CIELab, which are CIELab itself and CIEXYZ. For
// another, such as CIELCh, the nested call throws, and its message names CIELab as the target. The
// recursion ends there, since a CIELab target does not select this function.
bool AnyToRGB(const CVColorVector& vector, CVColorVector& result) {
    return LabToRGB(OstralService::GetVector(vector, ColorSpace::CIELab), result);
}

bool SpectrumToRGB(const CVSpectrum& spectrum, const CVMeasureConditions& conditions, CVColorVector& result) {
    CVLab lab;
    return Calculator::GetVector_CIELab(spectrum, conditions, lab) && LabToRGB(lab, result);
}

// Gives a conversion from CIEXYZ the signature of a spectrum route, so that it fits into
// `kSpectrumRoutes`. The conditions are copied because the intermediate colour has to be CIEXYZ,
// while the caller's conditions name the final space.
template <Conversion FromXYZ>
bool ThroughXYZ(const CVSpectrum& spectrum, const CVMeasureConditions& conditions, CVColorVector& result) {
    CVMeasureConditions forXYZ = conditions;
    forXYZ.SetColorSpace(ColorSpace::CIEXYZ);
    Internals::CVXYZ xyz;
    return Calculator::GetVector_CIEXYZ(spectrum, forXYZ, xyz) && FromXYZ(xyz, result);
}

struct SpectrumRoute {
    ColorSpace target;
    SpectrumToColor calculate;
};

// The type of `calculate` picks the overload that takes a spectrum, since several of these names
// also have one that takes a vector. A space without a row makes `GetVector` throw.
constexpr SpectrumRoute kSpectrumRoutes[] = {
    {ColorSpace::CIELab, Calculator::GetVector_CIELab},
    {ColorSpace::CIELCh, Calculator::GetVector_CIELCh_ab},
    {ColorSpace::CIEXYZ, Calculator::GetVector_CIEXYZ},
    {ColorSpace::CIExyY, Calculator::GetVector_CIExyY},
    {ColorSpace::CIELuv, Calculator::GetVector_CIELuv},
    {ColorSpace::CIELChuv, Calculator::GetVector_CIELCh_uv},
    {ColorSpace::LABcv, Calculator::GetVector_LABcv},
    {ColorSpace::LCHcv, Calculator::GetVector_LCHcv},
    {ColorSpace::CIEuvY1976, ThroughXYZ<Calculator::GetVector_CIEuvY1976>},
    {ColorSpace::CIEuvY1960, ThroughXYZ<Calculator::GetVector_CIEuvY1960>},
    {ColorSpace::HunterLab, Calculator::GetVector_HunterLab},
    {ColorSpace::RxRyRz, Calculator::GetVector_RxRyRz},
    {ColorSpace::RGB, SpectrumToRGB},
};

struct VectorRoute {
    ColorSpace source;
    ColorSpace target;
    Conversion convert;
};

// The search does not chain these steps, so CIEXYZ to CIELCh has no conversion although both
// halves are listed. Some functions serve several pairs, and `GetVector` sets the target space on
// the result itself.
constexpr VectorRoute kVectorRoutes[] = {
    {ColorSpace::CIEXYZ, ColorSpace::CIELab, Calculator::GetVector_CIELab},
    {ColorSpace::CIELab, ColorSpace::CIEXYZ, Calculator::GetVector_CIEXYZ},
    {ColorSpace::CIELab, ColorSpace::CIELCh, Calculator::GetVector_CIELCh_ab},
    {ColorSpace::LABcv, ColorSpace::LCHcv, Calculator::GetVector_CIELCh_ab},
    {ColorSpace::CIELuv, ColorSpace::CIELChuv, Calculator::GetVector_CIELCh_ab},
    {ColorSpace::CIEXYZ, ColorSpace::CIExyY, Calculator::GetVector_CIExyY},
    {ColorSpace::CIEXYZ, ColorSpace::CIEuvY1960, Calculator::GetVector_CIEuvY1960},
    {ColorSpace::CIExyY, ColorSpace::CIEuvY1960, Calculator::GetVector_CIEuvY1960},
    {ColorSpace::CIEXYZ, ColorSpace::CIEuvY1976, Calculator::GetVector_CIEuvY1976},
    {ColorSpace::CIExyY, ColorSpace::CIEuvY1976, Calculator::GetVector_CIEuvY1976},
};

struct DeltaRoute {
    ColorSpace source;
    ColorSpace target;
    Subtraction subtract;
};

// Looked up by source alone, so a second row for the same source would not be reached.
constexpr DeltaRoute kDeltaRoutes[] = {
    {ColorSpace::CIELab, ColorSpace::CIELCh, Calculator::GetVector_DeltaCIELCH_ab},
    {ColorSpace::CIELuv, ColorSpace::CIELChuv, Calculator::GetVector_CIELCH_uv},
    {ColorSpace::LABcv, ColorSpace::LCHcv, Calculator::GetVector_LCHcv_delta},
};

/// In the order of `ColorType`. Violet has no name.
constexpr std::string_view kColorNames[] = {"Magenta", agUndefined,   "Blue",  "Cyan",  "Turquo", "Green",
                                            "Olive",   "YellowGreen", "Beige", "Brown", "Yellow", "Orange",
                                            "Red",     "White",       "Gray",  "Black"};

bool Copy(const CVColorVector& vector, CVColorVector& result) {
    result = vector;
    return true;
}

/// Null when there is none.
Conversion FindConversion(ColorSpace source, ColorSpace target) {
    // Comes first so that RGB to RGB is a plain copy. Through `AnyToRGB` it would fail, as there
    // is no route from RGB to CIELab.
    if (source == target) {
        return Copy;
    }
    for (const VectorRoute& route : kVectorRoutes) {
        if (route.source == source && route.target == target) {
            return route.convert;
        }
    }
    return target == ColorSpace::RGB ? AnyToRGB : nullptr;
}

// The target is text because the overload that takes a name may be given one that matches no
// `ColorSpace`.
std::string NoConversion(ColorSpace source, std::string_view target) {
    return "Conversion not supported from ColorSpace " + Translator::ToString(source) + " to ColorSpace " +
           std::string(target);
}

// CMC uses two of the parameters, CIE94 and CIE2000 all three, and the other formulas ignore them.
// An unlisted formula throws here, whereas the overload for vectors returns the failure marker.
float DifferenceOf(const CVSpectrum& reference, const CVSpectrum& sample,
                   const CVMeasureConditions& conditions, float p1, float p2, float p3) {
    switch (conditions.GetDeltaEFormula()) {
    case DeltaEFormula::CIELab:
        return Calculator::GetDeltaE_CIELAB(reference, sample, conditions);
    case DeltaEFormula::LABcv:
        return Calculator::GetDeltaE_cv(reference, sample, conditions);
    case DeltaEFormula::CIELuv:
        return Calculator::GetDeltaE_CIELUV(reference, sample, conditions);
    case DeltaEFormula::FMCII:
        return Calculator::GetDeltaE_FMCII(reference, sample, conditions);
    case DeltaEFormula::CMC:
        return Calculator::GetDeltaE_CMC(reference, sample, conditions, OrDefault(p1, kUsualCmcLightness),
                                         OrDefault(p2));
    case DeltaEFormula::CIE94:
        return Calculator::GetDeltaE_94(reference, sample, conditions, OrDefault(p1), OrDefault(p2),
                                        OrDefault(p3));
    case DeltaEFormula::CIE2000:
        return Calculator::GetDeltaE_2000(reference, sample, conditions, OrDefault(p1), OrDefault(p2),
                                          OrDefault(p3));
    default:
        throw OstralException("GetDeltaE not supported for DeltaEFormula " +
                                  Translator::ToString(conditions.GetDeltaEFormula()),
                              Here("OstralService", "GetDeltaE(spectra)"));
    }
}

// The formula comes from the conditions of the reference; those of the sample are not consulted
// for it.
float DifferenceOf(const CVColorVector& reference, const CVColorVector& sample, float p1, float p2,
                   float p3) {
    // Vectors are converted inside the chosen case, so an unlisted formula returns the marker
    // before a conversion is tried. The type of `formula` is deduced, so a function passed here
    // must not be overloaded.
    const auto inLab = [&](auto formula, auto... factors) {
        const CVColorVector first = OstralService::GetVector(reference, ColorSpace::CIELab);
        const CVColorVector second = OstralService::GetVector(sample, ColorSpace::CIELab);
        return formula(first, second, factors...);
    };
    switch (reference.GetMeasureConditions().GetDeltaEFormula()) {
    case DeltaEFormula::CIELab:
        return inLab(Internals::EuclideanDistance);
    case DeltaEFormula::CMC:
        return inLab(Internals::CmcDifference, OrDefault(p1, kUsualCmcLightness), OrDefault(p2));
    case DeltaEFormula::CIE94:
        return inLab(Internals::Cie94Difference, OrDefault(p1), OrDefault(p2), OrDefault(p3));
    case DeltaEFormula::CIE2000:
        return inLab(Internals::Cie2000Difference, OrDefault(p1), OrDefault(p2), OrDefault(p3));
    default:
        return Internals::kDeltaEFailure;
    }
}

}  // namespace

CVColorVector OstralService::GetVector(const CVSpectrum& spectrum,
                                       const CVMeasureConditions& conditions) try {
    const ColorSpace space = conditions.GetColorSpace();
    const auto* route = std::ranges::find(kSpectrumRoutes, space, &SpectrumRoute::target);
    if (route == std::end(kSpectrumRoutes)) {
        throw OstralException("GetVector not supported for ColorSpace " + Translator::ToString(space),
                              Here("OstralService"));
    }
    CVColorVector result;
    // A true return alone does not rule out an infinity or NaN among the components, so both are
    // tested.
    if (!route->calculate(spectrum, conditions, result) || !IsFinite(result)) {
        throw OstralException(kCalculationFailed, Here("OstralService"));
    }
    return result;
}
OPERATION_BOUNDARY("OstralService")

CVColorVector OstralService::GetVector(const CVColorVector& vector, ColorSpace target) try {
    const Conversion convert = FindConversion(SpaceOf(vector), target);
    if (convert == nullptr) {
        throw OstralException(NoConversion(SpaceOf(vector), Translator::ToString(target)),
                              Here("OstralService"));
    }
    CVColorVector result;
    if (!convert(vector, result) || !IsFinite(result)) {
        throw OstralException(kCalculationFailed, Here("OstralService"));
    }
    // `GetDeltaVector` and later conversions choose their route by this space, so it must match
    // the components.
    result.MeasureConditions().SetColorSpace(target);
    return result;
}
OPERATION_BOUNDARY("OstralService")

CVColorVector OstralService::GetVector(const CVColorVector& vector, std::string_view target) {
    // The name is checked against the known values before it is translated, so an unknown one is
    // reported as the caller wrote it. This overload has no boundary of its own, but the one it
    // calls does.
    if (std::ranges::find(ygColorSpaceValues, target) == std::end(ygColorSpaceValues)) {
        throw OstralException(NoConversion(SpaceOf(vector), target), Here("OstralService"));
    }
    return GetVector(vector, Translator::GetColorSpace(target));
}

float OstralService::GetDeltaE(const CVSpectrum& reference, const CVSpectrum& sample,
                               const CVMeasureConditions& conditions, float p1, float p2, float p3) try {
    const float difference = DifferenceOf(reference, sample, conditions, p1, p2, p3);
    if (!IsDifference(difference)) {
        throw OstralException(kCalculationFailed, Here("OstralService", "GetDeltaE(spectra)"));
    }
    return difference;
}
OPERATION_BOUNDARY("OstralService", "GetDeltaE(spectra)")

float OstralService::GetDeltaE(const CVColorVector& reference, const CVColorVector& sample, float p1,
                               float p2, float p3) try {
    // LABcv, CIELuv and FMCII work for spectra but come back from this call as the marker, and so
    // end as a failed calculation.
    const float difference = DifferenceOf(reference, sample, p1, p2, p3);
    if (!IsDifference(difference)) {
        throw OstralException(kCalculationFailed, Here("OstralService", "GetDeltaE(Lab)"));
    }
    return difference;
}
OPERATION_BOUNDARY("OstralService", "GetDeltaE(Lab)")

CVColorVector OstralService::GetDeltaVector(const CVColorVector& first, const CVColorVector& second) try {
    const auto* route = std::ranges::find(kDeltaRoutes, SpaceOf(first), &DeltaRoute::source);
    CVColorVector result;
    // The order of the tests matters: `route` may be dereferenced only once it is known not to be
    // the end of the table. Two CIELab vectors give a difference labelled CIELCh; a CIELab and a
    // CIELuv vector are refused, as components of different spaces cannot be subtracted.
    if (route == std::end(kDeltaRoutes) || SpaceOf(second) != SpaceOf(first) ||
        !route->subtract(first, second, result) || !IsFinite(result)) {
        throw OstralException(kCalculationFailed, Here("OstralService"));
    }
    result.MeasureConditions().SetColorSpace(route->target);
    return result;
}
OPERATION_BOUNDARY("OstralService")

float OstralService::GetMetamery(const CVSpectrum& reference, const CVSpectrum& sample,
                                 const CVMeasureConditions& referenceConditions,
                                 const CVMeasureConditions& testConditions) try {
    const float index = Calculator::GetMetamery(reference, sample, referenceConditions, testConditions);
    if (!IsDifference(index)) {
        throw OstralException(kCalculationFailed, Here("OstralService"));
    }
    return index;
}
OPERATION_BOUNDARY("OstralService")

std::string OstralService::GetColorType(const CVSpectrum& spectrum) try {
    const Internals::ColorType type = Calculator::GetColorType(spectrum);
    // The undefined type is answered without indexing the table. The entry for violet gives the
    // same text, so callers cannot tell the two apart.
    return std::string(type == Internals::ColorTypeUndefined ? agUndefined : kColorNames[type]);
}
OPERATION_BOUNDARY("OstralService")

float OstralService::GetColorTemperature(const CVSpectrum& spectrum) try {
    return Internals::ColorTemperature::GetColorTemperature(spectrum);
}
OPERATION_BOUNDARY("OstralService")

bool OstralService::GetColorRenderingIndex(const CVSpectrum& spectrum, float& index,
                                           std::string& reference) try {
    bool valid = false;
    // `index` is assigned even when the calculation turns out not to be valid, so callers may use
    // it only after a true return.
    index = static_cast<float>(Internals::CVColorRenderingIndex::CalcCRI(spectrum, valid, reference));
    return valid;
}
OPERATION_BOUNDARY("OstralService")

CVSpectrum OstralService::GetSpectrum(const CVColorVector& vector) try {
    constexpr double kTolerance = 0.1;
    constexpr int kMaxIterations = 1000;
    CVSpectrum spectrum;
    // The vector needs a way to CIELab, so CIEXYZ and CIELab work and other spaces throw in
    // `GetVector`. A search that does not succeed within this tolerance and iteration limit is
    // reported as out of range.
    if (!Internals::Lab2Spec::GetSpectrum(GetVector(vector, ColorSpace::CIELab), spectrum, kTolerance,
                                          /*useCie94=*/false, kMaxIterations)) {
        throw OstralException("OstralCalculator: Conversion out of Range", Here("OstralService"));
    }
    return spectrum;
}
OPERATION_BOUNDARY("OstralService")

std::vector<std::string> OstralService::GetSupportedValues(std::string_view key) try {
    return CVMeasureConditions::GetSupportedValues(key);
}
OPERATION_BOUNDARY("OstralService")

}  // namespace Corvane::Ostral
