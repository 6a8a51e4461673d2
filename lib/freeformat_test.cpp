/*
 * Exercises free-format reading and writing, from files opened as units and from single texts. A
 * unit keeps its position between calls, so in the file tests each read starts where the one
 * before left off and their order matters. Targets are often preset to a value the input does not
 * hold, which shows whether a read wrote to them. The error tests catch InputError and compare its
 * file, line, expected and found parts, since those make up the message a user gets.
 */
#include "freeformat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "errors.h"
#include "lib_test_support.h"

namespace qwl {
namespace {

using FreeFormat = InFolder;

TEST_F(FreeFormat, ReadsAcrossLinesAndDropsTheRest) {
  write("f", "1.0, 2.0\n\n   3.0 4.0\n5.0\n");
  const int lun = open_in("f");
  float a = 0, b = 0, c = 0, d = 0;
  read_free(lun, {&a, &b, &c});
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(c, 3.0f);
  read_free(lun, {&d});  // 4.0 was dropped with the rest of its line
  EXPECT_EQ(d, 5.0f);
}

TEST_F(FreeFormat, RunTimeLengthListReadsLikeAFixedOne) {
  write("f", "3 1.5,\n2.5 3.5 9\n4\n");
  const int lun = open_in("f");
  int n = 0;
  float v[4] = {0, 0, 0, 0};
  const Target t[] = {&n, &v[1], &v[2], &v[3]};
  read_free(source(lun), std::span<const Target>(t), Branch::none);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(v[1], 1.5f);
  EXPECT_EQ(v[3], 3.5f);
  float d = 0;
  read_free(lun, {&d});  // 9 was dropped with the rest of its line
  EXPECT_EQ(d, 4.0f);
}

TEST_F(FreeFormat, NullsRepeatsAndSlash) {
  struct Case {
    const char* line;
    float a, b, c;
  };
  // Here -1 stands for a target left alone. For "2*,9" two nulls skip a and b and c gets 9; for
  // "2*4 6 7" the repeat fills a and b, c gets 6 and 7 is dropped.
  const Case cases[] = {
      {"5,,7", 5, -1, 7},        {"5 , , 7", 5, -1, 7},   {",8/", -1, 8, -1},
      {"3*2.5", 2.5, 2.5, 2.5}, {"2*,9", -1, -1, 9},     {"1 /", 1, -1, -1},
      {"1,2/ 3", 1, 2, -1},     {"1\t2\t3", 1, 2, 3},    {"2*4 6 7", 4, 4, 6},
  };
  for (const Case& k : cases) {
    // Set afresh for each case, or a null would show the value of the case before.
    float a = -1, b = -1, c = -1;
    read_free_text(k.line, {&a, &b, &c}, Branch::none, "t", 1);
    EXPECT_EQ(a, k.a) << k.line;
    EXPECT_EQ(b, k.b) << k.line;
    EXPECT_EQ(c, k.c) << k.line;
  }
  // Two items from "5,,7": the second keeps its value and 7 is dropped.
  float x = 0, y = 42;
  read_free_text("5,,7", {&x, &y}, Branch::none, "t", 1);
  EXPECT_EQ(x, 5.0f);
  EXPECT_EQ(y, 42.0f);
}

TEST_F(FreeFormat, TextsIntegersAndErrors) {
  // The length of the string is the field width: shorter texts are padded with blanks to 6
  // characters.
  std::string t(6, ' ');
  int n = 0;
  read_free_text("'a b' 12", {&t, &n}, Branch::none, "t", 1);
  EXPECT_EQ(t, "a b   ");
  EXPECT_EQ(n, 12);
  std::string u(6, ' ');
  // The comma inside the quotes belongs to the text, and a doubled quote stands for one.
  read_free_text("\"q, r\",'it''s'", {&t, &u}, Branch::none, "t", 1);
  EXPECT_EQ(t, "q, r  ");
  EXPECT_EQ(u, "it's  ");
  read_free_text("abc,3", {&t, &n}, Branch::none, "t", 1);
  EXPECT_EQ(t, "abc   ");
  EXPECT_EQ(n, 3);
  // An integer target refuses 2.5 rather than truncating it.
  EXPECT_THROW(read_free_text("2.5", {&n}, Branch::none, "t", 1), InputError);
  float f = 0;
  EXPECT_EQ(read_free_text("NA", {&f}, Branch::on_status, "t", 1), ReadStatus::bad_value);
  EXPECT_THROW(read_free_text("NA", {&f}, Branch::on_end, "t", 1), InputError);
}

TEST_F(FreeFormat, EndOfFileBranches) {
  write("f", "1 2\n\n");
  int lun = open_in("f");
  float a = 0, b = 0, c = 0;
  EXPECT_EQ(read_free(lun, {&a, &b, &c}, Branch::on_end), ReadStatus::end_of_file);
  close_unit(lun);
  lun = open_in("f");
  try {
    read_free(lun, {&a, &b, &c});
    FAIL();
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "f");
    EXPECT_EQ(e.line(), 3);
    EXPECT_EQ(e.found(), "the end of the file");
  }
}

TEST_F(FreeFormat, ErrorNamesTheToken) {
  write("m", "0 200\n10 x400\n");
  const int lun = open_in("m");
  float d = 0, v = 0;
  read_free(lun, {&d, &v});
  try {
    read_free(lun, {&d, &v});
    FAIL();
  } catch (const InputError& e) {
    EXPECT_EQ(e.line(), 2);
    EXPECT_EQ(e.expected(), "a real number");
    EXPECT_EQ(e.found(), "\"x400\"");
  }
}

// A real no float can hold is an input error even where a bad value only
// ends the read; a tiny one reads as 0.
TEST_F(FreeFormat, OutOfRangeRealIsAnInputErrorWhateverTheBranch) {
  for (const Branch b : {Branch::none, Branch::on_end, Branch::on_status}) {
    float lo = 0, hi = 0, n = 0;
    try {
      read_free_text("0.1 1e400 100", {&lo, &hi, &n}, b, "q.ctl", 32);
      FAIL() << "no error";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "q.ctl");
      EXPECT_EQ(e.line(), 32);
      EXPECT_EQ(e.expected(), "a real number of magnitude at most 3.4028235E+38");
      EXPECT_EQ(e.found(), "\"1e400\"");
    }
  }
  float a = 1, b = 1;
  // The second copy from 2* has no target left and is dropped.
  EXPECT_EQ(read_free_text("1e-400, 2*-1e-50", {&a, &b}, Branch::on_status, "t", 1), ReadStatus::ok);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
  // -0 equals 0 in the comparison above, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(b));
}

TEST_F(FreeFormat, ValueAfterTheFirstEquals) {
  write("f", "  nlay_in = 12\n7 layers\nfhigh = 2.5E+01, 9\nnlay = 3 = 4\n");
  const int lun = open_in("f");
  int n = 0;
  read_after_equals(lun, 200, &n, "the count");
  EXPECT_EQ(n, 12);
  read_after_equals(lun, 200, &n, "the count");  // no "=": the whole line
  EXPECT_EQ(n, 7);
  float f = 0;
  read_after_equals(lun, 200, &f, "the frequency");  // the rest of the line dropped
  EXPECT_EQ(f, 25.0f);
  read_after_equals(lun, 200, &n, "the count");  // the first "=" counts
  EXPECT_EQ(n, 3);
}

TEST_F(FreeFormat, NoNumberAfterTheEqualsIsAnInputError) {
  // Nothing after "=", blanks only, an empty line, and a number beyond the
  // line's width (8 characters: "nlay =  " is what is read of line 4).
  write("f", "nlay =\ncount =    \n\nnlay =  123\n");
  const int lun = open_in("f");
  for (long line = 1; line <= 4; ++line) {
    int n = -1;
    try {
      read_after_equals(lun, 8, &n, "the layer count nlay");
      // Unlike FAIL, this does not leave the test, so the remaining lines are still tried.
      ADD_FAILURE() << "no error on line " << line;
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "f");
      EXPECT_EQ(e.line(), line);
      EXPECT_EQ(e.expected(), "the layer count nlay");
      EXPECT_EQ(e.found(), "no number");
    }
    EXPECT_EQ(n, -1);
  }
}

TEST_F(FreeFormat, Writing) {
  console("");
  write_free(CONSOLE, {" ERROR, units_uc = ", "FPS", " which is not a valid string; QUITTING"});
  // The text's own last blank and the one put before a number give two blanks ahead of 5.
  write_free(CONSOLE, {" n = ", 5, 2.5f});
  write_free(CONSOLE, {});
  EXPECT_EQ(console_output(),
            "  ERROR, units_uc = FPS which is not a valid string; QUITTING\n"
            "  n =  5 2.5\n"
            "\n");
}

}  // namespace
}  // namespace qwl
