#pragma once

#include <string>

#include "Utilities/Exceptions/Exceptions.h"
#include "qxC/qx_c_sdk.h"

/// A failure with the code that the host gets. It is thrown, and it is kept as a proxy's last error.
class SDKError : public Corvane::RuntimeException {
public:
    /// The record of success.
    SDKError() : SDKError(QX_NoError, "no error", "") {}
    SDKError(QX_ErrorType code, const std::string& message, const std::string& location)
        : RuntimeException(message, location), mErrorType(code) {}

    /// Takes over the message and the trace.
    SDKError(QX_ErrorType code, const RuntimeException& cause);

    /// Inside a handler: the record of the exception that it caught.
    static SDKError FromCurrentException();

    /// The message, the type of the cause and the trace, each line ended by a line feed.
    std::string extened_what() const;

    QX_ErrorType mErrorType;

private:
    std::string mExceptionType;
};

/// The message and the name of the type, each ended by a line feed.
std::string Format(const std::exception& error);
