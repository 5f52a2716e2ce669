/*
 * Holds the slower side of a condition set: access by text key, and the extras that live on the
 * heap. A key is looked for in a fixed table of accessors, then as the spectrum type, then among
 * the custom conditions, in the same order for reading and writing. Extras are not changed in
 * place: `ChangeExtras` copies them, changes the copy and swaps the pointer, so other sets that
 * share the old ones keep their values. The process-wide default set is a separate object behind
 * two static functions.
 */
#include "Ostral/CVMeasureConditions.h"

#include <utility>

#include "Ostral/CVSpectrum.h"
#include "Ostral/Internals/Conditions/MeasureConditionTranslator.h"
#include "Ostral/OstralException.h"
#include "Utilities/Tools/NeverDestroyed.h"
#include "Utilities/Tools/SmartPointer.h"

namespace Corvane::Ostral {
namespace {

using Translator = Internals::MeasureConditionTranslator;

constexpr const char* kScope = "CVMeasureConditions";
constexpr std::string_view kCustomSwitchKey = "CustomCondition";
constexpr std::string_view kCustomSwitchOn = "Enable";

/// How one condition is read and written as text.
struct KeyAccess {
    std::string_view key;
    std::string (*get)(const CVMeasureConditions&);
    void (*set)(CVMeasureConditions&, std::string_view);
};

// Getter, setter and parser are template arguments, so the lambdas capture nothing and convert to
// the plain function pointers of `KeyAccess`. The text is parsed before the setter runs, so a
// parser that throws leaves the set as it was.
template <auto Get, auto Set, auto Parse>
constexpr KeyAccess Translated(std::string_view key) {
    return {key,
            [](const CVMeasureConditions& conditions) { return Translator::ToString((conditions.*Get)()); },
            [](CVMeasureConditions& conditions, std::string_view text) { (conditions.*Set)(Parse(text)); }};
}

/// A fact of the instrument: any value is accepted for it, and ignored.
template <const std::string_view& Text>
constexpr KeyAccess Fixed(std::string_view key) {
    return {key, [](const CVMeasureConditions&) { return std::string(Text); },
            [](CVMeasureConditions&, std::string_view) {}};
}

const KeyAccess* FindAccess(std::string_view key) {
    using C = CVMeasureConditions;
    using T = Translator;
    // Static, because the returned pointer refers into this table.
    static constexpr KeyAccess kAccesses[] = {
        Translated<&C::GetIllumination, &C::SetIllumination, T::GetIllumination>(agIlluminationKey),
        Translated<&C::GetObserver, &C::SetObserver, T::GetObserver>(agObserverKey),
        Translated<&C::GetWhiteBase, &C::SetWhiteBase, T::GetWhiteBase>(agWhiteBaseKey),
        Translated<&C::GetDensityStandard, &C::SetDensityStandard, T::GetDensityStandard>(
            agDensityStandardKey),
        Translated<&C::GetDensityFilterMode, &C::SetDensityFilterMode, T::GetDensityFilterMode>(
            agDensityFilterModeKey),
        Translated<&C::GetPhysicalFilter, &C::SetPhysicalFilter, T::GetPhysicalFilter>(agFilterKey),
        Translated<&C::GetColorSpace, &C::SetColorSpace, T::GetColorSpace>(agColorSpaceKey),
        Translated<&C::GetVectorKind, &C::SetVectorKind, T::GetRelativeOrAbsoluteVector>(
            agAbsoluteOrDeltaVectorKey),
        Translated<&C::GetDeltaEFormula, &C::SetDeltaEFormula, T::GetDeltaEFormula>(agDeltaEFormulaKey),
        Fixed<ag36DataPoints>(agNumberOfDataPointsSpectrumKey),
        Fixed<agWavelength730>(agWavelengthSpectrumMaxKey),
        Fixed<agWavelength380>(agWavelengthSpectrumMinKey),
    };
    for (const KeyAccess& access : kAccesses) {
        if (access.key == key) {
            return &access;
        }
    }
    return nullptr;
}

// Created on the first call and changed in place afterwards, so a reference from
// `GetDefaultMeasureConditions` shows later changes too.
CVMeasureConditions& DefaultConditions() {
    static NeverDestroyed<CVMeasureConditions> conditions;
    return *conditions;
}

}  // namespace

struct CVMeasureConditions::Extras {
    SmartPointer<CVSpectrum> userdefinedIllumination;
    std::string spectrumType{agSpectrumRemission};

    /// Entries outlast a spell with the switch off, during which they can be neither read nor written.
    std::map<std::string, std::string, std::less<>> customConditions;

    // The view may point into the map, so it has to be used or copied before these extras are
    // released.
    std::string_view CustomCondition(std::string_view key) const {
        const auto entry = customConditions.find(key);
        return entry == customConditions.end() ? agUndefined : std::string_view(entry->second);
    }

    // The switch is itself an entry of the map, and the comparison is exact: "enable" leaves it
    // off.
    bool CustomConditionsAreEnabled() const { return CustomCondition(kCustomSwitchKey) == kCustomSwitchOn; }
};

// Sets with a null pointer read one common default object. The reference must not be kept across a
// change, which may free the extras it refers to.
const CVMeasureConditions::Extras& CVMeasureConditions::GetExtras() const {
    static NeverDestroyed<Extras> defaults;
    return mExtras ? *mExtras : *defaults;
}

template <typename Change>
void CVMeasureConditions::ChangeExtras(Change change) {
    // The pointer is replaced last, so an exception from the copy or from `change` leaves this set
    // untouched. If A and B share extras and A is changed, A gets its own and B keeps the old
    // ones.
    auto extras = std::make_shared<Extras>(GetExtras());
    change(*extras);
    mExtras = std::move(extras);
}

bool CVMeasureConditions::HasEqualExtras(const CVMeasureConditions& other) const {
    if (GetExtras().spectrumType != other.GetExtras().spectrumType) {
        return false;
    }
    // Two sets without a spectrum pass by the first test, as both pointers are empty. Otherwise
    // both need one before the spectra may be dereferenced. Comparing spectra includes their own
    // conditions, so this can come back to `HasEqualExtras` one level down.
    return SharesUserdefinedIllumination(other) ||
           (HasUserdefinedIllumination() && other.HasUserdefinedIllumination() &&
            GetUserdefinedIllumination() == other.GetUserdefinedIllumination());
}

bool CVMeasureConditions::SharesUserdefinedIllumination(const CVMeasureConditions& other) const {
    return GetExtras().userdefinedIllumination == other.GetExtras().userdefinedIllumination;
}

bool CVMeasureConditions::HasUserdefinedIllumination() const {
    return GetExtras().userdefinedIllumination.IsValid();
}

const CVSpectrum& CVMeasureConditions::GetUserdefinedIllumination() const try {
    // Needs no check of its own, as dereferencing the empty pointer is what throws.
    return *GetExtras().userdefinedIllumination;
}
OPERATION_BOUNDARY(kScope)

void CVMeasureConditions::SetUserdefinedIllumination(const CVSpectrum& spectrum) try {
    // The copy is stored first, so a failure here leaves the illumination as it was.
    // `SetIllumination` then keeps the new spectrum, because the plain `IlluminationUserdefined`
    // is the one value that does not drop it.
    ChangeExtras(
        [&](Extras& extras) { extras.userdefinedIllumination = std::make_shared<CVSpectrum>(spectrum); });
    SetIllumination(Internals::CVIllumination(IlluminationUserdefined));
}
OPERATION_BOUNDARY(kScope)

void CVMeasureConditions::DropUserdefinedIllumination() try {
    // Without this test, a set that has only a spectrum type or custom conditions would copy its
    // extras at every change of illumination.
    if (HasUserdefinedIllumination()) {
        ChangeExtras([](Extras& extras) { extras.userdefinedIllumination = {}; });
    }
}
OPERATION_BOUNDARY(kScope, "SetIllumination")

void CVMeasureConditions::SetMeasureCondition(std::string_view key, std::string_view value) try {
    if (const KeyAccess* access = FindAccess(key)) {
        access->set(*this, value);
    } else if (key == agSpectrumTypeKey) {
        ChangeExtras([&](Extras& extras) { extras.spectrumType = value; });
    } else if (key == kCustomSwitchKey || GetExtras().CustomConditionsAreEnabled()) {
        // The switch key passes even while the switch is off, or it could not be turned on. On a
        // new set a key outside the vocabulary, say "Foo", is refused; after "CustomCondition" is
        // set to "Enable", the same call stores it.
        ChangeExtras([&](Extras& extras) { extras.customConditions[std::string(key)] = value; });
    } else {
        throw OstralException("Modification not supported for key: " + std::string(key), Here(kScope));
    }
}
OPERATION_BOUNDARY(kScope)

void CVMeasureConditions::SetMeasureConditions(const std::map<std::string, std::string>& conditions) try {
    // The map's order matters for custom keys: with the switch still off, "Alpha" comes before
    // "CustomCondition" and is refused, which ends the loop, whereas "Zeta" comes after it and is
    // stored if the switch was set to "Enable".
    for (const auto& [key, value] : conditions) {
        SetMeasureCondition(key, value);
    }
}
OPERATION_BOUNDARY(kScope)

std::string CVMeasureConditions::GetMeasureCondition(std::string_view key) const try {
    if (const KeyAccess* access = FindAccess(key)) {
        return access->get(*this);
    }
    const Extras& extras = GetExtras();
    if (key == agSpectrumTypeKey) {
        return extras.spectrumType;
    }
    // With the switch off this holds for the switch key as well: after it is set to "Disable", it
    // reads as `agUndefined`.
    return std::string(extras.CustomConditionsAreEnabled() ? extras.CustomCondition(key) : agUndefined);
}
OPERATION_BOUNDARY(kScope)

void CVMeasureConditions::SetDefaultMeasureCondition(std::string_view key, std::string_view value) try {
    // Takes the same path as any other set, so the same keys and values are refused.
    DefaultConditions().SetMeasureCondition(key, value);
}
OPERATION_BOUNDARY(kScope)

const CVMeasureConditions& CVMeasureConditions::GetDefaultMeasureConditions() {
    return DefaultConditions();
}

}  // namespace Corvane::Ostral
