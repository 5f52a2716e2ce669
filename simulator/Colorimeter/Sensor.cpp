/*
 * Turns the light in front of the instrument into edge rates of its three converters. The scene's
 * XYZ is first converted to the edges that the factory matrices or factors imply for one
 * calibration time, then divided by that time. A reading adds dark current, noise and saturation
 * to these rates.
 */
#include "Colorimeter/Sensor.h"

#include <algorithm>
#include <numbers>

#include "Colorimeter/Factory.h"

namespace Simulator::Display {
namespace {

/// As the factory rounds it. Lux per foot-candle; over pi, cd/m² per foot-lambert.
constexpr double kSquareFeetPerSquareMetre = 10.76;

double Determinant(const Matrix& m) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

/// Cramer's rule.
Triple Solve(const Matrix& matrix, const Triple& product) {
    // The matrix must be invertible, since its determinant is the divisor.
    Triple solution{};
    for (std::size_t column = 0; column < 3; ++column) {
        Matrix replaced = matrix;
        for (std::size_t row = 0; row < 3; ++row) {
            replaced[3 * row + column] = product[row];
        }
        solution[column] = Determinant(replaced) / Determinant(matrix);
    }
    return solution;
}

Matrix ResponseTo(Source source, const Model& model) {
    // Kind 10 cannot choose a matrix, so its filters must suit every screen.
    if (source == Source::Lcd || model.kind == 10) {
        return kLcdMatrix;
    }
    if (source == Source::Crt) {
        return kCrtMatrix;
    }
    Matrix diffused{};
    for (std::size_t i = 0; i < diffused.size(); ++i) {
        // i / 3 is the row, so each factor scales a whole row of the mean of both matrices.
        diffused[i] = kAmbientFactors[i / 3] * (kLcdMatrix[i] + kCrtMatrix[i]) / 2;
    }
    return diffused;
}

Triple EdgesInCalibrationTime(const Light& light, const Model& model) {
    const double unit = kSquareFeetPerSquareMetre / (light.source == Source::Ambient ? 1 : std::numbers::pi);
    // 120 cd/m² are about 35 foot-lamberts.
    const double luminance = light.xyz[1] / unit;
    if (model.optics == Optics::Colour) {
        // The matrix leads from edges to XYZ, so the edges come from solving it backwards.
        return Solve(ResponseTo(light.source, model), {light.xyz[0] / unit, luminance, light.xyz[2] / unit});
    }
    if (model.optics == Optics::ThreeRanges) {
        return {luminance / kRangeFactors[0], luminance / kRangeFactors[1], luminance / kRangeFactors[2]};
    }
    const bool crtFactor = model.commands == CommandSet::Wide && light.source == Source::Crt;
    const double edges = luminance / (crtFactor ? kCrtLuminanceFactor : kLuminanceFactor);
    return {edges, edges, edges};
}

bool IsWired(const Model& model, std::size_t channel) {
    // Red alone for RedOnly, red and green for GreenOnly, otherwise all three.
    return model.optics == Optics::RedOnly ? channel == 0 : model.optics != Optics::GreenOnly || channel != 2;
}

}  // namespace

Triple Sensor::LightRates(const Model& model) const {
    Triple rates = EdgesInCalibrationTime(light, model);
    for (std::size_t channel = 0; channel < 3; ++channel) {
        rates[channel] =
            IsWired(model, channel) ? std::max(0.0, rates[channel]) / CalibrationTimes(model)[channel] : 0;
    }
    return rates;
}

Triple Sensor::Read(const Model& model) {
    Triple rates = LightRates(model);
    for (std::size_t channel = 0; channel < 3; ++channel) {
        // An unconnected channel stays at exactly 0, without dark current or noise.
        if (IsWired(model, channel)) {
            const double rate = rates[channel] + darkCurrent[channel] / CalibrationTimes(model)[channel];
            // Each call draws from the sensor's own generator and advances it, so repeated
            // readings of the same light differ.
            const double deviation = noise * std::normal_distribution<double>()(random);
            rates[channel] = std::clamp(rate * (1 + deviation), 0.0, kHighestRate);
        }
    }
    return rates;
}

}  // namespace Simulator::Display
