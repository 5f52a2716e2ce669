#include "Utilities/Exceptions/OperationBoundary.h"

#include <cxxabi.h>

#include "Utilities/Exceptions/ExceptionTranslator.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::Utilities::Exceptions {

std::string Here(const char* scope, const char* operation, const char* file, int line) {
    return std::string(scope) + "::" + operation + "(): " + file + ':' + std::to_string(line);
}

void RethrowTraced(const char* scope, const char* operation, const char* file, int line) {
    try {
        throw;
    } catch (TraceableException& error) {
        error.AppendTraceLine(Here(scope, operation, file, line));
        throw;
    } catch (const std::exception& error) {
        ExceptionTranslator(Here(scope, operation, file, line)).translate(error);
    } catch (...) {
        RethrowIfThreadIsEnding();
        throw RuntimeException("unkown exception caught", Here(scope, operation, file, line));
    }
}

// A forced unwind has no object, so the run time binds the handler's reference to null.
__attribute__((no_sanitize("null"))) void RethrowIfThreadIsEnding() {
    try {
        throw;
    } catch (const abi::__forced_unwind&) {
        throw;
    } catch (...) {
        return;
    }
}

}  // namespace Corvane::Utilities::Exceptions
