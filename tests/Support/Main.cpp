#include <gmock/gmock.h>

#include "Bench/Bench.h"
#include "Bench/Violation.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    Simulator::SetViolationHandler(
        [](const std::string& text) { ADD_FAILURE() << "Simulated instrument: " << text; });

    // A test without a bench of its own finds an empty one, and never a real instrument.
    const Simulator::Bench emptyBench;
    return RUN_ALL_TESTS();
}
