// fullresprep run as a program: a small qwlcalc file in a temporary folder,
// the control file on disk, the answer on stdin; whole lines compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout.h"
#include "program_runner.h"

namespace {

using qwltest::run_program;
using qwltest::TempDir;

// One layer of the made-up model; qi is 1/Q. vel must not be 0, since the slowness cell is written
// as 1000 / vel (200 gives 5).
struct Layer {
  float thick, vel, dens, qi;
};

// A qwlcalc file with the header lines fullresprep reads and one row per layer
// (cells 7 to 11: thickness, velocity, density, 1/Q, slowness).
std::string qwlcalc_file(const std::vector<Layer>& layers, float aoi = 30.0f, float fmin = 1.25f) {
  // The literals place the numbers where read_qwlcalc_source looks: velocity in columns 23-32,
  // density in 34-43 and the angle ending at column 86.
  static const qwl::Layout line4(
      "' source vel & dens = ', 1X, ES10.3, 1X, ES10.3, ' angle-of-incidence at source level = ', F5.1");
  // The I4 counts end at columns 17 and 37, where the reader's I5 fields from 13 and 33 also end.
  static const qwl::Layout line6(
      "T4, 'ndepths = ', T14, I4, T20, 'nout = ', T34, I4, T40, ' minimum frequency for the model (the quarter "
      "wavelength frequency for the bottom of the input model) = ', T146, ES10.3");
  static const qwl::Layout row("11(1X, ES11.5), 17(1X, A11)");
  std::string s = " model file: m.vel nentries =      3\n line 2\n line 3\n";
  s += qwl::format_rec(line4, {760.0f, 2.2f, aoi}) + "\n";
  s += " akappa_fixed =  0.000E+00\n";
  // The depth-point count is 3 even for an empty model; fullresprep only checks that it is not
  // below 0. The layer count sets how many rows are read.
  s += qwl::format_rec(line6, {3, static_cast<int>(layers.size()), fmin}) + "\n";
  s += "  Velocity units: MPS Slowness units: ms/m\n titles\n";
  float d = 0.0f;
  for (const Layer& l : layers) {
    // The depth goes into cell 5, which fullresprep passes over: it sums the thicknesses itself,
    // so the depths in its output test that sum.
    d += l.thick;
    s += qwl::format_rec(row, {0.0f, 0.0f, 0.0f, 0.0f, d, 0.1f, l.thick, l.vel, l.dens, l.qi, 1000.0f / l.vel,
                               "         NA", "         NA"}) +
         "\n";
  }
  return s;
}

// numbers7 is the seventh entry, nlay_src and theta_spcfy on one line. The default date is the one
// the program accepts.
std::string control(const std::string& samp, const std::string& nr_ctl, const std::string& numbers7,
                    const std::string& qi, const std::string& date = "09/09/11") {
  // The entries stand in the order read_control reads them, each after a "!" line.
  return "!date\n" + date + "\n!qwlcalc file\n" + samp + "\n!fullres control file\n" + nr_ctl +
         "\n!stem\nrun1\n!nfreq, fhigh\n4097 100.0\n!zdepth\n0.0\n!nlay_src, theta_spcfy\n" + numbers7 +
         "\n!qi_spcfy\n" + qi + "\n";
}

// Depths to bottom are 5, 15 and 30. The 1/Q values differ, so a row that takes the wrong one
// shows.
const std::vector<Layer> kThree = {{5, 200, 1.8f, 0.05f}, {10, 300, 1.9f, 0.04f}, {15, 400, 2.0f, 0.03f}};

// The 17 lines written while the control file is read, before the qwlcalc file is opened. Runs
// that stop in between leave exactly these.
std::vector<std::string> head_lines() {
  return {
      "!Control file for fullres (data lines are free format)",
      "! (note that text lines preceded by \"!\" are ignored)",
      "!Revision of program involving a change in the control file on this date:",
      "    09/09/11",
      "!Stem name for output files (the file containing model information and complex spectra will be named",
      "! <stem>.fullres_complex_spectra.out",
      "! and the one containing the absolute spectral amplitudes used in plotting will be named",
      "! <stem>.fullres_amps4plot.out",
      "  run1.model1.qwl",
      "!Number of frequencies (including f = 0.0) and highest freq. (nfreq, fhigh):",
      "! If nfreq and fhigh are being specified for use in creating a time series via an FFT,",
      "!         nfreq = npts/2 + 1",
      "!         fhigh = 1.0/(2.0*dt) (the Nyquist frequency)",
      "! where npts is the number of points in the FFT (a power of 2)",
      "  4097   100.00",
      "!Depth at which response is computed (0.0 for free surface):",
      "    0.00",
  };
}

TEST(Fullresprep, WritesTheWholeFullresControlFile) {
  TempDir dir;
  dir.write("model1.qwl", qwlcalc_file(kThree));
  // 999 is cut to one below the last layer, 3 + 1 = 4, the angle 15 replaces the 30 of the qwlcalc
  // file, and -1 keeps each layer's own 1/Q.
  dir.write("fullresprep.ctl", control("model1.qwl", "fr.ctl", "999 15.0", "-1"));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> want = head_lines();
  for (const char* l : {
           "!Model information:",
           "!  Nlayers above the actual halfspace; fmin4model:",
           "!     3 1.250E+00",
           "!For each layer- thickness, Vs, density, 1/Q, depth to bottom",
           "! (if 1/Q > 1.0, the program assumes that the value represents Q; note that damping in percent = "
           "100*0.5*1/Q):",
           "    1 5.00000E+00 2.00000E+02 1.80000E+00 5.00000E-02 5.00000E+00",
           "    2 1.00000E+01 3.00000E+02 1.90000E+00 4.00000E-02 1.50000E+01",
           "    3 1.50000E+01 4.00000E+02 2.00000E+00 3.00000E-02 3.00000E+01",
           "!  Halfspace Vs and density (1/Q is automatically set to 0.0):",
           "  760.00  2.20",
           "!Layer corresponding to halfspace (can be less than actual halfspace)",
           "! (a large number means the source is in the halfspace) and",
           "! angle of incidence (< 0.0 means obtain theta from qwlcalc file):",
           "     4  15.00",
       })
    want.push_back(l);
  EXPECT_EQ(dir.lines("fr.ctl"), want);
  // The echoes come before the adjustments, so 999 and the file's angle of 30 show here although
  // the last line written holds 4 and 15.
  EXPECT_EQ(r.out,
            " Enter name of control file (cr=fullresprep.ctl; ctl-brk to quit):   nlay_src, theta_spcfy =  999 15\n"
            "  qi_spcfy =  -1\n"
            "  velsource, denssource, theta =  760 2.2 30\n");
}

// The angle, 1/Q and half-space layer choices show in the layer rows and the last line.
TEST(Fullresprep, AngleQAndHalfspaceLayer) {
  // qi_echo is the console line after Q has been turned into 1/Q, row1_qi the 1/Q cell of the
  // first layer row and last the whole closing line.
  struct Case {
    const char* numbers7;
    const char* qi;
    const char* qi_echo;
    const char* row1_qi;
    const char* last;
  };
  // A layer above 4 becomes 4, while 2, 0 and -3 pass unchanged, as there is no lower limit. An
  // angle of 0 or less gives the file's 30. A 1/Q entry above 1 is taken as Q (20 gives 0.05, 4
  // gives 0.25), 1 and 0 stay as they are, and a negative one keeps the layers' own values.
  const Case cases[] = {
      {"999 0.0", "-1.0", "  qi_spcfy =  -1", "5.00000E-02", "     4  30.00"},
      {"5 -1.0", "20.0", "  qi_spcfy =  0.05", "5.00000E-02", "     4  30.00"},
      {"2 15.0", "1.0", "  qi_spcfy =  1", "1.00000E+00", "     2  15.00"},
      {"0 15.0", "0.0", "  qi_spcfy =  0", "0.00000E+00", "     0  15.00"},
      {"-3 45.5", "4", "  qi_spcfy =  0.25", "2.50000E-01", "    -3  45.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.numbers7) + " / " + c.qi);
    TempDir dir;
    dir.write("model1.qwl", qwlcalc_file(kThree));
    dir.write("fullresprep.ctl", control("model1.qwl", "fr.ctl", c.numbers7, c.qi));
    auto r = run_program(EXE_PATH, dir.path(), "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = dir.lines("fr.ctl");
    // 17 head lines, 5 of model information, 3 layer rows, 2 for the half-space and 4 for the
    // source.
    ASSERT_EQ(lines.size(), 31u);
    // Five characters of row number and three cells of 12 come first, then a blank, so the 1/Q
    // cell starts at offset 42.
    EXPECT_EQ(lines[22].substr(42, 11), c.row1_qi);
    // The third layer is checked too because 20.0 gives 0.05, which is also the first layer's own
    // value; only a layer with another 1/Q (0.03) tells the two cases apart.
    EXPECT_EQ(lines[24].substr(42, 11), std::string(c.qi) == "-1.0" ? "3.00000E-02" : c.row1_qi);
    EXPECT_EQ(lines[30], c.last);
    // The newline in the search keeps an expected 0 from matching 0.05.
    EXPECT_NE(r.out.find(std::string(c.qi_echo) + "\n"), std::string::npos) << r.out;
  }
}

// With no layers the source layer 5 is cut to 0 + 1 = 1. The file name is typed at the prompt here
// instead of being left to the default.
TEST(Fullresprep, NoLayersStillWritesTheClosingLines) {
  TempDir dir;
  dir.write("model1.qwl", qwlcalc_file({}));
  dir.write("fullresprep.ctl", control("model1.qwl", "fr.ctl", "5 -1", "-1"));
  auto r = run_program(EXE_PATH, dir.path(), "fullresprep.ctl\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = dir.lines("fr.ctl");
  // The 31 lines of a three-layer run less its 3 layer rows.
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[19], "!     0 1.250E+00");
  EXPECT_EQ(lines[23], "  760.00  2.20");
  EXPECT_EQ(lines[27], "     1  30.00");
}

TEST(Fullresprep, EmptyStemGivesADotAndTheName) {
  TempDir dir;
  dir.write("model1.qwl", qwlcalc_file(kThree));
  std::string ctl = control("model1.qwl", "fr.ctl", "5 -1", "-1");
  // Only the stem's text goes; its line stays, so the later entries keep their places.
  ctl.replace(ctl.find("run1\n"), 5, "\n");
  dir.write("fullresprep.ctl", ctl);
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.lines("fr.ctl")[8], "  .model1.qwl");
}

// The qwlcalc file is looked for before the output name is read, so no output file has been opened
// when the run stops.
TEST(Fullresprep, MissingQwlcalcFileQuitsWithoutCreatingAnything) {
  TempDir dir;
  dir.write("fullresprep.ctl", control("abc.txt", "fr.ctl", "5 -1", "-1"));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            " Enter name of control file (cr=fullresprep.ctl; ctl-brk to quit):  ******* FILE abc.txtDOES NOT "
            "EXIST ******* \n QUITTING!!!!\n");
  EXPECT_FALSE(dir.exists("fr.ctl"));
  EXPECT_FALSE(dir.exists("abc.txt"));
}

// The date is checked before any other entry is read, so the run ends with nothing opened for
// writing.
TEST(Fullresprep, WrongDateStops) {
  TempDir dir;
  dir.write("model1.qwl", qwlcalc_file(kThree));
  dir.write("fullresprep.ctl", control("model1.qwl", "fr.ctl", "5 -1", "-1", "09/09/12"));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" The control file has the wrong date; STOP!\n"), std::string::npos);
  EXPECT_FALSE(dir.exists("fr.ctl"));
}

// A fullres control file named like one of the inputs would empty it: refused,
// and both inputs are left as they were.
TEST(Fullresprep, RefusesAnOutputNameThatIsAnInput) {
  // The third name spells model1.qwl another way, so comparing the names as plain text would not
  // catch it.
  for (const char* name : {"fullresprep.ctl", "model1.qwl", "./model1.qwl"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string qwl = qwlcalc_file(kThree);
    const std::string ctl = control("model1.qwl", name, "5 -1", "-1");
    dir.write("model1.qwl", qwl);
    dir.write("fullresprep.ctl", ctl);
    auto r = run_program(EXE_PATH, dir.path(), "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("fullresprep.ctl"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    EXPECT_EQ(dir.read("model1.qwl"), qwl);
    EXPECT_EQ(dir.read("fullresprep.ctl"), ctl);
  }
}

// A control file that ends after the depth entry: the fullres control file
// keeps the 17 lines written so far.
TEST(Fullresprep, ControlFileEndingEarlyLeavesTheLinesWritten) {
  TempDir dir;
  dir.write("model1.qwl", qwlcalc_file(kThree));
  std::string ctl = control("model1.qwl", "fr.ctl", "5 -1", "-1");
  // The cut falls just before the seventh entry, so reading nlay_src fails and the layer copy is
  // never reached.
  ctl.resize(ctl.find("!nlay_src"));
  dir.write("fullresprep.ctl", ctl);
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(dir.lines("fr.ctl"), head_lines());
}

// A count below 0 on line 6 is refused before a layer row is read or written.
TEST(Fullresprep, CountBelowZeroIsAnInputError) {
  struct Case {
    size_t column;  // the first column of the count's I4 field as written
    const char* field;
    const char* message;
  };
  const Case cases[] = {
      {34, "  -3", "expected a layer count (columns 33-37) of 0 or more, found -3"},
      {14, "  -1", "expected a depth-point count (columns 13-17) of 0 or more, found -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir dir;
    std::string qwl = qwlcalc_file(kThree);
    size_t line6 = 0;
    for (int k = 1; k < 6; ++k) line6 = qwl.find('\n', line6) + 1;
    // Columns count from 1 and offsets from 0, hence the - 1. The new text is as wide as the old,
    // so the fields after it do not move.
    qwl.replace(line6 + c.column - 1, 4, c.field);
    dir.write("model1.qwl", qwl);
    dir.write("fullresprep.ctl", control("model1.qwl", "fr.ctl", "5 -1", "-1"));
    auto r = run_program(EXE_PATH, dir.path(), "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string(" Input error in file \"model1.qwl\", line 6: ") + c.message + "\n");
    // The counts are read before the model information title is written, so the output stops at
    // the head.
    EXPECT_EQ(dir.lines("fr.ctl"), head_lines());
  }
}

TEST(Fullresprep, QwlcalcRowWithoutANumberIsAnInputError) {
  TempDir dir;
  std::string qwl = qwlcalc_file(kThree);
  const size_t row2 = qwl.find("1.00000E+01");
  qwl.replace(row2, 11, "***********");
  dir.write("model1.qwl", qwl);
  dir.write("fullresprep.ctl", control("model1.qwl", "fr.ctl", "5 -1", "-1"));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("model1.qwl"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 10"), std::string::npos) << r.err;
  // 17 head lines, 5 of model information and the row of layer 1, which was written before row 2
  // was read.
  EXPECT_EQ(dir.lines("fr.ctl").size(), 23u);
}

}  // namespace
