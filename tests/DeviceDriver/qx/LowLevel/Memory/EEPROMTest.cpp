/*
 * Checks how the log is written back to the EEPROM, which holds it twice, at 0 and at 0x800, and
 * how an image is read and composed. Tests change the stored image while the driver is closed, or
 * interrupt a write, and then reopen to see which log is found. A store changes the values in
 * memory; a trigger, a due measurement or Close() sends them. The copy that is still good is
 * overwritten last, so that one readable log remains at every moment, and the factory area is left
 * alone.
 */
#include "DeviceDriver/qx/LowLevel/Memory/Image.h"
#include "DeviceDriver/qx/LowLevel/Rig.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using Testing::Image;
using testing::Not;
using Longs = std::vector<std::int32_t>;

// Five chunks for each of the two copies.
constexpr std::size_t kChunksOfAWriteBack = 10;

/// A log whose every chunk, and every half of one, tells its age.
Items LogOfAge(std::int32_t age) {
    return {{LampOnMeasurementCount, age},
            {LastCalibrationDarkRaw, Longs(128, age)},
            {LastCalibrationWhiteRaw, Longs(128, age)},
            {LastCalibrationGain, age},
            {LastCalibrationCounter, age}};
}

/// Reopens the instrument. The age is 0 for defaults, and -1 for a mix.
std::int32_t AgeOfStoredLog(Rig& rig) {
    // Unplugging first keeps Close() from writing the log in memory over the stored one. The next
    // Driver() call then has to read the EEPROM again.
    rig.instrument.Unplug();
    rig.Close();
    rig.instrument.PlugIn();
    // One counter gives the supposed age and the other items must agree with it. Defaults are all
    // zero here and therefore agree with age 0.
    const std::int32_t age = rig.Driver().LoadData(LampOnMeasurementCount).AsLong();
    for (const auto& [id, value] : LogOfAge(age)) {
        if (rig.Driver().LoadData(id).AsLongVector() != value.AsLongVector()) {
            return -1;
        }
    }
    return age;
}

// Call this only while the driver is closed: an open one has already read the image and would not
// see the change.
void Change(Rig& rig, const std::function<void(Image&)>& change) {
    Image image(rig.instrument.Eeprom().bytes);
    change(image);
    rig.instrument.SetEeprom({image.bytes});
}

void StoreFirstLog(Rig& rig) {
    // Storing only changes the values in memory; it is Close() that puts age 1 into both copies.
    rig.Store(With(LogOfAge(1)));
    rig.Close();
}

/// Strikes the data of that chunk, which each has two terminators after it.
void BreakWriteBack(Rig& rig, std::int32_t age, Fault fault, std::size_t chunk) {
    // A chunk takes three transfers on this endpoint, so chunk 2 is reached by skipping 6.
    rig.instrument.Inject(
        {.fault = fault, .skip = 3 * chunk, .matches = Spectrophotometer::On(Spectrophotometer::kDataOut)});
    EXPECT_FAILURE(rig.Store(With({{LogDump, 1}}, With(LogOfAge(age)))), IOException,
                   "Device write failed\n");
}

struct Damage {
    const char* name;
    std::function<void(Image&)> apply;
    // True when the backup is the copy to be replaced, which leaves the first copy readable until
    // the backup is whole again.
    bool backupGoesFirst;
};

std::vector<Damage> Damages() {
    // Sealing after the change makes the checksum right again, so this backup is intact by itself
    // and is found out only by comparison with the first copy. The other two kinds of damage are
    // not sealed and fail their checksum.
    const auto staleBackup = [](Image& image) {
        image.Put(Image::kBackup + 8, 77);
        image.Seal(Image::kBackup);
    };
    return {{"none", [](Image&) {}, false},
            {"bad first copy", [](Image& image) { image.Put(Image::kFirstCopy + 1060, 77); }, false},
            {"bad backup", [](Image& image) { image.Put(Image::kBackup + 1060, 77); }, true},
            {"stale backup", staleBackup, true}};
}

TEST(WriteBack, RepairsBothCopiesAndOverwritesTheGoodOneLast) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        Rig rig;
        StoreFirstLog(rig);
        const EepromImage sound = rig.instrument.Eeprom();
        EXPECT_TRUE(sound.LogIsIntact() && sound.BackupIsIntact());
        Change(rig, damage.apply);

        rig.Open().Store(With({{LogDump, 1}}));
        EXPECT_EQ(rig.Requests(),
                  damage.backupGoesFirst ? WritesAt(0x800) + ", " + WritesAt(0) : WriteBack());
        // The changed byte pattern is gone from either copy, so the contents came from the good
        // one; for a stale backup that is the first copy.
        EXPECT_EQ(rig.instrument.Eeprom(), sound);
        rig.Close();
        // Once both copies agree again, the next write back returns to the usual order.
        EXPECT_EQ(rig.Requests(), WriteBack());
    }
}

TEST(WriteBack, LeavesTheOldLogOrTheNewWheneverThePowerFails) {
    for (const Damage& damage : Damages()) {
        for (std::size_t chunk = 0; chunk < kChunksOfAWriteBack; ++chunk) {
            Rig rig;
            StoreFirstLog(rig);
            Change(rig, damage.apply);
            BreakWriteBack(rig, 2, Fault::PowerCut, chunk);
            // During chunks 0 to 4 the copy written second still holds age 1. From chunk 5 on, the
            // copy written first is complete with age 2, so a cut in the other one loses nothing.
            EXPECT_EQ(AgeOfStoredLog(rig), chunk < 5 ? 1 : 2) << damage.name << ", chunk " << chunk;
        }
    }
}

TEST(WriteBack, SurvivesAPowerCutAfterAnEarlierFailedWrite) {
    for (const Damage& damage : Damages()) {
        // Chunk 2 lies in the copy written first and chunk 7 in the one written second, so the
        // four pairs break the same copy twice or one after the other.
        for (const std::size_t failed : {2, 7}) {
            for (const std::size_t cut : {2, 7}) {
                Rig rig;
                StoreFirstLog(rig);
                Change(rig, damage.apply);
                BreakWriteBack(rig, 2, Fault::Shorten, failed);
                BreakWriteBack(rig, 3, Fault::PowerCut, cut);
                // Any complete log will do. What must not come back is 0, for defaults, or -1, for
                // a mix of ages.
                EXPECT_THAT(AgeOfStoredLog(rig), AnyOf(1, 2, 3))
                    << damage.name << ' ' << failed << ' ' << cut;
            }
        }
    }
}

TEST(WriteBack, ReplacesTwoBadCopiesByDefaults) {
    Rig rig;
    const EepromImage fresh = rig.instrument.Eeprom();
    // Erases all that lies before the table, which includes both copies but leaves the table to
    // describe them.
    Change(rig, [](Image& image) { std::fill_n(image.bytes.begin(), Image::kTable, 0xFF); });
    rig.Open().Close();
    EXPECT_EQ(rig.instrument.Eeprom(), fresh);
}

/// The defaults take the sizes that the table gives, so that they can be written back.
TEST(WriteBack, ReplacesTwoBadCopiesByDefaultsAtTheSizesOfTheTable) {
    Rig rig;
    // 100 words instead of 128, so defaults of the usual size would not fit the table.
    rig.instrument.SetItem(LastCalibrationDarkRaw, Words(100, 5));
    Change(rig, [](Image& image) {
        image.Put(Image::kFirstCopy + 8, 9);
        image.Put(Image::kBackup + 8, 9);
    });
    const Bytes factory = rig.instrument.Eeprom().FactoryArea();
    for (std::int32_t session = 1; session <= 2; ++session) {
        SCOPED_TRACE(session);
        rig.Measure();
        rig.Close();

        const EepromImage image = rig.instrument.Eeprom();
        EXPECT_TRUE(image.LogIsIntact() && image.BackupIsIntact());
        EXPECT_EQ(image.Item(LastCalibrationDarkRaw), Words(100, 0));
        // An item of the backup has the number of its twin in the first copy plus 1000.
        EXPECT_EQ(image.Item(LastCalibrationDarkRaw + 1000), Words(100, 0));
        // A count of 2 after the second session shows that the first one left a log that could be
        // read.
        EXPECT_THAT(image.Item(LampOnMeasurementCount), ElementsAre(session));
        EXPECT_EQ(image.FactoryArea(), factory);
    }
}

TEST(WriteBack, HappensWhenItIsDueAndAllowed) {
    Rig rig;
    for (int update = 0; update < 20; ++update) {
        rig.Measure({{LampOff, 1}, {AllowLogDump, 1}});
    }
    // Neither a measurement that does not allow the dump nor GetLogData(false) may send the
    // updates that have piled up.
    rig.Measure({{LampOff, 1}, {AllowLogDump, 0}});
    rig.Driver().GetLogData(false);
    EXPECT_THAT(rig.Requests(), Not(HasSubstr("write")));

    rig.Measure({{LampOff, 1}, {AllowLogDump, 1}});
    // This is the 22nd measurement, yet 21 are stored: the write back holds those before it and
    // not the one that set it off.
    EXPECT_THAT(rig.instrument.Eeprom().Item(LampOffMeasurementCount), ElementsAre(21));
    rig.Open().Driver().GetLogData(true);
    // One update since the last write back is not enough to make another one due, even when it is
    // allowed.
    EXPECT_EQ(rig.Requests(), "");
}

TEST(WriteBack, FollowsATriggerOfOne) {
    Rig rig;
    rig.Open().Store(With({{LogDump, 2}, {EEPROMWriteThrough, 2}, {SerialNumber, 7}}));
    // A value of 2 triggers nothing, but the other item of the same store is still taken into
    // memory.
    EXPECT_EQ(rig.Requests(), "");
    EXPECT_EQ(rig.Driver().LoadData(SerialNumber).AsLong(), 7);

    Properties triggers = With({{LogDump, 1}, {EEPROMWriteThrough, 1}});
    rig.Driver().StoreData(triggers);
    // Two triggers in one store lead to a single write back.
    EXPECT_EQ(rig.Requests(), WriteBack());
    triggers.SetProperty(LogDump, 0);
    rig.Driver().StoreData(triggers);
    rig.Driver().StoreData(triggers);
    // The two stores with LogDump at 0 send one write back between them, not two.
    EXPECT_EQ(rig.Requests(), WriteBack());

    // The failed write through must leave nothing behind that blocks the next.
    rig.instrument.Inject({});
    EXPECT_THROW(rig.Store(With({{EEPROMWriteThrough, 1}})), IOException);
    EXPECT_NO_THROW(rig.Store(With({{EEPROMWriteThrough, 1}})));
    rig.Close();
    // Only the log is written, so the serial number 7 was lost with the memory, and the stored one
    // is read again.
    EXPECT_EQ(rig.Driver().LoadData(SerialNumber).AsLong(), 123456);
}

TEST(WriteBack, NeverCarriesAnItemOfAnotherShape) {
    Rig rig;
    StoreFirstLog(rig);
    const EepromImage before = rig.instrument.Eeprom();
    // The store is refused as a whole: the counter of 9 is well formed, but it must not reach the
    // EEPROM on Close() either.
    EXPECT_THROW(
        rig.Store(With({{LampOnMeasurementCount, 9}, {LastCalibrationDarkRaw, Longs(700, 5)}, {LogDump, 1}})),
        DataException);
    rig.Close();
    EXPECT_EQ(rig.instrument.Eeprom(), before);
}

TEST(WriteBack, SendsNothingUnlessTheTablePutsTheLogWhereItWouldLand) {
    // In turn: copies so long that the first would run past 0x800, a backup item one word shorter
    // than its twin, a backup item that is absent, no checksum item, a log item placed outside the
    // log, and a calibration item placed inside the backup. The first table is sealed with the
    // longer size, so its checksum cannot be the reason for the refusal.
    const std::function<void(Image&)> tables[] = {
        [](Image& image) {
            image.Resize(LastCalibrationDarkRaw, 2800);
            image.Resize(LastCalibrationDarkRaw + 1000, 2800);
            image.Seal(Image::kFirstCopy, Image::kLogSize + 2800 - 512);
        },
        [](Image& image) { image.Resize(LastCalibrationDarkRaw + 1000, 508); },
        [](Image& image) { image.Remove(LampOnTime + 1000); },
        [](Image& image) { image.Remove(LogChecksum); },
        [](Image& image) { image.Move(LampOnTime, 0x1200); },
        [](Image& image) { image.Move(CalibrationItem3007, Image::kBackup + 8); },
    };
    for (const auto& table : tables) {
        SCOPED_TRACE(&table - tables);
        Rig rig;
        Change(rig, table);
        for (int update = 0; update < 8; ++update) {
            rig.Measure({{AllowLogDump, 1}});
        }
        // An explicit trigger reports the refusal, whereas measuring and closing go on without a
        // write and without an error.
        EXPECT_THROW(rig.Store(With({{LogDump, 1}})), DataException);
        EXPECT_THROW(rig.Store(With({{EEPROMWriteThrough, 1}})), DataException);
        rig.Close();
        EXPECT_THAT(rig.Requests(), Not(HasSubstr("write")));
    }
}

TEST(WriteBack, LeavesOutAnItemThatTheTableLacks) {
    Rig rig;
    rig.instrument.RemoveItem(LampOnTime);
    // The lamp time has nowhere to go, but the measurement must still be counted and both copies
    // sealed.
    rig.Measure();
    rig.Close();

    const EepromImage image = rig.instrument.Eeprom();
    EXPECT_TRUE(image.LogIsIntact() && image.BackupIsIntact());
    EXPECT_THAT(image.Item(LampOnMeasurementCount), ElementsAre(1));
}

TEST(PontaroEEPROM, RefusesAnErasedImageAndLeavesItAlone) {
    Rig rig;
    rig.instrument.SetEeprom({});
    EXPECT_FAILURE(rig.Open(), DataException, "corrupt EAT detected!!");
    // The image is refused after a single read and no defaults are written over it. The claim on
    // the instrument is given up as well, so it can be opened again.
    EXPECT_EQ(rig.Requests(), "reset 31, read 0 8192");
    EXPECT_FALSE(rig.instrument.IsClaimed());
}

TEST(PontaroEEPROM, AcceptsAShortReadOnlyWithEveryItemWhole) {
    Rig rig;
    const auto openWith = [&](std::size_t length) {
        // Cuts the answer on the data endpoint only; answers on other endpoints keep their length.
        rig.instrument.OnAnswer([=](const Transfer& transfer, Bytes& answer) {
            answer.resize(transfer.endpoint == Spectrophotometer::kDataIn ? length : answer.size());
        });
        rig.Driver();
    };
    // Everything up to this address is needed: one byte less is refused, while the bytes after it
    // may be absent.
    const std::size_t end = Image(rig.instrument.Eeprom().bytes).AddressOf(EAT_CALIBRATION_END);
    for (const std::size_t length : std::vector<std::size_t>{0, 0x1003, 0x1100, end - 1}) {
        EXPECT_FAILURE(openWith(length), IOException, "Device read failed\n");
    }
    EXPECT_THAT(rig.Requests(), Not(HasSubstr("write")));
    EXPECT_NO_THROW(openWith(end));
}

TEST(PontaroEEPROM, WritesThroughOnlyWhileUnlocked) {
    Rig rig;
    PontaroEEPROM eeprom(std::make_shared<PontaroFunctionality>(nullptr, 0));
    // Drops the requests made by opening, so that the last comparison sees the write alone.
    rig.Requests();
    EXPECT_FAILURE(eeprom.WriteThrough(), ResourceException, "EEPROM access denied");
    // A new object starts locked, so locking it is already an error. The refused second Unlock()
    // further down leaves it unlocked, and the write goes through.
    EXPECT_FAILURE(eeprom.Lock(), ResourceException, "EEPROM already locked");
    eeprom.Unlock();
    EXPECT_FAILURE(eeprom.Unlock(), ResourceException, "EEPROM already unlocked");
    eeprom.WriteThrough();
    EXPECT_EQ(rig.Requests(), WriteBack());
}

TEST(PontaroEEPROM, ComposesAnImageAroundResizedItemsWithoutSendingIt) {
    Rig rig;
    EepromImage expected = rig.instrument.Eeprom();
    PontaroEEPROM eeprom(std::make_shared<PontaroFunctionality>(nullptr, 0));
    rig.Requests();
    // Two items change their size, so the items around them have to be placed anew. The simulator
    // makes the same changes to its own image for comparison.
    const Items changes{
        {MatrixStartPixels, Longs(40, 7)}, {CalibrationItem3013, Longs{1, 2}}, {LogItem10003, 9}};
    for (const auto& [id, value] : changes) {
        eeprom.SetProperty(id, value);
        expected.SetItem(id, Simulator::Longs(value.AsLongVector()));
    }
    EXPECT_EQ(eeprom.Dump(), expected.bytes);
    EXPECT_EQ(rig.Requests(), "");

    // 900 numbers take 3600 bytes, too many for the image. The value itself is accepted, and the
    // lack of room shows only when Dump() lays out the items.
    eeprom.SetProperty(MatrixStartPixels, Longs(900));
    EXPECT_FAILURE(eeprom.Dump(), ResourceException, "Configuration data dump target too small");
}

}  // namespace
}  // namespace Corvane::DeviceDriver::qx::LowLevel
