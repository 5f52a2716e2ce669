#pragma once

#include <cstdint>

// A host calls these by their addresses, with that of a proxy. They report nothing and throw nothing:
// whatever is wrong leaves everything as it was.

namespace OrvixSDK {

/// Sets the factors of the current mode's later reflectances. Switching off sets them to 1.
void SetCorrecturSpectrum(void* proxy, bool enable, const float* factors);

/// Replaces the current mode's samples, if it has any.
void SetSpectrumVector(void* proxy, const float** spectra, std::int32_t count);

}  // namespace OrvixSDK
