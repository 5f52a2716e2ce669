/*
 * Builds the commands of the two extended sets and picks the numbers out of their replies. Single
 * commands pass through `Exchange`, which turns the Solen kinds away before anything is sent;
 * `Ask` and `AskWithTimeOut` add the decoding. Whole readings depend on order: a red command makes
 * the instrument measure all channels, and only then can `FetchGreenAndBlue` collect the other
 * two. The scaled and XYZ readings hand such a reading on to the shared arithmetic.
 */
#include "Common/VOR/Primitives/ExtendedSets.h"

#include "Common/VOR/Link/Commands.h"
#include "Common/VOR/Primitives/Channels.h"
#include "Common/VOR/Primitives/Scaling.h"

namespace Corvane::VOR {
namespace {

// The kind has to be tested ahead of the send, since by the time a reply could be judged the
// instrument would have carried out the write.
Result Exchange(CALDATA_BLOCK& calData, const Command& command, Reply& reply) {
    if (kSolenKinds.Contains(calData.gCalHeader.gCalType)) {
        return VORERR_NOT_SUPPORTED;
    }
    return TarvoSendGetData_M(calData, command.Bytes(), reply);
}

// The type of `value` decides which number is read from the reply, so an output parameter must
// keep the width that the instrument sends.
template <WireNumber T>
Result Ask(CALDATA_BLOCK& calData, const Command& command, T& value, std::size_t offset = kAfterEcho) {
    Reply reply;
    VOR_TRY(Exchange(calData, command, reply));
    return ValueOf(reply, value, offset);
}

// The reply holds the echo, four bytes of ticks and then one byte of missing edges, which is why
// the second offset adds the size of the first number.
Result AskWithTimeOut(CALDATA_BLOCK& calData, const Command& command, std::uint32_t& halfTicks,
                      std::uint8_t& incompleteEdges) {
    Reply reply;
    VOR_TRY(Exchange(calData, command, reply));
    // The last byte first, so that a short reply leaves both outputs alone.
    VOR_TRY(ValueOf(reply, incompleteEdges, kAfterEcho + sizeof(halfTicks)));
    return ValueOf(reply, halfTicks);
}

Command CountCommand(sync_type sync) {
    return Command(VORCMD_COUNT_RED_W, static_cast<std::uint8_t>(sync));
}

}  // namespace

// On the wire the edge number precedes the channel, the reverse of the parameter order.
Result TarvoSetNumEdgesForMeasW_M(CALDATA_BLOCK& calData, std::uint8_t ucChannel, std::uint16_t usNumEdges) {
    Reply unused;
    return Exchange(calData, Command(VORCMD_SET_EDGES_W, usNumEdges, ucChannel), unused);
}

// The reply has one byte for the channel between the echo and the number, and the offset steps
// over it.
Result TarvoGetNumEdgesForMeasW_M(CALDATA_BLOCK& calData, std::uint8_t ucChannel, std::uint16_t& usNumEdges) {
    return Ask(calData, Command(VORCMD_GET_EDGES_W, ucChannel), usNumEdges, kAfterEcho + sizeof(ucChannel));
}

Result TarvoMeasureRedPeriodW_M(CALDATA_BLOCK& calData, std::uint32_t& ulRedData,
                                std::uint16_t usNumPeriods) {
    return Ask(calData, Command(VORCMD_PERIOD_RED_W, usNumPeriods), ulRedData);
}

Result TarvoMeasureGreenPeriodW_M(CALDATA_BLOCK& calData, std::uint32_t& ulGreenData,
                                  std::uint16_t usNumPeriods) {
    return Ask(calData, Command(VORCMD_PERIOD_GREEN_W, usNumPeriods), ulGreenData);
}

Result TarvoMeasureBluePeriodW_M(CALDATA_BLOCK& calData, std::uint32_t& ulBlueData,
                                 std::uint16_t usNumPeriods) {
    return Ask(calData, Command(VORCMD_PERIOD_BLUE_W, usNumPeriods), ulBlueData);
}

Result TarvoMeasureRedChannelW_M(CALDATA_BLOCK& calData, sync_type Sync, std::uint32_t& ulRedData) {
    return Ask(calData, CountCommand(Sync), ulRedData);
}

Result TarvoMeasureRGBEdgeW_M(CALDATA_BLOCK& calData, std::uint32_t& ulRedData) {
    return Ask(calData, Command(VORCMD_EDGE_RGB_W), ulRedData);
}

Result IntegrateW(CALDATA_BLOCK& calData, sync_type sync) {
    Reply unused;
    return Exchange(calData, CountCommand(sync), unused);
}

// Has no parameter for the synchronisation because `ScaleCounts` expects exactly this signature.
// Red must come first: it starts the integration whose green and blue counts are fetched
// afterwards.
Result CountChannelsW(CALDATA_BLOCK& calData, Counts& counts) {
    VOR_TRY(TarvoMeasureRedChannelW_M(calData, SYNC_FREQ_SENSOR, counts[kRed]));
    return FetchGreenAndBlue(calData, counts);
}

Result TimeChannelsAtOnceW(CALDATA_BLOCK& calData, PerChannel<std::uint16_t> edges, Counts& halfTicks) {
    // The measuring command carries no edge numbers, so they are set beforehand, one command per
    // channel. If one fails, the channels before it already have their new number in the
    // instrument.
    for (const std::size_t channel : kChannels) {
        VOR_TRY(TarvoSetNumEdgesForMeasW_M(calData, static_cast<std::uint8_t>(channel), edges[channel]));
    }
    VOR_TRY(TarvoMeasureRGBEdgeW_M(calData, halfTicks[kRed]));
    return FetchGreenAndBlue(calData, halfTicks);
}

Result TarvoMeasureRGBScaledW_M(CALDATA_BLOCK& calData, Vector3& dRGBdata) {
    if (!kV5Kinds.Contains(calData.gCalHeader.gCalType)) {
        return VORERR_FAILED;
    }
    return ScaleCounts(calData, CountChannelsW, dRGBdata);
}

// The channel values go straight into the header, so they remain there even if the matrix step
// fails, while `XYZdata` is then left as it was.
Result TarvoMeasureXYZW_M(CALDATA_BLOCK& calData, Vector3& XYZdata) {
    CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(TarvoMeasureRGBScaledW_M(calData, header.dRGBscaled));
    return ApplyMatrix(header.dMatrix, header.dRGBscaled, XYZdata);
}

// Unlike the W form, this one carries the edge numbers in the command itself. Green and blue of
// the same measurement come from the two functions below, whose replies have the same layout.
Result TarvoMeasureRGBEdgeTO_M(CALDATA_BLOCK& calData, std::uint32_t& ulRedData, std::uint8_t& ucRedEdges,
                               std::uint8_t ucRNum, std::uint8_t ucGNum, std::uint8_t ucBNum,
                               std::uint8_t ucTO) {
    return AskWithTimeOut(calData, Command(VORCMD_EDGE_RGB_TO, ucRNum, ucGNum, ucBNum, ucTO), ulRedData,
                          ucRedEdges);
}

Result TarvoGetGreenDataTO_M(CALDATA_BLOCK& calData, std::uint32_t& ulGreenData, std::uint8_t& ucGreenEdges) {
    return AskWithTimeOut(calData, Command(VORCMD_GREEN_DATA_TO), ulGreenData, ucGreenEdges);
}

Result TarvoGetBlueDataTO_M(CALDATA_BLOCK& calData, std::uint32_t& ulBlueData, std::uint8_t& ucBlueEdges) {
    return AskWithTimeOut(calData, Command(VORCMD_BLUE_DATA_TO), ulBlueData, ucBlueEdges);
}

}  // namespace Corvane::VOR
