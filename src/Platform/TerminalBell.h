#pragma once

#include "Platform/Beeper.h"

namespace Corvane::Platform {

/// Rings the bell of the controlling terminal, so that nothing lands in a host's redirected output.
class TerminalBell final : public Beeper {
public:
    void Beep() override;
};

}  // namespace Corvane::Platform
