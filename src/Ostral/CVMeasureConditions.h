#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Ostral/ConditionTypes.h"
#include "Ostral/Internals/Conditions/CVIllumination.h"
#include "Ostral/Vocabulary.h"

namespace Corvane::Ostral {

class CVSpectrum;

/// How a spectrum was measured and how it is to be evaluated. A value of a few words: making and copying it
/// never allocates. Calculations use the typed operations; those by key are for the texts of a host.
class CVMeasureConditions {
public:
    /// Leaves the custom conditions out, and compares user-defined illuminations by value.
    bool operator==(const CVMeasureConditions& other) const {
        return mSettings == other.mSettings && (mExtras == other.mExtras || HasEqualExtras(other));
    }

    const Internals::CVIllumination& GetIllumination() const { return mSettings.illumination; }
    CVPhysicalFilterTYPE GetPhysicalFilter() const { return mSettings.physicalFilter; }
    CVObserverTYPE GetObserver() const { return mSettings.observer; }
    CVWhiteBaseTYPE GetWhiteBase() const { return mSettings.whiteBase; }
    CVDensityStdTYPE GetDensityStandard() const { return mSettings.densityStandard; }
    DensityFilterModeTYPE GetDensityFilterMode() const { return mSettings.densityFilterMode; }
    ColorSpace GetColorSpace() const { return mSettings.colorSpace; }
    DeltaEFormula GetDeltaEFormula() const { return mSettings.deltaEFormula; }
    VectorKind GetVectorKind() const { return mSettings.vectorKind; }

    bool IsEmission() const { return GetIllumination() == Internals::CVIllumination(IlluminationEmission); }

    void SetPhysicalFilter(CVPhysicalFilterTYPE filter) { mSettings.physicalFilter = filter; }
    void SetObserver(CVObserverTYPE observer) { mSettings.observer = observer; }
    void SetWhiteBase(CVWhiteBaseTYPE whiteBase) { mSettings.whiteBase = whiteBase; }
    void SetDensityStandard(CVDensityStdTYPE standard) { mSettings.densityStandard = standard; }
    void SetDensityFilterMode(DensityFilterModeTYPE mode) { mSettings.densityFilterMode = mode; }
    void SetColorSpace(ColorSpace space) { mSettings.colorSpace = space; }
    void SetDeltaEFormula(DeltaEFormula formula) { mSettings.deltaEFormula = formula; }
    void SetVectorKind(VectorKind kind) { mSettings.vectorKind = kind; }

    /// Takes over the physical filter, and nothing else.
    void SetPhysMeasCond(const CVMeasureConditions& other) { SetPhysicalFilter(other.GetPhysicalFilter()); }

    /// Any value but the plain `IlluminationUserdefined` drops the user-defined spectrum.
    void SetIllumination(Internals::CVIllumination illumination) {
        if (mExtras && illumination != Internals::CVIllumination(IlluminationUserdefined)) {
            DropUserdefinedIllumination();
        }
        mSettings.illumination = illumination;
    }

    /// Selects "Userdefined" with a copy of the spectrum, which copies of this set then share.
    void SetUserdefinedIllumination(const CVSpectrum& spectrum);

    /// Throws `NullPointerException` when there is none. Valid while any set shares it.
    const CVSpectrum& GetUserdefinedIllumination() const;
    bool HasUserdefinedIllumination() const;

    /// Whether the tristimulus weights of one set serve the other: the same illumination and observer, and
    /// the very same user-defined spectrum, not just an equal one.
    bool SharesWeightsWith(const CVMeasureConditions& other) const {
        return GetIllumination() == other.GetIllumination() && GetObserver() == other.GetObserver() &&
               (mExtras == other.mExtras || SharesUserdefinedIllumination(other));
    }

    /// Throws, with the set unchanged, for a value that the key does not take. Keys outside the vocabulary
    /// are refused with `OstralException` unless "CustomCondition" is set to "Enable".
    void SetMeasureCondition(std::string_view key, std::string_view value);

    /// In the order of the keys. A refusal leaves the entries before it applied.
    void SetMeasureConditions(const std::map<std::string, std::string>& conditions);

    /// "Undefined" for a key without a value.
    std::string GetMeasureCondition(std::string_view key) const;

    /// Changes the one process-wide default set. New sets do not start from it. Not thread-safe.
    static void SetDefaultMeasureCondition(std::string_view key, std::string_view value);
    static const CVMeasureConditions& GetDefaultMeasureConditions();

    /// The values offered for a key, or the element names for "ColorSpaceDescription." and a colour space.
    /// Empty for any other key.
    static const std::vector<std::string>& GetSupportedValues(std::string_view key);

    /// The name of a component in this set's colour space and vector kind; "" when there is no such one.
    std::string GetElementName(int component) const;

private:
    struct Settings {
        Internals::CVIllumination illumination{IlluminationD65};
        CVObserverTYPE observer = ObserverTwoDegree;
        CVPhysicalFilterTYPE physicalFilter = PhysicalFilterNo;
        CVWhiteBaseTYPE whiteBase = WhiteBaseAutomatic;
        CVDensityStdTYPE densityStandard = DensityStdDIN;
        DensityFilterModeTYPE densityFilterMode = DensityFilterModeAuto;
        ColorSpace colorSpace = ColorSpace::CIELab;
        DeltaEFormula deltaEFormula = DeltaEFormula::CIELab;
        VectorKind vectorKind = VectorKind::Absolute;

        bool operator==(const Settings& other) const = default;
    };

    /// What needs the heap and is seldom set: user-defined spectrum, spectrum type and custom conditions.
    struct Extras;

    const Extras& GetExtras() const;
    template <typename Change>
    void ChangeExtras(Change change);
    bool HasEqualExtras(const CVMeasureConditions& other) const;
    bool SharesUserdefinedIllumination(const CVMeasureConditions& other) const;
    void DropUserdefinedIllumination();

    Settings mSettings;

    // Null for the defaults; shared by copies and replaced on a change. It has to stay the last member: the
    // source of an assignment may be the conditions of the very spectrum that this pointer keeps alive.
    std::shared_ptr<const Extras> mExtras;
};

}  // namespace Corvane::Ostral
