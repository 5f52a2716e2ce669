#pragma once

#include <map>
#include <string>
#include <string_view>

#include "DeviceDriver/qx/c_sdk/Modes/DummyRecognition.h"
#include "DeviceDriver/qx/c_sdk/Modes/OstralProvider.h"
#include "DeviceDriver/qx/c_sdk/Modes/SampleCache.h"

namespace OrvixSDK {

inline constexpr const char* kNotSet = "not set";

/// Everything that a proxy keeps for one measure mode.
struct ModeHolder {
    using Information = std::map<std::string, std::string, std::less<>>;

    /// The entry of `mInfo`, which starts empty if there was none.
    std::string& Info(std::string_view key) {
        const auto entry = mInfo.find(key);
        return entry != mInfo.end() ? entry->second : mInfo[std::string(key)];
    }

    SampleCache mSamples;
    OstralProvider mOstral;
    Corvane::SmartPointer<Recognition> mRecognition = std::make_shared<DummyRecognition>();

    /// Records, and options that have no other home. A host can store any text under any key.
    Information mInfo{
        {QX_KEY_LAST_CALIBRATION_TIME, "-1"},  // seconds since the epoch
        {QX_KEY_LAST_CALIBRATION_COUNTER, "0"},     {QX_KEY_RECOGNITION, "no"},
        {QX_KEY_LAST_AUTO_DENSITY_FILTER, kNotSet}, {QX_KEY_SCREEN_TYPE, kNotSet},
        {QX_KEY_PATCH_INTENSITY, "Auto"},
    };
};

}  // namespace OrvixSDK
