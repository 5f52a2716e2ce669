#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DeviceDriver/qx/c_sdk/Translation.h"

namespace KestelSDK {

/// The display colorimeter, open for as long as this lives. Its state is the toolkit's one global block, so
/// there is only one at a time. Failures are `SDKError`, with the toolkit's code in the message.
class Kestel {
public:
    enum ScreenType : std::int32_t { LCD = 0, CRT = 1 };
    enum PatchIntensity : std::int32_t { Bleak = 0, Bright = 1, Auto = 2 };
    using MeasureMode = MeasureModeType;

    Kestel();
    ~Kestel();

    Kestel(const Kestel&) = delete;
    Kestel& operator=(const Kestel&) = delete;

    static ScreenType TranslateScreenType(const std::string& text);
    static PatchIntensity TranslatePatchIntensity(const std::string& text);

    /// Selects the stored matrix for that kind of screen.
    void SetScreenType(ScreenType type);
    ScreenType GetScreenType();

    /// Ignores every key but the screen type.
    void SetOption(const std::string& key, const std::string& value);

    /// Takes the dark offsets on the kinds that have them. The others synchronise to a CRT, or count it over
    /// a fixed second on a kind that cannot measure the refresh at all. Steady light in place of a CRT's
    /// refresh is a failure.
    void Calibrate(ScreenType type);

    /// Finite X, Y and Z, with Y in cd/m² or, for ambient light, in lux.
    std::vector<float> TriggerMeasurement(ScreenType type, PatchIntensity intensity);

    /// Asks the instrument.
    bool IsConnected();
    bool HasAmbientLightSupport();
    std::uint32_t SerialNumber();

    void Activate(MeasureMode mode) { mMode = mode; }
    MeasureMode GetMode() const { return mMode; }

private:
    MeasureMode mMode = MeasureMode::Emission;
};

}  // namespace KestelSDK
