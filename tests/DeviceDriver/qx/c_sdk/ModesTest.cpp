/*
 * Exercises the C interface's measurement modes on a simulated spectrophotometer: which filter a
 * density is taken through, which white a density is relative to, and how long a mode keeps its
 * conditions. A test sets options by key, measures a scene and reads the results back through the
 * library's functions. Conditions, samples and substrate belong to the current mode, so switching
 * it changes what later calls see, and the order of Set, Calibrate and Measure matters. SetUp has
 * already calibrated single reflectance when a test body starts.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "DeviceDriver/qx/c_sdk/Reports.h"

namespace Testing {
namespace {

using testing::Each;
using testing::FloatNear;

// The order is that of the densities array, so one index serves both: filter 1 is "Magenta" and
// its density is densities[1].
constexpr const char* kFilters[] = {"Cyan", "Magenta", "Yellow", "Black"};
constexpr const char* kNoSubstrate = "no substrate set";

/// A calibrated spectrophotometer in single reflectance.
class Modes : public SdkFixture {
protected:
    void SetUp() override { Calibrate(mInstrument); }

    // The sample stays in the library after the return, so callers may drop the spectrum and go on
    // to ask for densities or colours.
    Floats MeasureSpectrum(const Scenes::Spectrum& reflectance) {
        Measure(mInstrument, Scenes::Patch(reflectance));
        return SpectrumOf();
    }

    // Stays at -1 if the call writes no filter, which is no index into kFilters, so a failure
    // cannot pass for "Cyan".
    static std::int32_t AutomaticFilter() {
        Floats densities(QX_DENSITIES_SIZE);
        std::int32_t filter = -1;
        EXPECT_EQ(QX_GetDensities(densities.data(), &filter, -1), QX_NoError) << LastError();
        return filter;
    }

    // Initialised after the base class and before SetUp runs, so the instrument is there when it
    // is calibrated.
    Spectrophotometer& mInstrument = mBench.Add<Spectrophotometer>();
};

TEST_F(Modes, DensitiesOfEachFilterAreThoseOfTheFilterMode) {
    MeasureSpectrum(Scenes::Flat(0.5));
    const Floats densities = DensitiesOf();
    // A flat 0.5 absorbs as much through every filter: -log10(0.5).
    EXPECT_THAT(densities, Each(FloatNear(0.301f, 0.01f)));
    // The filter mode steers the single density, while the whole set must come back unchanged
    // under every filter.
    for (std::size_t i = 0; i < std::size(kFilters); ++i) {
        Set(QX_KEY_DENSITY_FILTER_MODE, kFilters[i]);
        float density = 0;
        EXPECT_EQ(QX_GetDensity(&density, 0), QX_NoError) << LastError();
        EXPECT_FLOAT_EQ(density, densities[i]) << kFilters[i];
        EXPECT_EQ(DensitiesOf(), densities);
        EXPECT_EQ(Get(QX_KEY_DENSITY_FILTER_MODE), kFilters[i]);
        // A filter set by name is not an automatic choice, so there is none on record.
        EXPECT_EQ(Get(QX_KEY_LAST_AUTO_DENSITY_FILTER), "not set");
    }

    // The automatic filter is the one that the ink absorbs most, and indexes the densities.
    Set(QX_KEY_DENSITY_FILTER_MODE, "Auto");
    // One full ink at a time, with the index expected for it: Printed(0, 1, 0) must give 1,
    // "Magenta".
    const std::pair<Scenes::Spectrum, std::int32_t> inks[] = {
        {Scenes::Printed(1, 0, 0), 0}, {Scenes::Printed(0, 1, 0), 1}, {Scenes::Printed(0, 0, 1), 2}};
    for (const auto& [ink, filter] : inks) {
        MeasureSpectrum(ink);
        // Asking for densities is what makes the choice, so this call has to come before the reads
        // of the record.
        EXPECT_EQ(AutomaticFilter(), filter);
        EXPECT_EQ(Get(QX_KEY_LAST_AUTO_DENSITY_FILTER), kFilters[filter]);
        // The information gives the choice, where the option gives the mode.
        EXPECT_EQ(std::string(QX_GetDeviceInfo(QX_KEY_DENSITY_FILTER_MODE)), kFilters[filter]);
        EXPECT_EQ(Get(QX_KEY_DENSITY_FILTER_MODE), "Auto");
        float density = 0;
        EXPECT_EQ(QX_GetDensity(&density, 0), QX_NoError);
        EXPECT_FLOAT_EQ(density, DensitiesOf()[filter]);
    }

    // The record still says "Yellow" from the last ink. A single density under "Max" has to clear
    // it, not name the filter it took.
    Set(QX_KEY_DENSITY_FILTER_MODE, "Max");
    float density = 0;
    EXPECT_EQ(QX_GetDensity(&density, 0), QX_NoError);
    EXPECT_EQ(std::string(QX_GetDeviceInfo(QX_KEY_DENSITY_FILTER_MODE)), "not set");
}

TEST_F(Modes, PaperDensitiesNeedTheModesOwnSubstrate) {
    // Kept because the same spectrum serves as the substrate further down.
    const Floats grey = MeasureSpectrum(Scenes::Flat(0.5));
    Set(QX_KEY_WHITE_BASE, "Paper");
    Set(QX_KEY_DENSITY_FILTER_MODE, "Magenta");
    const auto reports = RecordErrors();
    Floats densities(QX_DENSITIES_SIZE);
    float density = 0;
    EXPECT_EQ(QX_GetDensities(densities.data(), nullptr, 0), QX_NoSubstrateSet);
    EXPECT_EQ(QX_GetDensity(&density, 0), QX_NoSubstrateSet);
    // Both calls fail with the same code, so the function's name is what tells that the last
    // report is the second one's.
    EXPECT_EQ(reports->back(), (Report{"QX_GetDensity", QX_NoSubstrateSet, kNoSubstrate}));
    // A refused call still writes its outputs. Both start at 0 and must end as the invalid value,
    // so that a host cannot take a leftover number for a density.
    EXPECT_THAT(densities, Each(QX_INVALID_VALUE));
    EXPECT_EQ(density, QX_INVALID_VALUE);
    EXPECT_EQ(Get(QX_KEY_DENSITY_FILTER_MODE), "Magenta");

    // Nothing above 0 is no substrate.
    const Floats zeros(QX_SPECTRUM_SIZE, 0.0f);
    EXPECT_EQ(QX_SetSubstrate(zeros.data()), QX_NoError);
    EXPECT_EQ(QX_GetDensity(&density, 0), QX_NoSubstrateSet);

    // Against itself a sample has no density.
    EXPECT_EQ(QX_SetSubstrate(grey.data()), QX_NoError);
    // A paper density compares the sample with the substrate: -log10(0.5 / 0.5) = 0.
    EXPECT_THAT(DensitiesOf(), Each(FloatNear(0.0f, 0.005f)));

    // The scanning mode has a substrate of its own.
    Calibrate(mInstrument, QX_MODE_REFLECTANCE_SCAN);
    mInstrument.Present(Scenes::Patch(Scenes::Flat(0.5)));
    // Three readings, so index 2 below is the last sample of the scan.
    EXPECT_EQ(QX_TriggerCountedScan(3), QX_NoError) << LastError();
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE_SCAN);
    Set(QX_KEY_WHITE_BASE, "Paper");
    EXPECT_EQ(QX_GetDensity(&density, 2), QX_NoSubstrateSet);
    // The sample refused a moment ago now gives its 0.301, so the missing substrate was the sole
    // reason for the refusal.
    Set(QX_KEY_WHITE_BASE, "Absolute");
    EXPECT_EQ(QX_GetDensity(&density, 2), QX_NoError);
    EXPECT_NEAR(density, 0.301f, 0.01f);

    // The white base "Automatic" takes the one paper white of the process, which outlives every context.
    for (const bool dropped : {false, true}) {
        if (dropped) {
            ResetLibrary();
            MeasureSpectrum(Scenes::Flat(0.5));
        }
        Set(QX_KEY_WHITE_BASE, "Automatic");
        EXPECT_EQ(QX_GetDensity(&density, 0), QX_NoError) << LastError();
        EXPECT_NEAR(density, 0.0f, 0.005f);
    }
}

TEST_F(Modes, DensitiesNeedAReflectanceModeBeforeAnything) {
    Calibrate(mInstrument, QX_MODE_EMISSION);
    Measure(mInstrument, Scenes::Source(Scenes::Flat(1)));
    const std::string refusal = "density calculation only supported in reflectance mode. Current mode is "
                                "SingleEmission";
    const auto reports = RecordErrors();
    Floats densities(QX_DENSITIES_SIZE);
    // Null outputs are an invalid argument too, but the mode is checked first and decides the
    // code.
    EXPECT_EQ(QX_GetDensities(nullptr, nullptr, 0), QX_ModeNotSupported);
    EXPECT_EQ(QX_GetDensities(densities.data(), nullptr, 0), QX_ModeNotSupported);
    EXPECT_EQ(QX_SetSubstrate(densities.data()), QX_ModeNotSupported);
    EXPECT_EQ(reports->back(), (Report{"QX_SetSubstrate", QX_ModeNotSupported, refusal}));
    // The refused QX_GetDensities overwrote the zeros.
    EXPECT_THAT(densities, Each(QX_INVALID_VALUE));
}

TEST_F(Modes, EachModeKeepsItsConditionsUntilItIsReset) {
    MeasureSpectrum(Scenes::Flat(0.5));
    Set(QX_KEY_COLOR_SPACE, "CIEXYZ");
    // Y is 100 for a perfect white, so a flat 0.5 gives 50.
    EXPECT_NEAR(ColourOf(-1)[1], 50.0f, 0.5f);
    EXPECT_EQ(ColourOf(-1), ColourOf(0));

    Floats colour(QX_TRISTIMULUS_SIZE);
    // A colour space is not checked until a colour is asked for, whereas an unknown illumination
    // is refused at once.
    EXPECT_EQ(QX_SetOption(QX_KEY_COLOR_SPACE, "CMYK"), QX_NoError);
    EXPECT_EQ(QX_GetTriStimulus(colour.data(), 0), QX_OperationFailed);
    EXPECT_THAT(colour, Each(QX_INVALID_VALUE));
    EXPECT_EQ(QX_SetOption(QX_KEY_ILLUMINATION, "D66"), QX_OperationFailed);
    // Differs from the default "D65", so it shows below whether the mode kept its conditions.
    Set(QX_KEY_ILLUMINATION, "A");

    // Another mode starts from the defaults, with the white base "Absolute".
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE_SCAN);
    const std::pair<const char*, const char*> defaults[] = {
        {QX_KEY_ILLUMINATION, "D65"},         {QX_KEY_OBSERVER, "TwoDegree"},
        {QX_KEY_WHITE_BASE, "Absolute"},      {QX_KEY_DENSITY_STANDARD, "DIN"},
        {QX_KEY_DENSITY_FILTER_MODE, "Auto"}, {QX_KEY_COLOR_SPACE, "CIELab"},
    };
    for (const auto& [key, value] : defaults) {
        EXPECT_EQ(Get(key), value) << key;
    }
    // SetUp calibrated single reflectance alone, so the scanning mode has neither a time nor a
    // count.
    EXPECT_EQ(Get(QX_KEY_LAST_CALIBRATION_TIME), "-1");
    EXPECT_EQ(Get(QX_KEY_LAST_CALIBRATION_COUNTER), "0");
    // A mode that has never been used has nothing to reset.
    Set(QX_KEY_RESET, QX_MODE_AMBIENT_LIGHT_SCAN);

    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE);
    // Coming back to a mode finds its conditions as they were left.
    EXPECT_EQ(Get(QX_KEY_ILLUMINATION), "A");
    Set(QX_KEY_RESET, QX_MODE_REFLECTANCE);
    EXPECT_EQ(Get(QX_KEY_ILLUMINATION), "D65");
    EXPECT_EQ(Get(QX_KEY_COLOR_SPACE), "CIELab");
    // A reset drops the mode's samples along with its conditions.
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 0);
}

}  // namespace
}  // namespace Testing
