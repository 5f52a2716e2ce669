#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Support/SdkFixture.h"

namespace Testing {

/// One call of the error handler.
struct Report {
    std::string function;
    QX_ErrorType code;
    std::string message;

    bool operator==(const Report&) const = default;
};

inline std::ostream& operator<<(std::ostream& stream, const Report& report) {
    return stream << report.function << " " << report.code << " \"" << report.message.substr(0, 200) << '"';
}

using Reports = std::vector<Report>;

/// Registers a handler in the current context that records every report, and then does what it is told.
inline std::shared_ptr<Reports> RecordErrors(std::function<void()> then = [] {}) {
    auto reports = std::make_shared<Reports>();
    OnError([reports, then = std::move(then)](const char* function, QX_ErrorType code, const char* message) {
        reports->push_back({function, code, message});
        then();
    });
    return reports;
}

}  // namespace Testing
