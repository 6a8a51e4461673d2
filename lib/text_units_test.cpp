#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "errors.h"
#include "lib_test_support.h"
#include "memory_files.h"
#include "run_files.h"
#include "text.h"
#include "units.h"

namespace qwl {
namespace {

TEST(Text, UpstrChangesOnlyAtoZ) {
  std::string t = "aBz{ 1\xe9";
  upstr(t);
  EXPECT_EQ(t, "ABZ{ 1\xe9");
}

TEST(Text, TrimC) {
  struct Case {
    std::string in, out;
    int nchar;
  };
  const Case cases[] = {
      {"  ab c  ", "ab c    ", 4},
      {"\tx      ", "x       ", 1},
      {"x\t      ", "x       ", 1},
      {"        ", "        ", 0},
      {" \t \t    ", "        ", 0},
      {"a\rb    ", "a\rb    ", 3},  // control characters other than tab are content
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    int n = -1;
    trim_c(t, n);
    EXPECT_EQ(t, c.out) << "[" << c.in << "]";
    EXPECT_EQ(n, c.nchar) << "[" << c.in << "]";
  }
  EXPECT_EQ(len_trim("ab  "), 2);
  EXPECT_EQ(len_trim("    "), 0);
  EXPECT_EQ(len_trim("a\t"), 2);
}

// A Text takes every value cut at its declared length or padded, then
// cleaned as trim_c cleans it: its content left-justified, no tab, nc() the
// content length.
TEST(Text, KeepsItsValueCleanAtItsDeclaredLength) {
  struct Case {
    int length;
    std::string value, padded;
    int nc;
  };
  const Case cases[] = {
      {8, "  ab c  ", "ab c    ", 4},
      {8, "\tx", "x       ", 1},
      {8, " \t \t", "        ", 0},
      {4, "abcdef", "abcd", 4},      // cut at the declared length
      {4, "  abcdef", "ab  ", 2},    // cut first, then left-justified
      {6, "ab\tcd\tef", "ab cd ", 5},  // a tab inside becomes a blank; the cut drops "\tef"
      {3, "", "   ", 0},
  };
  for (const Case& c : cases) {
    Text t(c.length, c.value);
    EXPECT_EQ(t.length(), c.length) << "[" << c.value << "]";
    EXPECT_EQ(t.padded(), c.padded) << "[" << c.value << "]";
    EXPECT_EQ(t.nc(), c.nc) << "[" << c.value << "]";
    EXPECT_EQ(t.content(), c.padded.substr(0, static_cast<size_t>(c.nc))) << "[" << c.value << "]";
    EXPECT_EQ(t.empty(), c.nc == 0);
  }
  Text t(10, "old name");
  t.assign("x");
  EXPECT_EQ(t.padded(), "x         ");  // nothing of the old value stays
}

// upstr over the whole declared length; the content length stays.
TEST(Text, UpstrOfAText) {
  Text t(6, " mps\tx");
  upstr(t);
  EXPECT_EQ(t.padded(), "MPS X ");
  EXPECT_EQ(t.nc(), 5);
}

// Output names: the parts joined, cut at the declared length, then cleaned.
TEST(Text, JoinTextCutsAtTheDeclaredLength) {
  Text out(12);
  join_text(out, {"site1.vel", ".qwl"});
  EXPECT_EQ(out.padded(), "site1.vel.qw");
  EXPECT_EQ(out.nc(), 12);
  join_text(out, {"a", ""});
  EXPECT_EQ(out.content(), "a");
  join_text(out, {" ", "b.vel", "\t"});
  EXPECT_EQ(out.content(), "b.vel");
}

using Units = InFolder;

TEST_F(Units, GetLunHandsOutFromNinetyNineDown) {
  int lun = 0;
  get_lun(lun);
  EXPECT_EQ(lun, 99);
  get_lun(lun);
  EXPECT_EQ(lun, 99);  // nothing opened in between
  write("a", "x\n");
  open_read(99, "a");
  open_read(98, "a");
  get_lun(lun);
  EXPECT_EQ(lun, 97);
  for (int n = 97; n >= 10; --n) open_read(n, "a");
  get_lun(lun);
  EXPECT_EQ(lun, -1);
}

// A unit handle holds its number from get_lun until it closes, by close() or
// at the end of its scope, so numbers come back in the order units close.
TEST_F(Units, UnitHandlesKeepTheNumberingOfGetLun) {
  write("in.txt", "x\n");
  Unit nu_in = open_input("in.txt");
  EXPECT_EQ(nu_in, 99);
  {
    Unit nu_out = open_output("out.txt");
    EXPECT_EQ(nu_out, 98);
    write_line(nu_out, "line");
  }
  EXPECT_FALSE(unit_is_open(98));
  EXPECT_EQ(read("out.txt"), "line\n");
  Unit nu_tt = open_output("tt.txt");
  EXPECT_EQ(nu_tt, 98);
  nu_in.close();
  EXPECT_FALSE(nu_in.is_open());
  EXPECT_EQ(nu_in, -1);
  nu_in.close();  // closing again does nothing
  Unit nu_sum = open_output("sum.txt");
  EXPECT_EQ(nu_sum, 99);
  Unit held = std::move(nu_tt);
  EXPECT_EQ(held, 98);
  EXPECT_EQ(nu_tt, -1);
  EXPECT_TRUE(held.is_open());
  held = open_output("other.txt");  // the unit held before is closed first
  EXPECT_EQ(held, 97);
  EXPECT_FALSE(unit_is_open(98));
}

// A handle closes only the open it made: once its unit was closed elsewhere
// (a failed write closes its unit) and the number opened again, it leaves
// the new file alone.
TEST_F(Units, AUnitHandleClosesOnlyItsOwnOpen) {
  Unit first = open_output("a.txt");
  close_unit(first);
  Unit second = open_output("b.txt");
  EXPECT_EQ(second, 99);
  EXPECT_FALSE(first.is_open());
  first.close();
  { Unit gone = std::move(first); }
  EXPECT_TRUE(second.is_open());
  write_line(second, "b");
  second.close();
  EXPECT_EQ(read("b.txt"), "b\n");
}

// close() is checked like close_unit.  The destructor never throws: on the
// way up of an error it closes what was written, and a close that fails is
// kept and raised once by close_all_units at the end of the run.
TEST_F(Units, AUnitHandlesCloseIsCheckedAndItsDestructorKeepsAFailure) {
  const std::string reason = std::strerror(ENOSPC);
  {
    Unit full = open_output("/dev/full");
    write_line(full, "stays in the buffer");
    try {
      full.close();
      ADD_FAILURE() << "closed";
    } catch (const OutputError& e) {
      EXPECT_EQ(e.file(), "/dev/full");
      EXPECT_EQ(e.reason(), reason);
    }
    EXPECT_FALSE(full.is_open());
  }
  EXPECT_NO_THROW(close_all_units());
  try {
    Unit out = open_output("out.txt");
    write_line(out, "written before the error");
    Unit full = open_output("/dev/full");
    write_line(full, "lost");
    input_error("m.vel", 3, "a number", "\"x\"");
  } catch (const InputError& e) {
    EXPECT_EQ(e.line(), 3);
  }
  EXPECT_FALSE(unit_is_open(99));
  EXPECT_FALSE(unit_is_open(98));
  EXPECT_EQ(read("out.txt"), "written before the error\n");
  try {
    close_all_units();
    ADD_FAILURE() << "no failure kept";
  } catch (const OutputError& e) {
    EXPECT_EQ(e.file(), "/dev/full");
    EXPECT_EQ(e.reason(), reason);
  }
  EXPECT_NO_THROW(close_all_units());
}

// Only a regular file is opened for reading: reading a device may never end,
// and opening a named pipe waits for a writer.
TEST_F(Units, InputsThatAreNoRegularFilesAreNotOpened) {
  std::filesystem::create_directory("sub");
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  const std::pair<const char*, const char*> cases[] = {
      {"sub", "a folder"}, {"pipe", "a named pipe"}, {"/dev/zero", "a device"}};
  for (const auto& [name, what] : cases) {
    try {
      open_read(50, name);
      ADD_FAILURE() << name << " opened";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), name);
      EXPECT_EQ(e.expected(), "a file to read");
      EXPECT_EQ(e.found(), what);
    }
    EXPECT_STREQ(not_a_regular_file(name), what);
  }
  write("a.txt", "x\n");
  EXPECT_EQ(not_a_regular_file("a.txt"), nullptr);
  EXPECT_EQ(not_a_regular_file("absent.txt"), nullptr);
}

TEST_F(Units, MissingInputIsNotCreated) {
  EXPECT_THROW(open_read(50, "absent.txt"), InputError);
  EXPECT_FALSE(exists("absent.txt"));
  EXPECT_FALSE(file_exists(""));
}

TEST_F(Units, WrittenFileStartsEmpty) {
  write("out.txt", "old line\nold line 2\n");
  open_write(40, "out.txt");
  write_line(40, "new");
  write_line(40, "two\nlines");  // several lines in one text
  close_unit(40);
  EXPECT_EQ(read("out.txt"), "new\ntwo\nlines\n");
}

// A write that fails ends the run with an output error naming the file and
// the system's reason, at the write that fails or at the close that writes
// the last buffered lines; the unit is closed either way.
TEST_F(Units, FailedWritesAndClosesAreOutputErrors) {
  const std::string reason = std::strerror(ENOSPC);
  open_write(40, "/dev/full");
  write_line(40, "a short line stays in the buffer");
  try {
    close_unit(40);
    ADD_FAILURE() << "closed";
  } catch (const OutputError& e) {
    EXPECT_EQ(e.file(), "/dev/full");
    EXPECT_EQ(e.reason(), reason);
    EXPECT_EQ(e.message(), " Output error in file \"/dev/full\": " + reason);
  }
  EXPECT_FALSE(unit_is_open(40));
  open_write(41, "/dev/full");
  const std::string row(1000, 'x');
  try {
    for (int i = 0; i < 1000; ++i) write_line(41, row);  // more than the buffer holds
    ADD_FAILURE() << "written";
  } catch (const OutputError& e) {
    EXPECT_EQ(e.reason(), reason);
  }
  EXPECT_FALSE(unit_is_open(41));
  EXPECT_NO_THROW(close_all_units());
}

// No unit opens for writing a file that the run reads or has open for
// writing, under whatever name; a device takes any number of outputs.
TEST_F(Units, AnOutputCannotReplaceAnInputOrAnOpenOutput) {
  write("in.txt", "input\n");
  const int lun = open_in("in.txt");
  close_unit(lun);  // an input stays one when it is closed
  open_write(40, "out.txt");
  const std::pair<const char*, const char*> cases[] = {
      {"in.txt", "a file the run reads"}, {"./in.txt", "a file the run reads"},
      {"out.txt", "a file the run has open for writing"}, {"./out.txt", "a file the run has open for writing as out.txt"}};
  for (const auto& [name, what] : cases) {
    try {
      open_write(41, name);
      ADD_FAILURE() << name << " opened";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "");
      EXPECT_EQ(e.expected(), OUTPUT_EXPECTED);
      EXPECT_EQ(e.found(), "\"" + std::string(name) + "\", " + what);
    }
  }
  EXPECT_EQ(read("in.txt"), "input\n");
  close_unit(40);
  EXPECT_TRUE(written_by_run("./out.txt"));
  EXPECT_NO_THROW(open_write(41, "out.txt"));  // written again once closed
  EXPECT_NO_THROW(open_write(42, "/dev/null"));
  EXPECT_NO_THROW(open_write(43, "/dev/null"));
}

// Memory files stand in for the disk: a name with no text put under it does
// not exist (even where a file of that name does), what a unit writes is kept
// when it closes and reads back, and an output still may not replace an input.
TEST_F(Units, MemoryFilesTakeThePlaceOfTheDisk) {
  write("on_disk.txt", "disk\n");
  use_memory_files(true);
  put_memory_file("in.txt", "a\r\nb\n");
  EXPECT_TRUE(file_exists("in.txt"));
  EXPECT_FALSE(file_exists("on_disk.txt"));
  EXPECT_THROW(open_input("on_disk.txt"), InputError);
  {
    Unit in = open_input("in.txt");
    std::string line;
    ASSERT_TRUE(read_line(in, line));
    EXPECT_EQ(line, "a");
    EXPECT_THROW(open_output("in.txt"), InputError);
    Unit out = open_output("out.txt");
    write_line(out, "x");
    write_line(out, "y", true);
    EXPECT_EQ(*memory_file("out.txt"), "");  // kept once closed
    out.close();
  }
  EXPECT_EQ(*memory_file("out.txt"), "x\ny");
  EXPECT_EQ(*memory_file("in.txt"), "a\r\nb\n");
  reset_units();
  EXPECT_FALSE(written_by_run("out.txt"));
  use_memory_files(false);
  EXPECT_EQ(memory_file("out.txt"), nullptr);
  EXPECT_TRUE(file_exists("on_disk.txt"));
  EXPECT_EQ(read("on_disk.txt"), "disk\n");
  EXPECT_FALSE(exists("out.txt"));
}

TEST_F(Units, LinesStepBackAndCrLf) {
  write("in.txt", "one\r\n\ntwo");
  const int lun = open_in("in.txt");
  std::string t(5, '?');
  ASSERT_TRUE(read_text_line(lun, t, false));
  EXPECT_EQ(t, "one  ");
  backspace(lun);
  ASSERT_TRUE(read_text_line(lun, t, false));
  EXPECT_EQ(t, "one  ");
  ASSERT_TRUE(read_text_line(lun, t, false));
  EXPECT_EQ(t, "     ");  // an empty line gives blanks
  ASSERT_TRUE(read_text_line(lun, t, false));
  EXPECT_EQ(t, "two  ");
  EXPECT_FALSE(read_text_line(lun, t, true));
  EXPECT_THROW(read_text_line(lun, t, false), InputError);
}

// A line read into a Text is cut at its declared length and cleaned; at the
// end of the file the Text is left blank.
TEST_F(Units, LineIntoAText) {
  write("in.txt", "  \tname.vel  \r\nabcdefgh\n");
  const int lun = open_in("in.txt");
  Text t(6);
  ASSERT_TRUE(read_text_line(lun, t, false));
  EXPECT_EQ(t.padded(), "nam   ");  // cut at 6 first ("  \tnam"), then cleaned
  ASSERT_TRUE(read_text_line(lun, t, true));
  EXPECT_EQ(t.content(), "abcdef");
  EXPECT_FALSE(read_text_line(lun, t, true));
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.padded(), "      ");
  EXPECT_THROW(read_text_line(lun, t, false), InputError);
}

TEST_F(Units, Skip) {
  write("in.txt", "1\n2\n3\n");
  const int lun = open_in("in.txt");
  skip(lun, 0);
  skip(lun, -3);
  std::string t(1, ' ');
  read_text_line(lun, t, false);
  EXPECT_EQ(t, "1");
  skip(lun, 2);
  EXPECT_FALSE(read_text_line(lun, t, true));
  backspace(lun);
  EXPECT_THROW(skip(lun, 2), InputError);
}

struct CmntCase {
  const char* name;
  std::string text;
  int ncomments;
  std::vector<std::string> stored;  // first stored lines, trimmed of trailing blanks
  const char* next;                 // the next line read, or nullptr for the end of the file
};

void PrintTo(const CmntCase& c, std::ostream* os) { *os << c.name; }

class SkipCmnt : public InFolder, public ::testing::WithParamInterface<CmntCase> {};

TEST_P(SkipCmnt, Block) {
  const CmntCase& c = GetParam();
  write("ctl", c.text);
  const int lun = open_in("ctl");
  CommentBlock block(10, 80);
  int n = -1;
  skipcmnt(lun, block, n);
  EXPECT_EQ(n, c.ncomments);
  for (size_t i = 0; i < c.stored.size(); ++i) {
    EXPECT_EQ(block.line[i + 1].substr(0, static_cast<size_t>(len_trim(block.line[i + 1]))), c.stored[i]);
  }
  std::string next;
  if (c.next) {
    ASSERT_TRUE(read_line(lun, next));
    EXPECT_EQ(next, c.next);
  } else {
    EXPECT_FALSE(read_line(lun, next));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkipCmnt,
    ::testing::Values(
        CmntCase{"title", "title\n  ! comment\n| bar\n2.5\n", 3, {"title", "! comment", "| bar"}, "2.5"},
        CmntCase{"entry_swallowed", "2.5\n3.5\n", 1, {"2.5"}, "3.5"},
        CmntCase{"blank_ends", "! c\n\nx\n", 1, {"! c"}, ""},
        CmntCase{"end_of_file", "", 0, {}, nullptr},
        CmntCase{"tab_before_bang", "!a\n\t!b\nv\n", 2, {"!a", "!b"}, "v"},
        CmntCase{"long_lines", "!" + std::string(119, 'c') + "\n", 1,
                 {"!" + std::string(79, 'c')}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Units, SkipCmntLongEntryReadAgainInFull) {
  const std::string entry(120, 'v');
  write("ctl", "!c\n" + entry + "\n");
  const int lun = open_in("ctl");
  CommentBlock block(2, 80);
  int n = 0;
  skipcmnt(lun, block, n);
  std::string line;
  ASSERT_TRUE(read_line(lun, line));
  EXPECT_EQ(line, entry);
}

TEST_F(Units, SkipCmntBeyondCapacityCountsButStoresNoMore) {
  write("ctl", "!1\n!2\n!3\n!4\nx\n");
  const int lun = open_in("ctl");
  CommentBlock block(2, 10);
  int n = 0;
  skipcmnt(lun, block, n);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(block.line.size(), 3u);
}

}  // namespace
}  // namespace qwl
