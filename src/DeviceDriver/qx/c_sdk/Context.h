#pragma once

#include <cstdint>
#include <string>

#include "DeviceDriver/qx/c_sdk/SDKProxy.h"
#include "Utilities/Tools/SmartPointer.h"

/// The exported functions whose arguments are validated, which is all but those that register callbacks.
enum class ExportedFunction {
    GetDeviceInfo,
    GetOption,
    SetOption,
    IsConnected,
    KeyPressed,
    GetNumberOfAvailableSamples,
    Calibrate,
    TriggerMeasurement,
    TriggerCountedScan,
    GetSpectrum,
    GetTriStimulus,
    GetDensities,
    GetDensity,
    SetSubstrate,
};

/// The arguments of one exported call, as the host gave them.
struct ContextParameters {
    const char* mKey = nullptr;
    const char* mValue = nullptr;
    std::int32_t mIndex = 0;             ///< Of a sample, or the count of a counted scan.
    std::int32_t mAvailableSamples = 0;  ///< Only for the calls that read a sample.
    std::int32_t* mAutoFilterIndex = nullptr;
    float* mBuffer = nullptr;
    std::int32_t mBufferSize = 0;  ///< The floats that the call returns; 0 for a buffer that it reads.
};

/// Refuses calls, with `SDKError`, before they reach the proxy. The base accepts everything.
class ContextParameterValidator {
public:
    virtual ~ContextParameterValidator() = default;

    virtual void Validate(ExportedFunction /*function*/, const ContextParameters& /*parameters*/) {}

    /// Refuses a null or empty text.
    static std::string ValidateParameter(const char* text);

    /// Refuses null.
    static void ValidateParameter(const float* buffer);
};

/// What the library keeps for one device type.
struct Context {
    void Validate(ExportedFunction function, const ContextParameters& parameters) const;

    Corvane::SmartPointer<SDKProxy> mProxy;
    Corvane::SmartPointer<ContextParameterValidator> mValidator;
};
