// qwlrun's and fullresrun's reading of a column-layout model file: the first
// ten bytes choose what the control file would say (the columns, the header
// lines, densities and 1/Q, units, type_of_depth, the default and reference
// values), refused as the control file refuses them; the rest is one model
// file, or two split at the first NUL byte, read in turn with the same row
// buffer as a run reads its list.
#include <cmath>
#include <string>

#include "fuzz_support.h"
#include "model_columns.h"

using namespace qwl;

namespace {

// Values a control entry might hold: ordinary ones and the edges of float.
constexpr float kValues[16] = {0.0f, 2.0f, 760.0f, 3.5f, 0.3f, 8.0f, 1.0e4f, 1.0e30f,
                               3.0e38f, -1.0f, 1.0e-40f, 1.5f, 20000.0f, 7.5e37f, -2.0e5f, 1.0e-30f};

void read_one(ControlFile& ctl, const ModelColumnSettings& s, ModelRows& rows, std::string_view f_mdl) {
  if (!read_model_rows(f_mdl, s, ctl.comment_block(), rows)) return;
  fuzz::require_count(rows.nentries, "the row count is never negative");
  const char kind = rows.nentries >= 1 ? decide_model_kind(f_mdl, rows) : 'N';
  const int npoints = rows.nentries >= 1 ? model_point_count(rows, kind) : 0;
  if (!model_size_ok(f_mdl, npoints)) return;
  piecewise_continuous_model model;
  int ndepths = 0, nlayers = 0;
  float dens_ref = 0.0f;
  const ModelBuild built = build_model_points(f_mdl, s, rows, kind, model, ndepths, nlayers, dens_ref);
  if (built != ModelBuild::ok) return;
  if (!model_layers_ok(f_mdl, model, ndepths, 0)) return;
  fuzz::require(ndepths >= 2 && ndepths <= MDEPTHS, "a usable model has 2 to MDEPTHS depth points");
  fuzz::require(nlayers >= 0 && 2 * nlayers <= MDEPTHS, "the layer count lies within capacity");
  fuzz::require(nlayers == 0 || ndepths == 2 * nlayers, "a layered model has two points per layer");
  fuzz::require_float(dens_ref, "the density of the source level is finite");
  for (int k = 1; k <= ndepths; ++k) {
    const auto kk = static_cast<size_t>(k);
    fuzz::require_float(model.depth[kk], "a depth is finite");
    fuzz::require_float(model.vel[kk], "a velocity is finite");
    fuzz::require_float(model.dens[kk], "a density is finite");
    fuzz::require_float(model.qi[kk], "a 1/Q is finite");
    fuzz::require(model.vel[kk] > 0.0f, "a velocity is above 0");
    fuzz::require(k == 1 || model.depth[kk] >= model.depth[kk - 1], "depths do not decrease");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr size_t nset = 10;
  if (size < nset) return 0;
  const std::string_view files(reinterpret_cast<const char*>(data) + nset, size - nset);
  const auto [first, second] = fuzz::split_at(files, '\0');
  fuzz::FuzzRun run("ctl\n");
  put_memory_file("ctl", "control\n");
  put_memory_file("a.vel", std::string(first));
  const bool two = !second.empty();
  if (two) put_memory_file("b.vel", std::string(second));

  ModelColumnSettings s;
  s.ncol = data[0] % 12;
  s.icol_dh = data[1] % 12;
  s.icol_vel = data[2] % 12;
  s.icol_dens = data[3] % 12;
  s.icol_q = data[4] % 12;
  const unsigned flags = data[5];
  s.dens_from_model = flags & 1u;
  s.q_from_model = flags & 2u;
  s.units_c.assign((flags & 4u) ? "KPS" : "MPS");
  s.type_of_depth.assign((flags & 0x30u) == 0x30u ? "DEPTH" : (flags & 0x10u) ? "THK" : "D2B");
  s.nskip = static_cast<int>(static_cast<std::int8_t>(data[6])) % 6;
  s.dens_default = kValues[data[7] % 16];
  s.vel_ref = kValues[data[8] % 16];
  s.dens_ref_in = (data[9] & 0x80u) ? kValues[data[9] % 16] : 0.0f;

  fuzz::run_reader([&] {
    ControlFile ctl(Program::qwlrun);
    ctl.open();
    check_model_columns(ctl, s);
    if (!(s.vel_ref > 0.0f)) return;  // refused by both programs
    check_reference_density(ctl, s.vel_ref, s.dens_ref_in, s.units_c);
    ModelRows rows;
    read_one(ctl, s, rows, "a.vel");
    if (two) read_one(ctl, s, rows, "b.vel");
  });
  return 0;
}
