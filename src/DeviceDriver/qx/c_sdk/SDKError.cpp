#include "DeviceDriver/qx/c_sdk/SDKError.h"

#include "Utilities/Tools/TypeName.h"

using Corvane::Utilities::Tools::TypeName;

SDKError::SDKError(QX_ErrorType code, const RuntimeException& cause)
    : RuntimeException(cause), mErrorType(code), mExceptionType(TypeName(typeid(cause))) {}

SDKError SDKError::FromCurrentException() {
    try {
        throw;
    } catch (const IOException& error) {
        return {QX_DeviceNotConnected, error};
    } catch (const CalculationException& error) {
        return {QX_CalculationFailed, error};
    } catch (const Corvane::ResourceException& error) {
        return {QX_InvalidArgument, error};
    } catch (const SDKError& error) {
        return error;
    } catch (const std::exception& error) {
        return {QX_OperationFailed, Format(error), ""};
    } catch (...) {
        Corvane::RethrowIfThreadIsEnding();
        return {QX_OperationFailed, "Unknown Exception occurred", ""};
    }
}

std::string SDKError::extened_what() const {
    std::string text = std::string(what()) + '\n' + mExceptionType + '\n';
    for (const std::string& line : GetStackTrace()) {
        text.append(line).push_back('\n');
    }
    return text;
}

std::string Format(const std::exception& error) {
    return std::string(error.what()) + '\n' + TypeName(typeid(error)) + '\n';
}
