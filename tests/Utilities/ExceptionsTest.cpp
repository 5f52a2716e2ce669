/*
 * Checks how a function-level boundary treats whatever leaves the function: it adds a trace line
 * to a library exception, turns standard exceptions into library ones, and lets a thread's exit
 * pass. Small functions that throw through the boundary feed the tests. The last test instead
 * covers the switch that makes `what()` list the trace.
 */
#include <exception>
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>
#include <pthread.h>

#include "Support/Expect.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::Utilities::Exceptions {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

// Retries and error codes depend on these.
static_assert(!std::is_base_of_v<DeviceDriverException, ResourceException>);
static_assert(!std::is_base_of_v<RuntimeException, InvalidArgumentException>);
// Pointer conversion also demands a public, unambiguous base, which `is_base_of` does not.
static_assert(std::is_convertible_v<DataException*, std::runtime_error*>);

// `Here` supplies the first trace line and the boundary the second, so this one function accounts
// for two.
void Inner() try { throw DataException("Data not valid", Here("Reading")); }
OPERATION_BOUNDARY("Reading")

void Middle() try { Inner(); }
OPERATION_BOUNDARY("Handle", "Measure(spot)")

void Outer() try { Middle(); }
OPERATION_BOUNDARY("")

struct Overrun : std::out_of_range {
    using out_of_range::out_of_range;
};

template <typename Thrown>
void ThroughBoundary(const Thrown& thrown) try {
    throw thrown;
}
OPERATION_BOUNDARY("Test")

auto TraceLine(const std::string& operation) {
    // The whole line must match, so an absolute path fails. `operation` is itself a regex, hence
    // the escaped parentheses in its callers.
    return MatchesRegex(operation + R"(\(\): tests/Utilities/ExceptionsTest\.cpp:[1-9][0-9]*)");
}

TEST(OperationBoundary, AddsOneLineWithARelativePathForEachOperationLeft) {
    try {
        Outer();
        FAIL();
    } catch (const DataException& error) {
        EXPECT_STREQ(error.what(), "Data not valid");
        EXPECT_THAT(error.GetStackTrace(),
                    ElementsAre(TraceLine("Reading::Inner"), TraceLine("Reading::Inner"),
                                TraceLine(R"(Handle::Measure\(spot\))"), TraceLine("::Outer")));
    }
}

// `Overrun` derives from `std::out_of_range` yet arrives as a `RuntimeException`: a base class
// does not count.
TEST(OperationBoundary, TranslatesStandardExceptionsByExactType) {
    EXPECT_FAILURE(ThroughBoundary(std::runtime_error("m")), RuntimeException, "m");
    EXPECT_FAILURE(ThroughBoundary(std::overflow_error("m")), OverflowException, "m");
    EXPECT_FAILURE(ThroughBoundary(std::invalid_argument("m")), InvalidArgumentException, "m");
    EXPECT_FAILURE(ThroughBoundary(std::out_of_range("m")), OutOfRangeException, "m");
    EXPECT_FAILURE(ThroughBoundary(std::bad_alloc()), BadAllocException, std::bad_alloc().what());

    // Any other is named as C++ names its type.
    EXPECT_FAILURE(ThroughBoundary(Overrun("m")), RuntimeException,
                   "Corvane::Utilities::Exceptions::(anonymous namespace)::Overrun m");
    EXPECT_FAILURE(ThroughBoundary(std::bad_exception()), RuntimeException,
                   "std::bad_exception std::bad_exception");
    // An `int` has neither a message nor a base to ask for one, so a fixed text stands in.
    EXPECT_FAILURE(ThroughBoundary(1), RuntimeException, "unkown exception caught");
}

// glibc unwinds the stack to end the thread; a `catch (...)` that swallowed this would abort the
// process.
void EndThisThread() try { pthread_exit(nullptr); }
OPERATION_BOUNDARY("Test")

TEST(OperationBoundary, LetsAThreadExitThroughIt) {
    bool returned = false;
    std::thread([&] {
        EndThisThread();
        returned = true;
    }).join();
    EXPECT_FALSE(returned);
}

TEST(TraceableException, ListsItsTraceOnlyWhenSwitchedTo) {
    struct Switchable : DataException {
        using DataException::DataException;
        using TraceableException::mUseImpliciteStackTrace;
    };
    Switchable error("M", "L1");
    error.AppendTraceLine("L2");

    Switchable::mUseImpliciteStackTrace = true;
    EXPECT_STREQ(static_cast<const std::exception&>(error).what(), "M\nL1\nL2\n");
    EXPECT_STREQ(error.TraceableWhat(), "M");
    // The switch is static and outlives `error`; left on, it would change `what()` for later
    // tests.
    Switchable::mUseImpliciteStackTrace = false;
    EXPECT_STREQ(static_cast<const TraceableException&>(error).what(), "M");
}

}  // namespace
}  // namespace Corvane::Utilities::Exceptions
