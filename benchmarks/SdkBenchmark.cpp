/*
 * Times the C interface's calls for a colour and for densities against bare loops, and measures
 * the heap that the longest counted scan needs. `Session` brings the library into a known state on
 * a simulated instrument and resets it at the end, because the calls take no handle and so share
 * one state. `main` measures the heap first, and stops with 1 if that scan fails.
 */
#include <cstdio>

#include "Bench/Bench.h"
#include "Spectrophotometer/Spectrophotometer.h"
#include "Support/BareLoops.h"
#include "Support/Heap.h"
#include "Support/Ratios.h"
#include "qxC/qx_c_sdk.h"

namespace Benchmarks {
namespace {

namespace Scenes = Simulator::Scenes;
using Simulator::Spectrophotometer;

/// A spectrophotometer on the simulated bench, calibrated in both reflectance modes, with one spot measured.
class Session {
public:
    Session() {
        // Plain reflectance comes last, so it is the mode in which the spot below is measured.
        for (const char* mode : {QX_MODE_REFLECTANCE_SCAN, QX_MODE_REFLECTANCE}) {
            QX_SetOption(QX_KEY_MEASUREMENT_MODE, mode);
            mInstrument.Present(Scenes::WhiteTile());
            // After a failure the `&&` skips the remaining calibrations and the measurement, and
            // `mReady` stays false.
            mReady = mReady && QX_Calibrate() == QX_NoError;
        }
        mInstrument.Present(Scenes::Patch(Scenes::Ramp(0.1, 0.8)));
        mReady = mReady && QX_TriggerMeasurement() == QX_NoError;
    }
    // Runs before the members are destroyed, so the bench still exists during the reset.
    ~Session() { QX_SetOption(QX_KEY_RESET, QX_RESET_ALL); }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool IsReady() const { return mReady; }

private:
    Simulator::Bench mBench;
    Spectrophotometer& mInstrument = mBench.Add<Spectrophotometer>();
    bool mReady = true;
};

/// Runs the call on the session's sample until it fails.
template <typename Call>
void OnTheSample(benchmark::State& state, Call call) {
    const Session session;
    if (!session.IsReady()) {
        state.SkipWithError("the instrument is not ready");
        return;
    }
    for ([[maybe_unused]] const auto iteration : state) {
        if (call() != QX_NoError) {
            // The message is read right after the call that failed, before another call can
            // replace it.
            state.SkipWithError(QX_GetOption(QX_KEY_LAST_ERROR));
            break;
        }
    }
}

void GetTriStimulus(benchmark::State& state) {
    float lab[QX_TRISTIMULUS_SIZE];
    OnTheSample(state, [&] {
        const QX_ErrorType code = QX_GetTriStimulus(lab, 0);
        // Makes the result count as used.
        benchmark::DoNotOptimize(lab);
        return code;
    });
}

void GetDensities(benchmark::State& state) {
    float densities[QX_DENSITIES_SIZE];
    OnTheSample(state, [&] {
        const QX_ErrorType code = QX_GetDensities(densities, nullptr, 0);
        benchmark::DoNotOptimize(densities);
        return code;
    });
}

BENCHMARK(GetTriStimulus);
BENCHMARK(BareLabLoop);
BENCHMARK(GetDensities);
BENCHMARK(BareDensityLoop);

constexpr std::int32_t kLongestScan = QX_MAX_SCAN_READINGS;

/// What the longest counted scan takes from the heap, in MB, with the instrument open and calibrated.
bool ReportScanHeap() {
    const Session session;
    QX_ErrorType code = QX_OperationFailed;
    // The session was set up before this point, so its own blocks are not in the figure.
    const HeapUse use = MeasureHeap([&] { code = QX_TriggerCountedScan(kLongestScan); });
    // The session leaves the mode at plain reflectance, so the mode is switched before the scan's
    // samples are counted.
    QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE_SCAN);
    if (!session.IsReady() || code != QX_NoError || QX_GetNumberOfAvailableSamples() != kLongestScan) {
        std::fprintf(stderr, "The scan failed: %s\n", QX_GetOption(QX_KEY_LAST_ERROR));
        return false;
    }
    // Megabytes are decimal here: a peak of 12,000,000 bytes gives 12.00 and just meets the limit.
    ReportFigure("A scan of 5000 readings: MB of heap above idle", static_cast<double>(use.peakBytes) / 1e6,
                 12);
    return true;
}

}  // namespace
}  // namespace Benchmarks

int main(int argc, char** argv) {
    if (!Benchmarks::ReportScanHeap()) {
        return 1;
    }
    return Benchmarks::ReportRatios(
        argc, argv,
        {{"QX_GetTriStimulus / 108 multiply-adds and three cube roots", "GetTriStimulus", "BareLabLoop", 6},
         {"QX_GetDensities / 144 multiply-adds and 4 logarithms", "GetDensities", "BareDensityLoop", 10}});
}
