#include "Platform/TerminalBell.h"

#include <fcntl.h>
#include <unistd.h>

namespace Corvane::Platform {

void TerminalBell::Beep() {
    const int terminal = open("/dev/tty", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (terminal < 0) {
        return;
    }
    // Writing from the background can stop the whole process with SIGTTOU.
    if (tcgetpgrp(terminal) == getpgrp()) {
        [[maybe_unused]] const auto written = write(terminal, "\a", 1);
    }
    close(terminal);
}

}  // namespace Corvane::Platform
