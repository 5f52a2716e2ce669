#include "DeviceDriver/qx/c_sdk/SDKProxy.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Platform/SaturatingCast.h"
#include "Platform/Services.h"
#include "Utilities/Tools/LexicalCast.h"
#include "Utilities/Tools/ScopeExit.h"

using Corvane::lexical_cast;
using Corvane::RethrowIfThreadIsEnding;
using OrvixSDK::ModeHolder;

namespace {

constexpr int kBuildNumber = 103;

constexpr auto kColorimetricKeys = std::to_array<std::string_view>(
    {QX_KEY_ILLUMINATION, QX_KEY_OBSERVER, QX_KEY_WHITE_BASE, QX_KEY_DENSITY_STANDARD,
     QX_KEY_DENSITY_FILTER_MODE, QX_KEY_COLOR_SPACE});

/// Not a member: a handler that drops its context and registers itself again meets another proxy.
bool& IsInErrorHandler() {
    static thread_local constinit bool inside = false;
    return inside;
}

}  // namespace

std::int64_t now() {
    return Corvane::Platform::TheClock().EpochSeconds();
}

void SDKProxy::ClearLastError() {
    if (mLastError.mErrorType != QX_NoError) {
        mLastError = SDKError();
    }
}

void SDKProxy::InvokeErrorHandler(const char* functionName, const SDKError& error) {
    mLastError = error;
    const QX_ErrorHandler handler = mErrorHandler;
    if (handler == nullptr || IsInErrorHandler()) {
        return;
    }
    SDKError saved = error;
    IsInErrorHandler() = true;
    const Corvane::ScopeExit restore([&] {
        IsInErrorHandler() = false;
        mLastError = std::move(saved);
    });
    try {
        handler(functionName, error.mErrorType, error.what());
    } catch (const QXSDK::Exception&) {
        throw;
    } catch (...) {
        RethrowIfThreadIsEnding();
    }
}

void SDKProxy::InvokeDeviceMessageHandler(QX_DeviceMessage message, const std::string& text) {
    try {
        if (const QX_DeviceMessageHandler handler = mDeviceMessageHandler) {
            handler(message, text.c_str());
        }
    } catch (...) {
        RethrowIfThreadIsEnding();
    }
}

void SDKProxy::MessageFromDevice(std::int32_t code, std::int32_t parameter) try {
    InvokeDeviceMessageHandler(TranslateDeviceMessage(static_cast<std::uint16_t>(code)),
                               lexical_cast<std::string>(parameter));
}
OPERATION_BOUNDARY("SDKProxy")

ModeHolder& SDKProxy::GetInfoHolder() {
    const MeasureModeType mode = GetMeasureMode();
    const auto entry = mModeHolders.find(mode);
    return entry != mModeHolders.end() ? entry->second
                                       : mModeHolders.emplace(mode, NewModeHolder(mode)).first->second;
}

OrvixSDK::OstralProvider& SDKProxy::GetOstralProvider() try { return GetInfoHolder().mOstral; }
OPERATION_BOUNDARY("SDKProxy")

std::int64_t SDKProxy::GetTimeSinceLastCalibration() {
    const auto time = lexical_cast<std::int64_t>(GetInfoHolder().Info(QX_KEY_LAST_CALIBRATION_TIME));
    return time <= 0 ? -1 : now() - time;
}

std::int64_t SDKProxy::GetMeasureCountSinceLastCalibration() {
    return lexical_cast<std::int32_t>(GetInfoHolder().Info(QX_KEY_LAST_CALIBRATION_COUNTER));
}

void SDKProxy::RecordCalibration() {
    GetInfoHolder().Info(QX_KEY_LAST_CALIBRATION_TIME) = lexical_cast<std::string>(now());
}

void SDKProxy::RecordMeasurement() {
    const std::int64_t count = SDKProxy::GetMeasureCountSinceLastCalibration() + 1;
    GetInfoHolder().Info(QX_KEY_LAST_CALIBRATION_COUNTER) =
        lexical_cast<std::string>(Corvane::SaturatingCast<std::int32_t>(count));
}

std::string SDKProxy::Version() {
    return "Version " QX_VERSION "  Build " + lexical_cast<std::string>(kBuildNumber);
}

bool SDKProxy::IsOstralParameter(std::string_view key) {
    return std::ranges::find(kColorimetricKeys, key) != kColorimetricKeys.end();
}

std::string SDKProxy::GetOption(const std::string& key) try {
    if (key == QX_KEY_DEVICE_TYPE) {
        return Whoami();
    }
    if (key == QX_KEY_VERSION) {
        return Version();
    }
    if (key == QX_KEY_LAST_ERROR) {
        return mLastError.what();
    }
    if (key == QX_KEY_EXTENDED_ERROR) {
        return mLastError.extened_what();
    }
    if (key == QX_KEY_CONNECTION) {
        return YesOrNo(IsConnectedWithoutFailing());
    }
    if (IsOstralParameter(key)) {
        return GetOstralProvider().GetCondition(key);
    }
    return IsConnected() ? GetInstrumentOption(key) : std::string();
}
OPERATION_BOUNDARY("SDKProxy")

std::string SDKProxy::GetInstrumentOption(const std::string& key) {
    if (key == QX_KEY_AVAILABLE_SAMPLES) {
        return lexical_cast<std::string>(GetSampleCount());
    }
    if (key == QX_KEY_IS_KEY_PRESSED) {
        return YesOrNo(IsKeyPressed());
    }
    if (key == QX_KEY_LAST_CALIBRATION_TIME) {
        return lexical_cast<std::string>(GetTimeSinceLastCalibration());
    }
    if (key == QX_KEY_LAST_CALIBRATION_COUNTER) {
        return lexical_cast<std::string>(GetMeasureCountSinceLastCalibration());
    }
    if (key == QX_KEY_AVAILABLE_MODES) {
        return GetAvailableMeasureModes();
    }
    return GetDeviceSpecificOption(key);
}

bool SDKProxy::IsConnectedWithoutFailing() {
    try {
        return IsConnected();
    } catch (...) {
        RethrowIfThreadIsEnding();
        return false;
    }
}

std::string SDKProxy::GetDeviceInfo(const std::string& key) try { return GetOption(key); }
OPERATION_BOUNDARY("SDKProxy")

void SDKProxy::SetOption(const std::string& key, const std::string& value) try {
    if (key == QX_KEY_MEASUREMENT_MODE) {
        SetMeasureMode(value);
    } else if (key == QX_KEY_RESET) {
        mModeHolders.erase(TranslateMeasureMode(value));
    } else if (IsOstralParameter(key)) {
        GetInfoHolder().mOstral.SetCondition(key, value);
    } else {
        SetDeviceSpecificOption(key, value);
    }
}
OPERATION_BOUNDARY("SDKProxy")

std::string SDKProxy::KnownAnswer(std::string answer, const std::string& key, const std::string& location) {
    if (answer.empty()) {
        throw SDKError(QX_InvalidArgument, "Unknown argument " + key, location);
    }
    return answer;
}
