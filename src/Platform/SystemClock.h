#pragma once

#include "Platform/Clock.h"

namespace Corvane::Platform {

class SystemClock final : public Clock {
public:
    WallTime WallNow() override;
    SteadyTime SteadyNow() override;
    void SleepFor(std::chrono::nanoseconds duration) override;
    bool SleepUntil(SteadyTime deadline, std::stop_token wake) override;
};

}  // namespace Corvane::Platform
