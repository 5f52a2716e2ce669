/*
 * Every way of opening that reads a version goes through one helper, which connects and then runs
 * a greeting. The three greetings differ in whether they wait first, how they treat an empty
 * version text, and whether they go on to find the kind. A greeting that fails closes the block
 * again and passes on its own error. Closing acts only on an open block, so it can be repeated.
 */
#include "Common/VOR/Device/DeviceOpen.h"

#include "Common/VOR/Device/Identification.h"
#include "Common/VOR/Link/Commands.h"
#include "Platform/Services.h"

namespace Corvane::VOR {
namespace {

constexpr std::chrono::milliseconds kWakeTime{10};

/// What an open says to the instrument once it is connected.
using Greeting = Result (*)(CALDATA_BLOCK& calData, std::uint16_t port, std::string& version);

// The pause comes before the first command after connecting; a later retry by the caller does not
// repeat it.
Result ReadVersionOnceAwake(CALDATA_BLOCK& calData, std::string& version) {
    Platform::TheClock().SleepFor(kWakeTime);
    return TarvoGetVersionString_M(calData, version);
}

Result Identify(CALDATA_BLOCK& calData, std::uint16_t /*port*/, std::string& version) {
    VOR_TRY(ReadVersionOnceAwake(calData, version));
    // An empty text is no error in itself, so it has to be tested for apart from the result. Over
    // USB the question is put once more, and the second answer goes on to the identification even
    // if it is empty too.
    if (calData.gCalHeader.gWhichComm == commUSB && version.empty()) {
        VOR_TRY(TarvoGetVersionString_M(calData, version));
    }
    return TarvoDetermineCalibratorType_M(calData, version);
}

Result IdentifyAtOnce(CALDATA_BLOCK& calData, std::uint16_t /*port*/, std::string& version) {
    VOR_TRY(TarvoGetVersionString_M(calData, version));
    return TarvoDetermineCalibratorType_M(calData, version);
}

Result InsistOnVersion(CALDATA_BLOCK& calData, std::uint16_t port, std::string& version) {
    VOR_TRY(ReadVersionOnceAwake(calData, version));
    // On a serial line the first answer stands, empty or not.
    if (calData.gCalHeader.gWhichComm != commUSB) {
        return VOR_SUCCESS;
    }
    // The block has to be closed before it is opened again, since an open one is refused with
    // `VORERR_ALREADY_OPEN`. If the reconnection fails, the block is already closed and the close
    // in `Connect` does nothing.
    if (version.empty()) {
        TarvoClose_M(calData);
        VOR_TRY(TarvoOpenComm_M(calData, commUSB, port));
    }
    return TarvoGetVersionString_M(calData, version);
}

Result Connect(CALDATA_BLOCK& calData, WhichComm comm, std::uint16_t port, std::string& version,
               Greeting greet) {
    // A failure here returns without closing. If the block was open already, closing it would cut
    // the connection that is in use.
    VOR_TRY(TarvoOpenComm_M(calData, comm, port));
    return CloseIfFailed(calData, greet(calData, port, version));
}

}  // namespace

Result OpenDeviceAs(CALDATA_BLOCK& calData, WhichComm comm, std::uint16_t port, std::string& version) {
    return Connect(calData, comm, port, version, Identify);
}

Result TarvoOpenDevice_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVerString) {
    return OpenDeviceAs(calData, calData.gCalHeader.gWhichComm, usPort, szVerString);
}

Result TarvoOpenDeviceEx_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVerString) {
    return Connect(calData, calData.gCalHeader.gWhichComm, usPort, szVerString, InsistOnVersion);
}

Result TarvoOpen_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVerString) {
    return OpenDeviceAs(calData, usPort == 0 ? commUSB : commSERIAL, usPort, szVerString);
}

Result TarvoOpenUSBCalibrator_M(CALDATA_BLOCK& calData, std::string& szVerString) {
    return OpenDeviceAs(calData, commUSB, 0, szVerString);
}

Result TarvoOpenUSBAdapter_M(CALDATA_BLOCK& calData, std::string& szVerString) {
    return TarvoOpenUSBCalibrator_M(calData, szVerString);
}

Result TarvoOpenUSBCalibratorEx_M(CALDATA_BLOCK& calData, std::int16_t sEnumDevice,
                                  std::string& szVerString) {
    // The check comes before the assignment so that a refused call leaves `sWhichPort` alone; the
    // check within the opening itself would come too late for that.
    VOR_TRY(RequireAllClosed(calData));
    calData.gCalHeader.sWhichPort = sEnumDevice;
    return OpenDeviceAs(calData, commUSB, static_cast<std::uint16_t>(sEnumDevice), szVerString);
}

Result TarvoOpenExistingDevice_M(CALDATA_BLOCK& calData, PortHandle hPort, std::string& /*szVerString*/) {
    VOR_TRY(RequireAllClosed(calData));
    calData.gCalHeader.gWhichComm = commSERIAL;
    return IOInitExisting_M(calData, hPort);
}

Result RavikOpenDevice_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVerString) {
    return Connect(calData, calData.gCalHeader.gWhichComm, usPort, szVerString, IdentifyAtOnce);
}

Result RavikOpenSerial_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVerString) {
    return Connect(calData, commSERIAL, usPort, szVerString, IdentifyAtOnce);
}

Result RavikOpenUSB_M(CALDATA_BLOCK& calData, std::string& szVerString) {
    return Connect(calData, commUSB, 0, szVerString, IdentifyAtOnce);
}

Result TarvoClose_M(CALDATA_BLOCK& calData) {
    if (calData.gCalHeader.gCommStatus != statusOPEN) {
        return VOR_SUCCESS;
    }
    // The block counts as closed whatever `IOClose_M` returns, so a second close returns early and
    // cannot reach a connection that another block has opened since.
    calData.gCalHeader.gCommStatus = statusCLOSED;
    return IOClose_M(calData);
}

Result RavikClose_M(CALDATA_BLOCK& calData) {
    return TarvoClose_M(calData);
}

Result CloseIfFailed(CALDATA_BLOCK& calData, Result result) {
    if (result != VOR_SUCCESS) {
        // The result of the close is dropped, so that the caller sees the error that caused it.
        TarvoClose_M(calData);
    }
    return result;
}

}  // namespace Corvane::VOR
