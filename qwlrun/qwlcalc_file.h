// The qwlcalc file: the per-model result table of qwlrun, 8 header lines and
// one row of 28 cells (1X, A11 each) per depth point or layer, whichever are
// more.  fullresprep and gainquot read it at fixed lines and columns.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "qwl.h"

namespace qwlrun {

// The 28 column titles' variable parts: the stem titles of one model and the
// other-units titles of the run.
struct QwlcalcTitles {
  std::string col_d, col_v, col_r, col_qi, col_f, col_a, col_k, col_ak;  // 10 characters each
  std::string col_z_other_units, col_v_other_units;                      // 11 characters each
};

// The stem of a model name: up to its first ".", at most 8 characters; empty
// when the name has no "." or begins with one.
std::string_view title_stem(std::string_view f_mdl);

// Titles for the model `f_mdl`; `mps` when the model is in metres and m/s.
void make_titles(std::string_view f_mdl, bool mps, QwlcalcTitles& titles);

// Lines 1 to 3: the model name and row count, where densities and 1/Q come from.
void write_qwlcalc_head(int nu_out, std::string_view f_mdl, int nentries, bool dens_from_model, bool q_from_model);

// What lines 4 to 8 and the rows need besides the model and its layers.
struct QwlcalcValues {
  float vel_ref = 0, dens_ref = 0, aoi_src = 0, akappa_fixed = 0;
  std::string_view units_c;  // its first three characters are shown
  bool mps = true;           // metres and m/s ("MPS"), else km and km/s
};

// Lines 4 to 8: source values, kappa values, counts and fmin4OrigModel, units, titles.
void write_qwlcalc_header(int nu_out, const QwlcalcValues& v, int ndepths, const qwl::constant_velocity_model& cvm,
                          const QwlcalcTitles& titles);

// The model's kappa to the deepest layer bottom and its sum with the fixed
// kappa (line 5 and cell 18); with no layer, the whole model's.
float kappa_from_model(const qwl::constant_velocity_model& cvm, float akappa_fixed);
float kappa_sum(const qwl::constant_velocity_model& cvm);

// The number of rows: the larger of the layer and point counts.
inline int row_count(int ndepths, const qwl::constant_velocity_model& cvm) {
  return cvm.nout > ndepths ? cvm.nout : ndepths;
}

// The three "debug.out" lines of a model: empty, " ndx = " and the count, empty.
void write_debug_ndx(int nu_debug, int ndx);

// The cells of row i, 1 to 28: the value of each cell the row fills, every
// result stored as a 4-byte real; the others are "         NA".
struct QwlcalcRow {
  std::array<float, 29> value{};
  std::array<bool, 29> filled{};
};
void qwlcalc_row_cells(const QwlcalcValues& v, const qwl::piecewise_continuous_model& model, int ndepths,
                       const qwl::constant_velocity_model& cvm, int i, QwlcalcRow& row);

// Rows 1 to ndx: points 1..ndepths of `model`, layers 1..nout of `cvm`, both
// eta functions per layer with the built-in table; "         NA" elsewhere.
void write_qwlcalc_rows(int nu_out, const QwlcalcValues& v, const qwl::piecewise_continuous_model& model, int ndepths,
                        const qwl::constant_velocity_model& cvm);

}  // namespace qwlrun
