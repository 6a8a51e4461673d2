// Test fixtures: travel-time profile files as tzprof lays them out.
#pragma once

#include <string>
#include <vector>

#include "layout.h"

namespace coltest {

struct Line7 {
  int nd4tt;
  float dmax, d_xtrap, v30, vref;
};

// A profile file: four comment lines, the model name after two blanks, the
// line 7 values and `rows` rows of nine values (row i holds i*10 + k in field k,
// except field 7, the quarter-wavelength frequency, which is `fqtr` / i).
inline std::string profile(const std::string& model, const Line7& l7, int rows, float fqtr = 5.0f) {
  static const qwl::Layout line7("2X, I4, 1X, ES12.5, 1X, ES12.5, 1X, ES12.5, 1X, ES12.5");
  static const qwl::Layout row("9(1X, ES12.5)");
  std::string s = "! f_ctl = tzprof.ctl\n! vel1 = 0, so vel of first layer from input\n! f_in = " + model +
                  "\n! d_xtrap_to_30m, tt30, v30 =  0.00000E+00  1.00000E-01  3.00000E+02\n  " + model +
                  "\n! nd4tt, dmax, d_xtrap_to_30m, v30, vref:\n" +
                  qwl::format_rec(line7, {l7.nd4tt, l7.dmax, l7.d_xtrap, l7.v30, l7.vref}) +
                  "\n           d      vlayer        tt2d      vavg2d slayer(ms/m)   savg(ms/m)         fqtr"
                  "    sqrt_vavg          amp\n";
  for (int i = 1; i <= rows; ++i) {
    s += qwl::format_rec(row, {i * 10 + 1.0f, i * 10 + 2.0f, i * 10 + 3.0f, i * 10 + 4.0f, i * 10 + 5.0f,
                               i * 10 + 6.0f, fqtr / i, i * 10 + 8.0f, i * 10 + 9.0f}) +
         "\n";
  }
  return s;
}

}  // namespace coltest
