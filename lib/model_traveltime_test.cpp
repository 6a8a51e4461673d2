/*
 * Feeds small model texts to read_tt_model and compares the resulting points, velocities, travel
 * times and messages with values worked out by hand. Most tests are tables of cases run through a
 * fixture that writes the text to a file, opens a debug unit, calls the reader and keeps the model
 * for inspection. Two tests go around that path: one drives read_model_entries with a control
 * file, the other calls build_tt_model and the travel-time function with points in memory.
 * Expected line numbers count lines of the literal texts, so adding a line to a text moves them.
 */
#include "model_traveltime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "errors.h"
#include "lib_test_support.h"

namespace qwl {
namespace {

// The model, the comment block and the debug unit number last for a whole test, so successive
// reads in one test share them. A refused read may leave the points of an earlier one in the
// model; look at it after a true return.
class TTModelReading : public InFolder {
 protected:
  // Reads `text` as a model file with the controls; returns what the reader returned.
  bool read_model(const std::string& text, const TTModelControls& c) {
    // The same file name is used for each read, and the expected messages quote it.
    write("model.txt", text);
    get_lun(nu_debug_);
    open_write(nu_debug_, "debug.out");
    const bool ok = read_tt_model("model.txt", c, block_, nu_debug_, *m_);
    // Counts on the reader's unit having the number just below the debug unit's, which is why the
    // debug unit is taken first.
    EXPECT_FALSE(unit_is_open(nu_debug_ - 1)) << "the model file left open";
    // An exception from the reader skips this close, so the tests that expect one call
    // close_all_units() themselves.
    close_unit(nu_debug_);
    return ok;
  }
  // Element [0] is unused: the copy runs from [1] to [ndepths_model], and the vectors compared in
  // the tests are therefore numbered from 0.
  std::vector<float> depths() const { return std::vector<float>(m_->depth_model + 1, m_->depth_model + 1 + m_->ndepths_model); }
  std::vector<float> vels() const { return std::vector<float>(m_->vel_model + 1, m_->vel_model + 1 + m_->ndepths_model); }
  std::vector<float> tts() const { return std::vector<float>(m_->tt_model + 1, m_->tt_model + 1 + m_->ndepths_model); }

  static TTModelControls columns(const char* type_of_depth = "D2B", int nskip = 0) {
    TTModelControls c;
    // Any format other than 1 means the column layout. The fields not set here keep their
    // defaults: no velocity log, and a vel1 of 0.
    c.vel_file_format = 2;
    c.type_of_depth.assign(type_of_depth);
    c.nskip = nskip;
    c.ncol = 2;
    c.icol_dh = 1;
    c.icol_vel = 2;
    return c;
  }

  CommentBlock block_{50, 80};
  int nu_debug_ = 0;
  // Held on the heap because its three arrays have MLAYR + 1 floats each.
  std::unique_ptr<TTModel> m_ = std::make_unique<TTModel>();
};

// Must match the warning in read_tt_model character for character, the blank at its end included.
const char* const kWarning =
    "   Assuming the model to be PIECEWISE CONTINUOUS; if not, stop program using ctl-brk, modify input file, and "
    "start again. ";

TEST_F(TTModelReading, KindPointsAndTravelTimes) {
  struct Case {
    const char* name;
    const char* text;
    const char* type_of_depth;
    std::vector<float> depth, vel, tt;
    float thk_max;
  };
  // The layers 0 to 5 at 200 and 5 to 12 at 350 take 5/200 = 0.025, then 7/350 = 0.02 more, which
  // gives 0.045 at the bottom. In the gradient the slope is (200 - 100)/10 = 10, so the time is
  // ln(2)/10. In the steps case the two points at depth 10 share the time 0.1, since no depth lies
  // between them. The piecewise cases stand last because console output can carry over from one
  // read to the next, and an earlier warning would then be found in a layered case.
  const Case cases[] = {
      {"layers by D2B", "5 200\n12 350\n", "D2B", {0, 5, 5, 12}, {200, 200, 350, 350}, {0, 0.025f, 0.025f, 0.045f}, 7},
      {"layers by THK", "5 200\n7 350\n", "THK", {0, 5, 5, 12}, {200, 200, 350, 350}, {0, 0.025f, 0.025f, 0.045f}, 7},
      {"negative depths in the column layout are absolute", "-5 200\n-12 350\n", "D2B", {0, 5, 5, 12},
       {200, 200, 350, 350}, {0, 0.025f, 0.025f, 0.045f}, 7},
      {"first depth 0.001 is layered", "0.001 100\n", "D2B", {0, 0.001f}, {100, 100}, {0, 0.00001f}, 0.001f},
      {"gradient", "0 100\n10 200\n", "bad keyword is not looked at", {0, 10}, {100, 200},
       {0, static_cast<float>(std::log(2.0) / 10)}, 10},
      {"steps", "0 100\n10 100\n10 200\n20 200\n", "", {0, 10, 10, 20}, {100, 100, 200, 200}, {0, 0.1f, 0.1f, 0.15f},
       10},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    console("");
    ASSERT_TRUE(read_model(k.text, columns(k.type_of_depth)));
    EXPECT_EQ(depths(), k.depth);
    EXPECT_EQ(vels(), k.vel);
    ASSERT_EQ(tts().size(), k.tt.size());
    // The tolerance is absolute for small times and relative for large ones, leaving room for the
    // rounding of each float step.
    for (size_t i = 0; i < k.tt.size(); ++i) EXPECT_NEAR(tts()[i], k.tt[i], 2e-7f * (1 + k.tt[i])) << i;
    EXPECT_FLOAT_EQ(m_->thk_max, k.thk_max);
    // The vector starts at 0, so depth[1] is the second point. In these cases a text that starts
    // with "0 " marks a piecewise model; "0.001" does not match and has to stay silent.
    const bool piecewise = k.depth[1] == 0.0f || std::string(k.text).starts_with("0 ");
    EXPECT_EQ(console_output().find(kWarning) != std::string::npos, piecewise);
  }
}

TEST_F(TTModelReading, ColumnLayoutEchoesRowsAndSkipsItsHeader) {
  console("");
  TTModelControls c = columns("D2B", -1);
  // Depth comes from the third number and velocity from the first, so the rows below also show
  // that the column numbers are obeyed.
  c.ncol = 3;
  c.icol_dh = 3;
  c.icol_vel = 1;
  // A comment block: the title whatever it holds, then "!" and "|" lines;
  // "x" is not a number: the rows end before it, so there is no row at all.
  EXPECT_FALSE(read_model("title 1 2 3\n ! note\n| more\n200 x 5\n", c));
  EXPECT_NE(console_output().find("MODEL FILE model.txt"), std::string::npos);

  console("");
  // A row takes missing numbers from the next line and drops the rest of its last line.
  ASSERT_TRUE(read_model("title\n! note\n200 9\n5\n350 9 -12 77\n", c));
  // Row 1 is 200 9 and the 5 from the next line; row 2 is 350 9 -12, its 77 dropped. With the sign
  // of the depth removed, the layer bottoms are 5 and 12.
  EXPECT_EQ(depths(), (std::vector<float>{0, 5, 5, 12}));
  EXPECT_EQ(vels(), (std::vector<float>{200, 200, 350, 350}));
  // The skip report of the first read comes directly before the echoed rows: output runs on across
  // the two reads, and the second one writes nothing but its echo.
  EXPECT_TRUE(console_output().ends_with("Skipping to next file\n  5 200\n  12 350\n"));
  EXPECT_EQ(read("debug.out"), "  5 200\n  12 350\n");
}

TEST_F(TTModelReading, VelocityLogBecomesLayers) {
  struct Case {
    float vel1;
    const char* type_of_depth;
    std::vector<float> depth, vel;
  };
  // Bottoms lie midway between measurements at 1, 2 and 3: 0.5, 1.5, 2.5, and 3.5 by extending
  // half a step past the last. Three measurements thus give four layers, the first two both at 150
  // unless vel1 replaces the top one. As thicknesses the same numbers add up to 0.5, 2, 4.5 and 8.
  const Case cases[] = {
      {0, "D2B", {0, 0.5f, 0.5f, 1.5f, 1.5f, 2.5f, 2.5f, 3.5f}, {150, 150, 150, 150, 200, 200, 250, 250}},
      {100, "D2B", {0, 0.5f, 0.5f, 1.5f, 1.5f, 2.5f, 2.5f, 3.5f}, {100, 100, 150, 150, 200, 200, 250, 250}},
      // With THK the converted depths are summed as thicknesses.
      {0, "THK", {0, 0.5f, 0.5f, 2.0f, 2.0f, 4.5f, 4.5f, 8.0f}, {150, 150, 150, 150, 200, 200, 250, 250}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.vel1);
    console("");
    TTModelControls c = columns(k.type_of_depth);
    c.susp_log = true;
    c.vel1 = k.vel1;
    ASSERT_TRUE(read_model("1 150\n2 200\n3 250\n", c));
    EXPECT_EQ(depths(), k.depth);
    EXPECT_EQ(vels(), k.vel);
  }
  // First measured depth 0: piecewise (decided before the conversion), first depth negative.
  console("");
  TTModelControls c = columns();
  c.susp_log = true;
  ASSERT_TRUE(read_model("0 150\n2 200\n", c));
  // The first depth is 0 - 0.5 * (2 - 0) = -1, then the midpoint 1, then 2 + 1 = 3. They are taken
  // as points, so there are three and not two per layer.
  EXPECT_EQ(depths(), (std::vector<float>{-1, 1, 3}));
  EXPECT_NE(console_output().find(kWarning), std::string::npos);
}

TEST_F(TTModelReading, LayerListingsOfBothPrograms) {
  struct Case {
    const char* name;
    LayerListing listing;
    const char* text;
  };
  // The second tzprof row of the first case is spread over two lines, with 7 as its eighth number
  // and 350 as its tenth. The first slabfit case has a comma between numbers and text after the
  // last one needed. The depths 5 and 7 are thicknesses here, hence the bottoms 5 and 12.
  const Case cases[] = {
      {"tzprof, count after =", LayerListing::tzprof,
       "1\n2\n3\n4\n5\n6\n  nlay = 2\nh\nh\n1 2 3 4 5 6 7 5 9 200\n1 2 3 4 5 6 7\n7 9 350\n"},
      {"tzprof, no =", LayerListing::tzprof, "1\n2\n3\n4\n5\n6\n2\nh\nh\n1 2 3 4 5 6 7 5 9 200\n1 2 3 4 5 6 7 7 9 350\n"},
      {"slabfit, count after =", LayerListing::slabfit, "1\n2\n3\n4\n5\nlayers = 2\nh\nh\n5 200\n7, 350 extra\n"},
      {"slabfit, no =", LayerListing::slabfit, "1\n2\n3\n4\n5\n 2\nh\nh\n5 200\n7 350\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    console("");
    TTModelControls c = columns("THK");
    c.vel_file_format = 1;
    c.listing = k.listing;
    ASSERT_TRUE(read_model(k.text, c));
    EXPECT_EQ(depths(), (std::vector<float>{0, 5, 5, 12}));
    EXPECT_EQ(vels(), (std::vector<float>{200, 200, 350, 350}));
    // A single count line for each case shows that debug.out is started afresh by each read.
    EXPECT_EQ(read("debug.out"), "  nlay_in =       2\n");
    EXPECT_EQ(console_output(), "") << "no echo of listing rows";
  }
  // A listing takes its depths as they stand: a negative thickness puts the
  // first bottom above the surface, and the model is refused.
  console("");
  TTModelControls c = columns("THK");
  c.vel_file_format = 1;
  c.listing = LayerListing::slabfit;
  EXPECT_FALSE(read_model("1\n2\n3\n4\n5\n2\nh\nh\n-5 200\n7 350\n", c));
  EXPECT_NE(console_output().find("line 9: expected a layer bottom at least as deep as the one above (0) in row 1, found -5"),
            std::string::npos);
}

TEST_F(TTModelReading, ModelsOutsideTheLimitsAreRefusedWithTheirLine) {
  struct Case {
    const char* name;
    const char* text;
    bool susp_log;
    const char* message;
  };
  const Case cases[] = {
      {"no readable row", "x y\n", false, "model.txt, line 1: expected at least one row of numbers, found \"x y\""},
      {"no line at all", "", false, "model.txt: expected at least one row of numbers, found none"},
      {"a single depth point", "0 100\n", false, "model.txt: expected at least two depth points, found one"},
      {"a log of one measurement", "1 100\n", true,
       "model.txt, line 1: expected a velocity log of at least two measurements, found one"},
      {"a single depth point above a negative velocity", "0 100\n10 -3\n", false,
       "model.txt: expected at least two depth points, found one"},
      {"no row above a velocity of 0", "0 0\n10 100\n", false,
       "model.txt: expected at least two depth points, found none"},
      {"decreasing depths, piecewise", "0 100\n10 200\n\n8 300\n", false,
       "model.txt, line 4: expected a depth at least 10 in row 3, found 8"},
      {"decreasing bottoms, layered", "5 100\n12 200\n8 300\n", false,
       "model.txt, line 3: expected a layer bottom at least as deep as the one above (12) in row 3, found 8"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    console("");
    TTModelControls c = columns();
    c.susp_log = k.susp_log;
    EXPECT_FALSE(read_model(k.text, c));
    const std::string out = console_output();
    // The closing asterisks are part of the search, so extra text after the expected message fails
    // the test.
    EXPECT_NE(out.find(std::string(" ******* MODEL FILE ") + k.message + " *******\n Skipping to next file\n"),
              std::string::npos)
        << out;
  }
}

// The rows end at the first velocity of 0 or less, with the notice, in a
// column layout, a layer listing and a velocity log alike; the rows above it
// are the model.
TEST_F(TTModelReading, RowsEndAtTheFirstVelocityOfZeroOrLess) {
  struct Case {
    const char* name;
    int vel_file_format;
    bool susp_log;
    const char* text;
    std::vector<float> depth, vel;
    const char* notice;
  };
  const Case cases[] = {
      {"column layout, velocity 0", 2, false, "5 200\n12 0\n20 300\n", {0, 5}, {200, 200},
       "line 2: the rows end at a velocity of 0, which is not above 0; 1 row read"},
      {"column layout, a slab model file's marker", 2, false, "5 200\n12 350\n20 -999.9\n30 -999.9\n",
       {0, 5, 5, 12}, {200, 200, 350, 350},
       "line 3: the rows end at a velocity of -999.9, which is not above 0; 2 rows read"},
      {"layer listing", 1, false, "1\n2\n3\n4\n5\nn = 3\nh\nh\n5 200\n12 350\n20 -1\n", {0, 5, 5, 12},
       {200, 200, 350, 350}, "line 11: the rows end at a velocity of -1, which is not above 0; 2 rows read"},
      {"velocity log", 2, true, "1 150\n2 200\n3 -250\n", {0, 0.5f, 0.5f, 1.5f, 1.5f, 2.5f}, {150, 150, 150, 150, 200, 200},
       "line 3: the rows end at a velocity of -250, which is not above 0; 2 rows read"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    console("");
    TTModelControls c = columns();
    c.vel_file_format = k.vel_file_format;
    // Has an effect in the layer-listing case alone; the column layout does not look at it.
    c.listing = LayerListing::slabfit;
    c.susp_log = k.susp_log;
    ASSERT_TRUE(read_model(k.text, c));
    EXPECT_EQ(depths(), k.depth);
    EXPECT_EQ(vels(), k.vel);
    EXPECT_NE(console_output().find(" NOTE: model file model.txt, " + std::string(k.notice) + "\n"), std::string::npos)
        << console_output();
  }
}

TEST_F(TTModelReading, MoreRowsThanTheCapacityAreRefused) {
  std::string text;
  for (int i = 1; i <= MLAYR + 1; ++i) text += std::to_string(i) + " 100\n";
  console("");
  TTModelControls c = columns();
  EXPECT_FALSE(read_model(text, c));
  // The capacities are spelled out in these two messages, so a change of MLAYR needs new text
  // here.
  EXPECT_NE(console_output().find("expected at most 10000 rows"), std::string::npos);
  // 5001 layers would need 10002 points.
  text.clear();
  for (int i = 1; i <= MLAYR / 2 + 1; ++i) text += std::to_string(i) + " 100\n";
  console("");
  // These rows fit the reader's limit of MLAYR rows; the refusal comes later, from build_tt_model,
  // which needs two points per layer.
  EXPECT_FALSE(read_model(text, c));
  EXPECT_NE(console_output().find("expected at most 5000 layers, found 5001 layers"), std::string::npos);
}

TEST_F(TTModelReading, LayerListingCountErrorsAreInputErrors) {
  TTModelControls c = columns();
  c.vel_file_format = 1;
  c.listing = LayerListing::slabfit;
  struct Case {
    const char* text;
    long line;
  };
  const Case cases[] = {
      {"1\n2\n3\n4\n5\nn = many\nh\nh\n", 6},
      {"1\n2\n3\n4\n5\nn =\nh\nh\n", 6},
      {"1\n2\n3\n4\n5\nn = 3\nh\nh\n5 100\n7 200\n", 11},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    console("");
    try {
      read_model(k.text, c);
      ADD_FAILURE() << "no input error";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "model.txt");
      EXPECT_EQ(e.line(), k.line);
    }
    // The exception left the debug unit open; it has to be closed before the next case opens the
    // file again.
    close_all_units();
  }
}

TEST_F(TTModelReading, InvalidTypeOfDepthStopsAtTheFirstLayeredModel) {
  // The whole keyword is compared, so D2BX does not pass as D2B.
  for (const char* tod : {"D2BX", ""}) {
    SCOPED_TRACE(tod);
    console("");
    EXPECT_THROW(read_model("5 200\n", columns(tod)), RunStopped);
    // The echoed row comes first because the keyword is looked at after the rows have been read.
    EXPECT_TRUE(console_output().ends_with("  5 200\n  type_of_depth = " + std::string(tod) +
                                           "\n  which is not a legal value; QUITTING\n"));
    close_all_units();
  }
}

// The column entry is refused, naming its line, when a column layout could
// not be read by it; a layer listing has rows of its own and is not checked.
TEST_F(TTModelReading, ColumnEntriesNoRowCanHaveAreRefused) {
  struct Case {
    int vel_file_format, ncol, icol_dh, icol_vel;
    bool ok;
  };
  // Ten columns are the most accepted, and a column number must lie from 1 to ncol. The last case
  // has values a column layout would refuse, but its format is 1.
  const Case cases[] = {{2, 2, 1, 2, true},   {2, 10, 10, 1, true}, {2, 11, 1, 2, false}, {2, 0, 1, 1, false},
                        {2, 3, 4, 1, false}, {2, 3, 1, 0, false},  {1, 11, 0, 0, true}};
  for (const Case& k : cases) {
    const std::string text = "! format\n" + std::to_string(k.vel_file_format) + "\n! log\nN\n! vel1\n0\n! tod\nD2B\n" +
                             "! nskip\n0\n! columns\n" + std::to_string(k.ncol) + " " + std::to_string(k.icol_dh) +
                             " " + std::to_string(k.icol_vel) + "\n! units\nMPS\n";
    ControlFile ctl(Program::tzprof);
    open_control(ctl, text);
    get_lun(nu_debug_);
    // read_model_entries writes its trace line before it reaches the columns, so the unit must be
    // open even where a refusal is expected.
    open_write(nu_debug_, "debug.out");
    TTModelControls c;
    if (k.ok) {
      EXPECT_NO_THROW(read_model_entries(ctl, nu_debug_, c)) << k.ncol << " " << k.icol_dh;
    } else {
      try {
        read_model_entries(ctl, nu_debug_, c);
        ADD_FAILURE() << "accepted " << k.ncol << " " << k.icol_dh << " " << k.icol_vel;
      } catch (const InputError& e) {
        EXPECT_EQ(e.file(), "c.ctl");
        EXPECT_EQ(e.line(), 12);
      }
    }
    close_unit(nu_debug_);
  }
}

TEST(TravelTime, PiecewiseLayeredAndBelowTheBottom) {
  struct Model {
    std::vector<float> d, v;
  };
  auto tt_of = [](const Model& md, float depth, float vhs) {
    TTModel m;
    m.ndepths_model = static_cast<int>(md.d.size());
    for (int k = 1; k <= m.ndepths_model; ++k) {
      m.depth_model[k] = md.d[k - 1];
      m.vel_model[k] = md.v[k - 1];
    }
    std::vector<float> din(md.d.size() + 1), vin(md.v.size() + 1);
    std::vector<long> ln(md.d.size() + 1, 0);
    for (size_t k = 0; k < md.d.size(); ++k) {
      din[k + 1] = md.d[k];
      vin[k + 1] = md.v[k];
    }
    EXPECT_TRUE(build_tt_model(din.data(), vin.data(), ln.data(), m.ndepths_model, DepthColumn::points, "row", "t", m));
    return tt_for_piecewise_continuous_model(depth, m.depth_model, m.vel_model, m.tt_model, m.ndepths_model, vhs);
  };
  const Model gradient{{0, 10}, {100, 200}};
  const Model steps{{0, 10, 10, 20}, {100, 100, 200, 200}};
  const Model layered{{0, 5, 5, 12}, {200, 200, 350, 350}};
  // A fall to the smallest float above 0: the rounded slope of the line
  // reaches below 0 at the bottom, whose own velocity is taken there.
  const Model fall{{0, 10}, {1, 1e-45f}};
  // A step of 1e-45 m from 1 to 10 m/s: its slope overflows a float.
  const Model thin{{0, 1e-45f}, {1, 10}};
  struct Case {
    const char* name;
    const Model* m;
    float depth, vhs;
    double tt;
  };
  // Inside the gradient the velocity at 5 is 150, hence ln(1.5)/10. Below the step the time is 0.1
  // + 5/200 = 0.125. Below the last point the depth left over is divided by the half-space
  // velocity as given, so -999.9 takes 10/999.9 off the 0.045 of the bottom.
  const Case cases[] = {
      {"surface", &gradient, 0, 500, 0},
      {"inside a gradient", &gradient, 5, 500, std::log(1.5) / 10},
      {"last point", &gradient, 10, 500, std::log(2.0) / 10},
      {"10 below the last point", &gradient, 20, 500, std::log(2.0) / 10 + 0.02},
      {"at a step", &steps, 10, 500, 0.1},
      {"below a step", &steps, 15, 500, 0.125},
      {"half-way down a layer", &layered, 8.5, 500, 0.025 + 3.5 / 350},
      {"below with a negative half-space velocity", &layered, 22, -999.9f, 0.045 - 10 / 999.9},
      {"last point of a fall to a subnormal velocity", &fall, 10, 500,
       10 / (1 - 1e-45) * -std::log(static_cast<double>(1e-45f))},
      {"last point of a step too thin for its slope", &thin, 1e-45f, 500, 0},
  };
  for (const Case& k : cases) {
    // The relative part matters for the fall, whose time is about 1033 and where neighbouring
    // floats are about 1e-4 apart.
    EXPECT_NEAR(tt_of(*k.m, k.depth, k.vhs), k.tt, 3e-7 * (1 + k.tt)) << k.name;
  }
}

}  // namespace
}  // namespace qwl
