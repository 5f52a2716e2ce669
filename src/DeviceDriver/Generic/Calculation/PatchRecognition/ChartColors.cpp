/*
 * Converts spectra to colours under fixed conditions and passes lists of such colours to the
 * progress callback, one component at a time.
 */
#include "DeviceDriver/Generic/Calculation/PatchRecognition/ChartColors.h"

#include "Ostral/OstralService.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

Ostral::CVColorVector GetChartColor(const SpectrumData& reading) {
    using namespace Ostral;
    CVMeasureConditions conditions;
    conditions.SetIllumination(Internals::CVIllumination(IlluminationD50));
    conditions.SetObserver(ObserverTwoDegree);
    conditions.SetWhiteBase(WhiteBaseAbsolute);
    conditions.SetColorSpace(ColorSpace::CIELab);
    conditions.SetDeltaEFormula(DeltaEFormula::CIE2000);
    conditions.SetVectorKind(VectorKind::Absolute);
    return OstralService::GetVector(CVSpectrum(reading.LoadData(), conditions), conditions);
}

void LabLists::Add(const Ostral::CVColorVector& lab) {
    // Components 0, 1 and 2 are L*, a* and b*. The three lists grow together, and Notify relies on
    // that when it uses the length of mL for each.
    mL.push_back(lab[0]);
    mA.push_back(lab[1]);
    mB.push_back(lab[2]);
}

void LabLists::Notify(RC_Key lightness, RC_Key a, RC_Key b) const {
    const auto count = static_cast<unsigned>(mL.size());
    NotifyNewFloatValue(lightness, mL.data(), count);
    NotifyNewFloatValue(a, mA.data(), count);
    NotifyNewFloatValue(b, mB.data(), count);
}

}  // namespace Corvane::DeviceDriver::Generic::Calculation
