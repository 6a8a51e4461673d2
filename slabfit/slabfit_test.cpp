// slabfit run as a program in a temporary folder, its answer on stdin.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_runner.h"

namespace {

using qwltest::run_program;
using qwltest::TempDir;

// The control file's entries as text. The defaults make a valid run on a column file with one head
// line, depths in column 1 and velocities in column 2, cut at the listed bottoms 25 and 50; a test
// changes only the entries it is about.
struct Entries {
  std::string date = "09/16/21", fmt = "2", log = "n", vel1 = "0", tod = "D2B", nskip = "1", cols = "2 1 2",
              units = "MPS", mode = "3", bottoms = "2 25 50";
};

// Puts the entries in the order in which slabfit reads them, each after a "!" line. The list goes
// in last and unchanged, so a test decides whether its final line has a line end. An entry may
// hold a line break of its own, which moves the lines after it down.
std::string control(const Entries& e, const std::string& list) {
  return "! slabfit test\n" + e.date + "\n! summary\nsum.out\n! vel_file_format\n" + e.fmt + "\n! susp_log\n" + e.log +
         "\n! vel1\n" + e.vel1 + "\n! type_of_depth\n" + e.tod + "\n! nskip\n" + e.nskip + "\n! ncol icol_dh icol_vel\n" +
         e.cols + "\n! units\n" + e.units + "\n! idepth_spec\n" + e.mode + "\n! bottoms\n" + e.bottoms +
         "\n! pairs of lines: model file, slab model file\n" + list;
}

// The number of the first line of `text` that is `line` whole.
long line_of(const std::string& text, const std::string& line) {
  const auto lines = qwltest::split_lines(text);
  // A line that is not found gives one more than the number of lines, not an error.
  return std::find(lines.begin(), lines.end(), line) - lines.begin() + 1;
}

// Runs slabfit in `dir` on the model m.txt (one layer, 50 m at 100 m/s), with
// the placement mode and layer-bottom entry given, to the slab file m.slab.
qwltest::RunResult run_placement(const TempDir& dir, const std::string& mode, const std::string& bottoms) {
  // The list has no STOP, so the end of the file ends it.
  dir.write("m.txt", "h\n50 100\n");
  Entries e;
  e.mode = mode;
  e.bottoms = bottoms;
  dir.write("sf.ctl", control(e, "m.txt\nm.slab\n"));
  return run_program(EXE_PATH, dir.path(), "sf.ctl\n");
}

// Each title ends at the right edge of a 13-character column, one blank and a 12-character number
// in the rows. The tests below cut single columns out of a row by that width.
const std::string kHead =
    "          d2b          thk       vlayer      ttlayer         tt2d       vavg2d slayer(ms/m)   savg(ms/m)         fqtr    sqrt_vavg";
// Expected for 0 to 25 m at 100 m/s: 0.25 s, slownesses of 1000 / 100 = 10 ms/m, a frequency of 1
// / (4 x 0.25) = 1 Hz and a root of 10.
const std::string kRow25 =
    "  2.50000E+01  2.50000E+01  1.00000E+02  2.50000E-01  2.50000E-01  1.00000E+02  1.00000E+01  1.00000E+01  1.00000E+00  1.00000E+01";
// The second layer has the same thickness and time as the first, but the time down to its bottom
// is 0.5 s, so the frequency falls to 1 / (4 x 0.5) = 0.5 Hz.
const std::string kRow50 =
    "  5.00000E+01  2.50000E+01  1.00000E+02  2.50000E-01  5.00000E-01  1.00000E+02  1.00000E+01  1.00000E+01  5.00000E-01  1.00000E+01";
// slabfit adds no rows to the summary file, so this head line is all that the tests expect in it.
const char* const kSumHeader = "         file        d2b      thk_max      d_xtrap_to_30m          v30 class";

TEST(Slabfit, ListedBottomsWholeFileSummaryTraceAndConsole) {
  TempDir dir;
  dir.write("m.txt", "bottom vel\n50 100\n");
  dir.write("sf.ctl", control(Entries{}, "m.txt\nm.slab\nSTOP\n"));
  const auto r = run_program(EXE_PATH, dir.path(), "sf.ctl\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.lines("m.slab"), (std::vector<std::string>{kHead, kRow25, kRow50}));
  EXPECT_EQ(dir.lines("sum.out"), std::vector<std::string>{kSumHeader});
  // The single model row gives two depth points, because the surface at 0 is counted as one of
  // them.
  EXPECT_EQ(dir.lines("debug.out"), (std::vector<std::string>{" vel_file_format =      2", " f_in, f_out = m.txt, m.slab",
                                                              "  50 100", " depth_model, ndepths_model=      2",
                                                              "  0.000E+00", "  5.000E+01"}));
  // The prompt ends without a line break and the answer comes from stdin, unseen in the output, so
  // the first echoed entry stands on the prompt's line.
  EXPECT_EQ(r.out, " Enter name of control file (Enter = slabfit.ctl; ctl-brk to quit):  idepth_spec =    3\n  50 100\n");
}

// The list is taken two lines at a time, and which slab files exist afterwards shows how the lines
// were paired.
TEST(Slabfit, PairList) {
  struct Case {
    const char* name;
    const char* list;
    std::vector<std::string> written, not_written;
  };
  // In the first case the additional b.txt after "stop it" matters: were the stop missed, it would
  // be taken as the partner of "stop it", and b.txt with b.slab would still form a pair and leave
  // a file. In the third case the "!" line takes b.txt with it, which leaves b.slab as a first
  // line without a partner.
  const Case cases[] = {
      {"STOP as a first line ends the list", "a.txt\na.slab\nstop it\nb.txt\nb.txt\nb.slab\n", {"a.slab"}, {"b.slab"}},
      {"an odd line count drops the last line", "a.txt\na.slab\nb.txt\n", {"a.slab"}, {"b.slab"}},
      {"a \"!\" first line swallows the next line", "a.txt\na.slab\n! note\nb.txt\nb.slab\n", {"a.slab"}, {"b.slab"}},
      {"an empty first line swallows the next", "\na.txt\nb.txt\nb.slab\n", {"b.slab"}, {"a.slab"}},
      {"the end of the file ends the list", "a.txt\na.slab\nb.txt\nb.slab", {"a.slab", "b.slab"}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TempDir dir;
    dir.write("a.txt", "h\n50 100\n");
    dir.write("b.txt", "h\n50 100\n");
    dir.write("sf.ctl", control(Entries{}, k.list));
    const auto r = run_program(EXE_PATH, dir.path(), "sf.ctl\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Both models are the same, so one set of expected rows serves for either file.
    for (const auto& f : k.written) EXPECT_EQ(dir.lines(f), (std::vector<std::string>{kHead, kRow25, kRow50})) << f;
    for (const auto& f : k.not_written) EXPECT_FALSE(dir.exists(f)) << f;
  }
}

// One run goes through seven pairs that must be skipped and then a good one, which shows that a
// skip does not end the run. Files that were there before must keep their contents.
TEST(Slabfit, PairsThatCannotBeProcessedCreateNothing) {
  TempDir dir;
  dir.write("a.txt", "h\n50 100\n");
  // A layer bottom at 0 adds nothing to the surface point, so this model has one depth point and
  // is refused.
  dir.write("one.txt", "h\n0 100\n");
  // This must survive, because the output is opened only after its model has been read.
  dir.write("one.slab", "earlier\n");
  // The pairs in order: a missing model, an empty output name, the model as its own output, a
  // model with too few points, then the control file, the summary file and the trace file as
  // outputs, and last a usable pair. The "./" spellings check that a file is recognised under
  // another form of its name.
  dir.write("sf.ctl", control(Entries{}, "gone.txt\ngone.slab\na.txt\n\na.txt\n./a.txt\none.txt\none.slab\n"
                                         "a.txt\nsf.ctl\na.txt\n./sum.out\na.txt\ndebug.out\na.txt\na.slab\n"));
  const std::string control_text = dir.read("sf.ctl");
  const auto r = run_program(EXE_PATH, dir.path(), "sf.ctl\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" ******* FILE gone.txt DOES NOT EXIST ******* \n Skipping to next file\n"), std::string::npos);
  EXPECT_NE(r.out.find(" ******* MODEL FILE a.txt: expected the name of its slab model file on the second line of "
                       "its pair, found an empty line *******\n Skipping to next file\n"),
            std::string::npos);
  EXPECT_NE(r.out.find(" ******* MODEL FILE one.txt: expected at least two depth points, found one *******\n"),
            std::string::npos);
  // The model itself (on the line where it is first listed), the control file, and the files the run has open.
  const std::string a_named = "the file named on line " + std::to_string(line_of(control_text, "a.txt"));
  // Each refused output name with the reason that the report must give for it. A file opened under
  // another spelling is reported with the name it was opened as.
  const std::pair<const char*, std::string> refused[] = {
      {"./a.txt", a_named},
      {"sf.ctl", "the control file"},
      {"./sum.out", "a file the run has open for writing as sum.out"},
      {"debug.out", "a file the run has open for writing"}};
  for (const auto& [out, what] : refused) {
    EXPECT_NE(r.out.find(" ******* MODEL FILE a.txt: expected an output file other than the inputs and the open "
                         "outputs of the run, found \"" + std::string(out) + "\", " + what +
                         " *******\n Skipping to next file\n"),
              std::string::npos)
        << out << "\n" << r.out;
  }
  // The refusal must come before the file is opened for writing, since opening it would already
  // have destroyed the contents checked here.
  EXPECT_EQ(dir.read("sf.ctl"), control_text);
  EXPECT_EQ(dir.lines("sum.out"), std::vector<std::string>{kSumHeader});
  EXPECT_FALSE(dir.exists("gone.slab"));
  EXPECT_EQ(dir.read("a.txt"), "h\n50 100\n");
  EXPECT_EQ(dir.read("one.slab"), "earlier\n");
  // The head line and the rows for 25 and 50 m, from the last pair of the list.
  EXPECT_EQ(dir.lines("a.slab").size(), 3u);
  // The trace line of a pair is written before its checks, so skipped pairs show up too. Entry 0
  // is the line with the file format, and an empty output name leaves the trace line ending in a
  // comma and a blank.
  const auto debug = dir.lines("debug.out");
  EXPECT_EQ(debug[1], " f_in, f_out = gone.txt, gone.slab");
  EXPECT_EQ(debug[2], " f_in, f_out = a.txt, ");
}

TEST(Slabfit, LayerListingWithAndWithoutEquals) {
  for (const char* count_line : {"layers = 1", "1 layer"}) {
    SCOPED_TRACE(count_line);
    TempDir dir;
    dir.write("list.txt", std::string("t1\nt2\nt3\nt4\nt5\n") + count_line + "\nh7\nh8\n50, 100\n");
    Entries e;
    e.fmt = "1";
    dir.write("sf.ctl", control(e, "list.txt\nlist.slab\n"));
    const auto r = run_program(EXE_PATH, dir.path(), "sf.ctl\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.lines("list.slab"), (std::vector<std::string>{kHead, kRow25, kRow50}));
    EXPECT_EQ(dir.lines("debug.out")[2], "  nlay_in =       1");
  }
}

// All cases use the model of one layer, 50 m at 100 m/s. Only the depth column is compared, since
// the test is about where the bottoms go.
TEST(Slabfit, PlacementModesAndTheirEcho) {
  struct Case {
    const char* name;
    std::string mode, bottoms;
    std::vector<std::string> d2b;  // the first column of each row
    const char* echo;
  };
  // Log spacing from 1 to 100 with 3 bottoms steps by 1 in log10, giving 1, 10 and 100. Even
  // spacing from 0 to 30 leaves out the surface and gives 10, 20 and 30, while from 5 it has two
  // steps of 12.5 and includes 5. Equal times split 0.5 s into four steps of 0.125 s, which is
  // 12.5 m each. Bottoms deeper than 50 m are still written.
  const Case cases[] = {
      {"log-spaced", "1", "3 1 100", {"  1.00000E+00", "  1.00000E+01", "  1.00000E+02"}, ""},
      {"even from the surface", "2", "3 0 30", {"  1.00000E+01", "  2.00000E+01", "  3.00000E+01"}, ""},
      {"even from depth_start", "2", "3, 5, 30", {"  5.00000E+00", "  1.75000E+01", "  3.00000E+01"}, ""},
      {"listed order kept, over two lines", "3", "3 30\n10 20", {"  3.00000E+01", "  1.00000E+01", "  2.00000E+01"}, ""},
      {"equal travel times", "4", "4 101", {"  1.25000E+01", "  2.50000E+01", "  3.75000E+01", "  5.00000E+01"},
       " ntt_divisions, n_tt4interp =    4   101\n"},
      {"no divisions: head line only", "4", "0 0", {}, " ntt_divisions, n_tt4interp =    0     0\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TempDir dir;
    const auto r = run_placement(dir, k.mode, k.bottoms);
    ASSERT_EQ(r.status, 0) << r.err;
    // The mode 4 echo must follow the mode line directly; for the other modes the echo is empty
    // and only the mode line is checked.
    EXPECT_NE(r.out.find(" idepth_spec =    " + k.mode + "\n" + k.echo), std::string::npos) << r.out;
    const auto lines = dir.lines("m.slab");
    // With no divisions the count of bottoms stays 0, so the file has its head line and nothing
    // else.
    ASSERT_EQ(lines.size(), k.d2b.size() + 1);
    for (size_t i = 0; i < k.d2b.size(); ++i) EXPECT_EQ(lines[i + 1].substr(0, 13), k.d2b[i]);
  }
}

// There are two ways to fail: a stop prints its message as the last console output and ends with
// status 1, while a refused entry is reported on stderr with file and line and ends with status 2.
TEST(Slabfit, StopsAndRefusedEntries) {
  struct Case {
    const char* name;
    std::string mode, bottoms;
    int status;
    const char* where;  // console text for a stop; for a refusal, what stderr says of the bottoms line
  };
  // The limit is 10000, so 10001 is the smallest count refused. In mode 3 the count is checked
  // before the bottoms are read, which is why two listed values are enough to reach that refusal.
  const Case cases[] = {
      {"mode 5", "5", "1 2 3", 1, " type of depth specification not 1, 2, or 3; QUITTING\n"},
      {"mode 1 from 0", "1", "3 0 100", 1, " ERROR: depths_start = 0; QUITTING\n"},
      {"mode 1, one bottom", "1", "1 1 100", 2, "expected at least 2 log-spaced layer bottoms, found 1"},
      {"mode 1, negative stop", "1", "3 1 -100", 2, "expected depth_start and depth_stop greater than 0"},
      {"mode 2 from 5, one bottom", "2", "1 5 30", 2, "expected at least 2 layer bottoms when depth_start is not 0"},
      {"mode 2, too many", "2", "10001 0 30", 2, "expected at most 10000 layer bottoms, found 10001"},
      {"mode 3, too many", "3", "10001 1 2", 2, "expected at most 10000 layer bottoms, found 10001"},
      {"mode 4, table of one", "4", "4 1", 2, "expected from 2 to 10000 entries of the travel-time table, found 1"},
      {"mode 4, too many divisions", "4", "10001 100", 2, "expected at most 10000 travel-time divisions"},
  };
  // The layer-bottom entry stands on the line after its comment.
  const long bottoms = line_of(control(Entries{}, ""), "! bottoms") + 1;
  // The line number is worked out from the default entries but holds for each case, because the
  // cases change only one-line values and so move nothing above the bottoms.
  const std::string at_bottoms = "\"sf.ctl\", line " + std::to_string(bottoms) + ": ";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TempDir dir;
    const auto r = run_placement(dir, k.mode, k.bottoms);
    EXPECT_EQ(r.status, k.status);
    if (k.status == 1) {
      EXPECT_TRUE(r.out.ends_with(k.where)) << r.out;
    } else {
      EXPECT_NE(r.err.find(at_bottoms + k.where), std::string::npos) << r.err;
    }
    // The placement is read before the list of pairs, so a bad entry ends the run before an output
    // is opened.
    EXPECT_FALSE(dir.exists("m.slab"));
  }
}

TEST(Slabfit, WrongDateUnitsAndListingShorterThanItsCount) {
  TempDir dir;
  Entries e;
  e.date = "09/16/2021";
  dir.write("sf.ctl", control(e, ""));
  auto r = run_program(EXE_PATH, dir.path(), "sf.ctl\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.ends_with(" The control file has the wrong version date; STOP!\n The correct date is 09/16/21\n"));
  // The date is checked before the run files are opened, so a control file with another date does
  // not even create the summary file.
  EXPECT_FALSE(dir.exists("sum.out"));

  e = Entries{};
  e.units = "m/s";
  dir.write("sf.ctl", control(e, ""));
  r = run_program(EXE_PATH, dir.path(), "sf.ctl\n");
  EXPECT_EQ(r.status, 1);
  // The message shows the units in capitals although the entry was in small letters.
  EXPECT_TRUE(r.out.ends_with("  ERROR: units_c(1:3) >= MPS or KPS; it equals M/S STOP!!!\n")) << r.out;

  dir.write("list.txt", "t1\nt2\nt3\nt4\nt5\nn = 3\nh7\nh8\n10 100\n20 200\n");
  dir.write("list.slab", "earlier\n");
  e = Entries{};
  e.fmt = "1";
  dir.write("sf.ctl", control(e, "list.txt\nlist.slab\n"));
  r = run_program(EXE_PATH, dir.path(), "sf.ctl\n");
  // A listing that ends too soon stops the whole run, unlike the models above that are reported
  // and skipped. The earlier slab file stays, as it had not been opened yet.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("\"list.txt\", line 11: expected 2 more value(s)"), std::string::npos) << r.err;
  EXPECT_EQ(dir.read("list.slab"), "earlier\n");
}

// A slab model file reads back as the model it was made of: the rows whose
// layer velocity is -999.9 (the bottoms below the model's last point) end
// the rows, with a notice, and the layers above them are the model.  Such a
// file was once refused whole.  Read by slabfit with the same bottoms it
// gives the same file; read by tzprof, the same profile as the model.
TEST(Slabfit, ASlabModelFileReadsBackAsTheModelItWasMadeOf) {
  TempDir dir;
  dir.write("m.txt", "bottom vel\n20 100\n50 200\n");
  Entries e;
  // The bottoms at 75 and 100 m lie below the model's last point at 50 m, so the last two of the
  // four rows carry the marking velocity.
  e.bottoms = "4 20 50 75 100";
  dir.write("sf.ctl", control(e, "m.txt\nm.slab\n"));
  ASSERT_EQ(run_program(EXE_PATH, dir.path(), "sf.ctl\n").status, 0);
  const auto slab = dir.lines("m.slab");
  ASSERT_EQ(slab.size(), 5u);
  // The third column. The layer velocity is thickness over a difference of rounded travel times,
  // so the marker -999.9 comes back as about -999.898, and a reader cannot test for the exact
  // value.
  EXPECT_EQ(slab[3].substr(26, 13), " -9.99898E+02");  // 75 m: below the model

  // The slab file has ten columns, with the bottom in column 1 and the layer velocity in column 3.
  e.cols = "10 1 3";
  dir.write("sf.ctl", control(e, "m.slab\nagain.slab\n"));
  const auto r = run_program(EXE_PATH, dir.path(), "sf.ctl\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, " Enter name of control file (Enter = slabfit.ctl; ctl-brk to quit):  idepth_spec =    3\n"
                   "  20 100\n  50 200\n"
                   " NOTE: model file m.slab, line 4: the rows end at a velocity of -999.898, which is not above 0; "
                   "2 rows read\n");
  EXPECT_EQ(dir.read("again.slab"), dir.read("m.slab"));

  // The tzprof entries are split around the column entry, so that the two control files differ
  // only in that entry and in the model's name.
  const std::string tz_entries = "! tzprof\n02/12/16\n! summary\ntz.sum\n! vel_file_format\n2\n! susp_log\nn\n"
                                 "! vel1\n0\n! type_of_depth\nD2B\n! nskip\n1\n! ncol icol_dh icol_vel\n";
  const std::string tz_rest = "\n! units\nMPS\n! vref\n500\n! extend_depth\ny\n! ddepth4tt depth_max4tt\n10 60\n"
                              "! compute_for_bottom\ny\n! ext\n.tz\n! models\n";
  dir.write("tz1.ctl", tz_entries + "2 1 2" + tz_rest + "m.txt\n");
  dir.write("tz2.ctl", tz_entries + "10 1 3" + tz_rest + "m.slab\n");
  ASSERT_EQ(run_program(TZPROF, dir.path(), "tz1.ctl\n").status, 0);
  ASSERT_EQ(run_program(TZPROF, dir.path(), "tz2.ctl\n").status, 0);
  auto from_model = dir.lines("m.txt.tz"), from_slab = dir.lines("m.slab.tz");
  ASSERT_EQ(from_model.size(), from_slab.size());
  // These lines are blanked in both profiles, not removed, so the remaining lines keep their
  // positions for the comparison.
  for (auto* lines : {&from_model, &from_slab}) {
    (*lines)[0].clear();  // the control file's name
    (*lines)[2].clear();  // the model's name
    (*lines)[4].clear();
  }
  EXPECT_EQ(from_slab, from_model);
}

}  // namespace
