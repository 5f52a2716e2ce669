#pragma once

#include "DeviceDriver/qx/c_sdk/Context.h"
#include "DeviceDriver/qx/c_sdk/Spectrophotometer/OrvixSDKProxy.h"

namespace OrvixSDK {

/// Refuses what the current mode or the connected model cannot do, and what would pull a running
/// recognition's data from under it. Before that it fills the result buffer with `QX_INVALID_VALUE`.
class OrvixContextValidator final : public ContextParameterValidator {
public:
    void Validate(ExportedFunction function, const ContextParameters& parameters) override;

private:
    static void ValidateOption(const ContextParameters& parameters);
    static void ValidateRecognition(const std::string& key);
    static void ValidateMeasureMode(const std::string& key, const std::string& value);
    static void ValidateResetMode(const std::string& key, const std::string& value);
};

// The current context's proxy and its driver. They throw `std::bad_cast` when that is the colorimeter's.
OrvixSDKProxy& proxy();
Orvix& qx();

}  // namespace OrvixSDK
