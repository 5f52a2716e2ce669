#pragma once

#include <array>
#include <random>

#include "Spectrophotometer/EepromImage.h"
#include "Spectrophotometer/Model.h"
#include "Spectrophotometer/Scenes.h"

namespace Simulator {

/// The lamp, the sensor and what lies before them. Pixel p sees 350 + 10 p / 3 nm, and gives the count c with
///
///     L(c) = 100 + t × gain × (300 + 10000 × sensitivity × light),
///
/// clipped at 60000. The gain is 1 or 8, and each has a cubic L of its own.
class Optics {
public:
    static constexpr std::size_t kPixels = 128;
    static constexpr std::size_t kBytesPerReading = 2 * kPixels;

    explicit Optics(const SpectrophotometerModel& model);

    /// What the factory would have measured on this instrument, and its identity.
    std::vector<EepromItem> Calibration() const;

    void SetLamp(const Lamp& lamp);
    void Present(const Scenes::Scene& scene);
    void Present(const Scenes::Sweep& sweep);
    /// As `Present`, but the sweep goes by once: the next scan sees it, and from the one after it on every
    /// reading sees the sweep's last scene.
    void PresentOnce(const Scenes::Sweep& sweep);

    /// At every measure request for a scan, whether or not its readings ever reach the host.
    void BeginScan();

    /// The readings as they go on the wire. A scan ends with the sweep, if there is one, or at the limit.
    Bytes Measure(const Exposure& exposure, std::size_t limit);

private:
    using Pixels = std::array<double, kPixels>;

    struct View {
        Pixels reflectance{};
        Pixels light{};
    };

    /// One reading of a sweep: the index of its view, and how much of the view before is still in sight.
    struct Position {
        std::size_t view = 0;
        double overlap = 0;
    };

    static Pixels AtPixels(const Scenes::Spectrum& spectrum);
    Pixels LightAt(Position position, double lampLevel) const;
    void Read(const Pixels& light, const Exposure& exposure, Bytes& readings);

    const SpectrophotometerModel mModel;
    const Pixels mSensitivity;  // counts a second for a light of 1, at low gain
    Pixels mLamp{};
    double mLampDrift = 0;

    std::vector<View> mViews;  // never empty; a spot measurement sees the first
    std::optional<std::vector<Position>> mSweep;
    std::optional<Scenes::Scene> mLeftBehind;  // by a sweep that goes by once
    bool mSweepBegun = false;

    std::mt19937 mRandom;
    std::normal_distribution<double> mNormal;
};

}  // namespace Simulator
