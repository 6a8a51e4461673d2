/*
 * Reads a qwlcalc file by fixed columns in one forward pass: source values, counts, then one call
 * per layer row. The functions share only the file's read position, so they must be called in that
 * order.
 */
#include "qwlcalc_layers.h"

#include "qwlcalc_util_subs.h"

namespace fullresprep {

using namespace qwl;

void read_qwlcalc_source(int nu, float& velsource, float& denssource, float& theta) {
  static const Layout kQwlLine4("T23, E10.3, T34, E10.3, T81, F6.1");
  skip(nu, 3);
  read_rec(nu, kQwlLine4, {&velsource, &denssource, &theta});
}

void read_qwlcalc_counts(int nu, int& ndepths, int& nout, float& fmin4model) {
  static const Layout kQwlLine6("T13, I5, T33, I5, T146, ES10.3");
  skip(nu, 1);
  read_rec(nu, kQwlLine6, {&ndepths, &nout, &fmin4model});
  const LineSource& src = source(nu);
  if (ndepths < 0) {
    input_error(src.source_name(), src.line_number(), "a depth-point count (columns 13-17) of 0 or more",
                std::to_string(ndepths));
  }
  if (nout < 0) {
    input_error(src.source_name(), src.line_number(), "a layer count (columns 33-37) of 0 or more",
                std::to_string(nout));
  }
  skip(nu, 2);
}

void read_qwlcalc_layer(int nu, float& thick, float& vel, float& dens, float& qi_samp, float& slowness) {
  // The 72 columns passed over are six cells of 12, so reading starts at cell 7.
  static const Layout kQwlRow("72X, 5(1X, ES11.5)");
  read_rec(nu, kQwlRow, {&thick, &vel, &dens, &qi_samp, &slowness});
}

}  // namespace fullresprep
