/*
 * Checks the low-level driver by the requests it sends to a simulated instrument. Requests hands
 * them over as one string and starts afresh, so each comparison covers what was sent since the one
 * before. The tests follow a connection from start-up and its wait for power, through loading
 * stored data and converting measurement times into the instrument's units, to resets and
 * programming. A successful Open keeps the start-up requests out of the string, so that later
 * tests see only their own.
 */
#include <cmath>

#include "DeviceDriver/qx/LowLevel/Rig.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

using Simulator::PowerSupply;
using testing::ElementsAre;

// What each start-up begins with. The trailing separator lets the tests append the requests that
// depend on the power supply.
constexpr const char* kOpening = "reset 31, read 0 8192, misc, misc, ";
// Negative times and NaN are answered with this message too, not with the one below.
constexpr const char* kTooHigh = "Integration time too high";
constexpr const char* kTooLow = "Integration time too low";

void OnModeAnswer(Rig& rig, std::size_t index, std::uint8_t value) {
    // Captures by value, because the callback runs long after this function has returned. It
    // alters one byte in answers to the mode query and leaves other answers as they are.
    rig.instrument.OnAnswer([=](const Transfer& transfer, Bytes& answer) {
        if (Spectrophotometer::On(Spectrophotometer::kGetMode)(transfer)) {
            answer.at(index) = value;
        }
    });
}

TEST(StartUp, AsksForHighPowerOnlyWhenNeededAndPollsUntilItComes) {
    // The driver polls once more than the supply takes to come up, waiting 0.1 s between polls. A
    // delay of 21 thus means 22 polls and 2.1 s, and it is the longest that still succeeds.
    const std::tuple<PowerSupply, int, std::string> cases[] = {
        {PowerSupply::Ready, 0, ""},
        {PowerSupply::OnRequest, 0, "reset 1, misc, "},
        {PowerSupply::OnRequest, 21, "reset 1, " + Repeated("misc, ", 22)},
    };
    for (const auto& [power, delay, requests] : cases) {
        Rig rig({.power = power, .powerDelay = delay});
        // The returned driver is not kept, so the requests show the start-up directly followed by
        // the closing reset and the write-back.
        Generic::LowLevelDriver::Instance(nullptr, 0);

        EXPECT_EQ(rig.Requests(), kOpening + requests + "reset 31, " + WriteBack());
        EXPECT_DOUBLE_EQ(rig.Seconds(), 0.1 * delay);
        EXPECT_FALSE(rig.instrument.IsClaimed());
    }
}

TEST(StartUp, GivesUpWithoutPowerAndLeavesTheInstrumentClosed) {
    Rig rig({.power = PowerSupply::Never});
    EXPECT_FAILURE(rig.Open(), ResourceException, "Not enough power available");

    EXPECT_EQ(rig.Requests(), kOpening + ("reset 1, " + Repeated("misc, ", 22)) + "reset 31, " + WriteBack());
    // After the last of the 22 polls the driver waits once more before it gives up, hence 22 * 0.1
    // s.
    EXPECT_DOUBLE_EQ(rig.Seconds(), 2.2);
    EXPECT_FALSE(rig.instrument.IsClaimed());
}

TEST(StartUp, TakesTheTimeLimitsFromTheRevision) {
    const std::tuple<std::uint16_t, float, float, float> cases[] = {{300, 0.00884f, 0.5f, 0.012f},
                                                                    {301, 0.004716f, 0.25f, 0.005f}};
    for (const auto& [revision, shortest, scanFactor, shortestInScan] : cases) {
        Rig rig({.revision = revision});
        EXPECT_EQ(rig.Driver().LoadData(SaveIntegrationTime).AsFloat(), shortest);
        EXPECT_EQ(rig.Driver().LoadData(ScanTargetFactor).AsFloat(), scanFactor);
        EXPECT_EQ(rig.Driver().LoadData(ScanMinIntegrationTime).AsFloat(), shortestInScan);
    }
}

TEST(LoadData, FillsAnEmptyContainerByItsName) {
    Rig rig;
    rig.Open();
    // An empty container is filled with what its name stands for. The name is case-sensitive, and
    // an unknown one stays empty without an error. A container that already has keys gets values
    // for those only.
    const Properties calibration = rig.Load(Properties("CalibrationData"));
    EXPECT_EQ(calibration.GetItemCount(), 28);
    EXPECT_EQ(calibration.GetProperty(SerialNumber).AsLong(), 123456);
    EXPECT_EQ(rig.Load(Properties("LogData")).GetItemCount(), 12);
    EXPECT_EQ(rig.Load(Properties("EATData")).GetProperty(11010).AsLong(), 2072);
    EXPECT_EQ(rig.Load(Properties("calibrationdata")).GetItemCount(), 0);
    EXPECT_EQ(rig.Load(With({{SerialNumber, 0}}, Properties("CalibrationData"))).GetItemCount(), 1);
    // The stored data was read at start-up, so these loads send nothing. The conditions below do
    // have to ask the instrument.
    EXPECT_EQ(rig.Requests(), "");

    const Properties conditions = rig.Load(Properties("PhysicalConditions"));
    EXPECT_EQ(rig.Requests(), "misc, get");
    EXPECT_THAT(conditions.GetPropertyKeys(),
                ElementsAre(2000, 2001, 2002, 2003, 2008, 2009, 2010, 2004, 2005, 2006, 2012, 2013, 2020,
                            2011, 2014, 2015, 2016, 2017, 9189, 2021));
    const std::pair<std::uint16_t, int> values[] = {
        {DeviceRevision, 301}, {MiscItem2006, 5}, {RawValueLimit, 65000}, {AdaptiveMode, -1}};
    // Within the whole set AdaptiveMode is -1, whereas loading that id alone gives 0.
    for (const auto& [id, value] : values) {
        EXPECT_EQ(conditions.GetProperty(id).AsLong(), value);
    }
}

TEST(LoadData, ReportsTheFullVariantWithAUvFilterAsEleven) {
    // The filter matters only for the full variant: a monitor-only instrument stays 2 with or
    // without it.
    const std::tuple<bool, bool, int> cases[] = {{false, false, 1}, {false, true, 11}, {true, true, 2}};
    for (const auto& [monitorOnly, uvFilter, variant] : cases) {
        Rig rig({.monitorOnly = monitorOnly, .uvFilter = uvFilter});
        EXPECT_EQ(rig.Driver().LoadData(DeviceVariant).AsLong(), variant);
    }
}

TEST(LoadData, RefusesIdsWithoutAValue) {
    Rig rig;
    // Has to happen before Open, which reads the table once for the whole connection.
    rig.instrument.RemoveItem(HighGainFactor);
    PontaroLowLevelDriver& driver = rig.Open().Driver();

    EXPECT_FAILURE(driver.LoadData(HighGainFactor), ResourceException, "id 1213 doesn't exist");
    EXPECT_FAILURE(driver.LoadData(LogDump), ResourceException, "unknown property id = 20002");
    EXPECT_FAILURE(driver.LoadData(ScanReadingCount), DataException, "invalid property id 9189");
    EXPECT_EQ(driver.LoadData(AdaptiveMode).AsLong(), 0);
    EXPECT_EQ(rig.Requests(), "");
}

TEST(MeasureParameters, GoOutInTheUnitsOfTheFirstModeThatFits) {
    // The numbers sent are time, extra time, readings and flags. In units of 68 µs, 0.02 s becomes
    // 294, and 0.2 s of extra time in units of 130 * 68 µs becomes 23. Revision 301 halves the
    // unit in mode 2, where 0.005 s becomes 147. A spot takes ReadingCount, limited to 256. A scan
    // takes ScanReadingCount, falls back to ReadingCount at 0, and sends 1 for -1. In the flags,
    // -1 and 2 count as set just as 1 does.
    const std::tuple<std::uint16_t, Items, std::string> cases[] = {
        {300, {}, "set 294 23 1 4"},
        {300, {{IntegrationTime, 4.4564f}, {ExtraTime, 0.0f}}, "set 65535 0 1 4"},
        {300, {{LampOff, -1}, {Gain, 0}, {SkipDarkMeasurement, 2}}, "set 294 23 1 10"},
        {300, {{ReadingCount, 300}, {ScanReadingCount, 6000}}, "set 294 23 256 4"},
        {300, {{ScanMode, 1}, {ReadingCount, 300}, {ScanReadingCount, 0}}, "set 294 23 256 5"},
        {300, {{ScanMode, 1}, {ScanReadingCount, -1}}, "set 294 23 1 5"},
        {300, {{ScanMode, 1}, {ScanReadingCount, 5000}}, "set 294 23 5000 5"},
        {301, {{IntegrationTime, 0.00884f}}, "mode 1, mode?, set 130 23 1 4"},
        {301, {{IntegrationTime, 0.008839f}}, "mode 1, mode?, mode 2, mode?, set 260 45 1 4"},
        {301, {{IntegrationTime, 0.005f}}, "mode 1, mode?, mode 2, mode?, set 147 45 1 4"},
    };
    for (const auto& [revision, changes, requests] : cases) {
        Rig rig({.revision = revision});
        rig.Open().Store(rig.Conditions(changes));
        EXPECT_EQ(rig.Requests(), requests);
    }
}

TEST(MeasureParameters, ComeBackInTheUnitsOfTheModeInForce) {
    Rig rig;
    rig.Store(rig.Conditions({{IntegrationTime, 0.005f}, {ReadingCount, 7}, {ScanMode, 1}}));
    // Asking for one measurement parameter brings back the whole group, and the 0 passed in is
    // overwritten by the instrument's value.
    const Properties loaded = rig.Load(With({{Gain, 0}}));

    // What returns is the rounded time, 4.998 ms and not the 5 ms that were stored, and likewise
    // about 0.1989 s of extra time instead of 0.2 s.
    EXPECT_FLOAT_EQ(loaded.GetProperty(IntegrationTime).AsFloat(), 147 * 34e-6f);
    EXPECT_FLOAT_EQ(loaded.GetProperty(ExtraTime).AsFloat(), 45 * 130 * 34e-6f);
    const std::pair<std::uint16_t, int> values[] = {
        {ReadingCount, 7}, {ScanMode, 1}, {LampOff, 0}, {Gain, 1}, {SkipDarkMeasurement, 0}};
    for (const auto& [id, value] : values) {
        EXPECT_EQ(loaded.GetProperty(id).AsLong(), value) << id;
    }
}

TEST(MeasureParameters, AreNotSentWhenATimeDoesNotFit) {
    // The largest count is 65535. At 68 µs per unit, 4.4564 s still rounds to it, while 4.4565 s
    // gives 65537.
    const Items misfits{{IntegrationTime, 4.4565f},
                        {IntegrationTime, -0.02f},
                        {IntegrationTime, NAN},
                        {IntegrationTime, 1e30f},
                        {ExtraTime, 580.0f},
                        {ExtraTime, -1.0f},
                        {ExtraTime, NAN}};
    for (const std::uint16_t revision : std::array<std::uint16_t, 2>{300, 301}) {
        Rig rig({.revision = revision});
        rig.Open();
        for (const auto& misfit : misfits) {
            EXPECT_FAILURE(rig.Store(rig.Conditions({misfit})), ResourceException, kTooHigh);
            // Revision 301 has to learn the units of its mode before it can convert. Mode 2 is not
            // tried, since its shorter unit would only make the count larger.
            EXPECT_EQ(rig.Requests(), revision == 300 ? "" : "mode 1, mode?");
        }
    }
}

TEST(MeasureParameters, AreNotSentWhenNoModeServes) {
    Rig rig;
    const auto storeTime = [&](float time) { rig.Open().Store(rig.Conditions({{IntegrationTime, time}})); };
    // Shorter than even mode 2 can do, so both modes are tried before the failure.
    EXPECT_FAILURE(storeTime(0.0044f), ResourceException, kTooLow);
    EXPECT_EQ(rig.Requests(), "mode 1, mode?, mode 2, mode?");

    OnModeAnswer(rig, 1, 0);  // The current mode never advances.
    // The driver picks the next mode from the current one in the answer, so it would ask for mode
    // 1 forever if it did not give up when no progress is made.
    EXPECT_FAILURE(storeTime(0.005f), ResourceException, kTooLow);
    EXPECT_EQ(rig.Requests(), "mode 1, mode?, mode 1, mode?");

    OnModeAnswer(rig, 3, 0);  // A unit of extra time has no ticks.
    // The extra time is divided by this unit, so a zero has to be refused before the division.
    EXPECT_THROW(storeTime(0.02f), DataException);
    EXPECT_EQ(rig.Requests(), "mode 1, mode?");
}

TEST(DeviceActions, RunOneAtATimeAndAResetNeverFails) {
    Rig rig;
    const Property cpld = Property::WithPayload(CPLDVectorList{{.command = {1, 2, 3}}});
    const Property firmware = Property::WithPayload(FirmwareList{{0, {0xB2}}});
    // Of several actions in one set only one is carried out: the reset comes before the CPLD, and
    // the CPLD before the firmware. The reset takes the low byte of its value, and 0x1F is 31.
    rig.Open().Store(With({{FirmwareDownload, firmware}, {CPLDVector, cpld}, {DeviceReset, 0x1011F}}));
    rig.Store(With({{FirmwareDownload, firmware}, {CPLDVector, cpld}}));
    // An empty firmware list is no request at all, so it passes where a filled one is refused.
    rig.Store(With({{FirmwareDownload, Property::WithPayload(FirmwareList{})}}));
    EXPECT_FAILURE(rig.Store(With({{FirmwareDownload, firmware}})), DeviceDriverException, "not implemented");
    // A number is never taken for the address of a list.
    EXPECT_THROW(rig.Store(With({{CPLDVector, 0x1000}})), DataException);
    EXPECT_THROW(rig.Store(With({{FirmwareDownload, 0x1000}})), DataException);
    EXPECT_EQ(rig.Requests(), "reset 31, cpld 1 2 3");

    rig.instrument.Unplug();
    // The instrument is gone and the request cannot arrive, yet the caller gets no exception.
    EXPECT_NO_THROW(rig.Store(With({{DeviceReset, 31}})));
}

TEST(DeviceActions, StopProgrammingTheCpldAtTheFirstWrongReadBack) {
    Rig rig;
    // Only bits in the mask are compared. If the 0x1F sent is read back, the second vector passes,
    // as both sides give 0x0F, and the third fails with 0x10 against 0x20. The first is not
    // verified, so its expected value has no effect, and the fourth is never sent.
    const CPLDVectorList vectors{
        {.command = {1, 0, 0}, .expected = 9, .mask = 0xFFFF, .delayMicroseconds = 0},
        {.verify = 1, .command = {2, 0, 0x1F}, .expected = 0x2F, .mask = 0x0F, .delayMicroseconds = 2999},
        {.verify = 1, .command = {3, 0, 0x1F}, .expected = 0x2F, .mask = 0xF0, .delayMicroseconds = 9000},
        {.command = {4, 0, 0}},
    };
    EXPECT_FAILURE(rig.Open().Store(With({{CPLDVector, Property::WithPayload(vectors)}})), DataException,
                   "CPLD Error: Programming failed");
    EXPECT_EQ(rig.Requests(), "cpld 1 0 0, cpld 2 0 31, cpld?, cpld 3 0 31, cpld?");
    // The 2999 µs are rounded up to whole milliseconds. The 9000 µs of the vector that failed are
    // not waited for.
    EXPECT_DOUBLE_EQ(rig.Seconds(), 0.003);
}

TEST(DeviceActions, KnowEepromFirmwareByItsFirstBlock) {
    // The first block has to be numbered 0 and hold the single byte 0xB2; later blocks do not
    // matter. The lists below each break one part of that: no block, no byte, one byte too many,
    // another number, another value.
    EXPECT_TRUE(PontaroLowLevelDriver::IsEEPROMFrimware({{0, {0xB2}}, {8, {1, 2}}}));
    for (const FirmwareList& forRam :
         std::vector<FirmwareList>{{}, {{0, {}}}, {{0, {0xB2, 0}}}, {{1, {0xB2}}}, {{0, {0xB3}}}}) {
        EXPECT_FALSE(PontaroLowLevelDriver::IsEEPROMFrimware(forRam));
    }
}

}  // namespace
}  // namespace Corvane::DeviceDriver::qx::LowLevel
