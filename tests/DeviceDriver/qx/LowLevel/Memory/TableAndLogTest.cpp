/*
 * Checks the table that tells where EEPROM items lie, the parser that reads items through it, and
 * the log that is kept in two copies. Tests start from FreshImage, rearrange or damage it with
 * Image, and compare the results with bytes that Image works out independently. The table is built
 * first, since parser and log take their addresses and sizes from it. Dumping a log also changes
 * its state, so DumpOf is sometimes called for that effect alone.
 */
#include <gmock/gmock.h>

#include "DeviceDriver/qx/LowLevel/Memory/EEPROMBufferParser.h"
#include "DeviceDriver/qx/LowLevel/Memory/Image.h"
#include "DeviceDriver/qx/LowLevel/Memory/PontaroLog.h"
#include "Support/Expect.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

using testing::Each;
using testing::ElementsAre;
using Testing::Image;
using testing::IsEmpty;
using Bytes = std::vector<std::uint8_t>;
using Longs = std::vector<std::int32_t>;
using enum PropertyIds::PropertyId;

constexpr const char* kTooSmall = "Configuration data dump target too small";

/// A fresh layout, with two good copies of a log of zeros.
Image FreshImage() {
    Image::Table table;
    // Appends one section: its ids at rising addresses, then a marker that holds the section's end
    // address and so gives the last item its size.
    const auto addSection = [&](std::int32_t address, const std::vector<int>& ids, int idOffset, int marker) {
        for (const int id : ids) {
            table.push_back({static_cast<std::uint16_t>(id + idOffset), address});
            // Goes by the id before idOffset is added, so the backup gets the same sizes as the
            // first copy. Ten items of 4 bytes and two of 512 make 1064, which is kLogSize.
            address += id == 10010 || id == 10011 ? 512 : id <= 1102 || id == 3009 ? 8 : 4;
        }
        table.push_back({static_cast<std::uint16_t>(marker), address});
    };
    const std::vector log{10000, 10001, 10002, 10003, 10004, 10005, 10010, 10011, 10012, 10013, 10020, 10021};
    addSection(0x0000, log, 0, 1);
    addSection(0x0800, log, 1000, 3);
    addSection(0x1200, {1000, 1001, 1002, 1003, 1004, 3001, 1100, 1101, 3002, 1102, 1221, 1222, 1204, 1205,
                        1207, 1208, 1213, 1211, 4000, 1212, 3007, 3014, 3008, 3009, 3010, 3011, 3012, 3013},
               0, 2);
    Image image;
    image.SetTable(table);
    // Zeros sum to zero, so both copies carry a right checksum without being sealed.
    std::fill_n(&image.bytes[Image::kFirstCopy], Image::kLogSize, 0);
    std::fill_n(&image.bytes[Image::kBackup], Image::kLogSize, 0);
    return image;
}

Bytes DumpOf(const PontaroEAT& table) {
    // Starts erased, so that what the dump leaves untouched matches the erased bytes behind an
    // image's table.
    Bytes bytes(512, 0xFF);
    table.Dump(bytes);
    return bytes;
}

// The reference is not const because a dump stores the new checksum in the log and starts its
// count of updates again.
Bytes DumpOf(PontaroLog& log) {
    Bytes bytes(log.SizeOf());
    log.Dump(bytes);
    return bytes;
}

PontaroLog LogOf(const Image& image) {
    return {PontaroEAT(image), image};
}

TEST(PontaroEAT, AcceptsVersionOneWithALengthFrom300To512) {
    Image image = FreshImage();
    // The 50th entry starts at offset 4 + 49 * 6 = 298 and ends at 304. It must be found even with
    // a length of 300, since it begins before that.
    for (const std::uint32_t header : {0x0001'012CU, 0x0001'012DU, 0x0001'0200U}) {
        image.Put(Image::kTable, header);
        EXPECT_EQ(PontaroEAT(image).AddressOf(3009), 0x127C);  // The 50th entry.
    }
    // A length one too small, one too large, and then versions 0 and 2 with the fresh table's own
    // length, 334 or 0x14E.
    for (const std::uint32_t header : {0x0001'012BU, 0x0001'0201U, 0x0000'014EU, 0x0002'014EU}) {
        image.Put(Image::kTable, header);
        EXPECT_FAILURE(PontaroEAT(image), DataException, "corrupt EAT detected!!");
    }
}

TEST(PontaroEAT, MeasuresAnItemToTheNextEntry) {
    const PontaroEAT table(FreshImage());

    // Two logs of 12 items, 28 calibration items and 3 end markers.
    EXPECT_EQ(table.GetDatastore().GetItemCount(), 55);
    // The backup starts at 2048; six items of 4 bytes and one of 512 come before this one.
    EXPECT_EQ(table.AddressOf(11011), 2584);
    EXPECT_EQ(table.SizeOf(11011), 512);
    EXPECT_EQ(table.SizeOf(LastCalibrationCounter), 4);
    EXPECT_FAILURE(table.AddressOf(9999), ResourceException, "id 9999 doesn't exist");
    EXPECT_FAILURE(table.SizeOf(9999), ResourceException, "id 9999 doesn't exist");
    // Marker 2 is the last entry, so there is no next address to measure to.
    EXPECT_FAILURE(table.SizeOf(EAT_CALIBRATION_END), ResourceException, "id 2 has no size");
    // Item 11021 starts at 3108. The first sum is 4095, the last address before the table at
    // 0x1000; the second reaches the table.
    EXPECT_TRUE(table.IsEntryInLogArea(11021, 4095 - 3108));
    EXPECT_FALSE(table.IsEntryInLogArea(11021, 4096 - 3108));
}

TEST(PontaroEAT, LaysOutAFreshTable) {
    Image scrambled = FreshImage();
    for (const Image::Entry& entry : scrambled.GetTable()) {
        // Negative and different for each id, so no old address can pass for a freshly laid out
        // one.
        scrambled.Move(entry.id, -7 * entry.id);
    }
    PontaroEAT table(scrambled);
    table.InitializeEmtpyEAT();

    EXPECT_EQ(DumpOf(table), FreshImage().Slice(Image::kTable, 512));
    EXPECT_EQ(table.AddressOf(EAT_CALIBRATION_END), 0x1294);
    EXPECT_THAT(PontaroEAT::GetDefaultCalibrationData().GetProperty(3009).AsLongVector(),
                ElementsAre(-1, -1));
    Bytes tooShort(3, 0xFF);
    EXPECT_FAILURE(table.Dump(tooShort), ResourceException, kTooSmall);
    EXPECT_THAT(tooShort, Each(0xFF));
    // The header goes first; the entries only if all of them fit.
    Bytes headerOnly(333, 0xFF);
    EXPECT_FAILURE(table.Dump(headerOnly), ResourceException, kTooSmall);
    Bytes header{0x00, 0x01, 0x01, 0x4E};
    header.resize(headerOnly.size(), 0xFF);
    EXPECT_EQ(headerOnly, header);
}

TEST(PontaroEAT, MovesTheRestOfASectionAndTheBackupWhenAnItemChangesItsSize) {
    PontaroEAT table(FreshImage());
    Properties values;
    // 100 longs take 400 bytes instead of 512, 36 take 144 instead of 8, and 2 take 8 instead of
    // 4.
    values.SetProperty(LastCalibrationDarkRaw, Longs(100));
    values.SetProperty(MatrixStartPixels, Longs(36));
    values.SetProperty(CalibrationItem3013, Longs(2));
    table.EnsureConsistency(values);

    Image expected = FreshImage();
    expected.Resize(10010, 400);
    // The backup's item follows the first copy's, although the values name only the latter.
    expected.Resize(11010, 400);
    expected.Resize(1002, 144);
    expected.Resize(3013, 8);
    EXPECT_EQ(DumpOf(table), expected.Slice(Image::kTable, 512));
    // The backup ended at 3112 and loses 112 bytes. The calibration section ended at 4756 and
    // gains 136 + 4.
    EXPECT_EQ(table.AddressOf(EAT_LOG_COPY_END), 3000);
    EXPECT_EQ(table.AddressOf(EAT_CALIBRATION_END), 4896);

    values.SetProperty(MatrixStartPixels, Longs(1));
    // The unknown id makes the whole call fail, so MatrixStartPixels must keep its 144 bytes too.
    values.SetProperty(9999, 0);
    EXPECT_FAILURE(table.EnsureConsistency(values), ResourceException, "id 9999 doesn't exist");
    EXPECT_EQ(DumpOf(table), expected.Slice(Image::kTable, 512));
}

TEST(EEPROMBufferParser, TakesTypesFromTheCatalogueAndLengthsFromTheTable) {
    Image image = FreshImage();
    // Room for three floats; the 2 bytes left over are ignored. An item of size 0 is still
    // present, but empty.
    image.Resize(LinearizationLowGain, 14);
    image.Resize(SerialNumber, 0);
    // The bits of 1.0f, in the second float. The erased bytes around it read as NaN in a float and
    // as -1 in a long.
    image.Put(0x1204, 0x3F800000);
    const PontaroEAT table(image);
    const Properties items =
        MakeParser(table, ConfigurationDataConverter::IsCalibrationParameter).Parse(image);

    EXPECT_EQ(items.GetPropertyKeys(), PontaroEAT::GetDefaultCalibrationData().GetPropertyKeys());
    EXPECT_THAT(items.GetProperty(1000).AsFloatVector(),
                ElementsAre(testing::IsNan(), 1.0f, testing::IsNan()));
    EXPECT_THAT(items.GetProperty(MatrixStartPixels).AsLongVector(), ElementsAre(-1, -1));
    EXPECT_THAT(items.GetProperty(SerialNumber).AsLongVector(), IsEmpty());
}

TEST(EEPROMBufferParser, LeavesOutWhatItCannotRead) {
    // The entry's own item and the one before it are lost, and so is everything without a type.
    for (const std::int32_t address : {-4, 8193, INT32_MAX, INT32_MIN}) {
        Image image = FreshImage();
        image.Move(ReferenceWhite, address);
        const PontaroEAT table(image);
        const Properties items = MakeParser(table, [](std::uint16_t) { return true; }).Parse(image);

        // The 12 items of the first log and the 28 of the calibration, less two. The predicate
        // accepts the backup's ids, but that does not give them a type.
        EXPECT_EQ(items.GetItemCount(), 12 + 28 - 2) << address;
        EXPECT_FALSE(items.Contains(ReferenceWhite) || items.Contains(CalibrationItem3001));
    }
}

TEST(PontaroLog, TrustsTheFirstCopyThenTheBackupThenNothing) {
    Image image = FreshImage();
    // Both copies now hold a value that their checksum of 0 does not match, so neither is used and
    // the log starts from zeros.
    image.Put(Image::kFirstCopy + 8, 11);
    image.Put(Image::kBackup + 8, 22);
    EXPECT_EQ(LogOf(image).GetItem(LampOnMeasurementCount).AsLong(), 0);
    image.Seal(Image::kBackup);
    EXPECT_EQ(LogOf(image).GetItem(LampOnMeasurementCount).AsLong(), 22);
    image.Seal(Image::kFirstCopy);
    EXPECT_EQ(LogOf(image).GetItem(LampOnMeasurementCount).AsLong(), 11);

    // Erases both copies but not the table. Such a copy must not pass for a sealed one: its 265
    // words of -1 sum to -265, while its checksum reads -1.
    std::fill_n(image.bytes.begin(), Image::kTable, 0xFF);
    PontaroLog erased = LogOf(image);
    EXPECT_EQ(DumpOf(erased), Bytes(Image::kLogSize, 0));
}

TEST(PontaroLog, SumsTheBitsOfEveryWordWithWrapAround) {
    PontaroLog log = LogOf(FreshImage());
    // Has no lasting effect, because the dump works the checksum out anew.
    log.SetItem(LogChecksum, 99);
    log.Increment(LampOnMeasurementCount, 5);
    log.Increment(LastIntegrationTime, 1.25f);
    log.Increment(LastIntegrationTime, 0.25f);
    // INT32_MAX + 1 wraps to INT32_MIN below, so the log holds 0x80000000 twice and the two cancel
    // out. What remains is 5 plus 0x3FC00000, the bits of 1.5f.
    log.SetItem(LogItem10003, INT32_MIN);
    log.SetItem(LampOffMeasurementCount, INT32_MAX);
    log.Increment(LampOffMeasurementCount, 1);

    const Image dump(DumpOf(log));
    EXPECT_EQ(dump.Get(0), 0x3FC00005U);
    EXPECT_EQ(dump.Get(4), 0x3FC00000U);
    EXPECT_EQ(dump.Get(20), 0x80000000U);
    EXPECT_EQ(log.GetItem(LogChecksum).AsLong(), 0x3FC00005);
}

TEST(PontaroLog, IsDueAfterTwentyUpdatesOrAWholeCalibration) {
    PontaroLog log = LogOf(FreshImage());
    for (int i = 0; i < 19; ++i) {
        // Setting an item to the value it already has counts as an update too.
        log.SetItem(LastCalibrationDarkRaw, Longs(128));
    }
    EXPECT_FALSE(log.IsDumpRecommended());
    log.SetItem(LastCalibrationWhiteRaw, Longs(128));
    EXPECT_TRUE(log.IsDumpRecommended());
    DumpOf(log);

    log.SetItem(LastCalibrationGain, 1);
    log.SetItem(LastCalibrationIntegrationTime, 0.02f);
    log.SetItem(LastCalibrationTime, 1);
    EXPECT_FALSE(log.IsDumpRecommended());
    // Only the fourth update since the dump, far from twenty, so it is the completed calibration
    // that makes the log due.
    log.SetItem(LastCalibrationCounter, 1);
    EXPECT_TRUE(log.IsDumpRecommended());
    DumpOf(log);

    // The counter by itself does not complete a calibration; the dump has ended the one before.
    log.SetItem(LastCalibrationCounter, 2);
    EXPECT_FALSE(log.IsDumpRecommended());
}

TEST(PontaroLog, RefusesWhateverWouldChangeItsLayout) {
    PontaroLog log = LogOf(FreshImage());
    // Two ids that are not in the log, then values of the wrong type, the wrong number of
    // elements, or none at all.
    const std::pair<std::uint16_t, Property> misfits[] = {
        {10006, 1},
        {SerialNumber, 1},
        {LampOnTime, 1},
        {LampOnMeasurementCount, 1.0f},
        {LampOnMeasurementCount, Longs{1, 1}},
        {LampOnMeasurementCount, Property()},
        {LastCalibrationDarkRaw, Longs(127, 1)},
        {LastCalibrationDarkRaw, std::vector<float>(128, 1.0f)},
    };
    for (const auto& [id, value] : misfits) {
        Properties together;
        // A good value beside the bad one. The dump at the end shows that a refused batch stores
        // neither.
        together.SetProperty(LastCalibrationGain, 1);
        together.SetProperty(id, value);
        EXPECT_THROW(log.SetItem(id, value), DataException) << id;
        EXPECT_THROW(log.SetItems(together), DataException) << id;
    }
    EXPECT_FAILURE(log.GetItem(10006), ResourceException, "id 10006 doesn't exist");
    EXPECT_EQ(DumpOf(log), Bytes(Image::kLogSize, 0));
}

TEST(PontaroLog, KeepsAnItemWithoutRoomInMemoryOnly) {
    Image image = FreshImage();
    image.Resize(LampOnTime, 0);
    // Must come before Remove, which drops only the entry: the item before would otherwise take
    // over the 4 bytes.
    image.Resize(LampOffMeasurementCount, 0);
    image.Remove(LampOffMeasurementCount);
    PontaroLog log = LogOf(image);
    log.Increment(LampOnTime, 0.5f);
    log.Increment(LampOffMeasurementCount, 3);

    EXPECT_EQ(log.GetItem(LampOnTime).AsFloat(), 0.5f);
    EXPECT_EQ(log.GetItems().GetProperty(LampOffMeasurementCount).AsLong(), 3);
    EXPECT_EQ(log.SizeOf(), Image::kLogSize - 8);
    // The checksum is zero as well, so values without room do not enter the sum.
    EXPECT_THAT(DumpOf(log), Each(0));
}

}  // namespace
}  // namespace Corvane::DeviceDriver::qx::LowLevel
