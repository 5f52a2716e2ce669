/*
 * Checks the colour calculations of a spectrum in both directions: from light or reflectance to
 * colour temperature, rendering index and colour, and from a colour back to a spectrum. Tabulated
 * lights and computed radiators go through the service and are compared with published or known
 * figures. Others are built to fail, to pin down what is handed over then: -1, 0, an empty name or
 * an exception. The last test sends extreme spectra through two helpers, which loop over the
 * supported colour spaces and difference formulas and accept a finite result or a refusal.
 */
#include "Colors.h"
#include "Ostral/Internals/Colorimetry/CVColorRenderingIndex.h"
#include "Ostral/Internals/Colorimetry/ColorTemperature.h"
#include "Ostral/Internals/Colorimetry/Lab2Spec.h"
#include "Ostral/Internals/Tables/CieIlluminants.h"

namespace Corvane::Ostral::Internals {
namespace {

using testing::_;
using testing::AllOf;
using testing::Each;
using testing::FieldsAre;
using testing::FloatNear;
using testing::Ge;
using testing::Le;

// Reads the table at the wavelength of each band, so the step of the table need not be that of the
// spectrum. The conditions are those of an emission, as the values are light and not reflectance.
CVSpectrum Light(const auto& table) {
    CVSpectrum light = Flat(0, Under("Emission"));
    for (std::uint16_t i = 0; i < kNrOfDataPoints; ++i) {
        light[i] = table.At(CVSpectrum::GetWaveLength(i));
    }
    return light;
}

/// As a 10 nm band-pass sees it, so that the mercury lines are not missed.
CVSpectrum FluorescentLamp(int number) {
    const auto& table = psCIE_Illum_Fxx[number - 1];
    CVSpectrum light = Light(table);
    for (std::uint16_t i = 0; i < kNrOfDataPoints; ++i) {
        const int nm = CVSpectrum::GetWaveLength(i);
        // A quarter, a half and a quarter from 5 nm below, the middle and 5 nm above. The weights
        // add up to one, so a flat table keeps its level. At kMinWavelength the lower neighbour is
        // the middle itself, which keeps the read inside the table.
        light[i] = light[i] / 2 + (table.At(std::max<int>(nm - 5, kMinWavelength)) + table.At(nm + 5)) / 4;
    }
    return light;
}

CVSpectrum Radiator(float kelvins, CVObserverTYPE observer = ObserverTwoDegree) {
    return ColorTemperature::GetPlanckRadiator(kelvins, Under("D50", observer));
}

/// Ra, the reference's name and the validity.
std::tuple<float, std::string, bool> Rendering(const CVSpectrum& light) {
    // Start values that no test expects, so that a 0 or an empty name in a result was really
    // written by the call.
    float index = -1;
    std::string reference = "unset";
    // A statement of its own, because the braces below are evaluated from left to right and would
    // copy index and reference before the call had set them.
    const bool valid = OstralService::GetColorRenderingIndex(light, index, reference);
    return {index, reference, valid};
}

TEST_F(Colorimetry, StandardLightsHaveTheirColorTemperatures) {
    EXPECT_NEAR(OstralService::GetColorTemperature(Light(psCIE_Illum_A)), 2856, 3);
    EXPECT_NEAR(OstralService::GetColorTemperature(Light(psCIE_Illum_D65)), 6507, 3);
    // A reflecting white has that of its illuminant.
    EXPECT_NEAR(OstralService::GetColorTemperature(Flat(1, Under("D50"))), 5003, 3);
}

TEST_F(Colorimetry, ARadiatorHasItsOwnTemperature) {
    for (const CVObserverTYPE observer : {ObserverTwoDegree, ObserverTenDegree}) {
        // 97 temperatures for each observer. The spectrum carries its observer in its conditions,
        // and the answer must not depend on which one it is.
        for (int kelvins = 1000; kelvins <= 25000; kelvins += 250) {
            EXPECT_NEAR(OstralService::GetColorTemperature(Radiator(static_cast<float>(kelvins), observer)),
                        kelvins, 1);
        }
    }
    // The points that the search probes first, from which there is no angle to the locus.
    for (const float kelvins : {999950.0f, 250.0f, 500100.0f, 125212.5f}) {
        // The result is in whole kelvins, with a half rounded away from zero: 125212.5 gives
        // 125213.
        EXPECT_EQ(OstralService::GetColorTemperature(Radiator(kelvins)), std::round(kelvins));
    }
}

TEST_F(Colorimetry, ARadiatorFollowsPlancksLaw) {
    // 26.24 kW/(sr·m²·nm) at 500 nm and 5772 K; the constants in use are good to a thousandth.
    EXPECT_NEAR(Radiator(5772)[CVSpectrum::GetArrayIndex(500)], 2.624e13, 0.003e13);
    // Y is scaled to 100, unlike the spectrum above, which keeps its absolute radiance.
    EXPECT_THAT(ComponentsOf(ColorTemperature::GetPlanckRadiatorXYZ(2856, {})),
                IsNear({109.85f, 100, 35.585f}, 0.05f));
    for (const float kelvins : {0.0f, -300.0f}) {
        EXPECT_THROW(Radiator(kelvins), OstralException);
        EXPECT_THROW(ColorTemperature::GetPlanckRadiatorXYZ(kelvins, {}), OstralException);
    }
}

TEST_F(Colorimetry, DarknessAndDeepBlueHaveNoTemperatureAndNoRendering) {
    const CVMeasureConditions emission = Under("Emission");
    CVSpectrum blue = Flat(0, emission);
    blue[CVSpectrum::GetArrayIndex(450)] = 1;
    // No light, a slightly negative one, one so close to the float maximum of about 3.4e38 that
    // sums overflow, a reflectance relative to a paper white that this test does not set, and a
    // single line in the blue.
    for (const CVSpectrum& light :
         {Flat(0, emission), Flat(-0.001f, emission), Flat(1e38f, emission), Flat(1, OnPaper()), blue}) {
        EXPECT_EQ(OstralService::GetColorTemperature(light), -1);
        EXPECT_THAT(Rendering(light), FieldsAre(0, "", false));
    }
}

TEST_F(Colorimetry, StandardLightsHaveTheirRenderingIndices) {
    EXPECT_THAT(Rendering(Light(psCIE_Illum_A)), FieldsAre(100, "", true));
    EXPECT_THAT(Rendering(Light(psCIE_Illum_D55)), FieldsAre(100, "D55", true));
    EXPECT_THAT(Rendering(Light(psCIE_Illum_D65)), FieldsAre(100, "D65", true));
    EXPECT_THAT(Rendering(Light(psCIE_Illum_D75)), FieldsAre(100, "D75", true));
    EXPECT_THAT(Rendering(FluorescentLamp(2)), FieldsAre(FloatNear(65, 1), "", true));
    // CIE 15 gives 51 and 90.
    EXPECT_THAT(Rendering(FluorescentLamp(4)), FieldsAre(FloatNear(51, 2), "", true));
    EXPECT_THAT(Rendering(FluorescentLamp(7)), FieldsAre(FloatNear(90, 1), "D65", true));

    // The reference changes at 5000 K: below it is a radiator, which has no name here, and from
    // there on a daylight with one.
    EXPECT_THAT(Rendering(Radiator(4999)), FieldsAre(100, "", true));
    EXPECT_THAT(Rendering(Radiator(5000)), FieldsAre(_, "D50", true));
    // Validity is separate from the other two outputs: a reference is still named for a light that
    // does not qualify.
    EXPECT_THAT(Rendering(Radiator(20000)), FieldsAre(_, "D75", false));
}

TEST_F(Colorimetry, ANegativeRenderingIndexIsRoundedToTheNearest) {
    // Two lines that add up to white. CIE 13.3, summed over just these two wavelengths, gives -3.1.
    CVSpectrum light = Flat(0, Under("Emission"));
    light[CVSpectrum::GetArrayIndex(450)] = 0.65f;
    light[CVSpectrum::GetArrayIndex(570)] = 1.0f;
    // Adding 0.5 and cutting off the fraction would turn -3.1 into -2. The index and its reference
    // are handed over although the result is not valid.
    EXPECT_THAT(Rendering(light), FieldsAre(-3, "D65", false));
}

TEST_F(Colorimetry, ALightUnderWhichATestColorFailsHasNoRendering) {
    // 1e-42 lies below the smallest normal float, about 1.2e-38, so few significant bits are left
    // to calculate with.
    EXPECT_THAT(Rendering(Flat(1e-42f, Under("Emission"))), FieldsAre(0, _, false));

    // Four bands that cancel for the eye, but leave some test colours with a negative Y.
    CVSpectrum light = Flat(1, Under("Emission"));
    light[CVSpectrum::GetArrayIndex(450)] += 1.0f;
    light[CVSpectrum::GetArrayIndex(540)] -= 101.4f;
    light[CVSpectrum::GetArrayIndex(580)] += 200.0f;
    light[CVSpectrum::GetArrayIndex(610)] -= 153.8f;
    // The light itself has a temperature, so the refusal below comes from the test colours and not
    // from the light.
    EXPECT_NEAR(OstralService::GetColorTemperature(light), 5456, 200);
    EXPECT_THAT(Rendering(light), FieldsAre(0, _, false));
}

TEST_F(Colorimetry, ASpectrumIsFoundForAReachableColor) {
    SetPaper(Ramp(0.7f, 0.005f));
    CVMeasureConditions light = Under("Emission");
    light.SetWhiteBase(WhiteBasePaper);
    const CVColorVector colors[] = {
        {50, 60, 60, {}},         {0, 0, 0, {}},        {70, -30, -20, Under("A", ObserverTenDegree)},
        {50, 10, -30, OnPaper()}, {50, 10, -30, light}, {20, 30, 40, In(ColorSpace::CIEXYZ)}};
    for (const CVColorVector& color : colors) {
        const CVSpectrum spectrum = OstralService::GetSpectrum(color);
        const CVMeasureConditions& conditions = spectrum.GetMeasureConditions();
        // The spectrum keeps the conditions of the colour, except that the space becomes CIELab,
        // even for the colour given in XYZ.
        EXPECT_EQ(conditions, In(ColorSpace::CIELab, color.GetMeasureConditions()));
        EXPECT_THAT(spectrum.Values(), Each(AllOf(Ge(0), Le(1))));
        // The way back closes the circle: the spectrum found must give the colour asked for, under
        // the same conditions.
        EXPECT_LT(OstralService::GetDeltaE(color, OstralService::GetVector(spectrum, conditions)), 0.1);
    }
}

TEST_F(Colorimetry, AFailedSearchStillHandsOverItsLastSpectrum) {
    CVSpectrum spectrum;
    EXPECT_FALSE(Lab2Spec::GetSpectrum({110, 0, 0, {}}, spectrum, 0.1, false, 1000));
    // A lightness of 110 is beyond a perfect white, so the search ends at the nearest it can
    // reach, a reflectance of 1 in all bands.
    EXPECT_EQ(spectrum, Flat(1));
    // Without a paper white nothing has a colour, which must not pass for black.
    EXPECT_FALSE(Lab2Spec::GetSpectrum({0, 0, 0, OnPaper()}, spectrum, 0.1, false, 1000));
    EXPECT_EQ(spectrum, Flat(0.5f, OnPaper()));

    EXPECT_TRUE(Lab2Spec::GetSpectrum({50, 60, 60, {}}, spectrum, 0.1, true, 1000));
    // The same colour as above fails when the last argument, the limit of the search, drops from
    // 1000 to 5.
    EXPECT_FALSE(Lab2Spec::GetSpectrum({50, 60, 60, {}}, spectrum, 0.1, true, 5));
    // The service turns the failed search into an exception instead of handing over the last
    // spectrum.
    for (const float lightness : {110.0f, 1e38f}) {
        EXPECT_FAILURE(OstralService::GetSpectrum({lightness, 0, 0, {}}), OstralException,
                       "OstralCalculator: Conversion out of Range");
    }
}

/// Whether it refuses with `OstralException`, or else gives a finite number or colour.
bool IsFiniteOrRefused(const auto& calculate) try {
    const auto result = calculate();
    // The const belongs in the comparison: result is declared const, so decltype gives const float
    // and a plain float would not match.
    if constexpr (std::is_same_v<decltype(result), const float>) {
        return std::isfinite(result);
    } else {
        return IsFinite(ComponentsOf(result));
    }
} catch (const OstralException&) {
    return true;
}

void ExpectFiniteColors(const CVSpectrum& spectrum, CVMeasureConditions conditions) {
    for (const std::string& space : OstralService::GetSupportedValues(agColorSpaceKey)) {
        conditions.SetMeasureCondition(agColorSpaceKey, space);
        const auto color = [&] { return OstralService::GetVector(spectrum, conditions); };
        // The first three bands serve as colour components, so that extreme numbers reach the
        // conversions without being integrated first.
        const CVColorVector raw(spectrum[0], spectrum[1], spectrum[2], conditions);
        EXPECT_TRUE(IsFiniteOrRefused(color)) << space;
        // color() runs inside the lambda, so that its own refusal counts as one too.
        EXPECT_TRUE(IsFiniteOrRefused([&] { return OstralService::GetDeltaVector(raw, color()); })) << space;
        for (const ColorSpace target : {ColorSpace::CIELab, ColorSpace::CIELCh, ColorSpace::CIExyY}) {
            EXPECT_TRUE(IsFiniteOrRefused([&] { return OstralService::GetVector(raw, target); })) << space;
        }
    }
}

void ExpectFiniteFigures(const CVSpectrum& spectrum, CVMeasureConditions conditions) {
    for (const std::string& formula : OstralService::GetSupportedValues(agDeltaEFormulaKey)) {
        conditions.SetMeasureCondition(agDeltaEFormulaKey, formula);
        EXPECT_TRUE(IsFiniteOrRefused([&] { return OstralService::GetDeltaE(spectrum, Ramp(), conditions); }))
            << formula;
    }
    EXPECT_TRUE(IsFiniteOrRefused(
        [&] { return OstralService::GetMetamery(Ramp(), spectrum, conditions, Under("A")); }));
    // Not wrapped like the calls above: these two report failure by a number, and an exception
    // would fail the test.
    EXPECT_TRUE(std::isfinite(OstralService::GetColorTemperature(spectrum)));
    EXPECT_TRUE(std::isfinite(std::get<float>(Rendering(spectrum))));
}

TEST_F(Colorimetry, NoFiniteSpectrumGivesAResultThatIsNot) {
    SetPaper(Ramp(0.0f));
    for (const CVMeasureConditions& conditions : {Under("D65"), Under("Emission"), OnPaper()}) {
        // Zero, noise below zero, a subnormal, a level whose square overflows, and levels whose
        // sums come near the float limit or pass it.
        for (const float level : {0.0f, -0.001f, 1e-42f, 1e20f, 1e36f, 1e38f, -1e38f}) {
            SCOPED_TRACE(level);
            for (const float slope : {0.0f, -0.055f}) {
                // The slope grows with the level, so that the spectra keep one shape at all
                // levels: 1e20 falls by steps of 5.5e18.
                const CVSpectrum spectrum = Ramp(level, level * slope, conditions);
                ExpectFiniteColors(spectrum, conditions);
                ExpectFiniteFigures(spectrum, conditions);
            }
        }
    }
}

}  // namespace
}  // namespace Corvane::Ostral::Internals
