// greentrace run as a program on small spectrum files; the SMC file it
// writes is read back with the SMC reader.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "errors.h"
#include "program_runner.h"
#include "smc.h"

namespace {

using qwltest::run_program;
using qwltest::TempDir;

using Row = std::function<std::complex<double>(int)>;  // the value of row i (from 1)

std::string spectrum(int nfreq, double fhigh, const Row& row, int nlayers = 2,
                     const std::string& count_line = "") {
  std::string s = "head 1\nhead 2\nhead 3\nhead 4\nhead 5\n";
  s += count_line.empty() ? " nfreq = " + std::to_string(nfreq) + "\n" : count_line + "\n";
  s += " fhigh (Hz) = " + std::to_string(fhigh) + "\n";
  s += "a\nb\nc\nd\n";
  s += " nlayers = " + std::to_string(nlayers) + "\n";
  for (int i = 0; i < nlayers + 10; ++i) s += " passed over " + std::to_string(i) + "\n";
  char buf[160];
  for (int i = 1; i <= nfreq; ++i) {
    const std::complex<double> v = row(i);
    // Frequencies run evenly from 0 to fhigh: nfreq = 3 with fhigh = 2 gives 0, 1 and 2. The test
    // for a single row avoids a division by zero.
    std::snprintf(buf, sizeof buf, "%d %.9e %.9e %.9e\n", i, v.real(), v.imag(),
                  nfreq > 1 ? (i - 1) * fhigh / (nfreq - 1) : 0.0);
    s += buf;
  }
  return s;
}

// The entries must stand in the order read_control() takes them: date, log, spectrum, output, time
// shift, each value below its "!" title line.
std::string control(const std::string& tshift, const std::string& fs = "spectrum.out",
                    const std::string& date = "12/20/15") {
  return "!date\n" + date + "\n!log\ngreentrace.log\n!spectrum\n" + fs + "\n!output\nout.smc\n!tshift\n" + tshift +
         "\n";
}

// Arrays for SMCRead, one element longer than their highest index because numbering starts at 1;
// comments therefore has room for the 10 lines that read_back() allows.
struct Record {
  std::vector<float> y = std::vector<float>(50001, 0.0f);
  std::string char_head[12];
  int int_head[49] = {};
  float real_head[51] = {};
  std::string comments[11];
};

Record read_back(const TempDir& dir) {
  Record r;
  std::string name = (dir / "out.smc").string();
  // A skip of 0 and a negative length ask for the whole series.
  qwl::SMCRead(name, 0.0f, -1.0f, r.y.data(), 50000, r.char_head, r.int_head, r.real_head, r.comments, 10);
  return r;
}

// A flat spectrum of ones, whose series is an impulse at the first sample when the time shift is
// 0.
const Row kOne = [](int) { return std::complex<double>(1.0, 0.0); };

TEST(Greentrace, LogAndRecordOfASmallSpectrum) {
  TempDir dir;
  dir.write("spectrum.out", spectrum(3, 2.0, kOne));
  dir.write("greentrace.ctl", control("0.0"));
  // The empty input line answers the prompt with the default name, greentrace.ctl.
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            " Enter name of control file (\"Enter\" = greentrace.ctl; ctl-brk to quit): ");
  auto log = dir.lines("greentrace.log");
  // Three rows give a transform of 2 (3 - 1) = 4 samples, and log2 of 4 is 2.
  const std::vector<std::string> head = {
      "  tshift =   0.0000E+00",
      "  twopi =   6.2832E+00",
      "  nfreq =       3",
      "  fhigh =   2.0000E+00",
      "  nlayers =       2",
      "  npts, ln2_npts =       4      2",
      "  For spectrum.out, freq(1) =   0.0000E+00",
      "  For spectrum.out, freq(      3 ) =   2.0000E+00",
      " index, real(FS), imag(FS)",
  };
  // After the nine lines of head come 4 transform rows and the closing sps line.
  ASSERT_EQ(log.size(), head.size() + 5);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 9), head);
  // Four ones over sqrt(4) make 2. The 19 characters cover the index and the real part; the
  // imaginary part, a zero up to rounding, is left out.
  EXPECT_EQ(log[9].substr(0, 19), "      1  2.0000E+00");
  EXPECT_EQ(log.back(), "  For out.smc, sps =   4.0000E+00");

  auto smc = dir.lines("out.smc");
  // The 27 header lines are 11 of text, 6 of integers and 10 of reals; 4 comment lines follow, and
  // the 4 samples fit on one line of 5.
  ASSERT_EQ(smc.size(), 27u + 4u + 1u);
  EXPECT_EQ(smc[0], "0 UNKNOWN                 ");
  EXPECT_EQ(smc[28], "| Output of program greentrace" + std::string(50, ' '));
  EXPECT_EQ(smc[29], "| File with complex spectrum from fullres:" + std::string(38, ' '));
  EXPECT_EQ(smc[30], "| spectrum.out" + std::string(66, ' '));
  Record rec = read_back(dir);
  EXPECT_EQ(rec.int_head[17], 4);
  EXPECT_EQ(rec.int_head[47], 8);
  EXPECT_EQ(rec.real_head[2], 4.0f);
  // The transform value 2 times sps / sqrt(N) = 4 / 2 gives 4, which is sps itself.
  EXPECT_FLOAT_EQ(rec.y[1], 4.0f);
  for (int k = 2; k <= 4; ++k) EXPECT_NEAR(rec.y[k], 0.0f, 1e-5f);
}

// The power-of-2 test of the transform length 2 (nfreq - 1), and its limits.
TEST(Greentrace, TransformLength) {
  struct Case {
    int nfreq;
    int status;
    const char* log6;
    const char* message;  // the quitting line (status 1), the input error (status 2), or "" when accepted
  };
  // The logged exponent is truncated: log2(1998) is about 10.96, logged as 10, and 2^10 = 1024
  // differs from 1998, so the run stops. The last case passes that test, 65536 being 2^16, and
  // fails on the capacity instead.
  const Case cases[] = {
      {1025, 0, "  npts, ln2_npts =    2048     11", ""},
      {1000, 1, "  npts, ln2_npts =    1998     10", "  npts =    1998  not a power of 2; QUITTING"},
      {4097, 0, "  npts, ln2_npts =    8192     13", ""},
      {16385, 0, "  npts, ln2_npts =   32768     15", ""},
      {2, 0, "  npts, ln2_npts =       2      1", ""},
      {1, 1, "  npts, ln2_npts =       0      0", "  npts =       0  not a power of 2; QUITTING"},
      {0, 1, "  npts, ln2_npts =      -2      0", "  npts =      -2  not a power of 2; QUITTING"},
      {32769, 2, "  npts, ln2_npts =   65536     16",
       " Input error in file \"spectrum.out\", line 6: expected at most 16385 spectrum rows (a transform of at most "
       "32768 samples), found 32769"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nfreq);
    TempDir dir;
    const bool short_file = c.status != 0;
    dir.write("spectrum.out", spectrum(short_file ? 3 : c.nfreq, 50.0, kOne, 2,
                                   " nfreq = " + std::to_string(c.nfreq)));
    dir.write("greentrace.ctl", control("0.0"));
    auto r = run_program(EXE_PATH, dir.path(), "\n");
    EXPECT_EQ(r.status, c.status) << r.err;
    auto log = dir.lines("greentrace.log");
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[5], c.log6);
    if (c.status != 0) {
      // The length line is the last one logged before the stop, so a seventh line would mean the
      // run went on.
      EXPECT_EQ(log.size(), 6u);
      // The quitting line goes to standard output, an input error to standard error.
      EXPECT_NE((c.status == 1 ? r.out : r.err).find(std::string(c.message) + "\n"), std::string::npos) << r.out << r.err;
      // read_control() creates out.smc empty before the spectrum is read, and a refused run does
      // not reach the writer.
      EXPECT_EQ(dir.read("out.smc"), "");
    } else {
      Record rec = read_back(dir);
      EXPECT_EQ(rec.int_head[17], 2 * (c.nfreq - 1));
      EXPECT_EQ(rec.real_head[2], 100.0f);
    }
  }
}

TEST(Greentrace, CountLineWithAndWithoutEquals) {
  // The number is taken after the first equals sign, or from the start of a line that has none;
  // what follows the number is ignored.
  for (const char* line : {" nfreq = 5", "5", " nfreq = 5 = rows of the table"}) {
    SCOPED_TRACE(line);
    TempDir dir;
    dir.write("spectrum.out", spectrum(5, 4.0, kOne, 2, line));
    dir.write("greentrace.ctl", control("0.0"));
    auto r = run_program(EXE_PATH, dir.path(), "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    auto log = dir.lines("greentrace.log");
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[2], "  nfreq =       5");
  }
  TempDir dir;
  dir.write("spectrum.out", spectrum(5, 4.0, kOne, 2, " nfreq = five"));
  dir.write("greentrace.ctl", control("0.0"));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("spectrum.out"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 6"), std::string::npos) << r.err;
}

// A flat spectrum is an impulse at the time shift, of height sps; the
// imaginary parts of the first and last rows do not matter.  A spectrum that
// is itself a delay, exp(-i 2 pi f delay), puts the impulse at the delay plus
// the time shift: the series is not reversed in time.
TEST(Greentrace, ImpulseMovesWithTheTimeShift) {
  const int nfreq = 33;  // N = 64
  const double fhigh = 8.0;  // sps = 16
  struct Case {
    const char* tshift;
    int peak;
    bool odd_ends;
    double delay;
  };
  // The peak index is (tshift + delay) * 16 + 1: 0.25 s gives 5, 1.9375 s gives 32, and 0.25 s
  // with a delay of 0.5 s gives 13. The times are whole numbers of sample intervals, so the
  // impulse falls on one sample and the others stay at zero.
  for (const Case& c : {Case{"0.0", 1, false, 0.0}, Case{"0.25", 5, false, 0.0}, Case{"1.9375", 32, true, 0.0},
                        Case{"0.0", 9, false, 0.5}, Case{"0.25", 13, false, 0.5}}) {
    SCOPED_TRACE(std::string(c.tshift) + " " + std::to_string(c.delay));
    TempDir dir;
    const Row row = [&](int i) {
      const double f = (i - 1) * fhigh / (nfreq - 1);
      // The 0.7i in the first and last rows ends up in the imaginary part of the transform, which
      // transform() drops; at the last row the shift of 1.9375 s is a phase of 31 pi, a plain
      // factor of -1.
      return std::complex<double>(1.0, c.odd_ends && (i == 1 || i == nfreq) ? 0.7 : 0.0) *
             std::exp(std::complex<double>(0.0, -2.0 * M_PI * f * c.delay));
    };
    dir.write("spectrum.out", spectrum(nfreq, fhigh, row));
    dir.write("greentrace.ctl", control(c.tshift));
    auto r = run_program(EXE_PATH, dir.path(), "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    Record rec = read_back(dir);
    ASSERT_EQ(rec.int_head[17], 64);
    // Height: 64 ones over sqrt(64) is 8, and the scale 16 / 8 doubles it to 16.
    for (int k = 1; k <= 64; ++k) EXPECT_NEAR(rec.y[k], k == c.peak ? 16.0f : 0.0f, 2e-4f) << k;
  }
}

// The spectrum file must exist: an input error names it, and neither it
// nor the output file is left behind.
TEST(Greentrace, MissingSpectrumFile) {
  TempDir dir;
  dir.write("greentrace.ctl", control("0.0", "nothere.out"));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("nothere.out"), std::string::npos) << r.err;
  EXPECT_FALSE(dir.exists("nothere.out"));
  // The control entries are handled in order, and the run ends at the spectrum entry, before the
  // output name is read.
  EXPECT_FALSE(dir.exists("out.smc"));
}

TEST(Greentrace, WrongDateStops) {
  TempDir dir;
  dir.write("spectrum.out", spectrum(3, 2.0, kOne));
  dir.write("greentrace.ctl", control("0.0", "spectrum.out", "12/20/14"));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" The control file has the wrong date (12/20/14); the proper date is 12/20/15\n STOP!\n"),
            std::string::npos)
      << r.out;
  // The date is checked ahead of the log entry, so a stop there leaves no log.
  EXPECT_FALSE(dir.exists("greentrace.log"));
}

TEST(Greentrace, ExistingOutputKeptUntilTheWriterReplacesIt) {
  TempDir dir;
  // 1000 rows give 1998 samples, not a power of 2, so the run stops after it has read the output
  // name but before the SMC writer opens that file.
  dir.write("spectrum.out", spectrum(1000, 2.0, kOne));
  dir.write("out.smc", "old content\n");
  dir.write("greentrace.ctl", control("0.0"));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(dir.read("out.smc"), "old content\n");
}

}  // namespace

namespace {

// A long spectrum file name stands whole in the log and is cut to 78
// characters in the SMC comment line.
TEST(Greentrace, LongSpectrumFileName) {
  TempDir dir;
  const std::string name = std::string(82, 'a') + ".out.txt";  // 90 characters
  dir.write(name, spectrum(3, 2.0, kOne));
  dir.write("greentrace.ctl", control("0.0", name));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto log = dir.lines("greentrace.log");
  EXPECT_EQ(log[6], "  For " + name + ", freq(1) =   0.0000E+00");
  EXPECT_EQ(log[7], "  For " + name + ", freq(      3 ) =   2.0000E+00");
  // Index 30 is the fourth comment line after 27 header lines; the prefix "| " takes 2 of its 80
  // characters and leaves 78 for the name.
  EXPECT_EQ(dir.lines("out.smc")[30], "| " + name.substr(0, 78));
}

}  // namespace
