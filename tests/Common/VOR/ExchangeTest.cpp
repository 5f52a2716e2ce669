/*
 * Checks what passes between the library and the instrument: how a command is split into USB
 * requests, which bytes each call sends, and how replies are judged. Table-driven tests run a call
 * on a fresh Rig of the right kind and compare the recorded commands or the result. Others tamper
 * with replies to find out which faults are retried, tolerated or reported. The rest cover reading
 * and writing memory as a whole, its conversion to plain units, and the registers and PLL of kinds
 * 10 and 11.
 */
#include "Common/VOR/Link/Commands.h"
#include "Common/VOR/Memory/Access.h"
#include "Common/VOR/Memory/HostView.h"
#include "Common/VOR/Primitives/Channels.h"
#include "Common/VOR/Primitives/ExtendedSets.h"
#include "Common/VOR/Primitives/Solen.h"
#include "Common/VOR/Rig.h"

namespace Corvane::VOR {
namespace {

using namespace std::chrono_literals;
using Simulator::Bytes;
using Simulator::Colorimeter;
using Simulator::UsbSetup;
using testing::AllOf;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::EndsWith;
using testing::Field;
using testing::IsEmpty;
using testing::Pointwise;

namespace Factory = Simulator::Display;
using Block = CALDATA_BLOCK&;
using Operation = std::function<Result(Block)>;

// Preset into result variables to show that a failed call did not write to them.
constexpr std::uint8_t kUntouched = 0x42;

TEST(Transport, SendsOneRequestForEachByteOfACommand) {
    Rig rig(4);
    rig.instrument.StartLog();
    Reply reply;
    // The first byte of a command counts those after it. One byte alone has no opcode, and seven
    // bytes are one too many. Neither is sent, as the log below holds the third command alone.
    EXPECT_EQ(vorSendGetData_M(rig.block, Bytes{1}, reply), VORERR_FAILED);
    EXPECT_EQ(vorSendGetData_M(rig.block, Bytes(7, 6), reply), VORERR_FAILED);
    EXPECT_EQ(vorSendGetData_M(rig.block, Bytes{2, 8, 121}, reply), VOR_SUCCESS);

    // The setup fields are the request type, the command byte, its position and the number of
    // bytes still to come.
    const auto request = [](UsbSetup setup) { return Field(&Simulator::Transfer::setup, setup); };
    EXPECT_THAT(rig.instrument.TakeLog(),
                ElementsAre(request({0xC2, 2, 0, 2}), request({0xC2, 8, 1, 1}), request({0xC2, 121, 2, 0})));
    EXPECT_EQ(reply.count, 3U);
    // The reply repeats the opcode and the address before the value, and the unused rest is zero.
    EXPECT_THAT(reply.data, ElementsAre(8, 121, 'T', 0, 0, 0));
}

TEST(Transport, ReachesTheUsbController) {
    ClosedRig rig(4);
    auto& bus = rig.bench.Bus();
    // The device is opened directly because the two calls under test take a device and not a
    // block.
    const auto device = bus.Open(bus.List(QX_USB_VENDOR_ID, Colorimeter::kProductId).value.at(0)).value;
    rig.instrument.StartLog();
    EXPECT_EQ(AnchorWrite(*device, 0x7F92, Bytes{1, 2}), VOR_SUCCESS);
    const Simulator::Transfer write = rig.instrument.TakeLog().at(0);
    EXPECT_EQ(write.setup, (UsbSetup{0x40, 0xA0, 0x7F92, 0}));
    EXPECT_THAT(write.data, ElementsAre(1, 2));
    EXPECT_EQ(ConfigureAnchorDevice(*device), VOR_SUCCESS);

    rig.instrument.Inject({.fault = Simulator::Fault::Shorten});
    // One transfer that moves fewer bytes than asked counts as a failure, even though the bus
    // reported no error.
    EXPECT_EQ(AnchorWrite(*device, 0, Bytes{1, 2}), VORERR_USB_OTHER);
}

TEST(Commands, GoOverTheWireAsTheFirmwareExpects) {
    std::uint8_t byte = 0;
    std::uint32_t value = 0;
    Counts counts{};
    // Most numbers travel high byte first: 100000 is 0, 1, 134, 160, and 300 is 1, 44. The
    // extended EEPROM address goes low byte first, so there 300 is 44, 1. Setting a byte reads it
    // first and skips the write if it already has that value, as with pod ID 'T' and the extended
    // byte 0xFF. The forced write does not read.
    const struct {
        int kind;
        Operation operation;
        std::vector<Bytes> commands;
        const char* firmware = "";
    } cases[] = {
        {4, [&](Block b) { return TarvoSetIntegrationTime_M(b, 100000); }, {{5, 5, 0, 1, 134, 160}, {1, 6}}},
        {4, [&](Block b) { return TarvoReadEEPROMByte_M(b, 121, byte); }, {{2, 8, 121}}},
        {4, [&](Block b) { return TarvoSetPodID_M(b, 'T'); }, {{2, 8, 121}}},
        {4, [&](Block b) { return TarvoSetPodID_M(b, 'L'); }, {{2, 8, 121}, {3, 7, 121, 'L'}}},
        {4, [&](Block b) { return TarvoForceWriteEEPROMByte_M(b, 121, 'T'); }, {{3, 7, 121, 'T'}}},
        {4, [&](Block b) { return TarvoMeasureRGBPeriod_M(b, value, 1, 2, 3); }, {{4, 13, 1, 2, 3}}},
        {4, [&](Block b) { return TarvoMeasureBluePeriod_M(b, value, 7); }, {{2, 12, 7}}},
        {6, [&](Block b) { return TarvoMeasureRawData_M(b, counts); }, {{1, 2}}},
        {21, [&](Block b) { return TarvoMeasureRawData_M(b, counts); }, {{1, 1}, {1, 2}}},
        {9,
         [&](Block b) { return TarvoMeasureRGBEdgeTO_M(b, value, byte, 1, 2, 3, 4); },
         {{5, 16, 1, 2, 3, 4}},
         "4.45"},
        {19, [&](Block b) { return TarvoSetNumEdgesForMeasW_M(b, 2, 300); }, {{4, 20, 1, 44, 2}}},
        {19, [&](Block b) { return TarvoMeasureRedPeriodW_M(b, value, 65534); }, {{3, 16, 255, 254}}},
        {19, [&](Block b) { return TarvoMeasureBluePeriodW_M(b, value, 1); }, {{3, 18, 0, 1}}},
        {19, [&](Block b) { return CountChannelsW(b, counts); }, {{2, 19, 1}, {1, 2}, {1, 3}}},
        {10, [&](Block b) { return SolenWriteExtendedEEPROMByte_M(b, 300, 0xFF); }, {{3, 20, 44, 1}}},
        {10,
         [&](Block b) { return SolenWriteExtendedEEPROMByte_M(b, 300, 9); },
         {{3, 20, 44, 1}, {4, 19, 44, 1, 9}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        Rig rig(each.kind, each.firmware);
        rig.instrument.RecordCommands();
        EXPECT_EQ(each.operation(rig.block), VOR_SUCCESS);
        EXPECT_EQ(rig.instrument.TakeCommands(), each.commands);
    }
}

TEST(Commands, AreRefusedUnsentWhereTheyDoNotApply) {
    std::uint8_t byte = 0;
    std::uint16_t word = 0;
    std::uint32_t value = 0;
    Counts counts{};
    Vector3 values{};
    // Larger than the 8193 bytes requested below, so that refusal comes from the limit on the
    // length and not from the buffer.
    Bytes buffer(9000);
    // The EEPROM rows probe the ends of the range. Two bytes from 65535 run past the last address,
    // and UINT32_MAX + 2 wraps to 1 in 32 bits, so a check of the plain sum would let it through.
    // The last row asks for one byte more than the buffer holds.
    const struct {
        int kind;
        Operation operation;
        Result expected = VORERR_NOT_SUPPORTED;
    } cases[] = {
        {11, [&](Block b) { return TarvoSetNumEdgesForMeasW_M(b, 0, 1); }},
        {11, [&](Block b) { return TarvoGetNumEdgesForMeasW_M(b, 0, word); }},
        {11, [&](Block b) { return TarvoMeasureRedChannelW_M(b, SYNC_NONE, value); }},
        {10, [&](Block b) { return TarvoMeasureGreenPeriodW_M(b, value, 1); }},
        {10, [&](Block b) { return TarvoMeasureRGBEdgeW_M(b, value); }},
        {10, [&](Block b) { return TarvoGetGreenDataTO_M(b, value, byte); }},
        {4, [&](Block b) { return TarvoMeasureRGBScaledW_M(b, values); }, VORERR_FAILED},
        {9, [&](Block b) { return TarvoMeasureRawData_M(b, counts); }},
        {19, [&](Block b) { return TarvoWriteExtendedEEPROMByte_M(b, 0, 0); }},
        {10, [&](Block b) { return SolenSetTriggerMode_M(b, 1); }},
        {10, [&](Block b) { return SolenSetPLLPeriodEx_M(b, 60); }},
        {11, [&](Block b) { return SolenSetPLLPeriod_M(b, 1); }},
        {11, [&](Block b) { return SolenSetPLLRegisterN_M(b, 39); }, VORERR_RANGE},
        {11, [&](Block b) { return SolenSetPLLRegisterR_M(b, 5); }, VORERR_RANGE},
        {11, [&](Block b) { return SolenSetPLLRegisterR_M(b, 32767); }, VORERR_RANGE},
        {10, [&](Block b) { return SolenReadEEPROM_M(b, 0, 1, buffer); }},
        {11, [&](Block b) { return SolenReadEEPROM_M(b, 0, 8193, buffer); }, VORERR_FAILED},
        {11, [&](Block b) { return SolenReadEEPROM_M(b, 0, -1, buffer); }, VORERR_FAILED},
        {11, [&](Block b) { return SolenReadEEPROM_M(b, 65535, 2, buffer); }, VORERR_FAILED},
        {11, [&](Block b) { return SolenReadEEPROM_M(b, UINT32_MAX, 2, buffer); }, VORERR_FAILED},
        {11, [&](Block b) { return TarvoReadEEPROM_M(b, 0, 9001, buffer); }, VORERR_FAILED},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        Rig rig(each.kind);
        rig.instrument.RecordCommands();
        EXPECT_EQ(each.operation(rig.block), each.expected);
        EXPECT_THAT(rig.instrument.TakeCommands(), IsEmpty());
    }
}

TEST(Replies, AreShortExactlyWhenAByteOfTheValueIsMissing) {
    std::uint8_t byte = 0;
    std::uint16_t word = 0;
    std::uint32_t value = 0;
    // The length counts the echoed bytes as well as the value. A red count needs 5, the opcode and
    // four bytes of value, and an EEPROM byte needs 3, the opcode, the address and the byte.
    const struct {
        int kind;
        Opcode opcode;
        std::uint8_t length;
        Operation operation;
        const char* firmware = "";
    } cases[] = {
        {4, VORCMD_COUNT_RED, 5, [&](Block b) { return TarvoMeasureRedChannel_M(b, value); }},
        {4, VORCMD_COUNT_BLUE, 5, [&](Block b) { return TarvoMeasureBlueChannel_M(b, value); }},
        {4, VORCMD_MEASURE_PERIOD_HIRES, 5, [&](Block b) { return TarvoMeasurePeriodHighRes_M(b, value); }},
        {4, VORCMD_READ_EEPROM, 3, [&](Block b) { return TarvoGetPodID_M(b, byte); }},
        {9, VORCMD_BLUE_DATA_TO, 6, [&](Block b) { return TarvoGetBlueDataTO_M(b, value, byte); }, "4.41"},
        {19, VORCMD_GET_EDGES_W, 4, [&](Block b) { return TarvoGetNumEdgesForMeasW_M(b, 1, word); }},
        {11, VORCMD_READ_EXT_EEPROM, 4, [&](Block b) { return TarvoReadExtendedEEPROMByte_M(b, 0, byte); }},
        {11, VORCMD_GET_PLL_N, 3, [&](Block b) { return SolenGetPLLRegisterN_M(b, word); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        Rig rig(each.kind, each.firmware);
        // Sets the length the reply claims and the number of data bytes that really arrive. Two
        // header bytes come before the data, so -2 leaves an empty packet.
        const auto answerWith = [&](std::uint8_t announced, int arrived) {
            // Removes the change made for the previous answer, so that the two do not add up.
            rig.instrument.StopTampering();
            rig.instrument.Tamper([=](const Bytes& /*command*/, Bytes& packet) {
                packet[1] = announced;
                packet.resize(2 + arrived);
            });
            return each.operation(rig.block);
        };
        // The value fits the smallest of the three types. An operation uses one or two of the
        // variables, and checking all three covers each row.
        value = word = byte = kUntouched;
        // A reply is short if either number is too small: first the claimed length, then the data,
        // then the whole packet.
        EXPECT_EQ(answerWith(each.length - 1, 6), VORERR_SHORT_REPLY);
        EXPECT_EQ(answerWith(each.length, each.length - 1), VORERR_SHORT_REPLY);
        EXPECT_EQ(answerWith(each.length, -2), VORERR_SHORT_REPLY);
        EXPECT_THAT((Counts{value, word, byte}), testing::Each(kUntouched));
        EXPECT_EQ(answerWith(each.length, each.length), VOR_SUCCESS);
        // Claiming more than arrived is accepted as long as the value is complete.
        EXPECT_EQ(answerWith(200, each.length), VOR_SUCCESS);
    }
}

TEST(Replies, AreNotJudgedWhereTheyAreNotUsed) {
    Rig rig(21);
    // Three of these commands set something, and the red count is requested but not used on kind
    // 21, so an empty reply to them does no harm.
    for (const Opcode opcode :
         {VORCMD_SET_INT_TIME, VORCMD_SET_EDGES_W, VORCMD_WRITE_EEPROM, VORCMD_COUNT_RED}) {
        rig.instrument.ShortenReply(opcode, 0);
    }
    Counts counts{};
    std::uint16_t edges = 0;
    EXPECT_EQ(TarvoSetIntegrationTime_M(rig.block, 1000), VOR_SUCCESS);
    EXPECT_EQ(TarvoSetNumEdgesForMeasW_M(rig.block, 2, 300), VOR_SUCCESS);
    EXPECT_EQ(TarvoWriteEEPROMByte_M(rig.block, 116, 1), VOR_SUCCESS);
    EXPECT_EQ(TarvoMeasureRawData_M(rig.block, counts), VOR_SUCCESS);
    // Reads the setting back to prove that the command took effect although its reply was empty.
    EXPECT_EQ(TarvoGetNumEdgesForMeasW_M(rig.block, 2, edges), VOR_SUCCESS);
    EXPECT_EQ(edges, 300);
}

TEST(Replies, WithAWrongEchoAreAskedForFiveTimesAndNeverBecomeEepromData) {
    Rig rig(16);
    rig.instrument.ShowCrt(Colorimeter::kWhite, 50);
    std::uint8_t pod = kUntouched;
    std::uint32_t period = 0;
    Counts counts{};
    // Garbles the echo of the given number of replies, checks the result and returns how many
    // commands were sent.
    const auto commandsSent = [&](Opcode opcode, std::size_t garbled, Result expected, auto operation) {
        rig.instrument.StopTampering();
        rig.instrument.GarbleEcho(opcode, garbled);
        rig.instrument.RecordCommands();
        EXPECT_EQ(operation(), expected);
        return rig.instrument.TakeCommands().size();
    };
    const auto readPod = [&] { return TarvoGetPodID_M(rig.block, pod); };
    // Five bad echoes use up all attempts. With four, the fifth attempt succeeds, so both cases
    // send five commands.
    EXPECT_EQ(commandsSent(VORCMD_READ_EEPROM, 5, VORERR_FAILED, readPod), 5U);
    EXPECT_EQ(pod, kUntouched);
    EXPECT_EQ(commandsSent(VORCMD_READ_EEPROM, 4, VOR_SUCCESS, readPod), 5U);
    EXPECT_EQ(pod, 'D');

    constexpr Opcode kRefresh = VORCMD_MEASURE_PERIOD_HIRES;
    // Measurements are asked for again as well, but the fifth reply is taken even if its echo is
    // still wrong. An EEPROM byte is refused in that case.
    EXPECT_EQ(commandsSent(kRefresh, 9, VOR_SUCCESS,
                           [&] { return TarvoMeasurePeriodHighRes_M(rig.block, period); }),
              5U);
    // 50 Hz means 1 / 50 s, which is 20,000 microseconds.
    EXPECT_EQ(period, 20000U);
    // The coarser period call does not repeat the command.
    EXPECT_EQ(commandsSent(kRefresh, 9, VOR_SUCCESS,
                           [&] { return TarvoMeasurePeriod25uSecRes_M(rig.block, period); }),
              1U);
    // Five attempts for green and one command each for the other two channels make 7.
    EXPECT_EQ(commandsSent(VORCMD_COUNT_GREEN, 9, VOR_SUCCESS,
                           [&] { return TarvoMeasureRawData_M(rig.block, counts); }),
              7U);
}

TEST(Eeprom, IsReadAndWrittenAsAWhole) {
    Rig rig(11);
    std::array<std::uint8_t, 128> image{};
    ASSERT_EQ(TarvoReadEntireEEPROM_M(rig.block, image), VOR_SUCCESS);
    EXPECT_THAT(image, testing::ElementsAreArray(rig.instrument.Eeprom().data(), 128));
    image[127] = 14;
    EXPECT_EQ(TarvoWriteEntireEEPROM_M(rig.block, image), VOR_SUCCESS);
    // One byte differs from what was read, and it alone is written.
    EXPECT_THAT(rig.instrument.TakeWrites(), ElementsAre(Factory::EepromWrite{127, 14}));

    rig.instrument.SetExtendedEeprom(65533, {1, 2, 3});
    Bytes bytes(3);
    // Ends exactly at the last address, 65535, which is still allowed.
    EXPECT_EQ(SolenReadEEPROM_M(rig.block, 65533, 3, bytes), VOR_SUCCESS);
    EXPECT_THAT(bytes, ElementsAre(1, 2, 3));
}

TEST(Eeprom, AnErasedAmbientFactorIsOneOnTheSecondPageOnly) {
    {
        // The inner block closes this rig before the other is opened.
        Rig rig(20);
        // These are the four bytes of the second ambient factor. Erased, they are all 0xFF, which
        // as a float is a NaN.
        rig.instrument.EraseEeprom(148, 4);
        rig.Reopen();
        EXPECT_THAT(rig.block.gEEPROM.eeAmbientFactors, ElementsAre(2.6F, 1, 2.3F));
    }
    Rig rig(11);
    rig.instrument.SetExtendedEeprom(148, Bytes(4, 0xFF));
    rig.Reopen();
    // From the extended memory of kind 11 the same bytes come through as the NaN they are.
    EXPECT_THAT(rig.block.gEEPROM.eeAmbientFactors, ElementsAre(2.6F, testing::IsNan(), 2.3F));
}

TEST(Eeprom, IsShownToTheHostInPlainUnits) {
    TARVOEEPROMSTRUCT view;
    {
        Rig rig(11);
        // 0xF0000000 seconds reach into 2097, but would be negative as a signed 32-bit number and
        // give a date before 1970. No reopening is needed, as the call below reads the instrument
        // itself.
        rig.instrument.SetEeprom(98, {0xF0, 0, 0, 0});
        ASSERT_EQ(TarvoReadExtendedEEPROMStruct_M(rig.block, view), VOR_SUCCESS);
    }
    EXPECT_EQ(view.ulSerialNo, Factory::kSerialNumber);
    EXPECT_THAT(view.dMatrix1, Pointwise(DoubleNear(1e-9), Factory::kLcdMatrix));
    EXPECT_THAT(view.dMatrix2, Pointwise(DoubleNear(1e-9), Factory::kCrtMatrix));
    EXPECT_DOUBLE_EQ(view.dIntTimeRes, 1e-6);
    EXPECT_DOUBLE_EQ(view.dCalMonFreq, 60);
    // The text must end with the year, so the line break that ctime appends has to be removed.
    EXPECT_THAT(view.szCalibrationDate2.data(), AllOf(testing::HasSubstr(" Jul 2"), EndsWith(" 2023")));
    EXPECT_THAT(view.szStationCalibrationDate.data(), EndsWith(" 2097"));
    EXPECT_THAT(view.ulDarkCurrent, ElementsAre(3, 2, 4));
    EXPECT_THAT(view.dFactoryDarkCurrent, ElementsAre(3, 2, 4));
    EXPECT_EQ(view.usEEPROMVersion, 13);

    Rig rig(20);
    // The call fails because this kind has no extended memory, yet the part of the view that comes
    // from the ordinary EEPROM is filled.
    EXPECT_EQ(TarvoReadExtendedEEPROMStruct_M(rig.block, view), VORERR_NOT_SUPPORTED);
    EXPECT_THAT(view.dDarkCurrent, ElementsAre(0.5, 0.375, 0.625));
    // The same fields can be parsed from bytes the caller already has, and then kind 20 is
    // accepted.
    const Bytes image = rig.instrument.Eeprom();
    EXPECT_EQ(TarvoParseExtendedEEPROMStruct_M(rig.block, std::span(image).first<140>(), view), VOR_SUCCESS);
    EXPECT_THAT(view.dFactoryDarkCurrent, ElementsAre(0.5, 0.375, 0.625));
}

// Sets a value, looks at the instrument's register and reads the value back. The look at the
// register matters, because a setter and a getter that both swapped their bytes would still agree.
// With type_identity_t, T is deduced from the two functions alone, so plain literals can be
// passed.
template <typename T>
void ExpectSettingHolds(int kind, Result (*set)(Block, T), Result (*get)(Block, T&),
                        std::uint32_t Factory::Registers::*setting, std::type_identity_t<T> value) {
    Rig rig(kind);
    T read = 0;
    EXPECT_EQ(set(rig.block, value), VOR_SUCCESS);
    EXPECT_EQ(rig.instrument.Registers().*setting, value);
    EXPECT_EQ(get(rig.block, read), VOR_SUCCESS);
    EXPECT_EQ(read, value);
}

TEST(Solen, SettingsReachTheirRegisters) {
    using Registers = Factory::Registers;
    // Four different bytes reveal any mistake in their order.
    ExpectSettingHolds(10, SolenSetPLLPeriod_M, SolenGetPLLPeriod_M, &Registers::pllPeriod, 0x01020304);
    ExpectSettingHolds(10, SolenSetMeasDataFormat_M, SolenGetMeasDataFormat_M, &Registers::dataFormat, 7);
    ExpectSettingHolds(11, SolenSetTriggerMode_M, SolenGetTriggerMode_M, &Registers::triggerMode, 2);
    ExpectSettingHolds(11, SolenSetPLLRegisterC_M, SolenGetPLLRegisterC_M, &Registers::pllC, 200);
    // 40 and 32766 are accepted here, while 39 and 32767 are refused above, so these are the
    // limits.
    ExpectSettingHolds(11, SolenSetPLLRegisterN_M, SolenGetPLLRegisterN_M, &Registers::pllN, 40);
    ExpectSettingHolds(11, SolenSetPLLRegisterR_M, SolenGetPLLRegisterR_M, &Registers::pllR, 32766);
}

TEST(Solen, ThePllLocksOnTheRefreshItIsTunedTo) {
    // Refresh rate times N / R comes to about 293 in the first three rows: 60 * 376 / 77, 75 * 375
    // / 96 and 100 * 375 / 128. The 150 Hz row has the dividers of 75 Hz, half its rate.
    const struct {
        double refreshHz;
        std::uint32_t N;
        std::uint32_t R;
    } cases[] = {{60, 376, 77}, {75, 375, 96}, {100, 375, 128}, {150, 375, 96}};
    for (const auto& each : cases) {
        Rig rig(11);
        rig.instrument.ShowCrt(Colorimeter::kWhite, each.refreshHz);
        EXPECT_EQ(SolenSetPLLPeriodEx_M(rig.block, each.refreshHz), VOR_SUCCESS);
        const Factory::Registers registers = rig.instrument.Registers();
        EXPECT_THAT((Counts{registers.pllC, registers.pllN, registers.pllR}),
                    ElementsAre(240, each.N, each.R));
        EXPECT_EQ(SolenWaitForPLLToSettle_M(rig.block), VOR_SUCCESS);
    }
}

TEST(Solen, TheWaitForAPllThatNeverLocksEndsAfterFifteenSeconds) {
    Rig rig(11);
    // Taken after opening, so the time that took is not counted.
    const auto start = rig.bench.Clock().Elapsed();
    EXPECT_EQ(SolenWaitForPLLToSettle_M(rig.block), VORERR_TIMEOUT);
    // The upper bound allows the wait to overshoot by less than 10 ms. The clock is simulated, so
    // the test need not last that long.
    EXPECT_THAT(rig.bench.Clock().Elapsed() - start, AllOf(testing::Ge(15s), testing::Lt(15010ms)));
}

}  // namespace
}  // namespace Corvane::VOR
