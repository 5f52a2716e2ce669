#pragma once

#include <cmath>

namespace Corvane::Ostral::Internals {

/// Routines on float arrays of the given lengths. Sums run in single precision and in index order, and a
/// count of 0 or less is an empty array.
struct LinAlg {
    static constexpr float DotProd(const float* a, const float* b, int n) {
        float sum = 0.0f;
        for (int i = 0; i < n; ++i) {
            sum += a[i] * b[i];
        }
        return sum;
    }

    /// The Euclidean length.
    static float BetragV(const float* v, int n) { return std::sqrt(DotProd(v, v, n)); }

    /// The product element by element.
    static constexpr void VxV(float* out, const float* a, const float* b, int n) {
        for (int i = 0; i < n; ++i) {
            out[i] = a[i] * b[i];
        }
    }

    /// A matrix, whose rows start `stride` floats apart, times a vector that `out` must not overlap.
    static constexpr void MxV(float* out, const float* m, const float* v, int rows, int cols, int stride) {
        for (int row = 0; row < rows; ++row) {
            out[row] = DotProd(m + row * stride, v, cols);
        }
    }

    static constexpr void CopyVector(float* destination, const float* source, int n) {
        for (int i = 0; i < n; ++i) {
            destination[i] = source[i];
        }
    }
};

}  // namespace Corvane::Ostral::Internals
