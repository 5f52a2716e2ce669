/*
 * Pins down how a reflectance or emission spectrum becomes a colour in the supported colour
 * spaces, and how colours convert between spaces. Synthetic spectra from Flat, Ramp and SpectrumOf
 * go through OstralService, or straight into OstralCalculator, and the components that come out
 * are compared with constants or with Little CMS. The paper white is state shared through
 * BaseCalculator: tests that need one set it themselves, and the others rely on the fixture having
 * cleared it. Refusals are results too, so missing papers, overflow and unsupported conversions
 * have cases of their own. Colour names are tested close to their boundaries in lightness, chroma
 * and hue.
 */
#include <cstdlib>
#include <limits>
#include <random>

#include <lcms2.h>

#include "Colors.h"

namespace Corvane::Ostral::Internals {
namespace {

using enum ColorSpace;
using testing::ElementsAre;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The spaces that a spectrum can be turned into. CMYK is left out because it is refused with a
// message of its own, which EXPECT_NO_RESULT would not match.
constexpr ColorSpace kSpaces[] = {CIELab, CIELCh,    CIELuv, CIELChuv, CIEuvY1960, CIEuvY1976, CIEXYZ,
                                  CIExyY, HunterLab, RxRyRz, LABcv,    LCHcv,      RGB};

// Tags the bare components with their source space and conditions, since the service reads both
// from the colour itself, and drops the fourth component of the result.
Components Convert(const Components& color, ColorSpace source, ColorSpace target,
                   const CVMeasureConditions& conditions = {}) {
    return ComponentsOf(OstralService::GetVector(CVColorVector(color, In(source, conditions)), target));
}

// Lets Little CMS turn the polar coordinates into a and b, so the expected colours do not depend
// on the code under test. Polar(50, 20, 90) gives about (50, 0, 20). The empty conditions leave
// the colour in the default space, which the callers use as CIELab.
CVColorVector Polar(float lightness, float chroma, double degrees) {
    const cmsCIELCh lch{lightness, chroma, degrees};
    cmsCIELab lab;
    cmsLCh2Lab(&lab, &lch);
    return {lightness, static_cast<float>(lab.a), static_cast<float>(lab.b), {}};
}

// The casts are needed because list initialisation does not accept a narrowing from double to
// float.
Components Narrow(double first, double second, double third) {
    return {static_cast<float>(first), static_cast<float>(second), static_cast<float>(third)};
}

// A reflectance of 1 in every band returns the light unchanged, so XYZ is the white point of the
// illuminant with Y scaled to 100. Lab, Hunter Lab and RxRyRz relate to that same white, which
// makes their results equal for all the illuminants.
TEST_F(Colorimetry, PerfectWhiteIsThePublishedWhitePointAndNeutral) {
    const std::pair<CVMeasureConditions, Components> cases[] = {
        {Under("D65"), {95.047f, 100, 108.883f}}, {Under("D65", ObserverTenDegree), {94.811f, 100, 107.305f}},
        {Under("D50"), {96.422f, 100, 82.522f}},  {Under("A"), {109.850f, 100, 35.585f}},
        {Under("C"), {98.073f, 100, 118.232f}},   {Under("F2"), {99.186f, 100, 67.397f}},
        {Under("F11"), {100.963f, 100, 64.353f}},
    };
    for (const auto& [conditions, white] : cases) {
        SCOPED_TRACE(conditions.GetMeasureCondition(agIlluminationKey));
        EXPECT_THAT(ColorOf(Flat(1), CIEXYZ, conditions), IsNear(white));
        EXPECT_THAT(ColorOf(Flat(1), CIELab, conditions), IsNear({100, 0, 0}));
        EXPECT_THAT(ColorOf(Flat(1), HunterLab, conditions), IsNear({100, 0, 0}));
        EXPECT_THAT(ColorOf(Flat(1), RxRyRz, conditions), IsNear({100, 100, 100}));
    }
}

TEST_F(Colorimetry, RampHasItsColorInEverySpace) {
    // The rows can be checked against each other: x is 45.006 / (45.006 + 45.356 + 27.349) =
    // 0.38234, and v of 1960 is two thirds of v' of 1976, 0.50558 · 2 / 3 = 0.33705. CIELuv holds
    // L*, u' and v' here, not u* and v*, so the chroma of CIELChuv is the root of 0.22297² +
    // 0.50558², which is 0.55256.
    const std::pair<ColorSpace, Components> colors[] = {
        {CIEXYZ, {45.006f, 45.356f, 27.349f}},
        {CIELab, {73.126f, 5.553f, 27.475f}},
        {CIELCh, {73.126f, 28.031f, 78.574f}},
        {CIExyY, {0.38234f, 0.38532f, 45.356f}},
        {CIELuv, {73.126f, 0.22297f, 0.50558f}},
        {CIELChuv, {73.126f, 0.55256f, 66.202f}},
        {CIEuvY1976, {0.22297f, 0.50558f, 45.356f}},
        {CIEuvY1960, {0.22297f, 0.33705f, 45.356f}},
        {HunterLab, {67.347f, 5.185f, 21.036f}},
        {RxRyRz, {52.551f, 45.356f, 25.118f}},
        {RGB, {205, 173, 128}},
    };
    for (const auto& [space, expected] : colors) {
        SCOPED_TRACE(In(space).GetMeasureCondition(agColorSpaceKey));
        const CVColorVector color = OstralService::GetVector(Ramp(), In(space));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Expected values below 1 are chromaticities or their chroma, for which a tolerance of
            // 0.01 would hide real errors.
            EXPECT_NEAR(color[i], expected[i], expected[i] < 1 ? 1e-4 : 0.01);
        }
        EXPECT_EQ(color[3], 0);
        EXPECT_EQ(color.GetMeasureConditions(), In(space));
    }
    EXPECT_FAILURE(ColorOf(Ramp(), CMYK), OstralException, "GetVector not supported for ColorSpace CMYK");
}

// The conditions of an emission measurement win over those asked for. Illuminant A would tint the
// neutral Lab result, and the paper base would give no result at all, as no paper is set here.
TEST_F(Colorimetry, ALightIsRelatedToEqualEnergyWhateverIsAskedFor) {
    CVMeasureConditions measured = Under("Emission");
    measured.SetPhysicalFilter(PhysicalFilterPol);
    CVMeasureConditions asked = Under("A");
    asked.SetWhiteBase(WhiteBasePaper);
    const CVSpectrum light = Flat(1, measured);

    EXPECT_THAT(ColorOf(light, CIEXYZ, asked), IsNear({72.989f, 72.983f, 73.007f}));
    // Follows from Y: 116 · 0.72983^(1/3) − 16 is 88.44, and the Hunter lightness below is 100 ·
    // √0.72983 = 85.43.
    EXPECT_THAT(ColorOf(light, CIELab, asked), IsNear({88.44f, 0, 0}));
    EXPECT_THAT(ColorOf(light, HunterLab, asked), IsNear({85.43f, 0, 0}));
    EXPECT_THAT(ColorOf(light, RxRyRz, asked), IsNear({72.983f, 72.983f, 72.983f}));

    // The result reports the illumination and filter of the measurement but the white base that
    // was asked for, although no paper took part in the calculation.
    measured.SetWhiteBase(WhiteBasePaper);
    EXPECT_EQ(OstralService::GetVector(light, asked).GetMeasureConditions(), measured);

    // The blue lobe cancels for a flat spectrum, so it takes a coloured one to show its scale.
    CVMeasureConditions equalEnergy;
    equalEnergy.SetUserdefinedIllumination(Flat(1));
    // A flat emission of 1 gives Y = 72.983 where a reflectance of 1 gives 100, so the ramp is
    // scaled by 0.72983 to reach the same colour under an equal-energy illumination.
    const Components lit = ColorOf(Ramp(0.1f * 0.72983f, 0.02f * 0.72983f), RxRyRz, equalEnergy);
    EXPECT_THAT(ColorOf(Ramp(0.1f, 0.02f, measured), RxRyRz), IsNear(lit));
}

// With X + Y + Z = 0 the chromaticity would be 0 / 0, so a substitute has to stand in. CIExyY and
// CIELuv take that of a grey under the illuminant, here D65, and the uvY spaces that of equal
// energy, x = y = 1/3, which is u = 4/19 and v = 6/19.
TEST_F(Colorimetry, BlackHasTheChromaticityOfGreyOrOfEqualEnergy) {
    EXPECT_THAT(ColorOf(Flat(0), CIExyY), IsNear({0.3127f, 0.3290f, 0}, 1e-4f));
    EXPECT_THAT(ColorOf(Flat(0), CIELuv), IsNear({0, 0.1978f, 0.4683f}, 1e-4f));
    EXPECT_THAT(ColorOf(Flat(0), CIEuvY1960), IsNear({4.0f / 19, 6.0f / 19, 0}, 1e-6f));
    // A luminance of 0 makes the colour black whatever its x and y say, so 0.6 and 0.3 are
    // ignored.
    EXPECT_THAT(Convert({0.6f, 0.3f, 0}, CIExyY, CIEuvY1976), IsNear({4.0f / 19, 9.0f / 19, 0}, 1e-6f));
    // The grey that black borrows from depends on the paper under this white base, and no paper is
    // set.
    EXPECT_NO_RESULT(Convert({0, 0, 0}, CIEXYZ, CIExyY, OnPaper()));

    // The second spectrum falls slightly below zero, where the square root of Y in Hunter Lab
    // would be undefined. Its lightness stops at 0.001 instead, with a and b at 0.
    for (const CVSpectrum& black : {Flat(0), Ramp(0.0f, -1e-4f)}) {
        EXPECT_THAT(ColorOf(black, HunterLab), IsNear({0.001f, 0, 0}, 1e-7f));
        EXPECT_NEAR(ColorOf(black, CIELab)[0], 0, 1e-6);
    }
}

TEST_F(Colorimetry, OnlyWhiteBasePaperDividesByThePaper) {
    SetPaper(Ramp());
    // The sample is half the paper in every band, so the result is half the D65 white: 95.047 / 2,
    // 100 / 2 and 108.883 / 2.
    EXPECT_THAT(ColorOf(Ramp(0.05f, 0.01f), CIEXYZ, OnPaper()), IsNear({47.524f, 50, 54.442f}));
    for (const CVWhiteBaseTYPE base : {WhiteBaseAbsolute, WhiteBaseAutomatic}) {
        CVMeasureConditions conditions;
        conditions.SetWhiteBase(base);
        EXPECT_THAT(ColorOf(Ramp(), CIEXYZ, conditions), IsNear({45.006f, 45.356f, 27.349f}));
    }
}

TEST_F(Colorimetry, AMissingOrBlackPaperDividesNothing) {
    // Run once for each state of the paper: none, a default sample, and a black one. The refused
    // divisions must leave the spectrum as it was, and colours on paper must be refused and not
    // fall back to the undivided spectrum.
    const auto expectNoDivision = [] {
        CVSpectrum spectrum = Ramp();
        EXPECT_FALSE(BaseCalculator::IsPaperWhiteValid({}));
        EXPECT_FALSE(BaseCalculator::GetSpecBasedToPapWhite(spectrum));
        EXPECT_FALSE(BaseCalculator::GetSpecBasedToPapWhite({}, spectrum.Values().data()));
        EXPECT_EQ(spectrum, Ramp());
        for (const ColorSpace space : kSpaces) {
            EXPECT_NO_RESULT(ColorOf(Ramp(), space, OnPaper()));
        }
    };
    // Holds because the fixture of the test before has cleared the shared paper white.
    EXPECT_THROW(BaseCalculator::GetPaperWhite(), Utilities::Exceptions::NullPointerException);
    expectNoDivision();
    BaseCalculator::SetPaperWhitePointer(std::make_shared<CVSample>());
    expectNoDivision();
    SetPaper(Flat(0));
    expectNoDivision();
}

// The validity check accepts a paper with a single unusable band, so the failure has to show up in
// the calculation. At band 35 the ramp is 0.8, and 0.8 / 0 is infinite. A refused calculation
// returns false and leaves the output, conditions included, untouched.
TEST_F(Colorimetry, APaperWithAHoleGivesNoColor) {
    for (const float hole : {0.0f, kNaN}) {
        CVSpectrum paper = Flat(0.9f);
        paper[35] = hole;
        SetPaper(paper);
        const CVColorVector before(1, 2, 3, Under("A"));
        CVColorVector result = before;
        EXPECT_TRUE(BaseCalculator::IsPaperWhiteValid({}));
        EXPECT_FALSE(OstralCalculator::GetVector_CIEXYZ(Ramp(), OnPaper(), result));
        EXPECT_EQ(result, before);
    }
}

TEST_F(Colorimetry, ColorsBeyondSinglePrecisionAreRefused) {
    for (const ColorSpace space : kSpaces) {
        // Y would be 100 · 1e38, beyond the largest float of about 3.4e38.
        EXPECT_NO_RESULT(ColorOf(Flat(1e38f), space));
    }
    EXPECT_NO_RESULT(Convert({1e38f, 0, 0}, CIELab, CIEXYZ));
    EXPECT_NO_RESULT(Convert({50, kNaN, 0}, CIELab, RGB));
    EXPECT_NO_RESULT(Convert({kInfinity, 1, 1}, CIEXYZ, RGB));
    // The denominator of u' and v', −2x + 12y + 3, is exactly 0 for x = 1.5 and y = 0.
    EXPECT_NO_RESULT(Convert({1.5f, 0, 1}, CIExyY, CIEuvY1976));

    // Finite colours whose sums overflow, which division would turn into shares of 0.
    for (const ColorSpace space : {CIExyY, CIEuvY1976, CIEuvY1960}) {
        EXPECT_NO_RESULT(Convert({3e38f, 1e38f, 1e38f}, CIEXYZ, space));
    }
    // Here 12y is already 3.6e38, too large for a float, although x and y are finite.
    EXPECT_NO_RESULT(Convert({1e37f, 3e37f, 1}, CIExyY, CIEuvY1976));
    CVSpectrum blue = Flat(0);
    blue[CVSpectrum::GetArrayIndex(440)] = 1e37f;
    // For the flat spectrum X, Y and Z are about 1.14e38, 1.2e38 and 1.31e38. They fit one by one,
    // but their sum of 3.65e38 does not.
    const std::pair<CVSpectrum, ColorSpace> huge[] = {{Flat(1.2e36f), CIExyY}, {blue, CIELuv}};
    for (const auto& color : huge) {
        // Proves that XYZ itself is still representable, so the refusal below comes from the step
        // after it.
        EXPECT_NO_THROW(ColorOf(color.first, CIEXYZ));
        EXPECT_NO_RESULT(ColorOf(color.first, color.second));
    }
}

TEST_F(Colorimetry, LabAndLChAgreeWithLittleCms) {
    const cmsCIEXYZ white{96.422, 100, 82.522};
    // The fixed seed repeats the same colours on every run, so a failure can be reproduced.
    std::mt19937 random(1);
    // Cubed, so that a fifth of the values fall on the straight part of the curve.
    const auto next = [&] { return 100 * std::pow(std::uniform_real_distribution<float>()(random), 3.0f); };
    for (int i = 0; i < 500; ++i) {
        const Components xyz = {next(), next(), next()};
        const cmsCIEXYZ theirXYZ{xyz[0], xyz[1], xyz[2]};
        cmsCIELab theirLab;
        cmsXYZ2Lab(&white, &theirLab, &theirXYZ);
        cmsCIELCh theirLCh;
        cmsLab2LCh(&theirLCh, &theirLab);

        const Components lab = Narrow(theirLab.L, theirLab.a, theirLab.b);
        // ASSERT ends the test at the first mismatch, where EXPECT could report hundreds of them.
        ASSERT_THAT(Convert(xyz, CIEXYZ, CIELab, Under("D50")), IsNear(lab));
        ASSERT_THAT(Convert(lab, CIELab, CIEXYZ, Under("D50")), IsNear(xyz));
        ASSERT_THAT(Convert(lab, CIELab, CIELCh), IsNear(Narrow(theirLCh.L, theirLCh.C, theirLCh.h)));
    }
}

// The hue runs up to 360 and uses that value, not 0, for the positive a axis. A chroma of about
// 1.4e-6 counts as neutral and gets 360 in place of its geometric 45°, while one of 2e-5 keeps its
// own hue of 90°.
TEST_F(Colorimetry, HueIs360OnThePositiveAAxisAndForNeutrals) {
    EXPECT_THAT(Convert({50, 10, 0}, CIELab, CIELCh), ElementsAre(50, 10, 360));
    EXPECT_THAT(Convert({50, 1e-6f, 1e-6f}, CIELab, CIELCh), IsNear({50, 0, 360}));
    EXPECT_THAT(Convert({50, 0, 2e-5f}, CIELab, CIELCh), IsNear({50, 0, 90}));
}

TEST_F(Colorimetry, ConvertingAColorEqualsCalculatingItFromTheSpectrum) {
    const std::pair<ColorSpace, ColorSpace> routes[] = {
        {CIEXYZ, CIELab}, {CIEXYZ, CIExyY},     {CIEXYZ, CIEuvY1960}, {CIEXYZ, CIEuvY1976},
        {CIEXYZ, RGB},    {CIExyY, CIEuvY1960}, {CIExyY, CIEuvY1976}, {CIELab, CIEXYZ},
        {CIELab, CIELCh}, {CIELab, RGB},        {CIELuv, CIELChuv},   {LABcv, LCHcv},
    };
    const CVMeasureConditions conditions = Under("A", ObserverTenDegree);
    for (const auto& [source, target] : routes) {
        const std::string name = In(target).GetMeasureCondition(agColorSpaceKey);
        SCOPED_TRACE(name);
        CVColorVector color = OstralService::GetVector(Ramp(), In(source, conditions));
        // A leftover fourth component must not survive the conversion.
        color[3] = 7;
        const CVColorVector converted = OstralService::GetVector(color, name);
        EXPECT_THAT(ComponentsOf(converted), IsNear(ColorOf(Ramp(), target, conditions), 1e-4f));
        EXPECT_EQ(converted[3], 0);
        // An RGB colour keeps none of the source's illuminant or observer, while the other targets
        // carry them on.
        EXPECT_EQ(converted.GetMeasureConditions(), target == RGB ? In(RGB) : In(target, conditions));
    }
}

TEST_F(Colorimetry, OtherConversionsAreRefusedByName) {
    const CVColorVector inks(std::array{1.0f, 2.0f, 3.0f, 4.0f}, In(CMYK));
    // Asking for the space a colour already has returns it whole, with its fourth component, even
    // for CMYK.
    EXPECT_EQ(OstralService::GetVector(inks, "CMYK"), inks);

    const std::string from = "Conversion not supported from ColorSpace ";
    EXPECT_FAILURE(OstralService::GetVector(inks, "HSV"), OstralException, from + "CMYK to ColorSpace HSV");
    EXPECT_FAILURE(Convert({}, CIELCh, CIELab), OstralException, from + "CIELCh to ColorSpace CIELab");
    // The message names CIELab although RGB was asked for, because the way to RGB leads through
    // Lab and that step is the one refused.
    EXPECT_FAILURE(Convert({}, CIExyY, RGB), OstralException, from + "CIExyY to ColorSpace CIELab");
}

TEST_F(Colorimetry, RgbCodesAreTruncatedClippedAndNotAdapted) {
    // 255 · v^0.45 is 4.04, 117.9 and 186.7.
    const std::pair<float, float> greys[] = {{-0.1f, 0},   {0, 0},      {0.0001f, 4},
                                             {0.18f, 117}, {0.5f, 186}, {1.5f, 255}};
    for (const auto& [reflectance, code] : greys) {
        EXPECT_THAT(ColorOf(Flat(reflectance), RGB), ElementsAre(code, code, code));
    }
    // The white of D50 is (1.169, 0.976, 0.720) in linear RGB.
    CVColorVector white(0, 0, 0, Under("D50"));
    // The vector is both input and output: its conditions select D50, and it comes back with RGB
    // as its space. Without adaptation to D65 the white stays tinted: 1.169 is clipped to 255, and
    // 255 · 0.720^0.45 = 219.96 is cut to 219.
    EXPECT_TRUE(OstralCalculator::GetVector_RGB(Flat(1), white));
    EXPECT_EQ(white, CVColorVector(255, 252, 219, In(RGB, Under("D50"))));
}

TEST(ColorimetryDeathTest, ColorsCanStillBeCalculatedWhileTheProcessExits) {
    // A fresh process, in which the handler is older than the weights and so runs after their release.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto exitAfterCalculating = [] {
        // The handler ends the process with the calculated Y, 50, as exit code. If it could not
        // calculate, the expected code would not appear. It captures nothing, since atexit takes a
        // plain function pointer.
        std::atexit([] { std::_Exit(static_cast<int>(std::lround(ColorOf(Flat(0.5f), CIEXYZ)[1]))); });
        ColorOf(Ramp(), CIEXYZ);
        std::exit(0);
    };
    EXPECT_EXIT(exitAfterCalculating(), testing::ExitedWithCode(50), "");
}

TEST_F(Colorimetry, TheCvSpaceStretchesLightnessChromaAndHue) {
    const std::pair<CVColorVector, Components> cases[] = {
        {Polar(8, 10, 180), {15.6556f, 11.0860f, 193.4748f}},
        {Polar(20, 50, 270), {38.4800f, 32.3013f, 274.1946f}},
        {Polar(50, 20, 90), {73.7647f, 18.1182f, 114.7317f}},
        {Polar(100, 100, 40), {112.2186f, 48.9148f, 45.5379f}},
    };
    for (const auto& [lab, expected] : cases) {
        EXPECT_THAT(ColorOf(SpectrumOf(lab), LCHcv), IsNear(expected, 0.001f));
    }
    // The rectangular form of the third case: 18.1182 · cos 114.7317° is −7.5801, and the sine
    // gives 16.4563.
    EXPECT_THAT(ColorOf(SpectrumOf(Polar(50, 20, 90)), LABcv),
                IsNear({73.7647f, -7.5801f, 16.4563f}, 0.001f));
}

TEST_F(Colorimetry, ColorsAreNamedByLightnessChromaAndHue) {
    // Many rows come in pairs on either side of a boundary, such as hues 19.5 and 20.5 around 20.
    // They keep some distance from it because the colour passes through a float spectrum and back.
    const std::tuple<float, float, double, const char*> cases[] = {
        {120, 1, 0, "White"},           {81, 6, 50, "White"},           {79, 6, 50, "Gray"},
        {31, 8.7f, 50, "Gray"},         {29, 8.7f, 50, "Black"},        {31, 8.9f, 50, "Brown"},
        {100, 4.9f, 50, "White"},       {100, 5.1f, 50, "Beige"},       {50, 60, 19.5, "Magenta"},
        {50, 60, 20.5, "Red"},          {49, 39, 30, "Brown"},          {51, 39, 30, "Red"},
        {60, 50, 35.5, "Red"},          {60, 50, 36.5, "Brown"},        {60, 71, 44.5, "Red"},
        {60, 71, 45.5, "Orange"},       {64, 69, 60, "Brown"},          {66, 69, 60, "Beige"},
        {70, 80, 79.5, "Orange"},       {70, 80, 80.5, "Yellow"},       {50, 60, 89.5, "Brown"},
        {50, 60, 90.5, "Olive"},        {70, 51, 95, "Yellow"},         {70, 49, 95, "Beige"},
        {70, 60, 108.5, "Yellow"},      {70, 60, 109.5, "YellowGreen"}, {49, 49, 120, "Olive"},
        {51, 49, 133.5, "YellowGreen"}, {50, 40, 134.5, "Green"},       {50, 40, 173.5, "Green"},
        {50, 40, 174.5, "Turquo"},      {50, 40, 209.5, "Turquo"},      {50, 40, 210.5, "Cyan"},
        {50, 40, 259.5, "Cyan"},        {50, 40, 260.5, "Blue"},        {50, 40, 298.5, "Blue"},
        {50, 40, 299.5, "Undefined"},   {50, 40, 333.5, "Undefined"},   {50, 40, 334.5, "Magenta"},
    };
    for (const auto& [lightness, chroma, hue, name] : cases) {
        EXPECT_EQ(OstralService::GetColorType(SpectrumOf(Polar(lightness, chroma, hue))), name)
            << lightness << ' ' << chroma << ' ' << hue;
    }
    EXPECT_EQ(OstralCalculator::GetColorType(CVLab(50, 0, -40, {})), ColorTypeBlue);
    EXPECT_EQ(OstralCalculator::GetColorType(CVLab(200, 0, 0, {})), ColorTypeWhite);
    // Naming does not throw where calculating a colour would: a missing paper, overflow and NaN
    // give Undefined. Real colours can get that name too, such as those of hue 299.5 to 333.5
    // above.
    for (const CVSpectrum& colorless : {Flat(1, OnPaper()), Flat(1e38f), Flat(kNaN)}) {
        EXPECT_EQ(OstralCalculator::GetColorType(colorless), ColorTypeUndefined);
        EXPECT_EQ(OstralService::GetColorType(colorless), "Undefined");
    }
}

}  // namespace
}  // namespace Corvane::Ostral::Internals
