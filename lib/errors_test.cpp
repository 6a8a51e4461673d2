#include "errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "text.h"
#include "units.h"

namespace qwl {
namespace {

TEST(RunMain, ExitStatusByHowTheRunEnds) {
  EXPECT_EQ(run_main([] { return 0; }), 0);
  EXPECT_EQ(run_main([]() -> int { stop_run(); }), EXIT_STOPPED);
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_main([]() -> int { input_error("m.vel", 7, "a real number", "\"x\""); }), EXIT_INPUT_ERROR);
  EXPECT_EQ(run_main([]() -> int { output_error("out.txt", ENOSPC); }), EXIT_OUTPUT_ERROR);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " Input error in file \"m.vel\", line 7: expected a real number, found \"x\"\n"
            " Output error in file \"out.txt\": " + std::string(std::strerror(ENOSPC)) + "\n");
}

// Whatever the end, the outputs are closed and the console flushed at the end
// of the run; a failure there is an output error, and a run that went well
// then ends with status 3.
TEST(RunMain, OutputsAndTheConsoleAreCheckedAtTheEnd) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  set_console(nullptr, full);
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_main([] {
              write_line(CONSOLE, "a line the console cannot take");
              return 0;
            }),
            EXIT_OUTPUT_ERROR);
  EXPECT_EQ(run_main([] { return 0; }), 0);  // each failure is reported once
  set_console(nullptr, nullptr);
  std::fclose(full);
  EXPECT_EQ(run_main([] {
              int lun = 0;
              get_lun(lun);
              open_write(lun, "/dev/full");
              write_line(lun, "buffered");
              stop_run();
              return 0;
            }),
            EXIT_STOPPED);  // the first fault gives the status
  const std::string reason = std::strerror(ENOSPC);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " Output error in file \"standard output\": " + reason +
                                                        "\n Output error in file \"/dev/full\": " + reason + "\n");
}

// A unit handle closes its file on the way out of a run, without throwing;
// a close that fails there is reported like any other at the end of the run.
TEST(RunMain, AUnitClosedOnTheWayOutIsCheckedToo) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_main([]() -> int {
              Unit nu_sum = open_output("/dev/full");
              write_line(nu_sum, "buffered");
              stop_run();
            }),
            EXIT_STOPPED);
  EXPECT_EQ(run_main([] {
              Unit nu_out = open_output("/dev/full");
              write_line(nu_out, "buffered");
              return 0;
            }),
            EXIT_OUTPUT_ERROR);
  EXPECT_EQ(run_main([] { return 0; }), 0);  // each failure is reported once
  const std::string reason = std::strerror(ENOSPC);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " Output error in file \"/dev/full\": " + reason +
                                                        "\n Output error in file \"/dev/full\": " + reason + "\n");
}

TEST(InputErrors, TheCallerAddsTheFileARoutineDidNotKnow) {
  try {
    in_context("m.vel", 0, [] { input_error("", 0, "at most 4000 layers", "4001 layers"); });
  } catch (const InputError& e) {
    EXPECT_EQ(e.message(), " Input error in file \"m.vel\": expected at most 4000 layers, found 4001 layers");
  }
  try {
    in_context("c.ctl", 12, [] { input_error("m.vel", 3, "a number", "\"x\""); });
  } catch (const InputError& e) {
    EXPECT_EQ(e.message(), " Input error in file \"m.vel\", line 3: expected a number, found \"x\"");
  }
  EXPECT_EQ(in_context("c.ctl", 12, [] { return 5; }), 5);
}

}  // namespace
}  // namespace qwl
