// tzcols run on hand-made travel-time profile files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "profile_fixture.h"
#include "program_runner.h"

namespace {

using coltest::profile;
using qwltest::run_program;
using qwltest::TempDir;

// The word after the two positions shows that text behind the numbers is ignored. With stop =
// false the list simply ends with the file, which tzcols refuses.
std::string control(int icol1, int icol2, const std::vector<std::string>& list, bool stop = true) {
  std::string s = "! table\ntz.out\n! columns\n" + std::to_string(icol1) + " " + std::to_string(icol2) +
                  "   remark\n! profile files\n";
  for (const auto& f : list) s += f + "\n";
  return stop ? s + "STOP\n" : s;
}

const std::string kFill = " -9.990E+02";

// The bare line end sent as the answer selects the default control file named in the prompt.
TEST(Tzcols, OnlyStopGivesOneEmptyHeadLine) {
  TempDir dir;
  dir.write("tzcols.ctl", control(1, 7, {}));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("tz.out"), "\n");
  EXPECT_EQ(r.out, " Enter name of control file (cr = tzcols.ctl; ctl-brk to quit): ");
}

// In column 1, row i holds 10i + 1, and in column 7 fqtr / i, so the third row of b.tz shows 31
// and 8 / 3 = 2.667. An entry starting with an exclamation mark is taken as a file name here, not
// as a comment. c.tz has no rows but still takes a slot: it gets heads, and fill in each row.
// Heads keep eight characters of the model name, hence c1modelA.v.
TEST(Tzcols, ColumnsSideBySideWithFill) {
  TempDir dir;
  dir.write("a.tz", profile("modelA.vel", {2, 25.0f, 5.0f, 300.0f, 600.0f}, 2));
  dir.write("b.tz", profile("b", {4, 40.0f, 0.0f, 300.0f, 600.0f}, 4, 8.0f));
  dir.write("c.tz", profile("c.vel", {0, 40.0f, 0.0f, 300.0f, 600.0f}, 0));
  dir.write("tzcols.ctl", control(1, 7, {"a.tz", "!a.tz", "b.tz", "c.tz"}));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" ******* FILE !a.tz DOES NOT EXIST ******* \n Skipping to next file\n"), std::string::npos);
  EXPECT_EQ(dir.lines("tz.out"),
            (std::vector<std::string>{
                " c1modelA.v c7modelA.v c1b        c7b        c1c.vel    c7c.vel   ",
                "  1.100E+01  5.000E+00  1.100E+01  8.000E+00" + kFill + kFill,
                "  2.100E+01  2.500E+00  2.100E+01  4.000E+00" + kFill + kFill,
                kFill + kFill + "  3.100E+01  2.667E+00" + kFill + kFill,
                kFill + kFill + "  4.100E+01  2.000E+00" + kFill + kFill}));
}

// A line holds 80 cells, or 40 files of two columns, so the heads and the single row each need a
// second line for file 41. Choosing column 2 twice is allowed and prints 12 in both cells.
TEST(Tzcols, SameColumnTwiceAndFortyOneFiles) {
  TempDir dir;
  std::vector<std::string> list;
  for (int k = 1; k <= 41; ++k) {
    const std::string name = "p" + std::to_string(k) + ".tz";
    dir.write(name, profile("m" + std::to_string(k), {1, 10.0f, 0.0f, 300.0f, 600.0f}, 1));
    list.push_back(name);
  }
  dir.write("tzcols.ctl", control(2, 2, list));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto t = dir.lines("tz.out");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].size(), 80u * 11u);
  EXPECT_EQ(t[0].substr(0, 22), " c2m1       c2m1      ");
  EXPECT_EQ(t[1], " c2m41      c2m41     ");
  std::string row;
  for (int k = 1; k <= 40; ++k) row += "  1.200E+01  1.200E+01";
  EXPECT_EQ(t[2], row);
  EXPECT_EQ(t[3], "  1.200E+01  1.200E+01");
}

// A refusal while reading must leave tz.out empty, because the heads and rows are written only
// after the list is finished.
TEST(Tzcols, RefusedInput) {
  struct Case {
    const char* what;
    std::string ctl;
    std::vector<std::pair<std::string, std::string>> files;
    const char* message;
  };
  std::vector<std::string> many;
  std::vector<std::pair<std::string, std::string>> many_files;
  // The 51 files are really written, since a missing file would be skipped without counting
  // towards the limit of 50.
  for (int k = 1; k <= 51; ++k) {
    many.push_back("p" + std::to_string(k));
    many_files.push_back({many.back(), profile("m", {1, 10.0f, 0.0f, 300.0f, 600.0f}, 1)});
  }
  const std::vector<Case> cases = {
      {"no STOP line", control(1, 2, {"a.tz"}, false), {{"a.tz", profile("a", {1, 1, 0, 1, 1}, 1)}}, "end of the file"},
      {"column 10", control(1, 10, {}), {}, "from 1 to 9"},
      {"51 files", control(1, 2, many), many_files, "at most 50 profile files"},
      {"501 rows", control(1, 2, {"a.tz"}), {{"a.tz", profile("a", {501, 1, 0, 1, 1}, 501)}}, "at most 500"},
      {"fewer rows than counted", control(1, 2, {"a.tz"}), {{"a.tz", profile("a", {3, 1, 0, 1, 1}, 2)}},
       "end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("tzcols.ctl", c.ctl);
    for (const auto& [name, text] : c.files) dir.write(name, text);
    auto r = run_program(EXE_PATH, dir.path(), "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(dir.read("tz.out"), "");
  }
}

// Profile files written by tzprof from the bundled example models.
TEST(Tzcols, ReadsProfileFilesWrittenByTzprof) {
  TempDir dir;
  for (const char* f : {"tzprof_for_coltools.ctl", "pc_profile.vel", "layered_d2b.vel"}) {
    // Working on copies keeps the .tz files that tzprof writes inside the temporary folder.
    std::filesystem::copy_file(std::filesystem::path(EXAMPLES_DIR) / f, dir / f);
  }
  auto p = run_program(TZPROF_PATH, dir.path(), "tzprof_for_coltools.ctl\n");
  ASSERT_EQ(p.status, 0) << p.err;
  dir.write("tzcols.ctl", control(1, 7, {"pc_profile.vel.tz", "layered_d2b.vel.tz"}));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto a = dir.lines("pc_profile.vel.tz"), b = dir.lines("layered_d2b.vel.tz");
  const int na = std::stoi(a[6]), nb = std::stoi(b[6]);
  ASSERT_EQ(a.size(), 8u + na);
  const auto t = dir.lines("tz.out");
  ASSERT_EQ(t.size(), 1u + std::max(na, nb));
  EXPECT_EQ(t[0], " c1pc_profi c7pc_profi c1layered_ c7layered_");
  static const qwl::Layout e103("1P, E10.3");
  // Fields are 13 characters wide, so field 7 starts at offset 78. The printed value is parsed and
  // formatted again as a float, which gives the same rounding as in the table.
  auto cell = [](const std::string& row, int field) {
    std::string c(10, ' ');
    qwl::format_cell(c, e103, std::stof(row.substr(13 * field - 13, 13)));
    return " " + c;
  };
  for (int i = 1; i <= std::min(na, nb); ++i) {
    EXPECT_EQ(t[i], cell(a[7 + i], 1) + cell(a[7 + i], 7) + cell(b[7 + i], 1) + cell(b[7 + i], 7)) << "row " << i;
  }
}

}  // namespace
