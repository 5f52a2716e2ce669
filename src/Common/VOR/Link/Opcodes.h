#pragma once

#include <cstdint>

namespace Corvane::VOR {

/// The arguments follow in brackets, with their sizes in bytes. Opcodes 16 to 23 mean different things to
/// different instruments.
enum Opcode : std::uint8_t {
    VORCMD_GET_VERSION = 0,
    VORCMD_COUNT_RED = 1,    ///< Integrates all channels.
    VORCMD_COUNT_GREEN = 2,  ///< Fetches green of the last integration or simultaneous period measurement.
    VORCMD_COUNT_BLUE = 3,
    VORCMD_MEASURE_PERIOD = 4,  ///< Of the refresh, in clock ticks.
    VORCMD_SET_INT_TIME = 5,    ///< (ticks 4)
    VORCMD_GET_INT_TIME = 6,
    VORCMD_WRITE_EEPROM = 7,  ///< (address 1, value 1)
    VORCMD_READ_EEPROM = 8,   ///< (address 1)
    VORCMD_MEASURE_PERIOD_HIRES = 9,
    VORCMD_PERIOD_RED = 10,  ///< (edges 1)
    VORCMD_PERIOD_GREEN = 11,
    VORCMD_PERIOD_BLUE = 12,
    VORCMD_PERIOD_RGB = 13,  ///< (edges 1, 1, 1)

    // The time-out set, of firmware 441 to 449.
    VORCMD_EDGE_RGB_TO = 16,  ///< (edges 1, 1, 1, time-out 1)
    VORCMD_GREEN_DATA_TO = 17,
    VORCMD_BLUE_DATA_TO = 18,

    // The W set, of the V5 kinds and `calCHANNEL_1`.
    VORCMD_PERIOD_RED_W = 16,  ///< (edges 2)
    VORCMD_PERIOD_GREEN_W = 17,
    VORCMD_PERIOD_BLUE_W = 18,
    VORCMD_COUNT_RED_W = 19,  ///< (`sync_type` 1)
    VORCMD_SET_EDGES_W = 20,  ///< (edges 2, channel 1)
    VORCMD_GET_EDGES_W = 21,  ///< (channel 1)
    VORCMD_EDGE_RGB_W = 22,

    // The Solen kinds.
    VORCMD_SET_PLL_PERIOD = 17,  ///< (period 4)
    VORCMD_GET_PLL_PERIOD = 18,
    VORCMD_WRITE_EXT_EEPROM = 19,  ///< (low address 1, high address 1, value 1)
    VORCMD_READ_EXT_EEPROM = 20,   ///< (low address 1, high address 1)
    VORCMD_SET_DARK_RED = 21,      ///< (count 4)
    VORCMD_SET_DARK_GREEN = 22,
    VORCMD_SET_DARK_BLUE = 23,
    VORCMD_SET_DATA_FORMAT = 26,  ///< (format 1)
    VORCMD_GET_DATA_FORMAT = 27,
    VORCMD_SET_TRIGGER_MODE = 28,  ///< (mode 1)
    VORCMD_GET_TRIGGER_MODE = 29,
    VORCMD_SET_PLL_C = 30,  ///< (register 1)
    VORCMD_GET_PLL_C = 31,
    VORCMD_SET_PLL_N = 32,  ///< (register 2)
    VORCMD_GET_PLL_N = 33,
    VORCMD_SET_PLL_R = 34,  ///< (register 2)
    VORCMD_GET_PLL_R = 35,
    VORCMD_READ_PLL_LOCK_DETECT = 36,
};

}  // namespace Corvane::VOR
