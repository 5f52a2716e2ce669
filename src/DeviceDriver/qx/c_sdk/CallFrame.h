#pragma once

#include <optional>

#include "DeviceDriver/qx/c_sdk/Context.h"

/// What every exported function does around its one operation on the current proxy: it clears the last error,
/// has the arguments validated, and turns any failure into a code that is recorded and reported.
///
/// It keeps its context alive and its result to itself, so a callback that calls back in disturbs neither.
class CallFrame {
public:
    /// The caller's place becomes the last line of a failure's trace.
    explicit CallFrame(ExportedFunction function, const char* file = __builtin_FILE(),
                       int line = __builtin_LINE())
        : mFunction(function), mFile(file), mLine(line) {}

    /// Returns the failure's code, or else the one that the operation left as the proxy's last error. Throws
    /// nothing but the error handler's `QXSDK::Exception`.
    template <typename Operation>
    QX_ErrorType Run(const ContextParameters& parameters, Operation operation) {
        try {
            SDKProxy& proxy = Enter(parameters);
            operation(proxy);
            return proxy.LastError().mErrorType;
        } catch (...) {
            KeepFailure();
        }
        // Outside the handler: a thread that ends in the host's callback could not unwind through one.
        return ReportFailure();
    }

private:
    SDKProxy& Enter(ContextParameters parameters);
    bool AsksForLastError(const char* key) const;
    void KeepFailure();
    QX_ErrorType ReportFailure();
    const char* Name() const;

    const ExportedFunction mFunction;
    const char* const mFile;
    const int mLine;

    Corvane::SmartPointer<Context> mContext;  // empty if not even that could be had
    std::optional<SDKError> mFailure;         // empty if there was no memory to describe it
};
