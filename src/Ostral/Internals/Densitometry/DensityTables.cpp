/*
 * Holds the spectral weights of the built-in density standards and copies them into a caller's
 * table. Each response is written as a first wavelength and a short band, and is expanded at
 * compile time to a full spectrum. A standard supplies three colour responses, and Fill puts the
 * shared visual response in front of them.
 */
#include "Ostral/Internals/Densitometry/DensityTables.h"

#include <algorithm>
#include <initializer_list>

namespace Corvane::Ostral::Internals {
namespace {

/// Weights in steps of 10 nm from a first wavelength on, and 0 elsewhere. The small negative weights at the
/// edges of the status responses belong to them.
struct Response {
    // The band is placed by the index of its first wavelength: index 0 is 380 nm, so seven weights
    // from 590 nm fill indices 21 to 27, up to 650 nm. A band must end by 730 nm, the last of the
    // 36 points. In a `constexpr` table a longer one does not compile.
    constexpr Response(std::uint16_t firstWavelength, std::initializer_list<float> band) {
        std::ranges::copy(band, weights.begin() + CVSpectrum::GetArrayIndex(firstWavelength));
    }

    SpectralValues weights{};
};

/// Cyan, magenta and yellow.
using ColorResponses = std::array<Response, 3>;

/// CIE 1931 V(λ) times illuminant A, scaled to a sum of 100. The outermost weights differ from that product
/// by a few per cent, so do not recompute them.
constexpr Response kVisual = {
    400, {0.0005454f, 0.00196655f, 0.00778611f, 0.02652581f, 0.06118588f, 0.11655257f, 0.2102807f,
          0.3616066f, 0.62153214f, 1.0393795f,  1.7921762f,  3.079981f,   4.771312f,   6.322516f,
          7.6003876f, 8.568938f,   9.222837f,   9.457845f,   9.228659f,   8.541516f,   7.5473623f,
          6.3571815f, 5.072025f,   3.7051337f,  2.562605f,   1.6367719f,  0.9722966f,  0.5302566f,
          0.2921934f, 0.14588082f, 0.07534604f, 0.03978899f, 0.01949865f, 0.01001628f}};

/// DIN 16536, wide band.
constexpr ColorResponses kDin = {{
    {590, {0.04054054f, 0.10810811f, 0.21621622f, 0.27027026f, 0.21621622f, 0.10810811f, 0.04054054f}},
    {500, {0.04054054f, 0.10810811f, 0.21621622f, 0.27027026f, 0.21621622f, 0.10810811f, 0.04054054f}},
    {400, {0.04054054f, 0.10810811f, 0.21621622f, 0.27027026f, 0.21621622f, 0.10810811f, 0.04054054f}},
}};

/// DIN 16536, narrow band.
constexpr ColorResponses kDinNarrowBand = {{
    {620, {1.0f}},
    {530, {1.0f}},
    {430, {1.0f}},
}};

/// SPI, narrow band.
constexpr ColorResponses kSpi = {{
    {590,
     {0.00076974f, 0.00378494f, 0.05486815f, 0.46867895f, 0.42483968f, 0.04224447f, 0.00414065f,
      0.00067339f}},
    {500,
     {0.00036493f, 0.00292893f, 0.03309005f, 0.39563477f, 0.49147895f, 0.06993199f, 0.00531376f,
      0.00125661f}},
    {390,
     {0.0001496f, 0.0008944f, 0.003028f, 0.12305775f, 0.48156747f, 0.3657375f, 0.02073189f, 0.00403653f,
      0.00079683f}},
}};

/// ISO 5-3 status A.
constexpr ColorResponses kStatusA = {{
    {580,
     {-0.000004f, -0.001077f, -0.002997f, 0.161662f, 0.337973f, 0.253121f, 0.138622f, 0.065315f, 0.02723f,
      0.011853f, 0.004975f, 0.002006f, 0.000813f, 0.000314f, 0.000119f, 0.000075f}},
    {480,
     {-0.000001f, -0.00012f, -0.002564f, 0.02887f, 0.191351f, 0.314337f, 0.258404f, 0.141437f, 0.053654f,
      0.012955f, 0.001659f, 0.000035f, -0.000015f, -0.000001f}},
    {400,
     {-0.000034f, -0.003725f, 0.027628f, 0.208478f, 0.323954f, 0.266839f, 0.137112f, 0.037233f, 0.002752f,
      -0.000217f, -0.000019f, -0.000001f}},
}};

/// ISO 5-3 status E.
constexpr ColorResponses kStatusE = {{
    {540, {0.000001f, 0.000004f, 0.000027f, -0.000419f, -0.003728f, 0.114921f, 0.30713f,
           0.272826f, 0.173613f, 0.080369f, 0.031981f,  0.015211f,  0.004947f, 0.001529f,
           0.000911f, 0.000479f, 0.00016f,  0.000031f,  0.000005f,  0.000001f}},
    {460,
     {-0.000013f, -0.000095f, 0.001724f, 0.00964f, 0.054663f, 0.128802f, 0.175928f, 0.189941f, 0.167862f,
      0.125972f, 0.080105f, 0.042078f, 0.017152f, 0.004815f, 0.001252f, 0.000163f, 0.000009f, 0.000001f}},
    {380,
     {0.000357f, 0.005362f, 0.024215f, 0.05837f, 0.111997f, 0.157929f, 0.187024f, 0.174636f, 0.143432f,
      0.088859f, 0.035169f, 0.011061f, 0.001589f, -0.000013f, 0.000008f, 0.000004f, 0.000001f}},
}};

/// ISO 5-3 status I.
constexpr ColorResponses kStatusI = {{
    {600, {-0.002876f, -0.012818f, 0.515694f, 0.515694f, -0.012818f, -0.002876f}},
    {510, {-0.002876f, -0.012818f, 0.515694f, 0.515694f, -0.012818f, -0.002876f}},
    {400, {-0.000064f, -0.018503f, 0.156734f, 0.723666f, 0.156734f, -0.018503f, -0.000064f}},
}};

/// ISO 5-3 status T.
constexpr ColorResponses kStatusT = {{
    {540, {0.000001f, 0.000004f, 0.000027f, -0.000419f, -0.003728f, 0.114921f, 0.30713f,
           0.272826f, 0.173613f, 0.080369f, 0.031981f,  0.015211f,  0.004947f, 0.001529f,
           0.000911f, 0.000479f, 0.00016f,  0.000031f,  0.000005f,  0.000001f}},
    {460,
     {-0.000013f, -0.000096f, 0.001727f, 0.00964f, 0.054663f, 0.128804f, 0.175926f, 0.189941f, 0.167862f,
      0.125972f, 0.080105f, 0.042078f, 0.017152f, 0.004815f, 0.001252f, 0.000163f, 0.000009f, 0.000001f}},
    {380, {0.000555f, 0.0021f,   0.008323f, 0.024537f, 0.055297f, 0.085297f, 0.114476f,
           0.132614f, 0.140388f, 0.136479f, 0.119318f, 0.091433f, 0.05602f,  0.025683f,
           0.007408f, 0.000055f, 0.000001f, 0.000013f, 0.000003f, 0.000001f}},
}};

// The position in the list is the channel number, so the colours have to arrive as cyan, magenta
// and yellow. All channels are overwritten, and the table's earlier content does not matter.
void Fill(DensityTable& table, const ColorResponses& colors) {
    table = {kVisual.weights, colors[0].weights, colors[1].weights, colors[2].weights};
}

}  // namespace

void Init_Density(DensityTable& table) {
    table = {};
}

void Init_VLambda(DensityTable& table) {
    // This is index 2, so the weights at 380 and 390 nm in the black channel, and the other
    // channels entirely, keep what they held. For a table with nothing but the visual response,
    // call Init_Density first.
    constexpr std::size_t kFirst = CVSpectrum::GetArrayIndex(400);
    std::copy(kVisual.weights.begin() + kFirst, kVisual.weights.end(),
              table[DensFilterBlack].begin() + kFirst);
}

// The seven weights are 3, 8, 16, 20, 16, 8 and 3 divided by their sum, 74. The peaks lie 30 nm
// after the start of each band, at 620, 530 and 430 nm.
void Density_DIN(DensityTable& table) {
    Fill(table, kDin);
}

// Each colour channel reads a single point, at the peak wavelength of the wide-band version, so
// nothing averages out noise at that point.
void Density_DIN_NB(DensityTable& table) {
    Fill(table, kDinNarrowBand);
}

void Density_SPI(DensityTable& table) {
    Fill(table, kSpi);
}

// The peaks lie at 620, 530 and 440 nm for cyan, magenta and yellow.
void Density_ANSI_A(DensityTable& table) {
    Fill(table, kStatusA);
}

void Density_ANSI_E(DensityTable& table) {
    Fill(table, kStatusE);
}

// The negative edges offset the high centre: for cyan and magenta, 2 × (0.515694 − 0.012818 −
// 0.002876) = 1. Dropping them would raise the sum above 1.
void Density_ANSI_I(DensityTable& table) {
    Fill(table, kStatusI);
}

// Differs from status E mainly in yellow, which is broader here and peaks at 460 nm instead of 440
// nm. Cyan is identical, and magenta differs only in the sixth decimal.
void Density_ANSI_T(DensityTable& table) {
    Fill(table, kStatusT);
}

}  // namespace Corvane::Ostral::Internals
