// qwlrun end to end: the real program in a temporary folder, its answer on
// standard input, whole output lines compared with values worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_runner.h"

namespace {

using qwltest::run_program;
using qwltest::RunResult;
using qwltest::TempDir;

const std::string kPrompt = "   Enter name of control file (cr=qwlrun.ctl; ctl-brk to quit): ";
const std::string kFinished = " FINISHED --- Loop back for another model";
const std::string kNA = "         NA";

// The control file, entry by entry, with a comment line before each.
struct Ctl {
  std::string date = "07/09/18";
  std::string f_sum = "run.sum";
  std::string type_of_depth = "D2B";
  std::string nskip = "0";
  std::string dens_from_model = "Y";
  std::string dens_default = "0.0";
  std::string q_from_model = "Y";
  std::string akappa_fixed = "0.0";
  std::string columns = "4 1 2 3 4";
  std::string units = "MPS";
  std::string ref = "600.0 2.5";
  std::string aoi = "0.0";
  std::string freqs = "1.25 5.0 0";
  std::string log_spaced = "Y";
  std::string ext = ".qwl";
  std::vector<std::string> list;

  std::string text() const {
    std::string s;
    auto entry = [&](const std::string& v) { s += "! entry\n" + v + "\n"; };
    entry(date);
    entry(f_sum);
    entry("N");  // susp_log
    entry("0.0");  // vel1
    entry(type_of_depth);
    entry(nskip);
    entry(dens_from_model);
    entry(dens_default);
    entry(q_from_model);
    entry(akappa_fixed);
    entry("0.0");  // placeholder
    entry(columns);
    entry(units);
    entry(ref);
    entry(aoi);
    entry(freqs);
    entry(log_spaced);
    entry(ext);
    s += "! model files\n";
    for (const auto& l : list) s += l + "\n";
    return s;
  }
};

// Homogeneous 300 m/s, density 2, over the 600 m/s, 2.5 half-space: tt = 0.1 s,
// fmin4OrigModel = 2.5 Hz, amplification sqrt(2.5).
const std::string kHomogeneous = "0 300 2.0 0\n30 300 2.0 0\n";

RunResult run(const TempDir& dir, const Ctl& ctl, const std::string& answer = "\n") {
  dir.write("qwlrun.ctl", ctl.text());
  return run_program(EXE_PATH, dir.path(), answer);
}

std::string cells(std::initializer_list<std::string> c) {
  std::string s;
  for (const auto& x : c) s += " " + x;
  return s;
}

std::string cell(const std::string& row, int n) { return row.substr(static_cast<size_t>(12 * (n - 1) + 1), 11); }

std::string pc_warning(const std::string& name) {
  return "   Assuming the model in file " + name +
         " to be PIECEWISE CONTINUOUS; if not, stop program using ctl-brk, modify input file, and start again. ";
}

const std::string kLine6Text =
    " minimum frequency for the model (the quarter wavelength frequency for the bottom of the input model) = ";

std::string line6(const std::string& ndepths4, const std::string& nout4, const std::string& fmin10) {
  std::string s = "   ndepths = " + ndepths4 + "  nout = " + std::string(7, ' ') + nout4 + "  " + kLine6Text;
  s.resize(145, ' ');
  return s + fmin10;
}

TEST(QwlrunProgram, HomogeneousModelWholeFile) {
  TempDir dir;
  dir.write("site_07.vel", kHomogeneous);
  Ctl ctl;
  ctl.list = {"site_07.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "\n" + kPrompt + "  nskip =    0\n Processing model file: site_07.vel\n\n" + pc_warning("site_07.vel") +
                       "\n" + kFinished + "\n\n");

  const auto lines = dir.lines("site_07.vel.qwl");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], " model file: site_07.vel nentries =      2");
  EXPECT_EQ(lines[1], " density in each layer is from the model file unless the entry is 0.0 ");
  EXPECT_EQ(lines[2], " 1/Q in each layer is from the model file ");
  EXPECT_EQ(lines[3], " source vel & dens =   6.000E+02  2.500E+00 angle-of-incidence at source level =   0.0");
  EXPECT_EQ(lines[4],
            " akappa_fixed =   0.000E+00 akappa_from_model_Q =   0.000E+00 sum_for_kappa_operator =   0.000E+00"
            " akappa4amp =   0.000E+00");
  EXPECT_EQ(lines[5], line6("   2", "   1", " 2.500E+00"));
  EXPECT_EQ(lines[5].size(), 155u);
  EXPECT_EQ(lines[6], "  Velocity units: MPS Slowness units: ms/m");
  const std::string titles =
      "   site_07-d   site_07-v   site_07-r   site_07qi d2layer_bot   tt2lyrbot    thck_lyr   vel_layer   dens_layr"
      "    qi_layer slownss_lyr     ttlayer      avgvel     avgdens      avgaoi   site_07-f   site_07-a   site_07-k"
      "   site_07ak  fmin4model       z(km)     v(km/s)    slowness etaFromFunc SRImodFrmFn  etaFromCSV   SRImodCSV"
      "     f/fbot";
  EXPECT_EQ(lines[7], titles);
  EXPECT_EQ(lines[7].size(), 335u);
  // Row 1: point 1 and the one layer (0 to 30 m, 2.5 Hz); eta at f = fmin4OrigModel
  // by the formula 0.465479, by the table between its points 278 and 279.
  EXPECT_EQ(lines[8], cells({"0.00000E+00", "3.00000E+02", "2.00000E+00", "0.00000E+00", "3.00000E+01",
                             "1.00000E-01", "3.00000E+01", "3.00000E+02", "2.00000E+00", "0.00000E+00",
                             "3.33333E+00", "1.00000E-01", "3.00000E+02", "2.00000E+00", "0.00000E+00",
                             "2.50000E+00", "1.58114E+00", "0.00000E+00", "1.58114E+00", "2.50000E+00",
                             "0.00000E+00", "3.00000E-01", "3.33333E+00", "4.65479E-01", "1.53191E+00",
                             "5.76577E-01", "1.69607E+00", "1.00000E+00"}));
  // Row 2: point 2 only.
  EXPECT_EQ(lines[9], cells({"3.00000E+01", "3.00000E+02", "2.00000E+00", "0.00000E+00", kNA, kNA, kNA, kNA, kNA,
                             kNA, kNA, kNA, kNA, kNA, kNA, kNA, kNA, kNA, kNA, kNA, "3.00000E-02", "3.00000E-01",
                             "3.33333E+00", kNA, kNA, kNA, kNA, kNA}));
  EXPECT_EQ(lines[9].size(), 336u);

  EXPECT_EQ(dir.lines("run.sum"),
            std::vector<std::string>{"         file   d2bot thk_max d_xtrap    v30 class"});
  EXPECT_EQ(dir.lines("debug.out"), (std::vector<std::string>{"", " ndx =      2", ""}));
}

TEST(QwlrunProgram, MoreLayersThanPointsFillsPointCellsWithNA) {
  TempDir dir;
  dir.write("m.vel", kHomogeneous);
  Ctl ctl;
  ctl.freqs = "1.25 5.0 3";  // 5, 2.5 and 1.25 Hz: bottoms at 15, 30 and 90 m
  ctl.list = {"m.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto lines = dir.lines("m.vel.qwl");
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[5], line6("   2", "   3", " 2.500E+00"));
  const std::string& row3 = lines[10];
  for (int c : {1, 2, 3, 4, 21, 22, 23}) EXPECT_EQ(cell(row3, c), kNA) << c;
  // 30 m of 300 m/s, then 60 m of the half-space: 90 m in 0.2 s; density
  // (30 x 2 + 60 x 2.5)/90; amplification sqrt(600 x 2.5/(450 x 2.33333)).
  EXPECT_EQ(cell(row3, 5), "9.00000E+01");
  EXPECT_EQ(cell(row3, 6), "2.00000E-01");
  EXPECT_EQ(cell(row3, 7), "6.00000E+01");
  EXPECT_EQ(cell(row3, 8), "6.00000E+02");
  EXPECT_EQ(cell(row3, 12), "1.00000E-01");
  EXPECT_EQ(cell(row3, 13), "4.50000E+02");
  EXPECT_EQ(cell(row3, 14), "2.33333E+00");
  EXPECT_EQ(cell(row3, 16), "1.25000E+00");
  EXPECT_EQ(cell(row3, 17), "1.19523E+00");
  EXPECT_EQ(cell(row3, 24), "1.45282E-01");
  EXPECT_EQ(cell(row3, 28), "5.00000E-01");
  // Layer 2 ends at the model bottom (2.5 Hz).
  EXPECT_EQ(cell(lines[9], 5), "3.00000E+01");
  EXPECT_EQ(dir.lines("debug.out"), (std::vector<std::string>{"", " ndx =      3", ""}));
}

TEST(QwlrunProgram, KappaOfModelAndSumCountTheFixedKappaOnce) {
  TempDir dir;
  // 200 m/s, 1/Q from 0.01 to 0.03 over 20 m: kappa 0.002 s; fixed kappa 0.01 s.
  dir.write("k.vel", "0 200 2.0 0.01\n20 200 2.0 0.03\n");
  Ctl ctl;
  ctl.akappa_fixed = "0.01";
  ctl.list = {"k.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto lines = dir.lines("k.vel.qwl");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[4],
            " akappa_fixed =   1.000E-02 akappa_from_model_Q =   2.000E-03 sum_for_kappa_operator =   1.200E-02"
            " akappa4amp =   1.200E-02");
  EXPECT_EQ(cell(lines[8], 18), "1.20000E-02");
  EXPECT_EQ(cell(lines[8], 4), "1.00000E-02");
  EXPECT_EQ(cell(lines[9], 4), "3.00000E-02");
}

// Oblique incidence, attenuation and a layer reaching into the half-space,
// every cell worked out in closed form.  Model: 0 to 30 m of 300 m/s, density
// 2, 1/Q 0.01 (kappa 30 x 0.01/300 = 0.001 s, tt 0.1 s, fmin4OrigModel 2.5 Hz)
// over 600 m/s, 2.5; 30 degrees at the source (p = 0.5/600), fixed kappa 0.01 s.
// Layer 1, 5 Hz: bottom at 0.05 s, 15 m; angle asin(300 p) = asin(0.25);
//   amp = sqrt(2.5 cos30/cos(asin 0.25)) = 1.49535.
// Layer 2, 1.25 Hz: bottom at 0.2 s, 30 m + 600 x 0.1 = 90 m, 75 m in 0.15 s;
//   average density (30 x 2 + 60 x 2.5)/90, layer density (210 - 30)/75 = 2.4,
//   1/Q 0.0005/0.15; angle asin(450 p) = asin(0.375);
//   amp = sqrt(1500/(450 x 7/3) cos30/cos(asin 0.375)) = 1.15524.
// Cell 18 and line 5: kappa to the deepest bottom 0.001, with the fixed 0.011;
// cell 19 = amp x exp(-pi 0.011 f).  Eta by the formula at f/fbot 2 and 0.5,
// by the built-in table between its points 381/382 and 174/175.
TEST(QwlrunProgram, ObliqueIncidenceWithKappaWholeRows) {
  TempDir dir;
  dir.write("h.vel", "0 300 2.0 0.01\n30 300 2.0 0.01\n");
  Ctl ctl;
  ctl.akappa_fixed = "0.01";
  ctl.aoi = "30.0";
  ctl.freqs = "1.25 5.0 2";
  ctl.list = {"h.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto lines = dir.lines("h.vel.qwl");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[3], " source vel & dens =   6.000E+02  2.500E+00 angle-of-incidence at source level =  30.0");
  EXPECT_EQ(lines[4],
            " akappa_fixed =   1.000E-02 akappa_from_model_Q =   1.000E-03 sum_for_kappa_operator =   1.100E-02"
            " akappa4amp =   1.100E-02");
  EXPECT_EQ(lines[5], line6("   2", "   2", " 2.500E+00"));
  EXPECT_EQ(lines[8], cells({"0.00000E+00", "3.00000E+02", "2.00000E+00", "1.00000E-02", "1.50000E+01",
                             "5.00000E-02", "1.50000E+01", "3.00000E+02", "2.00000E+00", "1.00000E-02",
                             "3.33333E+00", "5.00000E-02", "3.00000E+02", "2.00000E+00", "1.44775E+01",
                             "5.00000E+00", "1.49535E+00", "1.10000E-02", "1.25806E+00", "2.50000E+00",
                             "0.00000E+00", "3.00000E-01", "3.33333E+00", "6.89865E-01", "1.74220E+00",
                             "6.87620E-01", "1.73905E+00", "2.00000E+00"}));
  EXPECT_EQ(lines[9], cells({"3.00000E+01", "3.00000E+02", "2.00000E+00", "1.00000E-02", "9.00000E+01",
                             "2.00000E-01", "7.50000E+01", "5.00000E+02", "2.40000E+00", "3.33333E-03",
                             "2.00000E+00", "1.50000E-01", "4.50000E+02", "2.33333E+00", "2.20243E+01",
                             "1.25000E+00", "1.15524E+00", "1.10000E-02", "1.10640E+00", "2.50000E+00",
                             "3.00000E-02", "3.00000E-01", "3.33333E+00", "1.45282E-01", "1.04282E+00",
                             "3.23739E-01", "1.09794E+00", "5.00000E-01"}));
}

TEST(QwlrunProgram, KilometreUnitsAndLayeredThicknesses) {
  TempDir dir;
  // Layers of 0.03 km at 0.25 km/s and 0.02 km at 0.5 km/s; densities computed.
  dir.write("data.k.vel", "0.03 0.25\n0.02 0.5\n");
  Ctl ctl;
  ctl.units = "kps";
  ctl.type_of_depth = "thk";
  ctl.columns = "2 1 2 0 0";
  ctl.dens_from_model = "N";
  ctl.q_from_model = "N";
  ctl.ref = "1.0 2.5";
  ctl.list = {"data.k.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("PIECEWISE"), std::string::npos);  // layers: no warning
  const auto lines = dir.lines("data.k.vel.qwl");
  ASSERT_EQ(lines.size(), 12u);  // 4 points (two per layer), 2 layers
  EXPECT_EQ(lines[1], " density in each layer is from the density subroutine ");
  EXPECT_EQ(lines[2], " 1/Q in each layer = 0.0 ");
  EXPECT_EQ(lines[6], "  Velocity units: KPS Slowness units: ms/m");
  EXPECT_EQ(lines[7].substr(0, 24), "      data-d      data-v");
  EXPECT_EQ(lines[7].substr(241, 11), "       z(m)");
  EXPECT_EQ(lines[7].substr(253, 11), "     v(m/s)");
  // Points 0, 0.03, 0.03, 0.05 km; the bottom of layer 1 in other units.
  EXPECT_EQ(cell(lines[9], 1), "3.00000E-02");
  EXPECT_EQ(cell(lines[9], 21), "3.00000E+01");
  EXPECT_EQ(cell(lines[9], 22), "2.50000E+02");
  EXPECT_EQ(cell(lines[9], 23), "4.00000E+00");
  EXPECT_EQ(cell(lines[11], 1), "5.00000E-02");
  EXPECT_EQ(cell(lines[11], 2), "5.00000E-01");
  // Density of 0.25 km/s by the low-velocity relation: 1 + 1.53 v^0.85/(0.35 + 1.889 v^1.7).
  EXPECT_EQ(cell(lines[8], 3), "1.89028E+00");
  // Travel time to 0.05 km: 0.03/0.25 + 0.02/0.5 = 0.16 s.
  EXPECT_EQ(cell(lines[9], 6), "1.60000E-01");
  EXPECT_EQ(cell(lines[9], 11), "2.00000E+00");  // 1/0.5 ms/m
}

TEST(QwlrunProgram, ListLinesMissingFilesAndStop) {
  TempDir dir;
  dir.write("a.vel", kHomogeneous);
  dir.write("b.vel", kHomogeneous);
  Ctl ctl;
  ctl.list = {"a.vel", "", "! note", "missing.vel", "stop", "b.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("\n ******* FILE missing.vel DOES NOT EXIST ******* \n Skipping to next file\n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(dir.exists("a.vel.qwl"));
  EXPECT_FALSE(dir.exists("missing.vel.qwl"));
  EXPECT_FALSE(dir.exists("b.vel.qwl"));
}

// The summary file as every run leaves it: its header line alone.
const std::string kSummaryHeader = "         file   d2bot thk_max d_xtrap    v30 class\n";

TEST(QwlrunProgram, EmptyListGivesSummaryHeaderAndEmptyDebugFile) {
  TempDir dir;
  Ctl ctl;
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(dir.lines("run.sum").size(), 1u);
  EXPECT_EQ(dir.read("debug.out"), "");
}

TEST(QwlrunProgram, ControlFilePromptAgainUntilFound) {
  TempDir dir;
  Ctl ctl;
  dir.write("my.ctl", ctl.text());
  const RunResult r = run_program(EXE_PATH, dir.path(), "nothere.ctl\n   my.ctl\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "\n" + kPrompt + " ******* FILE DOES NOT EXIST ******* \n" + kPrompt + "  nskip =    0\n");
}

TEST(QwlrunProgram, WrongDateStopsBeforeAnyOutput) {
  TempDir dir;
  Ctl ctl;
  ctl.date = "7/9/18";
  ctl.list = {"a.vel"};
  dir.write("a.vel", kHomogeneous);
  const RunResult r = run(dir, ctl);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "\n" + kPrompt +
                       " The control file has the wrong version date; STOP!\n The correct date is 07/09/18\n");
  EXPECT_FALSE(dir.exists("run.sum"));
  EXPECT_FALSE(dir.exists("debug.out"));
}

TEST(QwlrunProgram, InvalidUnitsStopAfterTheSummaryHeader) {
  TempDir dir;
  Ctl ctl;
  ctl.units = "M/S";
  const RunResult r = run(dir, ctl);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\n  ERROR: units_c(1:3) >= MPS or KPS; it equals M/S STOP!!!\n"), std::string::npos) << r.out;
  EXPECT_EQ(dir.read("run.sum"), kSummaryHeader);
  EXPECT_FALSE(dir.exists("debug.out"));
}

// Refused control files: an input error naming the entry (as in every
// program), exit status 2, nothing opened for writing.
TEST(QwlrunProgram, RefusedControlFilesOpenNothing) {
  struct Case {
    const char* what;
    void (*change)(Ctl&);
    const char* message;
  };
  const Case cases[] = {
      {"empty ext", [](Ctl& c) { c.ext = "   "; },
       " Input error in file \"qwlrun.ctl\", line 36: expected a non-empty ext (an empty one names every output "
       "file like its model file), found an empty line\n"},
      {"4001 frequencies", [](Ctl& c) { c.freqs = "1.0 10.0 4001"; },
       " Input error in file \"qwlrun.ctl\", line 32: expected a frequency count nfreq_in of at most 4000 in "
       "magnitude, found 4001\n"},
      {"-4001 frequencies", [](Ctl& c) { c.freqs = "1.0 10.0 -4001"; },
       " Input error in file \"qwlrun.ctl\", line 32: expected a frequency count nfreq_in of at most 4000 in "
       "magnitude, found -4001\n"},
      {"11 columns", [](Ctl& c) { c.columns = "11 1 2 3 4"; },
       " Input error in file \"qwlrun.ctl\", line 24: expected ncol, the numbers per model row, from 1 to 10, "
       "found 11\n"},
      {"1/Q column beyond ncol", [](Ctl& c) { c.columns = "3 1 2 3 4"; },
       " Input error in file \"qwlrun.ctl\", line 24: expected icol_dh, icol_vel, icol_dens and icol_q from 1 to "
       "ncol = 3, found 1, 2, 3 and 4\n"},
      {"no summary file name", [](Ctl& c) { c.f_sum = ""; },
       " Input error in file \"qwlrun.ctl\", line 4: expected the name of a file to write, found an empty line\n"},
  };
  for (const Case& k : cases) {
    TempDir dir;
    const std::string model = "0 300 2.0 0\n30 300 2.0 0\n";
    dir.write("a.vel", model);
    Ctl ctl;
    k.change(ctl);
    ctl.list = {"a.vel"};
    const RunResult r = run(dir, ctl);
    EXPECT_EQ(r.status, 2) << k.what;
    EXPECT_EQ(r.err, k.message) << k.what;
    EXPECT_FALSE(dir.exists("run.sum")) << k.what;
    EXPECT_FALSE(dir.exists("debug.out")) << k.what;
    EXPECT_EQ(dir.read("a.vel"), model) << k.what;
  }
  // 4000 frequencies are accepted.
  TempDir dir;
  Ctl ctl;
  ctl.freqs = "1.0 10.0 -4000";
  EXPECT_EQ(run(dir, ctl).status, 0);
}

// Values with which every cell would be NaN: an input error naming the control
// file and the line of the entry; no output is written.
TEST(QwlrunProgram, UnusableReferenceVelocityOrFrequencyBoundsAreInputErrors) {
  struct Case {
    const char* what;
    void (*change)(Ctl&);
    const char* message;
  };
  const Case cases[] = {
      {"vel_ref 0", [](Ctl& c) { c.ref = "0.0 2.5"; },
       " Input error in file \"qwlrun.ctl\", line 28: expected a velocity vel_ref above 0, found 0.0000E+00\n"},
      {"vel_ref whose density to compute overflows", [](Ctl& c) { c.ref = "1e30 0"; },
       " Input error in file \"qwlrun.ctl\", line 28: expected a velocity vel_ref whose density (dens_ref_in = 0) "
       "lies within float range, found 1.0000E+30, whose density is -inf\n"},
      {"log grid from 0", [](Ctl& c) { c.freqs = "0.0 5.0 10"; },
       " Input error in file \"qwlrun.ctl\", line 32: expected frequency bounds above 0 for logarithmic spacing, "
       "found freqlow = 0.0000E+00, freqhigh = 5.0000E+00\n"},
      {"log grid up to 0 from the bottom frequency", [](Ctl& c) { c.freqs = "1.0 0.0 -10"; },
       " Input error in file \"qwlrun.ctl\", line 32: expected frequency bounds above 0 for logarithmic spacing, "
       "found freqlow = 1.0000E+00, freqhigh = 0.0000E+00\n"},
  };
  for (const Case& k : cases) {
    TempDir dir;
    dir.write("a.vel", kHomogeneous);
    Ctl ctl;
    k.change(ctl);
    ctl.list = {"a.vel"};
    const RunResult r = run(dir, ctl);
    EXPECT_EQ(r.status, 2) << k.what;
    EXPECT_NE(r.err.find(k.message), std::string::npos) << k.what << ": " << r.err;
    EXPECT_FALSE(dir.exists("a.vel.qwl")) << k.what;
  }
  // A freqlow of 0 is not used with the model's own bottom frequency, nor with
  // layers at the model's points.
  for (const char* freqs : {"0.0 5.0 -10", "0.0 5.0 0"}) {
    TempDir dir;
    dir.write("a.vel", kHomogeneous);
    Ctl ctl;
    ctl.freqs = freqs;
    ctl.list = {"a.vel"};
    const RunResult r = run(dir, ctl);
    EXPECT_EQ(r.status, 0) << freqs << r.err;
    EXPECT_EQ(dir.read("a.vel.qwl").find("NaN"), std::string::npos) << freqs;
  }
}

// Models that give fewer than 2 or more than 9999 depth points are reported
// and skipped before their qwlcalc file is opened; the run goes on.
TEST(QwlrunProgram, ModelsOutsideTheCapacityAreSkipped) {
  TempDir dir;
  std::string big;  // 5000 layers give 10000 points
  for (int i = 1; i <= 5000; ++i) big += std::to_string(i) + " 300 2.0 0\n";
  dir.write("big.vel", big);
  dir.write("one.vel", "0 300 2.0 0\n");
  dir.write("empty.vel", "no numbers here\n");
  dir.write("zero.vel", "0 0 2.0 0\n30 300 2.0 0\n");
  dir.write("ok.vel", kHomogeneous);
  const std::string earlier = "an earlier qwlcalc file\n";
  for (const char* f : {"big.vel.qwl", "one.vel.qwl", "empty.vel.qwl", "zero.vel.qwl"}) dir.write(f, earlier);
  Ctl ctl;
  ctl.list = {"big.vel", "one.vel", "empty.vel", "zero.vel", "ok.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const char* msg : {
           " ******* MODEL FILE big.vel: expected 2 to 9999 depth points, found 10000 *******\n Skipping to next file\n",
           " ******* MODEL FILE one.vel: expected 2 to 9999 depth points, found 1 *******\n Skipping to next file\n",
           " Processing model file: empty.vel\n ******* MODEL FILE empty.vel, line 1: expected at least one row of "
           "numbers, found \"no numbers here\" *******\n Skipping to next file\n",
           " Processing model file: zero.vel\n ******* MODEL FILE zero.vel: expected 2 to 9999 depth points, found 0"}) {
    EXPECT_NE(r.out.find(msg), std::string::npos) << msg << "\n" << r.out;
  }
  for (const char* f : {"big.vel.qwl", "one.vel.qwl", "empty.vel.qwl", "zero.vel.qwl"}) {
    EXPECT_EQ(dir.read(f), earlier) << f;
  }
  EXPECT_EQ(dir.lines("ok.vel.qwl").size(), 10u);
  EXPECT_EQ(dir.lines("debug.out").size(), 3u);  // only the model that was written
}

TEST(QwlrunProgram, MaximalPiecewiseModelIsWritten) {
  TempDir dir;
  std::string rows;  // 9999 points, 4000 frequencies
  for (int i = 0; i < 9999; ++i) rows += std::to_string(i) + " " + std::to_string(200 + i) + " 2.0 0\n";
  dir.write("max.vel", rows);
  Ctl ctl;
  ctl.freqs = "1.0 10.0 -4000";
  ctl.list = {"max.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto lines = dir.lines("max.vel.qwl");
  ASSERT_EQ(lines.size(), 8u + 9999u);
  EXPECT_EQ(cell(lines.back(), 1), "9.99800E+03");
  EXPECT_EQ(cell(lines.back(), 5), kNA);
}

TEST(QwlrunProgram, TooManyOwnLayersWithoutFrequenciesAreSkipped) {
  TempDir dir;
  std::string rows;
  for (int i = 0; i < 4002; ++i) rows += std::to_string(i) + " 300 2.0 0\n";  // 4001 intervals
  dir.write("many.vel", rows);
  Ctl ctl;
  ctl.list = {"many.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(" ******* MODEL FILE many.vel: expected at most 4000 layers at the model's own points, found "
                       "4001 layers *******\n Skipping to next file\n"),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(dir.exists("many.vel.qwl"));
}

TEST(QwlrunProgram, OutputNameEqualToModelNameIsSkipped) {
  TempDir dir;
  const std::string name(120, 'm');  // the name fills the list line: the joined name is cut back to it
  dir.write(name, kHomogeneous);
  Ctl ctl;
  ctl.list = {name};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(" ******* MODEL FILE " + name +
                       ": expected an output file other than the inputs and the open outputs of the run, found \"" +
                       name + "\", the file named on line 38 *******\n Skipping to next file\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(dir.read(name), kHomogeneous);
}

TEST(QwlrunProgram, InvalidTypeOfDepthStopsWithTheFirstLinesWritten) {
  TempDir dir;
  dir.write("lay.vel", "5 200 2.0 0\n15 400 2.0 0\n");
  Ctl ctl;
  ctl.type_of_depth = "DEPTH";
  ctl.list = {"lay.vel"};
  const RunResult r = run(dir, ctl);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" Processing model file: lay.vel\n  type_of_depth = DEPTH\n  which is not a legal value; QUITTING\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(dir.lines("lay.vel.qwl").size(), 3u);
  EXPECT_TRUE(dir.read("lay.vel.qwl").ends_with("\n"));
  // Closed at the stop as far as it was written, by the end of the run.
  EXPECT_EQ(dir.read("run.sum"), kSummaryHeader);
}

// One model m.vel read and written: the console after its " Processing"
// line, and its qwlcalc file (kEarlier, the file that was there before the
// run, when none was written).
const std::string kEarlier = "an earlier qwlcalc file\n";

struct ModelRun {
  std::string console;
  std::string qwlcalc;
};

ModelRun run_model(Ctl ctl, const std::string& model) {
  TempDir dir;
  dir.write("m.vel", model);
  dir.write("m.vel.qwl", kEarlier);
  ctl.list = {"m.vel"};
  const RunResult r = run(dir, ctl);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const std::string head = "\n" + kPrompt + "  nskip =    0\n Processing model file: m.vel\n";
  EXPECT_TRUE(r.out.starts_with(head)) << r.out;
  return {r.out.substr(std::min(head.size(), r.out.size())), dir.read("m.vel.qwl")};
}

// The rows end at the first row whose velocity is 0 or less: quietly at a
// velocity of exactly 0, with a notice at any other; the rows above are the
// model (the file is that of those rows alone).  A depth that goes back up
// gets the model reported with its line and skipped.  Negative velocities
// once gave tables of NaN, decreasing depths layers of negative thickness.
TEST(QwlrunProgram, RowsEndAtAVelocityOfZeroOrLessAndDepthsThatGoBackUpAreRefused) {
  const std::string finished = kFinished + "\n\n";
  const std::string pc = "\n" + pc_warning("m.vel") + "\n";
  struct Case {
    const char* what;
    const char* type_of_depth;
    std::string model;
    std::string console;
    std::string same_as;  // the model whose file it writes; empty: none written
  };
  const Case cases[] = {
      {"velocity 0 ends the rows quietly", "D2B", kHomogeneous + "0 0 0 0\n50 100 2.0 0\n", pc + finished,
       kHomogeneous},
      {"a negative velocity ends them with a notice", "D2B", kHomogeneous + "40 -5 2.0 0\n50 100 2.0 0\n",
       " NOTE: model file m.vel, line 3: the rows end at a velocity of -5, which is not above 0; 2 rows read\n" + pc +
           finished,
       kHomogeneous},
      {"the velocity -999.9 of a slab model file below its last layer", "D2B",
       "10 300 2.0 0\n30 400 2.0 0\n45 -999.9 2.0 0\n60 -999.9 2.0 0\n",
       " NOTE: model file m.vel, line 3: the rows end at a velocity of -999.9, which is not above 0; 2 rows read\n" +
           finished,
       "10 300 2.0 0\n30 400 2.0 0\n"},
      {"a negative first velocity leaves no row", "D2B", "0 -300 2.0 0\n30 300 2.0 0\n",
       " NOTE: model file m.vel, line 1: the rows end at a velocity of -300, which is not above 0; 0 rows read\n"
       " ******* MODEL FILE m.vel: expected 2 to 9999 depth points, found 0 *******\n Skipping to next file\n",
       ""},
      {"a depth above the one before", "D2B", kHomogeneous + "20 400 2.0 0\n",
       pc + " ******* MODEL FILE m.vel, line 3: expected a depth at least 30 in row 3, found 20 *******\n"
            " Skipping to next file\n",
       ""},
      {"a layer bottom above the one above", "D2B", "10 300 2.0 0\n30 300 2.0 0\n20 400 2.0 0\n",
       " ******* MODEL FILE m.vel, line 3: expected a layer bottom at least as deep as the one above (30) in row 3,"
       " found 20 *******\n Skipping to next file\n",
       ""},
      {"a negative thickness", "THK", "10 300 2.0 0\n20 300 2.0 0\n-4 400 2.0 0\n",
       " ******* MODEL FILE m.vel, line 3: expected a layer bottom at least as deep as the one above (30) in row 3,"
       " found 26 *******\n Skipping to next file\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ctl ctl;
    ctl.type_of_depth = c.type_of_depth;
    const ModelRun got = run_model(ctl, c.model);
    EXPECT_EQ(got.console, c.console);
    EXPECT_EQ(got.qwlcalc, c.same_as.empty() ? kEarlier : run_model(ctl, c.same_as).qwlcalc);
    if (!c.same_as.empty()) {
      EXPECT_EQ(got.qwlcalc.find("NaN"), std::string::npos);
    }
  }
}

// A model whose values worked out from its rows are no float, or no density,
// is reported with the row's line and skipped; such models once gave tables
// of NaN, Infinity and asterisks with a normal end.  The density relation of
// the density routine falls below 0 at 8 km/s: vp = -0.2599 km/s, density
// -0.46483287; at 1e20 km/s its terms overflow to -inf.  Two thicknesses of
// 3e38 m sum beyond float range.
TEST(QwlrunProgram, ModelsWhoseWorkedOutValuesNoFloatHoldsAreSkipped) {
  const std::string skipping = " *******\n Skipping to next file\n";
  struct Case {
    const char* what;
    const char* units;
    const char* type_of_depth;
    std::string model;
    std::string console;
  };
  const Case cases[] = {
      {"a negative density at 8 km/s", "KPS", "D2B", "0.005 0.40\n0.100 8.0\n",
       " ******* MODEL FILE m.vel, line 2: expected a density from the velocity 8 above 0 and within float range in "
       "row 2, found -0.46483287" + skipping},
      {"a density of -inf at 1e20 km/s", "KPS", "THK", "0.005 0.40\n\n0.100 1e20\n",
       " ******* MODEL FILE m.vel, line 3: expected a density from the velocity 1e+20 above 0 and within float range "
       "in row 2, found -inf" + skipping},
      {"thicknesses whose sum overflows", "MPS", "THK", "3e38 400\n3e38 500\n",
       " ******* MODEL FILE m.vel, line 2: expected a layer bottom within float range in row 2, found inf" + skipping},
      {"a velocity whose slowness overflows", "MPS", "D2B", "5 400\n10 1e-37\n",
       " ******* MODEL FILE m.vel, line 2: expected a slowness (ms/m) of the velocity 1e-37 within float range in "
       "row 2, found inf" + skipping},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ctl ctl;
    ctl.units = c.units;
    ctl.type_of_depth = c.type_of_depth;
    ctl.dens_from_model = "N";
    ctl.q_from_model = "N";
    ctl.columns = "2 1 2 0 0";
    ctl.ref = "3.5 2.8";
    const ModelRun got = run_model(ctl, c.model);
    EXPECT_EQ(got.console, c.console);
    EXPECT_EQ(got.qwlcalc, kEarlier);
  }
}

// 1/Q = 0.05 over a fall from 300 m/s at the surface to 1e-35 m/s at 10 m:
// the travel time to 10 m is some 3 s, so the quarter-wavelength layer
// bottoms of 0.1 to 50 Hz go no deeper than 10 m, where kappa is
// 0.05 * 10 / (300 - 1e-35) * ln(300 / 1e-35) = 0.143823.  The rounded
// gradient once took the velocity there below 0 and kappa to infinity.
TEST(QwlrunProgram, KappaDownToATinyVelocityIsFinite) {
  Ctl ctl;
  ctl.freqs = "0.1 50.0 100";
  const ModelRun got = run_model(ctl, "0 300 2.0 0.05\n10 1e-35 2.0 0.05\n30 600 2.0 0.05\n");
  EXPECT_NE(got.qwlcalc.find(" akappa_from_model_Q =   1.438E-01 "), std::string::npos) << got.qwlcalc;
}

// The rows end at the first line that is not a row of numbers, as before, and
// the file is that of the rows above; when non-blank lines follow that line,
// one console line names the file, the line, what it holds and the rows read.
// A file without any row of numbers is reported with its first line.
TEST(QwlrunProgram, RowsEndingAtTextAreToldOnTheConsole) {
  const std::string finished = kFinished + "\n\n";
  const std::string pc = "\n" + pc_warning("m.vel") + "\n";
  struct Case {
    const char* what;
    std::string model;
    std::string console;
    std::string same_as;  // empty: no file written
  };
  const Case cases[] = {
      {"a typo in the middle of a profile", "4.3 130\n7.6 17S.0\n11.6 145\n33.18 260\n",
       " NOTE: model file m.vel, line 2: the rows end at \"7.6 17S.0\", which is not a row of numbers; 1 row read\n" +
           finished,
       "4.3 130\n"},
      {"a note after the rows, and more lines", "0 300\n30 300\n  # site 7, by hand\n\n40 500\n",
       " NOTE: model file m.vel, line 3: the rows end at \"# site 7, by hand\", which is not a row of numbers; 2 rows"
       " read\n" + pc + finished,
       "0 300\n30 300\n"},
      {"a note at the end, blank lines after it", "0 300\n30 300\nend of profile\n\n \t\n", pc + finished,
       "0 300\n30 300\n"},
      {"a CSV table with text in its first column", "A,300\nB,300\n",
       " ******* MODEL FILE m.vel, line 1: expected at least one row of numbers, found \"A,300\" *******\n"
       " Skipping to next file\n",
       ""},
      {"an empty file", "\n",
       " ******* MODEL FILE m.vel: expected at least one row of numbers, found none *******\n Skipping to next file\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ctl ctl;
    ctl.columns = "2 1 2 0 0";
    ctl.dens_from_model = "N";
    ctl.q_from_model = "N";
    const ModelRun got = run_model(ctl, c.model);
    EXPECT_EQ(got.console, c.console);
    EXPECT_EQ(got.qwlcalc, c.same_as.empty() ? kEarlier : run_model(ctl, c.same_as).qwlcalc);
  }
}

TEST(QwlrunProgram, MalformedNumericEntryIsAnInputError) {
  TempDir dir;
  Ctl ctl;
  ctl.aoi = "zero";
  const RunResult r = run(dir, ctl);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("qwlrun.ctl"), std::string::npos) << r.err;
}

// A real beyond the largest float, in a control entry or a model row, is an
// input error naming the file and line; it once read as 0.  The model is read
// before its qwlcalc file is opened, so none is written.
TEST(QwlrunProgram, RealsBeyondFloatRangeAreInputErrors) {
  struct Case {
    const char* what;
    void (*change)(Ctl&);
    std::string model;
    const char* message;
  };
  const Case cases[] = {
      {"freqhigh", [](Ctl& c) { c.freqs = "0.1 1e400 100"; }, kHomogeneous,
       " Input error in file \"qwlrun.ctl\", line 32: expected a real number of magnitude at most 3.4028235E+38,"
       " found \"1e400\"\n"},
      {"dens_default", [](Ctl& c) { c.dens_default = "1e400"; }, kHomogeneous,
       " Input error in file \"qwlrun.ctl\", line 16: expected a real number of magnitude at most 3.4028235E+38,"
       " found \"1e400\"\n"},
      {"velocity", [](Ctl&) {}, "0 300 2.0 0\n10 1e400 2.0 0\n30 300 2.0 0\n",
       " Input error in file \"a.vel\", line 2: expected a real number of magnitude at most 3.4028235E+38,"
       " found \"1e400\"\n"},
      {"1e39 depth", [](Ctl&) {}, "0 300 2.0 0\n1e39 300 2.0 0\n",
       " Input error in file \"a.vel\", line 2: expected a real number of magnitude at most 3.4028235E+38,"
       " found \"1e39\"\n"},
  };
  for (const Case& k : cases) {
    TempDir dir;
    dir.write("a.vel", k.model);
    Ctl ctl;
    k.change(ctl);
    ctl.list = {"a.vel"};
    const RunResult r = run(dir, ctl);
    EXPECT_EQ(r.status, 2) << k.what;
    EXPECT_EQ(r.err, k.message) << k.what;
    EXPECT_FALSE(dir.exists("a.vel.qwl")) << k.what;
  }
}

TEST(QwlrunProgram, NskipEcho) {
  for (const auto& [nskip, echo] : std::vector<std::pair<std::string, std::string>>{
           {"5", "  nskip =    5"}, {"-1000", "  nskip =  ***"}}) {
    TempDir dir;
    Ctl ctl;
    ctl.nskip = nskip;
    const RunResult r = run(dir, ctl);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(kPrompt + echo + "\n"), std::string::npos) << r.out;
  }
}

}  // namespace

namespace {

TEST(QwlrunProgram, LongModelNameGivesCutOutputName) {
  TempDir dir;
  const std::string name = std::string(114, 'a') + ".vel";  // 118 characters
  dir.write(name, kHomogeneous);
  Ctl ctl;
  ctl.list = {name};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(dir.exists(name + ".q"));  // the first 120 characters of the joined name
}

// Where the closed formula's base of the power 1/3 is negative (f/fmin4OrigModel
// = 0.002, u = -1) the real cube root gives a negative eta: eleven asterisks.
TEST(QwlrunProgram, NegativeEtaIsWrittenAsAsterisks) {
  TempDir dir;
  dir.write("m.vel", kHomogeneous);
  Ctl ctl;
  ctl.freqs = "0.005 5.0 2";
  ctl.list = {"m.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto lines = dir.lines("m.vel.qwl");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(cell(lines[9], 16), "5.00000E-03");
  EXPECT_EQ(cell(lines[9], 24), "***********");
  EXPECT_EQ(cell(lines[9], 26), "1.16048E-01");  // below the table: its first value
  EXPECT_EQ(cell(lines[9], 28), "2.00000E-03");
}

}  // namespace
