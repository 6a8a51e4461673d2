/*
 * Pins the built-in eta table by sample rows, by its spacing and shape, and by comparison with the
 * closed formula. The spacing matters because the look-up divides by the fixed dlogfNorm and not
 * by the distance between rows. The last two tests go through eta_csv and so cover table and
 * look-up together.
 */
#include "builtin_eta_table.h"

#include <gtest/gtest.h>

#include <cmath>

#include "velocity.h"

namespace {

using qwlrun::alogfFromEtaCSV;
using qwlrun::meanEtaFromFile;
using qwlrun::nEtaCSV;

// Scaling both frequencies by 2.5 keeps the ratio at fnorm, while a look-up that ignored f2b would
// give other values.
float eta_csv(float fnorm) {
  return qwl::EtaForSRImodFromCSV(fnorm * 2.5f, 2.5f, alogfFromEtaCSV, meanEtaFromFile, nEtaCSV);
}

TEST(BuiltinEtaTable, TellingRows) {
  struct Row { int k; float alog; float eta; };
  // Rows 278 and 279 enclose a ratio of 1, 358 is the peak, and 416 and 458 are the ends of the
  // straight stretch.
  for (const Row r : {Row{1, -0.8067522f, 0.1160479f}, {100, -0.5186953f, 0.2050966f},
                      {200, -0.2277288f, 0.3739997f}, {278, -0.0007749f, 0.5759509f},
                      {279, 0.0021348f, 0.5783004f}, {358, 0.2319984f, 0.6976827f},
                      {415, 0.3978493f, 0.6597320f}, {416, 0.4007590f, 0.6589693f},
                      {458, 0.5229649f, 0.6291813f}, {600, 0.9361374f, 0.5809820f},
                      {1200, 2.6819367f, 0.5606875f}}) {
    EXPECT_NEAR(alogfFromEtaCSV[r.k], r.alog, 2e-7f) << "k = " << r.k;
    EXPECT_NEAR(meanEtaFromFile[r.k], r.eta, 1.5e-7f) << "k = " << r.k;
  }
}

TEST(BuiltinEtaTable, EvenSpacingAndShape) {
  const double step = (2.6819367 + 0.8067522) / 1199;
  int kmax = 1;
  for (int k = 1; k <= nEtaCSV; ++k) {
    // The true step is slightly below dlogfNorm, so the interpolation fraction reaches about
    // 0.9999 at the next row instead of 1.
    EXPECT_NEAR(alogfFromEtaCSV[k], -0.8067522 + (k - 1) * 0.0029096655, 2e-7) << k;
    if (k > 1) {
      // Each abscissa is rounded to single precision: one unit in the last place at most.
      EXPECT_NEAR(alogfFromEtaCSV[k] - alogfFromEtaCSV[k - 1], step, 2.4e-7) << k;
    }
    if (meanEtaFromFile[k] > meanEtaFromFile[kmax]) kmax = k;
  }
  EXPECT_EQ(kmax, 358);
  for (int k = 2; k <= 358; ++k) EXPECT_GT(meanEtaFromFile[k], meanEtaFromFile[k - 1]) << k;
  for (int k = 359; k <= 458; ++k) EXPECT_LT(meanEtaFromFile[k], meanEtaFromFile[k - 1]) << k;
}

TEST(BuiltinEtaTable, StretchesFollowTheLineAndTheClosedFormula) {
  for (int k = 416; k <= 458; ++k) {
    // The line falls by 0.029788 over 42 rows, about 0.00071 a row, which is also the bound used
    // in the last test.
    const double line = 0.6589693 + (k - 416) * (0.6291813 - 0.6589693) / 42;
    EXPECT_NEAR(meanEtaFromFile[k], line, 2e-7) << k;
  }
  for (int k = 345; k <= nEtaCSV; ++k) {
    const float fnorm = static_cast<float>(std::pow(10.0, static_cast<double>(alogfFromEtaCSV[k])));
    const float formula = qwl::EtaForSRImodFromFunction(fnorm, 1.0f);
    // From row 458 on the table agrees with the formula to rounding; the rows before it are held
    // to a looser bound.
    EXPECT_NEAR(meanEtaFromFile[k], formula, k >= 458 ? 1e-7f : 0.0025f) << k;
  }
}

TEST(BuiltinEtaTable, LookUpAtTheModelBottomAndBeyondTheTable) {
  const float at_bottom = eta_csv(1.0f);
  // log10(1) = 0 lies 0.0007749 above row 278, about 0.27 of a step, so the result is near 0.5766.
  EXPECT_GT(at_bottom, 0.5759509f);
  EXPECT_LT(at_bottom, 0.5783004f);
  EXPECT_EQ(eta_csv(0.1f), meanEtaFromFile[1]);
  EXPECT_EQ(eta_csv(1000.0f), meanEtaFromFile[nEtaCSV]);
  EXPECT_NEAR(eta_csv(0.1f), 0.1160479f, 1e-7f);
  EXPECT_NEAR(eta_csv(1000.0f), 0.5606875f, 1.5e-7f);
}

TEST(BuiltinEtaTable, LookUpCloseToTheClosedFormulaFromItsStretchOn) {
  // Between neighbouring points the look-up and the formula differ by less
  // than the change of eta from one point to the next.
  for (double fnorm = 3.334; fnorm < 480.0; fnorm *= 1.0137) {
    const float f = static_cast<float>(fnorm);
    EXPECT_LT(std::fabs(eta_csv(f) - qwl::EtaForSRImodFromFunction(f * 2.5f, 2.5f)), 0.00071f) << fnorm;
  }
}

}  // namespace
