// greentrace: the complex spectrum written by fullres becomes a delayed
// impulse response (inverse transform of the Hermitian spectrum), written as
// an SMC time-series file, with a log of the values read and the transform.
//
// Beyond the plain reading of the control file and the spectrum:
//  - the spectrum file must exist: a missing one ends the run with an input
//    error naming it, and no empty file of that name is created;
//  - fewer than 2 spectrum rows give the not-a-power-of-2 line and the stop,
//    like any other length that is not a power of 2;
//  - a transform longer than 32768 samples (the capacity of the arrays) is an
//    input error naming the spectrum file's count line;
//  - the log and the output may not be named like the spectrum file or the
//    control file (an input error naming the entry, before anything is
//    opened for writing);
//  - the output file is created empty when the run reaches its name and no
//    file of that name exists; an existing one keeps its content until the
//    SMC writer replaces it.
#include <cmath>
#include <complex>
#include <memory>
#include <string>

#include "fft.h"
#include "qwlcalc_util_subs.h"
#include "smc.h"

namespace {

using namespace qwl;

constexpr int MXARR = 50000;   // entries of the spectrum and sample arrays
constexpr int MXNPW2 = 32768;  // the largest power of 2 within them
constexpr int MXCOMMENTS = 500;

// The lines of the log.
const Layout kLogReal("1X, A, 1X, ES11.4");
const Layout kLogInt("1X, A, 1X, I6");

// Everything one run holds, arrays numbered from 1.
struct Run {
  // The control values and the files they name.
  Text f_sum{200}, f_fs{200}, f_out{200};
  float tshift = 0.0f;
  Unit nu_sum;  // the log
  Unit nu_fs;   // the complex spectrum file
  // The spectrum: its header values and its rows.
  int nfreq = 0, nlayers = 0;
  float fhigh = 0.0f;
  float freq[MXARR + 1] = {}, areal_fullres[MXARR + 1] = {}, aimag_fullres[MXARR + 1] = {};
  // The transform: its length, the spectrum prepared for it and its result, the samples.
  int NPW2 = 0;
  float sps = 0.0f;
  std::complex<float> FS[MXARR + 1] = {};
  float S[MXARR + 1] = {};
  // The SMC header handed to the writer.
  int int_head[49] = {};
  float real_head[51] = {};
  std::string char_head[12];
  std::string comments[MXCOMMENTS + 1];
};

// Entries 1 to 5, the log, the spectrum file and the output opened as they come;
// then the first two log lines, and the control file closed.
void read_control(ControlFile& ctl, Run& r) {
  ctl.check_date();
  ctl.output(r.f_sum);
  r.nu_sum = open_output(r.f_sum.content());
  ctl.text(r.f_fs);
  if (ctl.input(r.f_fs.content())) r.nu_fs = open_input(r.f_fs.content());
  ctl.output(r.f_out);
  if (!file_exists(r.f_out.content())) open_output(r.f_out.content()).close();
  ctl.numbers({&r.tshift});
  write_rec(r.nu_sum, kLogReal, {" tshift = ", r.tshift});
  write_rec(r.nu_sum, kLogReal, {" twopi = ", twopi});
  ctl.close();
}

// The spectrum file: its header counts, the test of the transform length
// (the not-a-power-of-2 stop, the capacity), then its rows.
void read_spectrum(Run& r) {
  static const Layout kLogTwoInts("1X, A, 1X, I6, 1X, I6");
  static const Layout kLogLastFreq("1X, A, 1X, I6, 1X, A, 1X, ES11.4");
  const int nu_fs = r.nu_fs, nu_sum = r.nu_sum;
  const std::string fs_name(r.f_fs.content());
  skip(nu_fs, 5);
  read_after_equals(nu_fs, 500, &r.nfreq, "the count nfreq");
  const long nfreq_line = source(nu_fs).line_number();
  write_rec(nu_sum, kLogInt, {" nfreq = ", r.nfreq});
  read_after_equals(nu_fs, 500, &r.fhigh, "the highest frequency fhigh");
  write_rec(nu_sum, kLogReal, {" fhigh = ", r.fhigh});
  skip(nu_fs, 4);
  read_after_equals(nu_fs, 500, &r.nlayers, "the layer count nlayers");
  write_rec(nu_sum, kLogInt, {" nlayers = ", r.nlayers});

  // Transform length: 2 (nfreq - 1), which must be a power of 2.
  const long long npts_wide = 2LL * (static_cast<long long>(r.nfreq) - 1);
  const int npts = static_cast<int>(npts_wide > 2147483647LL ? 2147483647LL : npts_wide);
  const int ln2_npts =
      npts_wide > 0 ? static_cast<int>(std::log(static_cast<double>(npts_wide)) / std::log(2.0)) : 0;
  write_rec(nu_sum, kLogTwoInts, {" npts, ln2_npts = ", npts, ln2_npts});
  if (npts_wide < 1 || std::ldexp(1.0f, ln2_npts) != static_cast<float>(npts_wide)) {
    static const Layout kLengthLine("1X, A, 1X, I6, 1X, A");
    write_rec(CONSOLE, kLengthLine, {" npts = ", npts, " not a power of 2; QUITTING"});
    stop_run();
  }
  if (npts_wide > MXNPW2) {
    input_error(fs_name, nfreq_line,
                "at most " + std::to_string(MXNPW2 / 2 + 1) + " spectrum rows (a transform of at most " +
                    std::to_string(MXNPW2) + " samples)",
                std::to_string(r.nfreq));
  }
  r.NPW2 = npts;
  const int M = r.NPW2 / 2 + 1;

  for (int i = 1; i <= r.NPW2; ++i) {
    r.S[i] = 0.0f;
    r.FS[i] = 0.0f;
  }
  skip(nu_fs, r.nlayers + 10);
  for (int i = 1; i <= M; ++i) {
    int index = 0;
    read_free(nu_fs, {&index, &r.areal_fullres[i], &r.aimag_fullres[i], &r.freq[i]});
    if (i == 1) write_rec(nu_sum, kLogReal, {" For " + fs_name + ", freq(1) = ", r.freq[1]});
    if (i == M) write_rec(nu_sum, kLogLastFreq, {" For " + fs_name + ", freq(", M, ") = ", r.freq[M]});
  }
}

// The samples: the conjugate of each row's value delayed by tshift,
// completed to the spectrum of a real signal, transformed (and logged), and
// its real part scaled.
void transform(Run& r) {
  static const Layout kLogTitle("1X, A");
  static const Layout kLogFS("1X, I6, 1X, ES11.4, 1X, ES11.4");
  const int NPW2 = r.NPW2;
  const int M = NPW2 / 2 + 1;
  for (int i = 1; i <= M; ++i) {
    const double a = r.areal_fullres[i], b = r.aimag_fullres[i];
    const float theta = static_cast<float>(r.tshift * static_cast<double>(static_cast<float>(twopi * r.freq[i])));
    const double c = static_cast<float>(std::cos(theta)), s = static_cast<float>(std::sin(theta));
    r.FS[i] = std::complex<float>(static_cast<float>(c * a + s * b), static_cast<float>(s * a - c * b));
  }
  for (int i = M + 1; i <= NPW2; ++i) r.FS[i] = std::conj(r.FS[NPW2 + 2 - i]);
  fork(NPW2, r.FS, -1.0f);

  write_rec(r.nu_sum, kLogTitle, {"index, real(FS), imag(FS)"});
  for (int k = 1; k <= NPW2; ++k) write_rec(r.nu_sum, kLogFS, {k, r.FS[k].real(), r.FS[k].imag()});

  r.sps = r.fhigh + r.fhigh;
  const float f2t_factor = r.sps / std::sqrt(static_cast<float>(NPW2));
  for (int k = 1; k <= NPW2; ++k) r.S[k] = r.FS[k].real() * f2t_factor;
}

// The SMC header (null values, the comment lines, the sample count and
// rate), the last log line and the SMC file.
void write_smc_file(Run& r) {
  const int int_null = -32768;
  const float real_null = 1.7e38f;
  for (int i = 1; i <= 48; ++i) r.int_head[i] = int_null;
  for (int i = 1; i <= 50; ++i) r.real_head[i] = real_null;
  r.char_head[1] = blank_text(SMC_TEXT_LENGTH);
  for (int i = 2; i <= 11; ++i) r.char_head[i] = "*" + blank_text(SMC_TEXT_LENGTH - 1);
  for (int i = 1; i <= 4; ++i) r.comments[i] = blank_text(SMC_TEXT_LENGTH);
  assign_text(r.comments[1], "|");
  assign_text(r.comments[2], "| Output of program greentrace");
  assign_text(r.comments[3], "| File with complex spectrum from fullres:");
  assign_text(r.comments[4], "| " + std::string(r.f_fs.content()));
  r.int_head[16] = 4;
  r.int_head[17] = r.NPW2;
  r.real_head[2] = r.sps;
  write_rec(r.nu_sum, kLogReal, {" For " + std::string(r.f_out.content()) + ", sps = ", r.sps});

  const int itype = 0;
  std::string smc_name(r.f_out.content());
  SMCWrite(smc_name, "HIGH", r.S, MXARR, r.char_head, itype, r.int_head, r.real_head, r.comments, MXCOMMENTS);
}

int run(ControlFile& ctl) {
  auto r = std::make_unique<Run>();
  read_control(ctl, *r);
  read_spectrum(*r);
  transform(*r);
  write_smc_file(*r);
  r->nu_sum.close();
  return 0;
}

}  // namespace

int main() { return qwl::run_main(qwl::Program::greentrace, run); }
