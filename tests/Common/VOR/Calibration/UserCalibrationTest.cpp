/*
 * Checks how a user calibration is computed from reference colours and instrument readings, stored
 * in the EEPROM, selected and undone. Patches derives references from a known matrix, so a store
 * must recover that matrix, and SlotBytes exposes the raw bytes of the two matrix slots. On kinds
 * with a factory matrix, the second slot keeps it while the first takes the user's, and several
 * tests guard that copy against repeated stores, power cuts and stale blocks. The fixture gives
 * each of its tests a folder of its own, because some of the stores also write a text dump into
 * the current folder.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "Common/VOR/Calibration/Slots.h"
#include "Common/VOR/Calibration/UserCalibration.h"
#include "Common/VOR/Measurement/LCD.h"
#include "Common/VOR/Rig.h"

namespace Corvane::VOR {
namespace {

using Simulator::Bytes;
using Simulator::Colorimeter;
using testing::IsEmpty;
namespace Display = Simulator::Display;

// Row by row: X, Y and Z from red, green and blue.
constexpr Matrix3 kTrueMatrix{0.41, 0.36, 0.18, 0.21, 0.72, 0.07, 0.02, 0.12, 0.95};
// The version takes two bytes, high byte first, so tests look for its value at the next address.
constexpr std::size_t kVersionAddress = 126;

auto IsMatrix(const Matrix3& expected) {
    return testing::Pointwise(testing::DoubleNear(1e-7), expected);
}

// Multiplies the patch by the matrix and turns XYZ into luminance and chromaticity. For {90, 2, 1}
// the rows give X = 37.8, Y = 20.41 and Z = 2.99, with a sum of 61.2, hence x = 0.618 and y =
// 0.334. The z member is left at zero.
dYxy ColourOf(const dRGB& patch, const Matrix3& m = kTrueMatrix) {
    const auto row = [&](std::size_t i) { return m[i] * patch.R + m[i + 1] * patch.G + m[i + 2] * patch.B; };
    const double sum = row(0) + row(3) + row(6);
    return {row(3), row(0) / sum, row(3) / sum};
}

// Readings with matching references. The first three are close to pure red, green and blue and
// therefore independent, so the leading three, four or five patches are enough for the stores that
// take fewer. Tests that unpack this type rely on measured being declared first.
struct Patches {
    std::array<dRGB, 8> measured{{{90, 2, 1},
                                  {3, 80, 2},
                                  {1, 4, 70},
                                  {94, 86, 73},
                                  {93, 82, 3},
                                  {4, 84, 72},
                                  {91, 6, 71},
                                  {20, 19, 17}}};
    std::array<dYxy, 8> reference;

    Patches() {
        std::transform(measured.begin(), measured.end(), reference.begin(),
                       [](const dRGB& patch) { return ColourOf(patch); });
    }

    Result Store(Rig& rig) const { return vorStoreUserCalibrationRGB_M(rig.block, reference, measured); }
};

/// The matrix and the date.
Bytes SlotBytes(const Rig& rig, int slot) {
    const Bytes image = rig.instrument.Eeprom();
    if (slot == 2) {
        return {image.begin() + 54, image.begin() + 94};
    }
    // In the first slot the date does not follow the matrix directly: the matrix ends at 39 and
    // the date starts at 50. Joining them gives the same 40-byte form as slot 2, so the slots can
    // be compared with each other.
    Bytes bytes(image.begin() + 4, image.begin() + 40);
    bytes.insert(bytes.end(), image.begin() + 50, image.begin() + 54);
    return bytes;
}

// Turns the instrument into one whose second slot was never filled. The EEPROM is changed behind
// the block's back, so the rig has to be reopened for the block to see it.
void ReopenWithOneSlot(Rig& rig, std::uint8_t version) {
    rig.instrument.EraseEeprom(54, 40);
    rig.instrument.SetEeprom(kVersionAddress, {0, version});
    rig.Reopen();
}

/// Works in an empty folder, which takes the dump files.
class UserCalibration : public testing::Test {
protected:
    // mkdtemp replaces the X characters in mFolder itself, so the member then holds the real name
    // for the destructor. Both members are initialized before this body runs, which is why
    // mPreviousFolder still records the old folder.
    UserCalibration() { std::filesystem::current_path(mkdtemp(mFolder.data())); }
    ~UserCalibration() override {
        // Leaves the folder before deleting it, so the process does not end up in a directory that
        // is gone.
        std::filesystem::current_path(mPreviousFolder);
        std::filesystem::remove_all(mFolder);
    }

    Patches mPatches;

private:
    std::filesystem::path mPreviousFolder = std::filesystem::current_path();
    std::string mFolder = std::filesystem::temp_directory_path() / "qx-dumps-XXXXXX";
};

TEST_F(UserCalibration, RecoversAKnownMatrixAndSparesASecondSlotInUse) {
    const std::span reference = mPatches.reference;
    const std::span measured = mPatches.measured;
    // The references follow exactly from one matrix, so four, eight, three or five patches must
    // all lead to it. The store without a dump comes first, since its check needs a folder that is
    // still empty.
    const std::pair<std::string, std::function<Result(CALDATA_BLOCK&)>> cases[] = {
        {"",
         [&](auto& b) { return vorStoreUserCalibrationEx_M(b, reference.first<4>(), measured.first<4>()); }},
        {"rgbmat.txt", [&](auto& b) { return vorStoreUserCalibrationRGB_M(b, reference, measured); }},
        {"rgbmatN.txt", [&](auto& b) { return vorStoreUserCalibrationNColors_M(b, reference, measured, 3); }},
        {"caldataN.txt",
         [&](auto& b) { return vorStoreCalibrationData_M(b, reference, measured, 5, WHICHCAL_USER); }},
    };
    for (const auto& [dump, store] : cases) {
        SCOPED_TRACE(dump);
        Rig rig(4);
        const Bytes factory = SlotBytes(rig, 2);
        ASSERT_EQ(store(rig.block), VOR_SUCCESS);
        EXPECT_THAT(rig.header.dMatrix, IsMatrix(kTrueMatrix));
        EXPECT_EQ(rig.header.gWhichCalData, WHICHCAL_USER);
        EXPECT_EQ(SlotBytes(rig, 2), factory);
        EXPECT_TRUE(dump.empty() ? std::filesystem::is_empty(".") : std::filesystem::exists(dump));

        // The matrix must also survive in the EEPROM, and the stored date must be the simulated
        // clock's time of the store.
        rig.Reopen();
        EXPECT_THAT(rig.header.dMatrix, IsMatrix(kTrueMatrix));
        EXPECT_NEAR(rig.block.gEEPROM.eeCalDate, Simulator::VirtualClock::kStartEpochSeconds, 2);
    }
}

TEST_F(UserCalibration, CorrectsAnInstrumentThatReadsWrongly) {
    Rig rig(9);
    // Measures an LCD through the CRT matrix, which gives consistent but wrong readings. The
    // correction computed from them has to be combined with the active matrix, and the result is
    // the LCD matrix.
    ASSERT_EQ(vorSelectCalibration_M(rig.block, WHICHCAL_CRT), VOR_SUCCESS);
    std::array<dYxy, 4> reference;
    std::array<dYxy, 4> measured;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const auto [Y, x, y, z] = reference[i] = mPatches.reference[i];
        // The references count as foot-lamberts, as the metric flag below is 0, while the screen
        // is set in candelas per square metre. One foot-lambert is 10.76 / pi, about 3.43. The z
        // member is zero here, so Z is worked out from 1 - x - y.
        const double candelas = Y * 10.76 / std::numbers::pi;
        rig.instrument.ShowLcd({candelas * x / y, candelas, candelas * (1 - x - y) / y});
        ASSERT_EQ(vorMeasureLCDYxy_M(rig.block, 0, measured[i]), VOR_SUCCESS);
    }
    ASSERT_EQ(vorStoreUserCalibration_M(rig.block, reference, measured), VOR_SUCCESS);
    EXPECT_THAT(rig.header.dMatrix, IsMatrix(Display::kLcdMatrix));
}

TEST_F(UserCalibration, FirstSavesTheFactoryMatrixAndNeverLowersTheVersion) {
    // Versions before and after the store: 5 is raised to 7, while 7 and 13 stay as they are.
    for (const auto& [before, after] : {std::pair<std::uint8_t, std::uint8_t>{13, 13}, {7, 7}, {5, 7}}) {
        SCOPED_TRACE(int{before});
        Rig rig(4);
        ReopenWithOneSlot(rig, before);
        const Bytes factory = SlotBytes(rig, 1);
        EXPECT_EQ(vorSelectCalibration_M(rig.block, WHICHCAL_USER), VORERR_NO_SECOND_CAL);

        ASSERT_EQ(mPatches.Store(rig), VOR_SUCCESS);
        // The second store finds a user matrix in the first slot. Copying that to the second slot
        // as well would lose the factory matrix for good.
        ASSERT_EQ(mPatches.Store(rig), VOR_SUCCESS);
        EXPECT_EQ(SlotBytes(rig, 2), factory);
        EXPECT_EQ(rig.instrument.Eeprom()[kVersionAddress + 1], after);

        ASSERT_EQ(vorRestoreFactoryCalibration_M(rig.block), VOR_SUCCESS);
        EXPECT_EQ(SlotBytes(rig, 1), factory);
        EXPECT_THAT(rig.header.dMatrix, IsMatrix(Display::kLcdMatrix));
        EXPECT_EQ(rig.header.gWhichCalData, WHICHCAL_FACTORY);
    }
}

TEST_F(UserCalibration, APowerCutAtAnyWriteLeavesTheFactoryMatrixRestorable) {
    // Matches the last transfer of an EEPROM write command. A command goes out one byte per
    // transfer, with the byte in request, its position in value and the number of bytes still to
    // come in index. Position 1 carries the opcode, which has to be remembered until index reaches
    // 0.
    const auto endsAWrite = [opcode = 0](const Simulator::Transfer& transfer) mutable {
        opcode = transfer.setup.value == 1 ? transfer.setup.request : opcode;
        return opcode == 7 && transfer.setup.index == 0;
    };
    Result result = VORERR_USB_GONE;
    std::size_t writes = 0;
    // Each round lets one more write through before the power fails. The loop ends with the first
    // store that completes, because there the cut was never reached.
    for (; result == VORERR_USB_GONE; ++writes) {
        Rig rig(4);
        ReopenWithOneSlot(rig, 5);
        rig.instrument.Inject({.fault = Simulator::Fault::PowerCut, .skip = writes, .matches = endsAWrite});
        result = mPatches.Store(rig);
        rig.instrument.ClearFaults();
        rig.instrument.PlugIn();
        rig.Reopen();
        // The retry meets a half-finished store. It must tell whether the factory matrix was
        // already saved, or it would save a partly overwritten first slot in its place.
        ASSERT_EQ(mPatches.Store(rig), VOR_SUCCESS) << writes;
        ASSERT_EQ(vorRestoreFactoryCalibration_M(rig.block), VOR_SUCCESS) << writes;
        ASSERT_THAT(rig.header.dMatrix, IsMatrix(Display::kLcdMatrix)) << writes;
    }
    EXPECT_EQ(result, VOR_SUCCESS);
    // The counter is raised once more after the round that succeeds, so this stands for at least
    // 70 write commands in a full store.
    EXPECT_GT(writes, 70U);
}

TEST_F(UserCalibration, UnusablePatchesWriteNothing) {
    Rig rig(4);
    ReopenWithOneSlot(rig, 13);
    Patches greys;
    Patches oneColour;
    // Scales a single colour from 0.1 to 1.01, so the patches are multiples of each other and no
    // matrix can be solved from them. In oneColour the readings are fine but the references have
    // that defect, which would give a matrix that cannot be inverted.
    for (std::size_t i = 0; i < greys.measured.size(); ++i) {
        const double level = 0.1 + 0.13 * static_cast<double>(i);
        greys.measured[i] = {94 * level, 86 * level, 73 * level};
        greys.reference[i] = oneColour.reference[i] = ColourOf(greys.measured[i]);
    }
    EXPECT_EQ(greys.Store(rig), VORERR_MATRIX);
    EXPECT_EQ(oneColour.Store(rig), VORERR_MATRIX);

    // The bad value sits in the last of the eight patches, so checking just the first few would
    // overlook it.
    for (const auto& [value, expected] : {std::pair{0.0, VORERR_ZERO_INPUT}, {NAN, VORERR_MATRIX}}) {
        Patches badReference;
        Patches badReading;
        badReference.reference[7].y = badReading.measured[7].B = value;
        EXPECT_EQ(badReference.Store(rig), expected);
        EXPECT_EQ(badReading.Store(rig), expected);
    }
    const auto& [measured, reference] = mPatches;
    // Three is the smallest count and eight is what the arrays hold, so 2 and 9 lie just outside.
    for (const std::int16_t count : std::initializer_list<std::int16_t>{-1, 2, 9, 33}) {
        EXPECT_EQ(vorStoreUserCalibrationNColors_M(rig.block, reference, measured, count), VORERR_RANGE);
    }
    // This store refuses three patches, although the one above works with three.
    EXPECT_EQ(vorStoreCalibrationData_M(rig.block, reference, measured, 3, WHICHCAL_USER), VORERR_RANGE);
    EXPECT_EQ(vorStoreCalibrationData_M(rig.block, reference, measured, 8, WHICHCAL_FACTORY),
              VORERR_FACTORY_SLOT);
    EXPECT_EQ(vorStoreUserCalibrationDataToPod_M(rig.block, {{1, 0, 0, 0, INFINITY}}), VORERR_MATRIX);

    EXPECT_THAT(rig.instrument.TakeWrites(), IsEmpty());
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(UserCalibration, OnATwoScreenPodReplacesOneSlotOnly) {
    Rig rig(20);
    const Bytes lcd = SlotBytes(rig, 1);
    auto& [measured, reference] = mPatches;
    // Zero readings are accepted here, while vorStoreUserCalibrationRGB_M answers them with
    // VORERR_ZERO_INPUT. The reference is recomputed so that the patch still fits the known
    // matrix.
    measured[0] = {90, 0, 0};
    reference[0] = ColourOf(measured[0]);
    ASSERT_EQ(vorStoreCalibrationData_M(rig.block, reference, measured, 8, WHICHCAL_CRT), VOR_SUCCESS);
    EXPECT_EQ(SlotBytes(rig, 1), lcd);
    EXPECT_EQ(rig.header.gWhichCalData, WHICHCAL_CRT);
    EXPECT_THAT(rig.header.dMatrix, IsMatrix(Display::kLcdMatrix));
    EXPECT_THAT(rig.header.dMatrix2, IsMatrix(kTrueMatrix));

    ASSERT_EQ(TarvoResetCalData_2_M(rig.block), VOR_SUCCESS);
    ASSERT_EQ(vorStoreCalibrationData_M(rig.block, reference, measured, 8, WHICHCAL_LCD), VOR_SUCCESS);
    // With an empty second slot, a store for the LCD does not save the old matrix there, unlike a
    // user store on kind 4.
    EXPECT_EQ(SlotBytes(rig, 2), Bytes(40, 0xFF));
    EXPECT_EQ(TarvoInitCalData_2_M(rig.block), VORERR_NO_SECOND_CAL);
}

TEST_F(UserCalibration, DumpsInTheClassicLocaleIfItCan) {
    struct Comma : std::numpunct<char> {
        // A reference count of 1 keeps the locale from deleting the facet, which is a static
        // object.
        Comma() : numpunct(1) {}
        char do_decimal_point() const override { return ','; }
    };
    static Comma comma;
    Rig rig(4);
    // These colours are XYZ (2, 1, 1), (1, 2, 1) and (1, 1, 2), and the readings are twice that,
    // so the matrix has 0.5 on its diagonal. For the first, X = 1 * 0.5 / 0.25 = 2 and Z = 1 *
    // 0.25 / 0.25 = 1.
    const dYxy reference[] = {{1, 0.5, 0.25}, {2, 0.25, 0.5}, {1, 0.25, 0.25}};
    const dRGB measured[] = {{4, 2, 2}, {2, 4, 2}, {2, 2, 4}};
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), &comma));
    EXPECT_EQ(vorStoreUserCalibrationNColors_M(rig.block, reference, measured, 3), VOR_SUCCESS);
    std::locale::global(previous);

    std::string text;
    std::getline(std::ifstream("rgbmatN.txt"), text, '\0');
    EXPECT_THAT(
        text, testing::MatchesRegex("XYZ\n2.000000e\\+00\n(1.000000e\\+00\n){3}([-+.e0-9]+\n){5}"
                                    "RGB\n4.000000e\\+00\n([-+.e0-9]+\n){8}"
                                    "Matrix:\n5.000000e-01\n([-+.e0-9]+\n){8}"
                                    "XYZ\n2.000000e\\+00 1.000000e\\+00 1.000000e\\+00\n([-+.e0-9 ]+\n){2}"
                                    "RGB\n4.000000e\\+00 2.000000e\\+00 2.000000e\\+00\n([-+.e0-9 ]+\n){2}"));

    // A directory of that name keeps the dump from being opened. The calibration must succeed all
    // the same.
    std::filesystem::create_directory("rgbmat.txt");
    EXPECT_EQ(mPatches.Store(rig), VOR_SUCCESS);
}

TEST_F(UserCalibration, IsRefusedByLockedDataVersionsButPodStoresAreNot) {
    for (const std::uint8_t version : Bytes{3, 6}) {
        Rig rig(4);
        ReopenWithOneSlot(rig, version);
        EXPECT_EQ(mPatches.Store(rig), VORERR_USERCAL_REFUSED);
        EXPECT_EQ(vorSelectCalibration_M(rig.block, WHICHCAL_USER), VORERR_USERCAL_REFUSED);
        EXPECT_EQ(vorRestoreFactoryCalibration_M(rig.block), VORERR_USERCAL_REFUSED);
        EXPECT_THAT(rig.instrument.TakeWrites(), IsEmpty());
        // Runs after the check for writes, since this call does store a matrix.
        EXPECT_EQ(vorStoreLCDCalibrationDataToPod_M(rig.block, {kTrueMatrix}), VOR_SUCCESS);
    }
}

TEST(CalibrationSlots, SelectionActivatesAStoredMatrix) {
    // A refused selection leaves the earlier calibration active, as the last two rows show. The
    // ambient row expects the first element multiplied by the ambient factor 2.6.
    const struct {
        int kind;
        int asked;
        Result result;
        which_calibration active;
        double firstElement;
    } cases[] = {
        {9, 0, VOR_SUCCESS, WHICHCAL_CRT, 0.0086},
        {4, 1, VOR_SUCCESS, WHICHCAL_LCD, 0.0092},
        {20, 100, VOR_SUCCESS, WHICHCAL_AMBIENT, 0.0089 * 2.6},
        {9, 5, VOR_SUCCESS, WHICHCAL_LCD, 0.0092},
        {9, 100, VORERR_NOT_SUPPORTED, WHICHCAL_LCD, 0.0092},
        {10, 1, VORERR_NOT_SUPPORTED, WHICHCAL_CRT, 0.0092},
    };
    for (const auto& [kind, asked, result, active, firstElement] : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << ", calibration " << asked);
        Rig rig(kind);
        EXPECT_EQ(vorSelectCalibration_M(rig.block, static_cast<which_calibration>(asked)), result);
        which_calibration reported{};
        EXPECT_EQ(vorReturnActiveCalibration_M(rig.block, reported), VOR_SUCCESS);
        EXPECT_EQ(reported, active);
        EXPECT_NEAR(rig.header.dMatrix[0], firstElement, 1e-8);
    }
}

TEST(CalibrationSlots, RecordsComeBackAsStored) {
    Rig rig(9);
    // Exceeds the largest signed 32-bit number, 2,147,483,647, but fits in 32 unsigned bits, so
    // the four-byte date must be read back as unsigned.
    constexpr std::int64_t kIn2100 = 4'102'444'800;
    caldatastruct record;
    ASSERT_EQ(vorStoreCRTCalibrationDataToPod_M(rig.block, {kTrueMatrix, kIn2100}), VOR_SUCCESS);
    ASSERT_EQ(vorRetrieveCRTCalibrationDataFromPod_M(rig.block, record), VOR_SUCCESS);
    EXPECT_THAT(record.dMatrix, IsMatrix(kTrueMatrix));
    EXPECT_EQ(record.time_tCalDate, kIn2100);
    ASSERT_EQ(vorRetrieveLCDCalibrationDataFromPod_M(rig.block, record), VOR_SUCCESS);
    EXPECT_THAT(record.dMatrix, IsMatrix(Display::kLcdMatrix));
    EXPECT_EQ(record.time_tCalDate, Display::kFirstSlotDate);
}

TEST(CalibrationSlots, AMetersPartlyErasedRecordCanBeWrittenBack) {
    Rig rig(7);
    caldatastruct record;
    ASSERT_EQ(vorRetrieveUserCalibrationDataFromPod_M(rig.block, record), VOR_SUCCESS);
    EXPECT_EQ(vorStoreUserCalibrationDataToPodEx_M(rig.block, record), VOR_SUCCESS);
    // Writing back what was just read changes nothing, so no byte is sent to the EEPROM.
    EXPECT_THAT(rig.instrument.TakeWrites(), IsEmpty());
}

TEST(CalibrationSlots, ABlockThatNeverReadTheEepromSparesTheSecondSlot) {
    Rig rig(4);
    const Bytes factory = SlotBytes(rig, 2);
    // The cleared copy holds neither the version nor the second slot. Relying on it would make the
    // slot look unused and the version 0, so the store has to ask the instrument.
    rig.block.gEEPROM = {};
    ASSERT_EQ(vorStoreUserCalibrationDataToPod_M(rig.block, {kTrueMatrix}), VOR_SUCCESS);
    EXPECT_EQ(SlotBytes(rig, 2), factory);
    EXPECT_EQ(rig.instrument.Eeprom()[kVersionAddress + 1], 13);
}

// The calls that change a slot, brought to one signature so that the tests below can run through
// them. The lambdas capture nothing and therefore convert to plain function pointers.
Result (*const kWriters[])(CALDATA_BLOCK&) = {
    TarvoCopyCalData_1_To_2_M,
    TarvoRestoreCalData_2_To_1_M,
    TarvoResetCalData_2_M,
    [](CALDATA_BLOCK& block) { return vorStoreUserCalibrationDataToPod_M(block, {kTrueMatrix}); },
    [](CALDATA_BLOCK& block) { return vorStoreLCDCalibrationDataToPod_M(block, {kTrueMatrix}); },
    [](CALDATA_BLOCK& block) { return vorStoreCRTCalibrationDataToPod_M(block, {kTrueMatrix}); },
};

TEST(CalibrationSlots, AWriteThatDoesNotStickFails) {
    Rig rig(4);
    // The instrument accepts the commands but keeps its old bytes, so a writer can notice that
    // just by reading back.
    rig.instrument.IgnoreWrites();
    for (const auto write : kWriters) {
        EXPECT_EQ(write(rig.block), VORERR_FAILED);
    }
    // A failed writer must leave the active matrix and selection as they were.
    EXPECT_THAT(rig.header.dMatrix, IsMatrix(Display::kLcdMatrix));
    EXPECT_EQ(rig.header.gWhichCalData, WHICHCAL_CRT);
}

TEST(CalibrationSlots, TheCompactLayoutHasNone) {
    for (const int kind : {14, 16}) {
        Rig rig(kind);
        const std::size_t transfers = rig.instrument.TransferCount();
        for (const auto write : kWriters) {
            EXPECT_EQ(write(rig.block), VORERR_NOT_SUPPORTED);
        }
        EXPECT_EQ(TarvoInitCalData_2_M(rig.block), VORERR_NOT_SUPPORTED);
        EXPECT_EQ(rig.instrument.TransferCount(), transfers);
    }
}

}  // namespace
}  // namespace Corvane::VOR
