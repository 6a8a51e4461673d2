// tzprof run as a program in a temporary folder, its answer on stdin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"

namespace {

using qwltest::run_program;
using qwltest::TempDir;

// The defaults make a run that succeeds, so a test changes just the entries it is about. They are
// kept as text and written unchanged, which lets a test give malformed numbers or words. They ask
// for rows every 10 m to 40 m, below the model bottom if need be, with vref 500.
struct Entries {
  std::string date = "02/12/16", fmt = "2", log = "n", vel1 = "0", tod = "D2B", nskip = "1", cols = "2 1 2",
              units = "MPS", vref = "500", extend = "y", step = "10 40", bottom = "y", ext = ".tz";
};

std::string control(const Entries& e, const std::string& list) {
  return "! tzprof test\n" + e.date + "\n! summary\nsum.out\n! vel_file_format\n" + e.fmt + "\n! susp_log\n" + e.log +
         "\n! vel1\n" + e.vel1 + "\n! type_of_depth\n" + e.tod + "\n! nskip\n" + e.nskip + "\n! ncol icol_dh icol_vel\n" +
         e.cols + "\n! units\n" + e.units + "\n! vref\n" + e.vref + "\n! extend_depth\n" + e.extend +
         "\n! ddepth4tt depth_max4tt\n" + e.step + "\n! compute_for_bottom\n" + e.bottom + "\n! ext\n" + e.ext +
         "\n! the models\n" + list;
}

// Written as soon as the run files are open, so a run that skips all its models, or stops at a
// later entry, still leaves this line in sum.out.
const char* const kSumHeader = "         file        d2b      thk_max      d_xtrap_to_30m          v30 class";

TEST(Tzprof, WholeProfileFileSummaryAndTrace) {
  TempDir dir;
  // The first depth is above 0, so the rows are taken as layer bottoms, which become the four
  // points below.
  dir.write("lay.txt", "bottom vel\n10 200\n30 400\n");
  dir.write("tz.ctl", control(Entries{}, "lay.txt\nSTOP\n"));
  const auto r = run_program(EXE_PATH, dir.path(), "tz.ctl\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Points (0,200) (10,200) (10,400) (30,400); below 30 m vref = 500.
  // tt at 10, 20, 30, 40 m: 0.05, 0.075, 0.1, 0.12 s.
  const std::vector<std::string> expected = {
      "! f_ctl = tz.ctl",
      "! vel1 = 0, so vel of first layer from input",
      "! f_in = lay.txt",
      "! d_xtrap_to_30m, tt30, v30 =   0.00000E+00  1.00000E-01  3.00000E+02",
      "  lay.txt",
      "! nd4tt, dmax, d_xtrap_to_30m, v30, vref:",
      "     4  3.00000E+01  0.00000E+00  3.00000E+02  5.00000E+02",
      "            d       vlayer         tt2d       vavg2d slayer(ms/m)   savg(ms/m)         fqtr    sqrt_vavg          amp",
      "  1.00000E+01  2.00000E+02  5.00000E-02  2.00000E+02  5.00000E+00  5.00000E+00  5.00000E+00  1.41421E+01  1.58114E+00",
      "  2.00000E+01  4.00000E+02  7.50000E-02  2.66667E+02  2.50000E+00  3.75000E+00  3.33333E+00  1.63299E+01  1.36931E+00",
      "  3.00000E+01  4.00000E+02  1.00000E-01  3.00000E+02  2.50000E+00  3.33333E+00  2.50000E+00  1.73205E+01  1.29099E+00",
      "  4.00000E+01  5.00000E+02  1.20000E-01  3.33333E+02  2.00000E+00  3.00000E+00  2.08333E+00  1.82574E+01  1.22474E+00",
  };
  // The last row lies 10 m below the model, where vref applies: tt = 0.1 + 10/500 = 0.12 s, vavg =
  // 40/0.12 = 333.33, fqtr = 1/(4 x 0.12) = 2.08333 and amp = sqrt(500/333.33) = 1.22474. The
  // bottom entry is "y" but adds no row, since the depths already pass 30 m.
  EXPECT_EQ(dir.lines("lay.txt.tz"), expected);
  // Each head ends in the last column of its field (13, 26, ..., 117).
  const std::string& head = expected[7];
  for (size_t k = 1; k <= 9; ++k) {
    EXPECT_NE(head[13 * k - 1], ' ') << k;
    // The ninth head ends the line, so no blank follows it; indexing there would give the string's
    // terminator and fail the comparison.
    if (k < 9) {
      EXPECT_EQ(head[13 * k], ' ') << k;
    }
  }
  // thk_max is the thicker of the two layers, 30 - 10 = 20 m.
  EXPECT_EQ(dir.lines("sum.out"), (std::vector<std::string>{
                                      kSumHeader,
                                      "      lay.txt  3.00000E+01  2.00000E+01  0.00000E+00  3.00000E+02     D",
                                  }));
  EXPECT_EQ(dir.lines("debug.out"),
            (std::vector<std::string>{" vel_file_format =      2", " f_in = lay.txt", "  10 200", "  30 400"}));
  // The prompt ends without a line break, so the echo of the first model row continues on its
  // line. The comparison is exact, blanks included.
  EXPECT_EQ(r.out,
            " Enter name of control file (Enter = tzprof.ctl; ctl-brk to quit):   10 200\n"
            "  30 400\n"
            " depth_model(ndepths_model), depth_max4tt, ddepth4tt, nd4tt = \n"
            "  30 40 10 4\n"
            " ! f_in = lay.txt\n"
            "  vel1, vel_model(1), vref =  0 200 500\n");
}

TEST(Tzprof, SummaryRowsNamesUnitsAndLine2) {
  TempDir dir;
  // Uniform 300 m/s to 20 m, extrapolated with vref 600: v30 = 360, class D.
  dir.write("m.txt", "0 300\n20 300\n");
  dir.write("a_long_model_name.txt", "0 300\n20 300\n");
  Entries e;
  e.nskip = "0";
  e.vref = "600";
  e.vel1 = "150";
  // Gives two rows, at 5 and 10 m. With the bottom entry "n" the 20 m bottom is not added, hence
  // ten lines in all with the eight header lines.
  e.step = "5 10";
  e.bottom = "n";
  // Blank and comment lines between the names are passed over, and without a STOP line the list
  // ends with the file.
  dir.write("tz.ctl", control(e, "m.txt\n\n! a comment line\na_long_model_name.txt\n"));
  const auto r = run_program(EXE_PATH, dir.path(), "tz.ctl\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.lines("sum.out"), (std::vector<std::string>{
                                      kSumHeader,
                                      "        m.txt  2.00000E+01  2.00000E+01  1.00000E+01  3.60000E+02     D",
                                      " a_long_model  2.00000E+01  2.00000E+01  1.00000E+01  3.60000E+02     D",
                                  }));
  const auto lines = dir.lines("m.txt.tz");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "! vel of first layer specified to be   150.00");
  EXPECT_EQ(lines[3], "! d_xtrap_to_30m, tt30, v30 =   1.00000E+01  8.33333E-02  3.60000E+02");

  // The same velocities in km and km/s: d30 = 0.03 km, v30 = 0.3 km/s, class D.
  dir.write("k.txt", "0 0.3\n0.05 0.3\n");
  // Back to the defaults, so that vel1 and the other changes above do not carry into the kilometre
  // run.
  e = Entries{};
  e.nskip = "0";
  // Just the first three letters count, in either case.
  e.units = "kps and more";
  e.vref = "0.6";
  e.step = "0.01 0.01";
  e.bottom = "n";
  dir.write("tz.ctl", control(e, "k.txt\n"));
  ASSERT_EQ(run_program(EXE_PATH, dir.path(), "tz.ctl\n").status, 0);
  // Row 1 is k.txt and not m.txt because a run starts sum.out anew in the same folder. The class
  // is still D: v30 is printed as 0.3 km/s but classed as 300 m/s.
  EXPECT_EQ(dir.lines("sum.out")[1], "        k.txt  5.00000E-02  5.00000E-02  0.00000E+00  3.00000E-01     D");
  EXPECT_EQ(dir.lines("k.txt.tz")[8],
            "  1.00000E-02  3.00000E-01  3.33333E-02  3.00000E-01  3.33333E+03  3.33333E+03  7.50000E+00  5.47723E-01  "
            "1.41421E+00");
}

TEST(Tzprof, MissingFilesAndTheEndOfTheControlFile) {
  TempDir dir;
  // A line beginning with "|" is a list entry like any other and is looked up as a file name.
  // Neither entry exists, which is reported and skipped without failing the run.
  dir.write("tz.ctl", control(Entries{}, "gone.txt\n| not a comment\n"));
  // The blanks before the name are dropped from the answer.
  const auto r = run_program(EXE_PATH, dir.path(), "    tz.ctl\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            " Enter name of control file (Enter = tzprof.ctl; ctl-brk to quit): "
            " ******* FILE gone.txt DOES NOT EXIST ******* \n Skipping to next file\n"
            " ******* FILE | not a comment DOES NOT EXIST ******* \n Skipping to next file\n");
  EXPECT_EQ(dir.lines("sum.out"), std::vector<std::string>{kSumHeader});
  EXPECT_EQ(dir.lines("debug.out"),
            (std::vector<std::string>{" vel_file_format =      2", " f_in = gone.txt", " f_in = | not a comment"}));
}

TEST(Tzprof, WrongDateAndInvalidUnitsStop) {
  TempDir dir;
  Entries e;
  e.date = "2/12/16";
  dir.write("tz.ctl", control(e, ""));
  // Three answers for three prompts: the empty one takes tzprof.ctl, which does not exist, then
  // nope.ctl is missing too, and the third opens. A missing control file leads to a new question,
  // whereas a wrong date ends the run. The date is compared as written, so 2/12/16 does not pass
  // for 02/12/16.
  auto r = run_program(EXE_PATH, dir.path(), "\nnope.ctl\ntz.ctl\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            " Enter name of control file (Enter = tzprof.ctl; ctl-brk to quit):  ******* FILE DOES NOT EXIST ******* \n"
            " Enter name of control file (Enter = tzprof.ctl; ctl-brk to quit):  ******* FILE DOES NOT EXIST ******* \n"
            " Enter name of control file (Enter = tzprof.ctl; ctl-brk to quit): "
            " The control file has the wrong version date; STOP!\n The correct date is 02/12/16\n");
  // The date is checked before the run files are opened, so a control file of another version
  // leaves no output behind.
  EXPECT_FALSE(dir.exists("sum.out"));
  EXPECT_FALSE(dir.exists("debug.out"));

  e = Entries{};
  e.units = "M/S";
  dir.write("tz.ctl", control(e, ""));
  r = run_program(EXE_PATH, dir.path(), "tz.ctl\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.ends_with("  ERROR: units_c(1:3) >= MPS or KPS; it equals M/S STOP!!!\n")) << r.out;
  // Units come after the run files among the entries, so by this stop the summary already has its
  // header line and debug.out exists.
  EXPECT_EQ(dir.lines("sum.out"), std::vector<std::string>{kSumHeader});
  EXPECT_TRUE(dir.exists("debug.out"));
}

// These refusals end with status 2 and a message on the error stream naming the control file and
// line. The wrong date and units end with status 1 and a message on the console.
TEST(Tzprof, ControlValuesNoProfileCanBeMadeWithAreRefused) {
  struct Case {
    const char* name;
    Entries e;
    const char* message;
  };
  std::vector<Case> cases(5);
  cases[0] = {"step 0", {}, "line 24: expected a depth step ddepth4tt greater than 0"};
  cases[0].e.step = "0 30";
  cases[1] = {"vref -1", {}, "line 20: expected a reference velocity vref greater than 0"};
  cases[1].e.vref = "-1";
  cases[2] = {"empty ext", {}, "line 28: expected a non-empty ext"};
  // Blanks alone count as no ext. Without one, the profile name would be the model file's own
  // name.
  cases[2].e.ext = "   ";
  cases[3] = {"11 numbers per row", {}, "line 16: expected ncol, the numbers per model row, from 1 to 10, found 11"};
  cases[3].e.cols = "11 1 2";
  cases[4] = {"velocity column beyond ncol", {}, "line 16: expected icol_dh and icol_vel from 1 to ncol = 2"};
  // A position past the count of numbers read per row: column 3 of 2.
  cases[4].e.cols = "2 1 3";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TempDir dir;
    dir.write("m.txt", "h\n0 300\n20 300\n");
    dir.write("tz.ctl", control(k.e, "m.txt\n"));
    const auto r = run_program(EXE_PATH, dir.path(), "tz.ctl\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("\"tz.ctl\", " + std::string(k.message)), std::string::npos) << r.err;
    // The model itself is usable, so a profile here would mean that the run went on past the
    // refused entry.
    EXPECT_FALSE(dir.exists("m.txt.tz"));
  }
}

TEST(Tzprof, UnusableModelsAreReportedAndLeaveEarlierProfilesAlone) {
  TempDir dir;
  dir.write("one.txt", "h\n0 300\n");             // a single depth point
  dir.write("deep.txt", "h\n0 300\n50000 300\n"); // 50000 rows of 1 m
  dir.write("good.txt", "h\n0 300\n20 300\n");
  // Stand in for the results of an earlier run. They must survive, which holds because a profile
  // file is opened for writing only after its model has been read and its depths accepted.
  dir.write("one.txt.tz", "earlier profile\n");
  dir.write("deep.txt.tz", "earlier profile\n");
  Entries e;
  // With extend "n" the 60000 asked for is cut to each model's bottom. deep.txt then needs 50000
  // rows, above the limit of 9999, while good.txt needs 20.
  e.step = "1 60000";
  e.extend = "n";
  dir.write("tz.ctl", control(e, "one.txt\ndeep.txt\ngood.txt\n"));
  const auto r = run_program(EXE_PATH, dir.path(), "tz.ctl\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" ******* MODEL FILE one.txt: expected at least two depth points, found one *******\n"
                       " Skipping to next file\n"),
            std::string::npos);
  EXPECT_NE(r.out.find(" ******* MODEL FILE deep.txt: expected at most 9999 output depths, found 50000 *******\n"
                       " Skipping to next file\n"),
            std::string::npos);
  EXPECT_EQ(dir.read("one.txt.tz"), "earlier profile\n");
  EXPECT_EQ(dir.read("deep.txt.tz"), "earlier profile\n");
  // The header line and the row of good.txt: skipped models leave no row, and the run goes on
  // after them.
  EXPECT_EQ(dir.lines("sum.out").size(), 2u);
  // The 20th depth is already the bottom, so the "y" for the bottom adds no further row.
  EXPECT_EQ(dir.lines("good.txt.tz").size(), 8u + 20u);
}

// One model m.txt (its header line first) read with the entries `e`: the
// console, the profile file and the summary file's row, or kEarlier and no
// row when the model was skipped.
struct ModelRun {
  std::string console, profile;
  std::vector<std::string> summary;
};

// Placed in m.txt.tz before the run, so finding it unchanged shows that the profile was never
// opened for writing.
const std::string kEarlier = "an earlier profile\n";
const std::string kPiecewise =
    "   Assuming the model to be PIECEWISE CONTINUOUS; if not, stop program using ctl-brk, modify input file, and "
    "start again. \n";

// Works in a folder of its own, so two results can be compared without one run overwriting the
// other. The model has the same name in each, since that name is printed in the profile and in the
// summary row. One header line is put before the rows, so row k stands on line k + 1 of the model
// file.
ModelRun run_model(const Entries& e, const std::string& rows) {
  TempDir dir;
  dir.write("m.txt", "depth vs\n" + rows);
  dir.write("m.txt.tz", kEarlier);
  dir.write("tz.ctl", control(e, "m.txt\n"));
  const auto r = run_program(EXE_PATH, dir.path(), "tz.ctl\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  auto summary = dir.lines("sum.out");
  // Drops the header line, so an empty list means that the model was skipped.
  summary.erase(summary.begin());
  return {r.out, dir.read("m.txt.tz"), summary};
}

// The files of `got` are those of the model of the rows `same_as` alone, or,
// with `same_as` empty, the earlier profile and no summary row.
void expect_files_of(const ModelRun& got, const Entries& e, const std::string& same_as) {
  if (same_as.empty()) {
    EXPECT_EQ(got.profile, kEarlier);
    EXPECT_TRUE(got.summary.empty());
    return;
  }
  // The expected files come from a second run on just the rows that should count, so no figures
  // are worked out by hand; the console texts differ and are left out.
  const ModelRun same = run_model(e, same_as);
  EXPECT_EQ(got.profile, same.profile);
  EXPECT_EQ(got.summary, same.summary);
}

// The rows end at the first row whose velocity is 0 or less, 0 included,
// with a notice; the rows above are the model, so a slab model file reads
// back as one.  Such a model was once refused whole.  A depth that goes back
// up gets the model reported with its line and skipped.
TEST(Tzprof, RowsEndAtAVelocityOfZeroOrLessAndDepthsThatGoBackUpAreRefused) {
  struct Case {
    const char* what;
    std::string rows;
    std::string console;   // lines the console holds
    std::string same_as;   // the rows whose profile it writes; empty: skipped
  };
  const Case cases[] = {
      {"velocity 0", "0 300\n20 300\n30 0\n40 500\n",
       "  0 300\n  20 300\n NOTE: model file m.txt, line 4: the rows end at a velocity of 0, which is not above 0; 2 "
       "rows read\n",
       "0 300\n20 300\n"},
      {"the velocity -999.9 of a slab model file", "10 300\n20 400\n30 -999.9\n40 -999.9\n",
       "  20 400\n NOTE: model file m.txt, line 4: the rows end at a velocity of -999.9, which is not above 0; 2 rows "
       "read\n",
       "10 300\n20 400\n"},
      {"a negative velocity after the first row", "0 300\n10 -300\n",
       " NOTE: model file m.txt, line 3: the rows end at a velocity of -300, which is not above 0; 1 row read\n\n" +
           kPiecewise + " ******* MODEL FILE m.txt: expected at least two depth points, found one *******\n"
           " Skipping to next file\n",
       ""},
      {"a depth above the one before", "0 300\n20 300\n10 400\n",
       " ******* MODEL FILE m.txt, line 4: expected a depth at least 20 in row 3, found 10 *******\n"
       " Skipping to next file\n",
       ""},
      {"a layer bottom above the one above", "10 300\n30 300\n20 400\n",
       "  20 400\n ******* MODEL FILE m.txt, line 4: expected a layer bottom at least as deep as the one above (30) in "
       "row 3, found 20 *******\n Skipping to next file\n",
       ""},
  };
  // The default entries read depth to bottom. Rows that start at depth 0 are points of a
  // continuous profile, where an equal depth is allowed, and rows that start deeper are layer
  // bottoms; the two kinds of refusal above differ for that reason.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Entries e;
    const ModelRun got = run_model(e, c.rows);
    EXPECT_NE(got.console.find(c.console), std::string::npos) << got.console;
    expect_files_of(got, e, c.same_as);
  }
}

// A model whose depths or travel times worked out from its rows are no float
// is reported with the row's line and skipped; such models once gave profiles
// of Infinity and NaN with a normal end.  Thicknesses of 3e38 m sum beyond
// float range; the log 2e38, 3e38, 3.4e38 m gets the bottom 3.4e38 +
// 0.5 (3.4e38 - 3e38) = 3.6e38 m; 10 m at 1e-45 m/s (the smallest float
// above 0) take 7e45 s.
TEST(Tzprof, ModelsWhoseWorkedOutValuesNoFloatHoldsAreSkipped) {
  struct Case {
    const char* what;
    const char* tod;
    const char* log;
    std::string rows;
    std::string console;
  };
  const Case cases[] = {
      {"thicknesses whose sum overflows", "THK", "n", "3e38 300\n3e38 400\n",
       " ******* MODEL FILE m.txt, line 3: expected a layer bottom within float range in row 2, found inf"},
      {"a velocity log whose bottom overflows", "D2B", "y", "2e38 200\n3e38 300\n3.4e38 400\n",
       " ******* MODEL FILE m.txt, line 4: expected a layer bottom within float range in layer 4, found inf"},
      {"a subnormal velocity", "D2B", "n", "0 1e-45\n10 1e-45\n",
       " ******* MODEL FILE m.txt, line 3: expected a travel time within float range in row 2, found inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entries e;
    e.tod = c.tod;
    e.log = c.log;
    const ModelRun got = run_model(e, c.rows);
    EXPECT_NE(got.console.find(c.console + " *******\n Skipping to next file\n"), std::string::npos) << got.console;
    expect_files_of(got, e, "");
  }
}

// The rows end at the first line that is not a row of numbers, and the files
// are those of the rows above; when non-blank lines follow that line the
// console says so.  The typo of this profile once gave v30 = 448 m/s, class
// C, for a class-D profile without a word: it still does, and says so.
// 4.3 m of 130 m/s over vref 760: tt30 = 4.3/130 + 25.7/760 = 0.0668927 s.
TEST(Tzprof, RowsEndingAtTextAreToldOnTheConsole) {
  struct Case {
    const char* what;
    std::string rows;
    std::string console;  // lines the console holds ("" with no notice)
    std::string same_as;  // empty: skipped
  };
  const Case cases[] = {
      {"a typo in the middle of a profile", "4.3 130\n7.6 17S.0\n11.6 145\n33.18 260\n",
       "  4.3 130\n NOTE: model file m.txt, line 3: the rows end at \"7.6 17S.0\", which is not a row of numbers; 1 "
       "row read\n depth_model",
       "4.3 130\n"},
      {"a note at the end, only blank lines after it", "0 300\n20 300\nend\n\n", "", "0 300\n20 300\n"},
      {"a CSV table with text in its first column", "A,300\nB,300\n",
       " ******* MODEL FILE m.txt, line 2: expected at least one row of numbers, found \"A,300\" *******\n"
       " Skipping to next file\n",
       ""},
  };
  Entries e;
  // The 448 m/s of the first case rests on this value, which fills the 25.7 m below the shortened
  // model.
  e.vref = "760";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ModelRun got = run_model(e, c.rows);
    // An empty text would be found in any console, so the case without a notice has to look for
    // the absence of NOTE instead.
    if (c.console.empty()) {
      EXPECT_EQ(got.console.find("NOTE"), std::string::npos) << got.console;
    } else {
      EXPECT_NE(got.console.find(c.console), std::string::npos) << got.console;
    }
    expect_files_of(got, e, c.same_as);
  }
  // One 4.3 m layer is left, so depth and greatest thickness agree, and 30 - 4.3 = 25.7 m is
  // extrapolated. v30 = 30/0.0668927 = 448.479 m/s.
  EXPECT_EQ(run_model(e, cases[0].rows).summary,
            std::vector<std::string>{"        m.txt  4.30000E+00  4.30000E+00  2.57000E+01  4.48479E+02     C"});
}

TEST(Tzprof, AProfileNameOfAFileTheRunHasOpenIsRefused) {
  TempDir dir;
  // With ext .out these names lead to sum.out, debug.out and tz.out: the summary, the trace and
  // the control file of this very run.
  for (const char* model : {"sum", "debug", "tz"}) dir.write(model, "h\n0 300\n20 300\n");
  Entries e;
  e.ext = ".out";
  dir.write("tz.out", control(e, "sum\ndebug\ntz\n"));
  // Kept to show afterwards that the control file was not overwritten while it was being read.
  const std::string control_text = dir.read("tz.out");
  const auto r = run_program(EXE_PATH, dir.path(), "tz.out\n");
  // A clash of names skips the one model and does not fail the run.
  ASSERT_EQ(r.status, 0) << r.err;
  const std::pair<const char*, const char*> refused[] = {{"sum", "a file the run has open for writing"},
                                                          {"debug", "a file the run has open for writing"},
                                                          {"tz", "the control file"}};
  for (const auto& [model, what] : refused) {
    EXPECT_NE(r.out.find(" ******* MODEL FILE " + std::string(model) +
                         ": expected an output file other than the inputs and the open outputs of the run, found \"" +
                         model + ".out\", " + what + " *******\n Skipping to next file\n"),
              std::string::npos)
        << r.out;
  }
  EXPECT_EQ(dir.read("tz.out"), control_text);
  EXPECT_EQ(dir.lines("sum.out"), std::vector<std::string>{kSumHeader});
  // The first trace line is still in place, so debug.out was not opened a second time and emptied.
  EXPECT_EQ(dir.lines("debug.out")[0], " vel_file_format =      2");
}

TEST(Tzprof, TypeOfDepthIsTestedAtTheFirstLayeredModel) {
  TempDir dir;
  dir.write("pw.txt", "h\n0 300\n20 300\n");
  dir.write("lay.txt", "h\n20 300\n");
  Entries e;
  // The keyword is compared whole, so an extra letter makes it illegal, unlike the units, where
  // text after the first three letters is ignored.
  e.tod = "D2BX";
  dir.write("tz.ctl", control(e, "pw.txt\nlay.txt\npw.txt\n"));
  const auto r = run_program(EXE_PATH, dir.path(), "tz.ctl\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.ends_with("  type_of_depth = D2BX\n  which is not a legal value; QUITTING\n")) << r.out;
  // The rows of pw.txt start at depth 0 and need no keyword, so its profile is complete before
  // lay.txt brings the stop. The second pw.txt is not reached, which leaves one row under the
  // summary header.
  EXPECT_TRUE(dir.exists("pw.txt.tz"));
  EXPECT_FALSE(dir.exists("lay.txt.tz"));
  EXPECT_EQ(dir.lines("sum.out").size(), 2u);
}

TEST(Tzprof, LayerListingAndVelocityLog) {
  TempDir dir;
  // A layer listing: count on line 7, rows of ten numbers (8th depth, 10th velocity).
  dir.write("list.txt", "t1\nt2\nt3\nt4\nt5\nt6\n number of layers = 2\nh8\nh9\n"
                        "1 0 0 0 0 0 0 10 0 200\n2 0 0 0 0 0 0 30 0 400\n");
  // A log of measurements at 5, 15, 25 m: layers to 10, 20, 30 m (and 10 m below).
  dir.write("log.txt", "5 200\n15 400\n25 400\n");
  Entries e;
  // In this format the layer count and the positions of depth and velocity are those of the
  // listing. The nskip and column entries keep their defaults, which do not describe this file.
  e.fmt = "1";
  dir.write("tz1.ctl", control(e, "list.txt\n"));
  ASSERT_EQ(run_program(EXE_PATH, dir.path(), "tz1.ctl\n").status, 0);
  // The trace holds the layer count in place of the echoed rows.
  EXPECT_EQ(dir.lines("debug.out"),
            (std::vector<std::string>{" vel_file_format =      1", " f_in = list.txt", "  nlay_in =       2"}));
  e = Entries{};
  // Measurements are turned into layers whose bounds lie midway between them: (5 + 15)/2 = 10 and
  // (15 + 25)/2 = 20. The last layer reaches as far below its measurement as its top is above it,
  // 25 + 5 = 30.
  e.log = "yes";
  e.vel1 = "0";
  // log.txt has no header line; with the default of 1 the measurement at 5 m would be lost.
  e.nskip = "0";
  dir.write("tz2.ctl", control(e, "log.txt\n"));
  ASSERT_EQ(run_program(EXE_PATH, dir.path(), "tz2.ctl\n").status, 0);
  // Both models hold 200 m/s to 10 m and 400 m/s below: tt30 = 0.1 s.
  EXPECT_EQ(dir.lines("list.txt.tz")[3], "! d_xtrap_to_30m, tt30, v30 =   0.00000E+00  1.00000E-01  3.00000E+02");
  EXPECT_EQ(dir.lines("log.txt.tz")[3], "! d_xtrap_to_30m, tt30, v30 =   0.00000E+00  1.00000E-01  3.00000E+02");
}

TEST(Tzprof, LayerListingCountThatIsNotANumber) {
  TempDir dir;
  dir.write("list.txt", "t1\nt2\nt3\nt4\nt5\nt6\n number of layers = two\nh8\nh9\n");
  Entries e;
  e.fmt = "1";
  dir.write("tz.ctl", control(e, "list.txt\n"));
  const auto r = run_program(EXE_PATH, dir.path(), "tz.ctl\n");
  // A count that cannot be read stops the whole run with the file and line on the error stream,
  // whereas a model with unusable rows is skipped.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("\"list.txt\", line 7: expected an integer, found \"two\""), std::string::npos) << r.err;
}

}  // namespace
