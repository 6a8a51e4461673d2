// tzprof's and slabfit's reading of a model file into the travel-time form:
// the first six bytes choose what the control file would say (the form:
// column layout, tzprof's or slabfit's layer listing, a velocity log; the
// columns, the header lines, vel1, type_of_depth), refused as the control
// file refuses them; the rest is the model file.  The travel times of the
// model, stored and computed at its depths, are checked with its points.
#include <cmath>
#include <string>

#include "fuzz_support.h"
#include "model_traveltime.h"

using namespace qwl;

namespace {

constexpr float kVel1[8] = {0.0f, 120.0f, 2.0f, -100.0f, 1.0e-40f, 3.0e38f, 1.0e-30f, 0.0f};

void check_model(const TTModel& m) {
  const int n = m.ndepths_model;
  fuzz::require(n >= 2 && n <= MLAYR, "a usable model has 2 to MLAYR depth points");
  fuzz::require_float(m.thk_max, "the thickest layer is finite");
  fuzz::require(m.tt_model[1] == 0.0f, "the travel time to the first point is 0");
  float tt_before = 0.0f;
  for (int k = 1; k <= n; ++k) {
    fuzz::require_float(m.depth_model[k], "a depth is finite");
    fuzz::require_float(m.vel_model[k], "a velocity is finite");
    fuzz::require_float(m.tt_model[k], "a travel time is finite");
    fuzz::require(m.vel_model[k] > 0.0f, "a velocity is above 0");
    fuzz::require(k == 1 || m.depth_model[k] >= m.depth_model[k - 1], "depths do not decrease");
    fuzz::require(k == 1 || m.tt_model[k] >= m.tt_model[k - 1], "stored travel times do not decrease");
    const float tt = tt_for_piecewise_continuous_model(m.depth_model[k], m.depth_model, m.vel_model, m.tt_model, n,
                                                       m.vel_model[n]);
    fuzz::require_float(tt, "the travel time to a depth of the model is finite");
    fuzz::require(tt >= tt_before, "the travel times to the model's depths do not decrease");
    tt_before = tt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr size_t nset = 6;
  if (size < nset) return 0;
  fuzz::FuzzRun run("ctl\n");
  put_memory_file("ctl", "control\n");
  put_memory_file("in.vel", std::string(reinterpret_cast<const char*>(data) + nset, size - nset));

  TTModelControls c;
  const unsigned flags = data[0];
  c.vel_file_format = (flags & 3u) == 1u ? 1 : 0;
  c.listing = (flags & 4u) ? LayerListing::slabfit : LayerListing::tzprof;
  c.susp_log = flags & 8u;
  c.type_of_depth.assign((flags & 0x30u) == 0x30u ? "DEPTH" : (flags & 0x10u) ? "THK" : "D2B");
  c.vel1 = kVel1[(flags >> 6) | ((data[5] & 1u) << 2)];
  c.ncol = data[1] % 12;
  c.icol_dh = data[2] % 12;
  c.icol_vel = data[3] % 12;
  c.nskip = static_cast<int>(static_cast<std::int8_t>(data[4])) % 6;

  fuzz::run_reader([&] {
    ControlFile ctl(Program::tzprof);
    ctl.open();
    if (c.vel_file_format != 1) {
      const ColumnEntry cols[] = {{"icol_dh", c.icol_dh}, {"icol_vel", c.icol_vel}};
      check_model_columns(ctl, c.ncol, cols);
    }
    Unit nu_debug = open_output("debug.out");
    TTModel m;
    if (read_tt_model("in.vel", c, ctl.comment_block(), nu_debug, m)) check_model(m);
  });
  return 0;
}
