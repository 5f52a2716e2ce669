#include "Common/ColorLib/Matrix.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace Corvane::ColorLib {
namespace {

/// 1 / sin² of the angle between a row and the space that the others span. Rounding, even of the input to
/// single precision, leaves dependent rows far above this; real colour patches are far below.
constexpr double kLargestVarianceInflation = 1e10;

/// A Bᵀ.
std::vector<double> TimesTransposed(std::span<const double> a, std::size_t aRows, std::span<const double> b,
                                    std::size_t bRows, std::size_t columns) {
    std::vector<double> transposed(columns * bRows);
    Trans(b, bRows, columns, transposed);
    std::vector<double> product(aRows * bRows);
    MatMult(a, aRows, columns, transposed, columns, bRows, product);
    return product;
}

/// (B Bᵀ)⁻¹, if the rows of B are independent. B Bᵀ is then positive definite and needs no pivoting.
std::optional<std::vector<double>> InverseGram(std::span<const double> b, std::size_t rows,
                                               std::size_t columns) {
    const std::vector<double> gram = TimesTransposed(b, rows, b, rows, columns);
    std::vector<double> inverse = gram;
    Invert(inverse, rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const double inflation = gram[i * rows + i] * inverse[i * rows + i];
        if (!(inflation > 0 && inflation < kLargestVarianceInflation)) {
            return std::nullopt;
        }
    }
    return inverse;
}

}  // namespace

void Invert(std::span<double> matptr, std::size_t order) {
    for (std::size_t k = 0; k < order; ++k) {
        const std::span pivotRow = matptr.subspan(k * order, order);
        const double pivot = std::exchange(pivotRow[k], 1);
        for (double& element : pivotRow) {
            element /= pivot;
        }
        for (std::size_t i = 0; i < order; ++i) {
            if (i == k) {
                continue;
            }
            const std::span row = matptr.subspan(i * order, order);
            const double factor = std::exchange(row[k], 0);
            for (std::size_t j = 0; j < order; ++j) {
                row[j] -= pivotRow[j] * factor;
            }
        }
    }
}

void Trans(std::span<const double> inptr, std::size_t nrow, std::size_t ncol, std::span<double> outptr) {
    for (std::size_t i = 0; i < nrow; ++i) {
        for (std::size_t j = 0; j < ncol; ++j) {
            outptr[j * nrow + i] = inptr[i * ncol + j];
        }
    }
}

int MatMult(std::span<const double> aptr, std::size_t nrow, std::size_t pcol, std::span<const double> bptr,
            std::size_t prow, std::size_t ncol, std::span<double> outptr) {
    if (pcol != prow) {
        return kMatrixFailed;
    }
    for (std::size_t i = 0; i < nrow; ++i) {
        for (std::size_t j = 0; j < ncol; ++j) {
            double sum = 0;
            for (std::size_t k = 0; k < pcol; ++k) {
                sum += aptr[i * pcol + k] * bptr[k * ncol + j];
            }
            outptr[i * ncol + j] = sum;
        }
    }
    return 0;
}

int A_solve(std::span<const double> c_mat, std::size_t c_rows, std::size_t c_cols,
            std::span<const double> b_mat, std::size_t b_rows, std::size_t b_cols,
            std::span<double> a_mat) try {
    if (c_cols != b_cols) {
        return kMatrixFailed;
    }
    const auto inverse = InverseGram(b_mat, b_rows, b_cols);
    if (!inverse) {
        return kMatrixSingular;
    }
    const std::vector<double> cbt = TimesTransposed(c_mat, c_rows, b_mat, b_rows, b_cols);
    std::vector<double> solution(c_rows * b_rows);
    MatMult(cbt, c_rows, b_rows, *inverse, b_rows, b_rows, solution);
    if (!std::all_of(solution.begin(), solution.end(), [](double value) { return std::isfinite(value); })) {
        return kMatrixSingular;
    }
    std::copy(solution.begin(), solution.end(), a_mat.begin());
    return 0;
} catch (const std::bad_alloc&) {
    return kMatrixFailed;
}

bool HasIndependentRows(std::span<const double> matrix, std::size_t nrow, std::size_t ncol) {
    return InverseGram(matrix, nrow, ncol).has_value();
}

}  // namespace Corvane::ColorLib
