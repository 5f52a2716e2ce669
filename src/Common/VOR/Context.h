#pragma once

#include "Common/VOR/Kinds.h"
#include "Common/VOR/Results.h"
#include "Common/VOR/Types.h"

// The display-colorimeter toolkit. An operation `X_M` works on the context block that it is given, and its
// twin `X` on `allocatedBlock`. Outputs are written only on success unless an operation says otherwise.
//
// There is one USB connection in the process, so at most one block is open. Nothing here takes a lock: one
// thread at a time. No state has a destructor, so the toolkit still works during exit and unloading.
namespace Corvane::VOR {

// The bits of `usITStatusFlag`.
inline constexpr std::uint16_t kIntTimeSynchronised = 1;  ///< It spans `usPeriods` refresh periods.
inline constexpr std::uint16_t kRefreshMeasured = 2;      ///< The last attempt found `dMonFreq`.

inline constexpr std::uint16_t kDefaultRefreshPeriods = 100;
inline constexpr std::uint8_t kLongestTimeOut = 255;

// The values of `usEEPROMState`.
inline constexpr std::uint16_t kEEPROMUsable = 0;
inline constexpr std::uint16_t kEEPROMBlank = 1;
inline constexpr std::uint16_t kEEPROMLacksCalWords = 2;

/// The state of a connection. An instrument has two time bases: it counts a sensor's edges for a number of
/// integration ticks, or counts clock ticks for a number of edges, which is called a period measurement.
struct CalibratorHeader {
    WhichComm gWhichComm = commSERIAL;
    CommStatus gCommStatus = statusCLOSED;
    CalibratorType gCalType = calNO_CALIBRATOR;
    std::int16_t sWhichPort = 0;      ///< Index among the matching USB devices.
    std::int16_t sTarvoVersion = 0;   ///< Firmware number: "4.05" is 405.
    std::int16_t sRavikVersion = 0;   ///< The same, from `RavikDetermineCalibratorType`.
    std::uint16_t usEEPROMState = 0;  ///< Why the initialisation failed.
    bool bNoEEPROM = false;           ///< A `calRAVIK` that answers no EEPROM command.

    // Time bases.
    double dMeasResolution = 0;     ///< Seconds per clock tick; 0 when unknown.
    double dIntTimeResolution = 0;  ///< Seconds per integration tick; 0 when unknown.
    std::uint32_t ulCurrentIntTime =
        0;                        ///< Integration ticks as the instrument reports them; 0 when unknown.
    double dLCDPeriodTarget = 0;  ///< Clock ticks that a period measurement aims to last.

    // Synchronisation.
    double dMonFreq = 0;          ///< The last refresh frequency found, in Hz.
    std::uint16_t usPeriods = 0;  ///< Refresh periods per integration.
    std::uint16_t usITStatusFlag = 0;

    // Calibration. A channel value is the number of edges within the channel's calibration time.
    Counts ulCalIntTime{};  ///< The calibration time in integration ticks.
    Vector3 dCalIntTimeSecs{};
    Matrix3 dMatrix{};   ///< The active one, from channel values to XYZ.
    Matrix3 dMatrix2{};  ///< What was last stored into the second slot.
    Matrix3 dAmbientMatrix{};
    which_calibration gWhichCalData = WHICHCAL_CRT;
    double dLumFactor = 0;
    double dMidRangeCalFactor = 0;
    double dHighRangeCalFactor = 0;
    double dLowRangeCalFactor = 0;
    std::array<double, 4> dCRT_RGBLumFactor{};  ///< Of `calCHANNEL_1`.
    std::array<double, 4> dLCD_RGBLumFactor{};  ///< Of `calCHANNEL_1`.
    Vector3 dDarkCurrent{};                     ///< Dark offsets of the period measurements.
    Vector3 dDarkCurrentFactory{};              ///< Reserved.
    Counts ulDarkCurrent{};                     ///< Dark registers of the Solen kinds.
    std::uint8_t ucSolenDataFormat = 0;

    // How many readings are averaged.
    std::int16_t sNumMeasToAvg = 0;
    std::int16_t sNumDarkMeasToAvg = 0;
    std::int16_t sNumMeasForFreq = 0;

    // The last measurement: by counting,
    Counts ulRawData{};
    Vector3 dRGBscaled{};
    PerChannel<std::uint8_t> ucNumCounts{};    ///< Reserved.
    hxlum_gain gWhichGain = HXLUM_HIGH_RANGE;  ///< The range that a three-range meter used.

    // by timing one channel after the other,
    PerChannel<std::uint8_t> ucPerNumCounts{};   ///< Edges.
    PerChannel<std::uint16_t> usPerNumCounts{};  ///< Reserved.
    Counts ulPerRawData{};                       ///< Clock ticks.
    Vector3 dPerRGBscaled{};

    // and by timing all at once.
    PerChannel<std::uint8_t> ucEdgeNumCounts{};   ///< Edges.
    PerChannel<std::uint16_t> usEdgeNumCounts{};  ///< Edges, in the W command set.
    PerChannel<std::uint8_t> ucUnusedEdges{};     ///< Edges that did not come before the time-out.
    std::uint8_t ucTimeOutTicks = 0;
    Counts ulEdgeRawData{};  ///< Half the clock ticks.
    Vector3 dEdgeRGBscaled{};
    Counts ulRawDataSum{};                     ///< Of the progressive measurement.
    PerChannel<std::int16_t> sNumCountsSum{};  ///< Its passes.
    std::int16_t sTargetTimeNumMeas = 0;       ///< The passes of `TarvoMeasureLCDLumEdgeEx`.
};

/// The instrument's EEPROM as parsed. Dates are seconds since 1970.
struct eepromStruct {
    std::uint32_t eeSerialNumber = 0;
    std::array<float, 9> eeMatrix{};        ///< The first slot: LCD, or the user's.
    std::uint16_t eeIntTimeResolution = 0;  ///< Nanoseconds per integration tick.
    std::uint16_t eeCalMonFreq = 0;   ///< In 0.01 Hz. In the compact layout, the calibration time in ticks.
    std::uint16_t eeCalRedCount = 0;  ///< The calibration time in refresh periods.
    std::uint16_t eeCalGreenCount = 0;
    std::uint16_t eeCalBlueCount = 0;
    std::uint32_t eeCalDate = 0;
    std::array<float, 9> eeMatrix2{};  ///< The second slot: CRT, or the factory's.
    std::uint32_t eeCalDate2 = 0;      ///< Erased when the slot is empty.
    float eeMeasResolution = 0;        ///< Seconds per clock tick.
    std::uint32_t eeStationCalibrationDate = 0;
    std::uint8_t eeWhichCalStation = 0;
    PerChannel<float> eeDarkCurrent{};
    std::uint8_t eePodID = 0;  ///< A letter that tells the models of one firmware apart.
    std::uint8_t eeSolenDataFormat = 0;
    std::uint16_t eeEEPROMVersion = 0;  ///< The data version.
    PerChannel<float> eeDarkCurrentFactory{};
    std::array<float, 3> eeAmbientFactors{};  ///< One for each row of the ambient matrix.
};

/// Reserved for debugging.
struct c4TestData {
    std::int32_t lR = 0, lG = 0, lB = 0;
    std::int16_t Rper = 0, Gper = 0, Bper = 0;
    double dR = 0, dG = 0, dB = 0;
};

/// All that is known of one instrument. It owns nothing and may be copied.
struct CALDATA_BLOCK {
    CalibratorHeader gCalHeader;
    eepromStruct gEEPROM;
    c4TestData vorDebugData;

    // Time-outs of a serial line. USB has none to set.
    std::uint8_t gTimoFlag = 0;
    std::uint32_t gTimoLimit = 0;
    std::uint32_t gLastTimoLimit = 0;
};

/// The block of every operation without `_M`.
CALDATA_BLOCK& allocatedBlock();

template <auto kContextForm>
struct OnAllocatedBlock;

template <typename Returned, typename Block, typename... Arguments,
          Returned (*kContextForm)(Block&, Arguments...)>
struct OnAllocatedBlock<kContextForm> {
    static Returned Call(Arguments... arguments) { return kContextForm(allocatedBlock(), arguments...); }
};

/// The function that calls `X_M` with `allocatedBlock` and its own arguments.
template <auto kContextForm>
inline constexpr auto PlainForm = &OnAllocatedBlock<kContextForm>::Call;

/// `VORERR_NOT_OPEN` for a closed block.
Result RequireOpen(const CALDATA_BLOCK& calData);
/// `VORERR_NOT_SUPPORTED` for any other kind.
Result RequireKind(const CALDATA_BLOCK& calData, KindSet kinds);
/// Both, in that order.
Result RequireOpenKind(const CALDATA_BLOCK& calData, KindSet kinds);
/// Both, and then clears the last measurement.
Result BeginMeasurement(CALDATA_BLOCK& calData, KindSet kinds);
/// The same for an operation that sorts out the kinds itself.
Result BeginAnyMeasurement(CALDATA_BLOCK& calData);

/// Clears the last measurement. Calibration, time bases and synchronisation stay.
void TarvoResetCalHeaderMeasData_M(CALDATA_BLOCK& calData);
Result TarvoReturnCalHeader_M(const CALDATA_BLOCK& calData, CalibratorHeader& CalHeader);
Result TarvoReturnEEPROMStructure_M(const CALDATA_BLOCK& calData, eepromStruct& EEStruct);
Result vorGetCaldataBlockAddress(CALDATA_BLOCK*& blockAddress);

inline constexpr auto TarvoResetCalHeaderMeasData = PlainForm<TarvoResetCalHeaderMeasData_M>;
inline constexpr auto TarvoReturnCalHeader = PlainForm<TarvoReturnCalHeader_M>;
inline constexpr auto TarvoReturnEEPROMStructure = PlainForm<TarvoReturnEEPROMStructure_M>;

}  // namespace Corvane::VOR
