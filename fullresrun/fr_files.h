// fullresrun's output files (FrAmps, FrModelAndAmps, SriAmps), the date and
// time stamp of the run, and the eta table file.
#pragma once

#include <complex>
#include <string>
#include <string_view>
#include <vector>

#include "qwl.h"
#include "units.h"

namespace fullresrun {

// Local date and time of the start of the run: date_c "CCYYMMDD", time_c "hhmmss.sss".
void take_stamp(std::string& date_c, std::string& time_c);

// The values of the run that the headers show.  freqlow4model is the
// variable handed to the construction, so it shows a model's own bottom
// frequency when the model-frequency count is negative.
struct RunValues {
  std::string date_c = "00000000";
  std::string time_c = "000000.000";
  int nfreq4model = 0;
  float freqlow4model = 0.0f, freqhigh4model = 0.0f;
  int nfreq_in = 0;
  float freqlow = 0.0f, freqhigh = 0.0f;
  float zdepth = 0.0f;
  int nlay_src = 0;
  bool dens_from_model = false, q_from_model = false;
};

// One model's values, with the half-space values and the layer count as the
// response left them.
struct ModelValues {
  std::string_view f_mdl;
  int nentries = 0;
  int nCVLlayers = 0;
  float aoi_src = 0.0f;      // radians
  float vel_ref = 0.0f;      // half-space velocity of the response
  float dens_ref_in = 0.0f;  // half-space density of the response
  float dens_ref = 0.0f;     // reference density handed to the construction
  const qwl::constant_velocity_model* layers = nullptr;
  const float* freq = nullptr;                     // response frequencies [1..nfreq_in]
  const std::complex<float>* CmplxAmp = nullptr;   // response [1..nfreq_in]
};

// The eta table: log10 of the normalised frequencies and the exponents, [1..neta].
struct EtaTable {
  std::vector<float> fnorm, log10fnorm, eta;
  int neta = 0;
  qwl::Unit nu_f4eta;  // the file it was read from, left open to the end of the run
};

inline constexpr int MAX_ETA_PAIRS = 4000;

// Reads the eta table file: one title line, then pairs until the end of the
// file or a token that is not a number; one console line per pair.  A file
// that does not exist, a table without a pair and one of more than
// MAX_ETA_PAIRS pairs are input errors.
void read_eta_table(std::string_view f4eta, EtaTable& table);

// The stem of the column heads: the name up to its first ".", at most 8
// characters, trimmed.
std::string head_stem(std::string_view name);

void write_FrAmps(int lun, std::string_view name, const RunValues& run, const ModelValues& m);
void write_FrModelAndAmps(int lun, std::string_view name, const RunValues& run, const ModelValues& m);
void write_SriAmps(int lun, std::string_view name, const RunValues& run, const ModelValues& m,
                   const EtaTable& table);

}  // namespace fullresrun
