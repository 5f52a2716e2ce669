#pragma once

#include <cstdint>

namespace Corvane::DeviceDriver::Generic {

/// Receives what an instrument reports of its own accord.
class EventListener {
public:
    virtual ~EventListener() = default;

    /// Called on a background thread, with a `DeviceMessageType` and its parameter.
    virtual void MessageFromDevice(std::int32_t message, std::int32_t parameter) = 0;
};

}  // namespace Corvane::DeviceDriver::Generic

namespace Corvane::DeviceDriver {
using Generic::EventListener;
}  // namespace Corvane::DeviceDriver
