/*
 * Translates between the exact texts of measure conditions and their enumeration values, with one
 * constant table for each enumeration that serves both directions. Reading goes through `Parse`,
 * which throws when no entry matches, and writing goes through `Print`, which falls back to the
 * undefined text. Illuminations take a longer path, because lamps and daylight carry a number
 * behind a prefix: the table is tried first, then the prefixes. Nothing is kept between calls.
 */
#include "Ostral/Internals/Conditions/MeasureConditionTranslator.h"

#include <array>
#include <optional>
#include <stdexcept>

#include "Ostral/OstralException.h"
#include "Ostral/Vocabulary.h"
#include "Utilities/Tools/LexicalCast.h"

namespace Corvane::Ostral::Internals {
namespace {

constexpr const char* kScope = "MeasureConditionTranslator";
// `ToString` writes this whole, while reading uses its first character to recognise daylight and
// its length, 17, to find where the number starts.
constexpr std::string_view kDaylightPrefix = "Dxx, Temperature:";

template <typename Value>
struct Name {
    Value value;
    // A view that owns nothing, so the characters must live as long as the table does.
    std::string_view text;
};

/// For an enumeration that counts along a value list, its last entry "Undefined" included.
template <typename Value, std::size_t N>
constexpr std::array<Name<Value>, N> NamesByPosition(const std::string_view (&texts)[N]) {
    // Ties the number of texts to the enumeration, so a text added on one side alone does not
    // compile. The order is not checked: two texts exchanged in the list would silently exchange
    // their values.
    static_assert(static_cast<std::size_t>(Value::Undefined) == N - 1);
    std::array<Name<Value>, N> names{};
    for (std::size_t i = 0; i < N; ++i) {
        names[i] = {static_cast<Value>(i), texts[i]};
    }
    return names;
}

constexpr auto kVectorKinds = NamesByPosition<VectorKind>(ygAbsoluteOrDeltaVectorValues);
constexpr auto kColorSpaces = NamesByPosition<ColorSpace>(ygColorSpaceValues);
constexpr auto kDeltaEFormulas = NamesByPosition<DeltaEFormula>(ygDeltaEFormulaValues);

// Written as pairs, so the order of the enumeration does not matter here. `IlluminationDxx` and
// `IlluminationFxx` are absent because their texts need a number; `ParseIllumination` and
// `ToString` treat them separately.
constexpr Name<CVIlluminationTYPE> kIlluminations[] = {
    {IlluminationA, agIlluminationA},
    {IlluminationB, agIlluminationB},
    {IlluminationC, agIlluminationC},
    {IlluminationD75, agIlluminationD75},
    {IlluminationD65, agIlluminationD65},
    {IlluminationD55, agIlluminationD55},
    {IlluminationD50, agIlluminationD50},
    {IlluminationF2, "F2"},
    {IlluminationF7, "F7"},
    {IlluminationF11, "F11"},
    {IlluminationUserdefined, agIlluminationUserdefined},
    {IlluminationEmission, agIlluminationEmission},
    {IlluminationUndefined, agUndefined},
};

constexpr Name<CVObserverTYPE> kObservers[] = {
    {ObserverTwoDegree, agObserverTwoDegree},
    {ObserverTenDegree, agObserverTenDegree},
    {ObserverUndefined, agUndefined},
};

constexpr Name<CVWhiteBaseTYPE> kWhiteBases[] = {
    {WhiteBaseAbsolute, agWhiteBaseAbsolute},
    {WhiteBasePaper, agWhiteBasePaper},
    {WhiteBaseAutomatic, agWhiteBaseAutomatic},
    {WhiteBaseUndefined, agUndefined},
};

constexpr Name<CVDensityStdTYPE> kDensityStandards[] = {
    {DensityStdDIN, agDensityStandardDIN},     {DensityStdDINNB, agDensityStandardDINNB},
    {DensityStdANSIA, agDensityStandardANSIA}, {DensityStdANSIE, agDensityStandardANSIE},
    {DensityStdANSII, agDensityStandardANSII}, {DensityStdANSIT, agDensityStandardANSIT},
    {DensityStdSPI, agDensityStandardSPI},     {DensityStdUser, agDensityStandardUser},
    {DensityStdUndefined, agUndefined},
};

constexpr Name<DensityFilterModeTYPE> kDensityFilterModes[] = {
    {DensityFilterModeBlack, agDensityFilterModeBlack},
    {DensityFilterModeCyan, agDensityFilterModeCyan},
    {DensityFilterModeMagenta, agDensityFilterModeMagenta},
    {DensityFilterModeYellow, agDensityFilterModeYellow},
    {DensityFilterModeMax, agDensityFilterModeMax},
    {DensityFilterModeAuto, agDensityFilterModeAuto},
    {DensityFilterModeUndefined, agUndefined},
};

constexpr Name<CVPhysicalFilterTYPE> kPhysicalFilters[] = {
    {PhysicalFilterNo, agFilterNo},
    {PhysicalFilterPol, agFilterPol},
    {PhysicalFilterD65, agFilterD65},
    {PhysicalFilterUVCut, agFilterUVCut},
    {PhysicalFilterLastSelectable, agFilterLastSelectable},
    {PhysicalFilterCustom, agFilterCustom},
    {PhysicalFilterCalCheck, agFilterCalCheck},
    {PhysicalFilterND0, agFilterND0},
    {PhysicalFilterUndefined, agUndefined},
};

// Compares the whole text, case included, and the first match wins. No match is an empty result
// and not an exception, so that `ParseIllumination` can go on to the prefixes. The `decltype` of
// the plain member access gives its declared type, without a const or a reference.
template <typename Names>
auto FindValue(const Names& names, std::string_view text) -> std::optional<decltype(names[0].value)> {
    for (const auto& name : names) {
        if (name.text == text) {
            return name.value;
        }
    }
    return std::nullopt;
}

// The last two parameters are meant to be left out: their defaults are evaluated where `Parse` is
// called, so the exception names the translator function and its line. A helper put between them
// would be reported instead.
template <typename Names>
auto Parse(const Names& names, std::string_view text, const char* complaint,
           const char* operation = __builtin_FUNCTION(), int line = __builtin_LINE()) {
    if (const auto value = FindValue(names, text)) {
        return *value;
    }
    // The complaint follows the text directly, which is why each one starts with a space.
    throw OstralException(std::string(text) + complaint, Here(kScope, operation, __builtin_FILE(), line));
}

// A value outside the table is no error here, unlike an unknown text in `Parse`.
template <typename Names, typename Value>
std::string Print(const Names& names, Value value) {
    for (const auto& name : names) {
        if (name.value == value) {
            return std::string(name.text);
        }
    }
    return std::string(agUndefined);
}

// Expects a text that starts with `agIlluminationFxx`, which the caller has checked. A number
// outside the lamps, as in "F13", gives an empty result, which `GetIllumination` turns into its
// own complaint.
std::optional<CVIllumination> ParseLamp(std::string_view text) {
    const int lamp = lexical_cast<std::uint16_t>(text.substr(agIlluminationFxx.size()));
    // Must precede the narrowing to 8 bits below, where 258 would turn into lamp 2.
    if (lamp < 1 || lamp > CVIllumination::kNrOfFluorescentLamps) {
        return std::nullopt;
    }
    CVIllumination illumination(IlluminationFxx);
    illumination.SetFluorescence(static_cast<std::uint8_t>(lamp));
    return illumination;
}

/// Only the length of the prefix counts, not its spelling.
std::optional<CVIllumination> ParseDaylight(std::string_view text) {
    // "D60" has 3 characters, fewer than the 17 of the prefix, so it ends in this exception and
    // not in an empty result.
    if (text.size() < kDaylightPrefix.size()) {
        // Hosts see this message, so it does not vary with the toolchain.
        throw std::out_of_range("basic_string::substr");
    }
    // "Dxx, Temperature:6500" leaves "6500". Reading it as unsigned lets 40000 reach the range
    // check and be refused as an invalid type, whereas 70000 already fails in the conversion.
    const int kelvins = lexical_cast<std::uint16_t>(text.substr(kDaylightPrefix.size()));
    if (kelvins < CVIllumination::kMinColorTemperature || kelvins > CVIllumination::kMaxColorTemperature) {
        return std::nullopt;
    }
    CVIllumination illumination(IlluminationDxx);
    // The upper limit of 32767 is also the largest value of this type, so the cast loses nothing
    // after the check above.
    illumination.SetColorTemperature(static_cast<std::int16_t>(kelvins));
    return illumination;
}

std::optional<CVIllumination> ParseIllumination(std::string_view text) {
    // The table has to come first: "F2" gives `IlluminationF2`, while "F3", which has no entry,
    // becomes `IlluminationFxx` with lamp 3.
    if (const auto type = FindValue(kIlluminations, text)) {
        return CVIllumination(*type);
    }
    if (text.starts_with(agIlluminationFxx)) {
        return ParseLamp(text);
    }
    // Only the first character is tested, so an unknown text with a leading "D" goes to
    // `ParseDaylight` and may throw there.
    return text.starts_with(kDaylightPrefix.front()) ? ParseDaylight(text) : std::nullopt;
}

}  // namespace

CVIllumination MeasureConditionTranslator::GetIllumination(std::string_view text) try {
    if (const auto illumination = ParseIllumination(text)) {
        return *illumination;
    }
    // Reached only for an empty result. Exceptions from the number conversion or the length check
    // skip this line and go straight to the boundary below.
    throw OstralException(std::string(text) + " is not a valid illuminationtype", Here(kScope));
}
// A function whose body is a `try` block must be followed by a handler, and this macro supplies
// it. A new function in this style needs both.
OPERATION_BOUNDARY(kScope)

CVObserverTYPE MeasureConditionTranslator::GetObserver(std::string_view text) try {
    return Parse(kObservers, text, " is not a valid observertype");
}
OPERATION_BOUNDARY(kScope)

CVWhiteBaseTYPE MeasureConditionTranslator::GetWhiteBase(std::string_view text) try {
    return Parse(kWhiteBases, text, " is not a valid whitespacetype");
}
OPERATION_BOUNDARY(kScope)

CVDensityStdTYPE MeasureConditionTranslator::GetDensityStandard(std::string_view text) try {
    return Parse(kDensityStandards, text, " is not a valid density standard type");
}
OPERATION_BOUNDARY(kScope)

DensityFilterModeTYPE MeasureConditionTranslator::GetDensityFilterMode(std::string_view text) try {
    return Parse(kDensityFilterModes, text, " is not a valid density filter mode");
}
OPERATION_BOUNDARY(kScope)

CVPhysicalFilterTYPE MeasureConditionTranslator::GetPhysicalFilter(std::string_view text) try {
    return Parse(kPhysicalFilters, text, " is not a valid physical filter");
}
OPERATION_BOUNDARY(kScope)

VectorKind MeasureConditionTranslator::GetRelativeOrAbsoluteVector(std::string_view text) try {
    return Parse(kVectorKinds, text, " is not valid for absolute or relative vectors");
}
OPERATION_BOUNDARY(kScope)

ColorSpace MeasureConditionTranslator::GetColorSpace(std::string_view text) try {
    return Parse(kColorSpaces, text, " is not a valid color space");
}
OPERATION_BOUNDARY(kScope)

DeltaEFormula MeasureConditionTranslator::GetDeltaEFormula(std::string_view text) try {
    return Parse(kDeltaEFormulas, text, " is not a valid delta E formula");
}
OPERATION_BOUNDARY(kScope)

std::string MeasureConditionTranslator::ToString(const CVIllumination& illumination) try {
    // The two numbered types have no entry in the table, so without their own cases they would
    // print as undefined and lose the number.
    switch (illumination.GetIlluminationType()) {
    case IlluminationDxx:
        // The same form that `ParseDaylight` reads: 6500 K gives "Dxx, Temperature:6500".
        return std::string(kDaylightPrefix) + lexical_cast<std::string>(illumination.GetColorTemperature());
    case IlluminationFxx:
        return std::string(agIlluminationFxx) + lexical_cast<std::string>(illumination.GetFluorescence());
    default:
        return Print(kIlluminations, illumination.GetIlluminationType());
    }
}
OPERATION_BOUNDARY(kScope)

std::string MeasureConditionTranslator::ToString(CVObserverTYPE observer) try {
    return Print(kObservers, observer);
}
OPERATION_BOUNDARY(kScope)

std::string MeasureConditionTranslator::ToString(CVWhiteBaseTYPE whiteBase) try {
    return Print(kWhiteBases, whiteBase);
}
OPERATION_BOUNDARY(kScope)

std::string MeasureConditionTranslator::ToString(CVDensityStdTYPE standard) try {
    return Print(kDensityStandards, standard);
}
OPERATION_BOUNDARY(kScope)

std::string MeasureConditionTranslator::ToString(DensityFilterModeTYPE mode) try {
    return Print(kDensityFilterModes, mode);
}
OPERATION_BOUNDARY(kScope)

std::string MeasureConditionTranslator::ToString(CVPhysicalFilterTYPE filter) try {
    return Print(kPhysicalFilters, filter);
}
OPERATION_BOUNDARY(kScope)

std::string MeasureConditionTranslator::ToString(VectorKind kind) try { return Print(kVectorKinds, kind); }
OPERATION_BOUNDARY(kScope)

std::string MeasureConditionTranslator::ToString(ColorSpace space) try { return Print(kColorSpaces, space); }
OPERATION_BOUNDARY(kScope)

std::string MeasureConditionTranslator::ToString(DeltaEFormula formula) try {
    // The undefined formula prints as the last text of its list, and a number beyond the list as
    // `agUndefined`.
    return Print(kDeltaEFormulas, formula);
}
OPERATION_BOUNDARY(kScope)

}  // namespace Corvane::Ostral::Internals
