#include "DeviceDriver/qx/c_sdk/Spectrophotometer/OrvixContextValidator.h"

#include <algorithm>

#include "DeviceDriver/qx/LowLevel/Protocol/PontaroProtocol.h"
#include "DeviceDriver/qx/c_sdk/ContextManager.h"
#include "Utilities/Tools/LexicalCast.h"

namespace OrvixSDK {
namespace {

using Corvane::Here;

constexpr const char* kScope = "OrvixContextValidator";

static_assert(QX_MAX_SCAN_READINGS == Corvane::DeviceDriver::qx::LowLevel::kMaxScanReadings);

[[noreturn]] void Refuse(QX_ErrorType code, const std::string& message, int line = __builtin_LINE()) {
    throw SDKError(code, message, Here(kScope, "Validate", __builtin_FILE(), line));
}

void RequireNoRecognitionRunning() {
    if (proxy().IsRecognising()) {
        Refuse(QX_OperationFailed, "not possible inside a recognition callback");
    }
}

void RequireReflectanceMode() {
    const MeasureModeType mode = qx().GetMode();
    if (mode != MeasureModeType::Remission && mode != MeasureModeType::RemissionScan) {
        Refuse(QX_ModeNotSupported,
               "density calculation only supported in reflectance mode. Current mode is " +
                   TranslateMeasureMode(mode));
    }
}

void RequireScanCount(std::int32_t count) {
    if (count <= 0) {
        Refuse(QX_InvalidArgument, "count must be > 0 !!");
    }
    if (count > QX_MAX_SCAN_READINGS) {
        Refuse(QX_InvalidArgument,
               "count must be <= " + Corvane::lexical_cast<std::string>(QX_MAX_SCAN_READINGS) + " !!");
    }
}

}  // namespace

OrvixSDKProxy& proxy() {
    return dynamic_cast<OrvixSDKProxy&>(sdk());
}

Orvix& qx() {
    return *proxy().qx();
}

void OrvixContextValidator::Validate(ExportedFunction function, const ContextParameters& parameters) try {
    if (parameters.mBuffer != nullptr) {
        std::fill_n(parameters.mBuffer, parameters.mBufferSize, QX_INVALID_VALUE);
    }
    switch (function) {
    case ExportedFunction::GetDensities:
    case ExportedFunction::GetDensity:
    case ExportedFunction::SetSubstrate:
        RequireReflectanceMode();
        ValidateParameter(parameters.mBuffer);
        break;
    case ExportedFunction::SetOption:
        RequireNoRecognitionRunning();
        ValidateOption(parameters);
        break;
    case ExportedFunction::GetDeviceInfo:
    case ExportedFunction::GetOption:
        ValidateRecognition(ValidateParameter(parameters.mKey));
        break;
    case ExportedFunction::Calibrate:
    case ExportedFunction::TriggerMeasurement:
        RequireNoRecognitionRunning();
        break;
    case ExportedFunction::TriggerCountedScan:
        RequireNoRecognitionRunning();
        RequireScanCount(parameters.mIndex);
        break;
    default:
        break;
    }
}
OPERATION_BOUNDARY(kScope)

void OrvixContextValidator::ValidateOption(const ContextParameters& parameters) {
    const std::string key = ValidateParameter(parameters.mKey);
    const std::string value = ValidateParameter(parameters.mValue);
    if (key == QX_KEY_PHYSICAL_FILTER) {
        Refuse(QX_InvalidArgument, "The physical filter can not be set !!");
    }
    ValidateRecognition(key);
    ValidateMeasureMode(key, value);
    ValidateResetMode(key, value);
}

void OrvixContextValidator::ValidateRecognition(const std::string& key) try {
    if (key != QX_KEY_RECOGNITION) {
        return;
    }
    const MeasureModeType mode = qx().GetMode();
    if (mode != MeasureModeType::RemissionScan && mode != MeasureModeType::AmbientLightScan) {
        throw SDKError(QX_ModeNotSupported, "recoginition only supported in reflectance-scan mode",
                       Here(kScope));
    }
}
OPERATION_BOUNDARY(kScope)

void OrvixContextValidator::ValidateMeasureMode(const std::string& key, const std::string& value) try {
    if (key != QX_KEY_MEASUREMENT_MODE) {
        return;
    }
    if (qx().IsOrvixMonitor() && (value == QX_MODE_REFLECTANCE || value == QX_MODE_REFLECTANCE_SCAN)) {
        throw SDKError(QX_ModeNotSupported,
                       "the connected device is a qx-monitor and doesn't support reflectance measurements !",
                       Here(kScope));
    }
    if (!qx().HasAmbientLightSupport() &&
        (value == QX_MODE_AMBIENT_LIGHT || value == QX_MODE_AMBIENT_LIGHT_SCAN)) {
        throw SDKError(QX_ModeNotSupported,
                       "the connected device doesn't support ambient-light measurements !", Here(kScope));
    }
}
OPERATION_BOUNDARY(kScope)

void OrvixContextValidator::ValidateResetMode(const std::string& key, const std::string& value) try {
    if (key != QX_KEY_RESET || value == QX_RESET_ALL || value.starts_with(QX_DEVICE_SPECTROPHOTOMETER)) {
        return;
    }
    // A mere part of a name passes here, and fails in the proxy as an unknown mode.
    if (proxy().GetAvailableMeasureModes().find(value) == std::string::npos) {
        throw SDKError(QX_ModeNotSupported, "the connected device doesn't support \"" + value + "\" !",
                       Here(kScope));
    }
}
OPERATION_BOUNDARY(kScope)

}  // namespace OrvixSDK
