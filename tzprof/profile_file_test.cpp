#include "profile_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "layout.h"
#include "lib_test_support.h"

namespace tzprof {
namespace {

using qwl::InFolder;

class OutputDepths : public InFolder {
 protected:
  float d4tt_[qwl::MLAYR + 1];
};

TEST_F(OutputDepths, CountStepAndBottomRow) {
  struct Case {
    const char* name;
    float bottom, step, dmax;
    bool extend, for_bottom;
    int nd4tt;
    float last;
    const char* console_count;  // the console line with the count before the bottom row
  };
  const Case cases[] = {
      {"step 1 to 30 above a bottom at 40", 40, 1, 30, false, false, 30, 30, "  40 30 1 30"},
      {"bottom 25, step 1: no extra row", 25, 1, 30, false, true, 25, 25, "  25 25 1 25"},
      {"bottom 25, step 2: a 13th row at the bottom", 25, 2, 30, false, true, 13, 25, "  25 25 2 12"},
      {"extend_depth: rows go on to 30", 25, 2, 30, true, true, 15, 30, "  25 30 2 15"},
      {"greatest depth below the step: no row", 25, 2, 1, false, false, 0, 0, "  25 1 2 0"},
      {"greatest depth below the step: only the bottom row", 25, 2, 1, false, true, 1, 25, "  25 1 2 0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    console("");
    ProfileControls p;
    p.ddepth4tt = k.step;
    p.depth_max4tt_in = k.dmax;
    p.extend_depth = k.extend;
    p.compute_for_bottom = k.for_bottom;
    int nd4tt = -1;
    ASSERT_TRUE(form_output_depths(k.bottom, p, "m", d4tt_, nd4tt));
    EXPECT_EQ(nd4tt, k.nd4tt);
    EXPECT_EQ(d4tt_[nd4tt], k.last);
    EXPECT_TRUE(console_output().ends_with(" depth_model(ndepths_model), depth_max4tt, ddepth4tt, nd4tt = \n" +
                                           std::string(k.console_count) + "\n"));
  }
}

TEST_F(OutputDepths, DepthsAreRunningSingleSums) {
  console("");
  ProfileControls p;
  p.ddepth4tt = 0.1f;
  p.depth_max4tt_in = 30;
  int nd4tt = 0;
  ASSERT_TRUE(form_output_depths(40, p, "m", d4tt_, nd4tt));
  EXPECT_EQ(nd4tt, 300);
  EXPECT_NEAR(d4tt_[300], 30.0000782, 1e-6);
  static const qwl::Layout es("ES12.5");
  EXPECT_EQ(qwl::format_rec(es, {d4tt_[300]}), " 3.00001E+01");
}

TEST_F(OutputDepths, MoreThan9999RowsAreRefused) {
  struct Case {
    float step, dmax;
    bool for_bottom;
    const char* found;
  };
  const Case cases[] = {{0.001f, 30, false, "found 30000 *******"},
                        {1, 9999, true, "found 10000 with the bottom row *******"},
                        {1e-30f, 30, false, "found 1000000000000000000 *******"}};
  for (const Case& k : cases) {
    console("");
    ProfileControls p;
    p.ddepth4tt = k.step;
    p.depth_max4tt_in = k.dmax;
    p.compute_for_bottom = k.for_bottom;
    int nd4tt = 0;
    EXPECT_FALSE(form_output_depths(20000, p, "deep.txt", d4tt_, nd4tt));
    EXPECT_NE(console_output().find(" ******* MODEL FILE deep.txt: expected at most 9999 output depths, " +
                                    std::string(k.found) + "\n Skipping to next file\n"),
              std::string::npos)
        << console_output();
  }
  // 9999 rows are still written.
  console("");
  ProfileControls p;
  p.ddepth4tt = 1;
  p.depth_max4tt_in = 9999;
  int nd4tt = 0;
  EXPECT_TRUE(form_output_depths(20000, p, "deep.txt", d4tt_, nd4tt));
  EXPECT_EQ(nd4tt, 9999);
}

class V30AndClass : public InFolder {};

TEST_F(V30AndClass, UniformModels) {
  struct Case {
    const char* name;
    bool mps;
    float vel, bottom, vref;
    float d_xtrap, tt30, v30;
    char type;
    const char* slownesses;  // slayer and savg of the row: the factor 1000 in both units
  };
  const Case cases[] = {
      {"MPS reaching 50 m", true, 300, 50, 600, 0, 0.1f, 300, 'D', "  3.33333E+00  3.33333E+00"},
      {"MPS reaching 20 m", true, 300, 20, 600, 10, 20.0f / 300 + 10.0f / 600, 360, 'D', "  3.33333E+00  3.33333E+00"},
      {"KPS reaching 0.05 km", false, 0.3f, 0.05f, 0.6f, 0, 0.1f, 0.3f, 'D', "  3.33333E+03  3.33333E+03"},
      {"MPS reaching 40 m, fast", true, 800, 40, 900, 0, 30.0f / 800, 800, 'B', "  1.25000E+00  1.25000E+00"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    console("");
    auto m = std::make_unique<qwl::TTModel>();
    m->ndepths_model = 2;
    m->depth_model[1] = 0;
    m->depth_model[2] = k.bottom;
    m->vel_model[1] = m->vel_model[2] = k.vel;
    m->tt_model[1] = 0;
    m->tt_model[2] = k.bottom / k.vel;
    ProfileControls p;
    p.mps = k.mps;
    p.vref = k.vref;
    float d4tt[2] = {0, k.bottom / 2};
    int nu = 0;
    qwl::get_lun(nu);
    qwl::open_write(nu, "p.out");
    const ProfileSummary s = write_profile(nu, "c.ctl", "m", p, *m, d4tt, 1);
    qwl::close_unit(nu);
    EXPECT_FLOAT_EQ(s.d_xtrap_to_30m, k.d_xtrap);
    EXPECT_FLOAT_EQ(s.tt30, k.tt30);
    EXPECT_FLOAT_EQ(s.v30, k.v30);
    EXPECT_EQ(s.type, k.type);
    const std::vector<std::string> lines = dir_.lines("p.out");
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[8].substr(52, 26), k.slownesses);
  }
}

}  // namespace
}  // namespace tzprof
