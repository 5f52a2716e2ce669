/*
 * Gives tests a simulated instrument on a bench, driven through the facade, and a matcher for the
 * spectra it returns. Callbacks from the bench's clock and from the instrument append to one list
 * of steps, so a test can check the order of pauses and measurements. A test calls Open before
 * anything that uses the instrument or the facade.
 */
#pragma once

#include <optional>

#include <gmock/gmock.h>

#include "Bench/Bench.h"
#include "DeviceDriver/Generic/Configuration/PropertyId.h"
#include "DeviceDriver/qx/Orvix.h"
#include "Spectrophotometer/Spectrophotometer.h"
#include "Support/Expect.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Testing {

using Corvane::DeviceDriver::Property;
using Corvane::DeviceDriver::PropertyId;
using Corvane::DeviceDriver::qx::Orvix;
using Simulator::Spectrophotometer;
using Mode = Orvix::MeasureModeType;
using Values = std::vector<float>;
using Steps = std::vector<std::string>;

inline Simulator::Scenes::Scene Grey() {
    return Simulator::Scenes::Patch(Simulator::Scenes::Flat(0.18));
}

/// Each band lies within that share of the spectrum's value.
inline testing::Matcher<Values> Reads(const Simulator::Scenes::Spectrum& truth, float share = 0.005f) {
    // The tolerance scales with the value: 200 allows 1 either way at the default share, and 0
    // must match exactly. The number of bands must match too.
    std::vector<testing::Matcher<float>> bands;
    for (const float value : Simulator::Scenes::AtBands(truth)) {
        bands.push_back(testing::FloatNear(value, value * share));
    }
    return testing::ElementsAreArray(bands);
}

/// An instrument behind a facade, with a record of the measurements and pauses that it goes through.
class FacadeFixture : public testing::Test {
protected:
    FacadeFixture() {
        mBench.Clock().OnSleep([this](std::chrono::nanoseconds pause) {
            // Whole milliseconds only; a fraction is cut off. The pause is recorded before the
            // action runs, so steps that the action causes come after it.
            mSteps.push_back("pause " + std::to_string(pause / std::chrono::milliseconds(1)));
            if (mDuringNextPause) {
                // Emptied before the call, so that the action runs once even if it pauses itself.
                std::exchange(mDuringNextPause, nullptr)();
            }
        });
    }

    /// Takes a new instrument in place of the last one.
    void Open(Mode mode, const Spectrophotometer::Model& model = {}) {
        // The old facade goes before its instrument is unplugged, so it never sees the loss.
        mFacade.reset();
        if (mInstrument != nullptr) {
            mInstrument->Unplug();
        }
        mInstrument = &mBench.Add<Spectrophotometer>(model);
        mInstrument->OnMeasurement(
            [this](const Simulator::Exposure& exposure) { mSteps.push_back(Describe(exposure)); });
        Reopen(mode);
    }

    // Gives the same instrument a new facade. The listener is passed on here, so a test sets it
    // beforehand. Steps from activation are discarded.
    void Reopen(Mode mode) {
        mFacade.emplace(mListener, 0);
        mFacade->Activate(mode);
        mSteps.clear();
    }

    // The steps of the calibration stay in the record until TakeSteps, and the tile stays in place
    // until another scene is presented.
    void CalibrateOnTile() {
        mInstrument->Present(Simulator::Scenes::WhiteTile());
        mFacade->Calibrate(true);
    }

    /// The spectra of a scene or a sweep.
    std::vector<Values> MeasureAll(const auto& scene) {
        mInstrument->Present(scene);
        std::vector<Values> spectra;
        for (const auto& spectrum : mFacade->TriggerMeasurement()) {
            spectra.push_back(spectrum.LoadData());
        }
        return spectra;
    }

    Values Measure(const Simulator::Scenes::Scene& scene) {
        const std::vector<Values> spectra = MeasureAll(scene);
        EXPECT_EQ(spectra.size(), 1U);
        // With no spectrum at all, at() throws instead of reading past the end.
        return spectra.at(0);
    }

    void Set(std::uint16_t id, const Property& value) { mFacade->SetCondition(id, value); }
    // Throws if the condition holds a float, as Float does for a long.
    std::int32_t Long(std::uint16_t id) { return mFacade->GetCondition(id).AsLong(); }
    float Float(std::uint16_t id) { return mFacade->GetCondition(id).AsFloat(); }

    /// Since the last call.
    Steps TakeSteps() { return std::exchange(mSteps, {}); }

    Simulator::Bench mBench;
    Spectrophotometer* mInstrument = nullptr;
    Corvane::DeviceDriver::Generic::EventListener* mListener = nullptr;
    std::function<void()> mDuringNextPause;
    Steps mSteps;
    // Declared last and so destroyed first, while the bench and the record of steps still exist.
    std::optional<Orvix> mFacade;

private:
    /// Such as "lamp 5", "unlit 1 high" or "lamp scan".
    static std::string Describe(const Simulator::Exposure& exposure) {
        return (exposure.lampOn ? "lamp " : "unlit ") +
               (exposure.scan ? "scan" : std::to_string(exposure.readings)) +
               (exposure.highGain ? " high" : "");
    }
};

}  // namespace Testing
