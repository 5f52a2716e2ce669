/*
 * Gives a colour one of a fixed set of names from its CIELAB values. Chroma is first held against
 * a limit that depends on lightness: up to it, lightness alone picks the name, above it the hue
 * sector does, and some sectors are split further by lightness and chroma. A spectrum is converted
 * under its own conditions first, and a failed conversion or a non-finite component gives
 * ColorTypeUndefined.
 */
#include <numbers>

#include "Ostral/Internals/Colorimetry/Components.h"
#include "Ostral/Internals/Colorimetry/OstralCalculator.h"

namespace Corvane::Ostral::Internals {
namespace {

/// The chroma up to which a colour counts as neutral. A tint shows sooner in a light one.
float NeutralLimit(double lightness) {
    // The limit falls from 10 at lightness 0 to 7 at 75, where both branches meet, and on to 5 at
    // 100.
    return static_cast<float>(lightness <= 75 ? 10 - 3 * (lightness / 75) : 7 - 2 * (lightness - 75) / 25);
}

/// In whole degrees from 0 to 360, rounded towards the a axis.
int WholeHue(float a, float b) {
    // Avoids dividing by zero. A colour with both axes at 0 has been named as neutral before this
    // is called.
    if (a == 0.0f) {
        return b > 0.0f ? 90 : 270;
    }
    // The cast cuts towards 0, and the half turn or full turn is added afterwards. So (-10, 1)
    // gives -5.7, then -5, then 175, and (10, -1) gives 355.
    const auto angle =
        static_cast<int>(static_cast<float>(std::atan(double{b / a})) * (180 / std::numbers::pi));
    if (a < 0.0f) {
        return angle + 180;
    }
    return b < 0.0f ? angle + 360 : angle;
}

ColorType Neutral(float lightness) {
    // The bounds are exclusive: exactly 80 is still grey and exactly 30 is black.
    if (lightness > 80.0f || lightness < 0.0f) {
        return ColorTypeWhite;
    }
    return lightness > 30.0f ? ColorTypeGray : ColorTypeBlack;
}

ColorType Reddish(float lightness, float chroma, int hue) {
    // At lightness 60 and chroma 50, hue 40 is brown but hue 30 is red.
    const bool dull =
        (chroma < 40.0f && lightness < 50.0f) || (chroma < 55.0f && lightness < 65.0f && hue >= 36);
    return dull ? ColorTypeBrown : ColorTypeRed;
}

ColorType Orangey(float lightness, float chroma) {
    if (chroma >= 70.0f) {
        return ColorTypeOrange;
    }
    return lightness >= 65.0f ? ColorTypeBeige : ColorTypeBrown;
}

ColorType Yellowish(float lightness, float chroma, int hue) {
    if (chroma < 70.0f && lightness < 65.0f) {
        return hue >= 90 ? ColorTypeOlive : ColorTypeBrown;
    }
    return chroma < 50.0f ? ColorTypeBeige : ColorTypeYellow;
}

ColorType Chromatic(float lightness, float chroma, int hue) {
    // Each sector ends where the one before it in the list begins.
    const std::pair<int, ColorType> sectors[] = {
        {335, ColorTypeMagenta},
        {300, ColorTypeViolet},
        {260, ColorTypeBlue},
        {210, ColorTypeCyan},
        {175, ColorTypeTurquoise},
        {135, ColorTypeGreen},
        {110, chroma < 50.0f && lightness < 50.0f ? ColorTypeOlive : ColorTypeYellowGreen},
        {80, Yellowish(lightness, chroma, hue)},
        {45, Orangey(lightness, chroma)},
        {20, Reddish(lightness, chroma, hue)},
    };
    // The first match wins, so the list must stay in descending order.
    for (const auto& [firstHue, type] : sectors) {
        if (hue >= firstHue) {
            return type;
        }
    }
    // Hues below 20 continue the sector that starts at 335, across 360.
    return ColorTypeMagenta;
}

}  // namespace

ColorType OstralCalculator::GetColorType(const CVSpectrum& spectrum) try {
    CVLab lab;
    return GetVector_CIELab(spectrum, spectrum.GetMeasureConditions(), lab) ? GetColorType(lab)
                                                                            : ColorTypeUndefined;
}
OPERATION_BOUNDARY("OstralCalculator")

ColorType OstralCalculator::GetColorType(const CVLab& lab) {
    if (!IsFinite(ComponentsOf(lab))) {
        return ColorTypeUndefined;
    }
    const float chroma = Chroma(lab);
    // Far above white the limit turns negative.
    if (chroma == 0.0f || chroma <= NeutralLimit(lab[0])) {
        return Neutral(lab[0]);
    }
    return Chromatic(lab[0], chroma, WholeHue(lab[1], lab[2]));
}

}  // namespace Corvane::Ostral::Internals
