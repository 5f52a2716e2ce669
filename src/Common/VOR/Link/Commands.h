#pragma once

#include "Common/VOR/BigEndian.h"
#include "Common/VOR/Link/Opcodes.h"
#include "Common/VOR/Link/Transport.h"

// The command exchange. Nothing here checks that the block is open, or its kind.
namespace Corvane::VOR {

/// The number of bytes that follow, the opcode, and the arguments, each as wide as its type.
class Command {
public:
    template <WireNumber... Arguments>
    constexpr explicit Command(Opcode opcode, Arguments... arguments) : mBytes{1, opcode} {
        static_assert((kMinCommandSize + ... + sizeof(Arguments)) <= kMaxCommandSize);
        (Append(ToBigEndian(arguments)), ...);
    }

    std::span<const std::uint8_t> Bytes() const { return {mBytes.data(), mBytes[0] + 1U}; }
    bool IsEchoedBy(const Reply& reply) const { return reply.count > 0 && reply.data[0] == mBytes[1]; }

private:
    constexpr void Append(std::span<const std::uint8_t> bytes) {
        for (const std::uint8_t byte : bytes) {
            mBytes[++mBytes[0]] = byte;
        }
    }

    std::array<std::uint8_t, kMaxCommandSize> mBytes;
};

Result TarvoSendGetData_M(CALDATA_BLOCK& calData, std::span<const std::uint8_t> command, Reply& reply);
Result vorSendGetData_M(CALDATA_BLOCK& calData, std::span<const std::uint8_t> command, Reply& reply);

/// For a command whose reply is not used, and so not judged.
Result Send(CALDATA_BLOCK& calData, const Command& command);

/// Sends it up to five times. The last reply is returned whatever its echo.
Result SendUntilEchoed(CALDATA_BLOCK& calData, const Command& command, Reply& reply);

/// Where the value of most replies begins.
inline constexpr std::size_t kAfterEcho = 1;

/// `VORERR_SHORT_REPLY` unless all of the value's bytes arrived.
template <WireNumber T>
Result ValueOf(const Reply& reply, T& value, std::size_t offset = kAfterEcho) {
    if (reply.count < offset + sizeof(T)) {
        return VORERR_SHORT_REPLY;
    }
    value = FromBigEndian<T>(std::span(reply.data).subspan(offset).template first<sizeof(T)>());
    return VOR_SUCCESS;
}

/// Sends a command once and takes the value from its reply, whatever the echo.
template <WireNumber T>
Result Query(CALDATA_BLOCK& calData, const Command& command, T& value, std::size_t offset = kAfterEcho) {
    Reply reply;
    VOR_TRY(TarvoSendGetData_M(calData, command.Bytes(), reply));
    return ValueOf(reply, value, offset);
}

/// Opens the connection and marks the block open, without a word to the instrument.
Result TarvoOpenComm_M(CALDATA_BLOCK& calData, WhichComm comm, std::uint16_t usPort);

// For a serial line, of which there is none. The first three fail, the setters have no effect.

Result TarvoSendDataOnly_M(CALDATA_BLOCK& calData, std::span<const std::uint8_t> command);
Result TarvoClearBuffer_M(CALDATA_BLOCK& calData, Reply& discarded);
Result TarvoExistingClose_M(CALDATA_BLOCK& calData);
Result TarvoGetPortHandle_M(CALDATA_BLOCK& calData, PortHandle& hPort);
Result TarvoSetTimeOut_M(CALDATA_BLOCK& calData, std::uint8_t timeoutflag, std::uint32_t timeoutlimit);
Result TarvoSetMeasurementTimeOut_M(CALDATA_BLOCK& calData, std::uint32_t& ulOldTimeoutLimit);
Result TarvoGetTimeOut_M(const CALDATA_BLOCK& calData, std::uint8_t& timeoutflag,
                         std::uint32_t& timeoutlimit);
void TarvoSetCommDebugging(bool bLog);
void TarvoSendSerialHeader(bool bSend);

inline constexpr auto TarvoSendGetData = PlainForm<TarvoSendGetData_M>;
inline constexpr auto vorSendGetData = PlainForm<vorSendGetData_M>;
inline constexpr auto TarvoOpenComm = PlainForm<TarvoOpenComm_M>;
inline constexpr auto TarvoSendDataOnly = PlainForm<TarvoSendDataOnly_M>;
inline constexpr auto TarvoClearBuffer = PlainForm<TarvoClearBuffer_M>;
inline constexpr auto TarvoExistingClose = PlainForm<TarvoExistingClose_M>;
inline constexpr auto TarvoGetPortHandle = PlainForm<TarvoGetPortHandle_M>;
inline constexpr auto TarvoSetTimeOut = PlainForm<TarvoSetTimeOut_M>;
inline constexpr auto TarvoSetMeasurementTimeOut = PlainForm<TarvoSetMeasurementTimeOut_M>;
inline constexpr auto TarvoGetTimeOut = PlainForm<TarvoGetTimeOut_M>;

}  // namespace Corvane::VOR
