#include "Spectrophotometer/Truth.h"

#include <cmath>

namespace Simulator::Scenes {
namespace {

using Triple = std::array<double, 3>;

constexpr int kFirstNm = 380;
constexpr int kStepNm = 10;

// CIE 15, 380 to 730 nm.
constexpr std::array<Triple, 36> kObserver{{
    {0.0014, 0.0000, 0.0065}, {0.0042, 0.0001, 0.0201}, {0.0143, 0.0004, 0.0679}, {0.0435, 0.0012, 0.2074},
    {0.1344, 0.0040, 0.6456}, {0.2839, 0.0116, 1.3856}, {0.3483, 0.0230, 1.7471}, {0.3362, 0.0380, 1.7721},
    {0.2908, 0.0600, 1.6692}, {0.1954, 0.0910, 1.2876}, {0.0956, 0.1390, 0.8130}, {0.0320, 0.2080, 0.4652},
    {0.0049, 0.3230, 0.2720}, {0.0093, 0.5030, 0.1582}, {0.0633, 0.7100, 0.0782}, {0.1655, 0.8620, 0.0422},
    {0.2904, 0.9540, 0.0203}, {0.4334, 0.9950, 0.0087}, {0.5945, 0.9950, 0.0039}, {0.7621, 0.9520, 0.0021},
    {0.9163, 0.8700, 0.0017}, {1.0263, 0.7570, 0.0011}, {1.0622, 0.6310, 0.0008}, {1.0026, 0.5030, 0.0003},
    {0.8544, 0.3810, 0.0002}, {0.6424, 0.2650, 0.0000}, {0.4479, 0.1750, 0.0000}, {0.2835, 0.1070, 0.0000},
    {0.1649, 0.0610, 0.0000}, {0.0874, 0.0320, 0.0000}, {0.0468, 0.0170, 0.0000}, {0.0227, 0.0082, 0.0000},
    {0.0114, 0.0041, 0.0000}, {0.0058, 0.0021, 0.0000}, {0.0029, 0.0010, 0.0000}, {0.0014, 0.0005, 0.0000},
}};
constexpr std::array<double, 36> kD50{24.49,  29.87, 49.31,  56.51, 60.03, 57.82, 74.82, 87.25,  90.61,
                                      91.37,  95.11, 91.96,  95.72, 96.61, 97.13, 102.1, 100.75, 102.32,
                                      100.00, 97.74, 98.92,  93.50, 97.69, 99.27, 99.04, 95.72,  98.86,
                                      95.67,  98.19, 103.00, 99.13, 87.38, 91.60, 92.89, 76.85,  86.51};

double D50(double nm) {
    return kD50.at(static_cast<std::size_t>((nm - kFirstNm) / kStepNm));
}

/// X, Y and Z as shares of those of the perfect white.
Triple RelativeToWhite(const Spectrum& reflectance, const Spectrum& illuminant) {
    const Triple sample = TrueXyz(Product(reflectance, illuminant));
    const Triple white = TrueXyz(illuminant);
    return {sample[0] / white[0], sample[1] / white[1], sample[2] / white[2]};
}

double Compress(double share) {
    return share > 216.0 / 24389 ? std::cbrt(share) : share * 841 / 108 + 4.0 / 29;
}

}  // namespace

Triple TrueXyz(const Spectrum& light) {
    constexpr double kLumensPerMilliwatt = 0.683;
    Triple xyz{};
    int nm = kFirstNm;
    for (const Triple& response : kObserver) {
        for (std::size_t i = 0; i < xyz.size(); ++i) {
            xyz[i] += kLumensPerMilliwatt * kStepNm * response[i] * light(nm);
        }
        nm += kStepNm;
    }
    return xyz;
}

Triple TrueLab(const Spectrum& reflectance) {
    const auto [x, y, z] = RelativeToWhite(reflectance, D50);
    return {116 * Compress(y) - 16, 500 * (Compress(x) - Compress(y)), 200 * (Compress(y) - Compress(z))};
}

std::array<double, 4> TrueDensities(const Spectrum& reflectance) {
    const double visual = RelativeToWhite(reflectance, Planck(2856))[1];
    return {-std::log10(reflectance(620)), -std::log10(reflectance(530)), -std::log10(reflectance(430)),
            -std::log10(visual)};
}

}  // namespace Simulator::Scenes
