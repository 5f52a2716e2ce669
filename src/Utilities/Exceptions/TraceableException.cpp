/*
 * Keeps the assembled text in the exception itself, so the returned pointer holds only until the
 * next call or the exception's end.
 */
#include "Utilities/Exceptions/TraceableException.h"

#include <new>

namespace Corvane::Utilities::Exceptions {

const char* TraceableException::WithTrace(const char* message) const noexcept {
    try {
        mWhat.assign(message).push_back('\n');
        for (const std::string& line : mStackTrace) {
            mWhat.append(line).push_back('\n');
        }
        return mWhat.c_str();
    } catch (const std::bad_alloc&) {
        return message;
    }
}

}  // namespace Corvane::Utilities::Exceptions
