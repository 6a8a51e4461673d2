/*
 * Checks in memory the column titles made from a model name, and where kappa is taken from with
 * and without layers.
 */
#include "qwlcalc_file.h"

#include <gtest/gtest.h>

namespace {

TEST(QwlcalcTitles, StemOfTheModelName) {
  struct Case {
    const char* name;
    const char* col_d;
  };
  // Folder names count toward the 8 characters, and a leading dot leaves the stem blank.
  for (const Case c : {Case{"site_07.vel", " site_07-d"}, {"abcdefghijk.txt", "abcdefgh-d"}, {"noext", "        -d"},
                       {"data/site1.vel", "data/sit-d"}, {"../up/x.vel", "        -d"}, {".hidden", "        -d"},
                       {"a.b.c", "       a-d"}}) {
    qwlrun::QwlcalcTitles t;
    qwlrun::make_titles(c.name, true, t);
    EXPECT_EQ(t.col_d, c.col_d) << c.name;
  }
  qwlrun::QwlcalcTitles t;
  qwlrun::make_titles("s.v", false, t);
  EXPECT_EQ(t.col_qi, "       sqi");
  EXPECT_EQ(t.col_ak, "       sak");
  // Without mps the model is in km, so the other unit is metres.
  EXPECT_EQ(t.col_z_other_units, "       z(m)");
  qwlrun::make_titles("s.v", true, t);
  EXPECT_EQ(t.col_v_other_units, "    v(km/s)");
}

TEST(QwlcalcKappa, NoLayerUsesTheWholeModel) {
  qwl::constant_velocity_model cvm;
  cvm.nout = 0;
  cvm.akappa4amp = 0.01f;
  EXPECT_EQ(qwlrun::kappa_from_model(cvm, 0.01f), 0.0f);
  EXPECT_EQ(qwlrun::kappa_sum(cvm), 0.01f);
  // Layer 2 is now the deepest; akappa4amp still holds 0.01, so 0.012 can only come from
  // akappa_out.
  cvm.nout = 2;
  cvm.akappa2lyrbot[2] = 0.002f;
  cvm.akappa_out[2] = 0.012f;
  EXPECT_EQ(qwlrun::kappa_from_model(cvm, 0.01f), 0.002f);
  EXPECT_EQ(qwlrun::kappa_sum(cvm), 0.012f);
}

}  // namespace
