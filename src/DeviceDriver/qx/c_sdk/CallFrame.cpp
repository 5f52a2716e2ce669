/*
 * Takes an exported call from entry to error code. Entering pins the current context, clears the
 * old error and validates the arguments. A failure is stored while its exception is still being
 * handled, and reported to the proxy's error handler only afterwards.
 */
#include "DeviceDriver/qx/c_sdk/CallFrame.h"

#include <array>

#include "DeviceDriver/qx/c_sdk/ContextManager.h"

namespace {

/// By `ExportedFunction`.
constexpr auto kNames = std::to_array(
    {"QX_GetDeviceInfo", "QX_GetOption", "QX_SetOption", "QX_IsConnected", "QX_KeyPressed",
     "QX_GetNumberOfAvailableSamples", "QX_Calibrate", "QX_TriggerMeasurement", "QX_TriggerCountedScan",
     "QX_GetSpectrum", "QX_GetTriStimulus", "QX_GetDensities", "QX_GetDensity", "QX_SetSubstrate"});
// Catches a missing name, but not two names in the wrong order.
static_assert(kNames.size() == static_cast<std::size_t>(ExportedFunction::SetSubstrate) + 1);

}  // namespace

SDKProxy& CallFrame::Enter(ContextParameters parameters) {
    // Held before anything else can throw, so that a refused argument can still be reported
    // through this proxy.
    mContext = ContextManager::Instance().GetContext();
    SDKProxy& proxy = *mContext->mProxy;
    // Clearing first would wipe the very error that the host is asking for.
    if (!AsksForLastError(parameters.mKey)) {
        proxy.ClearLastError();
    }
    // Only the calls that read a sample return floats.
    if (parameters.mBufferSize > 0) {
        parameters.mAvailableSamples = static_cast<std::int32_t>(proxy.GetSampleCount());
    }
    mContext->Validate(mFunction, parameters);
    return proxy;
}

bool CallFrame::AsksForLastError(const char* key) const {
    return key != nullptr && mFunction != ExportedFunction::SetOption &&
           (std::string_view(key) == QX_KEY_LAST_ERROR || std::string_view(key) == QX_KEY_EXTENDED_ERROR);
}

void CallFrame::KeepFailure() {
    try {
        try {
            Corvane::Utilities::Exceptions::RethrowTraced("", Name(), mFile, mLine);
        } catch (...) {
            mFailure = SDKError::FromCurrentException();
        }
    } catch (const std::bad_alloc&) {
        // Without a description, `ReportFailure` returns the general code and skips the error
        // handler.
        mFailure.reset();
    }
}

QX_ErrorType CallFrame::ReportFailure() {
    if (!mFailure) {
        return QX_OperationFailed;
    }
    try {
        if (mContext.IsValid()) {
            mContext->mProxy->InvokeErrorHandler(Name(), *mFailure);
        }
    } catch (const std::bad_alloc&) {
        // The code is all that is left to give.
    }
    return mFailure->mErrorType;
}

const char* CallFrame::Name() const {
    return kNames[static_cast<std::size_t>(mFunction)];
}
