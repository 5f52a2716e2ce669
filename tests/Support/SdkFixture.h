#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "Bench/Bench.h"
#include "Colorimeter/Colorimeter.h"
#include "Spectrophotometer/Charts.h"
#include "Spectrophotometer/Spectrophotometer.h"
#include "qxC/qx_c_sdk.h"

// For tests through the C interface. They link qx_sdk and both simulated instruments. The helpers that return
// no code expect success.

namespace Testing {

namespace Scenes = Simulator::Scenes;
using Simulator::Colorimeter;
using Simulator::Fault;
using Simulator::Spectrophotometer;
using Floats = std::vector<float>;

inline std::string Get(const char* key) {
    return QX_GetOption(key);
}

inline std::string LastError() {
    return Get(QX_KEY_LAST_ERROR);
}

inline void Set(const char* key, const char* value) {
    EXPECT_EQ(QX_SetOption(key, value), QX_NoError) << key << " = " << value << ": " << LastError();
}

inline Floats SpectrumOf(std::int32_t index = 0) {
    Floats values(QX_SPECTRUM_SIZE);
    EXPECT_EQ(QX_GetSpectrum(values.data(), index), QX_NoError) << LastError();
    return values;
}

inline Floats ColourOf(std::int32_t index = 0) {
    Floats values(QX_TRISTIMULUS_SIZE);
    EXPECT_EQ(QX_GetTriStimulus(values.data(), index), QX_NoError) << LastError();
    return values;
}

inline Floats DensitiesOf(std::int32_t index = 0) {
    Floats values(QX_DENSITIES_SIZE);
    EXPECT_EQ(QX_GetDensities(values.data(), nullptr, index), QX_NoError) << LastError();
    return values;
}

/// Selects the mode, and calibrates it on the tile.
inline void Calibrate(Spectrophotometer& instrument, const char* mode = QX_MODE_REFLECTANCE) {
    Set(QX_KEY_MEASUREMENT_MODE, mode);
    instrument.Present(Scenes::WhiteTile());
    EXPECT_EQ(QX_Calibrate(), QX_NoError) << LastError();
}

inline void Measure() {
    EXPECT_EQ(QX_TriggerMeasurement(), QX_NoError) << LastError();
}

/// A scene or a sweep.
inline void Measure(Spectrophotometer& instrument, const auto& scene) {
    instrument.Present(scene);
    Measure();
}

inline auto Near(const Floats& expected, float tolerance) {
    return testing::Pointwise(testing::FloatNear(tolerance), expected);
}

// Callbacks that may capture. There is one of each kind, whichever contexts it is registered in, so replace
// the message handler only while no message is on its way.

struct HostCallbacks {
    std::function<void(const char* function, QX_ErrorType, const char* message)> error;
    std::function<void(QX_DeviceMessage, const char* serialNumber)> message;
    std::function<void(RC_Key, unsigned count)> progress;
};

inline HostCallbacks gCallbacks;

inline void OnError(decltype(HostCallbacks::error) handler) {
    gCallbacks.error = std::move(handler);
    QX_RegisterErrorHandler([](auto... arguments) { gCallbacks.error(arguments...); });
}

inline void OnMessage(decltype(HostCallbacks::message) handler) {
    gCallbacks.message = std::move(handler);
    QX_RegisterDeviceMessageHandler([](auto... arguments) { gCallbacks.message(arguments...); });
}

inline void OnProgress(decltype(HostCallbacks::progress) callback) {
    gCallbacks.progress = std::move(callback);
    const auto forward = [](RC_Key key, auto /*values*/, unsigned count) { gCallbacks.progress(key, count); };
    QX_RegisterRecognitionCallback(forward, forward);
}

/// Closes every instrument, and leaves the library as it was loaded. Only the paper white stays, which
/// nothing can clear.
inline void ResetLibrary() {
    QX_RegisterErrorHandler(nullptr);
    QX_RegisterRecognitionCallback(nullptr, nullptr);
    QX_SetOption(QX_KEY_DEVICE_TYPE, QX_DEVICE_SPECTROPHOTOMETER);
    QX_SetOption(QX_KEY_BEEP, "yes");
    QX_SetOption(QX_KEY_RESET, QX_RESET_ALL);
    gCallbacks = {};
}

/// An empty bench. A test that needs a fresh one for each case calls `ResetLibrary` before that goes.
class SdkFixture : public testing::Test {
protected:
    void TearDown() override { ResetLibrary(); }

    Simulator::Bench mBench;
};

}  // namespace Testing
