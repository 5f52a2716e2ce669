// The operations of CVMeasureConditions that look the vocabulary up by text.

#include "Ostral/CVMeasureConditions.h"
#include "Utilities/Exceptions/OperationBoundary.h"
#include "Utilities/Tools/NeverDestroyed.h"

namespace Corvane::Ostral {
namespace {

struct NamedList {
    std::string_view name;
    const std::string_view* values;  // ends with "Undefined"
};

constexpr NamedList kValuesByKey[] = {
    {agIlluminationKey, ygIlluminationValues},
    {agObserverKey, ygObserverValues},
    {agWhiteBaseKey, ygWhiteBaseValues},
    {agDensityStandardKey, ygDensityStandardValues},
    {agDensityFilterModeKey, ygDensityFilterModeValues},
    {agColorSpaceKey, ygColorSpaceValues},
    {agDeltaEFormulaKey, ygDeltaEFormulaValues},
    {agFilterKey, ygFilterValues},
    {agSpectrumTypeKey, ygSpectrumTypeValues},
    {agNumberOfDataPointsSpectrumKey, ygNumberOfDataPointsSpectrumValues},
    {agWavelengthSpectrumMaxKey, ygWavelengthSpectrumMaxValues},
    {agWavelengthSpectrumMinKey, ygWavelengthSpectrumMinValues},
    {agAbsoluteOrDeltaVectorKey, ygAbsoluteOrDeltaVectorValues},
};

// A colour space without a row here has no element names, and GetElementName returns empty text
// for it.
constexpr NamedList kElementNamesByColorSpace[] = {
    {agColorSpaceCIELab, ygElementNamesCIELab},
    {agColorSpaceCIELCh, ygElementNamesCIELCh},
    {agColorSpaceCIELuv, ygElementNamesCIELuv},
    {agColorSpaceCIELChuv, ygElementNamesCIELChuv},
    {agColorSpaceCIEuvY1960, ygElementNamesCIEuvY1960},
    {agColorSpaceCIEuvY1976, ygElementNamesCIEuvY1976},
    {agColorSpaceCIEXYZ, ygElementNamesCIEXYZ},
    {agColorSpaceCIExyY, ygElementNamesCIExyY},
    {agColorSpaceHunterLab, ygElementNamesHunterLab},
    {agColorSpaceRxRyRz, ygElementNamesRxRyRz},
    {agColorSpaceLABcv, ygElementNamesLABcv},
    {agColorSpaceLCHcv, ygElementNamesLCHcv},
    {agColorSpaceRGB, ygElementNamesRGB},
    {agColorSpaceCMYK, ygElementNamesCMYK},
};

// Turns "CIELab" into "ColorSpaceDescription.CIELab", so that the element names can share one map
// with the condition values.
std::string ElementNamesKey(std::string_view colorSpace) {
    return std::string(agColorSpaceDescription).append(".").append(colorSpace);
}

/// The registry of supported values. It never changes once it is made.
class Initialisator {
public:
    Initialisator() {
        for (const auto& [key, values] : kValuesByKey) {
            AddType(key, values);
        }
        for (const auto& [colorSpace, names] : kElementNamesByColorSpace) {
            AddType(ElementNamesKey(colorSpace), names);
        }
    }

    // An unknown key gives the shared empty vector, so the returned reference stays valid for as
    // long as the registry does.
    const std::vector<std::string>& Find(std::string_view key) const {
        const auto entry = mSupportedTypes.find(key);
        return entry == mSupportedTypes.end() ? mNone : entry->second;
    }

private:
    void AddType(std::string_view key, const std::string_view* values) {
        // Leaves "Undefined" out: the range ends at its index, so the observers yield two strings.
        // If a key came twice, the first list would stay.
        mSupportedTypes.try_emplace(std::string(key), values, values + GetArrayLength(values));
    }

    // `std::less<>` lets Find search by string_view without building a std::string.
    std::map<std::string, std::vector<std::string>, std::less<>> mSupportedTypes;
    std::vector<std::string> mNone;
};

}  // namespace

const std::vector<std::string>& CVMeasureConditions::GetSupportedValues(std::string_view key) try {
    // Built by the first call; C++ makes other threads wait until that is done.
    static NeverDestroyed<Initialisator> registry;
    return registry->Find(key);
}
// Supplies the handler that the function try block needs, so it has to follow the closing brace.
OPERATION_BOUNDARY("CVMeasureConditions")

std::string CVMeasureConditions::GetElementName(int component) const try {
    const auto& names = GetSupportedValues(ElementNamesKey(GetMeasureCondition(agColorSpaceKey)));
    const int nrOfComponents = static_cast<int>(names.size()) / 2;
    // An unknown colour space has an empty list, so no component passes this check.
    if (component < 0 || component >= nrOfComponents) {
        return {};
    }
    // The delta names fill the second half. For CIELab, 6 names make 3 components, so component 1
    // is entry 1, "a*", or in a delta vector entry 4, "delta a*".
    return names[GetVectorKind() == VectorKind::Delta ? nrOfComponents + component : component];
}
OPERATION_BOUNDARY("CVMeasureConditions")

}  // namespace Corvane::Ostral
