#include "errors.h"

#include <gtest/gtest.h>

#include "text.h"

namespace qwl {
namespace {

TEST(RunMain, ExitStatusByHowTheRunEnds) {
  EXPECT_EQ(run_main([] { return 0; }), 0);
  EXPECT_EQ(run_main([]() -> int { stop_run(); }), EXIT_STOPPED);
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_main([]() -> int { input_error("m.vel", 7, "a real number", "\"x\""); }), EXIT_INPUT_ERROR);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " Input error in file \"m.vel\", line 7: expected a real number, found \"x\"\n");
}

TEST(Text, JoinTextCutsAtTheDeclaredLength) {
  std::string out(12, ' ');
  int nc = 0;
  join_text(out, nc, {"site1.vel", ".qwl"});
  EXPECT_EQ(out, "site1.vel.qw");
  EXPECT_EQ(nc, 12);
  join_text(out, nc, {"a", ""});
  EXPECT_EQ(nc, 1);
}

}  // namespace
}  // namespace qwl
