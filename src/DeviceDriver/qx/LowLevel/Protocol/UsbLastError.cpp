#include "DeviceDriver/qx/LowLevel/Protocol/UsbLastError.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace {

std::array<char, 128>& ErrorString() {
    thread_local std::array<char, 128> text{};
    return text;
}

}  // namespace

const char* GetLastError() {
    return ErrorString().data();
}

namespace Corvane::DeviceDriver::qx::LowLevel {

int UsbSucceeded() {
    ErrorString() = {"no error"};
    return 0;
}

int UsbFailed(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(ErrorString().data(), ErrorString().size(), format, arguments);
    va_end(arguments);
    return -1;
}

}  // namespace Corvane::DeviceDriver::qx::LowLevel
