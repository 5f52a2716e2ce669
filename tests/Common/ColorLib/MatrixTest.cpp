/*
 * Checks the matrix routines on small row-by-row matrices whose results can be worked out by hand.
 * Outputs are filled with -1 before calls that must be refused, so a stray write would show.
 */
#include <cmath>
#include <vector>

#include <gmock/gmock.h>

#include "Common/ColorLib/Matrix.h"

namespace Corvane::ColorLib {
namespace {

using testing::Each;
using testing::ElementsAre;
using Matrix = std::vector<double>;

auto IsNear(const Matrix& expected) {
    return testing::Pointwise(testing::DoubleNear(1e-12), expected);
}

TEST(Matrix, InvertsInPlaceWithoutPivoting) {
    Matrix two{4, 7, 2, 6};
    Invert(two, 2);
    // The determinant is 4 * 6 - 7 * 2 = 10, so the inverse is {6, -7, -2, 4} / 10.
    EXPECT_THAT(two, IsNear({0.6, -0.7, -0.2, 0.4}));

    Matrix three{1, 2, 3, 0, 1, 4, 5, 6, 0};
    Invert(three, 3);
    EXPECT_THAT(three, IsNear({-24, 18, 5, 20, -15, -4, -5, 4, 1}));

    // This matrix is its own inverse, but its first pivot is 0, and without row exchanges the
    // result is not finite.
    Matrix exchange{0, 1, 1, 0};
    Invert(exchange, 2);
    EXPECT_FALSE(std::isfinite(exchange[0]));
}

TEST(Matrix, TransposesAndMultipliesRectangles) {
    const Matrix wide{1, 2, 3, 4, 5, 6};
    Matrix tall(6);
    Trans(wide, 2, 3, tall);
    EXPECT_THAT(tall, ElementsAre(1, 4, 2, 5, 3, 6));

    Matrix product(4, -1);
    // Three columns do not match two rows.
    EXPECT_EQ(MatMult(wide, 2, 3, wide, 2, 3, product), -1);
    EXPECT_THAT(product, Each(-1));
    EXPECT_EQ(MatMult(wide, 2, 3, Matrix{7, 8, 9, 10, 11, 12}, 3, 2, product), 0);
    // The first element is 1 * 7 + 2 * 9 + 3 * 11 = 58.
    EXPECT_THAT(product, ElementsAre(58, 64, 139, 154));
}

TEST(Matrix, SolvesInTheLeastSquaresSense) {
    // The regression line through (1, 6), (2, 5), (3, 7) and (4, 10) is 3.5 + 1.4 x.
    Matrix line(2);
    // The unknown stands on the left: {3.5, 1.4} times the rows of ones and of x approximates the
    // four y values.
    EXPECT_EQ(A_solve(Matrix{6, 5, 7, 10}, 1, 4, Matrix{1, 1, 1, 1, 1, 2, 3, 4}, 2, 4, line), 0);
    EXPECT_THAT(line, IsNear({3.5, 1.4}));
}

TEST(Matrix, RefusesWhatHasNoUniqueFiniteSolution) {
    const Matrix regular{1, 2, 3, 0, 1, 4, 5, 6, 0};
    // In turn: a doubled row, a zero row, a third row that is twice the second less the first, the
    // same with single-precision rounding, and a NaN.
    const Matrix dependent[] = {
        {1, 2, 3, 2, 4, 6, 5, 6, 0},
        {1, 2, 3, 0, 0, 0, 5, 6, 0},
        {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9},  // rounding keeps the last pivot from being 0
        {0.1F, 0.2F, 0.3F, 0.4F, 0.5F, 0.6F, 0.7F, 0.8F, 0.9F},
        {1, 2, 3, 0, NAN, 4, 5, 6, 0},
    };
    Matrix solution(9, -1);
    for (const Matrix& b : dependent) {
        EXPECT_EQ(A_solve(regular, 3, 3, b, 3, 3, solution), -500) << testing::PrintToString(b);
    }
    EXPECT_EQ(A_solve(Matrix(9, INFINITY), 3, 3, regular, 3, 3, solution), -500);
    // Both sides need equally many columns, and 2 is not 3.
    EXPECT_EQ(A_solve(regular, 3, 2, regular, 3, 3, solution), -1);
    EXPECT_THAT(solution, Each(-1));

    // These are the rows of the regular matrix, the first scaled by 1e-9 and the last by 1e9.
    EXPECT_TRUE(HasIndependentRows(Matrix{1e-9, 2e-9, 3e-9, 0, 1, 4, 5e9, 6e9, 0}, 3, 3))
        << "whatever their scale";
}

}  // namespace
}  // namespace Corvane::ColorLib
