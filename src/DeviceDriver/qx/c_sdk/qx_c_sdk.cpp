/*
 * Exports the C functions as thin shells around `SDKProxy`. Most of them build a `CallFrame` for
 * their function, hand it the arguments and let `Run` call the proxy in a lambda; the outcome
 * comes back as the code from `Run` or through captured variables. The handler registrations go
 * without a frame. The state kept here is the two recognition callbacks and the strings behind the
 * returned texts. `QX_SetOption` may also switch or clean up contexts instead of reaching the
 * proxy.
 */
#include "qxC/qx_c_sdk.h"

#include <atomic>
#include <string>
#include <string_view>

#include "DeviceDriver/Generic/Calculation/PatchRecognition/Progress.h"
#include "DeviceDriver/qx/c_sdk/CallFrame.h"
#include "DeviceDriver/qx/c_sdk/ContextManager.h"
#include "Utilities/Tools/UntilUnload.h"

namespace {

namespace Calculation = Corvane::DeviceDriver::Generic::Calculation;
using Function = ExportedFunction;

// These are globals because `ForwardProgress` takes them as template arguments: a plain function
// pointer has no room to carry the host's callback along.
constinit std::atomic<QX_RecognitionFloatCallback> gsCallbackFloat = nullptr;
constinit std::atomic<QX_RecognitionLongCallback> gsCallbackLong = nullptr;

// The cast in `ForwardProgress` needs both enumerations to use the same numbers. This compares one
// of them, so a renumbering that shifts it on one side fails to build.
static_assert(RC_PatchSpacingScore == static_cast<int>(Calculation::RC_Key::RC_PatchSpacingScore));

template <auto& Callback, typename Value>
void ForwardProgress(Calculation::RC_Key key, const Value* values, unsigned count) {
    // Loaded once, so that the test and the call use the same pointer even if the host replaces
    // the callback in between.
    if (const auto callback = Callback.load()) {
        callback(static_cast<RC_Key>(key), values, count);
    }
}

/// Null when there is no context to be had, for lack of memory.
template <typename Handler>
Handler Register(Handler (SDKProxy::*registration)(Handler), Handler handler) {
    // No `CallFrame` is involved here, so standard exceptions have to be stopped before they reach
    // a C caller.
    try {
        return (sdk().*registration)(handler);
    } catch (const std::exception&) {
        return nullptr;
    }
}

/// The result is replaced last: the key may point into it, and the error handler may read an option.
const char* ReadText(CallFrame frame, std::string (SDKProxy::*reader)(const std::string&), const char* key,
                     std::string& result) {
    // Stays empty when the reader does not finish, and the caller then gets an empty text rather
    // than the previous one.
    std::string text;
    frame.Run({.mKey = key}, [&](SDKProxy& proxy) { text = (proxy.*reader)(key); });
    result = std::move(text);
    return result.c_str();
}

/// The options that concern the contexts themselves. False for any other.
bool SetContextOption(const std::string& key, const std::string& value) {
    if (key == QX_KEY_DEVICE_TYPE) {
        ContextManager::Instance().SwitchContext(ContextManager::Translate(value));
    } else if (key == QX_KEY_RESET && value == QX_RESET_ALL) {
        ContextManager::Cleanup();
    } else if (key == QX_KEY_RESET && value.starts_with(QX_DEVICE_SPECTROPHOTOMETER)) {
        // The type is worked out once and used twice: its context is cleaned up first, then
        // selected, so a reset also makes this device type the current one.
        const int type = ContextManager::Translate(value);
        ContextManager::Instance().Cleanup(type);
        ContextManager::Instance().SwitchContext(type);
    } else {
        // A reset with some other value, such as the name of a measurement mode, ends up here too
        // and is left to the proxy.
        return false;
    }
    return true;
}

// Without the null check, the comparison would build a `string_view` from a null pointer, which is
// undefined.
bool Equals(const char* text, std::string_view other) {
    return text != nullptr && text == other;
}

}  // namespace

QX_ErrorHandler QX_RegisterErrorHandler(QX_ErrorHandler handler) {
    return Register(&SDKProxy::RegisterErrorHandler, handler);
}

QX_DeviceMessageHandler QX_RegisterDeviceMessageHandler(QX_DeviceMessageHandler handler) {
    return Register(&SDKProxy::RegisterDeviceMessageHandler, handler);
}

void QX_RegisterRecognitionCallback(QX_RecognitionFloatCallback floatCallback,
                                    QX_RecognitionLongCallback longCallback) {
    gsCallbackFloat = floatCallback;
    gsCallbackLong = longCallback;
    // The globals are stored before the forwarders are installed, so the first report already
    // finds its callback. A null callback installs null instead of a forwarder that would do
    // nothing.
    Calculation::SetProgressCallbacks(
        {floatCallback ? ForwardProgress<gsCallbackFloat, float> : nullptr,
         longCallback ? ForwardProgress<gsCallbackLong, std::int32_t> : nullptr});
}

const char* QX_GetOption(const char* key) {
    // The tag keeps this string apart from the one of `QX_GetDeviceInfo`, so reading one does not
    // replace the other's text. The returned pointer holds until the next `QX_GetOption`.
    std::string& alOption = Corvane::UntilUnload<std::string, struct OptionTag>();
    return ReadText(CallFrame(Function::GetOption), &SDKProxy::GetOption, key, alOption);
}

const char* QX_GetDeviceInfo(const char* key) {
    std::string& alDeviceInfo = Corvane::UntilUnload<std::string, struct DeviceInfoTag>();
    return ReadText(CallFrame(Function::GetDeviceInfo), &SDKProxy::GetDeviceInfo, key, alDeviceInfo);
}

QX_ErrorType QX_SetOption(const char* key, const char* value) {
    // Two special values of the measurement mode are rewritten as resets before the frame is
    // built, so the frame and the lambda see the rewritten pair.
    if (Equals(key, QX_KEY_MEASUREMENT_MODE) && Equals(value, QX_MEASUREMENT_MODE_RESET)) {
        key = QX_KEY_RESET;
        // Resetting the mode means resetting the one now selected, so its name is read first, in a
        // call frame of its own.
        value = QX_GetOption(QX_KEY_MEASUREMENT_MODE);
    } else if (Equals(key, QX_KEY_MEASUREMENT_MODE) && Equals(value, QX_MEASUREMENT_MODE_RESET_ALL)) {
        key = QX_KEY_RESET;
        value = QX_RESET_ALL;
    }
    return CallFrame(Function::SetOption).Run({.mKey = key, .mValue = value}, [&](SDKProxy& proxy) {
        // Context options are tried first; the proxy gets what they do not cover.
        if (!SetContextOption(key, value)) {
            proxy.SetOption(key, value);
        }
    });
}

QX_ErrorType QX_IsConnected() {
    // The code from `Run` is dropped: a call that fails before the proxy answers leaves this false
    // and reports `QX_DeviceNotConnected`, just like a plain no.
    bool connected = false;
    CallFrame(Function::IsConnected).Run({}, [&](SDKProxy& proxy) { connected = proxy.IsConnected(); });
    return connected ? QX_NoError : QX_DeviceNotConnected;
}

QX_ErrorType QX_KeyPressed() {
    // Remains when the call fails early, so `QX_KeyNotPressed` means that the proxy did answer.
    QX_ErrorType result = QX_DeviceNotConnected;
    CallFrame(Function::KeyPressed).Run({}, [&](SDKProxy& proxy) {
        result = proxy.IsKeyPressed() ? QX_NoError : QX_KeyNotPressed;
    });
    return result;
}

int32_t QX_GetNumberOfAvailableSamples() {
    // Tells a failed call from a successful one with 0 samples.
    int32_t count = -1;
    CallFrame(Function::GetNumberOfAvailableSamples).Run({}, [&](SDKProxy& proxy) {
        count = static_cast<int32_t>(proxy.GetSampleCount());
    });
    return count;
}

QX_ErrorType QX_Calibrate() {
    return CallFrame(Function::Calibrate).Run({}, [](SDKProxy& proxy) { proxy.Calibrate(); });
}

QX_ErrorType QX_TriggerMeasurement() {
    return CallFrame(Function::TriggerMeasurement).Run({}, [](SDKProxy& proxy) {
        proxy.TriggerMeasurement();
    });
}

QX_ErrorType QX_TriggerCountedScan(int32_t count) {
    // The count travels in `mIndex`, the field that the getters below use for a sample index.
    return CallFrame(Function::TriggerCountedScan).Run({.mIndex = count}, [&](SDKProxy& proxy) {
        proxy.TriggerCountedScan(count);
    });
}

QX_ErrorType QX_GetSpectrum(float spectrum[QX_SPECTRUM_SIZE], int32_t index) {
    return CallFrame(Function::GetSpectrum)
        .Run({.mIndex = index, .mBuffer = spectrum, .mBufferSize = QX_SPECTRUM_SIZE},
             [&](SDKProxy& proxy) { proxy.GetSpectrum(spectrum, index); });
}

QX_ErrorType QX_GetTriStimulus(float tristimulus[QX_TRISTIMULUS_SIZE], int32_t index) {
    return CallFrame(Function::GetTriStimulus)
        .Run({.mIndex = index, .mBuffer = tristimulus, .mBufferSize = QX_TRISTIMULUS_SIZE},
             [&](SDKProxy& proxy) { proxy.GetTriStimulus(tristimulus, index); });
}

QX_ErrorType QX_GetDensities(float densities[QX_DENSITIES_SIZE], int32_t* autoFilterIndex, int32_t index) {
    return CallFrame(Function::GetDensities)
        .Run({.mIndex = index,
              .mAutoFilterIndex = autoFilterIndex,
              .mBuffer = densities,
              .mBufferSize = QX_DENSITIES_SIZE},
             [&](SDKProxy& proxy) { proxy.GetDensities(densities, autoFilterIndex, index); });
}

// `mBufferSize` counts floats, not bytes, hence 1 for a single density.
QX_ErrorType QX_GetDensity(float* density, int32_t index) {
    return CallFrame(Function::GetDensity)
        .Run({.mIndex = index, .mBuffer = density, .mBufferSize = 1},
             [&](SDKProxy& proxy) { proxy.GetDensity(density, index); });
}

QX_ErrorType QX_SetSubstrate(const float spectrum[QX_SPECTRUM_SIZE]) {
    // With a size of 0 the buffer is never written.
    return CallFrame(Function::SetSubstrate)
        .Run({.mBuffer = const_cast<float*>(spectrum)},
             [&](SDKProxy& proxy) { proxy.SetSubstrate(spectrum); });
}
