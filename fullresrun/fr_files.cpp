/*
 * Writes the three kinds of result file, takes the run's time stamp and loads the eta table. The
 * writers share header helpers and layouts, and take the run's settings from RunValues and one
 * model's results through the pointers in ModelValues, which they follow without a null check. The
 * stamp has to be taken before a header is written, or the zero defaults are shown, and the eta
 * table has to be loaded before write_SriAmps. Layer, frequency and eta arrays are counted from 1,
 * with element 0 unused.
 */
#include "fr_files.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "errors.h"
#include "freeformat.h"
#include "layout.h"
#include "text.h"
#include "units.h"
#include "velocity.h"

namespace fullresrun {

using qwl::Item;
using qwl::Layout;
using qwl::write_rec;

namespace {

// Two decimal digits of v (0..99) appended to s; zero-padded.
void put2(std::string& s, int v) {
  // A value of 100 or more would give a character beyond '9', so callers reduce it first.
  s += static_cast<char>('0' + v / 10);
  s += static_cast<char>('0' + v % 10);
}

float amplitude(std::complex<float> c) {
  // Squaring in double keeps large float parts from overflowing: 1e20 squared does not fit a
  // float. For 3 + 4i the result is 5.
  const double re = c.real(), im = c.imag();
  return static_cast<float>(std::sqrt(re * re + im * im));
}

// The period of a row; a frequency of exactly 0 shows one million.
float period(float f) { return f == 0.0f ? 1.0e6f : static_cast<float>(1.0 / static_cast<double>(f)); }

const Layout LA("A");
// Each slash ends a line, so this one record fills three lines of the header.
const Layout L_MODEL_FREQS(R"(" nfreq4model = ", I6, /, " freqlow4model (Hz) = ", F8.3, /, )"
                           R"(" freqhigh4model (Hz) = ", F8.3)");
const Layout L_FMIN(R"(1X, "fmin4OrigModel = ", 1X, F7.5)");
const Layout L_NLAYERS(R"(" total number of layers in model = ", I4)");
const Layout L_NLAY_SRC(R"(" Layer number of effective halfspace =", I4)");
const Layout L_AOI(R"(" Angle of incidence in halfspace =", F7.2)");
const Layout L_SUBSTRATUM(R"(" Substratum S-velocity =", F10.4, /, " Substratum density =", F10.4)");
const Layout L_MODEL_FILE("A, A, 1X, I5");
const Layout L_RESP_FREQS(R"(" nfreq for amps = ", I6, /, " freqlow for amps (Hz) = ", F8.3, /, )"
                          R"(" freqhigh for amps (Hz) = ", F8.3)");
const Layout L_HEAD("A8, A");
const Layout L_AMPS_HEADS("1X, A, 1X, A, 1X, A");
const Layout L_AMPS_ROW("1X, F12.7, 2(1X, ES12.4)");
const Layout L_ZDEPTH("A, F10.4");
const Layout L_LAYER_HEADS(R"(1X, "lyr_num", 7X, "d2bot", 3X, "thickness", 10X, "vs", 1X, "density", 7X, "1/q")");
const Layout L_LAYER_ROW("4X, I4, 1X, ES11.4, 1X, ES11.4, 1X, ES11.4, 1X, F7.4, 1X, F9.4");
// The text holds a parenthesis followed by a quote, as in real(s)", which would end a plain raw
// string early; hence the L delimiter.
const Layout L_SPECTRUM_HEADS(R"L(T4, "nfreq", T14, "real(s)", T26, "imag(s)", T41, "freq", T50, "cabs(s)")L");
// 1P puts one digit before the decimal point, so 0.25 shows as 2.5000E-01.
const Layout L_SPECTRUM_ROW("T4, I5, 4(1X, 1P, E11.4)");
const Layout L_SRI_HEADS(R"(9X, "freq", 10X, "per", 7X, "SRIamp", 8X, "fnorm", 10X, "eta", 7X, "SRImod")");
const Layout L_SRI_ROW("1X, F12.7, 5(1X, ES12.4)");
const Layout L_ETA_PAIR(R"(1X, "i4eta, fnorm, eta: ", 1X, I5, 2(1X, ES10.3))");

void empty_line(int lun) { qwl::write_free(lun, {}); }

void program_name_date_time(int lun, std::string_view name, const RunValues& run, bool empty_after_program) {
  write_rec(lun, LA, {" Program fullresrun"});
  if (empty_after_program) empty_line(lun);
  write_rec(lun, LA, {" Output file: " + std::string(name)});
  const std::string& d = run.date_c;
  // The cuts rely on the CCYYMMDD form: 20240309 becomes 2024-03-09. A string shorter than 6
  // characters would make substr throw; the zero defaults are long enough.
  write_rec(lun, LA, {" Date: " + d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2)});
  const std::string& t = run.time_c;
  // The last cut takes six characters to include the milliseconds: 142530.125 becomes
  // 14h25m30.125s.
  write_rec(lun, LA, {" Time: " + t.substr(0, 2) + "h" + t.substr(2, 2) + "m" + t.substr(4, 6) + "s"});
}

void model_freqs_and_bottom(int lun, const RunValues& run, const ModelValues& m) {
  write_rec(lun, L_MODEL_FREQS, {run.nfreq4model, run.freqlow4model, run.freqhigh4model});
  empty_line(lun);
  write_rec(lun, L_FMIN, {m.layers->fmin4OrigModel});
}

// Lines 1 to 26 of the FrAmps and SriAmps files.
void amps_header(int lun, std::string_view name, const RunValues& run, const ModelValues& m) {
  program_name_date_time(lun, name, run, true);
  empty_line(lun);
  write_rec(lun, L_MODEL_FILE, {" Model file: " + std::string(m.f_mdl), ", for which nentries = ", m.nentries});
  write_rec(lun, LA,
            {run.dens_from_model ? " density in each layer is from the model file unless the entry is 0.0 "
                                 : " density in each layer is from the density subroutine "});
  write_rec(lun, LA, {run.q_from_model ? " 1/Q in each layer is from the model file " : " 1/Q in each layer = 0.0 "});
  write_rec(lun, L_NLAY_SRC, {run.nlay_src});
  write_rec(lun, L_AOI, {m.aoi_src});
  empty_line(lun);
  write_rec(lun, L_NLAYERS, {m.nCVLlayers});
  empty_line(lun);
  write_rec(lun, L_SUBSTRATUM, {m.vel_ref, m.dens_ref_in});
  model_freqs_and_bottom(lun, run, m);
  empty_line(lun);
  write_rec(lun, L_RESP_FREQS, {run.nfreq_in, run.freqlow, run.freqhigh});
  empty_line(lun);
}

}  // namespace

void take_stamp(std::string& date_c, std::string& time_c) {
  using namespace std::chrono;
  // Seconds and milliseconds both come from this one clock reading, so they cannot belong to
  // different moments.
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  localtime_r(&secs, &tm);
  const int year = tm.tm_year + 1900;
  date_c.clear();
  // The year goes in as two pairs: 2024 gives 20, then 24.
  put2(date_c, year / 100 % 100);
  put2(date_c, year % 100);
  // tm_mon counts from 0, so January needs the added 1.
  put2(date_c, tm.tm_mon + 1);
  put2(date_c, tm.tm_mday);
  time_c.clear();
  put2(time_c, tm.tm_hour);
  put2(time_c, tm.tm_min);
  put2(time_c, tm.tm_sec);
  time_c += '.';
  // Three digits with leading zeros: 7 ms gives '0' and then "07".
  time_c += static_cast<char>('0' + millis / 100);
  put2(time_c, millis % 100);
}

void read_eta_table(std::string_view f4eta, EtaTable& table) {
  // The table owns the unit, so the file stays open after this function returns.
  table.nu_f4eta = qwl::open_input(f4eta);
  const int nu_f4eta = table.nu_f4eta;
  qwl::skip(nu_f4eta, 1);
  // Sized once for the largest table plus the unused element 0, which lets the loop store by index
  // without growing the vectors.
  table.fnorm.assign(MAX_ETA_PAIRS + 1, 0.0f);
  table.log10fnorm.assign(MAX_ETA_PAIRS + 1, 0.0f);
  table.eta.assign(MAX_ETA_PAIRS + 1, 0.0f);
  int i4eta = 0;
  for (;;) {
    float dum1 = 0.0f, dum2 = 0.0f;
    // Any status other than ok ends the table without an error, so pairs after an unreadable token
    // are ignored.
    if (qwl::read_free(nu_f4eta, {&dum1, &dum2}, qwl::Branch::on_status) != qwl::ReadStatus::ok) break;
    // Tested after a successful read and before storing: exactly MAX_ETA_PAIRS pairs are accepted,
    // and one more is refused before it could be written past the end.
    if (i4eta == MAX_ETA_PAIRS) {
      qwl::input_error(std::string(f4eta), qwl::source(nu_f4eta).line_number(),
                       "an eta table of at most " + std::to_string(MAX_ETA_PAIRS) + " pairs",
                       "pair " + std::to_string(MAX_ETA_PAIRS + 1));
    }
    ++i4eta;
    table.fnorm[i4eta] = dum1;
    table.log10fnorm[i4eta] = static_cast<float>(std::log10(static_cast<double>(dum1)));
    table.eta[i4eta] = dum2;
    write_rec(qwl::CONSOLE, L_ETA_PAIR, {i4eta, dum1, dum2});
  }
  table.neta = i4eta;
  if (table.neta == 0) {
    qwl::input_error(std::string(f4eta), qwl::source(nu_f4eta).line_number(),
                     "at least one pair of normalised frequency and eta after the title line",
                     "no pair");
  }
}

std::string head_stem(std::string_view name) {
  // A name without a dot gives an empty stem, not the whole name; "profile12.out" is cut to
  // "profile1".
  const size_t dot = name.find('.');
  const qwl::Text tempbuf(8, dot == std::string_view::npos ? std::string_view() : name.substr(0, dot));
  return std::string(tempbuf.content());
}

void write_FrAmps(int lun, std::string_view name, const RunValues& run, const ModelValues& m) {
  amps_header(lun, name, run, m);
  const std::string stem = head_stem(name);
  std::string col1, col2, col3;
  // A8 plus the four-character suffix makes each head 12 wide, the width of the number columns in
  // L_AMPS_ROW.
  qwl::format_rec(col1, L_HEAD, {stem, "-frq"});
  qwl::format_rec(col2, L_HEAD, {stem, "-per"});
  qwl::format_rec(col3, L_HEAD, {stem, "-amp"});
  write_rec(lun, L_AMPS_HEADS, {col1, col2, col3});
  for (int i = 1; i <= run.nfreq_in; ++i) {
    const float f = m.freq[i];
    write_rec(lun, L_AMPS_ROW, {f, period(f), amplitude(m.CmplxAmp[i])});
  }
}

void write_FrModelAndAmps(int lun, std::string_view name, const RunValues& run, const ModelValues& m) {
  const qwl::constant_velocity_model& L = *m.layers;
  program_name_date_time(lun, name, run, false);
  empty_line(lun);
  model_freqs_and_bottom(lun, run, m);
  empty_line(lun);
  write_rec(lun, L_ZDEPTH, {" Depth at which response is computed = ", run.zdepth});
  empty_line(lun);
  write_rec(lun, L_NLAYERS, {m.nCVLlayers});
  empty_line(lun);
  write_rec(lun, L_LAYER_HEADS, {});
  for (int i = 1; i <= m.nCVLlayers; ++i) {
    write_rec(lun, L_LAYER_ROW,
              {i, L.d2lyrbot[i], L.thick_layer[i], L.vel_layer[i], L.dens_layer[i], L.qi_layer[i]});
  }
  empty_line(lun);
  write_rec(lun, L_NLAY_SRC, {run.nlay_src});
  write_rec(lun, L_AOI, {m.aoi_src});
  empty_line(lun);
  // This file shows dens_ref, the density given to the construction, while amps_header shows
  // dens_ref_in, so the two kinds of file can differ for the same model.
  write_rec(lun, L_SUBSTRATUM, {m.vel_ref, m.dens_ref});
  empty_line(lun);
  write_rec(lun, L_SPECTRUM_HEADS, {});
  for (int i = 1; i <= run.nfreq_in; ++i) {
    const std::complex<float> c = m.CmplxAmp[i];
    write_rec(lun, L_SPECTRUM_ROW, {i, c.real(), c.imag(), m.freq[i], amplitude(c)});
  }
}

// Unlike the other two writers' spectra, the rows here are one per layer, from the model's own
// freq_out and amp_out, not from the response grid.
void write_SriAmps(int lun, std::string_view name, const RunValues& run, const ModelValues& m,
                   const EtaTable& table) {
  const qwl::constant_velocity_model& L = *m.layers;
  amps_header(lun, name, run, m);
  write_rec(lun, L_SRI_HEADS, {});
  const float fmin = L.fmin4OrigModel;
  for (int i = 1; i <= m.nCVLlayers; ++i) {
    const float f = L.freq_out[i];
    const float amp = L.amp_out[i];
    // Frequency relative to the model's lowest one: f = 2 with fmin = 0.5 shows 4.
    const float fnorm = static_cast<float>(static_cast<double>(f) / fmin);
    const float eta = qwl::EtaForSRImodFromCSV(f, fmin, table.log10fnorm.data(), table.eta.data(), table.neta);
    // The exponent is twice eta: amp = 4 and eta = 0.25 give 4 to the power 0.5, which is 2. An
    // eta of 0 gives 1 whatever the amplitude.
    const float srimod = static_cast<float>(std::pow(static_cast<double>(amp), static_cast<double>(eta) + eta));
    write_rec(lun, L_SRI_ROW, {f, period(f), amp, fnorm, eta, srimod});
  }
}

}  // namespace fullresrun
