// The spectrophotometer's EEPROM, from its bytes to a calibrated spectrum. The input edits the image of a
// sound instrument; the driver then opens it, takes a dark and a white on the tile, and measures a
// reflectance, an emission and ambient light. Each ends in a library exception or a finite spectrum, and the
// table and the calibration are the same to the byte afterwards. A write outside the two logs aborts in the
// simulator.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include "Bench/Bench.h"
#include "DeviceDriver/Generic/Calculation/DriverCalculation.h"
#include "DeviceDriver/Generic/Configuration/PropertyId.h"
#include "DeviceDriver/qx/LowLevel/PontaroLowLevelDriver.h"
#include "Spectrophotometer/Spectrophotometer.h"
#include "Utilities/Exceptions/Exceptions.h"
#include "fuzz/Input.h"

namespace {

using namespace Corvane::DeviceDriver;
using enum Corvane::DeviceDriver::qx::LowLevel::PropertyIds::PropertyId;
using Corvane::DeviceDriver::qx::LowLevel::PontaroLowLevelDriver;
using Fuzzing::Input;
using Simulator::EepromImage;
using Simulator::Spectrophotometer;
using Simulator::Words;
namespace Scenes = Simulator::Scenes;

constexpr std::uint16_t kIds[] = {
    LinearizationLowGain, LinearizationHighGain, MatrixStartPixels, MatrixPixelCounts, MatrixCoefficients,
    ReferenceWhite, EmissionCalibration, AmbientLightCorrection, TargetRawLevel, DarkLimitOffset,
    SaturationLevelLowGain, SaturationLevelHighGain, SerialNumber, HighGainFactor, SaveIntegrationTime,
    MaxIntegrationTime, FeatureFlags, PhysicalFilter, LogChecksum, LastIntegrationTime,
    LampOnMeasurementCount, LampOnTime, LastCalibrationDarkRaw, LastCalibrationWhiteRaw, LastCalibrationGain,
    LastCalibrationTime, LastCalibrationCounter,
    // The backup's checksum and readings, and the end markers.
    11000, 11010, 1, 2, 3};

// As floats: NaN, tiny, NaN, zero, minus zero, the largest, infinity, one; as integers also -1, 127, 2^31
// - 1.
constexpr std::uint32_t kHostileWords[] = {~0U,          127U,         0x7FFF'FFFFU, 0U,
                                           0x8000'0000U, 0x7F7F'FFFFU, 0x7F80'0000U, 0x3F80'0000U};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::uint32_t AnyWord(Input& input, const Words& original, std::size_t index) {
    const std::uint8_t choice = input.Byte();
    if (choice < 128) {
        return index < original.size() ? original[index] : 0;
    }
    if (choice < 192) {
        return kHostileWords[choice % std::size(kHostileWords)];
    }
    return input.Number(4);
}

/// The length byte gives a count below 0xF0, else the old one less 0 to 7 or more by 1 to 8. The words are
/// the old ones or one word throughout, and then some are replaced.
Words ChangedItem(Input& input, const Words& original) {
    const std::uint8_t length = input.Byte();
    std::size_t size = original.size();
    if (length < 0xF0) {
        size = length;
    } else if (length < 0xF8) {
        size -= std::min<std::size_t>(size, length - 0xF0);
    } else {
        size += length - 0xF7;
    }
    Words words(size);
    const std::uint32_t fill = AnyWord(input, original, 0);
    const bool filled = input.Bit();
    for (std::size_t i = 0; i < size; ++i) {
        words[i] = filled ? fill : (i < original.size() ? original[i] : 0);
    }
    for (std::uint8_t patches = input.Byte() % 8; patches > 0 && size > 0; --patches) {
        const std::size_t index = input.Number(2) % size;
        words[index] = AnyWord(input, original, index);
    }
    return words;
}

/// Edits that the simulator cannot lay out are skipped.
void Edit(Input& input, EepromImage& image) {
    for (int edits = 0; edits < 32 && !input.Empty(); ++edits) {
        const std::uint8_t operation = input.Byte() % 5;
        const std::uint16_t id = input.Pick(kIds);
        try {
            switch (operation) {
            case 0: {
                std::size_t address = input.Number(2) % EepromImage::kSize;
                for (const std::uint8_t byte : input.Bytes(input.Byte() % 16 + 1)) {
                    image.bytes[address++ % EepromImage::kSize] = byte;
                }
                break;
            }
            case 1: {
                const std::size_t address = input.Number(2) % EepromImage::kSize;
                const std::size_t count =
                    std::min<std::size_t>(input.Number(2), EepromImage::kSize - address);
                std::fill_n(image.bytes.begin() + static_cast<std::ptrdiff_t>(address), count, input.Byte());
                break;
            }
            case 2:
                image.SetItem(id, ChangedItem(input, image.Item(id)));
                break;
            case 3:
                image.RemoveItem(id);
                break;
            default:
                image.SetAddress(id, static_cast<std::int32_t>(input.Number(4)));
                break;
            }
        } catch (const std::out_of_range&) {
        }
    }
}

Properties Conditions(std::int32_t revision, float time, bool lampOff, std::int32_t gain) {
    Properties conditions;
    const std::pair<std::uint16_t, Property> values[] = {{DeviceRevision, revision},
                                                         {IntegrationTime, time},
                                                         {ExtraTime, 0.2f},
                                                         {ReadingCount, 3},
                                                         {ScanMode, 0},
                                                         {LampOff, lampOff ? 1 : 0},
                                                         {Gain, gain},
                                                         {SkipDarkMeasurement, 0},
                                                         {SimulatedDark, 0},
                                                         {AllowLogDump, 0}};
    for (const auto& [id, value] : values) {
        conditions.SetProperty(id, value);
    }
    return conditions;
}

class Measurement {
public:
    Measurement(Spectrophotometer& instrument, std::int32_t revision)
        : mInstrument(instrument), mRevision(revision) {}

    /// The driver is opened on first use, and at once again after a failure.
    PontaroLowLevelDriver& Driver() { return mDriver ? *mDriver : mDriver.emplace(nullptr, 0); }
    void Close() { mDriver.reset(); }

    SensorData Read(float time, bool lampOff, std::int32_t gain = 1) {
        Properties conditions = Conditions(mRevision, time, lampOff, gain);
        return Driver().ExecuteMeasurement(conditions).at(0);
    }

    std::vector<float> Reflectance(float time) {
        DriverCalculation calculation(Calibration());
        mInstrument.Present(Scenes::WhiteTile());
        SensorData dark = Read(time, true);
        calculation.Dark(dark);
        SensorData white = Read(time, false);
        calculation.White(white, true, 1.0f);
        mInstrument.Present(Scenes::Patch(Scenes::Flat(0.5)));
        return Sample(calculation, Read(time, false), DriverCalculation::kRemission);
    }

    std::vector<float> Emission(float time, std::int32_t gain, std::string_view mode) {
        DriverCalculation calculation(Calibration());
        mInstrument.Present(Scenes::WhiteTile());
        SensorData dark = Read(time, true, gain);
        calculation.Dark(dark);
        mInstrument.Present(Scenes::Source(Scenes::Flat(1)));
        return Sample(calculation, Read(time, true, gain), mode);
    }

private:
    Properties Calibration() {
        Properties container("CalibrationData");
        return Driver().LoadData(container);
    }

    static std::vector<float> Sample(DriverCalculation& calculation, SensorData reading,
                                     std::string_view mode) {
        SpectrumData spectrum;
        calculation.Sample(reading, spectrum, mode);
        return spectrum.DataIsValid() ? spectrum.LoadData() : std::vector<float>{};
    }

    Spectrophotometer& mInstrument;
    const std::int32_t mRevision;
    std::optional<PontaroLowLevelDriver> mDriver;
};

/// Only these say that the data were refused.
bool Refuses(const std::function<std::vector<float>()>& measure) {
    try {
        for (const float value : measure()) {
            if (!std::isfinite(value)) {
                Fail("A measurement gave a value that is not finite");
            }
        }
        return false;
    } catch (const DeviceDriverException&) {
    } catch (const Corvane::ResourceException&) {
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    const std::uint8_t variant = input.Byte();
    const std::uint16_t revision = (variant & 1) != 0 ? 300 : 301;

    Simulator::Bench bench;
    auto& instrument = bench.Add<Spectrophotometer>(Spectrophotometer::Model{
        .revision = revision, .ambientLight = (variant & 2) == 0, .uvFilter = (variant & 4) != 0});
    const EepromImage sound = instrument.Eeprom();
    EepromImage image = sound;
    Edit(input, image);
    instrument.SetEeprom(image);
    const Simulator::Bytes factory = instrument.Eeprom().FactoryArea();

    Measurement measurement(instrument, revision);
    int refused = 0;
    refused += Refuses([&] { return measurement.Reflectance(0.02f); });
    refused += Refuses([&] { return measurement.Emission(0.25f, 0, DriverCalculation::kEmission); });
    refused += Refuses([&] { return measurement.Emission(0.25f, 1, DriverCalculation::kAmbientLight); });
    measurement.Close();
    // Else the rig itself would be broken, and every other input pass for nothing.
    if (refused > 0 && instrument.Eeprom().FactoryArea() == sound.FactoryArea()) {
        Fail("An instrument with its factory calibration was refused");
    }

    if (instrument.Eeprom().FactoryArea() != factory) {
        Fail("The table or the calibration changed");
    }
    return 0;
}
