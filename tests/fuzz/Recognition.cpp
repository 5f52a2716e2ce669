// Scans into strip recognition and flash recognition. The input describes the readings as runs of steady
// colour with noise, and may spoil single values, lengths and integration times. Whatever either recogniser
// reports as found is finite; after a failure only finished samples, or the untouched list, are left.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "DeviceDriver/Generic/Calculation/PatchRecognition/ChartRecognition.h"
#include "DeviceDriver/Generic/Calculation/PatchRecognition/FlashRecognition.h"
#include "fuzz/Input.h"

namespace {

using namespace Corvane::DeviceDriver::Generic::Calculation;
using Fuzzing::Input;
using Floats = std::vector<float>;

constexpr std::size_t kBands = 36;
// A three-byte command can add up to 32 readings, so this cap, not the input's size, bounds the
// length of a scan.
constexpr std::size_t kMostReadings = 6000;
constexpr float kNoise[] = {0.0f, 0.002f, 0.02f, 0.2f};
// Values that Readings writes into single bands. 1e-40f is below the smallest normal float and is
// held as a subnormal, while the largest float overflows to infinity as soon as it is doubled.
constexpr float kOdd[] = {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          0.0f,
                          -1.0f,
                          1e30f,
                          1e-40f,
                          std::numeric_limits<float>::max()};
constexpr float kTimes[] = {0.005f, 0.0f, 1.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e-30f};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// What the progress callbacks do, for the current input.
bool gThrowFromProgress = false;
// Volatile, so that the compiler must keep the reads of the values that the callbacks are handed,
// though nothing uses the sum.
volatile float gSeen = 0;

void OnFloats(RC_Key key, const float* values, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        gSeen = gSeen + values[i];
    }
    // The throw comes after the values are read. Neither Check nor the entry point catches it, so
    // an exception that leaves Execute ends the process.
    if (gThrowFromProgress && key == RC_Key::RC_EdgeLevel) {
        throw std::runtime_error("the host gave up");
    }
}

void OnLongs(RC_Key key, const std::int32_t* values, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        const bool isScore = key == RC_Key::RC_PatchSpacingDeviation || key == RC_Key::RC_PatchSpacingScore;
        if (isScore && (values[i] < 0 || values[i] > 99)) {
            Fail("A spacing score lies outside 0 to 99");
        }
        gSeen = gSeen + static_cast<float>(values[i]);
    }
}

/// A small generator of its own, so that every input gives the same readings.
class Noise {
public:
    // The lowest bit is forced on, so seeds 4 and 5 give the same noise.
    explicit Noise(std::uint32_t seed) : mState(seed | 1) {}

    /// Between -1 and 1.
    float Next() {
        // Unsigned arithmetic wraps modulo 2^32, which is well defined and part of the generator.
        mState = mState * 1664525U + 1013904223U;
        // The upper 24 bits fit a float exactly. 0 gives -1, 0x800000 gives 0, and 0xFFFFFF gives
        // just under 1.
        return static_cast<float>(mState >> 8) / static_cast<float>(1U << 23) - 1.0f;
    }

private:
    std::uint32_t mState;
};

// Decodes commands of three bytes: an operation and two arguments. Below 0xF0 it appends a run of
// readings; the higher operations change only the last reading, and do nothing while the scan is
// empty. A command cut off by the end of the input gets zeros for its arguments.
std::vector<SpectrumData> Readings(Input& input, float scale, float noiseLevel, Noise& noise) {
    std::vector<SpectrumData> scan;
    while (!input.Empty() && scan.size() < kMostReadings) {
        const std::uint8_t operation = input.Byte();
        const std::uint8_t first = input.Byte();
        const std::uint8_t second = input.Byte();
        if (operation < 0xF0) {
            // The level runs from 0 to 1.275, and the signed slope from -0.5 to just under 0.5.
            const float level = static_cast<float>(first) / 200.0f;
            const float slope = static_cast<float>(static_cast<std::int8_t>(second)) / 256.0f;
            // Runs hold 1 to 32 readings: operation 0x25 is 37, 37 % 32 is 5, and the inclusive
            // bound makes 6.
            for (int reading = 0; reading <= operation % 32 && scan.size() < kMostReadings; ++reading) {
                Floats values(kBands);
                for (std::size_t band = 0; band < kBands; ++band) {
                    // Runs from -1 at band 0 to 1 at band 35, so the slope tilts the spectrum
                    // about its middle.
                    const float shape = (static_cast<float>(band) - 17.5f) / 17.5f;
                    values[band] = scale * (level + slope * shape + noiseLevel * noise.Next());
                }
                scan.emplace_back(values, 0.005f, EMISSION_GAIN_LOW);
            }
        } else if (scan.empty()) {
        } else if (operation < 0xF8) {
            Floats& values = scan.back().LoadData();
            // An earlier resize may have left no bands, and the remainder below would then divide
            // by zero.
            if (!values.empty()) {
                values[first % values.size()] = kOdd[second % std::size(kOdd)];
            }
        } else if (operation < 0xFC) {
            // Gives 0 to 36 bands. Bands added to a shortened reading are zero.
            scan.back().LoadData().resize(first % (kBands + 1));
        } else {
            scan.back().SetIntegrationTime(kTimes[first % std::size(kTimes)]);
            scan.back().SetGain(second % 3);
        }
    }
    return scan;
}

bool IsFinite(const SpectrumData& sample) {
    // Must come first, so that LoadData is called only on a sample that reports valid data.
    if (!sample.DataIsValid()) {
        return false;
    }
    for (const float value : sample.LoadData()) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

/// Starts from a stale sample, which a failure may leave.
void Check(Recognition& recognition, const std::vector<SpectrumData>& scan, const char* name) {
    const Floats stale{7.0f};
    std::vector<SpectrumData> samples{SpectrumData(stale)};
    const bool found = recognition.Execute(scan, samples);
    // The stale value is accepted only after a failure and only if it is the sole sample. Anything
    // else goes through the checks below, whether or not the call succeeded.
    const bool untouched = !found && samples.size() == 1 && samples[0].LoadData() == stale;
    if (untouched) {
        return;
    }
    if (samples.size() > scan.size()) {
        std::fprintf(stderr, "%s: %zu samples from %zu readings\n", name, samples.size(), scan.size());
        Fail("More samples than readings");
    }
    for (const SpectrumData& sample : samples) {
        if (!IsFinite(sample) || sample.LoadData().empty()) {
            std::fprintf(stderr, "%s, %s: sample %zu of %zu, from %zu readings\n", name,
                         found ? "found" : "failed", static_cast<std::size_t>(&sample - samples.data()),
                         samples.size(), scan.size());
            if (sample.DataIsValid()) {
                for (const float value : sample.LoadData()) {
                    std::fprintf(stderr, " %g", static_cast<double>(value));
                }
                std::fprintf(stderr, "\n");
            }
            Fail("A sample is empty or not finite");
        }
    }
}

}  // namespace

// The first byte holds the flags, the next two the noise seed, and the rest the commands. Flags
// 0x1D, for example, turn the callbacks on without the throw, pick noise 0.2 (0x1D >> 2 is 7, 7 %
// 4 is 3) and scale by 400.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    const std::uint8_t flags = input.Byte();
    Noise noise(input.Number(2));
    // Set anew for each input, as globals outlive the call. It has no effect unless bit 0 also
    // installs the callbacks.
    gThrowFromProgress = (flags & 2) != 0;
    SetProgressCallbacks((flags & 1) != 0 ? ProgressCallbacks{OnFloats, OnLongs} : ProgressCallbacks{});

    // Reflectances for a strip, or the same shapes as light, of some hundred counts in each band.
    const float scale = (flags & 16) != 0 ? 400.0f : 1.0f;
    const std::vector<SpectrumData> scan = Readings(input, scale, kNoise[(flags >> 2) % 4], noise);

    ChartRecognition chart;
    Check(chart, scan, "strip");
    FlashRecognition flash;
    Check(flash, scan, "flash");
    return 0;
}
