#pragma once

#include "Ostral/CVColorVector.h"
#include "Ostral/CVSpectrum.h"

namespace Corvane::Ostral::Internals {

// Of components 0 and 1, which are u and v in a CIEuvY1960 vector.
double VecLengthSqr(const CVColorVector& vector);
double VecLength(const CVColorVector& vector);

/// -1 below 0, otherwise 1.
constexpr int SignOfDouble(double value) {
    return value < 0.0 ? -1 : 1;
}

/// The correlated colour temperature (CIE 15): that of the Planckian radiator nearest to a light in the 1960
/// UCS diagram. Temperatures are in kelvins.
class ColorTemperature {
public:
    static constexpr float kNone = -1.0f;

    /// A whole number from 250 to 999950, under the spectrum's own conditions. `kNone` for a spectrum without
    /// light or without a colour, and for one that lies beyond the ends of that range.
    static float GetColorTemperature(const CVSpectrum& spectrum);

    /// Spectral radiance in W/(sr·m³), marked "Emission". Throws `OstralException` unless above 0 K.
    static CVSpectrum GetPlanckRadiator(float temperature, const CVMeasureConditions& conditions);

    /// The radiator's colour at Y = 100; zeros when it is too cold to give any light.
    static CVColorVector GetPlanckRadiatorXYZ(float temperature, const CVMeasureConditions& conditions);

    /// The cosine between the direction of the locus at a temperature and the way from there to the sample,
    /// which changes sign at the sample's own temperature. False when either of the two has no length.
    static bool CalcAngle(float temperature, const CVColorVector& sampleUV,
                          const CVMeasureConditions& conditions, double& cosine);
};

}  // namespace Corvane::Ostral::Internals
