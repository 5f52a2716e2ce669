/*
 * Compares the library's colours, densities, spectra and light readings with truths computed from
 * the same spectra that the simulated spectrophotometer is shown. Each test calibrates in the mode
 * it needs, measures a scene and then reads the result. Colour space and illumination are set
 * after the measurement, so they select how a stored sample is expressed and need no new reading.
 */
#include <mutex>

#include "Spectrophotometer/Truth.h"
#include "system/ShippedLibrary.h"

namespace Testing {
namespace {

using Scenes::Flat;
using Scenes::TrueXyz;

class ShippedSpectrophotometer : public ShippedLibrary {
protected:
    /// Reads the current mode's first sample as CIEXYZ, which for light is in cd/m² or in lux.
    static Floats XyzOfLight() {
        // Changes the library's options and leaves them so; call it after a measurement, as it
        // reads a sample already taken.
        Set(QX_KEY_COLOR_SPACE, "CIEXYZ");
        Set(QX_KEY_ILLUMINATION, "Emission");
        return ColourOf();
    }

    Spectrophotometer& mInstrument = mKernel.Add<Spectrophotometer>(Spectrophotometer::Model{.noise = 5});
};

TEST_F(ShippedSpectrophotometer, ASpotReadsTheTrueColourDensitiesAndSpectrum) {
    const Scenes::Spectrum reflectance = Scenes::Printed(0.2, 0.7, 0.5);
    Calibrate(mInstrument);
    Set(QX_KEY_DENSITY_STANDARD, "DINNB");
    Measure(mInstrument, Scenes::Patch(reflectance));

    Set(QX_KEY_COLOR_SPACE, "CIELab");
    Set(QX_KEY_ILLUMINATION, "D50");
    Set(QX_KEY_OBSERVER, "TwoDegree");
    EXPECT_LE(DeltaE00(ColourOf(), Scenes::TrueLab(reflectance)), 0.5f);

    const auto truth = Scenes::TrueDensities(reflectance);
    EXPECT_THAT(DensitiesOf(), Near(Floats(truth.begin(), truth.end()), 0.03f));
    EXPECT_THAT(SpectrumOf(), Near(Scenes::AtBands(reflectance), 0.01f));
}

TEST_F(ShippedSpectrophotometer, AStripGivesItsPatchesInOrder) {
    const std::vector<Scenes::Spectrum> patches = Scenes::ChartPatches(6);
    Calibrate(mInstrument, QX_MODE_REFLECTANCE_SCAN);
    Set(QX_KEY_RECOGNITION, "yes");
    Measure(mInstrument, Scenes::AtUnevenSpeed(Scenes::Strip(patches), 0.2));

    Set(QX_KEY_COLOR_SPACE, "CIELab");
    Set(QX_KEY_ILLUMINATION, "D50");
    // The loop below asks for samples by index, so a wrong count has to end the test here.
    ASSERT_EQ(QX_GetNumberOfAvailableSamples(), static_cast<std::int32_t>(patches.size()));
    for (std::size_t i = 0; i < patches.size(); ++i) {
        // Comparing by index checks the order too: two swapped patches would each be held against
        // the other's colour.
        EXPECT_LE(DeltaE00(ColourOf(static_cast<std::int32_t>(i)), Scenes::TrueLab(patches[i])), 0.5f)
            << "patch " << i;
    }
}

TEST_F(ShippedSpectrophotometer, EmissionAndAmbientLightReadTheTrueLight) {
    const Scenes::Spectrum display =
        Scenes::Sum(Scenes::Bump(0.1, 1.2, 540, 30), Scenes::Bump(0, 0.8, 450, 20));
    const Scenes::Spectrum daylight = Scenes::Product(Scenes::Planck(5000), Flat(4));
    const struct {
        const char* mode;
        Scenes::Scene scene;
        Scenes::Spectrum truth;
    } kCases[] = {
        {QX_MODE_EMISSION, Scenes::Source(display), display},
        {QX_MODE_AMBIENT_LIGHT, Scenes::AmbientLight(daylight), daylight},
    };
    for (const auto& light : kCases) {
        SCOPED_TRACE(light.mode);
        // With the lamp off, the tile is darkness.
        Calibrate(mInstrument, light.mode);
        Measure(mInstrument, light.scene);
        EXPECT_THAT(XyzOfLight(), NearShare(TrueXyz(light.truth), 0.01));
    }
}

TEST_F(ShippedSpectrophotometer, AFlashIsFoundWithTheLightThatItGave) {
    const Scenes::Spectrum ambient = Flat(0.05);
    const Scenes::Spectrum flash = Scenes::Product(Scenes::Planck(5500), Flat(20));
    constexpr std::size_t kFlashReadings = 3;
    std::mutex mutex;
    double seconds = 0;
    // Each measurement overwrites the value, so after Measure it holds the exposure time of the
    // last one. The mutex guards it between this callback and the test.
    mInstrument.OnMeasurement([&](const Simulator::Exposure& exposure) {
        const std::scoped_lock lock(mutex);
        seconds = exposure.seconds;
    });
    Calibrate(mInstrument, QX_MODE_AMBIENT_LIGHT_SCAN);
    Set(QX_KEY_RECOGNITION, "yes");
    Measure(mInstrument, Scenes::Flash(ambient, flash, kFlashReadings));

    // The whole scan has to yield one sample, the flash, and none for the ambient light around it.
    ASSERT_EQ(QX_GetNumberOfAvailableSamples(), 1);
    const std::scoped_lock lock(mutex);
    auto truth = TrueXyz(flash);
    for (double& value : truth) {
        // A flash is judged by light times duration, so the truth is scaled by the time it lasted:
        // 3 readings of, say, 0.01 s give a factor of 0.03. The ambient light is no part of this
        // truth.
        value *= kFlashReadings * seconds;
    }
    EXPECT_THAT(XyzOfLight(), NearShare(truth, 0.02));
}

}  // namespace
}  // namespace Testing
