/*
 * Runs the column reader on small model texts and checks three stages in turn: which rows are kept
 * and what ended them, what the console says about that end, and how a depth column becomes point
 * depths. The fixture writes each text to m.vel, reads it through ColumnRows until next() fails,
 * and hands back the rows with their RowsEnd. That RowsEnd then goes to report_rows_end, so the
 * console tests cover the reader and the report together. point_depths is tested apart from them,
 * on arrays built in the test.
 */
#include "column_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "lib_test_support.h"

namespace qwl {
namespace {

class ColumnLayout : public InFolder {
 protected:
  struct Read {
    std::vector<float> vel;    // the velocities of the rows kept
    std::vector<long> line;    // and the lines where they began
    RowsEnd end;
  };
  // Reads `text` as rows of `ncol` values, the velocity in column 2.
  Read rows_of(const std::string& text, ZeroVelocity zero, int ncol = 2) {
    write("m.vel", text);
    const int lun = open_in("m.vel");
    // Columns are counted from 1, hence the extra element; after a successful next() the velocity
    // of the row is in dum[2].
    float dum[MCOLS + 1] = {};
    ColumnRows rows(source(lun), ncol, 2, dum, zero);
    Read r;
    while (rows.next()) {
      r.vel.push_back(dum[2]);
      r.line.push_back(rows.line());
    }
    // Taken only after next() has returned false, since the reason for the end is what the loop
    // ran into.
    r.end = rows.end();
    close_unit(lun);
    return r;
  }
  // The console after report_rows_end for `text`; `ok` what it returned.
  std::string report(const std::string& text, ZeroVelocity zero, bool& ok, int ncol = 2) {
    const Read r = rows_of(text, zero, ncol);
    console("");
    // The mark is set after the rows have been read, so the substring returned holds nothing but
    // what report_rows_end wrote.
    const size_t before = console_output().size();
    ok = report_rows_end("m.vel", r.end, static_cast<int>(r.vel.size()));
    return console_output().substr(before);
  }
};

using Kind = RowsEnd::Kind;

TEST_F(ColumnLayout, WhatEndsTheRows) {
  struct Case {
    const char* what;
    const char* text;
    ZeroVelocity zero;
    std::vector<float> vel;
    Kind kind;
    long line;
    const char* found;
    bool lines_follow;
  };
  // The two settings differ only at velocity 0, which gives Kind::end_marker under the first and
  // Kind::velocity under the second. A negative velocity gives Kind::velocity under either, and
  // lines_follow stays false for these ends even where rows come after them.
  const ZeroVelocity marker = ZeroVelocity::end_marker, ends = ZeroVelocity::ends_rows;
  const Case cases[] = {
      {"end of the file", "0 200\n10 300\n\n", marker, {200, 300}, Kind::end_of_file, 0, "", false},
      {"end of the file in a row", "0 200\n\n10\n", marker, {200}, Kind::end_of_file, 3, "10", false},
      {"a typo", "4.3 130\n7.6 17S.0\n11.6 145\n", marker, {130}, Kind::not_numbers, 2, "7.6 17S.0", true},
      {"a note after the rows", "0 200\n10 300\n  end of model  \n", marker, {200, 300}, Kind::not_numbers, 3,
       "end of model", false},
      {"blank lines after a note", "0 200\nend\n \t\n\n", marker, {200}, Kind::not_numbers, 2, "end", false},
      {"a comment after a note", "0 200\nend\n\n! by hand\n", marker, {200}, Kind::not_numbers, 2, "end", true},
      {"a row over two lines", "0 200\n10\n\nx\n20 300\n", marker, {200}, Kind::not_numbers, 2, "10 x", true},
      {"velocity 0 as a marker", "0 200\n10 0\n20 400\n", marker, {200}, Kind::end_marker, 2, "10 0", false},
      {"velocity 0 ends the rows", "0 200\n10 0\n20 400\n", ends, {200}, Kind::velocity, 2, "10 0", false},
      {"velocity -0 as a marker", "0 200\n10 -0\n", marker, {200}, Kind::end_marker, 2, "10 -0", false},
      {"negative velocity", "0 200\n10 -999.9\n", marker, {200}, Kind::velocity, 2, "10 -999.9", false},
      {"no row", "depth,vs\n0,200\n", ends, {}, Kind::not_numbers, 1, "depth,vs", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read r = rows_of(c.text, c.zero);
    EXPECT_EQ(r.vel, c.vel);
    EXPECT_EQ(r.end.kind, c.kind);
    EXPECT_EQ(r.end.line, c.line);
    EXPECT_EQ(r.end.found, c.found);
    EXPECT_EQ(r.end.lines_follow, c.lines_follow);
  }
  // The velocity that stopped the rows is kept in the end, where the report can quote it, and is
  // not among the rows.
  EXPECT_EQ(rows_of("0 200\n10 -3\n", ZeroVelocity::ends_rows).end.vel, -3.0f);
}

// A row is where its first non-blank line is, also when it reads on.
TEST_F(ColumnLayout, TheLineOfARowIsWhereItBegins) {
  const Read r = rows_of("\n0 200 1\n\n10\n300 2\n", ZeroVelocity::end_marker, 3);
  EXPECT_EQ(r.line, (std::vector<long>{2, 4}));
  EXPECT_EQ(r.vel, (std::vector<float>{200, 300}));
}

// False is expected only where no row was kept and the end was text or the end of the file. A
// velocity of 0 or below in the first row still gives true, with "0 rows read" in the notice if
// there is one. A note after the rows is quiet unless something other than blank lines follows it.
TEST_F(ColumnLayout, NoticeAndReportAfterTheRows) {
  struct Case {
    const char* what;
    const char* text;
    ZeroVelocity zero;
    bool ok;
    const char* console;
  };
  const ZeroVelocity marker = ZeroVelocity::end_marker, ends = ZeroVelocity::ends_rows;
  const Case cases[] = {
      {"end of the file: quiet", "0 200\n10 300\n", marker, true, ""},
      {"a typo mid-profile", "4.3 130\n7.6 17S.0\n11.6 145\n33.18 260\n", marker, true,
       " NOTE: model file m.vel, line 2: the rows end at \"7.6 17S.0\", which is not a row of numbers; 1 row read\n"},
      {"a note at the end: quiet", "0 200\n10 300\nend of model\n\n", marker, true, ""},
      {"a note and a comment after it", "0 200\n10 300\nend of model\n! checked\n", marker, true,
       " NOTE: model file m.vel, line 3: the rows end at \"end of model\", which is not a row of numbers; 2 rows "
       "read\n"},
      {"velocity 0 marker: quiet", "0 200\n10 300\n0 0\n", marker, true, ""},
      {"velocity 0 where it is no marker", "0 200\n10 300\n0 0\n", ends, true,
       " NOTE: model file m.vel, line 3: the rows end at a velocity of 0, which is not above 0; 2 rows read\n"},
      {"a slab model file's marker", "0 200\n10 300\n20 -999.9\n30 -999.9\n", marker, true,
       " NOTE: model file m.vel, line 3: the rows end at a velocity of -999.9, which is not above 0; 2 rows read\n"},
      {"negative velocity in the first row", "0 -5\n10 300\n", marker, true,
       " NOTE: model file m.vel, line 1: the rows end at a velocity of -5, which is not above 0; 0 rows read\n"},
      {"velocity 0 in the first row: quiet", "0 0\n10 300\n", marker, true, ""},
      {"a CSV table with text in its first column", "\nlayer,vs\nA,200\n", ends, false,
       " ******* MODEL FILE m.vel, line 2: expected at least one row of numbers, found \"layer,vs\" *******\n"
       " Skipping to next file\n"},
      {"an empty file", "\n\n", marker, false,
       " ******* MODEL FILE m.vel: expected at least one row of numbers, found none *******\n"
       " Skipping to next file\n"},
      {"a part of a row only", "5\n", marker, false,
       " ******* MODEL FILE m.vel, line 1: expected at least one row of numbers, found \"5\" *******\n"
       " Skipping to next file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts as the opposite of the expected value, so the check below cannot pass on a value that
    // was never set.
    bool ok = !c.ok;
    EXPECT_EQ(report(c.text, c.zero, ok), c.console);
    EXPECT_EQ(ok, c.ok);
  }
}

TEST_F(ColumnLayout, PointDepthsAndDepthsThatGoBackUp) {
  struct Case {
    const char* what;
    std::vector<float> depth_in;
    DepthColumn column;
    std::vector<float> depth;  // empty: refused
    const char* message;
  };
  // Points come out as they went in, while each layer gives two depths, its top and its bottom.
  // Thicknesses are summed first: 5, 10, 0, 20 become bottoms 5, 15, 15, 35, and so the pairs 0 5,
  // 5 15, 15 15, 15 35. Equal depths are accepted; only a step back up is refused, and a negative
  // thickness is reported as the bottom it leads to, 5 + 7 - 4 = 8.
  const Case cases[] = {
      {"points", {0, 10, 10, 30}, DepthColumn::points, {0, 10, 10, 30}, ""},
      {"bottoms", {5, 15, 15, 35}, DepthColumn::d2b, {0, 5, 5, 15, 15, 15, 15, 35}, ""},
      {"thicknesses", {5, 10, 0, 20}, DepthColumn::thk, {0, 5, 5, 15, 15, 15, 15, 35}, ""},
      {"a point above the one before", {0, 10, 8}, DepthColumn::points, {},
       "line 13: expected a depth at least 10 in row 3, found 8"},
      {"a bottom above the one above", {5, 12, 8}, DepthColumn::d2b, {},
       "line 13: expected a layer bottom at least as deep as the one above (12) in row 3, found 8"},
      {"a negative first bottom", {-5, 12}, DepthColumn::d2b, {},
       "line 11: expected a layer bottom at least as deep as the one above (0) in row 1, found -5"},
      {"a negative thickness", {5, 7, -4}, DepthColumn::thk, {},
       "line 13: expected a layer bottom at least as deep as the one above (12) in row 3, found 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = static_cast<int>(c.depth_in.size());
    // Element 0 is a filler because rows count from 1. The output has room for two depths per row,
    // so four rows need nine elements.
    std::vector<float> depth_in{0}, depth(2 * c.depth_in.size() + 1, -1);
    depth_in.insert(depth_in.end(), c.depth_in.begin(), c.depth_in.end());
    std::vector<long> line_in{0};
    for (int k = 1; k <= n; ++k) line_in.push_back(10 + k);
    console("");
    const size_t before = console_output().size();
    const bool ok = point_depths("m.vel", depth_in.data(), line_in.data(), n, c.column, "row", depth.data());
    EXPECT_EQ(ok, !c.depth.empty());
    if (ok) {
      EXPECT_EQ(std::vector<float>(depth.begin() + 1, depth.begin() + 1 + static_cast<long>(c.depth.size())), c.depth);
      EXPECT_EQ(console_output().substr(before), "");
    } else {
      EXPECT_EQ(console_output().substr(before), std::string(" ******* MODEL FILE m.vel, ") + c.message +
                                      " *******\n Skipping to next file\n");
    }
  }
}

}  // namespace
}  // namespace qwl
