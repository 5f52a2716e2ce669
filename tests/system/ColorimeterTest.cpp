/*
 * Checks a colorimeter's light readings through the library's C interface. For each case the test
 * sets the mode and screen type, prepares the simulated instrument, calibrates, then shows a known
 * light and compares the measured CIEXYZ with it. The cases share one instrument and one library
 * state, so each sets both options before it calibrates.
 */
#include <functional>

#include "system/ShippedLibrary.h"

namespace Testing {
namespace {

using Triple = Colorimeter::Triple;

class ShippedColorimeter : public ShippedLibrary {
protected:
    void SetUp() override {
        mInstrument.SetNoise(0.002);
        Set(QX_KEY_DEVICE_TYPE, QX_DEVICE_COLORIMETER);
    }

    // The base class holds mKernel, so it exists before this initializer runs and outlives the
    // reference.
    Colorimeter& mInstrument = mKernel.Add<Colorimeter>();
};

TEST_F(ShippedColorimeter, ReadsTheTrueLightOfEachScreenAndOfTheRoom) {
    const Triple red{41.2, 21.3, 1.9};
    const Triple grey{38.0, 40.0, 43.6};
    const Triple room{290, 300, 250};
    const struct {
        const char* name;
        const char* mode;
        const char* screen;
        std::function<void(Colorimeter&)> prepare;  // for the calibration
        std::function<void(Colorimeter&)> show;
        Triple truth;
    } kCases[] = {
        {"LCD", QX_MODE_EMISSION, "LCD", &Colorimeter::Cover, [&](Colorimeter& c) { c.ShowLcd(red); }, red},
        {"CRT", QX_MODE_EMISSION, "CRT", [](Colorimeter& c) { c.ShowCrt(Colorimeter::kWhite, 75); },
         [&](Colorimeter& c) { c.ShowCrt(grey, 75); }, grey},
        {"ambient light", QX_MODE_AMBIENT_LIGHT, "LCD", &Colorimeter::Cover,
         [&](Colorimeter& c) { c.ShowAmbient(room); }, room},
    };
    for (const auto& light : kCases) {
        SCOPED_TRACE(light.name);
        Set(QX_KEY_MEASUREMENT_MODE, light.mode);
        Set(QX_KEY_SCREEN_TYPE, light.screen);
        light.prepare(mInstrument);
        ASSERT_EQ(QX_Calibrate(), QX_NoError) << LastError();
        light.show(mInstrument);
        Measure();
        Set(QX_KEY_COLOR_SPACE, "CIEXYZ");
        // The tolerance scales with each component: for red, X may miss 41.2 by 0.412 but Z may
        // miss 1.9 by 0.019.
        EXPECT_THAT(ColourOf(), NearShare(light.truth, 0.01));
    }
}

}  // namespace
}  // namespace Testing
