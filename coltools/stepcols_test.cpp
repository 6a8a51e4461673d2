// stepcols run on hand-made layer plot files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"

namespace {

using qwltest::run_program;
using qwltest::TempDir;

// Lays out stepcols.ctl in the order in which the program takes its entries: version date, table
// name, header count, the count and positions of the numbers, then the list closed by STOP. The
// positions go in as raw text, so a test can pick its own separators or give wrong values.
std::string control(int nheaders, const std::string& cols, const std::vector<std::string>& list,
                    const std::string& date = "12/15/14") {
  std::string s = "! version\n  " + date + "\n! table\nsc.out\n! headers\n" + std::to_string(nheaders) +
                  "\n! ncols2read, ncol4D, ncol4Vs, ncol4S\n" + cols + "\n! layer plot files\n";
  for (const auto& f : list) s += f + "\n";
  return s + "STOP\n";
}

// Two header lines, then rows "depth velocity slowness" with row k = k, 100k, 10/k.
std::string plot(int rows) {
  std::string s = "! layer plot\n   depth  velocity  slowness\n";
  for (int k = 1; k <= rows; ++k) {
    // std::to_string prints 10.0 / 3 as 3.333333, more digits than the four that the table shows.
    s += " " + std::to_string(k) + " " + std::to_string(100 * k) + " " + std::to_string(10.0 / k) + "\n";
  }
  return s;
}

// A cell without a row behind it: a blank and -999.0 in ten columns, as wide as a number cell.
const std::string kFill = " -9.990E+02";

// With no files the head line is still written, from an empty item list, and comes out as a bare
// line end; no row follows because the longest file has 0 rows.
TEST(Stepcols, OnlyStopGivesOneEmptyHeadLine) {
  TempDir dir;
  dir.write("stepcols.ctl", control(2, "3 1 2 3", {}));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("sc.out"), "\n");
}

// The blank list entry is looked up as a file with an empty name, reported and skipped without
// taking a slot, so the columns of the two real files stay adjacent. A head is one letter plus
// nine characters of the name, which makes da_long_na of a_long_name.plt. The first file ends at
// row 3, so its cells in rows 4 and 5 keep the initial -999.0.
TEST(Stepcols, TwoFilesOfThreeAndFiveRows) {
  TempDir dir;
  dir.write("m1.txt", plot(3));
  dir.write("a_long_name.plt", plot(5));
  dir.write("stepcols.ctl", control(2, "3 1 2 3", {"m1.txt", "", "a_long_name.plt"}));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" ******* FILE  DOES NOT EXIST ******* \n"), std::string::npos) << r.out;
  EXPECT_EQ(dir.lines("sc.out"),
            (std::vector<std::string>{
                "! Input file: m1.txt", "! Input file: a_long_name.plt",
                " dm1.txt    vm1.txt    sm1.txt    da_long_na va_long_na sa_long_na",
                "  1.000E+00  1.000E+02  1.000E+01  1.000E+00  1.000E+02  1.000E+01",
                "  2.000E+00  2.000E+02  5.000E+00  2.000E+00  2.000E+02  5.000E+00",
                "  3.000E+00  3.000E+02  3.333E+00  3.000E+00  3.000E+02  3.333E+00",
                kFill + kFill + kFill + "  4.000E+00  4.000E+02  2.500E+00",
                kFill + kFill + kFill + "  5.000E+00  5.000E+02  2.000E+00"}));
}

// Row 1 takes 1 to 6 and drops the rest of that line with its word. The blank line is passed over
// and row 2 takes 7 to 12, so D = 10, Vs = 12 and S = 7. Row 3 finds only 13 to 16 before the end
// of the file, and nothing of it is stored.
TEST(Stepcols, RowsOverTwoLinesWithoutHeadersAndACutLastRow) {
  TempDir dir;
  // Rows of six numbers, three to a line, D at 4, Vs at 6, S at 1; the third row is cut.
  dir.write("r.txt", "1 2 3\n4 5 6 extra\n\n7 8 9\n10 11 12\n13 14 15\n16\n");
  dir.write("stepcols.ctl", control(0, "6, 4, 6, 1", {"r.txt"}));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.lines("sc.out"),
            (std::vector<std::string>{"! Input file: r.txt", " dr.txt     vr.txt     sr.txt    ",
                                      "  4.000E+00  6.000E+00  1.000E+00", "  1.000E+01  1.200E+01  7.000E+00"}));
}

// The head and row formats hold 120 cells, or 40 files of three columns, so file 41 moves to a
// second line. That makes 41 name lines, two head lines and two lines for the single row.
TEST(Stepcols, FortyOneFilesContinueOnFurtherLines) {
  TempDir dir;
  std::vector<std::string> list;
  for (int k = 1; k <= 41; ++k) {
    list.push_back("f" + std::to_string(k));
    dir.write(list.back(), plot(1));
  }
  dir.write("stepcols.ctl", control(2, "3 1 2 3", list));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto t = dir.lines("sc.out");
  ASSERT_EQ(t.size(), 41u + 4u);
  EXPECT_EQ(t[40], "! Input file: f41");
  EXPECT_EQ(t[41].size(), 120u * 11u);
  EXPECT_EQ(t[42], " df41       vf41       sf41      ");
  std::string row;
  for (int k = 1; k <= 40; ++k) row += "  1.000E+00  1.000E+02  1.000E+01";
  EXPECT_EQ(t[43], row);
  EXPECT_EQ(t[44], "  1.000E+00  1.000E+02  1.000E+01");
}

// The date is checked before the table is opened, so the rejected run must not leave even an empty
// sc.out.
TEST(Stepcols, WrongVersionDateStops) {
  TempDir dir;
  dir.write("stepcols.ctl", control(2, "3 1 2 3", {}, "12/15/15"));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" The control file has the wrong version date; STOP!\n The correct date is 12/15/14\n"),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(dir.exists("sc.out"));
}

// The table is opened early but written only after the last file is read, so a refusal at any
// earlier point leaves it empty.
TEST(Stepcols, RefusedInput) {
  struct Case {
    const char* what;
    std::string cols;
    int nfiles, rows;
    const char* message;
    int nheaders = 2;
  };
  const std::vector<Case> cases = {
      {"eleven numbers per row", "11 1 2 3", 0, 0, "from 1 to 10"},
      {"a position beyond the row", "3 1 2 4", 0, 0, "three positions"},
      {"101 files", "3 1 2 3", 101, 1, "at most 100 layer plot files"},
      {"1001 rows", "3 1 2 3", 1, 1001, "at most 1000 rows"},
      {"a word in a row", "3 1 2 3", 1, 1, "line 2", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::vector<std::string> list;
    // The files must exist: a missing one is skipped without being counted, and the limit of 100
    // would not be reached.
    for (int k = 1; k <= c.nfiles; ++k) {
      list.push_back("f" + std::to_string(k));
      dir.write(list.back(), plot(c.rows));
    }
    dir.write("stepcols.ctl", control(c.nheaders, c.cols, list));
    auto r = run_program(EXE_PATH, dir.path(), "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(dir.read("sc.out"), "");
  }
}

// Layer plot files written by the stepplot stand-in (one and two layers), read
// with its three header lines and its three numbers per row.
TEST(Stepcols, ReadsTheStepplotStandInFiles) {
  TempDir dir;
  // A layer gives one row at its top and one at its bottom, so b.lyr yields depths 0, 4, 4 and 10.
  // The slowness is 1000 / velocity: 5 for 200 and 2 for 500.
  dir.write("a.lyr", "thk vel\n10 250\n");
  dir.write("b.lyr", "thk vel\n4 200\n6 500\n");
  dir.write("stepplot.ctl", "! headers\n1\n! ncols, depth, velocity\n2 1 2\n! kind\nTHK\n! models\n"
                            "a.lyr\na.plt\nb.lyr\nb.plt\n");
  auto p = run_program(STEPPLOT_PATH, dir.path(), "\n");
  ASSERT_EQ(p.status, 0) << p.err;
  dir.write("stepcols.ctl", control(3, "3 1 2 3", {"a.plt", "b.plt"}));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.lines("sc.out"),
            (std::vector<std::string>{"! Input file: a.plt", "! Input file: b.plt",
                                      " da.plt     va.plt     sa.plt     db.plt     vb.plt     sb.plt    ",
                                      "  0.000E+00  2.500E+02  4.000E+00  0.000E+00  2.000E+02  5.000E+00",
                                      "  1.000E+01  2.500E+02  4.000E+00  4.000E+00  2.000E+02  5.000E+00",
                                      kFill + kFill + kFill + "  4.000E+00  5.000E+02  2.000E+00",
                                      kFill + kFill + kFill + "  1.000E+01  5.000E+02  2.000E+00"}));
}

}  // namespace
