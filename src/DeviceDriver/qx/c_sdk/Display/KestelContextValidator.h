#pragma once

#include "DeviceDriver/qx/c_sdk/Context.h"

namespace KestelSDK {

/// Refuses what the colorimeter cannot answer or should not start. It leaves result buffers alone.
class KestelContextValidator final : public ContextParameterValidator {
public:
    void Validate(ExportedFunction function, const ContextParameters& parameters) override;
};

}  // namespace KestelSDK
