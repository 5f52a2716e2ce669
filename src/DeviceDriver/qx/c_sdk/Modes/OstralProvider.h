#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "Ostral/CVSpectrum.h"
#include "qxC/qx_c_sdk.h"

namespace OrvixSDK {

/// The colorimetric conditions and the substrate of one mode, and what a spectrum amounts to under them.
class OstralProvider {
public:
    using Spectrum = std::span<const float>;

    /// The order in which hosts get densities. Densitometry's own puts black first.
    using DensityFilters = std::array<std::string_view, QX_DENSITIES_SIZE>;

    struct Density {
        float value;
        std::string filter;  ///< The filter mode or, for "Auto", its choice.
    };

    struct Densities {
        std::array<float, QX_DENSITIES_SIZE> values;
        std::string_view automaticFilter;
    };

    OstralProvider();

    std::string GetCondition(std::string_view key) const;
    void SetCondition(std::string_view key, std::string_view value);
    bool ChoosesDensityFilter() const;

    /// With the white base "Paper" it refers to the process-wide paper white, not to this substrate.
    std::array<float, QX_TRISTIMULUS_SIZE> GetTristimulus(Spectrum values) const;

    /// Reads a spectrum, which also becomes the process-wide paper white.
    void SetDensitySubstrat(const float* spectrum);

    // With the white base "Paper" these make the substrate the paper white again, or are `QX_NoSubstrateSet`.
    Density GetDensity(Spectrum values) const;
    Densities GetDensities(Spectrum values) const;

    static const DensityFilters& GetPossibleDensityFilters();

    /// The number of filters for a name that is none of them.
    static std::int32_t GetDensityFilterIndex(std::string_view filter);

private:
    static Corvane::Ostral::CVSpectrum AsCVSpectrum(Spectrum values) {
        return Corvane::Ostral::CVSpectrum(values);
    }

    void ApplyWhiteBase() const;

    Corvane::Ostral::CVSpectrum mSubstrate;
    Corvane::Ostral::CVMeasureConditions mConditions;
};

}  // namespace OrvixSDK
