#pragma once

#include <string>
#include <type_traits>
#include <vector>

namespace Corvane::Utilities::Exceptions {

/// The root of the library's exceptions: a message, and the places that it passed on its way up.
class TraceableException {
public:
    virtual ~TraceableException() = default;

    virtual const char* what() const noexcept = 0;

    /// The throw site first, then one line for each operation boundary.
    const std::vector<std::string>& GetStackTrace() const { return mStackTrace; }
    void AppendTraceLine(std::string location) { mStackTrace.push_back(std::move(location)); }

    /// Whether `what()` lists the trace below the message. The library leaves this off.
    static bool use_implicite_stack_trace() { return mUseImpliciteStackTrace; }

protected:
    /// The message and each trace line, each ended by a line feed; the bare message when memory runs out.
    const char* WithTrace(const char* message) const noexcept;

    static inline bool mUseImpliciteStackTrace = false;

private:
    std::vector<std::string> mStackTrace;
    mutable std::string mWhat;
};

class TraceableExceptionAdapter : public TraceableException {
public:
    const char* what() const noexcept override { return TraceableWhat(); }

    /// The message, never with the trace.
    virtual const char* TraceableWhat() const noexcept = 0;
};

template <typename T>
class StdExceptionAdapter : public T {
public:
    const char* what() const noexcept override { return StdWhat(); }
    virtual const char* StdWhat() const noexcept = 0;

protected:
    explicit StdExceptionAdapter(const std::string& message) : T(StandardPart(message)) {}

private:
    /// `std::bad_alloc` and its like carry no message.
    static T StandardPart(const std::string& message) {
        if constexpr (std::is_constructible_v<T, std::string>) {
            return T(message);
        } else {
            return T();
        }
    }
};

/// A library exception that a handler for the standard class `T` catches as well.
template <typename T>
class ExceptionAdapter : public StdExceptionAdapter<T>, public TraceableExceptionAdapter {
public:
    ExceptionAdapter(const std::string& message, const std::string& location)
        : StdExceptionAdapter<T>(message) {
        AppendTraceLine(location);
    }

    const char* what() const noexcept override {
        return use_implicite_stack_trace() ? WithTrace(TraceableWhat()) : TraceableWhat();
    }
    const char* StdWhat() const noexcept override { return what(); }

    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the parent's what() leads back here.
    const char* TraceableWhat() const noexcept override { return T::what(); }
};

}  // namespace Corvane::Utilities::Exceptions
