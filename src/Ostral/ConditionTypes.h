#pragma once

#include <cstdint>

// The measure conditions as calculations see them. Their texts are in Vocabulary.h.

namespace Corvane::Ostral {

enum CVIlluminationTYPE : std::int32_t {
    IlluminationUndefined = -1,
    IlluminationA,
    IlluminationB,
    IlluminationC,
    IlluminationD75,
    IlluminationD65,
    IlluminationD55,
    IlluminationD50,
    IlluminationDxx,  ///< daylight of a given colour temperature
    IlluminationF2,
    IlluminationF7,
    IlluminationF11,
    IlluminationFxx,          ///< the fluorescent lamp of a given number
    IlluminationUserdefined,  ///< the spectrum that the conditions carry
    IlluminationEmission,     ///< none: the sample is itself a light
    // The daylight basis functions, from which IlluminationDxx is made. They have no text.
    IlluminationDS0,
    IlluminationDS1,
    IlluminationDS2,
};

enum CVObserverTYPE : std::int32_t { ObserverUndefined = -1, ObserverTwoDegree, ObserverTenDegree };

enum CVWhiteBaseTYPE : std::int32_t {
    WhiteBaseUndefined = -1,
    WhiteBaseAbsolute,
    WhiteBasePaper,
    WhiteBaseAutomatic,
};

enum CVDensityStdTYPE : std::int32_t {
    DensityStdUndefined = -1,
    DensityStdDIN,
    DensityStdDINNB,
    DensityStdANSIA,
    DensityStdANSIE,
    DensityStdANSII,
    DensityStdANSIT,
    DensityStdSPI,
    DensityStdUser,
};

/// Which density is reported. The first four modes have the numbers of their channels.
enum DensityFilterModeTYPE : std::int32_t {
    DensityFilterModeUndefined = -1,
    DensityFilterModeBlack,
    DensityFilterModeCyan,
    DensityFilterModeMagenta,
    DensityFilterModeYellow,
    DensityFilterModeMax,   ///< the highest spectral density
    DensityFilterModeAuto,  ///< the channel that suits the sample
};

/// A density channel. Black is the visual density.
enum CVDensFilterTYPE : std::int32_t {
    DensFilterUndefined = -1,
    DensFilterBlack,
    DensFilterCyan,
    DensFilterMagenta,
    DensFilterYellow,
};

/// The filter in the instrument's light path. The numbers are the rows of the density calibration.
enum CVPhysicalFilterTYPE : std::int32_t {
    PhysicalFilterUndefined = 0,
    PhysicalFilterNo,
    PhysicalFilterPol,
    PhysicalFilterD65,
    PhysicalFilterUVCut,
    PhysicalFilterLastSelectable,
    PhysicalFilterCustom = 10,
    PhysicalFilterCalCheck,
    PhysicalFilterND0,
};

// Each enumerator of these three is the position of its text in the key's value list.

enum class ColorSpace : std::uint8_t {
    CIELab,
    CIELCh,
    CIELuv,
    CIELChuv,
    CIEuvY1960,
    CIEuvY1976,
    CIEXYZ,
    CIExyY,
    HunterLab,
    RxRyRz,
    LABcv,
    LCHcv,
    RGB,
    CMYK,
    Undefined,
};

enum class DeltaEFormula : std::uint8_t { CIELab, CIELuv, LABcv, FMCII, CMC, CIE94, CIE2000, Undefined };

enum class VectorKind : std::uint8_t { Absolute, Delta, Undefined };

}  // namespace Corvane::Ostral
