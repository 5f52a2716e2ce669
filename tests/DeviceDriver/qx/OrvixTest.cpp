/*
 * Exercises the Orvix facade against simulated instruments: the modes it offers, its recovery from
 * failed transfers and unplugging, the lock on its handles, and the delivery of messages. Tests
 * open an instrument through the fixture, arm faults or unplug it, call the facade, and judge by
 * the result, the transfer log and the recorded steps. Host collects messages under a mutex, since
 * they arrive on another thread, and Take waits for them. Where a measurement is to fail, the
 * fault is armed after calibration, whose own transfers could otherwise use it up.
 */
#include <future>
#include <latch>

#include "DeviceDriver/qx/FacadeFixture.h"
#include "Support/Process.h"
#include "Utilities/Tools/ScopeExit.h"

namespace Testing {
namespace {

using namespace std::chrono_literals;
using namespace Simulator::Scenes;
using Corvane::ResourceException;
using Corvane::RuntimeException;
using Corvane::DeviceDriver::DeviceMessageType;
using Simulator::Fault;
using Simulator::Transfer;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Message = std::pair<std::int32_t, std::int32_t>;

constexpr std::int32_t kSerialNumber = 123456;
constexpr Message kPress{DeviceMessageType::ButtonPressed, kSerialNumber};
constexpr Message kLoss{DeviceMessageType::DeviceDisconnected, kSerialNumber};
constexpr const char* kBusy = "system busy. try again";
constexpr const char* kNotConnected = "Device not connected";

class Host final : public Corvane::DeviceDriver::Generic::EventListener {
public:
    // Calls the hook without holding the mutex, so a hook may block or call the facade while the
    // test thread still gets into Take. A hook that throws leaves the message unrecorded.
    void MessageFromDevice(std::int32_t message, std::int32_t serialNumber) override {
        if (onMessage) {
            onMessage();
        }
        const std::scoped_lock lock(mMutex);
        mMessages.emplace_back(message, serialNumber);
    }

    /// Waits for so many messages, and takes all that have come.
    std::vector<Message> Take(std::size_t count) {
        // The count is a minimum. Running out of time fails the test but still returns what has
        // come, and a count of 0 doesn't wait at all.
        EXPECT_TRUE(Eventually([&] {
            const std::scoped_lock lock(mMutex);
            return mMessages.size() >= count;
        }));
        const std::scoped_lock lock(mMutex);
        return std::exchange(mMessages, {});
    }

    /// Runs before the message is recorded.
    std::function<void()> onMessage;

private:
    std::mutex mMutex;
    std::vector<Message> mMessages;  // guarded by mMutex
};

class Facade : public FacadeFixture {
protected:
    Facade() { mListener = &mHost; }
    // mHost belongs to this class and is destroyed before the members of the base. The facade has
    // to be closed first, as its message thread may still call the host.
    ~Facade() override { mFacade.reset(); }

    /// The spot reflectance calibration has reached the EEPROM after this.
    void OpenCalibrated(Mode mode) {
        Open(mode);
        CalibrateOnTile();
        MeasureAll(Grey());
        // Drops the steps of the set-up, so that a test sees just its own.
        TakeSteps();
    }

    /// The low-level driver tries a spot twice, so that each failed attempt takes two failed reads.
    void FailAttempts(std::size_t attempts) {
        mInstrument->Inject(
            {.times = 2 * attempts, .matches = Spectrophotometer::On(Spectrophotometer::kMeasure)});
    }

    /// Virtual time would not leave the button thread the pause in which it notices the loss.
    void UnplugDuringNextMeasurement(std::function<void()> duringThePause) {
        mInstrument->Inject(
            {.fault = Fault::Unplug, .matches = Spectrophotometer::On(Spectrophotometer::kMeasure)});
        mBench.Clock().Advance(2s);
        // Blocks the pause after the failed transfer until the loss has been recorded, and then
        // acts. The facade therefore goes on from the pause with the loss already known.
        mDuringNextPause = [this, then = std::move(duringThePause)] {
            EXPECT_THAT(mHost.Take(1), ElementsAre(kLoss));
            then();
        };
    }

    // Expects the loss as the sole message, so a test must have taken any earlier ones before.
    void UnplugWhileIdle() {
        mInstrument->Unplug();
        EXPECT_THAT(mHost.Take(1), ElementsAre(kLoss));
    }

    /// That of a transfer, which says more than that there is no instrument.
    void ExpectTheFirstFailure() {
        EXPECT_THAT([&] { mFacade->TriggerMeasurement(); },
                    testing::ThrowsMessage<IOException>(testing::StrNe(kNotConnected)));
    }

    // Takes each EEPROM read request in the log as one opening. The log is started afresh, so
    // transfers before the action don't count.
    std::size_t OpeningsDuring(const std::function<void()>& action) {
        mInstrument->StartLog();
        action();
        return std::ranges::count_if(mInstrument->TakeLog(),
                                     Spectrophotometer::On(Spectrophotometer::kReadEeprom));
    }

    Host mHost;
};

using Recovery = Facade;
using HandleLock = Facade;
using Messages = Facade;

TEST_F(Facade, OffersTheModesOfItsInstrument) {
    Open(Mode::Emission, {.uvFilter = true});
    EXPECT_THAT(mFacade->GetHandles(), SizeIs(9));
    EXPECT_FALSE(mFacade->IsOrvixMonitor());
    EXPECT_TRUE(mFacade->HasAmbientLightSupport());

    Open(Mode::Emission, {.monitorOnly = true, .ambientLight = false});
    EXPECT_THAT(mFacade->GetHandles(), SizeIs(7));
    EXPECT_TRUE(mFacade->IsOrvixMonitor());
    EXPECT_FALSE(mFacade->HasAmbientLightSupport());
    // Activating a mode that the instrument lacks is accepted, and it is the measurement that
    // fails.
    for (const auto& [mode, name] : {std::pair{Mode::Remission, "RemissionHandle"},
                                     {Mode::RemissionScan, "RemissionScanHandle"},
                                     {Mode{9}, "Unknown interface (9)"},
                                     {Mode{-1}, "Unknown interface (-1)"}}) {
        mFacade->Activate(mode);
        EXPECT_FAILURE(mFacade->TriggerMeasurement(), ResourceException,
                       std::string("No such mode (") + name + ')');
    }
    // No pause was recorded, so these failures set off no recovery.
    EXPECT_THAT(TakeSteps(), IsEmpty());

    mFacade->Activate(Mode::Service);
    // Either of the bits 0x2000 and 0x4000 is enough. 0x9FFF sets all sixteen bits but these two
    // (0xFFFF - 0x6000) and gives no support.
    for (const auto& [flags, ambientLight] : {std::pair{0x2000, true}, {0x4000, true}, {0x9FFF, false}}) {
        Set(PropertyId::FeatureFlags, flags);
        EXPECT_EQ(mFacade->HasAmbientLightSupport(), ambientLight) << flags;
    }
}

TEST_F(Facade, AFailedOpeningLeavesNothingBehind) {
    EXPECT_THROW(Orvix(&mHost, 0), IOException);

    Open(Mode::Emission);
    const std::size_t threadsWhileOpen = ThreadCount();
    mFacade.reset();
    // Lets four parameter requests pass and fails the fifth, so the opening breaks off when there
    // is already something to undo.
    mInstrument->Inject({.skip = 4, .matches = Spectrophotometer::On(Spectrophotometer::kGetParameters)});
    EXPECT_THROW(Orvix(&mHost, 0), IOException);
    EXPECT_FALSE(mInstrument->IsClaimed());
    // At least two threads fewer than while open must remain. They may end a little later, hence
    // the wait.
    EXPECT_TRUE(Eventually([&] { return ThreadCount() <= threadsWhileOpen - 2; }));
    EXPECT_THAT(mHost.Take(0), IsEmpty());

    // A facade also works without a listener, and it starts in Emission.
    EXPECT_EQ(Orvix(nullptr, 0).GetMode(), Mode::Emission);
}

TEST_F(Recovery, AFailedMeasurementIsRepeatedOnce) {
    for (const Mode mode : {Mode::Remission, Mode::Emission}) {
        SCOPED_TRACE(Translate(mode));
        OpenCalibrated(mode);
        FailAttempts(1);
        // Both reads of the first attempt fail, and the repeat after the pause succeeds.
        EXPECT_THAT(mode == Mode::Remission ? Measure(Grey()) : Measure(Source(Flat(0.18))),
                    Reads(Flat(0.18)));
        EXPECT_THAT(TakeSteps(), Contains("pause 100").Times(1));

        // Six reads are set to fail, but four do: two attempts of two reads each. The repeat stays
        // on the same connection, so no opening is counted. With the two faults from before, the
        // total is 2 + 4.
        FailAttempts(3);
        EXPECT_EQ(OpeningsDuring([&] { ExpectTheFirstFailure(); }), 0U);
        EXPECT_EQ(mInstrument->FaultsFired(), 2U + 4U);
    }
}

TEST_F(Recovery, AFailedReflectanceScanResetsTheInstrumentAndIsNotRepeated) {
    OpenCalibrated(Mode::RemissionScan);
    // The first data transfer passes and the second fails, so the scan breaks off in the middle.
    mInstrument->Inject({.skip = 1, .matches = Spectrophotometer::On(Spectrophotometer::kDataIn)});
    mInstrument->StartLog();
    EXPECT_FAILURE(mFacade->TriggerMeasurement(), RuntimeException, kBusy);
    const Transfer last = mInstrument->TakeLog().back();
    EXPECT_EQ(last.setup.request, Spectrophotometer::kReset);
    EXPECT_THAT(last.data, ElementsAre(31));
    // A single lamp scan shows that nothing was repeated, although the pause is still made.
    EXPECT_THAT(TakeSteps(), ElementsAre("unlit 10", "lamp scan", "pause 100"));

    EXPECT_THAT(MeasureAll(Grey()), AllOf(SizeIs(10), Each(Reads(Flat(0.18), 0.01f))));
}

TEST_F(Recovery, AfterAReplugOnlyASpotReflectanceIsRepeated) {
    OpenCalibrated(Mode::Remission);
    UnplugDuringNextMeasurement([&] { mInstrument->PlugIn(); });
    // The plug is back before the pause ends, so the repeat can reconnect and use the calibration
    // from the EEPROM.
    EXPECT_THAT(Measure(Grey()), Reads(Flat(0.18)));
    EXPECT_EQ(mInstrument->FaultsFired(), 1U);

    for (const Mode mode : {Mode::RemissionScan, Mode::Emission}) {
        SCOPED_TRACE(Translate(mode));
        OpenCalibrated(mode);
        UnplugDuringNextMeasurement([&] { mInstrument->PlugIn(); });
        // The facade reconnects after the pause, yet the caller gets the error of the transfer and
        // has to ask for a new measurement.
        ExpectTheFirstFailure();
        EXPECT_THAT(TakeSteps(), ElementsAre("pause 100"));
        EXPECT_TRUE(mInstrument->IsClaimed());
    }
}

TEST_F(Recovery, WithoutAnInstrumentTheFirstFailureStands) {
    OpenCalibrated(Mode::Remission);
    UnplugDuringNextMeasurement([] {});
    // Reconnecting finds nothing, but the caller gets the error of the transfer and not that of
    // the reconnection.
    ExpectTheFirstFailure();
    EXPECT_THAT(mFacade->GetHandles(), IsEmpty());

    TakeSteps();
    EXPECT_FALSE(mFacade->IsConnected());
    // This call has no earlier transfer error to keep, so it reports that there is no instrument.
    EXPECT_FAILURE(mFacade->TriggerMeasurement(), IOException, kNotConnected);
    EXPECT_THAT(TakeSteps(), ElementsAre("pause 100"));
    EXPECT_FAILURE(mFacade->IsOrvixMonitor(), IOException, kNotConnected);
    EXPECT_THROW(mFacade->Calibrate(true), IOException);
}

TEST_F(Recovery, AMeasurementIsNeverRepeatedOnAnotherInstrument) {
    OpenCalibrated(Mode::Remission);
    auto& other = mBench.Add<Spectrophotometer>(Spectrophotometer::Model{.serialNumber = 777});
    {
        // Calibrates the other instrument and closes it at the end of the block, so that the first
        // facade can claim it later.
        Orvix second(nullptr, 1);
        second.Activate(Mode::Remission);
        second.Calibrate(true);
    }
    other.Present(Patch(Flat(0.5)));

    UnplugDuringNextMeasurement([] {});
    ExpectTheFirstFailure();
    // The next call measures 0.5 on the other instrument. A repeat within the failed call would
    // have returned this value as if it came from the first one.
    EXPECT_THAT(mFacade->TriggerMeasurement().at(0).LoadData(), Reads(Flat(0.5)));
    other.PressButton();
    EXPECT_THAT(mHost.Take(1), ElementsAre(Message{DeviceMessageType::ButtonPressed, 777}));
}

TEST_F(Recovery, ALossThatIsReportedDuringAMeasurementDoesNotEmptyItsResult) {
    OpenCalibrated(Mode::Emission);
    // Reports the loss from inside the measurement. The connection counts as lost, but the samples
    // read through it must still be delivered.
    mInstrument->OnMeasurement([&](const auto&) { mFacade->MessageFromDevice(kLoss.first, 0); });
    EXPECT_THAT(Measure(Source(Flat(2))), Reads(Flat(2)));
}

TEST_F(Recovery, OtherOperationsReconnectAndTryOnceMore) {
    Open(Mode::Remission);
    FailAttempts(1);
    // Unlike a measurement, a calibration opens the instrument anew before its second try, even
    // though the plug never came out.
    EXPECT_EQ(OpeningsDuring([&] { CalibrateOnTile(); }), 1U);
    EXPECT_THAT(Measure(Grey()), Reads(Flat(0.18)));

    mInstrument->Present(Patch(Ramp(0.1, 0.9)));
    // The ramp makes the calculation fail and not a transfer, so there is no reason to reopen.
    EXPECT_EQ(OpeningsDuring([&] { EXPECT_THROW(mFacade->Calibrate(true), CalculationException); }), 0U);
    // The two tries use four of the six faults. ClearFaults removes the other two, which would hit
    // later measurements.
    FailAttempts(3);
    EXPECT_EQ(OpeningsDuring([&] { EXPECT_THROW(CalibrateOnTile(), IOException); }), 1U);
    mInstrument->ClearFaults();

    mFacade->Activate(Mode::Service);
    // Without a filter the fault hits the next transfer, here one made for reading a property.
    mInstrument->Inject({});
    EXPECT_EQ(OpeningsDuring([&] { EXPECT_EQ(Long(PropertyId::DeviceRevision), 301); }), 1U);
    mInstrument->Inject({});
    EXPECT_EQ(OpeningsDuring([&] { Set(PropertyId::LogDump, 1); }), 1U);
}

TEST_F(Recovery, TheCallAfterAReplugReconnectsInTheSameMode) {
    OpenCalibrated(Mode::Remission);
    Set(PropertyId::ReadingCount, 3);
    UnplugWhileIdle();
    mInstrument->PlugIn();
    EXPECT_THAT(Measure(Grey()), Reads(Flat(0.18)));
    // The mode survives the reconnection, but the reading count of 3 doesn't and is back at 1.
    EXPECT_EQ(Long(PropertyId::ReadingCount), 1);

    OpenCalibrated(Mode::Emission);
    UnplugWhileIdle();
    EXPECT_FALSE(mFacade->IsConnected());
    mInstrument->PlugIn();
    // The emission calibration is lost with the connection, whereas the reflectance one is in the
    // EEPROM. The measurement fails until the facade is calibrated again.
    EXPECT_FAILURE(Measure(Source(Flat(2))), CalculationException, "Sample calculation: Data not valid");
    CalibrateOnTile();
    EXPECT_THAT(Measure(Source(Flat(2))), Reads(Flat(2)));

    mFacade.reset();
    EXPECT_THAT(mHost.Take(0), IsEmpty());
}

TEST_F(Recovery, AFailedReconnectionIsMadeUpForByTheNextCall) {
    OpenCalibrated(Mode::Remission);
    std::size_t failures = 0;
    // Each round fails one transfer further into the reconnection. The number of fired faults
    // keeps up with the rounds until the skip exceeds the transfers that a reconnection makes.
    // That round fires nothing, and the loop ends.
    for (std::size_t transfer = 0; mInstrument->FaultsFired() == transfer; ++transfer) {
        SCOPED_TRACE(transfer);
        UnplugWhileIdle();
        mInstrument->PlugIn();
        mInstrument->Inject({.skip = transfer});
        try {
            // When the failure gets out, the instrument must have been released, so that the next
            // call can claim it.
            mFacade->IsConnected();
        } catch (const RuntimeException&) {
            ++failures;
            EXPECT_FALSE(mInstrument->IsClaimed());
        }
        mInstrument->ClearFaults();
        ASSERT_THAT(Measure(Grey()), Reads(Flat(0.18)));
        ASSERT_THAT(mFacade->GetHandles(), SizeIs(9));
    }
    // Each of the nine handles alone takes two transfers.
    EXPECT_GT(failures, 18U);
}

TEST_F(Recovery, ALossCountsOnlyForTheConnectionThatReportedIt) {
    Open(Mode::Emission);
    const auto connect = [&] { EXPECT_TRUE(mFacade->IsConnected()); };
    // This loss belongs to the connection that Reset replaces. The new one isn't suspected, so
    // connect makes no transfer.
    mFacade->MessageFromDevice(kLoss.first, 0);
    mFacade->Reset();
    const std::size_t transfers = mInstrument->TransferCount();
    connect();
    EXPECT_EQ(mInstrument->TransferCount(), transfers);

    // A button pipe that always fails reports a loss during every opening.
    mInstrument->OnAnswer([&](const Transfer& transfer, auto&) {
        if (transfer.endpoint == Spectrophotometer::kDataIn) {
            mFacade->MessageFromDevice(kLoss.first, 0);
        }
    });
    // Reset opens once and doesn't go round in circles over the loss reported meanwhile. That loss
    // counts for the new connection, so the next call opens once more.
    EXPECT_EQ(OpeningsDuring([&] { mFacade->Reset(); }), 1U);
    EXPECT_EQ(OpeningsDuring(connect), 1U);
}

TEST_F(HandleLock, AnOperationThatCannotGetItIsRefusedWithoutRecovery) {
    Open(Mode::Raw);
    // The test's own thread holds the lock, and its calls below are refused all the same.
    ASSERT_TRUE(mFacade->GetHandle(Mode::Service)->LockHandle());
    // Neither the end of the handles nor another thread releases it.
    mFacade->Reset();
    std::thread([&] { mFacade->GetHandle(Mode::Raw)->UnlockHandle(); }).join();

    mInstrument->StartLog();
    EXPECT_FAILURE(mFacade->TriggerMeasurement(), RuntimeException, kBusy);
    EXPECT_FAILURE(mFacade->Calibrate(true), RuntimeException, kBusy);
    EXPECT_FAILURE(Set(PropertyId::Gain, 0), RuntimeException, kBusy);
    EXPECT_FAILURE(Long(PropertyId::Gain), RuntimeException, kBusy);
    // The refusal comes before anything reaches the instrument, and without the pause of a
    // recovery.
    EXPECT_THAT(mInstrument->TakeLog(), IsEmpty());
    EXPECT_THAT(TakeSteps(), IsEmpty());

    // Locked through the Service handle and released through the Raw one: the thread matters here,
    // not the handle.
    mFacade->GetHandle(Mode::Raw)->UnlockHandle();
    EXPECT_THAT(MeasureAll(Grey()), SizeIs(1));
}

TEST_F(HandleLock, TwoInstrumentsTakeTurnsWhileHandlesComeAndGo) {
    int measurements = 0;  // guarded by the handles' lock
    const auto use = [&](int index) {
        Orvix facade(nullptr, index);
        facade.Activate(Mode::Raw);
        for (int round = 0; round < 20; ++round) {
            facade.TriggerMeasurement();
            facade.Reset();
        }
    };
    for (int index = 0; index < 2; ++index) {
        mBench.Add<Spectrophotometer>().OnMeasurement([&](const auto&) {
            // The sleep lies between reading and writing the count. If two measurements
            // overlapped, one would overwrite the other's step, and the total would fall short of
            // 2 * 20 = 40.
            const int before = measurements;
            std::this_thread::sleep_for(200us);
            measurements = before + 1;
        });
    }
    auto second = std::async(std::launch::async, use, 1);
    use(0);
    // Rethrows what the other thread threw, and ensures that its rounds are over before the count
    // is read.
    second.get();
    EXPECT_EQ(measurements, 40);
}

TEST_F(Messages, ArriveInOrderOnAThreadOfTheirOwn) {
    Open(Mode::Emission);
    // caller is set here on the test thread, while the body runs later on the message thread.
    mHost.onMessage = [&, caller = std::this_thread::get_id()] {
        EXPECT_NE(std::this_thread::get_id(), caller);
        EXPECT_TRUE(mFacade->IsMessageThread());
    };
    EXPECT_FALSE(mFacade->IsButtonPressed());
    mFacade->MessageFromDevice(4711, 1);
    mInstrument->PressButton();
    mInstrument->PressButton();
    // The serial number 1 passed in above is replaced by that of the open instrument.
    EXPECT_THAT(mHost.Take(3), ElementsAre(Message{4711, kSerialNumber}, kPress, kPress));
    // Both presses have arrived, yet the second query is false: a query clears the flag, and
    // presses don't add up.
    EXPECT_TRUE(mFacade->IsButtonPressed());
    EXPECT_FALSE(mFacade->IsButtonPressed());
    EXPECT_FALSE(mFacade->IsMessageThread());
    UnplugWhileIdle();
}

TEST_F(Messages, ASlowListenerHoldsUpNobodyAndMissesNothing) {
    std::latch goOn(1);
    mHost.onMessage = [&] { goOn.wait(); };
    Open(Mode::Raw);
    for (int press = 0; press < 3; ++press) {
        // The listener is still stuck in its first message, so the flag must be set without it.
        // The query clears the flag for the next press.
        mInstrument->PressButton();
        EXPECT_TRUE(Eventually([&] { return mFacade->IsButtonPressed(); }));
    }
    EXPECT_THAT(MeasureAll(Grey()), SizeIs(1));
    goOn.count_down();
    // Closing delivers the queued messages first. Take(0) doesn't wait, so all three must be there
    // by then.
    mFacade.reset();
    EXPECT_THAT(mHost.Take(0), ElementsAre(kPress, kPress, kPress));
}

TEST_F(Messages, TheListenerMayMeasureAndReconnect) {
    OpenCalibrated(Mode::Remission);
    // Runs for the press and for the loss. After the loss it plugs the instrument in again, and
    // the measurement reconnects from the message thread itself.
    mHost.onMessage = [&] {
        mInstrument->PlugIn();
        EXPECT_THAT(Measure(Grey()), Reads(Flat(0.18)));
    };
    mInstrument->PressButton();
    EXPECT_THAT(mHost.Take(1), ElementsAre(kPress));
    UnplugWhileIdle();
}

TEST_F(Messages, AListenerThatThrowsGetsNoMore) {
    int calls = 0;
    mHost.onMessage = [&] { throw std::runtime_error(std::to_string(++calls)); };
    Open(Mode::Emission);
    mFacade->MessageFromDevice(kPress.first, 0);
    mFacade->MessageFromDevice(kPress.first, 0);
    // Closing finishes with the message thread, so calls can be read without a lock and a second
    // call would show.
    mFacade.reset();
    EXPECT_EQ(calls, 1);
}

TEST_F(Messages, AConnectionThatWasGivenUpIsNoLongerHeard) {
    std::atomic<int> presses = 0;
    Open(Mode::Emission);
    mInstrument->OnAnswer(
        [&](const Transfer& transfer, auto&) { presses += transfer.endpoint == Spectrophotometer::kButton; });
    // The handle keeps the connection alive after UnInitialize, so presses are still read and can
    // be seen to be ignored.
    const Orvix::Handle keepsItOpen = mFacade->GetHandle(Mode::Raw);
    mFacade->UnInitialize();

    // The second press is read only once the first has been dealt with.
    mInstrument->PressButton();
    mInstrument->PressButton();
    EXPECT_TRUE(Eventually([&] { return presses == 2; }));
    EXPECT_FALSE(mFacade->IsButtonPressed());
}

TEST_F(Messages, OpenPressUnplugAndCloseLeaveNoThread) {
    // A sanitizer starts a thread of its own along with the first one.
    std::thread([] {}).join();
    const std::size_t threads = ThreadCount();
    mInstrument = &mBench.Add<Spectrophotometer>();
    for (int round = 0; round < 40; ++round) {
        mInstrument->PlugIn();
        Reopen(Mode::Emission);
        mInstrument->PressButton();
        // Rounds 0, 4, 8 unplug and call in, rounds 2, 6, 10 just unplug, and odd rounds close
        // right after the press. Nothing waits for the messages, so closing may overtake them.
        if (round % 2 == 0) {
            mInstrument->Unplug();
        }
        if (round % 4 == 0) {
            mFacade->IsConnected();
        }
        mFacade.reset();
        ASSERT_FALSE(mInstrument->IsClaimed());
    }
    EXPECT_TRUE(Eventually([&] { return ThreadCount() <= threads; }));
}

/// Leaves an open facade to the destruction of statics.
[[noreturn]] void ExitWithOpenInstrument(bool fromListener) {
    // Statics are destroyed in reverse order: facade, host, report, bench. The report therefore
    // prints the state after the facade has gone, while the instrument still exists.
    static Simulator::Bench bench;
    static auto& instrument = bench.Add<Spectrophotometer>();
    static const Corvane::ScopeExit report(
        [] { std::fputs(instrument.IsClaimed() ? "open" : "closed", stderr); });
    static Host host;
    static Orvix facade(&host, 0);
    facade.Calibrate(true);
    if (!fromListener) {
        std::exit(0);
    }
    // Exits on the facade's own message thread, so the facade is destroyed by a thread that can't
    // wait for itself. If no message comes, the exit code is 1.
    host.onMessage = [] { std::exit(0); };
    instrument.PressButton();
    std::this_thread::sleep_for(30s);
    std::_Exit(1);
}

TEST(FacadeDeathTest, ExitClosesTheInstrumentAlsoFromTheListener) {
    // In this style the child process runs the test program anew instead of going on from a bare
    // fork, which suits code that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithOpenInstrument(false), testing::ExitedWithCode(0), "closed");
    EXPECT_EXIT(ExitWithOpenInstrument(true), testing::ExitedWithCode(0), "closed");
}

}  // namespace
}  // namespace Testing
