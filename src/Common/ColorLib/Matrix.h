#pragma once

#include <cstddef>
#include <span>

// Small dense matrices, row-major, in the caller's arrays. An array holds at least as many elements as its
// dimensions say, and an output does not overlap an input.
namespace Corvane::ColorLib {

// Failures, with the numbers that the colorimeter toolkit has for them. Success is 0.
inline constexpr int kMatrixFailed = -1;
inline constexpr int kMatrixSingular = -500;

/// In place, by Gauss-Jordan elimination without pivoting. A 0 that turns up on the diagonal leaves elements
/// that are not finite, even where an inverse exists.
void Invert(std::span<double> matptr, std::size_t order);

void Trans(std::span<const double> inptr, std::size_t nrow, std::size_t ncol, std::span<double> outptr);

/// `kMatrixFailed`, with the output untouched, unless `pcol` equals `prow`.
int MatMult(std::span<const double> aptr, std::size_t nrow, std::size_t pcol, std::span<const double> bptr,
            std::size_t prow, std::size_t ncol, std::span<double> outptr);

/// The least-squares solution of A B = C, which is C Bᵀ (B Bᵀ)⁻¹. `kMatrixSingular` if the rows of B are not
/// independent or the solution is not finite; `kMatrixFailed` if the numbers of columns differ or memory is
/// short. A failure leaves `a_mat` untouched.
int A_solve(std::span<const double> c_mat, std::size_t c_rows, std::size_t c_cols,
            std::span<const double> b_mat, std::size_t b_rows, std::size_t b_cols, std::span<double> a_mat);

/// Whether the rows are finite, and independent by more than rounding errors could make them.
bool HasIndependentRows(std::span<const double> matrix, std::size_t nrow, std::size_t ncol);

}  // namespace Corvane::ColorLib
