#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Support/Process.h"
#include "Survival/Rigs.h"

// Every transfer of a whole session, in turn, fails, comes up short, stalls, meets an unplug or loses power
// half-way. Whatever the session then reports, every result that it claims is right, the instrument's
// factory calibration is as it was, no thread or descriptor is left behind, and once plugged in again the
// instrument serves a whole session as it did without a fault.

namespace Testing {
namespace {

using Simulator::FaultPlan;

/// Under the sanitizers a session takes many times as long, so there only every third transfer is hit. The
/// exchanges repeat with periods of 2, 4 and 8 transfers, so that this still reaches every place in them.
#ifdef QX_SANITIZED
constexpr std::size_t kStride = 3;
#else
constexpr std::size_t kStride = 1;
#endif

/// Real time in which any one session ends, however slowly the sanitizers let it run.
constexpr auto kHangAfter = std::chrono::seconds(120);

const char* NameOf(Fault fault) {
    switch (fault) {
    case Fault::Fail:
        return "failed";
    case Fault::Shorten:
        return "shortened";
    case Fault::Stall:
        return "stalled";
    case Fault::Unplug:
        return "unplugged";
    case Fault::PowerCut:
        return "cut off";
    }
    return "?";
}

/// Aborts the process, saying which session hangs, unless each is over in time.
class Watchdog {
public:
    Watchdog()
        : mThread([this](const std::stop_token& stop) {
              std::unique_lock lock(mMutex);
              while (!stop.stop_requested()) {
                  const std::uint64_t session = mSession;
                  if (!mChanged.wait_for(lock, stop, kHangAfter, [&] { return mSession != session; }) &&
                      !stop.stop_requested()) {
                      std::fprintf(stderr, "Hangs: %s\n", mName.c_str());
                      std::abort();
                  }
              }
          }) {}

    void Begin(std::string name) {
        const std::scoped_lock lock(mMutex);
        mName = std::move(name);
        ++mSession;
        mChanged.notify_all();
    }

private:
    std::mutex mMutex;
    std::condition_variable_any mChanged;
    std::string mName;           // guarded by mMutex
    std::uint64_t mSession = 0;  // guarded by mMutex
    std::jthread mThread;
};

struct Tally {
    Codes clean;  ///< Of the session without a fault, which every other has to match once replugged.
    std::size_t sessions = 0;
    std::size_t survived = 0;  ///< Sessions that ended as the clean one did, in spite of the fault.
};

class FaultSweep : public testing::TestWithParam<Fault> {
protected:
    void TearDown() override { ResetLibrary(); }

    /// Sweeps the whole session of a spectrophotometer of that model, which without a fault ends in those
    /// codes, or else succeeds throughout.
    void SweepSpectrophotometer(const char* family, const Spectrophotometer::Model& model,
                                const std::optional<Codes>& clean = std::nullopt,
                                Sweeps sweeps = Sweeps::Stay);

    /// Runs the session on a fresh rig for every transfer that `Rig` makes in a clean one.
    template <typename Rig, typename... Arguments>
    Tally Sweep(const char* family, const auto& session, const auto& factoryArea, Arguments... arguments) {
        Watchdog watchdog;
        const std::size_t threads = ThreadCount();
        const std::size_t descriptors = FileDescriptorCount();
        Tally tally;
        std::size_t transfers = 0;
        {
            Rig rig(arguments...);
            tally.clean = session(rig);
            ResetLibrary();
            transfers = rig.Instrument().TransferCount();
        }
        for (std::size_t n = 1; n <= transfers; n += kStride) {
            const std::string name = std::string(family) + ", transfer " + std::to_string(n) + " of " +
                                     std::to_string(transfers) + " " + NameOf(GetParam());
            SCOPED_TRACE(name);
            watchdog.Begin(name);
            Rig rig(arguments...);
            const auto factory = factoryArea(rig.Instrument());
            rig.Instrument().Inject(FaultPlan{.fault = GetParam(), .skip = n - 1});
            ++tally.sessions;
            tally.survived += session(rig) == tally.clean ? 1 : 0;

            EXPECT_EQ(rig.Instrument().FaultsFired(), 1U);
            EXPECT_TRUE(factoryArea(rig.Instrument()) == factory) << "the factory calibration has changed";
            rig.Instrument().ClearFaults();
            rig.Instrument().PlugIn();
            EXPECT_EQ(session(rig), tally.clean) << "after a replug: " << LastError();
            EXPECT_TRUE(factoryArea(rig.Instrument()) == factory) << "the factory calibration has changed";
            ResetLibrary();
            EXPECT_EQ(FileDescriptorCount(), descriptors);
            if (HasFailure()) {
                break;
            }
        }
        // Once for all sessions, since counting them takes a while: a thread left over by any one stays.
        EXPECT_TRUE(Eventually([&] { return ThreadCount() == threads; })) << "a thread is left over";
        return tally;
    }
};

/// Without a tally, a sweep in which every session failed would pass just as well. An instrument that is
/// unplugged or loses its power stays so until the session is over, so that none need survive it.
void ExpectSomeOfEach(const Tally& tally) {
    EXPECT_GT(tally.sessions, 0U);
    if (FaultSweep::GetParam() != Fault::Unplug && FaultSweep::GetParam() != Fault::PowerCut) {
        EXPECT_GT(tally.survived, 0U) << "no session survived a single fault";
    }
    testing::Test::RecordProperty("sessions", static_cast<int>(tally.sessions));
    testing::Test::RecordProperty("survived", static_cast<int>(tally.survived));
}

void FaultSweep::SweepSpectrophotometer(const char* family, const Spectrophotometer::Model& model,
                                        const std::optional<Codes>& clean, Sweeps sweeps) {
    const auto session = [=](SpectrophotometerRig& rig) {
        return rig.Session(GetParam() == Fault::Shorten, sweeps);
    };
    const auto factoryArea = [](Simulator::Spectrophotometer& instrument) {
        return instrument.Eeprom().FactoryArea();
    };
    const Tally tally = Sweep<SpectrophotometerRig>(family, session, factoryArea, model);
    EXPECT_TRUE(clean ? tally.clean == *clean : AllSucceeded(tally.clean))
        << testing::PrintToString(tally.clean);
    ExpectSomeOfEach(tally);
}

TEST_P(FaultSweep, Spectrophotometer) {
    SweepSpectrophotometer("spectrophotometer", {});
}

/// The earlier revision knows a single timing, and refuses every question about modes.
TEST_P(FaultSweep, SpectrophotometerOfRevision300) {
    SweepSpectrophotometer("spectrophotometer of revision 300", {.revision = 300});
}

/// Without a lamp it has emission alone: the reflectance modes and the counted scan are refused, and so are
/// the light modes that it lacks.
TEST_P(FaultSweep, SpectrophotometerForMonitors) {
    constexpr QX_ErrorType kNoMode = QX_ModeNotSupported;
    const Codes emissionOnly{
        kNoMode,             // scan calibration
        kNoMode,             // spot
        QX_InvalidArgument,  // counted scan
        kNoMode,             // strip
        QX_NoError,          // emission: selected, adaptive, calibrated, measured, checked
        QX_NoError,
        QX_NoError,
        QX_NoError,
        QX_NoError,
        kNoMode,     // ambient light
        kNoMode,     // flash
        QX_NoError,  // closed
    };
    SweepSpectrophotometer("spectrophotometer for monitors", {.monitorOnly = true, .ambientLight = false},
                           emissionOnly);
}

/// The lamp grows weaker between two spot calibrations, and the instrument is unplugged at each transfer of
/// the second one and of the measurement after it. Samples read with the first calibration's white now come
/// out 3 % low, far beyond their share: once plugged in again, no measurement may succeed with it. A host
/// that was told that the second calibration failed calibrates once more.
TEST(LampChange, NoMeasurementAfterAnUnplugTakesUpTheOlderWhite) {
    Watchdog watchdog;
    const auto recalibrate = [](SpectrophotometerRig& rig) {
        rig.Instrument().SetLamp({.brightness = 0.97});
        return QX_Calibrate();
    };
    const auto calibrateFirst = [](SpectrophotometerRig& rig) {
        Calibrate(rig.Instrument());
        return rig.Instrument().TransferCount();
    };
    std::size_t transfers = 0;
    {
        SpectrophotometerRig rig;
        const std::size_t start = calibrateFirst(rig);
        ASSERT_EQ(recalibrate(rig), QX_NoError) << LastError();
        ASSERT_TRUE(AllSucceeded(rig.MeasurePatch())) << LastError();
        transfers = rig.Instrument().TransferCount() - start;
    }
    std::size_t kept = 0;  // sessions whose second calibration succeeded, and had to be kept over the unplug
    for (std::size_t n = 1; n <= transfers; ++n) {
        const std::string name =
            "unplugged at transfer " + std::to_string(n) + " of " + std::to_string(transfers);
        SCOPED_TRACE(name);
        watchdog.Begin(name);
        SpectrophotometerRig rig;
        calibrateFirst(rig);
        Simulator::Spectrophotometer& instrument = rig.Instrument();
        const Simulator::Bytes factory = instrument.Eeprom().FactoryArea();
        instrument.Inject({.fault = Fault::Unplug, .skip = n - 1});
        const QX_ErrorType calibrated = recalibrate(rig);
        rig.MeasurePatch();
        ASSERT_EQ(instrument.FaultsFired(), 1U);

        instrument.ClearFaults();
        instrument.PlugIn();
        if (calibrated != QX_NoError) {
            Calibrate(instrument);
        } else {
            ++kept;
        }
        // Until the library has heard of the loss, a measurement may fail once more. The first that succeeds
        // has its sample checked against the truth, which the first calibration's white misses.
        Codes codes;
        EXPECT_TRUE(Eventually([&] {
            codes = rig.MeasurePatch();
            return codes.size() == 3;
        })) << LastError();
        EXPECT_TRUE(AllSucceeded(codes));
        ResetLibrary();
        EXPECT_TRUE(instrument.Eeprom().FactoryArea() == factory) << "the factory calibration has changed";
        if (testing::Test::HasFailure()) {
            break;
        }
    }
    EXPECT_GT(kept, 0U);
}

TEST_P(FaultSweep, Colorimeter) {
    const auto session = [](ColorimeterRig& rig) { return rig.Session(); };
    const auto factoryArea = [](Simulator::Colorimeter& instrument) { return instrument.FactoryArea(); };
    const Tally tally = Sweep<ColorimeterRig>("colorimeter", session, factoryArea, ColorimeterSetup{});
    EXPECT_TRUE(AllSucceeded(tally.clean)) << testing::PrintToString(tally.clean);
    ExpectSomeOfEach(tally);
}

/// Its dark calibration writes new offsets into the EEPROM, right beside the factory's fields.
TEST_P(FaultSweep, ColorimeterThatStoresItsDarkCurrent) {
    const ColorimeterSetup setup{.kind = 9, .takesDarkOffsets = true, .darkCurrent = {{1.0, 0.75, 1.25}}};
    {
        ColorimeterRig rig(setup);
        rig.Session();
        ASSERT_FALSE(rig.Instrument().TakeWrites().empty()) << "the calibration stores nothing";
    }
    const auto session = [](ColorimeterRig& rig) { return rig.Session(); };
    const auto factoryArea = [](Simulator::Colorimeter& instrument) { return instrument.FactoryArea(); };
    const Tally tally = Sweep<ColorimeterRig>("colorimeter of kind 9", session, factoryArea, setup);
    EXPECT_TRUE(AllSucceeded(tally.clean)) << testing::PrintToString(tally.clean);
    ExpectSomeOfEach(tally);
}

/// The C interface drives no luminance meter, but finds out what it is by writing its byte 0 and restoring
/// it. A fault that cuts the restore off may leave that byte changed, but nothing else.
TEST_P(FaultSweep, RefusedColorimeter) {
    {
        ColorimeterRig rig({.kind = 6});
        rig.Refusal();
        ASSERT_THAT(rig.Instrument().TakeWrites(),
                    testing::Contains(testing::Field(&Simulator::Display::EepromWrite::address, 0U)))
            << "the firmware is not probed";
    }
    const auto session = [](ColorimeterRig& rig) { return rig.Refusal(); };
    const auto factoryArea = [](Simulator::Colorimeter& instrument) {
        Simulator::Bytes area = instrument.FactoryArea();
        area.at(0) = 0;
        return area;
    };
    const Tally tally =
        Sweep<ColorimeterRig>("luminance meter", session, factoryArea, ColorimeterSetup{.kind = 6});
    EXPECT_EQ(tally.clean, (Codes{QX_NoError, QX_DeviceNotConnected, QX_NoError}));
    ExpectSomeOfEach(tally);
}

/// A second spectrophotometer waits on the bus. Reconnecting goes by index, which is the second's once the
/// first is lost: no step may report what the second gave as the first one's, nor change the second at all.
TEST_P(FaultSweep, SecondSpectrophotometer) {
    const auto session = [](TwoSpectrophotometersRig& rig) { return rig.Session(); };
    const auto factoryArea = [](Simulator::Spectrophotometer& instrument) {
        return instrument.Eeprom().FactoryArea();
    };
    const Tally tally = Sweep<TwoSpectrophotometersRig>("two spectrophotometers", session, factoryArea);
    EXPECT_TRUE(AllSucceeded(tally.clean)) << testing::PrintToString(tally.clean);
    ExpectSomeOfEach(tally);
}

/// The strip and the flash go by once, as they do in use, so that a scan repeated after a failure would see
/// paper or daylight alone. A scan that succeeds has seen what went by.
TEST_P(FaultSweep, SweepsThatGoByOnce) {
    SweepSpectrophotometer("spectrophotometer with sweeps that go by once", {}, std::nullopt,
                           Sweeps::GoByOnce);
}

/// The button's pipe, which a thread of the library reads without end, fails on its first, second or third
/// read: the host hears of a loss at most once, and its next call reconnects and measures as before, button
/// and all. A read that stalls keeps nothing from measuring or closing.
TEST(ButtonFault, IsALossAtMost) {
    constexpr std::size_t kReads = 3;
    Watchdog watchdog;
    const std::size_t threads = ThreadCount();
    std::atomic<int> presses = 0;
    std::atomic<int> losses = 0;
    for (const Fault fault : {Fault::Fail, Fault::Stall, Fault::Unplug}) {
        for (std::size_t read = 1; read <= kReads; ++read) {
            const std::string name = std::string("button read ") + std::to_string(read) + " " + NameOf(fault);
            SCOPED_TRACE(name);
            watchdog.Begin(name);
            SpectrophotometerRig rig;
            auto& instrument = rig.Instrument();
            instrument.Inject({.fault = fault,
                               .skip = read - 1,
                               .matches = Spectrophotometer::On(Spectrophotometer::kButton)});
            presses = 0;
            losses = 0;
            OnMessage([&](QX_DeviceMessage message, const char* /*serialNumber*/) {
                ++(message == QX_KeyPressedMessage ? presses : losses);
            });
            // The first read begins while the instrument is being opened, or soon after: a fault there may
            // fail the opening or the calibration, or come before the host could hear of it.
            const bool whileOpening = fault != Fault::Stall && read == 1;
            const Codes opening{QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE), QX_Calibrate()};
            EXPECT_TRUE(whileOpening || AllSucceeded(opening)) << LastError();
            // Each press ends a read, after which the next begins.
            for (int press = 1; press < static_cast<int>(read); ++press) {
                instrument.PressButton();
                ASSERT_TRUE(Eventually([&] { return presses == press; })) << "press " << press << " is lost";
            }
            ASSERT_TRUE(Eventually([&] { return instrument.FaultsFired() == 1; }));
            if (fault != Fault::Stall && !whileOpening) {
                ASSERT_TRUE(Eventually([&] { return losses == 1; })) << "the loss goes unreported";
            }
            instrument.PlugIn();
            if (whileOpening) {
                // Where the library has not yet seen the loss, this call fails and the next reconnects.
                QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE);
            }
            // A reconnection keeps the spot calibration, which reaches the EEPROM before the calibration
            // succeeds. A calibration that failed leaves nothing to keep.
            if (!AllSucceeded(opening)) {
                Calibrate(instrument);
            }
            EXPECT_TRUE(AllSucceeded(rig.MeasurePatch())) << LastError();
            if (fault != Fault::Stall) {
                const int before = presses;
                instrument.PressButton();
                EXPECT_TRUE(Eventually([&] { return presses == before + 1; })) << "the button is dead";
            }
            ResetLibrary();
            EXPECT_FALSE(instrument.IsClaimed());
            // Final, now that the close has joined the library's threads.
            EXPECT_TRUE(whileOpening ? losses <= 1 : losses == (fault == Fault::Stall ? 0 : 1)) << losses;
        }
    }
    EXPECT_TRUE(Eventually([&] { return ThreadCount() == threads; })) << "a thread is left over";
}

INSTANTIATE_TEST_SUITE_P(EachTransfer, FaultSweep,
                         testing::Values(Fault::Fail, Fault::Shorten, Fault::Stall, Fault::Unplug,
                                         Fault::PowerCut),
                         [](const auto& parameter) {
                             std::string name = NameOf(parameter.param);
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
}  // namespace Testing
