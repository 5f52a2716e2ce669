/*
 * Defines the texts that select how a colour is calculated: a key for each condition, the values
 * it can take, and arrays that gather the values on offer. SupportedValues.cpp registers these
 * arrays under their keys and cuts each at its terminator with GetArrayLength. The element name
 * arrays at the end serve CVMeasureConditions::GetElementName, which finds one through the colour
 * space and picks a name by position. So the spelling of a text, the order within an array and the
 * closing entry all matter to code elsewhere.
 */
#pragma once

#include <cstddef>
#include <string_view>

// The keys and values of the measure conditions, as hosts write them. They are compared byte for byte.

namespace Corvane::Ostral {

/// The text of an unset value, and the last entry of every list.
inline constexpr std::string_view agUndefined = "Undefined";

/// The number of entries before "Undefined".
constexpr std::size_t GetArrayLength(const std::string_view* values) {
    // The end is found by text alone, so `ygObserverValues` gives 2. An array without "Undefined"
    // would be read past its end, and one with it in the middle would lose the entries that
    // follow.
    std::size_t length = 0;
    while (values[length] != agUndefined) {
        ++length;
    }
    return length;
}

// A key is one of these categories, a point and a name.
inline constexpr std::string_view agPhysical = "Physical";
inline constexpr std::string_view agColorimetric = "Colorimetric";
// Also the prefix under which the element names are registered, as in
// "ColorSpaceDescription.CIELab". The keys below spell their category out instead of using these
// constants, so a renamed category has to be changed in both places.
inline constexpr std::string_view agColorSpaceDescription = "ColorSpaceDescription";

inline constexpr std::string_view agIlluminationKey = "Colorimetric.Illumination";
inline constexpr std::string_view agIlluminationA = "A";
inline constexpr std::string_view agIlluminationB = "B";
inline constexpr std::string_view agIlluminationC = "C";
inline constexpr std::string_view agIlluminationD50 = "D50";
inline constexpr std::string_view agIlluminationD55 = "D55";
inline constexpr std::string_view agIlluminationD65 = "D65";
inline constexpr std::string_view agIlluminationD75 = "D75";
// A comparison for equality with this constant misses "Dxx, Temperature:6000"; such a value can
// only be recognised by its beginning.
inline constexpr std::string_view agIlluminationDxx = "Dxx";
// Matches "F4" only as a prefix. No other illumination here begins with F.
inline constexpr std::string_view agIlluminationFxx = "F";
inline constexpr std::string_view agIlluminationUserdefined = "Userdefined";
// The same text as agSpectrumEmission, which belongs to another key. This one is a choice of
// illumination, that one a property of the spectrum.
inline constexpr std::string_view agIlluminationEmission = "Emission";
/// "Dxx" and "F" stand for texts that end in a number, such as "Dxx, Temperature:6000" and "F4".
inline constexpr std::string_view ygIlluminationValues[] = {
    agIlluminationA,   agIlluminationB,           agIlluminationC,        agIlluminationD50,
    agIlluminationD55, agIlluminationD65,         agIlluminationD75,      agIlluminationDxx,
    agIlluminationFxx, agIlluminationUserdefined, agIlluminationEmission, agUndefined};

// The CIE standard observers: colour matching functions for a field of view of 2 degrees (1931) or
// 10 degrees (1964). Colours calculated for different observers are not comparable.
inline constexpr std::string_view agObserverKey = "Colorimetric.Observer";
inline constexpr std::string_view agObserverTwoDegree = "TwoDegree";
inline constexpr std::string_view agObserverTenDegree = "TenDegree";
inline constexpr std::string_view ygObserverValues[] = {agObserverTwoDegree, agObserverTenDegree,
                                                        agUndefined};

inline constexpr std::string_view agWhiteBaseKey = "Colorimetric.WhiteBase";
inline constexpr std::string_view agWhiteBaseAbsolute = "Absolute";
inline constexpr std::string_view agWhiteBasePaper = "Paper";
inline constexpr std::string_view agWhiteBaseAutomatic = "Automatic";
inline constexpr std::string_view ygWhiteBaseValues[] = {agWhiteBaseAbsolute, agWhiteBasePaper,
                                                         agWhiteBaseAutomatic, agUndefined};

inline constexpr std::string_view agDensityStandardKey = "Colorimetric.DensityStandard";
inline constexpr std::string_view agDensityStandardDIN = "DIN";
inline constexpr std::string_view agDensityStandardDINNB = "DINNB";
inline constexpr std::string_view agDensityStandardANSIA = "ANSIA";
// GetSupportedValues returns six density standards, while eight constants are defined here. Code
// that has to handle every accepted standard must therefore go by the constants and not by the
// list.
inline constexpr std::string_view agDensityStandardANSIE = "ANSIE";
inline constexpr std::string_view agDensityStandardANSII = "ANSII";
inline constexpr std::string_view agDensityStandardANSIT = "ANSIT";
inline constexpr std::string_view agDensityStandardSPI = "SPI";
inline constexpr std::string_view agDensityStandardUser = "User";
/// "ANSIE" and "ANSII" are accepted, but not offered.
inline constexpr std::string_view ygDensityStandardValues[] = {agDensityStandardDIN,
                                                               agDensityStandardDINNB,
                                                               agDensityStandardANSIA,
                                                               agDensityStandardANSIT,
                                                               agDensityStandardSPI,
                                                               agDensityStandardUser,
                                                               agUndefined};

inline constexpr std::string_view agDensityFilterModeKey = "Colorimetric.DensityFilterMode";
inline constexpr std::string_view agDensityFilterModeBlack = "Black";
inline constexpr std::string_view agDensityFilterModeCyan = "Cyan";
inline constexpr std::string_view agDensityFilterModeMagenta = "Magenta";
inline constexpr std::string_view agDensityFilterModeYellow = "Yellow";
inline constexpr std::string_view agDensityFilterModeMax = "Max";
inline constexpr std::string_view agDensityFilterModeAuto = "Auto";
// The order is visible to hosts: GetSupportedValues returns the texts just as they stand here,
// "Black" first and "Auto" last.
inline constexpr std::string_view ygDensityFilterModeValues[] = {agDensityFilterModeBlack,
                                                                 agDensityFilterModeCyan,
                                                                 agDensityFilterModeMagenta,
                                                                 agDensityFilterModeYellow,
                                                                 agDensityFilterModeMax,
                                                                 agDensityFilterModeAuto,
                                                                 agUndefined};

inline constexpr std::string_view agFilterKey = "Physical.Filter";
inline constexpr std::string_view agFilterNo = "No";
inline constexpr std::string_view agFilterPol = "Polarizer";
// Equal to agIlluminationD65, so only the key tells this filter from the illuminant.
inline constexpr std::string_view agFilterD65 = "D65";
inline constexpr std::string_view agFilterUVCut = "UVCut";
inline constexpr std::string_view agFilterLastSelectable = "LastSelectable";
inline constexpr std::string_view agFilterCustom = "Custom";
inline constexpr std::string_view agFilterCalCheck = "CalibrationCheck";
inline constexpr std::string_view agFilterND0 = "ND0";
/// "LastSelectable" is accepted, but not offered.
inline constexpr std::string_view ygFilterValues[] = {agFilterNo,  agFilterPol,    agFilterUVCut,
                                                      agFilterD65, agFilterCustom, agFilterCalCheck,
                                                      agFilterND0, agUndefined};

inline constexpr std::string_view agNumberOfDataPointsSpectrumKey = "Physical.NumberOfDataPointsSpectrum";
// kNrOfDataPoints as text. It follows from the two limits below: 380 to 730 nm in steps of 10 nm
// is 350 / 10 + 1 = 36 points. A change of the grid has to reach all three texts.
inline constexpr std::string_view ag36DataPoints = "36";
inline constexpr std::string_view ygNumberOfDataPointsSpectrumValues[] = {ag36DataPoints, agUndefined};

inline constexpr std::string_view agWavelengthSpectrumMaxKey = "Physical.WavelengthSpectrumMax";
// kMaxWavelength with its unit, written without a space, so "730" and "730 nm" are both different
// values.
inline constexpr std::string_view agWavelength730 = "730nm";
inline constexpr std::string_view ygWavelengthSpectrumMaxValues[] = {agWavelength730, agUndefined};

inline constexpr std::string_view agWavelengthSpectrumMinKey = "Physical.WavelengthSpectrumMin";
inline constexpr std::string_view agWavelength380 = "380nm";
inline constexpr std::string_view ygWavelengthSpectrumMinValues[] = {agWavelength380, agUndefined};

inline constexpr std::string_view agSpectrumTypeKey = "Physical.SpectrumType";
inline constexpr std::string_view agSpectrumRemission = "Remission";
inline constexpr std::string_view agSpectrumEmission = "Emission";
inline constexpr std::string_view agSpectrumTransmission = "Transmission";
inline constexpr std::string_view agSpectrumAmbientLight = "AmbientLight";
inline constexpr std::string_view agSpectrumFlash = "Flash";
inline constexpr std::string_view ygSpectrumTypeValues[] = {agSpectrumRemission,    agSpectrumEmission,
                                                            agSpectrumTransmission, agSpectrumAmbientLight,
                                                            agSpectrumFlash,        agUndefined};

// Decides how the components of a vector are read, and its value completes the key under which
// GetElementName finds their names.
inline constexpr std::string_view agColorSpaceKey = "ColorSpaceDescription.Type";
inline constexpr std::string_view agColorSpaceCIELab = "CIELab";
inline constexpr std::string_view agColorSpaceCIELCh = "CIELCh";
inline constexpr std::string_view agColorSpaceCIELuv = "CIELuv";
inline constexpr std::string_view agColorSpaceCIELChuv = "CIELChuv";
inline constexpr std::string_view agColorSpaceCIEuvY1960 = "CIEuvY1960";
inline constexpr std::string_view agColorSpaceCIEuvY1976 = "CIEuvY1976";
inline constexpr std::string_view agColorSpaceCIEXYZ = "CIEXYZ";
inline constexpr std::string_view agColorSpaceCIExyY = "CIExyY";
inline constexpr std::string_view agColorSpaceHunterLab = "HunterLab";
inline constexpr std::string_view agColorSpaceRxRyRz = "RxRyRz";
inline constexpr std::string_view agColorSpaceLABcv = "LABcv";
inline constexpr std::string_view agColorSpaceLCHcv = "LCHcv";
inline constexpr std::string_view agColorSpaceRGB = "RGB";
// The only space here with four components, and one that OstralService cannot calculate from a
// spectrum.
inline constexpr std::string_view agColorSpaceCMYK = "CMYK";
// A new space needs more than an entry here: an array of element names below and a row in
// kElementNamesByColorSpace. Without the row it would be offered to hosts, yet its components
// would have no names.
inline constexpr std::string_view ygColorSpaceValues[] = {
    agColorSpaceCIELab,     agColorSpaceCIELCh,     agColorSpaceCIELuv, agColorSpaceCIELChuv,
    agColorSpaceCIEuvY1960, agColorSpaceCIEuvY1976, agColorSpaceCIEXYZ, agColorSpaceCIExyY,
    agColorSpaceHunterLab,  agColorSpaceRxRyRz,     agColorSpaceLABcv,  agColorSpaceLCHcv,
    agColorSpaceRGB,        agColorSpaceCMYK,       agUndefined};

inline constexpr std::string_view agAbsoluteOrDeltaVectorKey = "ColorSpaceDescription.AbsoluteOrDeltaVector";
inline constexpr std::string_view agAbsoluteVector = "AbsoluteVector";
inline constexpr std::string_view agDeltaVector = "DeltaVector";
inline constexpr std::string_view ygAbsoluteOrDeltaVectorValues[] = {agAbsoluteVector, agDeltaVector,
                                                                     agUndefined};

inline constexpr std::string_view agDeltaEFormulaKey = "ColorSpaceDescription.DeltaEFormula";
// Formulas named after a space reuse its text: this one, "CIELuv" and "LABcv" equal entries of the
// colour spaces, so the key has to say whether a space or a formula is meant.
inline constexpr std::string_view agDeltaEFormulaCIELab = "CIELab";
inline constexpr std::string_view agDeltaEFormulaCIELuv = "CIELuv";
inline constexpr std::string_view agDeltaEFormulaLABcv = "LABcv";
// This formula, "CIELuv" and "LABcv" are for comparing spectra; the GetDeltaE for two colours does
// not take them.
inline constexpr std::string_view agDeltaEFormulaFMCII = "FMCII";
inline constexpr std::string_view agDeltaEFormulaCMC = "CMC";
// CIE94, written as bare digits; "CIE94" or "1994" would not match.
inline constexpr std::string_view agDeltaEFormula94 = "94";
inline constexpr std::string_view agDeltaEFormula2000 = "2000";
inline constexpr std::string_view ygDeltaEFormulaValues[] = {
    agDeltaEFormulaCIELab, agDeltaEFormulaCIELuv, agDeltaEFormulaLABcv, agDeltaEFormulaFMCII,
    agDeltaEFormulaCMC,    agDeltaEFormula94,     agDeltaEFormula2000,  agUndefined};

// The components of each colour space: their names in an absolute vector, then in a delta vector.
inline constexpr std::string_view ygElementNamesCIELab[] = {"L*",       "a*",       "b*",       "delta L*",
                                                            "delta a*", "delta b*", agUndefined};
// The hue changes its meaning between the halves: "h*" is an angle, while "delta H*" is the CIE
// hue difference, a length in the same units as delta L* and delta C*. It is not the difference of
// two angles.
inline constexpr std::string_view ygElementNamesCIELCh[] = {"L*",       "C*",       "h*",       "delta L*",
                                                            "delta C*", "delta H*", agUndefined};
inline constexpr std::string_view ygElementNamesCIELuv[] = {"L",        "u*",       "v*",       "delta L",
                                                            "delta u*", "delta v*", agUndefined};
inline constexpr std::string_view ygElementNamesCIELChuv[] = {"L",       "C",       "h",        "delta L",
                                                              "delta C", "delta H", agUndefined};
// The third component is called Y in the first half and L in the second, so a delta name cannot be
// made by putting "delta " before the absolute one.
inline constexpr std::string_view ygElementNamesCIEuvY1960[] = {
    "u' 1960", "v' 1960", "Y 1960", "delta u' 1960", "delta v' 1960", "delta L 1960", agUndefined};
inline constexpr std::string_view ygElementNamesCIEuvY1976[] = {
    "u' 1976", "v' 1976", "Y 1976", "delta u' 1976", "delta v' 1976", "delta L 1976", agUndefined};
inline constexpr std::string_view ygElementNamesCIEXYZ[] = {"X",       "Y",       "Z",        "delta X",
                                                            "delta Y", "delta Z", agUndefined};
// Case carries meaning: "y" is a chromaticity coordinate and "Y" the luminance component, so a
// search that ignored case would confuse entries 1 and 2, and likewise 4 and 5.
inline constexpr std::string_view ygElementNamesCIExyY[] = {"x",       "y",       "Y",        "delta x",
                                                            "delta y", "delta Y", agUndefined};
inline constexpr std::string_view ygElementNamesHunterLab[] = {
    "L(l)", "a(l)", "b(l)", "delta L(l)", "delta a(l)", "delta b(l)", agUndefined};
inline constexpr std::string_view ygElementNamesRxRyRz[] = {"Rx",       "Ry",       "Rz",       "delta Rx",
                                                            "delta Ry", "delta Rz", agUndefined};
inline constexpr std::string_view ygElementNamesLABcv[] = {
    "L(cv)", "a(cv)", "b(cv)", "delta L(cv)", "delta a(cv)", "delta b(cv)", agUndefined};
inline constexpr std::string_view ygElementNamesLCHcv[] = {
    "L(cv)", "C(cv)", "h(cv)", "delta L(cv)", "delta C(cv)", "delta H(cv)", agUndefined};
inline constexpr std::string_view ygElementNamesRGB[] = {"R",       "G",       "B",        "delta R",
                                                         "delta G", "delta B", agUndefined};
// Eight names where the other spaces have six. GetElementName halves the length of the list, so
// component 3 of a delta vector is entry 4 + 3 = 7, "delta K".
inline constexpr std::string_view ygElementNamesCMYK[] = {
    "C", "M", "Y", "K", "delta C", "delta M", "delta Y", "delta K", agUndefined};

}  // namespace Corvane::Ostral
