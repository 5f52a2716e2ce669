/*
 * Checks that the library lets go of its instruments when a program unloads it or exits with them
 * open. A separate program does the loading, since this one is itself linked to the library.
 * RunProgram starts it, gathers its output through a pipe and kills it if it overruns its time.
 * The test then looks at the exit status and asks the simulated instruments whether they are still
 * claimed.
 */
#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Support/Process.h"
#include "system/ShippedLibrary.h"

namespace Testing {
namespace {

struct Outcome {
    bool ended = false;  ///< Else it was killed after its time.
    int status = 0;      ///< As `waitpid` gives it.
    std::string output;  ///< Standard output and standard error.
};

/// Runs a program in this environment, which is umockdev's, and gives it 30 s.
Outcome RunProgram(std::vector<std::string> arguments) {
    std::array<int, 2> pipe{};
    // With O_CLOEXEC the child loses both original pipe ends when the program starts and keeps
    // just the two copies made below as its output.
    if (pipe2(pipe.data(), O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // posix_spawn needs a null at the end. The pointers lead into arguments, which must stay
    // unchanged until the spawn.
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, read would never report the end of the output.
    close(pipe[1]);
    Outcome outcome;
    if (spawned != 0) {
        close(pipe[0]);
        outcome.output = "cannot start " + arguments[0];
        return outcome;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    pollfd output{pipe[0], POLLIN, 0};
    std::array<char, 4096> buffer{};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Waits for what is left of the 30 s, so steady output cannot extend the limit: after 12
        // s, poll gets at most 18000 ms.
        if (left.count() <= 0 || poll(&output, 1, static_cast<int>(left.count())) <= 0) {
            kill(child, SIGKILL);
            break;
        }
        const ssize_t count = read(pipe[0], buffer.data(), buffer.size());
        // Zero means that the last write end is closed, which normally happens when the child
        // exits.
        if (count <= 0) {
            outcome.ended = true;
            break;
        }
        outcome.output.append(buffer.data(), static_cast<std::size_t>(count));
    }
    close(pipe[0]);
    // Collects the child on both paths, so no zombie remains; after a kill the status names the
    // signal.
    waitpid(child, &outcome.status, 0);
    return outcome;
}

class ShippedLibraryLeft : public ShippedLibrary {
protected:
    Spectrophotometer& mSpectrophotometer = mKernel.Add<Spectrophotometer>();
    Colorimeter& mColorimeter = mKernel.Add<Colorimeter>();
};

TEST_F(ShippedLibraryLeft, LetsGoOfOpenInstrumentsWhenUnloadedOrAtExit) {
    for (const char* way : {"dlclose", "exit"}) {
        SCOPED_TRACE(way);
        const Outcome outcome = RunProgram({QX_LOAD_AND_LEAVE, QX_SHIPPED_LIBRARY, way});
        ASSERT_TRUE(outcome.ended) << "It hangs:\n" << outcome.output;
        EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0)
            << "It ends with " << outcome.status << ":\n"
            << outcome.output;
        // Also keeps the second way from starting while the instruments are still held from the
        // first.
        EXPECT_TRUE(Eventually([&] { return !mSpectrophotometer.IsClaimed() && !mColorimeter.IsClaimed(); }));
    }
}

}  // namespace
}  // namespace Testing
