#include "layer_bottoms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "lib_test_support.h"
#include "slab_file.h"

namespace slabfit {
namespace {

TEST(Interpolate1d, InsideAndOutsideItsTable) {
  const float x[] = {0, 0, 1, 2}, y[] = {0, 0, 10, 30};  // [0] unused
  struct Case {
    float at, expected;
  };
  const Case cases[] = {{0.5f, 5}, {0, 0}, {1, 10}, {1.5f, 20}, {2, 30}, {2.5f, YNULL}, {-0.1f, YNULL}};
  for (const Case& k : cases) {
    float got = 123;
    interpolate_1d(x, y, 3, YNULL, k.at, got);
    EXPECT_FLOAT_EQ(got, k.expected) << k.at;
  }
}

TEST(LayerBottoms, LogAndEvenSpacing) {
  float d[4] = {};
  log_spaced_bottoms(3, 1, 100, d);
  EXPECT_FLOAT_EQ(d[1], 1);
  EXPECT_FLOAT_EQ(d[2], 10);
  EXPECT_FLOAT_EQ(d[3], 100);
  even_bottoms(3, 0, 30, d);
  EXPECT_EQ(std::vector<float>(d + 1, d + 4), (std::vector<float>{10, 20, 30}));
  even_bottoms(3, 5, 30, d);
  EXPECT_EQ(std::vector<float>(d + 1, d + 4), (std::vector<float>{5, 17.5f, 30}));
}

class EqualTime : public qwl::InFolder {
 protected:
  // One layer of constant velocity from the surface down to `bottom`.
  void uniform(float vel, float bottom) {
    m_->ndepths_model = 2;
    m_->depth_model[1] = 0;
    m_->depth_model[2] = bottom;
    m_->vel_model[1] = m_->vel_model[2] = vel;
    m_->tt_model[1] = 0;
    m_->tt_model[2] = static_cast<float>(static_cast<double>(bottom) / vel);
  }
  std::vector<float> bottoms(int ntt, int ntab) {
    int nu = 0;
    qwl::get_lun(nu);
    qwl::open_write(nu, "debug.out");
    equal_time_bottoms(*m_, ntt, ntab, d4interp_, tt4interp_, tt4depths_, depth_out_, nu);
    qwl::close_unit(nu);
    return std::vector<float>(depth_out_ + 1, depth_out_ + 1 + ntt);
  }
  std::unique_ptr<qwl::TTModel> m_ = std::make_unique<qwl::TTModel>();
  float d4interp_[qwl::MLAYR + 1], tt4interp_[qwl::MLAYR + 1], tt4depths_[qwl::MLAYR + 1], depth_out_[qwl::MLAYR + 1];
};

TEST_F(EqualTime, QuarterDivisionsOfAUniformLayer) {
  struct Case {
    float vel, bottom;
    int ntab;
  };
  // Bottoms and table sizes whose last table entry may fall on either side
  // of the model's total travel time by rounding.
  const Case cases[] = {{100, 50, 101}, {333.3f, 37.3f, 1000}, {211, 0.7f, 7}, {1234.5f, 91.1f, 33}, {97, 13.9f, 999}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.bottom);
    uniform(k.vel, k.bottom);
    const std::vector<float> b = bottoms(4, k.ntab);
    EXPECT_NEAR(b[0], k.bottom / 4, 1e-5 * k.bottom);
    EXPECT_NEAR(b[1], k.bottom / 2, 1e-5 * k.bottom);
    EXPECT_NEAR(b[2], 3 * k.bottom / 4, 1e-5 * k.bottom);
    EXPECT_NEAR(b[3], k.bottom, 1e-5 * k.bottom);  // never -9.9
  }
}

TEST_F(EqualTime, AimBeyondTheTableByRoundingIsTheLastPoint) {
  // Find a uniform layer whose table ends just short of the model's total
  // travel time, and check the last bottom is the model's last point.
  bool found = false;
  for (int i = 1; i < 2000 && !found; ++i) {
    const float bottom = 10.0f + 0.0137f * i;
    uniform(317.0f, bottom);
    const int ntab = 97;
    const float delta = static_cast<float>(static_cast<double>(bottom) / (ntab - 1));
    const float last = static_cast<float>((ntab - 1) * static_cast<double>(delta));
    const float tt_last = qwl::tt_for_piecewise_continuous_model(last, m_->depth_model, m_->vel_model, m_->tt_model,
                                                                 2, V_HALFSPACE);
    if (!(tt_last < m_->tt_model[2])) continue;
    found = true;
    EXPECT_EQ(bottoms(2, ntab)[1], bottom);
  }
  EXPECT_TRUE(found) << "no model with a table short of its travel time";
}

TEST_F(EqualTime, Trace) {
  uniform(100, 50);
  bottoms(2, 3);
  EXPECT_EQ(dir_.lines("debug.out"), (std::vector<std::string>{
                                         " i d4interp tt4interp",
                                         "      1  0.000E+00  0.000E+00",
                                         "      2  2.500E+01  2.500E-01",
                                         "      3  5.000E+01  5.000E-01",
                                         "",
                                         " ntt_divisions=      2 tt2bot=  5.000E-01 delta_tt=  2.500E-01",
                                         "i, tt, depth",
                                         "      1  2.500E-01  2.500E+01",
                                         "      2  5.000E-01  5.000E+01",
                                         "",
                                     }));
}

TEST_F(EqualTime, SlabRowsInBothUnitsAndBelowTheModel) {
  struct Case {
    bool mps;
    float vel, bottom;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {true, 100, 50,
       {"          d2b          thk       vlayer      ttlayer         tt2d       vavg2d slayer(ms/m)   savg(ms/m)         fqtr    sqrt_vavg",
        "  2.50000E+01  2.50000E+01  1.00000E+02  2.50000E-01  2.50000E-01  1.00000E+02  1.00000E+01  1.00000E+01  1.00000E+00  1.00000E+01",
        "  5.00000E+01  2.50000E+01  1.00000E+02  2.50000E-01  5.00000E-01  1.00000E+02  1.00000E+01  1.00000E+01  5.00000E-01  1.00000E+01"}},
      {false, 100, 50,
       {"          d2b          thk       vlayer      ttlayer         tt2d       vavg2d slayer(s/km)   savg(s/km)         fqtr    sqrt_vavg",
        "  2.50000E+01  2.50000E+01  1.00000E+02  2.50000E-01  2.50000E-01  1.00000E+02  1.00000E-02  1.00000E-02  1.00000E+00  1.00000E+01",
        "  5.00000E+01  2.50000E+01  1.00000E+02  2.50000E-01  5.00000E-01  1.00000E+02  1.00000E-02  1.00000E-02  5.00000E-01  1.00000E+01"}},
  };
  const float bottoms_in[] = {0, 25, 50};
  float d4tt[3], tt[3];
  for (const Case& k : cases) {
    uniform(k.vel, k.bottom);
    int nu = 0;
    qwl::get_lun(nu);
    qwl::open_write(nu, "slab.out");
    write_slab_file(nu, k.mps, 2, bottoms_in, *m_, d4tt, tt);
    qwl::close_unit(nu);
    EXPECT_EQ(dir_.lines("slab.out"), k.lines);
  }
  // Bottoms below the model's last point: -999.9 m/s, negative travel times.
  const float deep[] = {0, 50, 60, 70};
  float d4[4], t4[4];
  int nu = 0;
  qwl::get_lun(nu);
  qwl::open_write(nu, "slab.out");
  write_slab_file(nu, true, 3, deep, *m_, d4, t4);
  qwl::close_unit(nu);
  const auto lines = dir_.lines("slab.out");
  ASSERT_EQ(lines.size(), 4u);
  for (int i = 2; i <= 3; ++i) {
    EXPECT_EQ(lines[i].substr(26, 13), " -9.99900E+02") << lines[i];
    EXPECT_EQ(lines[i].substr(39, 13), " -1.00010E-02") << lines[i];
    EXPECT_EQ(lines[i].substr(78, 13), " -1.00010E+00") << lines[i];
  }
  // With no bottoms the file holds its head line only.
  qwl::open_write(nu, "slab.out");
  write_slab_file(nu, true, 0, deep, *m_, d4, t4);
  qwl::close_unit(nu);
  EXPECT_EQ(dir_.lines("slab.out").size(), 1u);
}

}  // namespace
}  // namespace slabfit
