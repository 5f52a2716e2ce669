#include "Common/VOR/Device/Open.h"

#include "Common/VOR/Device/DeviceOpen.h"
#include "Common/VOR/Device/Initialisation.h"
#include "Common/VOR/Link/Commands.h"

namespace Corvane::VOR {
namespace {

constexpr KindSet kSerialTarvoKinds = KindSet{calTARVO_2, calTARVO_3, calTARVO_4, calTARVO_LCD} | kSolenKinds;
constexpr KindSet kUsbTarvoKinds = kColourKinds | KindSet{calZENDRA};

Result Accept(CALDATA_BLOCK& calData, KindSet kinds) {
    return CloseIfFailed(calData,
                         kinds.Contains(calData.gCalHeader.gCalType) ? VOR_SUCCESS : VORERR_WRONG_TYPE);
}

// Each of these three completes a device-level open, whose result it is given.

Result Initialise(CALDATA_BLOCK& calData, Result opened) {
    VOR_TRY(opened);
    return CloseIfFailed(calData, TarvoInitialize_M(calData));
}

Result InitialiseThenAccept(CALDATA_BLOCK& calData, Result opened, KindSet kinds) {
    VOR_TRY(Initialise(calData, opened));
    return Accept(calData, kinds);
}

Result AcceptThenInitialise(CALDATA_BLOCK& calData, Result opened, KindSet kinds) {
    VOR_TRY(opened);
    return Initialise(calData, Accept(calData, kinds));
}

}  // namespace

Result vorOpenCalibrator_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVersion) {
    return Initialise(calData, TarvoOpen_M(calData, usPort, szVersion));
}

Result vorOpenDevice_M(CALDATA_BLOCK& calData, WhichComm whichcomm, std::uint16_t usPort,
                       CalibratorType& caltype, std::string& szDeviceName, std::string& szVersion) {
    VOR_TRY(Initialise(calData, OpenDeviceAs(calData, whichcomm, usPort, szVersion)));
    szDeviceName.clear();
    caltype = calData.gCalHeader.gCalType;
    return VOR_SUCCESS;
}

Result vorOpenUSBAdapter_M(CALDATA_BLOCK& calData, std::string& szVersion) {
    return Initialise(calData, TarvoOpenUSBAdapter_M(calData, szVersion));
}

Result vorOpenUSBCalibrator_M(CALDATA_BLOCK& calData, std::string& szVersion) {
    return Initialise(calData, TarvoOpenUSBCalibrator_M(calData, szVersion));
}

Result vorOpenSerialRavik_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVersion) {
    return Initialise(calData, RavikOpenSerial_M(calData, usPort, szVersion));
}

Result vorOpenUSBRavik_M(CALDATA_BLOCK& calData, std::string& szVersion) {
    return Initialise(calData, RavikOpenUSB_M(calData, szVersion));
}

Result vorOpenUSBTarvo_M(CALDATA_BLOCK& calData, std::string& szVersion) {
    return InitialiseThenAccept(calData, TarvoOpenUSBCalibrator_M(calData, szVersion), kUsbTarvoKinds);
}

Result vorOpenUSBTarvoEx_M(CALDATA_BLOCK& calData, std::int16_t sEnumDevice, std::string& szVersion) {
    return InitialiseThenAccept(calData, TarvoOpenUSBCalibratorEx_M(calData, sEnumDevice, szVersion),
                                kUsbTarvoKinds);
}

Result vorOpenSerialTarvo_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVersion) {
    return InitialiseThenAccept(calData, TarvoOpen_M(calData, usPort, szVersion), kSerialTarvoKinds);
}

Result vorOpenSerialHxLum_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVersion) {
    return InitialiseThenAccept(calData, TarvoOpen_M(calData, usPort, szVersion), {calHEXAR_LUM});
}

Result vorOpenUSBHxLum_M(CALDATA_BLOCK& calData, std::string& szVersion) {
    return InitialiseThenAccept(calData, TarvoOpenUSBCalibrator_M(calData, szVersion), kThreeRangeKinds);
}

Result vorOpenSerialLCDTarvoLum_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVersion) {
    return AcceptThenInitialise(calData, TarvoOpen_M(calData, usPort, szVersion), {calTARVO_LCD_LUM});
}

Result vorOpenUSBLCDTarvoLum_M(CALDATA_BLOCK& calData, std::int16_t sEnumDevice, std::string& szVersion) {
    return AcceptThenInitialise(calData, TarvoOpenUSBCalibratorEx_M(calData, sEnumDevice, szVersion),
                                {calTARVO_LCD_LUM});
}

Result vorOpenSerialLCDTarvo_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVersion) {
    return AcceptThenInitialise(calData, TarvoOpen_M(calData, usPort, szVersion), {calTARVO_LCD});
}

Result vorOpenUSBLCDTarvo_M(CALDATA_BLOCK& calData, std::int16_t sEnumDevice, std::string& szVersion) {
    return AcceptThenInitialise(calData, TarvoOpenUSBCalibratorEx_M(calData, sEnumDevice, szVersion),
                                {calTARVO_LCD});
}

Result vorOpenExistingSerialTarvo_M(CALDATA_BLOCK& calData, PortHandle hPort, std::string& szVersion) {
    return InitialiseThenAccept(calData, TarvoOpenExistingDevice_M(calData, hPort, szVersion),
                                kSerialTarvoKinds);
}

Result vorOpenExistingSerialHxLum_M(CALDATA_BLOCK& calData, PortHandle hPort, std::string& szVersion) {
    return InitialiseThenAccept(calData, TarvoOpenExistingDevice_M(calData, hPort, szVersion),
                                {calHEXAR_LUM});
}

Result vorCloseExistingCalibrator_M(CALDATA_BLOCK& calData) {
    VOR_TRY(RequireOpen(calData));
    return TarvoExistingClose_M(calData);
}

Result vorCloseCalibrator_M(CALDATA_BLOCK& calData) {
    VOR_TRY(RequireOpen(calData));
    return TarvoClose_M(calData);
}

Result vorCloseSerialTarvo_M(CALDATA_BLOCK& calData) {
    return kSerialTarvoKinds.Contains(calData.gCalHeader.gCalType) ? TarvoClose_M(calData) : VORERR_NOT_OPEN;
}

Result vorCloseRavik_M(CALDATA_BLOCK& calData) {
    constexpr KindSet kKinds{calRAVIK, calRAVIK_PLUS};
    return kKinds.Contains(calData.gCalHeader.gCalType) ? RavikClose_M(calData) : VORERR_NOT_OPEN;
}

}  // namespace Corvane::VOR
