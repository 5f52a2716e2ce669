#include <algorithm>

#include "Ostral/Internals/Colorimetry/Components.h"
#include "Ostral/Internals/Colorimetry/OstralCalculator.h"
#include "Ostral/Internals/Weights/LinAlg.h"

namespace Corvane::Ostral::Internals {
namespace {

/// From XYZ to linear RGB with the primaries of EBU Tech 3213. D65 at Y = 100 gives 1 in each channel.
constexpr float aRGBConvMatrix[] = {
    0.03065f,  -0.01394f, -0.00476f,  // R
    -0.00969f, 0.01876f,  0.00042f,   // G
    0.00068f,  -0.00229f, 0.0107f,    // B
};

constexpr double kTransferExponent = 0.45f;

/// The linear value at which each code begins.
using RgbTable = std::array<float, 256>;

RgbTable CreateLookupTableRGB() {
    RgbTable table{};
    for (std::size_t code = 0; code < table.size(); ++code) {
        table[code] = static_cast<float>(std::pow(static_cast<double>(code) / 255, 1 / kTransferExponent));
    }
    return table;
}

/// The last entry that is not above the value; the first if all are.
std::ptrdiff_t SearchRGB(float value, const RgbTable& table) {
    return std::upper_bound(table.begin() + 1, table.end(), value) - table.begin() - 1;
}

Components LookupRGB(const Components& linear) {
    static const RgbTable asRGBLookupTable = CreateLookupTableRGB();
    const auto code = [](float value) { return static_cast<float>(SearchRGB(value, asRGBLookupTable)); };
    return {code(linear[0]), code(linear[1]), code(linear[2])};
}

}  // namespace

bool OstralCalculator::GetVector_CIELab_RGB(const CVColorVector& lab, CVColorVector& result) try {
    CVXYZ xyz;
    if (!GetVector_CIEXYZ(lab, xyz)) {
        return false;
    }
    Components linear;
    LinAlg::MxV(linear.data(), aRGBConvMatrix, &xyz[0], 3, 3, 3);
    Store(result, LookupRGB(linear));
    result.MeasureConditions().SetColorSpace(ColorSpace::RGB);
    return true;
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetVector_RGB(const CVSpectrum& spectrum, CVColorVector& result) try {
    CVLab lab;
    return GetVector_CIELab(spectrum, result.GetMeasureConditions(), lab) &&
           GetVector_CIELab_RGB(lab, result);
}
OPERATION_BOUNDARY("OstralCalculator")

}  // namespace Corvane::Ostral::Internals
