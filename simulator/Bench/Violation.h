#pragma once

#include <string>

namespace Simulator {

/// Reports that the library did what it must never do to an instrument. Unless a handler is set, this prints
/// the text and aborts.
void ReportViolation(const std::string& text);

using ViolationHandler = void (*)(const std::string& text);

/// Returns the previous handler.
ViolationHandler SetViolationHandler(ViolationHandler handler);

}  // namespace Simulator
