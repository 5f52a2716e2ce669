#include "DeviceDriver/qx/c_sdk/Display/KestelContextValidator.h"

#include "DeviceDriver/qx/c_sdk/ContextManager.h"
#include "DeviceDriver/qx/c_sdk/Display/KestelSDKProxy.h"
#include "Utilities/Tools/LexicalCast.h"

namespace KestelSDK {
namespace {

using Corvane::Here;
using Corvane::lexical_cast;

constexpr const char* kScope = "KestelContextValidator";

void RequireReadable(const std::string& key) {
    if (key == QX_KEY_RECOGNITION) {
        throw SDKError(QX_OperationFailed, "invalid key " + key + " for Orvix-Display",
                       Here(kScope, "Validate"));
    }
}

void RequireSettable(const std::string& key, const std::string& value) {
    if (key != QX_KEY_MEASUREMENT_MODE || value == QX_MODE_EMISSION) {
        return;
    }
    if (value != QX_MODE_AMBIENT_LIGHT) {
        throw SDKError(QX_ModeNotSupported, "this device doesn't support measure mode" + value, "");
    }
    if (!kestel().HasAmbientLightSupport()) {
        throw SDKError(QX_ModeNotSupported, kNoAmbientLight, "");
    }
}

void RequireScreenType() {
    if (sdk().GetOption(QX_KEY_MEASUREMENT_MODE) != QX_MODE_EMISSION) {
        return;
    }
    // An empty answer means a lost instrument, which the measurement reports as such.
    const std::string screen = sdk().GetOption(QX_KEY_SCREEN_TYPE);
    if (!screen.empty() && screen != "LCD" && screen != "CRT") {
        throw SDKError(QX_InvalidArgument, "screen type not set", Here(kScope, "Validate"));
    }
}

void RequireSample(std::int32_t index, std::int32_t samples) {
    if (index < -1) {
        throw SDKError(QX_InvalidArgument, "index < 0 !", Here(kScope, "Validate"));
    }
    if (index >= samples) {
        throw SDKError(QX_IndexOutOfRange,
                       "index out of range (" + lexical_cast<std::string>(index) + " > " +
                           lexical_cast<std::string>(samples) + ')',
                       Here(kScope, "Validate"));
    }
}

}  // namespace

void KestelContextValidator::Validate(ExportedFunction function, const ContextParameters& parameters) try {
    switch (function) {
    case ExportedFunction::GetDeviceInfo:
    case ExportedFunction::GetOption:
        RequireReadable(ValidateParameter(parameters.mKey));
        break;
    case ExportedFunction::SetOption: {
        const std::string key = ValidateParameter(parameters.mKey);
        RequireSettable(key, ValidateParameter(parameters.mValue));
        break;
    }
    case ExportedFunction::TriggerMeasurement:
        RequireScreenType();
        break;
    case ExportedFunction::GetTriStimulus:
        RequireSample(parameters.mIndex, parameters.mAvailableSamples);
        ValidateParameter(parameters.mBuffer);
        break;
    default:
        break;
    }
}
OPERATION_BOUNDARY(kScope)

}  // namespace KestelSDK
