/*
 * Turns one finished model calculation into the text of a qwlcalc file: a three-line head, five
 * header lines, then a table of 28 columns. The caller writes them in that order to the same open
 * unit, and builds the column titles before the header needs them. The table sets two lists of
 * different lengths side by side, the model points and the constant-velocity layers, both indexed
 * from 1. Each row is first gathered as numbers with filled marks, and only then formatted, with
 * NA where a list has run out.
 */
#include "qwlcalc_file.h"

#include <array>
#include <cmath>

#include "builtin_eta_table.h"
#include "freeformat.h"
#include "layout.h"
#include "units.h"
#include "velocity.h"

namespace qwlrun {

namespace {

using qwl::Item;
using qwl::Layout;

// This count must agree with the repeat count in the row layout, the initializer of cbuf, the
// headings of line8 and the highest cell number that qwlcalc_row_cells puts.
constexpr int NCELLS = 28;
// Eleven characters, the full width of an A11 cell, so that NA stands at the right edge of its
// column.
const std::string kNA = "         NA";

// A cell value as stored: every result is a 4-byte real before it is written.
float f32(double v) { return static_cast<float>(v); }

}  // namespace

// The stem ends at the first dot, not the last, and is cut to 8 characters: "site.mdl" gives
// "site", "a.b.mdl" gives "a" and "longmodelname.mdl" gives "longmode". A name without a dot gives
// an empty stem. The result is a view into f_mdl and is valid only as long as that text.
std::string_view title_stem(std::string_view f_mdl) {
  const size_t dot = f_mdl.find('.');
  if (dot == std::string_view::npos) return f_mdl.substr(0, 0);
  return f_mdl.substr(0, dot < 8 ? dot : 8);
}

void make_titles(std::string_view f_mdl, bool mps, QwlcalcTitles& t) {
  // The stem ends in character 8, the suffix fills characters 9 and 10.
  static const Layout title("A8, A2");
  const std::string_view stem = title_stem(f_mdl);
  auto make = [&](std::string& col, const char* suffix) { qwl::format_rec(col, title, {stem, suffix}); };
  make(t.col_d, "-d");
  make(t.col_v, "-v");
  make(t.col_r, "-r");
  make(t.col_qi, "qi");
  make(t.col_f, "-f");
  make(t.col_a, "-a");
  make(t.col_k, "-k");
  make(t.col_ak, "ak");
  // These two titles are 11 characters long where the others have 10, because line8 puts one blank
  // before them instead of two; either way the column is 12 wide. They name the units opposite to
  // the model's own, matching cells 21 and 22.
  t.col_z_other_units = mps ? "      z(km)" : "       z(m)";
  t.col_v_other_units = mps ? "    v(km/s)" : "     v(m/s)";
}

// Needs only the row count and two settings, so the caller can write it before the layers are
// constructed; a run that stops in between still leaves these lines in the file.
void write_qwlcalc_head(int nu_out, std::string_view f_mdl, int nentries, bool dens_from_model, bool q_from_model) {
  static const Layout line1("\" model file: \", A, \" nentries = \", 1X, I5");
  static const Layout text("A");
  qwl::write_rec(nu_out, line1, {f_mdl, nentries});
  qwl::write_rec(nu_out, text,
                 {dens_from_model ? " density in each layer is from the model file unless the entry is 0.0 "
                                  : " density in each layer is from the density subroutine "});
  qwl::write_rec(nu_out, text,
                 {q_from_model ? " 1/Q in each layer is from the model file " : " 1/Q in each layer = 0.0 "});
}

// The part of kappa that comes from the model's Q. With layers it is the cumulative value at the
// bottom of the last one; with none there is no such entry, so the fixed part is subtracted from
// akappa4amp instead.
float kappa_from_model(const qwl::constant_velocity_model& cvm, float akappa_fixed) {
  if (cvm.nout == 0) return f32(static_cast<double>(cvm.akappa4amp) - akappa_fixed);
  return cvm.akappa2lyrbot[static_cast<size_t>(cvm.nout)];
}

// With no layers, akappa4amp stands in for the last entry of akappa_out, so element 0 is never
// read as a result.
float kappa_sum(const qwl::constant_velocity_model& cvm) {
  if (cvm.nout == 0) return cvm.akappa4amp;
  return cvm.akappa_out[static_cast<size_t>(cvm.nout)];
}

void write_qwlcalc_header(int nu_out, const QwlcalcValues& v, int ndepths, const qwl::constant_velocity_model& cvm,
                          const QwlcalcTitles& t) {
  static const Layout line4(
      "\" source vel & dens = \", 1X, ES10.3, 1X, ES10.3, \" angle-of-incidence at source level = \", F5.1");
  static const Layout line5(
      "\" akappa_fixed = \", 1X, ES10.3, \" akappa_from_model_Q = \", 1X, ES10.3,"
      " \" sum_for_kappa_operator = \", 1X, ES10.3, \" akappa4amp = \", 1X, ES10.3");
  static const Layout line6(
      "T4, \"ndepths = \", T14, I4, T20, \"nout = \", T34, I4, T40, \" minimum frequency for the model (the quarter "
      "wavelength frequency for the bottom of the input model) = \", T146, ES10.3");
  static const Layout line7("1X, \" Velocity units: \", A3, \" Slowness units: ms/m\"");
  // The headings follow the cell numbers 1 to 28, and each but the last takes 12 characters with
  // its leading blanks, the width of a 1X, A11 cell. The ten A items are filled in order from the
  // titles passed below, so a column that is moved must move here, in that list and in
  // qwlcalc_row_cells.
  static const Layout line8(
      "2X, A, 2X, A, 2X, A, 2X, A, 1X, \"d2layer_bot\", 3X, \"tt2lyrbot\", 4X, \"thck_lyr\", 3X, \"vel_layer\","
      " 3X, \"dens_layr\", 4X, \"qi_layer\", 1X, \"slownss_lyr\", 5X, \"ttlayer\", 6X, \"avgvel\", 5X, \"avgdens\","
      " 6X, \"avgaoi\", 2X, A, 2X, A, 2X, A, 2X, A, 2X, \"fmin4model\", 1X, A, 1X, A, 4X, \"slowness\","
      " 1X, \"etaFromFunc\", 1X, \"SRImodFrmFn\", 2X, \"etaFromCSV\", 3X, \"SRImodCSV\", 5X, \"f/fbot\"");
  qwl::write_rec(nu_out, line4, {v.vel_ref, v.dens_ref, v.aoi_src});
  qwl::write_rec(nu_out, line5, {v.akappa_fixed, kappa_from_model(cvm, v.akappa_fixed), kappa_sum(cvm), cvm.akappa4amp});
  qwl::write_rec(nu_out, line6, {ndepths, cvm.nout, cvm.fmin4OrigModel});
  qwl::write_rec(nu_out, line7, {v.units_c});
  qwl::write_rec(nu_out, line8,
                 {t.col_d, t.col_v, t.col_r, t.col_qi, t.col_f, t.col_a, t.col_k, t.col_ak, t.col_z_other_units,
                  t.col_v_other_units});
}

void write_debug_ndx(int nu_debug, int ndx) {
  static const Layout line(" \" ndx = \", 1X, I5");
  qwl::write_free(nu_debug, {});
  qwl::write_rec(nu_debug, line, {ndx});
  qwl::write_free(nu_debug, {});
}

void qwlcalc_row_cells(const QwlcalcValues& v, const qwl::piecewise_continuous_model& model, int ndepths,
                       const qwl::constant_velocity_model& cvm, int i, QwlcalcRow& row) {
  // The caller reuses one row object and old numbers stay in value, so filled alone tells whether
  // a cell belongs to this row.
  row.filled.fill(false);
  auto put = [&](int c, float value) {
    row.value[static_cast<size_t>(c)] = value;
    row.filled[static_cast<size_t>(c)] = true;
  };
  // Converts depth and velocity to the other unit system: 760 m/s gives 0.76 km/s, and 0.76 km/s
  // gives 760 m/s.
  const double to_other = v.mps ? 1.0 / 1000.0 : 1000.0;
  const float fmin = cvm.fmin4OrigModel;
  const auto k = static_cast<size_t>(i);
  // The two blocks are independent, and a row may fill either or both. With ndepths = 3 and nout =
  // 5, row 4 has only the layer cells, and cells 1 to 4 and 21 to 23 become NA.
  if (i <= ndepths) {
    const float vel = model.vel[k];
    put(1, model.depth[k]);
    put(2, vel);
    put(3, model.dens[k]);
    put(4, model.qi[k]);
    put(21, f32(model.depth[k] * to_other));
    put(22, f32(vel * to_other));
    put(23, qwl::slowness_ms_per_m(vel, v.mps));
  }
  if (i <= cvm.nout) {
    const float freq = cvm.freq_out[k];
    const float amp = cvm.amp_out[k];
    const float vel_layer = cvm.vel_layer[k];
    put(5, cvm.d2lyrbot[k]);
    put(6, cvm.tt2lyrbot[k]);
    put(7, cvm.thick_layer[k]);
    put(8, vel_layer);
    put(9, cvm.dens_layer[k]);
    put(10, cvm.qi_layer[k]);
    const float slowness_layer = qwl::slowness_ms_per_m(vel_layer, v.mps);
    put(11, slowness_layer);
    // The time within one layer is the difference of two cumulative times. For the first layer
    // this reads element 0, which must therefore hold the time at the top.
    put(12, f32(static_cast<double>(cvm.tt2lyrbot[k]) - cvm.tt2lyrbot[k - 1]));
    put(13, cvm.avgvel2lyrbot[k]);
    put(14, cvm.avgdens2lyrbot[k]);
    put(15, cvm.avgaoi2lyrbot[k]);
    put(16, freq);
    put(17, amp);
    // The same total is repeated in every layer row; it does not accumulate with i.
    put(18, kappa_sum(cvm));
    put(19, cvm.ampxkappa_out[k]);
    put(20, fmin);
    const float etaFromFunction = qwl::EtaForSRImodFromFunction(freq, fmin);
    put(24, etaFromFunction);
    // The exponent is twice eta, so eta = 0.5 leaves the amplification unchanged, while an
    // amplification of 2 with eta = 0.75 gives 2 to the power 1.5, about 2.83.
    put(25, f32(std::pow(static_cast<double>(amp), 2.0 * etaFromFunction)));
    const float EtaFromCSV = qwl::EtaForSRImodFromCSV(freq, fmin, alogfFromEtaCSV, meanEtaFromFile, nEtaCSV);
    put(26, EtaFromCSV);
    put(27, f32(std::pow(static_cast<double>(amp), 2.0 * EtaFromCSV)));
    put(28, f32(static_cast<double>(freq) / fmin));
  }
}

void write_qwlcalc_rows(int nu_out, const QwlcalcValues& v, const qwl::piecewise_continuous_model& model, int ndepths,
                        const qwl::constant_velocity_model& cvm) {
  // Each row: 28 cells of 11 characters, a filled cell holding its value
  // written with ES11.5, straight into the row.
  static const Layout row("28(1X, A11)");
  static const Layout cell("ES11.5");
  const Item na(kNA);
  std::array<Item, NCELLS> cbuf{na, na, na, na, na, na, na, na, na, na, na, na, na, na,
                                na, na, na, na, na, na, na, na, na, na, na, na, na, na};
  QwlcalcRow values;
  qwl::RecordWriter out(nu_out);
  const int ndx = row_count(ndepths, cvm);
  for (int i = 1; i <= ndx; ++i) {
    qwlcalc_row_cells(v, model, ndepths, cvm, i, values);
    // Cells are numbered from 1 in the row but from 0 in cbuf. Every element is assigned again for
    // each row, so nothing carries over from the row before.
    for (size_t c = 1; c <= NCELLS; ++c) cbuf[c - 1] = values.filled[c] ? Item::cell(cell, values.value[c]) : na;
    out.write(row, cbuf);
  }
  // Flushed before returning, since the caller closes the unit next.
  out.flush();
}

}  // namespace qwlrun
