#include "Common/VOR/Link/Commands.h"

namespace Corvane::VOR {
namespace {

constexpr int kEchoAttempts = 5;

}  // namespace

Result TarvoSendGetData_M(CALDATA_BLOCK& calData, std::span<const std::uint8_t> command, Reply& reply) {
    return IOSendGetData_M(calData, command, reply);
}

Result vorSendGetData_M(CALDATA_BLOCK& calData, std::span<const std::uint8_t> command, Reply& reply) {
    return TarvoSendGetData_M(calData, command, reply);
}

Result Send(CALDATA_BLOCK& calData, const Command& command) {
    Reply unused;
    return TarvoSendGetData_M(calData, command.Bytes(), unused);
}

Result SendUntilEchoed(CALDATA_BLOCK& calData, const Command& command, Reply& reply) {
    for (int attempt = 0; attempt < kEchoAttempts; ++attempt) {
        VOR_TRY(TarvoSendGetData_M(calData, command.Bytes(), reply));
        if (command.IsEchoedBy(reply)) {
            break;
        }
    }
    return VOR_SUCCESS;
}

Result TarvoOpenComm_M(CALDATA_BLOCK& calData, WhichComm comm, std::uint16_t usPort) {
    VOR_TRY(RequireAllClosed(calData));
    if (comm != commSERIAL && comm != commUSB) {
        return VORERR_FAILED;
    }
    calData.gCalHeader.gWhichComm = comm;
    VOR_TRY(IOInit_M(calData, static_cast<std::int16_t>(usPort)));
    calData.gCalHeader.gCommStatus = statusOPEN;
    return VOR_SUCCESS;
}

Result TarvoSendDataOnly_M(CALDATA_BLOCK& calData, std::span<const std::uint8_t> command) {
    return IOSendData_M(calData, command);
}

Result TarvoClearBuffer_M(CALDATA_BLOCK& calData, Reply& discarded) {
    return IOClearBuffer_M(calData, discarded);
}

Result TarvoExistingClose_M(CALDATA_BLOCK& calData) {
    return IOCloseExisting_M(calData);
}

Result TarvoGetPortHandle_M(CALDATA_BLOCK& calData, PortHandle& hPort) {
    hPort = IOReturnHandle_M(calData);
    return VOR_SUCCESS;
}

Result TarvoSetTimeOut_M(CALDATA_BLOCK& /*calData*/, std::uint8_t /*timeoutflag*/,
                         std::uint32_t /*timeoutlimit*/) {
    return VOR_SUCCESS;
}

Result TarvoSetMeasurementTimeOut_M(CALDATA_BLOCK& /*calData*/, std::uint32_t& /*ulOldTimeoutLimit*/) {
    return VOR_SUCCESS;
}

Result TarvoGetTimeOut_M(const CALDATA_BLOCK& calData, std::uint8_t& timeoutflag,
                         std::uint32_t& timeoutlimit) {
    timeoutflag = calData.gTimoFlag;
    timeoutlimit = calData.gTimoLimit;
    return VOR_SUCCESS;
}

void TarvoSetCommDebugging(bool bLog) {
    IOSetCommDebug(bLog);
}

void TarvoSendSerialHeader(bool bSend) {
    IOSendSerialHeader(bSend);
}

}  // namespace Corvane::VOR
