// tzsumm run on hand-made travel-time profile files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "profile_fixture.h"
#include "program_runner.h"

namespace {

using coltest::profile;
using qwltest::run_program;
using qwltest::TempDir;

// With stop = false the list ends with the file itself, which tzsumm accepts as a normal end.
std::string control(const std::vector<std::string>& list, bool stop) {
  std::string s = "! table\nsumm.out\n! profile files\n";
  for (const auto& f : list) s += f + "\n";
  return stop ? s + "STOP\n" : s;
}

// The 56 blanks put the end of f_mdl at column 61, where the 60-character name field of the rows
// also ends.
const std::string kHead = std::string(56, ' ') + "f_mdl   nd   dmax d_xtrap    v30   vref    fqtr    Tqtr";

// The name field sets shorter names to the right, after one leading blank. The name must not
// exceed 60 characters, or the unsigned subtraction wraps round to a huge length.
std::string name60(const std::string& name) { return " " + std::string(60 - name.size(), ' ') + name; }

// The head line is written before the list is read, so it appears even when there is nothing to
// summarise.
TEST(Tzsumm, HeadLineAloneForAnEmptyList) {
  for (bool stop : {true, false}) {
    TempDir dir;
    dir.write("tzsumm.ctl", control({}, stop));
    auto r = run_program(EXE_PATH, dir.path(), "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.lines("summ.out"), std::vector<std::string>{kHead});
  }
}

// A value too wide for its field becomes asterisks: 12345.0 needs seven characters where dmax has
// six, and 150.0 needs five where d_xtrap has four. 1234.56 just fits as 1234.6. The model name of
// 65 characters is cut to its first 60. The missing file is reported and leaves no gap between the
// rows.
TEST(Tzsumm, RowsRoundingAndAsterisks) {
  TempDir dir;
  // The last row's frequency is 5.0 / 2 = 2.5, its reciprocal 0.4.
  dir.write("a.tz", profile("site7.vel", {2, 25.0f, 12.5f, 350.27f, 600.0f}, 2));
  dir.write("b.tz", profile("b.vel", {1, 12345.0f, 150.0f, 1234.56f, 760.0f}, 1, 0.3f));
  dir.write("c.tz", profile(std::string(65, 'x'), {3, 40.0f, 0.0f, 300.0f, 600.0f}, 3, 12.0f));
  dir.write("tzsumm.ctl", control({"a.tz", "gone.tz", "b.tz", "c.tz"}, false));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" ******* FILE gone.tz DOES NOT EXIST ******* \n Skipping to next file\n"), std::string::npos);
  EXPECT_EQ(dir.lines("summ.out"),
            (std::vector<std::string>{kHead, name60("site7.vel") + "    2   25.0    12.5  350.3  600.0   2.500   0.400",
                                      name60("b.vel") + "    1 ******    **** 1234.6  760.0   0.300   3.333",
                                      " " + std::string(60, 'x') + "    3   40.0     0.0  300.0  600.0   4.000   0.250"}));
}

TEST(Tzsumm, FilesWithoutAReciprocalGetNoRow) {
  TempDir dir;
  dir.write("a.tz", profile("a.vel", {2, 25.0f, 5.0f, 300.0f, 600.0f}, 2));
  dir.write("empty.tz", profile("empty.vel", {0, 25.0f, 5.0f, 300.0f, 600.0f}, 0));
  dir.write("zero.tz", profile("zero.vel", {1, 25.0f, 5.0f, 300.0f, 600.0f}, 1, 0.0f));
  dir.write("tzsumm.ctl", control({"a.tz", "empty.tz", "zero.tz", "a.tz"}, true));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" ******* FILE empty.tz, line 7: expected a row count of at least 1, found 0 *******\n"
                       " Skipping to next file\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" ******* FILE zero.tz, line 9: expected a quarter-wavelength frequency fqtr other than 0 in "
                       "the last row, found 0 *******\n Skipping to next file\n"),
            std::string::npos)
      << r.out;
  const std::string row = name60("a.vel") + "    2   25.0     5.0  300.0  600.0   2.500   0.400";
  EXPECT_EQ(dir.lines("summ.out"), (std::vector<std::string>{kHead, row, row}));
}

// A file with fewer rows than its count ends the run with status 2 instead of being skipped. Rows
// are written as the files are read, so the head line and the row of a.tz are already in the
// table.
TEST(Tzsumm, RowsWrittenBeforeABadFileRemain) {
  TempDir dir;
  dir.write("a.tz", profile("a.vel", {2, 25.0f, 5.0f, 300.0f, 600.0f}, 2));
  dir.write("short.tz", profile("s.vel", {3, 25.0f, 5.0f, 300.0f, 600.0f}, 2));
  dir.write("tzsumm.ctl", control({"a.tz", "short.tz"}, true));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("short.tz"), std::string::npos) << r.err;
  EXPECT_EQ(dir.lines("summ.out").size(), 2u);
}

// Profile files written by tzprof from the bundled example models, with vref
// 760, rows every 1 m to 40 m and a last row at the model bottom (41 rows).
// pc_profile.vel: velocity linear between its points, so each segment takes
// ln(v2/v1)/slope; to 30 m that is 0.110832 s (v30 = 30/0.110832 = 270.68),
// to the bottom at 200 m 0.336805 s, so fqtr = 1/(4 0.336805) = 0.742269 and
// Tqtr = 1.347.  layered_d2b.vel: 4/200 + 8/300 + 18/420 = 0.0895238 s to 30 m
// (v30 = 335.11), plus 30/600 + 40/850 to the bottom at 100 m, 0.186583 s, so
// fqtr = 1.33989 and Tqtr = 0.746.  Both bottoms lie below 30 m: no d_xtrap.
TEST(Tzsumm, ReadsProfileFilesWrittenByTzprof) {
  TempDir dir;
  // The models are copied so that tzprof writes its .tz files beside them in the temporary folder,
  // where the list below finds them.
  for (const char* f : {"tzprof_for_coltools.ctl", "pc_profile.vel", "layered_d2b.vel"}) {
    std::filesystem::copy_file(std::filesystem::path(EXAMPLES_DIR) / f, dir / f);
  }
  auto p = run_program(TZPROF_PATH, dir.path(), "tzprof_for_coltools.ctl\n");
  ASSERT_EQ(p.status, 0) << p.err;
  dir.write("tzsumm.ctl", control({"pc_profile.vel.tz", "layered_d2b.vel.tz"}, false));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The table rounds the values worked out above: 270.68 becomes 270.7, and 335.11 becomes 335.1.
  EXPECT_EQ(dir.lines("summ.out"),
            (std::vector<std::string>{kHead,
                                      name60("pc_profile.vel") + "   41  200.0     0.0  270.7  760.0   0.742   1.347",
                                      name60("layered_d2b.vel") + "   41  100.0     0.0  335.1  760.0   1.340   0.746"}));
}

}  // namespace
