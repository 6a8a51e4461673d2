// The whole chain on the bundled examples, in a temporary folder: qwlrun,
// fullresprep on one of its qwlcalc files, the fullres stand-in, greentrace.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "program_runner.h"
#include "smc.h"

namespace {

using qwltest::run_program;
using qwltest::TempDir;

const char* const kSpectrum = "example.layered_d2b.vel.qwlcalc.fullres_complex_spectra.out";

struct Record {
  std::vector<float> y = std::vector<float>(50001, 0.0f);
  std::string char_head[12];
  int int_head[49] = {};
  float real_head[51] = {};
  std::string comments[11];
};

Record read_smc(const TempDir& dir, const std::string& name) {
  Record r;
  std::string f = (dir / name).string();
  qwl::SMCRead(f, 0.0f, -1.0f, r.y.data(), 50000, r.char_head, r.int_head, r.real_head, r.comments, 10);
  return r;
}

// The value of the first spectrum row (0 Hz): real and imaginary part.
std::vector<double> first_row(const TempDir& dir) {
  auto lines = dir.lines(kSpectrum);
  std::istringstream count(lines[11].substr(lines[11].find('=') + 1));
  int nlayers = 0;
  count >> nlayers;
  std::istringstream row(lines[12 + static_cast<size_t>(nlayers) + 10]);
  double index, re, im, f;
  row >> index >> re >> im >> f;
  return {re, im, f};
}

// Vertical travel time through the layers of the fullres control file
// (thickness over velocity, rows after the line "!For each layer...").
double travel_time(const TempDir& dir) {
  auto lines = dir.lines("fullres.ctl");
  double tt = 0.0;
  for (size_t i = 22; i < lines.size() && lines[i][0] != '!'; ++i) {
    std::istringstream row(lines[i]);
    double index, thick, vel;
    row >> index >> thick >> vel;
    tt += thick / vel;
  }
  return tt;
}

int peak_index(const Record& r) {
  int k_max = 1;
  for (int k = 2; k <= r.int_head[17]; ++k) {
    if (std::fabs(r.y[k]) > std::fabs(r.y[k_max])) k_max = k;
  }
  return k_max;
}

class Chain : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& e : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
      std::filesystem::copy_file(e.path(), dir / e.path().filename().string());
    }
    run("qwlrun", QWLRUN_EXE, "qwlrun.ctl\n");
    run("fullresprep", FULLRESPREP_EXE, "\n");
    run("fullres", FULLRES_EXE, "\n");
    example_ctl = dir.read("greentrace.ctl");
  }
  void run(const char* what, const char* exe, const std::string& answer) {
    auto r = run_program(exe, dir.path(), answer);
    ASSERT_EQ(r.status, 0) << what << ": " << r.err << r.out;
  }
  void greentrace(const std::string& tshift, const std::string& out) {
    std::string ctl = example_ctl;
    ctl.replace(ctl.find("example.smc"), 11, out);
    ctl.replace(ctl.rfind("1.0"), 3, tshift);
    dir.write("greentrace.ctl", ctl);
    run("greentrace", GREENTRACE_EXE, "\n");
  }
  TempDir dir;
  std::string example_ctl;
};

TEST_F(Chain, ImpulseResponseOfTheExampleModel) {
  greentrace("0.0", "shift0.smc");
  greentrace("1.0", "shift1.smc");
  const Record r0 = read_smc(dir, "shift0.smc");
  const Record r1 = read_smc(dir, "shift1.smc");
  ASSERT_EQ(r0.int_head[17], 2048);
  ASSERT_EQ(r1.int_head[17], 2048);
  EXPECT_EQ(r0.real_head[2], 100.0f);
  EXPECT_EQ(r0.comments[4].substr(0, 2 + std::string(kSpectrum).size()), std::string("| ") + kSpectrum);

  // The samples sum, times the sample interval, to the response at 0 Hz.
  const auto h0 = first_row(dir);
  EXPECT_EQ(h0[2], 0.0);
  double sum = 0.0;
  for (int k = 1; k <= 2048; ++k) sum += r1.y[k];
  EXPECT_NEAR(sum / 100.0, h0[0], 1e-3 * std::fabs(h0[0]));

  // The pulse arrives after the time shift plus the travel time up through the
  // layers, with (almost) nothing before the time shift: the series runs
  // forward in time.
  const int k1 = peak_index(r1);
  EXPECT_NEAR((k1 - 1) / 100.0, 1.0 + travel_time(dir), 0.03);
  for (int k = 1; k <= 100; ++k) EXPECT_LT(std::fabs(r1.y[k]), 1e-4f * std::fabs(r1.y[k1])) << k;

  // A shift of 1 s moves the whole series, its peak included, by 100 samples.
  EXPECT_EQ(peak_index(r1), peak_index(r0) + 100);
  const float peak = std::fabs(r0.y[peak_index(r0)]);
  for (int k = 1; k <= 2048; ++k) {
    const int shifted = (k - 1 + 100) % 2048 + 1;
    EXPECT_NEAR(r1.y[shifted], r0.y[k], 1e-4f * peak) << k;
  }
}

}  // namespace
