#pragma once

#include <cstdint>

namespace Corvane::DeviceDriver::Generic {

// In a namespace of their own, the codes are spelt `DeviceMessageType::ButtonPressed` and yet convert to the
// plain numbers that listeners get.
namespace DeviceMessageTypes {

enum DeviceMessageType : std::int32_t {
    DeviceDisconnected = 20010,
    ButtonPressed = 20011,
    StopMessageThread = 20019,  ///< The facade's signal to its own thread. No instrument sends it.
};

}  // namespace DeviceMessageTypes

using DeviceMessageTypes::DeviceMessageType;

}  // namespace Corvane::DeviceDriver::Generic

namespace Corvane::DeviceDriver {
using Generic::DeviceMessageType;
}  // namespace Corvane::DeviceDriver
