/*
 * Times the way from raw instrument records to spectra, once through the driver and its
 * calculation and once in a bare loop over the same records. `Scanner` calibrates on a simulated
 * instrument, records one scan and then replays it, all before the timed loops begin. The ratios
 * compare the library with the bare loop at 5000 readings, and the library with itself at 500.
 */
#include <cmath>

#include "Bench/Bench.h"
#include "DeviceDriver/Generic/Calculation/DriverCalculation.h"
#include "DeviceDriver/Generic/Configuration/PropertyId.h"
#include "DeviceDriver/Generic/LowLevelDriver.h"
#include "Spectrophotometer/Spectrophotometer.h"
#include "Support/Ratios.h"

namespace {

using namespace Corvane::DeviceDriver;
using Simulator::Bytes;
using Simulator::Spectrophotometer;

constexpr std::size_t kPixels = 128;
constexpr std::size_t kBands = 36;
// A pixel takes two bytes, so a record has 256.
constexpr std::size_t kRecordSize = 2 * kPixels;

/// An open, calibrated instrument that plays the same scan back every time, so that its optics cost nothing.
class Scanner {
public:
    explicit Scanner(std::size_t readings) {
        mConditions.SetProperty(PropertyId::IntegrationTime, 0.02f);
        mConditions.SetProperty(PropertyId::ReadingCount, 10);
        mConditions.SetProperty(PropertyId::AllowLogDump, 0);
        // The dark measurement comes before `LampOff` is set to 0, and the white one after it.
        // Both must precede `Record`, whose scan already passes its readings through
        // `mCalculation`.
        mCalculation.Dark(mDriver->ExecuteMeasurement(mConditions).at(0));
        mConditions.SetProperty(PropertyId::LampOff, 0);
        mCalculation.White(mDriver->ExecuteMeasurement(mConditions).at(0), false, 1.0f);
        // Set after the two calibration measurements, and left on for the recording and for the
        // later calls of `Scan`.
        mConditions.SetProperty(PropertyId::ScanMode, 1);
        Record(readings);
    }

    const Bytes& Records() const { return mRecords; }
    const Property& Constant(std::uint16_t id) const { return mConstants.GetProperty(id); }

    std::vector<SpectrumData> Scan() {
        std::vector<SensorData> readings = mDriver->ExecuteMeasurement(mConditions);
        std::vector<SpectrumData> spectra(readings.size());
        mCalculation.ResetWhite();
        for (std::size_t i = 0; i < readings.size(); ++i) {
            mCalculation.Sample(readings[i], spectra[i], DriverCalculation::kRemission);
        }
        return spectra;
    }

private:
    Properties Load(const char* name) const {
        Properties container(name);
        return mDriver->LoadData(container);
    }

    void Record(std::size_t readings) {
        using namespace Simulator::Scenes;
        mInstrument.Present(Sweep{{Patch(Ramp(0.1, 0.8)), readings}});
        // The handler keeps `this`, so the scanner must stay at its address while the bench lives.
        mInstrument.OnAnswer([this](const Simulator::Transfer& transfer, Bytes& answer) {
            if (transfer.endpoint == Spectrophotometer::kDataIn && answer.empty()) {
                answer = mRecords;
            } else if (transfer.endpoint == Spectrophotometer::kDataIn) {
                // A copy, so the recording scan still receives its own data.
                mRecords = answer;
            }
        });
        Scan();
        // With nothing presented, the data answers come back empty, and the handler's first branch
        // fills them from the recording.
        mInstrument.Present(Sweep{});
    }

    // Members are initialised in this order, and the later ones need the earlier: the instrument
    // lives in the bench, `Load` goes through the driver, and the calculation takes the constants.
    // The records come first so that they outlive the bench, whose handler uses them.
    Bytes mRecords;
    Simulator::Bench mBench;
    Spectrophotometer& mInstrument = mBench.Add<Spectrophotometer>();
    Corvane::SmartPointer<Generic::LowLevelDriver> mDriver = Generic::LowLevelDriver::Instance(nullptr, 0);
    Properties mConditions = Load("PhysicalConditions");
    Properties mConstants = Load("CalibrationData");
    DriverCalculation mCalculation{mConstants};
};

/// From the USB read to the spectra, with the request that follows each chunk of ten readings.
void LibraryScan(benchmark::State& state) {
    const auto readings = static_cast<std::size_t>(state.range(0));
    Scanner scanner(readings);
    for ([[maybe_unused]] const auto iteration : state) {
        if (scanner.Scan().size() != readings) {
            state.SkipWithError("The scan lost readings");
        }
    }
}
BENCHMARK(LibraryScan)->Arg(500)->Arg(5000);

std::array<float, kPixels> BareSignal(const std::uint8_t* record, const std::vector<float>& polynomial,
                                      const std::vector<float>& dark) {
    std::array<float, kPixels> signal{};
    for (std::size_t pixel = 0; pixel < kPixels; ++pixel) {
        // The high byte comes first. Words above 65000 are small negative counts: 65534 becomes
        // -2, while 65000 stays as it is.
        const int word = record[2 * pixel] << 8 | record[2 * pixel + 1];
        const double count = word > 65000 ? word - 65536 : word;
        // Horner's scheme from the highest coefficient down: three coefficients give (c2 * x + c1)
        // * x + c0. The polynomial must not be empty.
        double sum = polynomial.back();
        for (std::size_t power = polynomial.size() - 1; power-- > 0;) {
            sum = std::fma(sum, count, double{polynomial[power]});
        }
        signal[pixel] = static_cast<float>(sum) - dark[pixel];
    }
    return signal;
}

/// The same arithmetic on the same records, without a check or an allocation.
void BareScan(benchmark::State& state) {
    const auto readings = static_cast<std::size_t>(state.range(0));
    const Scanner scanner(readings);
    const auto& polynomial = scanner.Constant(PropertyId::LinearizationLowGain).AsFloatVector();
    const auto& starts = scanner.Constant(PropertyId::MatrixStartPixels).AsLongVector();
    const auto& counts = scanner.Constant(PropertyId::MatrixPixelCounts).AsLongVector();
    const auto& weights = scanner.Constant(PropertyId::MatrixCoefficients).AsFloatVector();
    const auto& white = scanner.Constant(PropertyId::ReferenceWhite).AsFloatVector();
    // One value for all pixels, since the subtraction costs the same whatever it is.
    const std::vector<float> dark(kPixels, 106.0f);
    std::vector<std::array<float, kBands>> spectra(readings);
    for ([[maybe_unused]] const auto iteration : state) {
        for (std::size_t i = 0; i < readings; ++i) {
            // Records lie end to end, so record 2 starts at byte 512, and 5000 readings need
            // 1,280,000 bytes.
            const auto signal = BareSignal(&scanner.Records()[i * kRecordSize], polynomial, dark);
            // The bands' weights are packed one after another. The pointer runs on from band to
            // band and has to start afresh for each record.
            const float* weight = weights.data();
            for (std::size_t band = 0; band < kBands; ++band) {
                double sum = 0.0;
                for (std::int32_t pixel = starts[band]; pixel < starts[band] + counts[band]; ++pixel) {
                    sum += *weight++ * signal[pixel];
                }
                spectra[i][band] = static_cast<float>(sum) * white[band];
            }
        }
        // Together these two make the writes to `spectra` count as used, so the loop is not
        // optimised away.
        benchmark::DoNotOptimize(spectra.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BareScan)->Arg(5000);

}  // namespace

int main(int argc, char** argv) {
    return Benchmarks::ReportRatios(
        argc, argv,
        {{"5000 raw records to spectra, against a bare loop", "LibraryScan/5000", "BareScan/5000", 3},
         {"5000 raw records to spectra, against 500", "LibraryScan/5000", "LibraryScan/500", 15}});
}
