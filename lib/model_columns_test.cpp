/*
 * Runs small model texts through the reading and building steps and compares points, console text
 * and errors with exact expected values. The fixture writes the text to m.vel, reads it into a
 * ModelRows and builds from those rows, so a test changes the settings first, then calls read,
 * then build with the kind that read returned. Rows, model and captured console output live for
 * the whole test and carry over from one read to the next. The later tests cover the size limits
 * and the column entry of the control file.
 */
#include "model_columns.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "errors.h"
#include "lib_test_support.h"
#include "text.h"
#include "velocity.h"

namespace qwl {
namespace {

// Fixture holding the settings and the buffers that the steps share. Its defaults describe a
// two-column file with layer bottoms as depths, and a nonzero dens_ref_in that keeps the density
// routine out of the source density until a test sets it to 0. rows and model are on the heap and
// are reused by repeated calls within a test.
class ModelColumns : public InFolder {
 protected:
  ModelColumns() : cmnts(200, 100), rows(std::make_unique<ModelRows>()), model(std::make_unique<piecewise_continuous_model>()) {
    s.ncol = 2;
    s.icol_dh = 1;
    s.icol_vel = 2;
    s.type_of_depth.assign("D2B");
    s.units_c.assign("MPS");
    s.vel_ref = 600;
    s.dens_ref_in = 2.5f;
  }

  // Reads `text` as the model file m.vel; returns the kind.
  char read(const std::string& text) {
    write("m.vel", text);
    // Redirects the console before reading, so that notices and the kind warning land in the
    // captured output.
    console("");
    read_model_rows("m.vel", s, cmnts, *rows);
    // The kind needs a first row, so a file without one gives '?' instead.
    return rows->nentries >= 1 ? decide_model_kind("m.vel", *rows) : '?';
  }
  // Needs a preceding read. On success it sets ndepths, which depths() and vels() use as their
  // length.
  ModelBuild build(char kind) {
    return build_model_points("m.vel", s, *rows, kind, *model, ndepths, nlayers, dens_ref);
  }
  // Drops the unused element 0 and returns points 1..ndepths.
  std::vector<float> depths() const { return {model->depth.begin() + 1, model->depth.begin() + 1 + ndepths}; }
  std::vector<float> vels() const { return {model->vel.begin() + 1, model->vel.begin() + 1 + ndepths}; }

  ModelColumnSettings s;
  CommentBlock cmnts;
  std::unique_ptr<ModelRows> rows;
  std::unique_ptr<piecewise_continuous_model> model;
  int ndepths = 0, nlayers = 0;
  float dens_ref = 0;
};

// The leading line break is the empty console line written ahead of the warning.
const std::string kWarning =
    "\n   Assuming the model in file m.vel to be PIECEWISE CONTINUOUS; if not, stop program using ctl-brk, modify "
    "input file, and start again. \n";

TEST_F(ModelColumns, PiecewiseContinuousRowsAndWarning) {
  EXPECT_EQ(read("0 200\n10 400\n30 600\n"), 'N');
  EXPECT_EQ(console_output(), kWarning);
  EXPECT_EQ(model_point_count(*rows, 'N'), 3);
  ASSERT_EQ(build('N'), ModelBuild::ok);
  EXPECT_EQ(ndepths, 3);
  EXPECT_EQ(depths(), (std::vector<float>{0, 10, 30}));
  EXPECT_EQ(vels(), (std::vector<float>{200, 400, 600}));
  EXPECT_EQ(dens_ref, 2.5f);
}

TEST_F(ModelColumns, LayersByDepthToBottomOrThickness) {
  struct Case {
    const char* type_of_depth;
    std::vector<float> depth;
  };
  // The same rows are read both ways: as bottoms 5, 15, 35, or as thicknesses that add up to 5, 5
  // + 15 = 20 and 20 + 35 = 55.
  for (const Case& c : {Case{"D2B", {0, 5, 5, 15, 15, 35}}, Case{"THK", {0, 5, 5, 20, 20, 55}}}) {
    s.type_of_depth.assign(c.type_of_depth);
    EXPECT_EQ(read("5 200\n15 400\n35 600\n"), 'Y');
    EXPECT_EQ(console_output(), "");  // no warning for layers
    EXPECT_EQ(model_point_count(*rows, 'Y'), 6);
    ASSERT_EQ(build('Y'), ModelBuild::ok);
    EXPECT_EQ(nlayers, 3);
    EXPECT_EQ(depths(), c.depth) << c.type_of_depth;
    EXPECT_EQ(vels(), (std::vector<float>{200, 200, 400, 400, 600, 600}));
  }
}

TEST_F(ModelColumns, InvalidTypeOfDepthWritesTwoLinesAndMakesNoPoint) {
  s.type_of_depth.assign("DEPTH");
  read("5 200\n15 400\n");
  // A marker value that would be overwritten if the failed build wrote a first point.
  model->depth[1] = -7;
  EXPECT_EQ(build('Y'), ModelBuild::bad_type_of_depth);
  EXPECT_EQ(console_output(), "  type_of_depth = DEPTH\n  which is not a legal value; QUITTING\n");
  EXPECT_EQ(model->depth[1], -7.0f);
  // A piecewise-continuous model never looks at it.
  EXPECT_EQ(read("0 200\n15 400\n"), 'N');
  EXPECT_EQ(build('N'), ModelBuild::ok);
}

TEST_F(ModelColumns, RowsEnd) {
  struct Case {
    const char* what;
    const char* text;
    int nentries;
  };
  // In the last case a row continues on the next line to get its two values: 0 and 200 form row 1
  // and the 10 is dropped. The 300 then finds no partner before the end of the file and is not
  // counted.
  for (const Case& c : {Case{"velocity 0 ends the rows, uncounted", "0 200\n10 0\n20 400\n", 1},
                        Case{"so does a negative velocity", "0 200\n10 300\n20 -999.9\n30 400\n", 2},
                        Case{"text after the rows", "0 200\n10 300\nend of model\n20 400\n", 2},
                        Case{"NA token", "0 200\nNA 300\n", 1},
                        Case{"header not skipped", "depth vel\n0 200\n", 0},
                        Case{"more than ncol values: rest dropped", "0 200 7 8\n10 300\n", 2},
                        Case{"fewer than ncol values: shifted", "0\n200 10\n300\n", 1}}) {
    read(c.text);
    EXPECT_EQ(rows->nentries, c.nentries) << c.what;
  }
  // Read once more to show that the velocity of row 1 really came from the second line.
  read("0\n200 10\n300\n");
  EXPECT_EQ(rows->vel_in[1], 200.0f);
}

// Each point keeps the line of its row, for the report of a depth that goes
// back up; such a model makes no model and is rejected.
TEST_F(ModelColumns, DepthsThatGoBackUpAreRejectedWithTheirLine) {
  s.type_of_depth.assign("THK");
  EXPECT_EQ(read("5 200\n\n10 300\n-20 400\n"), 'Y');
  EXPECT_EQ(rows->line_in[2], 3);
  // console_output returns everything captured since the test began, so the text present before
  // the build is cut off by its length.
  const size_t before = console_output().size();
  EXPECT_EQ(build('Y'), ModelBuild::rejected);
  EXPECT_EQ(console_output().substr(before),
            " ******* MODEL FILE m.vel, line 4: expected a layer bottom at least as deep as the one above (15) in row 3,"
            " found -5 *******\n Skipping to next file\n");
}

TEST_F(ModelColumns, HeaderLinesByNskip) {
  s.nskip = 2;
  read("title\ncolumns\n0 200\n10 300\n");
  EXPECT_EQ(rows->nentries, 2);
  // -3: one comment block (its first line whatever it holds, then "!" and "|"
  // lines), then two more lines.
  s.nskip = -3;
  // The block takes the title and the two marked lines, and |-3| - 1 = 2 more lines follow, which
  // leaves the two rows.
  read("title\n! a\n| b\nline 1\nline 2\n0 200\n10 300\n");
  EXPECT_EQ(rows->nentries, 2);
  EXPECT_EQ(rows->depth_in[1], 0.0f);
  // The end of the file inside the header lines is an input error.
  s.nskip = 5;
  write("m.vel", "0 200\n");
  EXPECT_THROW(read_model_rows("m.vel", s, cmnts, *rows), InputError);
}

TEST_F(ModelColumns, QFromModelInvertedAboveOne) {
  s.ncol = 3;
  s.icol_q = 3;
  s.q_from_model = true;
  // Covers both sides of the limit: 20 becomes 1/20 = 0.05, while 0.05, exactly 1 and -0.1 are
  // kept.
  read("0 200 20\n10 300 0.05\n20 400 1\n30 500 -0.1\n");
  ASSERT_EQ(build('N'), ModelBuild::ok);
  EXPECT_EQ(model->qi[1], 0.05f);
  EXPECT_EQ(model->qi[2], 0.05f);
  EXPECT_EQ(model->qi[3], 1.0f);
  EXPECT_EQ(model->qi[4], -0.1f);
  // The third column is still in the file and within ncol, but its values must now be ignored in
  // favour of 0.
  s.q_from_model = false;
  read("0 200 20\n10 300 0.05\n");
  ASSERT_EQ(build('N'), ModelBuild::ok);
  EXPECT_EQ(model->qi[1], 0.0f);
}

TEST_F(ModelColumns, DensitiesFilled) {
  s.ncol = 3;
  s.icol_dens = 3;
  s.dens_from_model = true;
  std::string units = "MPS";
  float dd_dv = 0;
  // Calls the routine with the same arguments as the code under test, so the results can be
  // compared exactly without writing a computed density into the test.
  const float computed300 = density(300.0f, false, 0, 0, 0, 0, dd_dv, units);
  struct Case {
    float dens_default;
    float expected;
  };
  // A nonzero default wins over the routine; with a default of 0 the routine's value for velocity
  // 300 is expected.
  for (const Case c : {Case{1.8f, 1.8f}, Case{0.0f, computed300}}) {
    s.dens_default = c.dens_default;
    s.type_of_depth.assign("THK");
    read("5 300 0\n10 400 -2\n");  // layered: both points of layer 1 get the filled density
    ASSERT_EQ(build('Y'), ModelBuild::ok);
    EXPECT_EQ(model->dens[1], c.expected);
    EXPECT_EQ(model->dens[2], c.expected);
    EXPECT_EQ(model->dens[3], -2.0f);  // any other density is kept
  }
  // Without densities from the file every point is filled.
  s.dens_from_model = false;
  s.dens_default = 0;
  // The 2.2 in the file must not appear in the model, since the density column is switched off.
  read("0 300 2.2\n10 300 2.2\n");
  ASSERT_EQ(build('N'), ModelBuild::ok);
  EXPECT_EQ(model->dens[1], computed300);
  // Source density computed from vel_ref when dens_ref_in is 0.
  s.dens_ref_in = 0;
  // Builds again from the rows already read, because the source density depends on the settings
  // and not on the file.
  ASSERT_EQ(build('N'), ModelBuild::ok);
  EXPECT_EQ(dens_ref, density(600.0f, false, 0, 0, 0, 0, dd_dv, units));
}

TEST_F(ModelColumns, RowBufferKeepsValuesForNullValues) {
  s.ncol = 3;
  s.icol_dens = 3;
  s.dens_from_model = true;
  // The commas leave the third value of row 2 null, so the buffer still holds the 1.7 of row 1.
  read("0 200 1.7\n10 300,,\n");
  EXPECT_EQ(rows->dens_in[2], 1.7f);
}

TEST_F(ModelColumns, SizeChecks) {
  console("");
  EXPECT_TRUE(model_size_ok("m.vel", 2));
  // 9999 is MDEPTHS written out; this and the 10000 below pin both sides of the upper limit.
  EXPECT_TRUE(model_size_ok("m.vel", 9999));
  EXPECT_FALSE(model_size_ok("m.vel", 1));
  EXPECT_FALSE(model_size_ok("m.vel", 10000));
  const std::string out = console_output();
  EXPECT_NE(out.find(" ******* MODEL FILE m.vel: expected 2 to 9999 depth points, found 1 *******\n"
                     " Skipping to next file\n"),
            std::string::npos);
  // Rows beyond the capacity are counted, not kept.
  std::string text;
  // Depths start at 0, which makes the model piecewise continuous with one point per row. The
  // count of 10005 is above MLAYR, so the last rows are counted without being stored.
  for (int i = 0; i < 10005; ++i) text += std::to_string(i) + " 300\n";
  read(text);
  EXPECT_EQ(rows->nentries, 10005);
  EXPECT_EQ(model_point_count(*rows, 'N'), 10005);
  // The build must stop on the count before it indexes rows that were not kept.
  EXPECT_THROW(build('N'), InputError);
}

// The column entry is refused as an input error naming the control file and
// the entry's line; the message lists the columns that are read.
TEST_F(ModelColumns, ColumnChecks) {
  ControlFile ctl(Program::qwlrun);
  open_control(ctl, "! columns\n4 1 2 3 4\n");
  ctl.numbers({&s.ncol});
  struct Case {
    int ncol, icol_dh, icol_vel, icol_dens, icol_q;
    bool dens, q;
    const char* expected;  // nullptr: accepted
    const char* found;
  };
  // The cases with zeros show that a column number is not checked while its switch is off. A
  // refusal lists the numbers of the columns in use, including those within range, and Q moves up
  // in the list when density is not read.
  const Case cases[] = {
      {4, 1, 2, 3, 4, true, true, nullptr, ""},
      {2, 1, 2, 0, 0, false, false, nullptr, ""},
      {10, 1, 10, 0, 0, false, false, nullptr, ""},
      {0, 1, 2, 0, 0, false, false, "ncol, the numbers per model row, from 1 to 10", "0"},
      {11, 1, 2, 0, 0, false, false, "ncol, the numbers per model row, from 1 to 10", "11"},
      {2, 3, 2, 0, 0, false, false, "icol_dh and icol_vel from 1 to ncol = 2", "3 and 2"},
      {3, 1, 2, 4, 0, true, false, "icol_dh, icol_vel and icol_dens from 1 to ncol = 3", "1, 2 and 4"},
      {3, 1, 2, 3, 4, true, true, "icol_dh, icol_vel, icol_dens and icol_q from 1 to ncol = 3", "1, 2, 3 and 4"},
      {3, 1, 2, 0, 4, false, true, "icol_dh, icol_vel and icol_q from 1 to ncol = 3", "1, 2 and 4"},
  };
  for (const Case& c : cases) {
    s.ncol = c.ncol;
    s.icol_dh = c.icol_dh;
    s.icol_vel = c.icol_vel;
    s.icol_dens = c.icol_dens;
    s.icol_q = c.icol_q;
    s.dens_from_model = c.dens;
    s.q_from_model = c.q;
    if (!c.expected) {
      EXPECT_NO_THROW(check_model_columns(ctl, s)) << c.ncol << " " << c.icol_dh;
      continue;
    }
    try {
      check_model_columns(ctl, s);
      // Reached only when the check returns normally, so a missing refusal fails the test instead
      // of passing unnoticed.
      ADD_FAILURE() << "accepted: " << c.expected;
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "c.ctl");
      EXPECT_EQ(e.line(), 2);
      EXPECT_EQ(e.expected(), c.expected);
      EXPECT_EQ(e.found(), c.found);
    }
  }
}

}  // namespace
}  // namespace qwl
