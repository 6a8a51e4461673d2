// The fullres stand-in on a control file laid out as fullresprep writes it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "program_runner.h"

namespace {

using qwltest::run_program;
using qwltest::TempDir;

// Two layers of 10 m at 200 m/s, density 2.0, over a half-space of 800 m/s
// and density 2.5; 1/Q of the first layer given as Q when q1 > 1.
std::string fullres_ctl(const std::string& q1, int nfreq, double fhigh, int nlay_src = 3) {
  std::ostringstream s;
  s << "!Control file for fullres (data lines are free format)\n"
       "! (note that text lines preceded by \"!\" are ignored)\n"
       "!Revision of program involving a change in the control file on this date:\n"
       "    09/09/11\n"
       "!Stem name\n"
       "  run1.site.qwl\n"
       "!Number of frequencies (including f = 0.0) and highest freq. (nfreq, fhigh):\n"
    << " " << nfreq << " " << fhigh << "\n"
    << "!Depth at which response is computed (0.0 for free surface):\n"
       "    0.00\n"
       "!Model information:\n"
       "!     2 5.000E+00\n"
       "!For each layer- thickness, Vs, density, 1/Q, depth to bottom\n"
       "    1 1.00000E+01 2.00000E+02 2.00000E+00 "
    << q1 << " 1.00000E+01\n"
    << "    2 1.00000E+01 2.00000E+02 2.00000E+00 0.00000E+00 2.00000E+01\n"
       "!  Halfspace Vs and density (1/Q is automatically set to 0.0):\n"
       "  800.00  2.50\n"
       "!Layer corresponding to halfspace\n"
    << "     " << nlay_src << "  -1.00\n";
  return s.str();
}

// Reading stops at the first word that is not a number, so a title line gives an empty list.
std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

// The two equal layers act as one of 20 m, so the resonance is at 200 / (4 x 20) = 2.5 Hz.
TEST(FullresStandin, ResponseOfTwoEqualLayers) {
  TempDir dir;
  // Resonance at vs / (4 H) = 2.5 Hz: frequency row 6 of 0, 0.5, ..., 5.
  dir.write("fr.ctl", fullres_ctl("0.00000E+00", 11, 5.0));
  auto r = run_program(EXE_PATH, dir.path(), "fr.ctl\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = dir.lines("run1.site.qwl.fullres_complex_spectra.out");
  // Twelve head lines, one row for each of 2 layers, ten lines of half-space and titles, then 11
  // frequency rows; the first of those is therefore at index 12 + 2 + 10 = 24.
  ASSERT_EQ(lines.size(), 12u + 2u + 10u + 11u);
  EXPECT_EQ(lines[5], " nfreq =     11");
  EXPECT_EQ(lines[6], " fhigh =   5.00000000E+00");
  EXPECT_EQ(lines[11], " nlayers =      2");
  const auto row1 = numbers(lines[24]);
  ASSERT_EQ(row1.size(), 4u);
  EXPECT_EQ(row1[0], 1);
  // At 0 Hz the layers move as one with the half-space, so the response is exactly 1 with no
  // imaginary part.
  EXPECT_NEAR(row1[1], 1.0, 1e-6);
  EXPECT_NEAR(row1[2], 0.0, 1e-6);
  EXPECT_EQ(row1[3], 0.0);
  const auto row6 = numbers(lines[29]);
  EXPECT_NEAR(row6[3], 2.5, 1e-6);
  // The impedance ratio of layer to half-space is 400 / 2000 = 0.2. Without damping the amplitude
  // at resonance is its inverse, 5.
  const double alpha = 2.0 * 200.0 / (2.5 * 800.0);
  // Only the modulus is compared, so the phase of the response does not matter.
  EXPECT_NEAR(std::hypot(row6[1], row6[2]), 1.0 / alpha, 1e-3);
  auto amps = dir.lines("run1.site.qwl.fullres_amps4plot.out");
  ASSERT_EQ(amps.size(), 12u);
  // One title line precedes the rows, so index 6 is the sixth frequency.
  const auto a6 = numbers(amps[6]);
  EXPECT_NEAR(a6[0], 2.5, 1e-6);
  EXPECT_NEAR(a6[1], 1.0 / alpha, 1e-3);
}

TEST(FullresStandin, QAboveOneIsInvertedAndNlaySrcMovesTheHalfspace) {
  TempDir dir;
  // An nlay_src of 2 makes the second layer the half-space, which leaves one layer row. The first
  // layer's 20 is above 1, so it is taken as Q and must appear as 1 / 20 = 0.05.
  dir.write("fr.ctl", fullres_ctl("2.00000E+01", 3, 4.0, 2));
  auto r = run_program(EXE_PATH, dir.path(), "fr.ctl\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = dir.lines("run1.site.qwl.fullres_complex_spectra.out");
  EXPECT_EQ(lines[11], " nlayers =      1");
  const auto layer = numbers(lines[14]);
  ASSERT_EQ(layer.size(), 6u);
  EXPECT_NEAR(layer[4], 0.05, 1e-7);
  EXPECT_EQ(lines.size(), 12u + 1u + 10u + 3u);
}

TEST(FullresStandin, BadInput) {
  {
    TempDir dir;
    auto r = run_program(EXE_PATH, dir.path(), "absent.ctl\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("absent.ctl"), std::string::npos);
    // A missing control file must not be created by the attempt to open it.
    EXPECT_FALSE(dir.exists("absent.ctl"));
  }
  {
    TempDir dir;
    std::string ctl = fullres_ctl("0.0", 3, 4.0);
    ctl.replace(ctl.find("    09/09/11"), 12, "    01/01/01");
    dir.write("fr.ctl", ctl);
    auto r = run_program(EXE_PATH, dir.path(), "fr.ctl\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 4"), std::string::npos) << r.err;
  }
  {
    TempDir dir;
    std::string ctl = fullres_ctl("0.0", 3, 4.0);
    // Cut here, the text ends after the layer rows, while the program still expects another row or
    // the half-space line.
    ctl.resize(ctl.find("!  Halfspace"));
    dir.write("fr.ctl", ctl);
    auto r = run_program(EXE_PATH, dir.path(), "fr.ctl\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("the end of the file"), std::string::npos) << r.err;
    // The outputs are opened only after the control file has been read and the response computed,
    // so nothing is left behind.
    EXPECT_FALSE(dir.exists("run1.site.qwl.fullres_complex_spectra.out"));
  }
}

}  // namespace
