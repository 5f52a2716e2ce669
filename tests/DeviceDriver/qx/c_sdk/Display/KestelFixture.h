#pragma once

#include "Support/SdkFixture.h"

namespace Testing {

/// A bench on which the colorimeter's context is current.
class KestelFixture : public SdkFixture {
protected:
    /// Kind 20 measures ambient light too.
    Colorimeter& Plug(int kind = 20) {
        Colorimeter& instrument = mBench.Add<Colorimeter>(kind);
        Set(QX_KEY_DEVICE_TYPE, QX_DEVICE_COLORIMETER);
        return instrument;
    }
};

}  // namespace Testing
