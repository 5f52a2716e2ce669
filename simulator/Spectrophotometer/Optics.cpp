/*
 * Turns scenes into the raw counts of a simulated sensor. `Present` samples the spectra at every
 * pixel once and keeps them as views; `Measure` then picks a position for each reading, `LightAt`
 * mixes views and lamp there, and `Read` converts the light to counts on the wire. `Calibration`
 * describes the same sensitivity and amplifier curves as EEPROM items, so the two must change
 * together. `BeginScan` has to precede the `Measure` of each scan, or a sweep that goes by once
 * would repeat.
 */
#include "Spectrophotometer/Optics.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace Simulator {
namespace {

constexpr double kCountsPerSecond = 10000;
constexpr double kDarkOffset = 100;
constexpr double kDarkPerSecond = 300;
constexpr double kClipLevel = 60000;
constexpr std::int32_t kSaturationLevel = 50000;
constexpr std::int32_t kTargetLevel = 30000;
constexpr double kTargetSeconds = 0.02;

constexpr std::size_t kBands = 36;
constexpr std::array<double, 5> kBandWeights{1.0 / 9, 2.0 / 9, 3.0 / 9, 2.0 / 9, 1.0 / 9};

// The middle one of a band's five pixels lies on its centre: band 0 starts at pixel 7, and pixel 9
// sees 380 nm. Band 35 ends at pixel 116, well inside the sensor.
constexpr std::size_t FirstPixelOf(std::size_t band) {
    return 7 + 3 * band;
}

/// A gain, and the curve L from a count to the signal that gives it.
struct Amplifier {
    double gain;
    double square;
    double cube;

    // At low gain, 30000 counts stand for 30000 × 1.051 = 31530.
    double SignalOf(double count) const { return count * (1 + count * (square + count * cube)); }

    /// By Newton's method. The curve is so nearly straight that three steps leave no error to speak of.
    double CountOf(double signal) const {
        // The limit is put on the signal, so that no count exceeds 60000.
        signal = std::clamp(signal, 0.0, SignalOf(kClipLevel));
        double count = signal;
        for (int step = 0; step < 3; ++step) {
            count -= (SignalOf(count) - signal) / (1 + count * (2 * square + 3 * count * cube));
        }
        return count;
    }

    // From the constant term up. The constant is 0, as the dark offset belongs to the signal and
    // not to the curve.
    Words Polynomial() const { return Floats({0, 1, static_cast<float>(square), static_cast<float>(cube)}); }
};

constexpr Amplifier kLowGain{1, 2e-6, -1e-11};
constexpr Amplifier kHighGain{8, 4e-6, -2e-11};

double FallingSensitivity(double nm) {
    return kCountsPerSecond * (1 - 0.5 * std::pow((nm - 450) / 320, 2));
}

/// Lets a tenth through below 400 nm: a white of no counts at all could not be divided by.
double UvFilterTransmittance(double nm) {
    return 0.1 + 0.9 / (1 + std::exp((405 - nm) / 3));
}

}  // namespace

Optics::Optics(const SpectrophotometerModel& model)
    : mModel(model),
      mSensitivity(AtPixels(model.flatSensitivity ? Scenes::Flat(kCountsPerSecond) : FallingSensitivity)),
      mRandom(static_cast<std::uint32_t>(model.serialNumber)) {
    // `SetLamp` needs the model and the sensitivity, which are initialised by now. `Present` then
    // provides the first view, without which `Measure` would have nothing to index.
    SetLamp(model.lamp);
    Present(Scenes::WhiteTile());
}

std::vector<EepromItem> Optics::Calibration() const {
    std::vector<std::int32_t> firstPixels;
    std::vector<float> weights;
    std::vector<float> emission;
    for (std::size_t band = 0; band < kBands; ++band) {
        firstPixels.push_back(static_cast<std::int32_t>(FirstPixelOf(band)));
        weights.insert(weights.end(), kBandWeights.begin(), kBandWeights.end());
        // Weighs the band's five neighbouring pixels just as item 1004 tells the host to. A flat
        // sensitivity of 10000 gives a factor of 0.0001.
        const double sensitivity = std::inner_product(kBandWeights.begin(), kBandWeights.end(),
                                                      &mSensitivity[FirstPixelOf(band)], 0.0);
        emission.push_back(static_cast<float>(1 / sensitivity));
    }
    const auto diffuserLoss = [](double nm) { return 1 / Scenes::DiffuserTransmittance(nm); };
    // Item 1003 gives 5 weights for each of the 36 bands, so 1004 holds 180 of them, band after
    // band.
    return {
        {1000, kLowGain.Polynomial()},
        {1001, kHighGain.Polynomial()},
        {1002, Longs(firstPixels)},
        {1003, Words(kBands, kBandWeights.size())},
        {1004, Floats(weights)},
        {3001, {0}},
        {1100, Floats(Scenes::AtBands(Scenes::TileReflectance))},
        {1101, Floats(emission)},
        {3002, {0}},
        {1102, Floats(Scenes::AtBands(diffuserLoss))},
        {1221, Floats({0.01f})},  // shortest integration time
        {1222, Floats({4.0f})},   // longest integration time
        {1204, {kTargetLevel}},
        {1205, {500}},  // offset of the limit for a dark reading
        {1207, {kSaturationLevel}},
        {1208, {kSaturationLevel}},
        {1213, Floats({static_cast<float>(kHighGain.gain)})},
        {1211, Longs({mModel.serialNumber})},
        {4000, {0}},
        {1212, {0}},
        {3007, {0}},
        {3014, {0}},
        {3008, {0}},
        {3009, {0, 0}},
        {3010, {mModel.ambientLight ? 0x6000U : 0U}},  // features
        {3011, {0}},
        {3012, {mModel.uvFilter ? 130U : 128U}},
        {3013, {0}},
    };
}

// Takes effect on a scene that is already presented, because the views hold no lamplight.
void Optics::SetLamp(const Lamp& lamp) {
    const Scenes::Spectrum filter = mModel.uvFilter ? UvFilterTransmittance : Scenes::Flat(1);
    mLamp = AtPixels(Scenes::Product(Scenes::Planck(lamp.kelvin), filter));
    mLampDrift = lamp.drift;

    const Pixels tile = AtPixels(Scenes::TileReflectance);
    double peak = 0;
    for (std::size_t pixel = 0; pixel < kPixels; ++pixel) {
        peak = std::max(peak, mLamp[pixel] * tile[pixel] * mSensitivity[pixel]);
    }
    // The count equation solved for the light's share of the rate: (31530 - 100) / 0.02 - 300 =
    // 1571200 counts a second. The pixel that sees the tile brightest gets this rate at a
    // brightness of 1.
    const double wanted = (kLowGain.SignalOf(kTargetLevel) - kDarkOffset) / kTargetSeconds - kDarkPerSecond;
    for (double& light : mLamp) {
        light *= mModel.monitorOnly ? 0 : lamp.brightness * wanted / peak;
    }
}

void Optics::Present(const Scenes::Scene& scene) {
    mViews = {{AtPixels(scene.reflectance), AtPixels(scene.light)}};
    mSweep.reset();
    mLeftBehind.reset();
}

void Optics::Present(const Scenes::Sweep& sweep) {
    // An empty sweep still leaves one black view for spot measurements, while a scan of it has no
    // readings.
    mViews.assign(std::max<std::size_t>(sweep.size(), 1), {});
    mSweep.emplace();
    for (std::size_t view = 0; view < sweep.size(); ++view) {
        const auto& [scene, readings, edgeReadings] = sweep[view];
        mViews[view] = {AtPixels(scene.reflectance), AtPixels(scene.light)};
        // Counts down, so that the view before fades out: 3 edge readings still see 3/4, 2/4 and
        // 1/4 of it.
        for (std::size_t left = edgeReadings; left > 0; --left) {
            mSweep->push_back({view, static_cast<double>(left) / static_cast<double>(edgeReadings + 1)});
        }
        mSweep->insert(mSweep->end(), readings, {view});
    }
    mLeftBehind.reset();
}

void Optics::PresentOnce(const Scenes::Sweep& sweep) {
    Present(sweep);
    // Must follow `Present`, which clears this scene.
    mLeftBehind = sweep.empty() ? Scenes::Scene{} : sweep.back().scene;
    mSweepBegun = false;
}

void Optics::BeginScan() {
    // The first scan only sets the flag; the second finds it set and swaps the sweep for the
    // scene.
    if (mLeftBehind && std::exchange(mSweepBegun, true)) {
        // The argument refers to `mLeftBehind` itself, so `Present` may reset that only after its
        // last use of the scene.
        Present(*mLeftBehind);
    }
}

Bytes Optics::Measure(const Exposure& exposure, std::size_t limit) {
    // A spot measurement ignores the sweep and takes its own number of readings from the first
    // view.
    const bool moving = exposure.scan && mSweep;
    const std::size_t count = std::min(moving ? mSweep->size() : exposure.readings, limit);
    Bytes readings;
    readings.reserve(count * kBytesPerReading);
    for (std::size_t index = 0; index < count; ++index) {
        // The lamp's level is that at the middle of the reading. With readings of 0.02 s and a
        // drift of 0.02, reading 9 falls at 0.19 s and gets 0.9962; after a second the level stays
        // at 0.98.
        const double burning = (static_cast<double>(index) + 0.5) * exposure.seconds;
        const double lampLevel = exposure.lampOn ? 1 - mLampDrift * std::min(burning, 1.0) : 0;
        Read(LightAt(moving ? (*mSweep)[index] : Position{}, lampLevel), exposure, readings);
    }
    return readings;
}

Optics::Pixels Optics::AtPixels(const Scenes::Spectrum& spectrum) {
    Pixels values{};
    for (std::size_t pixel = 0; pixel < kPixels; ++pixel) {
        values[pixel] = spectrum(350 + static_cast<double>(pixel) * 10 / 3);
    }
    return values;
}

Optics::Pixels Optics::LightAt(Position position, double lampLevel) const {
    const View& current = mViews[position.view];
    // The first view counts as its own predecessor, so an overlap there changes nothing.
    const View& previous = mViews[position.view == 0 ? 0 : position.view - 1];
    Pixels light{};
    for (std::size_t pixel = 0; pixel < kPixels; ++pixel) {
        const auto from = [&](const View& view) {
            return view.light[pixel] + lampLevel * mLamp[pixel] * view.reflectance[pixel];
        };
        light[pixel] = (1 - position.overlap) * from(current) + position.overlap * from(previous);
    }
    return light;
}

void Optics::Read(const Pixels& light, const Exposure& exposure, Bytes& readings) {
    const Amplifier& amplifier = exposure.highGain ? kHighGain : kLowGain;
    for (std::size_t pixel = 0; pixel < kPixels; ++pixel) {
        const double rate = kDarkPerSecond + mSensitivity[pixel] * light[pixel];
        // Without noise the generator is left alone. The noise joins the signal ahead of the
        // curve, so the clipping covers it too.
        const double noise = mModel.noise > 0 ? mModel.noise * mNormal(mRandom) : 0;
        const double count =
            amplifier.CountOf(kDarkOffset + exposure.seconds * amplifier.gain * rate + noise);
        // With a pedestal the last pixel carries nothing else, which shows the host its height.
        // Elsewhere the sum stays within 16 bits: 1000 + 60000 at most for a pedestal of 1000.
        const bool pedestalAlone = exposure.pedestal != 0 && pixel == kPixels - 1;
        AppendBigEndian(readings, exposure.pedestal + (pedestalAlone ? 0 : std::lround(count)), 2);
    }
}

}  // namespace Simulator
