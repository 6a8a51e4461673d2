// The stepplot stand-in: layer plot files from layer models, and stepcols reading them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"

namespace {

using qwltest::run_program;
using qwltest::TempDir;

// Fixes a model layout of one header line and rows of three numbers, with depth first and velocity
// third. The keyword goes in as given, so a test can pass lower case or a bad word; the pairs must
// bring their own line ends.
std::string control(const std::string& kind, const std::string& pairs) {
  return "! header lines\n1\n! ncols, depth, velocity\n3 1 3\n! D2B or THK\n" + kind + "\n! models\n" + pairs;
}

const std::vector<std::string> kHead3 = {"! nlayers =     2", "!       depth     velocity slowness(ms/m)"};

TEST(StepplotStandin, TopAndBottomOfEveryLayer) {
  // Both passes expect the same file. THK adds 15 to the top at 5 and D2B reads 20 directly, so
  // the second layer ends at 20 either way; its slowness is 1000/400 = 2.5.
  for (const char* kind : {"thk", "D2B"}) {
    TempDir dir;
    // Thickness (or depth to bottom), a density, the velocity; a 0 velocity ends the model.
    dir.write("m.lyr", std::string("thick dens vel\n") +
                           (kind[0] == 't' ? "5 1.8 200\n15, 2.0, 400\n0 2.2 0\n7 7 7\n" : "5 1.8 200\n20 2.0 400\n"));
    dir.write("stepplot.ctl", control(kind, "m.lyr\nm.plt\nSTOP\n"));
    auto r = run_program(EXE_PATH, dir.path(), "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> expected = {"! stepplot stand-in: layer plot of m.lyr"};
    expected.insert(expected.end(), kHead3.begin(), kHead3.end());
    expected.insert(expected.end(), {"  0.00000E+00  2.00000E+02  5.00000E+00", "  5.00000E+00  2.00000E+02  5.00000E+00",
                                     "  5.00000E+00  4.00000E+02  2.50000E+00", "  2.00000E+01  4.00000E+02  2.50000E+00"});
    EXPECT_EQ(dir.lines("m.plt"), expected);
  }
}

TEST(StepplotStandin, BadKeywordAndMissingModel) {
  TempDir dir;
  dir.write("stepplot.ctl", control("metres", "m.lyr\nm.plt\n"));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("D2B or THK"), std::string::npos) << r.err;
  // The keyword is now valid but m.lyr was never written. The model is opened before the plot
  // file, so the failed open leaves no empty m.plt behind.
  dir.write("stepplot.ctl", control("THK", "m.lyr\nm.plt\n"));
  r = run_program(EXE_PATH, dir.path(), "\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(dir.exists("m.lyr"));
  EXPECT_FALSE(dir.exists("m.plt"));
}

}  // namespace
