#include "layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "errors.h"
#include "lib_test_support.h"
#include "number_parse.h"
#include "units.h"

namespace qwl {
namespace {

struct FieldCase {
  const char* layout;
  float value;
  const char* text;
};

// One real written through a one-field layout.
class RealField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(RealField, WritesExactText) {
  const FieldCase& c = GetParam();
  EXPECT_EQ(format_rec(Layout(c.layout), {c.value}), c.text) << c.layout << " of " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RealField,
    ::testing::Values(
        FieldCase{"ES12.5", 0.0f, " 0.00000E+00"}, FieldCase{"ES12.5", -1.5f, "-1.50000E+00"},
        FieldCase{"ES11.5", 150.0f, "1.50000E+02"}, FieldCase{"ES11.5", 0.0f, "0.00000E+00"},
        FieldCase{"ES11.5", -1.5f, "***********"}, FieldCase{"ES11.5", -1.0e-20f, "***********"},
        FieldCase{"F5.2", 100.0f, "*****"}, FieldCase{"F6.2", 2.5f, "  2.50"}, FieldCase{"F5.2", 0.5f, " 0.50"},
        FieldCase{"F3.2", 0.5f, ".50"}, FieldCase{"F5.1", -12.25f, "-12.2"}, FieldCase{"F7.5", 2.5f, "2.50000"},
        FieldCase{"F7.5", 10.0f, "*******"}, FieldCase{"F12.7", 0.0f, "   0.0000000"},
        FieldCase{"F8.3", -0.0f, "   0.000"},
        // No decimals: the point is still written.
        FieldCase{"F5.0", 2.0f, "   2."}, FieldCase{"F5.0", 0.4f, "   0."}, FieldCase{"F3.0", -12.0f, "***"},
        FieldCase{"ES8.0", 300.0f, "  3.E+02"}, FieldCase{"1P, E9.0", -0.03f, "  -3.E-02"},
        // 1P makes E fields write like ES.
        FieldCase{"1P, E10.3", 0.25f, " 2.500E-01"}, FieldCase{"1PE10.3", 0.25f, " 2.500E-01"},
        FieldCase{"ES10.3", 0.25f, " 2.500E-01"}, FieldCase{"E10.3", 0.25f, " 0.250E+00"},
        FieldCase{"ES14.7E1", 0.5f, "  5.0000000E-1"}, FieldCase{"ES14.7E1", 1.0e-10f, "**************"},
        FieldCase{"ES14.7E1", 0.0f, "  0.0000000E+0"},
        // A carry raises the exponent.
        FieldCase{"ES12.5", 9.999999f, " 1.00000E+01"}, FieldCase{"ES11.4", -3.0e-5f, "-3.0000E-05"},
        // Rounding from the exact value of the 4-byte real: 0.1f is 0.100000001490116...
        FieldCase{"ES15.8", 0.1f, " 1.00000001E-01"}, FieldCase{"F4.1", 0.25f, " 0.2"},
        FieldCase{"ES10.3", std::numeric_limits<float>::quiet_NaN(), "       NaN"},
        FieldCase{"ES11.5", std::numeric_limits<float>::infinity(), "   Infinity"},
        FieldCase{"F4.0", -std::numeric_limits<float>::infinity(), "-Inf"}));

TEST(Layout, IntegersAndTexts) {
  EXPECT_EQ(format_rec(Layout("I2"), {100}), "**");
  EXPECT_EQ(format_rec(Layout("I5"), {-42}), "  -42");
  EXPECT_EQ(format_rec(Layout("1X, \" nskip = \", 1X, I3"), {5}), "  nskip =    5");
  EXPECT_EQ(format_rec(Layout("1X, \" nskip = \", 1X, I3"), {-1000}), "  nskip =  ***");
  EXPECT_EQ(format_rec(Layout("A4"), {"frequency"}), "freq");
  EXPECT_EQ(format_rec(Layout("A6"), {"ab"}), "    ab");
  EXPECT_EQ(format_rec(Layout("A, \"|\""), {"ab  "}), "ab  |");  // A writes the full declared length
  EXPECT_EQ(format_rec(Layout("'it''s', A"), {"!"}), "it's!");
}

TEST(Layout, ItemsRunningOutEndTheLine) {
  // Literals before the next value code are still written; nX and Tn add nothing.
  EXPECT_EQ(format_rec(Layout("\"a\", I3, \"b\", 1X, I3, 1X, I3"), {1}), "a  1b");
  EXPECT_EQ(format_rec(Layout("1X, A, 1X, I5, 2(1X, ES10.3)"), {"x", 7}), " x     7");
  EXPECT_EQ(format_rec(Layout("T10, I3"), {}), "");
  EXPECT_EQ(format_rec(Layout("\" only text\""), {}), " only text");
}

TEST(Layout, CodesRunningOutRevertToLastGroup) {
  std::vector<Item> items;
  for (int i = 1; i <= 48; ++i) items.emplace_back(i);
  std::string out;
  format_rec(out, Layout("8I10"), items);
  const auto lines = std::count(out.begin(), out.end(), '\n') + 1;
  EXPECT_EQ(lines, 6);
  EXPECT_EQ(out.substr(0, 80), "         1         2         3         4         5         6         7         8");
  // Reversion to the last top-level group, not to the start of the layout.
  EXPECT_EQ(format_rec(Layout("\"h\", 2(1X, I1)"), {1, 2, 3, 4, 5}), "h 1 2\n 3 4\n 5");
  EXPECT_EQ(format_rec(Layout("\"h\", 1X, 2I2"), {1, 2, 3}), "h  1 2\nh  3");
  // The scale stays in force on the lines written after reversion.
  EXPECT_EQ(format_rec(Layout("1P, 2(1X, E10.3)"), {1.0f, 2.0f, -3.0f}), "  1.000E+00  2.000E+00\n -3.000E+00");
}

TEST(Layout, TabsAndSlash) {
  // T may move left and right; skipped columns are blanks only when written beyond.
  EXPECT_EQ(format_rec(Layout("T4, \"ndepths = \", T14, I4, T20, \"nout = \", T34, I4"), {12, 3}),
            "   ndepths =   12  nout =           3");
  EXPECT_EQ(format_rec(Layout("T4, I5, 4(1X, 1P, E11.4)"), {1, -1.0f, 2.0f}),
            "       1 -1.0000E+00  2.0000E+00");
  EXPECT_EQ(format_rec(Layout("\" a = \", I2, /, \" b = \", F4.1"), {1, 2.0f}), " a =  1\n b =  2.0");
  EXPECT_EQ(format_rec(Layout("A, 5X"), {"x"}), "x");
  // $ after a slash leaves the empty line after it open.
  EXPECT_EQ(format_rec(Layout("\" a\", /, $"), {}), " a\n");
  EXPECT_EQ(format_rec(Layout("\" a\", $"), {}), " a");
}

using RecordWriterFile = InFolder;

// The message of the logic_error that `f` throws ("" when it throws none).
template <class F>
std::string refusal(F f) {
  try {
    f();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "";
}

TEST(Layout, FormatCellWritesIntoFixedText) {
  static const Layout es("ES11.5");
  std::string cell(11, '?');
  format_cell(cell, es, 2.5f);
  EXPECT_EQ(cell, "2.50000E+00");
  // A text narrower or wider than the field is refused, and left as it was.
  for (int width : {10, 12}) {
    std::string text(static_cast<size_t>(width), '?');
    EXPECT_EQ(refusal([&] { format_cell(text, es, 2.5f); }), "format_cell: field and cell widths differ") << width;
    EXPECT_EQ(text, std::string(static_cast<size_t>(width), '?'));
  }
}

// A cell item: the real written by its cell layout straight into the A field.
TEST(Layout, CellItemsFillTheirTextFields) {
  static const Layout row("3(1X, A11)");
  static const Layout es("ES11.5");
  EXPECT_EQ(format_rec(row, {Item::cell(es, 150.0f), "NA", Item::cell(es, -1.5f)}),
            " 1.50000E+02          NA ***********");
  EXPECT_EQ(format_rec(Layout("A, \"|\""), {Item::cell(es, 0.0f)}), "0.00000E+00|");  // A of its own width
  EXPECT_EQ(format_rec(Layout("A6"), {Item::cell(Layout("F6.2"), 2.5f)}), "  2.50");
  // Only a field of the cell's own width takes it, narrower or wider.
  for (const char* field : {"A10", "A12", "1X, A10", "A12, 1X"}) {
    EXPECT_EQ(refusal([&] { format_rec(Layout(field), {Item::cell(es, 1.0f)}); }),
              "cell layout and field widths differ")
        << field;
  }
  EXPECT_THROW(format_rec(row, {Item::cell(Layout("2ES11.5"), 1.0f)}), std::logic_error);    // not one field
  EXPECT_THROW(format_rec(Layout("ES11.5"), {Item::cell(es, 1.0f)}), std::logic_error);      // not in an A field
}

// A record refused in the middle leaves nothing behind: no part of it in the
// unit, nor in the next record written.
TEST_F(RecordWriterFile, ARefusedCellWritesNothing) {
  static const Layout es("ES11.5");
  static const Layout row("I2, 2(1X, A11)");
  int lun = 0;
  get_lun(lun);
  open_write(lun, "rows");
  EXPECT_THROW(write_rec(lun, row, {7, Item::cell(es, 1.0f), Item::cell(Layout("ES10.3"), 2.0f)}), std::logic_error);
  write_rec(lun, row, {8, Item::cell(es, 3.0f), "NA"});
  close_unit(lun);
  EXPECT_EQ(read("rows"), " 8 3.00000E+00          NA\n");
  EXPECT_THROW(format_rec(row, {7, Item::cell(es, 1.0f), Item::cell(Layout("ES10.3"), 2.0f)}), std::logic_error);
  EXPECT_EQ(format_rec(row, {8, "NA"}), " 8          NA");
}

// Groups nest up to 16 deep, and each level repeats what it holds; a 17th
// level is refused for that reason.  Groups side by side are no nesting.
TEST(Layout, GroupsNestSixteenDeep) {
  auto nested = [](int depth, const std::string& inner) {
    std::string s = inner;
    for (int i = 0; i < depth; ++i) s = (i == 0 ? "2(" : "(") + s + ")";
    return s;
  };
  EXPECT_EQ(format_rec(Layout(nested(16, "I2")), {1, 2, 3}), " 1 2\n 3");
  EXPECT_EQ(refusal([&] { Layout{nested(17, "I2")}; }),
            "layout \"" + nested(17, "I2") + "\": groups nested too deeply");
  std::string deep = "I1";
  for (int i = 0; i < 16; ++i) deep = (i < 13 ? "2(" : "(") + deep + ")";
  const std::vector<Item> ones(8192, Item(1));
  std::string line;
  format_rec(line, Layout(deep), ones);
  EXPECT_EQ(line, std::string(8192, '1'));  // 2 to the 13th fields, within the line's 10000 columns
  std::string side_by_side;
  for (int i = 0; i < 40; ++i) side_by_side += "(I1), ";
  EXPECT_EQ(format_rec(Layout(side_by_side + "(I1)"), {1, 2, 3}), "123");
}

// A group whose pass adds no field does the same on every pass after the
// one that leaves position and scale as they were: the deepest such nests
// are prepared at once, with what their passes leave in force.
TEST(Layout, GroupsWithoutFieldsLeaveWhatOnePassLeaves) {
  struct Case {
    const char* layout;
    Item item;
    const char* text;
  };
  const Case cases[] = {
      {"10000(10000(10000(1P))), E10.3", 0.25f, " 2.500E-01"},
      {"1P, 10000(10000(10000(0P, 1P, 0P))), E10.3", 0.25f, " 0.250E+00"},
      {"10000(10000(10000(T5))), I2", 7, "     7"},
      {"10000(10000(10000(0X, T3, 3X))), I2", 7, "      7"},
      {"10000(10000(10000())), I1", 7, "7"},
      {"\"x\", 10000(10000(10000(1P))), 2(1X, E10.3)", 0.25f, "x  2.500E-01"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_rec(Layout(c.layout), {c.item}), c.text) << c.layout;
  }
  std::string deep = "1P";
  for (int i = 0; i < 16; ++i) deep = "10000(" + deep + ")";
  EXPECT_EQ(format_rec(Layout(deep + ", E10.3"), {0.25f}), " 2.500E-01");
}

// Codes that run out revert to the last top-level group even when it holds
// nothing: writing goes on with an empty line, and reading with the next
// line until the file ends.
TEST(Layout, RevertingToAnEmptyGroup) {
  EXPECT_EQ(format_rec(Layout("I1, ()"), {1, 2}), "1\n");
  EXPECT_EQ(format_rec(Layout("\"a\", I1, (), \"b\""), {1, 2}), "a1b\nb");
  TextSource src("1", "t", 1);
  int a = 0, b = 0;
  EXPECT_FALSE(read_rec(src, Layout("I1, ()"), {&a, &b}, true));
  EXPECT_EQ(a, 1);
}

// Columns after a text of its own length count from its end; T counts from
// the start of the line again, and a field written over earlier ones replaces
// their columns.
TEST(Layout, ColumnsAfterATextOfItsOwnLength) {
  EXPECT_EQ(format_rec(Layout("A, 2X, I2, T3, I2"), {"abcdef", 7, 5}), "ab 5ef   7");
  EXPECT_EQ(format_rec(Layout("A, A, 1X, I1"), {"ab", "cde", 4}), "abcde 4");
  // A literal's columns are passed over on input, as on output: a line reads back.
  float x = 0;
  const std::string written = format_rec(Layout("\" x = \", F5.1"), {2.5f});
  TextSource lit(written, "t", 1);
  read_rec(lit, Layout("\" x = \", F5.1"), {&x});
  EXPECT_EQ(x, 2.5f);
  TextSource src("name   12", "t", 1);
  std::string s(4, ' ');
  int i = 0;
  read_rec(src, Layout("A, 3X, I2"), {&s, &i});
  EXPECT_EQ(s, "name");
  EXPECT_EQ(i, 12);
}

// Records gathered in one buffer come out as the same lines as one write per
// record, in large pieces; what is left goes out at flush or at the end.
TEST_F(RecordWriterFile, WritesTheSameLinesAsWriteRec) {
  static const Layout row("1X, I3, 1X, ES10.3");
  static const Layout two("\" a = \", I2, /, \" b = \", F4.1");
  static const Layout open_line("\" prompt: \", $");
  int lun = 0;
  get_lun(lun);
  open_write(lun, "direct");
  for (int i = 0; i < 3000; ++i) write_rec(lun, row, {i, static_cast<float>(i) * 0.5f});
  write_rec(lun, two, {1, 2.0f});
  write_rec(lun, open_line, {});
  write_rec(lun, row, {1, 1.0f});
  close_unit(lun);
  get_lun(lun);
  open_write(lun, "buffered");
  {
    RecordWriter out(lun);
    for (int i = 0; i < 3000; ++i) out.write(row, {i, static_cast<float>(i) * 0.5f});
    out.write(two, {1, 2.0f});
    out.flush();
    out.write(open_line, {});
    out.write(row, {1, 1.0f});
  }
  close_unit(lun);
  EXPECT_EQ(read("buffered"), read("direct"));
  EXPECT_EQ(read("direct").substr(0, 32), "   0  0.000E+00\n   1  5.000E-01\n");
  EXPECT_NE(read("direct").find("\n a =  1\n b =  2.0\n prompt:    1  1.000E+00\n"), std::string::npos);
}

TEST(Layout, MalformedLayoutIsAProgrammingError) {
  EXPECT_THROW(Layout("2(I3"), std::logic_error);
  EXPECT_THROW(Layout("Q5"), std::logic_error);
  EXPECT_THROW(Layout("F5"), std::logic_error);
  EXPECT_THROW(format_rec(Layout("I5"), {1.0f}), std::logic_error);
}

// Numbers the writer cannot hold are refused when the layout is made.
TEST(Layout, RefusesWhatTheWriterCannotHold) {
  const std::string deep = std::string(17, '(') + "I1" + std::string(17, ')');
  for (const std::string& bad : std::vector<std::string>{"E40.29E40", "ES12.3E10", "ES12.3E0", "99999999999X", "10001X", "T10001", "T99999999999",
        "10001(I1)", "0(I1)", "0I5", "10001I1", "I0", "F0.0", "ES1001.5", "F10.1001", "A1001", "2P, E10.3",
        "E5.0", "2(E5.0)", "1P, 2(E5.0, 0P)", "1P, 2(E9.0), 0P", "10000X, I1", "2(5000X), I1",
        "11(10000(/))", "10000(10000(1X)/)", "10000((P, 10000(1P, 1X), ////))", deep}) {
    EXPECT_THROW(Layout{bad}, std::logic_error) << bad;
  }
  // The limits themselves are held.
  for (const char* good : {"9999X, I1", "T10000, I1", "10000(I1)", "9000(10(I1)/)", "100(5000(1X)/)", "1P, E9.0, P", "ES1000.990", "F1000.999", "A1000",
                           "ES23.10E9", "1P, E5.0", "1P, 2(E5.0)"}) {
    EXPECT_NO_THROW(Layout{good}) << good;
  }
  EXPECT_EQ(format_rec(Layout("1P, E6.0"), {2.0f}), "2.E+00");
  EXPECT_EQ(format_rec(Layout("ES23.10E9"), {2.0f}), "2.0000000000E+000000000");
}

// Wide fields get every digit of the exact value, as printf gives it.
TEST(Layout, WideFieldsHoldEveryDigit) {
  const float third = 1.0f / 3.0f;
  char ref[2048];
  std::snprintf(ref, sizeof ref, "%70.60E", static_cast<double>(third));
  EXPECT_EQ(format_rec(Layout("ES70.60"), {third}), ref);
  std::snprintf(ref, sizeof ref, "%1000.990E", -static_cast<double>(std::numeric_limits<float>::max()));
  EXPECT_EQ(format_rec(Layout("ES1000.990"), {-std::numeric_limits<float>::max()}), ref);
  std::snprintf(ref, sizeof ref, "%1000.950f", -static_cast<double>(std::numeric_limits<float>::max()));
  EXPECT_EQ(format_rec(Layout("F1000.950"), {-std::numeric_limits<float>::max()}), ref);
}

TEST(ParseNumbers, RealForms) {
  using F = NumberForm;
  struct Case {
    const char* text;
    int implied;
    NumberForm form;
    float value;
  };
  const float fmax = std::numeric_limits<float>::max();
  const float dmin = std::numeric_limits<float>::denorm_min();
  const Case cases[] = {
      {"1.5", 0, F::ok, 1.5f},        {"-2", 0, F::ok, -2.0f},         {"+.5", 0, F::ok, 0.5f},
      {"1.0E+02", 0, F::ok, 100.0f},  {"1.0d2", 0, F::ok, 100.0f},     {"1.0-2", 0, F::ok, 0.01f},
      {"2.5e-1", 0, F::ok, 0.25f},    {"12345", 3, F::ok, 12.345f},    {"1.2345", 3, F::ok, 1.2345f},
      {"15E1", 1, F::ok, 15.0f},      {"0.3", 0, F::ok, 0.3f},         {"-0", 0, F::ok, -0.0f},
      {"NA", 0, F::not_a_number, 0},  {"1.2.3", 0, F::not_a_number, 0}, {"1.0E", 0, F::not_a_number, 0},
      {"-", 0, F::not_a_number, 0},   {"***", 0, F::not_a_number, 0},  {"1e+", 0, F::not_a_number, 0},
      {"1E5X", 0, F::not_a_number, 0},
      // Beyond the largest float: out of range, however it is written.
      {"1e39", 0, F::out_of_range, 0},       {"1e400", 0, F::out_of_range, 0},
      {"-1e99", 0, F::out_of_range, 0},      {"1e99999999999", 0, F::out_of_range, 0},
      {"3.40282357e38", 0, F::out_of_range, 0},  // past the midpoint to 2^128
      {"340282356779733661637539395458142568448", 0, F::out_of_range, 0},
      {"3.4028235e38", 0, F::ok, fmax},      {"340282356779733661637539395458142568447", 0, F::ok, fmax},
      // Below the smallest float: the nearest float, 0 or subnormal.
      {"1e-99", 0, F::ok, 0.0f},             {"-1e-400", 0, F::ok, -0.0f},
      {"1e-99999999999", 0, F::ok, 0.0f},    {"0e99999999999", 0, F::ok, 0.0f},
      {"7e-46", 0, F::ok, 0.0f},             {"8e-46", 0, F::ok, dmin},
      {"1.4e-45", 0, F::ok, dmin},           {"1e-40", 0, F::ok, 1e-40f},
  };
  for (const Case& c : cases) {
    float v = -7.0f;
    EXPECT_EQ(parse_real(c.text, c.implied, v), c.form) << c.text;
    if (c.form == F::ok) {
      EXPECT_EQ(v, c.value) << c.text;
      EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
    }
  }
  int i = 0;
  EXPECT_TRUE(parse_int("-12", i));
  EXPECT_EQ(i, -12);
  EXPECT_FALSE(parse_int("1.0", i));
  EXPECT_FALSE(parse_int("99999999999", i));
}

TEST(ParseNumbers, ManyDigitsReadAtTheirValue) {
  float v = 0;
  // 0.000...01 with 100 zeros after the point: 1e-101, below every float.
  EXPECT_EQ(parse_real("0." + std::string(100, '0') + "1", 0, v), NumberForm::ok);
  EXPECT_EQ(v, 0.0f);
  // 0.1 written with 200 digits, and 1 written as 1000...0E-199.
  EXPECT_EQ(parse_real("0.1" + std::string(199, '0'), 0, v), NumberForm::ok);
  EXPECT_EQ(v, 0.1f);
  EXPECT_EQ(parse_real("1" + std::string(199, '0') + "E-199", 0, v), NumberForm::ok);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(parse_real(std::string(90, '9'), 0, v), NumberForm::out_of_range);
  // The midpoint between 1 and the next float, 1 + 2^-24, goes to the even 1;
  // a 1 in the 177th digit behind it tips it up.
  const std::string mid = "1.000000059604644775390625";
  EXPECT_EQ(parse_real(mid, 0, v), NumberForm::ok);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(parse_real(mid + std::string(150, '0') + "1", 0, v), NumberForm::ok);
  EXPECT_EQ(v, std::nextafter(1.0f, 2.0f));
  EXPECT_EQ(parse_real(mid + std::string(150, '0'), 0, v), NumberForm::ok);
  EXPECT_EQ(v, 1.0f);
}

using ReadFixedFile = InFolder;

TEST(ReadFixed, FieldsByColumn) {
  // Columns of a qwlcalc line 4: T23, E10.3, T34, E10.3, T81, F6.1
  std::string line = " source vel & dens =   6.000E+02  2.500E+00 angle-of-incidence at source level =   0.0";
  TextSource src(line, "x.qwl", 4);
  float v = 0, d = 0, a = 9;
  read_rec(src, Layout("T23, E10.3, T34, E10.3, T81, F6.1"), {&v, &d, &a});
  EXPECT_EQ(v, 600.0f);
  EXPECT_EQ(d, 2.5f);
  EXPECT_EQ(a, 0.0f);
  // Blanks ignored, all blank reads 0, implied decimals without a point.
  TextSource src2(" 1 2      300", "y", 1);
  int i = 0;
  float f = 1, g = 0;
  read_rec(src2, Layout("I4, F3.1, F7.1"), {&i, &f, &g});
  EXPECT_EQ(i, 12);
  EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(g, 30.0f);
}

TEST_F(ReadFixedFile, GroupsRepeatAndRevertOnTheNextLine) {
  // 2(I3) is repeated on the first line, then read again from the second.
  write("g", " 1  2  3 99\n  4  5  6\n");
  const int lun = open_in("g");
  int a = 0, b = 0, c = 0, d = 0, e = 0;
  read_rec(lun, Layout("I2, 2(I3)"), {&a, &b, &c, &d, &e});
  EXPECT_EQ((std::vector<int>{a, b, c, d, e}), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(read_rec(lun, Layout("I2"), {&a}, true));  // the rest of the second line is dropped
}

TEST(ReadFixed, NotANumberNamesFileLineAndColumns) {
  TextSource src("         NA", "site.qwl", 9);
  float v = 0;
  try {
    read_rec(src, Layout("1X, ES11.5"), {&v});
    FAIL() << "no error";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "site.qwl");
    EXPECT_EQ(e.line(), 9);
    EXPECT_EQ(e.expected(), "a real number in columns 2-12");
    EXPECT_EQ(e.found(), "\"NA\"");
  }
}

TEST(ReadFixed, OutOfRangeRealIsAnInputError) {
  TextSource src(" 1.00000E+99", "site.qwl", 9);
  float v = 0;
  try {
    read_rec(src, Layout("1X, ES11.5"), {&v});
    FAIL() << "no error";
  } catch (const InputError& e) {
    EXPECT_EQ(e.line(), 9);
    EXPECT_EQ(e.expected(), "a real number of magnitude at most 3.4028235E+38 in columns 2-12");
    EXPECT_EQ(e.found(), "\"1.00000E+99\"");
  }
  TextSource tiny(" 1.00000E-99", "site.qwl", 10);
  v = 5;
  read_rec(tiny, Layout("1X, ES11.5"), {&v});
  EXPECT_EQ(v, 0.0f);
}

TEST(ReadFixed, TextFields) {
  std::string s(5, ' ');
  TextSource src("abcdefgh", "t", 1);
  read_rec(src, Layout("2X, A"), {&s});
  EXPECT_EQ(s, "cdefg");
  std::string s3(3, ' ');
  TextSource src2("abcdef", "t", 1);
  read_rec(src2, Layout("A5"), {&s3});
  EXPECT_EQ(s3, "cde");  // a text shorter than the field takes the rightmost characters
  std::string s4(4, ' ');
  TextSource src3("xabcde", "t", 1);
  read_rec(src3, Layout("1X, A6"), {&s4});
  EXPECT_EQ(s4, "cde ");  // the columns beyond the line end are blanks
  std::string s10(10, ' ');
  TextSource src4("abcdefgh", "t", 1);
  read_rec(src4, Layout("A6"), {&s10});
  EXPECT_EQ(s10, "abcdef    ");  // a longer text is padded
}

}  // namespace
}  // namespace qwl
