/*
 * Checks which readings of a scan flash recognition assigns to each flash, and the exposure it
 * gives once the ambient light is taken off. One test compares exposures computed from simulated
 * light; the others mostly build scans from bare energies and read each reading's role from the
 * sign of its own band. A slow reference algorithm confirms the extent of flashes in random scans,
 * and the last tests pin down what the output holds after a failure.
 */
#include <algorithm>
#include <limits>
#include <random>
#include <string>

#include <gmock/gmock.h>

#include "DeviceDriver/Generic/Calculation/PatchRecognition/FlashRecognition.h"
#include "DeviceDriver/Generic/Calculation/PatchRecognition/Readings.h"

namespace Corvane::DeviceDriver::Generic::Calculation {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;
using testing::SizeIs;
using Floats = std::vector<float>;

/// Readings of one second with these energies. Each has a band of its own at 1, so that a flash's exposure is
/// positive in the bands of its own readings, and negative in those that gave its ambient light.
std::vector<SpectrumData> WithEnergies(const Floats& energies) {
    // The bands of each reading add up to its energy, with the last band as filler. Energies 9 and
    // 900 give {1, 0, 8} and {0, 1, 899}.
    std::vector<SpectrumData> scan;
    for (std::size_t i = 0; i < energies.size(); ++i) {
        Floats values(energies.size() + 1);
        values[i] = 1.0f;
        values.back() = energies[i] - 1.0f;
        scan.emplace_back(values, 1.0f);
    }
    return scan;
}

class Flash : public testing::Test {
protected:
    bool Recognise(const std::vector<SpectrumData>& scan) { return mRecognition.Execute(scan, mFlashes); }

    /// For each flash, one character a reading: 'F' in the flash, 'a' in its ambient light, else '.'.
    std::vector<std::string> Pictures() const {
        std::vector<std::string> pictures;
        for (const SpectrumData& flash : mFlashes) {
            std::string& picture = pictures.emplace_back();
            for (const float value : flash.LoadData()) {
                picture += value > 0.0f ? 'F' : value < 0.0f ? 'a' : '.';
            }
            // The last band is the filler and stands for no reading.
            picture.pop_back();
        }
        return pictures;
    }

    FlashRecognition mRecognition;
    /// Starts with a stale sample.
    std::vector<SpectrumData> mFlashes{SpectrumData(Floats{7.0f})};
};

TEST_F(Flash, GivesTheExposureOfEachFlashWithoutTheAmbientLight) {
    using namespace Scenes;
    constexpr float kSeconds = 0.005f;
    const Spectrum flashes[] = {Flat(80), Ramp(120, 40)};
    const Stretch quiet{Source(Planck(2856)), 30};
    Sweep sweep = {quiet};
    for (const Spectrum& flash : flashes) {
        // Three readings at full power, and a tail of three that adds as much as 1.5 more.
        sweep.insert(sweep.end(), {{Source(Sum(quiet.scene.light, flash)), 3}, {quiet.scene, 30, 3}});
    }
    // The other readings keep 1 s, so the expected results can only come from the settings of the
    // first. The flash of 80 gives 80 * (3 + 1.5) * 0.005 = 1.8 in each band.
    auto scan = AsScan(ReadingsOf(sweep, 0.02f), 1.0f);
    scan[0].SetIntegrationTime(kSeconds);
    scan[0].SetGain(EMISSION_GAIN_LOW);

    ASSERT_TRUE(Recognise(scan));
    ASSERT_THAT(mFlashes, SizeIs(2));
    for (std::size_t i = 0; i < 2; ++i) {
        const Floats exposure = AtBands(Product(flashes[i], Flat(4.5 * kSeconds)));
        EXPECT_THAT(mFlashes[i].LoadData(), Pointwise(FloatNear(0.002f), exposure));
        EXPECT_EQ(mFlashes[i].GetIntegrationTime(), kSeconds);
        EXPECT_EQ(mFlashes[i].GetGain(), EMISSION_GAIN_LOW);
    }
}

TEST_F(Flash, ReachesFromValleyToValleyAndTakesTheAmbientLightNextToIt) {
    // A flash ends with the first reading of the valley on either side, so it takes just one of
    // 120, 120, 120. In the threshold case, 340 is 330 above the lowest, exactly a third of the
    // range of 990, and starts no flash. With two flashes, the first looks past the second to find
    // three ambient readings after it, but the second does not look back past the first. The
    // sample deviation of 100, 200, 150 is 50; with 199 it is about 49.5, and no flash is found.
    const std::pair<Floats, std::vector<std::string>> cases[] = {
        {{90, 100, 100, 110, 500, 1000, 600, 200, 120, 120, 120}, {"aaFFFFFFFaa"}},
        {{80, 90, 500, 1000, 500, 90, 80, 85}, {"aFFFFFFa"}},
        {{300, 1000, 400, 200, 100, 120, 900, 300, 100, 100}, {"aFFFFFFFFa"}},  // a shared valley
        {{1000, 10, 10, 340, 10}, {"FFaaa"}},                                   // on the threshold
        {{9, 9, 9, 9, 9, 9, 900, 9, 9, 9, 900, 9, 9, 9, 9}, {"..aaaFFFa...aa.", "........aFFFaaa"}},
        {{100, 200, 150}, {"aFF"}},  // a deviation of just 50
        {{100, 199, 150}, {}},
        {{500}, {}},
        {{}, {}},
    };
    for (const auto& [energies, pictures] : cases) {
        EXPECT_TRUE(Recognise(WithEnergies(energies)));
        EXPECT_EQ(Pictures(), pictures);
    }
}

/// The slow way: from each reading above the threshold, over the peak and down to the valley on either side.
std::string GrownFromEachSeed(const Floats& energies) {
    const auto [lowest, highest] = std::ranges::minmax(energies);
    const auto count = std::ssize(energies);
    std::string flags(energies.size(), '.');
    for (std::ptrdiff_t seed = 0; seed < count; ++seed) {
        if (3.0f * (energies[seed] - lowest) <= highest - lowest) {
            continue;
        }
        flags[seed] = 'F';
        for (const int step : {1, -1}) {
            std::ptrdiff_t i = seed + step;
            // Climbing crosses equal readings, but the descent stops at the first one that is not
            // lower. Reading 0 is flagged only if it is a seed itself. In 0, 300, 900, 100, 0, 0
            // only 900 is a seed, and readings 1 to 4 are flagged.
            for (; i > 0 && i < count && energies[i] >= energies[i - step]; i += step) {
                flags[i] = 'F';
            }
            for (; i > 0 && i < count && energies[i] < energies[i - step]; i += step) {
                flags[i] = 'F';
            }
        }
    }
    return flags;
}

TEST_F(Flash, CoversWhatGrowsFromEveryBrightReading) {
    // Repeated levels make plateaus and flat valleys common, and 300 is exactly on the threshold
    // when 900 is the highest.
    constexpr float kLevels[] = {0, 0, 0, 100, 100, 200, 300, 400, 700, 900};
    std::mt19937 generator(1);
    for (int trial = 0; trial < 500; ++trial) {
        Floats energies(16);
        std::ranges::generate(energies, [&] { return kLevels[generator() % std::size(kLevels)]; });
        // The first zero may become a flash's valley; the second is not lower than the first, so
        // it stays out.
        energies.insert(energies.end(), {0, 0});  // so that there is ambient light
        ASSERT_TRUE(Recognise(WithEnergies(energies)));
        std::string flags(energies.size(), '.');
        for (const std::string& picture : Pictures()) {
            std::ranges::transform(picture, flags, flags.begin(),
                                   [](char a, char b) { return a == 'F' ? a : b; });
        }
        ASSERT_EQ(flags, GrownFromEachSeed(energies)) << testing::PrintToString(energies);
    }
}

TEST_F(Flash, FailureLeavesOnlyFinishedFlashes) {
    auto scan = WithEnergies({9, 9, 9, 9, 900, 9, 9, 9, 9, 9, 9, 900, 9, 9});
    // An empty spectrum is refused before the output is touched, so the stale sample survives.
    scan[13] = SpectrumData();
    EXPECT_FALSE(Recognise(scan));
    ASSERT_THAT(mFlashes, SizeIs(1));
    EXPECT_THAT(mFlashes[0].LoadData(), ElementsAre(7.0f));

    // The energy of 9 is plausible, but one band does not match the 15 of the others. The first
    // flash does not need this reading and is kept; the second would take it as ambient light.
    scan[13] = SpectrumData(Floats{9.0f});
    EXPECT_FALSE(Recognise(scan));
    EXPECT_THAT(Pictures(), ElementsAre("aaaFFFaaa....."));

    // No reading is left for the ambient light.
    for (const Floats& energies : {Floats{1000, 500, 10}, Floats{2e6f}}) {
        EXPECT_FALSE(Recognise(WithEnergies(energies)));
        EXPECT_THAT(mFlashes, IsEmpty());
    }
}

TEST_F(Flash, RefusesAReadingThatIsNotFinite) {
    for (const float odd :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        auto scan = WithEnergies({9, 9, 9, 9, 900, 9, 9, 9, 9, 9});
        scan[8].LoadData()[0] = odd;
        EXPECT_FALSE(Recognise(scan));
        ASSERT_THAT(mFlashes, SizeIs(1));
        EXPECT_THAT(mFlashes[0].LoadData(), ElementsAre(7.0f));
    }
}

TEST_F(Flash, NeverGivesAnExposureThatIsNotFinite) {
    auto scan = WithEnergies({9, 9, 9, 9, 900, 9, 9, 9, 9, 9});
    // The energies are still finite here, so unlike a bad reading this fails only after the stale
    // sample is gone.
    scan[0].SetIntegrationTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(Recognise(scan));
    EXPECT_THAT(mFlashes, IsEmpty());

    // Each 3e38 fits a float, but their sum of 6e38 exceeds its maximum of about 3.4e38.
    scan = WithEnergies({9, 9, 9, 9, 3e38f, 3e38f, 9, 9, 9, 9});
    EXPECT_FALSE(Recognise(scan));
    EXPECT_THAT(mFlashes, IsEmpty());
}

}  // namespace
}  // namespace Corvane::DeviceDriver::Generic::Calculation
