#include "Ostral/Internals/Colorimetry/DifferenceFormulas.h"

#include <numbers>

#include "Ostral/Internals/Colorimetry/Components.h"
#include "Ostral/Internals/Colorimetry/OstralCalculator.h"

namespace Corvane::Ostral::Internals {
namespace {

constexpr double kPi = std::numbers::pi;

double Cosine(double degrees) {
    return std::cos(OstralCalculator::DegToRad(degrees));
}

/// The length of (ΔL, ΔC, ΔH), each in units of its own tolerance.
float WeightedDistance(const CVColorVector& reference, const CVColorVector& sample, const Components& units) {
    const Components delta = PolarDelta(reference, sample);
    return std::sqrt(Square(delta[0] / units[0]) + Square(delta[1] / units[1]) + Square(delta[2] / units[2]));
}

/// The cone responses of FMC II.
struct Cones {
    explicit Cones(const CVColorVector& xyz)
        : p(static_cast<float>(0.724 * xyz[0] + 0.382 * xyz[1] - 0.098 * xyz[2])),
          q(static_cast<float>(-0.48 * xyz[0] + 1.37 * xyz[1] + 0.1276 * xyz[2])),
          s(static_cast<float>(0.686 * xyz[2])) {}

    float p;
    float q;
    float s;
};

/// The term that CIEDE2000 fades its corrections with: 0 for neutral colours, towards 1 for strong ones.
double ChromaShare(double chroma) {
    constexpr double k25ToThe7th = 6103515625.0;
    const double power = Square(chroma * chroma * chroma) * chroma;
    return std::sqrt(power / (power + k25ToThe7th));
}

/// C' and h' of CIEDE2000. The hue is kept as an angle below 180° and whether half a turn is added to it, so
/// that opposite hues lie exactly 180° apart: the formula counts that as at most 180°, and rounding must not
/// decide the mean hue and the sign of ΔH'.
struct StretchedPolar {
    StretchedPolar(double a, double b)
        : chroma(std::sqrt(a * a + b * b)),
          halfTurn(b < 0 || (b == 0 && a < 0)),
          angle(a == 0 && b == 0 ? 0 : std::atan2(halfTurn ? -b : b, halfTurn ? -a : a) * (180 / kPi)) {}

    /// From 0 to 360.
    double Degrees() const { return angle + (halfTurn ? 180 : 0); }

    double chroma;
    bool halfTurn;
    double angle;
};

/// h2' - h1' in degrees, from -360 to 360.
double HueDifference(const StretchedPolar& first, const StretchedPolar& second) {
    const double turns = (second.halfTurn ? 180.0 : 0.0) - (first.halfTurn ? 180.0 : 0.0);
    return (second.angle - first.angle) + turns;
}

/// Δh', the shorter way round.
double HueStep(double difference) {
    if (difference > 180) {
        return difference - 360;
    }
    return difference < -180 ? difference + 360 : difference;
}

/// Half-way along the shorter way round, in degrees from 0 to 360.
double MeanHue(const StretchedPolar& first, const StretchedPolar& second, double difference) {
    const double sum = first.Degrees() + second.Degrees();
    if (std::abs(difference) <= 180) {
        return sum / 2;
    }
    return (sum < 360 ? sum + 360 : sum - 360) / 2;
}

/// T of CIEDE2000.
double HueDependence(double hue) {
    return 1 - 0.17 * Cosine(hue - 30) + 0.24 * Cosine(2 * hue) + 0.32 * Cosine(3 * hue + 6) -
           0.2 * Cosine(4 * hue - 63);
}

/// R_T of CIEDE2000, which tilts the tolerance ellipses of the blues.
double Rotation(double chroma, double hue) {
    const double angle = 30 * std::exp(-Square((hue - 275) / 25));
    return -std::sin(OstralCalculator::DegToRad(2 * angle)) * 2 * ChromaShare(chroma);
}

}  // namespace

float EuclideanDistance(const CVColorVector& reference, const CVColorVector& sample) {
    CVColorVector difference = reference;
    difference -= sample;
    return difference.Length();
}

float Fmc2Difference(const CVColorVector& reference, const CVColorVector& sample) {
    const Cones first(reference);
    const Cones second(sample);
    const float y = reference[1];
    const float norm = first.p * first.p + first.q * first.q;
    if (!(norm > 0.0f && (y > 0.0f || reference[2] > 0.0f))) {
        return kDeltaEFailure;
    }
    // The powers of Y in single precision, the polynomials in double.
    const float y2 = y * y;
    const float y3 = y2 * y;
    const float y4 = y3 * y;
    const auto k1 = static_cast<float>(double{0.55669f} + 0.049434 * y - 0.00082575 * y2 + 7.9172e-6 * y3 -
                                       3.0087e-8 * y4);
    const auto k2 =
        static_cast<float>(0.17548 + 0.027556 * y - 0.00057262 * y2 + 6.3893e-6 * y3 - 2.6731e-8 * y4);
    const double p2 = double{first.p} * first.p;
    const double q2 = double{first.q} * first.q;
    const auto aSquared =
        static_cast<float>(1.73e-5 * (p2 + q2) / (1 + 2.73 * p2 * q2 / (p2 * p2 + q2 * q2)));
    const auto bSquared = static_cast<float>(0.0003098 * (double{first.s} * first.s + 0.2015 * y2));

    const float deltaP = second.p - first.p;
    const float deltaQ = second.q - first.q;
    const float deltaS = second.s - first.s;
    const float along = first.p * deltaP + first.q * deltaQ;
    const float across = first.q * deltaP - first.p * deltaQ;
    const float redGreen = Square(across) / (aSquared * norm);
    const float yellowBlue = Square(first.s * along / norm - deltaS) / bSquared;
    const float lightness = 0.077841f * Square(along) / (aSquared * norm);
    return std::sqrt(k1 * k1 * (redGreen + yellowBlue) + k2 * k2 * lightness);
}

float CmcDifference(const CVColorVector& reference, const CVColorVector& sample, float l, float c) {
    const float lightness = reference[0];
    const float chroma = Chroma(reference);
    const double hue = Hue(reference);

    const float sL = lightness < 16.0f ? 0.511f : 0.040975f * lightness / (1.0f + 0.01765f * lightness);
    const float sC = 0.0638f * chroma / (1.0f + 0.0131f * chroma) + 0.638f;
    const float f = std::sqrt(Square(chroma * chroma) / (Square(chroma * chroma) + 1900.0f));
    const auto t = static_cast<float>(hue >= 164 && hue <= 345 ? 0.56 + std::abs(0.2f * Cosine(hue + 168))
                                                               : 0.36 + std::abs(0.4f * Cosine(hue + 35)));
    return WeightedDistance(reference, sample, {l * sL, c * sC, sC * (f * t + 1.0f - f)});
}

float Cie94Difference(const CVColorVector& reference, const CVColorVector& sample, float kL, float kC,
                      float kH) {
    if (kL == 0.0f || kC == 0.0f || kH == 0.0f) {
        return kDeltaEFailure;
    }
    const float chroma = Chroma(reference);
    return WeightedDistance(reference, sample,
                            {kL, kC * (1.0f + 0.045f * chroma), kH * (1.0f + 0.015f * chroma)});
}

float Cie2000Difference(const CVColorVector& reference, const CVColorVector& sample, float kL, float kC,
                        float kH) {
    const double stretch = 1 + 0.5 * (1 - ChromaShare((Chroma(reference) + Chroma(sample)) / 2.0));
    const StretchedPolar first(stretch * reference[1], reference[2]);
    const StretchedPolar second(stretch * sample[1], sample[2]);
    if (kL == 0.0f || kC == 0.0f || kH == 0.0f || std::isnan(first.angle) || std::isnan(second.angle)) {
        return kDeltaEFailure;
    }

    // A neutral colour needs no special mean hue: that only weights ΔH', which is then 0.
    const double difference = HueDifference(first, second);
    const double hue = MeanHue(first, second, difference);
    const double chroma = (first.chroma + second.chroma) / 2;
    const double offMidGrey = Square((reference[0] + sample[0]) / 2.0 - 50);
    const double sL = 1 + 0.015 * offMidGrey / std::sqrt(20 + offMidGrey);
    const double sC = 1 + 0.045 * chroma;
    const double sH = 1 + 0.015 * chroma * HueDependence(hue);

    const double deltaH = 2 * std::sqrt(first.chroma * second.chroma) *
                          std::sin(OstralCalculator::DegToRad(HueStep(difference)) / 2);
    const double l = (reference[0] - sample[0]) / (kL * sL);
    const double c = (second.chroma - first.chroma) / (kC * sC);
    const double h = deltaH / (kH * sH);
    return static_cast<float>(std::sqrt(l * l + c * c + h * h + Rotation(chroma, hue) * c * h));
}

}  // namespace Corvane::Ostral::Internals
