/*
 * Checks how instruments are found, opened, listened to and closed, and what happens when one
 * disappears. The Connection fixture provides one simulated instrument but opens it only when a
 * test calls Open, which also registers the Listener. Messages arrive on a thread of the
 * connection, so tests wait with Awaits for messages, or with PressAndAwaitReads for button reads,
 * before they compare. The last test covers the numbered semaphores by themselves.
 */
#include <future>
#include <list>
#include <thread>

#include <gmock/gmock.h>

#include "Bench/Bench.h"
#include "DeviceDriver/qx/LowLevel/Protocol/PontaroFunctionality.h"
#include "DeviceDriver/qx/LowLevel/Protocol/UsbSemaphore.h"
#include "DeviceDriver/qx/LowLevel/Protocol/UsbTransport.h"
#include "DeviceDriver/qx/USB/USBBrowser.h"
#include "Spectrophotometer/Spectrophotometer.h"
#include "Support/Expect.h"
#include "Support/Process.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

using namespace std::chrono_literals;
using namespace Simulator;
using testing::ElementsAre;
using Testing::Eventually;
using testing::IsEmpty;
using testing::MatchesRegex;
using Model = Spectrophotometer::Model;

// The messages expected when the instrument is lost and when its button is pressed.
constexpr std::int32_t kLost = 20010;
constexpr std::int32_t kPressed = 20011;

class Listener final : public EventListener {
public:
    // Set this before Open: the delivering thread reads it without taking the lock.
    std::function<void()> afterEach = [] {};

    std::vector<std::int32_t> Messages() const {
        const std::scoped_lock lock(mMutex);
        return mMessages;
    }

    bool Awaits(std::size_t count) const {
        return Eventually([&] { return Messages().size() >= count; });
    }

private:
    void MessageFromDevice(std::int32_t message, std::int32_t parameter) override {
        EXPECT_EQ(parameter, 0);
        std::unique_lock lock(mMutex);
        mMessages.push_back(message);
        // Released before afterEach, which may block or throw. A test can then still call Messages
        // while the delivery is held up.
        lock.unlock();
        afterEach();
    }

    mutable std::mutex mMutex;
    std::vector<std::int32_t> mMessages;
};

class Connection : public testing::Test {
protected:
    void Open() { commands.emplace(&listener, 0); }

    /// Once the last press has been read, all before it have been dealt with.
    bool PressAndAwaitReads(int presses) {
        // Shared with the callback, which stays installed after this function has returned.
        const auto reads = std::make_shared<std::atomic<int>>(0);
        // Counts answers of whatever kind, so no command may run during the wait. Unlike Awaits,
        // this works when no listener is registered.
        instrument.OnAnswer([reads](const Transfer&, Bytes&) { ++*reads; });
        for (int press = 0; press < presses; ++press) {
            instrument.PressButton();
        }
        return Eventually([&] { return *reads == presses; });
    }

    Bench bench;
    Spectrophotometer& instrument = bench.Add<Spectrophotometer>();
    Listener listener;
    // Declared last and so destroyed first, which closes the connection while the listener and the
    // instrument still exist.
    std::optional<PontaroFunctionality> commands;
};

// Gives the error text, or "opened". The connection is closed again on return, so the index is
// free for the next attempt. Exceptions other than IOException pass through.
std::string FailureOfOpening(int index) try {
    const PontaroFunctionality commands(nullptr, index);
    return "opened";
} catch (const IOException& error) {
    return error.what();
}

TEST(Discovery, NumbersTheFirstProductBeforeTheSecondAndReachesThemAll) {
    const auto browser = USB::USBBrowser::Instance();
    const auto devices = [&] { return browser->GetDevices(USB::USBBrowser::DeviceTypes::SecondProduct); };
    Bench bench;
    EXPECT_THAT(devices(), IsEmpty());
    EXPECT_FALSE(browser->IsAnyOrvixConnected());

    // Revisions stand for the expected indices: the two 0x2000 devices get 0 and 1 in the order
    // they were added, the two 0x2001 devices get 2 and 3, and 0x2002 is not counted.
    bench.Add<Spectrophotometer>(Model{.revision = 2, .productId = 0x2001});
    bench.Add<Spectrophotometer>(Model{.revision = 0, .productId = 0x2000});
    bench.Add<Spectrophotometer>(Model{.revision = 9, .productId = 0x2002});
    bench.Add<Spectrophotometer>(Model{.revision = 3, .productId = 0x2001});
    bench.Add<Spectrophotometer>(Model{.revision = 1, .productId = 0x2000});
    EXPECT_THAT(devices(), ElementsAre("0", "1", "2", "3"));
    EXPECT_TRUE(browser->IsAnyOrvixConnected());
    // A list builds each connection in place and never moves it. They stay open together, so
    // taking one index must not shift the others.
    std::list<PontaroFunctionality> open;
    for (const int index : {3, 0, 2, 1}) {
        EXPECT_EQ(open.emplace_back(nullptr, index).GetMISC().revision, index);
    }

    bench.Bus().FailListing(UsbStatus::Other);
    // Begins at -1 to show that the count is written. A failed listing is reported as no
    // instruments, not as an error.
    std::int16_t count = -1;
    EXPECT_EQ(UsbScan(count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(browser->IsAnyOrvixConnected());
}

TEST_F(Connection, AnIndexWithoutAnInstrumentFailsInEveryOperation) {
    // Index 0 has the only instrument. The others lie next to it, on both sides of 127, and below
    // zero.
    for (const std::int16_t index : std::initializer_list<std::int16_t>{1, 126, 127, 128, -1, INT16_MIN}) {
        EXPECT_THAT(FailureOfOpening(index),
                    MatchesRegex("No device found vendor=0x0000[0-9a-f]{4}, product=0x00002001"));
        std::size_t received = 0;
        EXPECT_THAT(
            (std::array{UsbDeviceIo(index, REQ_MEASURE, false, {}), UsbWrite(index, PIPE_DATA_OUT, {}),
                        UsbRead(index, PIPE_DATA_IN, {}, received, 1s), UsbAbort(index, PIPE_BUTTON_IN)}),
            testing::Each(-1));
        EXPECT_STREQ(GetLastError(), "Device not open\n");
        // Closing an index that is not open succeeds, and replaces the error text of the failed
        // calls above.
        EXPECT_EQ(UsbClose(index), 0);
        EXPECT_STREQ(GetLastError(), "no error");
    }
    // Cut to 16 bits this would be 0, and the instrument there would be opened by mistake.
    EXPECT_THAT(FailureOfOpening(0x10000), testing::StartsWith("No device found"));
}

TEST_F(Connection, ARefusalSaysWhy) {
    const std::pair<UsbStatus, const char*> cases[] = {
        {UsbStatus::AccessDenied, "unable to open interface: access denied\n"},
        {UsbStatus::Busy, "unable to open interface: device busy\n"},
        {UsbStatus::Gone, "unable to open interface: device gone\n"},
    };
    for (const auto& [reason, text] : cases) {
        instrument.RefuseOpens(reason, 1);
        EXPECT_EQ(FailureOfOpening(0), text);
    }
    // Each refusal above was for one attempt, and none of them may leave the index occupied.
    EXPECT_EQ(FailureOfOpening(0), "opened");
}

TEST_F(Connection, OpensWithOneResetAndIsClosedAgainWhenThatFails) {
    // Strikes the first transfer, the reset. A constructor that throws gets no destructor call, so
    // it has to release the instrument itself.
    instrument.Inject({.fault = Fault::Fail});
    EXPECT_FAILURE(Open(), IOException, "Device IO failed\n");
    EXPECT_FALSE(instrument.IsClaimed());

    // Runs from before the opening until after the closing, so the single entry shows that closing
    // sends nothing.
    instrument.StartLog();
    Open();
    commands.reset();
    const auto wire = instrument.TakeLog();
    ASSERT_EQ(wire.size(), 1U);
    EXPECT_EQ(wire[0].setup.request, 0xCA);
    EXPECT_THAT(wire[0].data, ElementsAre(31));
}

TEST_F(Connection, ASecondOneToTheSameIndexFailsAndLeavesTheFirstAlone) {
    Open();
    EXPECT_EQ(FailureOfOpening(0), "unable to open interface: device busy\n");
    // The failed attempt used the same index, yet commands and the button must still work for the
    // first connection.
    EXPECT_EQ(commands->GetMISC().revision, 301);
    instrument.PressButton();
    ASSERT_TRUE(listener.Awaits(1));
    EXPECT_THAT(listener.Messages(), ElementsAre(kPressed));
}

TEST_F(Connection, EachThreadKeepsItsOwnErrorText) {
    UsbWrite(0, PIPE_DATA_OUT, {});
    // This close succeeds and sets "no error", but for its own thread alone.
    std::thread([] { UsbClose(0); }).join();
    EXPECT_STREQ(GetLastError(), "Device not open\n");

    // A text that does not fit is cut short. The exact limit is left open within a range.
    UsbFailed("%s", std::string(1000, 'x').c_str());
    EXPECT_THAT(GetLastError(), MatchesRegex("x{63,127}"));
}

TEST_F(Connection, PressesAndAnUnplugAreReportedOnceEachEvenToAListenerThatThrows) {
    // The id is captured here on the test's thread, and deliveries must come on another. The
    // message is already recorded when the exception leaves the listener, and later ones must
    // still arrive.
    listener.afterEach = [caller = std::this_thread::get_id()] {
        EXPECT_NE(std::this_thread::get_id(), caller);
        throw std::runtime_error("listener");
    };
    // The first press arrives without its byte, which must not shrink the later reads.
    instrument.OnAnswer([first = true](const Transfer&, Bytes& answer) mutable {
        answer.resize(std::exchange(first, false) ? 0 : 1);
    });
    Open();
    for (int press = 0; press < 3; ++press) {
        instrument.PressButton();
    }
    ASSERT_TRUE(listener.Awaits(3));
    instrument.Unplug();
    ASSERT_TRUE(listener.Awaits(4));
    // This command fails because of the unplug too, but must not cause a second kLost.
    EXPECT_FAILURE(commands->GetMISC(), IOException, "Device IO failed\n");
    commands.reset();
    EXPECT_THAT(listener.Messages(), ElementsAre(kPressed, kPressed, kPressed, kLost));
}

TEST_F(Connection, RemovingTheListenerWaitsForARunningDelivery) {
    std::promise<void> release;
    // A shared_future, because std::function needs a callable that can be copied.
    listener.afterEach = [released = release.get_future().share()] { released.wait(); };
    Listener stranger;
    Open();
    // Removing a listener that was never registered must leave the real one in place.
    commands->removeListener(&stranger);
    instrument.PressButton();
    EXPECT_TRUE(listener.Awaits(1));

    // Needs a thread of its own: the call blocks until the delivery ends, and that waits for the
    // release below.
    auto removal = std::async(std::launch::async, [&] { commands->removeListener(&listener); });
    EXPECT_EQ(removal.wait_for(50ms), std::future_status::timeout);
    release.set_value();
    removal.get();

    // The presses are still read from the instrument but no longer reported.
    EXPECT_TRUE(PressAndAwaitReads(2));
    EXPECT_THAT(listener.Messages(), ElementsAre(kPressed));
}

TEST_F(Connection, AListenerMayRemoveItself) {
    // Runs inside a delivery, so here removeListener must not wait for the delivery to end: it
    // would wait for itself.
    listener.afterEach = [&] { commands->removeListener(&listener); };
    Open();
    EXPECT_TRUE(PressAndAwaitReads(3));
    EXPECT_THAT(listener.Messages(), ElementsAre(kPressed));
}

TEST_F(Connection, ClosingSendsNoMessageAndLeavesNoThreadEvenAfterAnUnplugInMidScan) {
    std::thread([] {}).join();  // a sanitizer starts a thread of its own with the first
    const std::size_t threads = Testing::ThreadCount();
    for (int round = 0; round < 200; ++round) {
        Open();
        commands.reset();
        ASSERT_FALSE(instrument.IsClaimed());
    }
    EXPECT_THAT(listener.Messages(), IsEmpty());

    for (std::size_t round = 1; round <= 20; ++round) {
        Open();
        commands->SetMeasureParameters(100, 0, 10, 0x07);
        // Set after the parameters have gone out, so it lets the start command pass and strikes
        // the scan's read. Even rounds unplug, odd rounds cut the power.
        instrument.Inject({.fault = round % 2 == 0 ? Fault::Unplug : Fault::PowerCut, .skip = 1});
        EXPECT_FAILURE(commands->StartScan(256, 60s), IOException, "Device read failed\n");
        // Messages add up over the rounds, one for each, which is why round counts from 1.
        ASSERT_TRUE(listener.Awaits(round));
        commands.reset();
        instrument.PlugIn();
    }
    EXPECT_EQ(listener.Messages(), std::vector(20, kLost));
    // The count may drop a little after the last close, so it is polled.
    EXPECT_TRUE(Eventually([&] { return Testing::ThreadCount() <= threads; }));
}

TEST(NamedSemaphore, StartsTakenAndMayBeDestroyedTwice) {
    constexpr std::int16_t kUnused = 93;
    // Clears away a semaphore that may already exist under this number; whether there was one does
    // not matter.
    DestroySemaphore(kUnused);
    ASSERT_EQ(CreateSemaphore(kUnused), 0);
    // Fails at once instead of waiting, since the semaphore is created in the taken state and has
    // to be unlocked first.
    EXPECT_EQ(LockSemaphore(kUnused), -1);
    EXPECT_STREQ(GetLastError(), "Unable to lock semaphore\n");
    EXPECT_EQ(UnlockSemaphore(kUnused), 0);
    EXPECT_EQ(LockSemaphore(kUnused), 0);
    EXPECT_EQ(DestroySemaphore(kUnused), 0);
    EXPECT_EQ(DestroySemaphore(kUnused), 0);
    // Destroying it again was harmless, but using it afterwards is an error.
    EXPECT_EQ(UnlockSemaphore(kUnused), -1);
    EXPECT_EQ(CreateSemaphore(128), -1);
}

}  // namespace
}  // namespace Corvane::DeviceDriver::qx::LowLevel
