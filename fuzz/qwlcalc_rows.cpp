// The qwlcalc rows that gainquot and fullresprep read.  The first byte
// chooses the reading (bit 0: fullresprep's, else gainquot's; bit 1: the line
// 6 layout of gainquot's numerator files in place of its denominator's); the
// rest is the qwlcalc file, read as each program's main routine reads it, up
// to the counts that the file gives.
#include <string>

#include "../fullresprep/qwlcalc_layers.h"
#include "../gainquot/qwlcalc_rows.h"
#include "capacities.h"
#include "fuzz_support.h"
#include "layout.h"
#include "units.h"

using namespace qwl;

namespace {

void read_as_gainquot(bool numerator) {
  static const Layout denominator_line6("T34, I4, T146, ES10.3");
  static const Layout numerator_line6("T34, I4, T146, E10.3");
  static float freq[MNFREQS + 1], amp[MNFREQS + 1];
  Unit nu = open_input("in.qwlcalc");
  int nfreq = 0;
  float f4model_bottom = 0.0f;
  gq::read_qwlcalc_head(nu, numerator ? numerator_line6 : denominator_line6, nfreq, f4model_bottom);
  fuzz::require_count(nfreq, "the row count is not negative");
  fuzz::require(nfreq <= MNFREQS, "the row count is within the row capacity");
  fuzz::require_float(f4model_bottom, "the model-bottom frequency is finite and within float range");
  gq::QwlcalcRows rows;
  for (int j = 1; j <= nfreq; ++j) {
    gq::read_qwlcalc_row(nu, rows, freq[j], amp[j]);
    fuzz::require_float(freq[j], "a row's frequency is finite and within float range");
    fuzz::require_float(amp[j], "a row's amplification is finite and within float range");
  }
}

void read_as_fullresprep() {
  Unit nu = open_input("in.qwlcalc");
  float velsource = 0.0f, denssource = 0.0f, theta = 0.0f;
  fullresprep::read_qwlcalc_source(nu, velsource, denssource, theta);
  fuzz::require_float(velsource, "the source velocity is finite and within float range");
  fuzz::require_float(denssource, "the source density is finite and within float range");
  fuzz::require_float(theta, "the angle of incidence is finite and within float range");
  int ndepths = 0, nout = 0;
  float fmin4model = 0.0f;
  fullresprep::read_qwlcalc_counts(nu, ndepths, nout, fmin4model);
  fuzz::require_count(ndepths, "the depth-point count is not negative");
  fuzz::require_count(nout, "the layer count is not negative");
  fuzz::require_float(fmin4model, "the model-bottom frequency is finite and within float range");
  for (int i = 1; i <= nout; ++i) {
    float v[5] = {};
    fullresprep::read_qwlcalc_layer(nu, v[0], v[1], v[2], v[3], v[4]);
    for (float x : v) fuzz::require_float(x, "a layer value is finite and within float range");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned choice = data[0];
  fuzz::FuzzRun run;
  put_memory_file("in.qwlcalc", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  fuzz::run_reader([&] {
    if (choice & 1u) {
      read_as_fullresprep();
    } else {
      read_as_gainquot((choice & 2u) != 0);
    }
  });
  return 0;
}
