#include "Bench/Violation.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Simulator {
namespace {

void PrintAndAbort(const std::string& text) {
    std::fprintf(stderr, "Simulated instrument: %s\n", text.c_str());
    std::abort();
}

std::atomic<ViolationHandler>& Handler() {
    static std::atomic<ViolationHandler> handler = PrintAndAbort;
    return handler;
}

}  // namespace

void ReportViolation(const std::string& text) {
    Handler().load()(text);
}

ViolationHandler SetViolationHandler(ViolationHandler handler) {
    return Handler().exchange(handler);
}

}  // namespace Simulator
