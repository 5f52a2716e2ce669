/*
 * Checks what PontaroFunctionality puts on the USB wire and what it makes of the answers, using a
 * simulated instrument. The Commands fixture opens the instrument at index 0; WireOf records the
 * transfers of one action, and Describe turns them into short texts to compare. Faults are placed
 * by the number of transfers to let through first, and timeouts are measured on the bench's clock.
 * The last test checks the instrument in turn: it has to object when it is misused.
 */
#include <sstream>

#include <gmock/gmock.h>

#include "Bench/Bench.h"
#include "Bench/Violation.h"
#include "DeviceDriver/qx/LowLevel/Protocol/PontaroFunctionality.h"
#include "DeviceDriver/qx/LowLevel/Protocol/ScanBeep.h"
#include "DeviceDriver/qx/LowLevel/Protocol/UsbTransport.h"
#include "Spectrophotometer/Spectrophotometer.h"
#include "Support/Expect.h"
#include "Utilities/Exceptions/Exceptions.h"
#include "Utilities/Tools/ScopeExit.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

using namespace std::chrono_literals;
using namespace Simulator;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Texts = std::vector<std::string>;

constexpr std::uint8_t kDarkSpot = 0x06;
// Differs from kDarkSpot in the lowest bit alone. Tests set it before StartScan.
constexpr std::uint8_t kDarkScan = 0x07;

/// The request type and code, or the endpoint; then the bytes sent, or in brackets how many are moved.
std::string Describe(const Transfer& transfer) {
    Bytes shown = transfer.IsControl() ? Bytes{transfer.setup.requestType, transfer.setup.request}
                                       : Bytes{transfer.endpoint};
    // Eight bytes are enough to spell out the longest command here. Larger blocks and all answers
    // are shown by their length.
    const bool spelt = !transfer.IsIn() && transfer.length <= 8;
    std::copy_n(transfer.data.begin(), spelt ? transfer.length : 0, std::back_inserter(shown));
    std::ostringstream text;
    for (const int byte : shown) {
        // Writes the two digits one by one, because std::hex would drop the leading zero of 07.
        text << (text.tellp() > 0 ? " " : "") << std::hex << std::uppercase << byte / 16 << byte % 16;
    }
    return text.str() + (spelt ? "" : " [" + std::to_string(transfer.length) + "]");
}

class Commands : public testing::Test {
protected:
    Texts WireOf(const std::function<void()>& action) {
        // Starts afresh here, so what the constructor or an earlier step sent is left out.
        instrument.StartLog();
        action();
        Texts wire;
        for (const Transfer& transfer : instrument.TakeLog()) {
            wire.push_back(Describe(transfer));
        }
        return wire;
    }

    void AnswerWith(const Bytes& bytes) {
        // Gives the same bytes whatever is asked. The lambda keeps its own copy, since it outlives
        // this call.
        instrument.OnAnswer([bytes](const Transfer&, Bytes& answer) { answer = bytes; });
    }

    void Scan(std::uint16_t readings, std::size_t recordSize) {
        commands.SetMeasureParameters(100, 0, readings, kDarkScan);
        commands.StartScan(recordSize, 100s);
    }

    std::vector<Bytes> TakeRecords(std::size_t bufferSize) {
        std::vector<Bytes> records;
        Bytes buffer(bufferSize);
        // A size of 0 ends the scan's records. Each record is copied out before the next call
        // reuses the buffer.
        while (const std::size_t size = commands.GetScanData(buffer)) {
            records.emplace_back(buffer.data(), buffer.data() + size);
        }
        return records;
    }

    // The order matters: the instrument must exist before commands opens index 0, and commands is
    // destroyed, and so closed, before the bench.
    Bench bench;
    Spectrophotometer& instrument = bench.Add<Spectrophotometer>();
    PontaroFunctionality commands{nullptr, 0};
    Bytes reading = Bytes(256);
};

TEST_F(Commands, GoOnTheWireByteForByte) {
    Bytes image(8192);
    // Numbers go out high byte first. A scan asks for 1280000 bytes, 5000 records of 256, though
    // only 3 readings are due. An EEPROM write is cut into blocks of at most 256 bytes, each with
    // its own command and two single zero bytes after the data: 300 bytes at 0x0010 become 256
    // there and 44, or 00 2C, at 0x0110. An empty write sends nothing, and Reset sends only the
    // low byte of its argument.
    const std::pair<std::function<void()>, Texts> cases[] = {
        {[&] { commands.MeasureRequest(reading, 1s); }, {"40 C0", "82 [256]"}},
        {[&] { Scan(3, 256); }, {"40 C1 00 64 00 00 00 03 07 00", "40 C0", "82 [1280000]"}},
        {[&] { commands.SetMeasureParameters(0x1234, 1, 0xFFFE, 5); }, {"40 C1 12 34 00 01 FF FE 05 00"}},
        {[&] { commands.GetMeasureParameters(); }, {"C0 C2 [8]"}},
        {[&] { commands.SetMeasureMode(2); }, {"40 CF 02"}},
        {[&] { commands.GetMeasureMode(); }, {"C0 D1 [6]"}},
        {[&] { commands.WriteCPLD(0x1234, 0xABCD, 1); }, {"40 C7 12 34 AB CD 00 01"}},
        {[&] { commands.ReadCPLD(); }, {"C0 C8 [2]"}},
        {[&] { commands.GetMISC(); }, {"C0 C9 [8]"}},
        {[&] { commands.Reset(0x0107); }, {"40 CA 07"}},
        {[&] { EXPECT_EQ(commands.ReadEEPROM(0, image), 8192U); }, {"40 C4 00 00 00 00 20 00", "82 [8192]"}},
        {[&] { commands.WriteEEPROM(0x0800, {}); }, {}},
        {[&] { commands.WriteEEPROM(0x0800, Bytes(256)); },
         {"40 C3 00 00 08 00 01 00", "03 [256]", "03 00", "03 00"}},
        {[&] { commands.WriteEEPROM(0x0010, Bytes(300)); },
         {"40 C3 00 00 00 10 01 00", "03 [256]", "03 00", "03 00",  //
          "40 C3 00 00 01 10 00 2C", "03 [44]", "03 00", "03 00"}},
    };
    for (const auto& [command, wire] : cases) {
        EXPECT_EQ(WireOf(command), wire);
    }
}

TEST_F(Commands, DecodeEveryByteOfAnAnswer) {
    // No byte occurs twice in an answer, so a swapped or skipped one shows. 01 02 is 1 * 256 + 2 =
    // 258, and FF FE must come out as 65534, not as -2.
    AnswerWith({0x01, 0x02, 0x00, 0x03, 0xFF, 0xFE, 0x0B, 0x2A});
    EXPECT_THAT(commands.GetMeasureParameters(), FieldsAre(258, 3, 65534, 11, 42));
    AnswerWith({0x03, 0x02, 0x09, 0x82, 0x44, 0x01});
    EXPECT_THAT(commands.GetMeasureMode(), FieldsAre(3, 2, 9, 130, 68, 1));
    AnswerWith({0x01, 0x2C, 0x00, 0x05, 0xFF, 0xF0, 0x02, 0x08});
    // The fields are not in wire order: the last two bytes, 02 and 08, come out first and third.
    EXPECT_THAT(commands.GetMISC(), FieldsAre(2, 300, 8, 5, 65520));
    AnswerWith({0x80, 0x01});
    EXPECT_EQ(commands.ReadCPLD(), 32769);
}

TEST_F(Commands, EepromBytesArriveAtTheirAddressAndAShortReadIsReported) {
    Bytes data(1064);
    // The pattern repeats after 251 bytes, not 256, so data that lands a whole block away does not
    // match.
    std::generate(data.begin(), data.end(),
                  [n = 0]() mutable { return static_cast<std::uint8_t>(n++ % 251); });
    // Taken before the write and compared as a whole, so a byte changed at some other address is
    // noticed too.
    EepromImage expected = instrument.Eeprom();
    std::copy(data.begin(), data.end(), &expected.bytes[0x0800]);
    commands.WriteEEPROM(0x0800, data);
    EXPECT_EQ(instrument.Eeprom(), expected);

    // Lets the read command through and cuts the answer, here from 4 bytes to 2. The rest of the
    // buffer must keep its old content.
    instrument.Inject({.fault = Fault::Shorten, .skip = 1});
    Bytes four(4, 0xFF);
    EXPECT_EQ(commands.ReadEEPROM(0x0805, four), 2U);
    EXPECT_THAT(four, ElementsAre(5, 6, 0xFF, 0xFF));
}

TEST_F(Commands, WhatCannotBeDoneIsRefusedBeforeAnythingIsSent) {
    const Texts wire = WireOf([&] {
        // One more than the 16-bit length in the command can express; cut to 16 bits it would be
        // 0.
        Bytes tooLong(65536);
        EXPECT_THROW(static_cast<void>(commands.ReadEEPROM(0, tooLong)), DataException);
        EXPECT_THROW(commands.StartScan(0, 1s), DataException);
        EXPECT_FAILURE(commands.DownloadFirmware(0, reading, true), DeviceDriverException, "not implemented");
        EXPECT_FAILURE(commands.DownloadFirmware(0, {}, false), DeviceDriverException, "not implemented");
    });
    EXPECT_THAT(wire, IsEmpty());
}

TEST_F(Commands, AFailedShortOrStalledTransferEndsItsCommandInBoundedTime) {
    // The number in transfer says how many transfers succeed before the fault. Where mayBeShort is
    // set, fewer bytes than asked for are a normal result, so shortening is no failure.
    struct Case {
        std::function<void()> command;
        std::size_t transfer;
        const char* text;
        std::chrono::seconds timeout = 5s;
        bool mayBeShort = false;
    };
    // Two blocks of four transfers: 0 is the first command, 1 its data, 2 and 3 its zero bytes,
    // and 7 the last zero byte of the second block.
    const auto write = [&] { commands.WriteEEPROM(0, Bytes(300)); };
    const Case cases[] = {
        {[&] { commands.GetMISC(); }, 0, "Device IO failed\n"},
        {[&] { commands.Reset(7); }, 0, "Device IO failed\n"},
        {[&] { commands.MeasureRequest(reading, 9s); }, 1, "Device read failed\n", 9s},
        {[&] { commands.StartScan(256, 70s); }, 1, "Device read failed\n", 70s, true},
        {[&] { static_cast<void>(commands.ReadEEPROM(0, reading)); }, 1, "Device read failed\n", 5s, true},
        {write, 0, "Device IO failed\n"},
        {write, 1, "Device write failed\n"},
        {write, 2, "Device write failed\n"},
        {write, 7, "Device write failed\n"},
    };
    for (const Case& each : cases) {
        for (const Fault fault : {Fault::Fail, Fault::Shorten, Fault::Stall}) {
            if (fault == Fault::Shorten && each.mayBeShort) {
                continue;
            }
            SCOPED_TRACE(testing::Message()
                         << "case " << &each - cases << ", fault " << static_cast<int>(fault));
            const auto start = bench.Clock().Elapsed();
            instrument.Inject({.fault = fault, .skip = each.transfer});
            const Texts wire = WireOf([&] { EXPECT_FAILURE(each.command(), IOException, each.text); });
            // The faulty transfer is the last one: nothing is repeated, and the rest of the
            // command is not sent.
            EXPECT_EQ(wire.size(), each.transfer + 1);
            // A stall costs the given timeout once, and the other faults less than a second.
            // Rounding down leaves fractions out of the comparison.
            EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(bench.Clock().Elapsed() - start),
                      fault == Fault::Stall ? each.timeout : 0s);
        }
    }
}

TEST_F(Commands, AScanIsHandedOutInWholeRecords) {
    // Eight bytes hold two records of 3, and the 2 bytes left over are dropped.
    AnswerWith({1, 2, 3, 4, 5, 6, 7, 8});
    Scan(1, 3);
    EXPECT_THAT(TakeRecords(100), ElementsAre(Bytes{1, 2, 3}, Bytes{4, 5, 6}));
    Scan(1, 4);
    // A buffer smaller than the record gets its beginning; the rest is lost, so the second call
    // continues at 5 and not at 3.
    EXPECT_THAT(TakeRecords(2), ElementsAre(Bytes{1, 2}, Bytes{5, 6}));
    // The answer is shorter than one record, so nothing is handed out.
    Scan(1, 9);
    EXPECT_THAT(TakeRecords(9), IsEmpty());

    instrument.OnAnswer({});
    // One reading more than the read has room for, so the last is not delivered.
    Scan(5001, 256);
    EXPECT_EQ(TakeRecords(256).size(), 5000U);
}

TEST_F(Commands, NoRecordOutlivesTheStartOfTheNextScan) {
    Scan(7, 256);
    // The first scan's 7 records have not been fetched. Were they kept, 9 would be counted.
    Scan(2, 256);
    EXPECT_EQ(TakeRecords(256).size(), 2U);

    Scan(7, 256);
    // Strikes the command that starts the scan. The earlier records must be gone even though no
    // new ones arrive.
    instrument.Inject({.fault = Fault::Fail});
    EXPECT_THROW(commands.StartScan(256, 1s), IOException);
    EXPECT_THAT(TakeRecords(256), IsEmpty());
}

TEST(ScanBeeps, SoundAfter370MsUnlessSwitchedOffByThenOrClosed) {
    // DO_BEEP counts at the moment the beep is due, not at the start of the scan: switching from 0
    // to 1 still gives both beeps, from 1 to 0 gives none.
    struct Case {
        std::int32_t atStart;
        std::int32_t whenDue;
        std::chrono::milliseconds open;
        int beeps;
    };
    EXPECT_EQ(DO_BEEP, 1);
    // DO_BEEP is global, so it is put back for the tests that follow.
    const ScopeExit restore([] { DO_BEEP = 1; });
    for (const Case& each : {Case{1, 1, 370ms, 2}, {1, 1, 369ms, 0}, {1, 0, 370ms, 0}, {0, 1, 370ms, 2}}) {
        Bench bench;
        bench.Add<Spectrophotometer>().Present(Scenes::Sweep{});  // takes no time
        {
            // The inner scope closes the connection before the beeps are counted. Both scans start
            // at the same instant, so at 369 ms two beeps are still pending and must be dropped.
            PontaroFunctionality commands(nullptr, 0);
            commands.SetMeasureParameters(100, 0, 1, kDarkScan);
            DO_BEEP = each.atStart;
            commands.StartScan(256, 1s);
            commands.StartScan(256, 1s);
            DO_BEEP = each.whenDue;
            bench.Clock().Advance(each.open);
        }
        EXPECT_EQ(bench.Beeps(), each.beeps) << each.atStart << each.whenDue << ' ' << each.open.count();
    }
}

// Every test above this layer relies on the instrument to object.
TEST_F(Commands, TheSimulatedInstrumentObjectsToMisuse) {
    // Static, so that the handler can reach it without a capture.
    static std::string objection;
    // Initialising the capture installs the new handler and keeps the previous one for the way
    // out.
    const ScopeExit restore([previous = SetViolationHandler([](const std::string& text) {
                                 objection = text;
                             })] { SetViolationHandler(previous); });
    const auto measure = [&](std::uint16_t readings, std::uint8_t flags) {
        commands.SetMeasureParameters(100, 0, readings, flags);
        commands.MeasureRequest(reading, 1s);
    };
    // Goes below MeasureRequest, which would also read the data. Without that read, GetMISC comes
    // too early.
    const auto interrupted = [&] {
        commands.SetMeasureParameters(100, 0, 1, kDarkSpot);
        UsbDeviceIo(0, REQ_MEASURE, false, {});
        commands.GetMISC();
    };
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { commands.WriteEEPROM(0x0FFF, Bytes(2)); }, "calibration memory"},
        {[&] { measure(1, 0x04); }, "without high power"},
        {[&] { measure(2, kDarkSpot); }, "does not match"},
        {[&] { measure(257, kDarkSpot); }, "257 readings"},
        {[&] { commands.SetMeasureMode(3); }, "no mode 3"},
        {interrupted, "in the middle of another command"},
    };
    for (const auto& [misuse, text] : cases) {
        // The driver reports no more than a failed transfer, so the reason is taken from the
        // handler.
        EXPECT_THROW(misuse(), IOException) << text;
        EXPECT_THAT(objection, HasSubstr(text));
    }
}

}  // namespace
}  // namespace Corvane::DeviceDriver::qx::LowLevel
