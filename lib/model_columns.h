// qwlrun's and fullresrun's reading of a velocity model file in the column
// layout (column_layout.h), with a density and a 1/Q column, into a
// piecewise_continuous_model: missing densities and 1/Q filled in, and the
// density of the source level.
//
// The reading is split into steps so that each program can write its own
// lines (and open its own files) in between, and none of it writes a file:
//
//   check_model_columns(ctl, settings);                  // at the column entry
//   if (!read_model_rows(name, settings, cmnts2skip, rows)) ... skip the model
//   char kind = decide_model_kind(name, rows);           // console warning for 'N'
//   int n = model_point_count(rows, kind);               // points it will give
//   if (!model_size_ok(name, n)) ... skip the model
//   switch (build_model_points(name, settings, rows, kind, model, ndepths, nlayers, dens_ref))
//     rejected: skip the model; bad_type_of_depth: close own files, stop_run()
//
// Arrays are numbered from 1; element [0] is unused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "capacities.h"
#include "column_layout.h"
#include "control.h"
#include "qwl.h"
#include "text.h"
#include "units.h"

namespace qwl {

// Most depth points a model may give: the construction appends the half-space.
inline constexpr int MDEPTHS = MLAYR - 1;

// The control values that say how the model files are laid out.
struct ModelColumnSettings {
  int nskip = 0;
  int ncol = 2, icol_dh = 1, icol_vel = 2, icol_dens = 3, icol_q = 4;
  bool dens_from_model = false;
  float dens_default = 0.0f;
  bool q_from_model = false;
  Text type_of_depth{10};  // upper-cased keyword
  Text units_c{10};        // "MPS" or "KPS" by its first three characters
  float vel_ref = 0.0f;
  float dens_ref_in = 0.0f;  // 0: the density routine gives it from vel_ref
};

// The rows of one model as read, numbered from 1.  Kept by the caller for the
// whole run: the row buffer `dum` keeps its values from one read to the next
// (a null value in a row takes the value of the row before), also across models.
struct ModelRows {
  float dum[MCOLS + 1] = {};
  std::vector<float> depth_in = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> vel_in = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> dens_in = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> q_in = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<long> line_in = std::vector<long>(MLAYR + 1, 0);  // the line where each row began
  // Rows read (the row that ends them is not counted).  Rows beyond MLAYR
  // are counted but not kept; such a model is too long anyway.
  int nentries = 0;
};

// check_model_columns (column_layout.h) of the columns of `s` that are read:
// depth and velocity always, density and 1/Q when they come from the model.
void check_model_columns(const ControlFile& ctl, const ModelColumnSettings& s);

// Refuses, as the control entry just read (vel_ref, dens_ref_in), a density
// of 0 to be computed from vel_ref (in `units_c`) that no float can hold:
// every model would get it at its source level.
void check_reference_density(const ControlFile& ctl, float vel_ref, float dens_ref_in, const Text& units_c);

// Refuses, as the entry on control line `line`, a frequency grid of the
// construction (`names`: low bound, high bound, count) that it cannot build:
// a count of more than MNFREQS in magnitude, or, with logarithmic spacing, a
// bound of 0 or less that the count uses (a negative count puts the model's
// own bottom frequency in place of the low bound; 0 and 1 use no bound).
void check_construction_grid(const ControlFile& ctl, long line, const char* const names[3], float low, float high,
                             int n, bool log_spaced);

// Reads the rows of the existing file `f_mdl`: the nskip header lines (a
// negative nskip: one comment block, then |nskip| - 1 lines), then rows of
// ncol values until the end of the file, a row that is not numbers, or a
// velocity of 0 or less; a velocity of exactly 0 ends them quietly, every
// other end that drops lines writes the notice of report_rows_end.  False,
// after the skip report, for a file without a row of numbers.
bool read_model_rows(std::string_view f_mdl, const ModelColumnSettings& s, CommentBlock& cmnts2skip,
                     ModelRows& rows);

// 'N' (piecewise continuous) when the first depth is exactly 0, with an empty
// console line and the warning line naming the file; 'Y' (constant-velocity
// layers) otherwise, silently.  Needs nentries >= 1.
char decide_model_kind(std::string_view f_mdl, const ModelRows& rows);

// The number of depth points the rows give: one per row, two per layer.
int model_point_count(const ModelRows& rows, char constant_vel);

// Whether `ndepths` lies from 2 to MDEPTHS.  Otherwise the skip report of the
// model (reject_model) and false.
bool model_size_ok(std::string_view f_mdl, int ndepths);

// The layers the construction makes at the model's own points (nfreq_in 0):
// one per interval of points 1..ndepths at different depths.
int interval_count(const piecewise_continuous_model& m, int ndepths);
// Whether the construction can make the layers of the model: with nfreq_in 0
// at most MNFREQS intervals.  Otherwise the skip report and false.
bool model_layers_ok(std::string_view f_mdl, const piecewise_continuous_model& m, int ndepths, int nfreq_in);

enum class ModelBuild { ok, rejected, bad_type_of_depth };

// Turns the rows into depth points 1..ndepths of `model` (two per layer for
// constant_vel 'Y', by type_of_depth "D2B" or "THK"), fills densities of 0
// (dens_default, or the density routine), inverts 1/Q values above 1, and sets
// dens_ref.  An invalid type_of_depth with a layered model writes its two
// console lines, makes no point and returns bad_type_of_depth.  A depth that
// goes back up or beyond float range (point_depths), a velocity whose
// slowness in ms/m no float holds, or a density from the density routine
// that is not above 0 within float range, gets the skip report naming the
// file and the row's line, and rejected.
// Needs model_point_count(rows, constant_vel) <= MDEPTHS.
ModelBuild build_model_points(std::string_view f_mdl, const ModelColumnSettings& s, const ModelRows& rows,
                              char constant_vel, piecewise_continuous_model& model, int& ndepths, int& nlayers,
                              float& dens_ref);

}  // namespace qwl
