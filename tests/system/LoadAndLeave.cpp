// Loads the library, opens both instruments and leaves them open, while it unloads the library or exits:
//
//     qx_load_and_leave <library> dlclose|exit
//
// It ends with status 0 only if the library let go of all that it had, and else says on standard error what
// it kept.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <dlfcn.h>

#include "Support/Process.h"
#include "qxC/qx_c_sdk.h"

namespace {

std::size_t gThreadsOfTheProgram = 0;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

template <typename Function>
Function Find(void* library, const char* name) {
    void* const symbol = dlsym(library, name);
    if (symbol == nullptr) {
        Fail(std::string("no ") + name);
    }
    return reinterpret_cast<Function>(symbol);
}

void OnMessage(QX_DeviceMessage /*message*/, const char* /*serialNumber*/) {}

void* LoadAndOpen(const char* path) {
    void* const library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        Fail(dlerror());  // NOLINT(concurrency-mt-unsafe): the library's threads load nothing
    }
    if (Testing::ThreadCount() != gThreadsOfTheProgram) {
        Fail("loading the library started a thread");
    }
    const auto setOption = Find<decltype(&QX_SetOption)>(library, "QX_SetOption");
    const auto getOption = Find<decltype(&QX_GetOption)>(library, "QX_GetOption");
    const auto isConnected = Find<decltype(&QX_IsConnected)>(library, "QX_IsConnected");
    const auto registerHandler =
        Find<decltype(&QX_RegisterDeviceMessageHandler)>(library, "QX_RegisterDeviceMessageHandler");

    for (const char* type : {QX_DEVICE_SPECTROPHOTOMETER, QX_DEVICE_COLORIMETER}) {
        if (setOption(QX_KEY_DEVICE_TYPE, type) != QX_NoError) {
            Fail(std::string("no device type ") + type);
        }
        registerHandler(OnMessage);
        if (isConnected() != QX_NoError) {
            Fail(std::string("cannot open ") + type + ": " + getOption(QX_KEY_LAST_ERROR));
        }
    }
    if (Testing::ThreadCount() == gThreadsOfTheProgram) {
        Fail("the open instruments have no threads, so this shows nothing");
    }
    return library;
}

/// Registered before the library is loaded, so it runs after the library has gone.
void CheckThreadsAtExit() {
    if (!Testing::Eventually([] { return Testing::ThreadCount() == gThreadsOfTheProgram; })) {
        Fail("threads of the library outlive it at exit");
    }
}

void UnloadTwice(const char* path) {
    // The second time finds the instruments free again.
    for (int time = 0; time < 2; ++time) {
        if (dlclose(LoadAndOpen(path)) != 0) {
            Fail(dlerror());  // NOLINT(concurrency-mt-unsafe): the library's threads load nothing
        }
        if (dlopen(path, RTLD_NOW | RTLD_NOLOAD) != nullptr) {
            Fail("the library stays loaded");
        }
        if (!Testing::Eventually([] { return Testing::ThreadCount() == gThreadsOfTheProgram; })) {
            Fail("threads of the library outlive it");
        }
    }
}

}  // namespace

// libusb's synchronous calls wait for a plain flag, which the thread that handles the events sets, so freeing
// a finished transfer looks to the thread sanitizer like a race.
// NOLINTNEXTLINE(bugprone-reserved-identifier, readability-identifier-naming): the sanitizer's hook.
extern "C" const char* __tsan_default_suppressions() {
    return "race:^libusb_free_transfer$\n";
}

int main(int argc, char** argv) {
    const std::string way = argc == 3 ? argv[2] : "";
    if (way != "dlclose" && way != "exit") {
        Fail("usage: qx_load_and_leave <library> dlclose|exit");
    }
    gThreadsOfTheProgram = Testing::ThreadCount();
    if (way == "exit") {
        std::atexit(CheckThreadsAtExit);
        LoadAndOpen(argv[1]);
        std::exit(EXIT_SUCCESS);  // NOLINT(concurrency-mt-unsafe): leaving with threads running is the point
    }
    UnloadTwice(argv[1]);
    return EXIT_SUCCESS;
}
