// gainquot run on hand-made qwlcalc files (both row forms) in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "layout.h"
#include "program_runner.h"

namespace {

using qwltest::run_program;
using qwltest::TempDir;

// The two values a test sets in a data row. The 18-number form carries them as numbers 15 and 18,
// the 28-cell form as cells 16 and 17.
struct Row {
  float freq, amp;
};

// Line 6 of a qwlcalc file: the layer count in columns 34-37 and the
// model-bottom frequency in columns 146-155.
std::string line6(int ndepths, int nout, float fbot) {
  // The T codes fix the columns whatever the length of the text between them. The long text starts
  // at column 40 and ends at 143, so the frequency at 146 does not overwrite it.
  static const qwl::Layout l6(
      "T4, \"ndepths = \", T14, I4, T20, \"nout = \", T34, I4, T40, \" minimum frequency for the model (the "
      "quarter wavelength frequency for the bottom of the input model) = \", T146, ES10.3");
  return qwl::format_rec(l6, {ndepths, nout, fbot});
}

std::string head_lines(int nout, float fbot) {
  return " model file: m.vel nentries =      3\n line 2\n line 3\n line 4\n line 5\n" + line6(3, nout, fbot) +
         "\n  Velocity units: MPS Slowness units: ms/m\n   titles\n";
}

// Rows of 18 free-format numbers, each over two lines, with extra values after the 18th.
std::string qwlcalc18(float fbot, const std::vector<Row>& rows, int count = -1) {
  // A negative count stands for the true number of rows. Another value lets the head promise more
  // than the file holds, as with a count of 5 over the four rows of kRef.
  std::string s = head_lines(count < 0 ? static_cast<int>(rows.size()) : count, fbot);
  for (const Row& r : rows) {
    // Ten numbers end the first line, so the reader must go on to the next to find 11 to 18, and
    // the commas mixed with blanks test the free format. The trailing 99 and 98 must be passed
    // over, or they would be taken for the start of the next row.
    s += " 1 2 3 4 5 6 7 8 9 10\n 11,12, 13 14 " + std::to_string(r.freq) + " 16 17 " + std::to_string(r.amp) +
         " 99 98\n";
  }
  return s;
}

// Rows of 28 cells as qwlrun writes them: NA in cells 1-4 and 21-23 (a model
// of fewer depth points than layers), the average angle in cell 15 and the
// kappa in cell 18.
std::string qwlcalc28(float fbot, const std::vector<Row>& rows) {
  static const qwl::Layout es("ES11.5");
  std::string s = head_lines(static_cast<int>(rows.size()), fbot);
  // The cell is given its 11 characters before format_cell is called on it; with the blank put
  // before it, a cell takes 12 characters of the row.
  std::string cell(11, ' ');
  for (const Row& r : rows) {
    for (int k = 1; k <= 28; ++k) {
      if (k <= 4 || (k >= 21 && k <= 23)) {
        cell = "         NA";
      } else {
        const float v = k == 16 ? r.freq : k == 17 ? r.amp : k == 15 ? 0.0f : k == 18 ? 0.035f : 1.0f * k;
        qwl::format_cell(cell, es, v);
      }
      s += " " + cell;
    }
    s += "\n";
  }
  return s;
}

// Builds the control file in the order log, table, denominator, numerators, with STOP ending the
// list. An empty list puts STOP straight after its heading, which leaves a table of the
// denominator alone.
std::string control(const std::string& ref, const std::vector<std::string>& list) {
  std::string s = "! log\ngq.log\n! table\ngq.out\n! denominator\n" + ref + "\n! numerator files\n";
  for (const auto& f : list) s += f + "\n";
  return s + "STOP\n";
}

// Frequencies fall from row to row, as the cut-off at the model bottom expects, and the simple
// values give quotients that can be checked by hand.
const std::vector<Row> kRef = {{8.0f, 1.5f}, {4.0f, 2.0f}, {2.0f, 3.0f}, {1.0f, 4.0f}};

std::vector<std::string> table(const TempDir& dir) { return dir.lines("gq.out"); }

std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

TEST(Gainquot, OnlyStopAndModelBottomCutOff) {
  // Rows 8, 4, 2, 1 with a model-bottom frequency of 2.0: 2 is written, 1 is not.
  for (bool cells28 : {false, true}) {
    TempDir dir;
    dir.write("ref.qwl", cells28 ? qwlcalc28(2.0f, kRef) : qwlcalc18(2.0f, kRef));
    dir.write("gainquot.ctl", control("ref.qwl", {}));
    // The bare newline answers the prompt for a control file name and so takes the default,
    // gainquot.ctl.
    auto r = run_program(EXE_PATH, dir.path(), "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(table(dir), (std::vector<std::string>{"!Name of denominator file: ", "!   ref.qwl",
                                                    "!Name of numerator files: ", "       freq ref.qw_amp",
                                                    "  8.000E+00  1.500E+00", "  4.000E+00  2.000E+00",
                                                    "  2.000E+00  3.000E+00"}));
    // The log gives the count from the file, 4, while the table stops after three rows because 1
    // lies below the bottom of 2.
    EXPECT_EQ(dir.lines("gq.log"), (std::vector<std::string>{" nfreq_ref =      4"}));
    EXPECT_NE(r.out.find("\n   Enter name of control file (cr=gainquot.ctl; ctl-brk to quit): "), std::string::npos);
    EXPECT_NE(r.out.find(" nfreq, freq, amp =  3 2 3\n"), std::string::npos) << r.out;
  }
}

TEST(Gainquot, AscendingRowsBelowTheBottomGiveNoRows) {
  TempDir dir;
  dir.write("ref.qwl", qwlcalc18(2.0f, {{1.0f, 1.0f}, {4.0f, 1.0f}}));
  dir.write("gainquot.ctl", control("ref.qwl", {}));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The first row, 1, is already below the bottom of 2 and ends the table there, so the row for 4
  // is not written although it lies above. The four lines left are the headings.
  EXPECT_EQ(table(dir).size(), 4u);
}

TEST(Gainquot, NumeratorsOfBothRowFormsAndTheirCells) {
  TempDir dir;
  dir.write("ref.qwl", qwlcalc18(2.0f, kRef));
  // Its own bottom at 4.0: blank cells in the row for 2, above the denominator's bottom.
  dir.write("site1.qwl", qwlcalc28(4.0f, {{8.0f, 3.0f}, {4.0f, 3.0f}, {2.0f, 6.0f}, {1.0f, 8.0f}}));
  // Fewer rows than the denominator: blank cells beyond its own two rows.
  dir.write("ab", qwlcalc18(1.0f, {{8.0f, 0.75f}, {4.0f, 1.0f}}));
  dir.write("gainquot.ctl", control("ref.qwl", {"site1.qwl", "ab"}));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Column labels keep the first six characters of the file name, and short ones are padded to 10.
  // Quotients are numerator over denominator: 0.75 / 1.5 gives 0.5. In the row for 2 both files
  // are blank, site1.qwl through its own bottom and ab for want of rows, hence 2 files x 2 cells x
  // 11 characters = 44.
  EXPECT_EQ(table(dir),
            (std::vector<std::string>{
                "!Name of denominator file: ", "!   ref.qwl", "!Name of numerator files: ", "!   site1.qwl",
                "!   ab", "       freq ref.qw_amp site1._amp site1._rat ab_amp     ab_rat    ",
                "  8.000E+00  1.500E+00  3.000E+00  2.000E+00  7.500E-01  5.000E-01",
                "  4.000E+00  2.000E+00  3.000E+00  1.500E+00  1.000E+00  5.000E-01",
                "  2.000E+00  3.000E+00" + blanks(44)}));
  EXPECT_NE(r.out.find(" Finished with file: site1.qwl\n"), std::string::npos);
  EXPECT_NE(r.out.find(" Finished with file: ab\n"), std::string::npos);
  const auto log = dir.lines("gq.log");
  ASSERT_GE(log.size(), 7u);
  EXPECT_EQ(log[1], "");
  EXPECT_EQ(log[2], " processing file site1.qwl");
  EXPECT_EQ(log[3], " nfreq, nin, freq, amp_in, amp_ref, amp_rat = ");
  EXPECT_EQ(log[4], " nin, nfreq_in, f4model_bottom_in =   1     4  4.000E+00");
  EXPECT_EQ(log[5], "   1  1  8.000E+00  3.000E+00  1.500E+00  2.000E+00");
}

TEST(Gainquot, MismatchReleasesTheSlotAndMissingFilesAreReported) {
  TempDir dir;
  dir.write("ref.qwl", qwlcalc18(1.0f, kRef));
  dir.write("bad.qwl", qwlcalc18(1.0f, {{8.0f, 1.0f}, {4.0f, 1.0f}, {2.001f, 1.0f}, {1.0f, 1.0f}}));
  dir.write("good.qwl", qwlcalc18(1.0f, kRef));
  // The third frequency of bad.qwl, 2.001 against 2, is enough for a mismatch. Inside the list a
  // leading ! does not make a comment: !note is looked up as a file name.
  dir.write("gainquot.ctl", control("ref.qwl", {"bad.qwl", "!note", "nothere.qwl", "good.qwl"}));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("  error, mismatch of freqs; going to next file.\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" ******* FILE !note DOES NOT EXIST ******* \n Skipping to next file\n"), std::string::npos);
  EXPECT_NE(r.out.find(" ******* FILE nothere.qwl DOES NOT EXIST ******* \n"), std::string::npos);
  const auto t = table(dir);
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[3], "!   good.qwl");
  EXPECT_EQ(t[4], "       freq ref.qw_amp good.q_amp good.q_rat");
  EXPECT_EQ(t[8], "  1.000E+00  4.000E+00  4.000E+00  1.000E+00");
  const auto log = dir.lines("gq.log");
  // Two rows of bad.qwl were already accepted and logged in slot 1 when the third failed.
  EXPECT_EQ(log[5], "   1  1  8.000E+00  1.000E+00  1.500E+00  6.667E-01");
  EXPECT_EQ(log[6], "   2  1  4.000E+00  1.000E+00  2.000E+00  5.000E-01");
  EXPECT_EQ(log[7], " error, mismatch of freqs; going to next file.");
  EXPECT_EQ(log[8], "  nfreq_in, freq_in, freq_ref =    3  2.001E+00  2.000E+00");
  EXPECT_EQ(log[10], " processing file good.qwl");
  // The next good file gets number 1 again, and the table above shows no column or name left from
  // the rejected one.
  EXPECT_EQ(log[12], " nin, nfreq_in, f4model_bottom_in =   1     4  1.000E+00");
}

TEST(Gainquot, ZeroReferenceAmplificationSaysSo) {
  TempDir dir;
  dir.write("ref.qwl", qwlcalc18(1.0f, {{8.0f, 0.0f}, {4.0f, 0.0f}}));
  dir.write("n.qwl", qwlcalc18(1.0f, {{8.0f, 2.0f}, {4.0f, 0.0f}}));
  dir.write("gainquot.ctl", control("ref.qwl", {"n.qwl"}));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto t = table(dir);
  ASSERT_EQ(t.size(), 7u);
  // Division by zero does not stop the run: 2 / 0 is written as Infinity and 0 / 0 as NaN,
  // right-justified in the 10-character cell.
  EXPECT_EQ(t[5], "  8.000E+00  0.000E+00  2.000E+00   Infinity");
  EXPECT_EQ(t[6], "  4.000E+00  0.000E+00  0.000E+00        NaN");
}

TEST(Gainquot, TwentyNumeratorsFillTheLinesAndATwentyFirstIsRefused) {
  for (int n : {20, 21}) {
    TempDir dir;
    dir.write("ref.qwl", qwlcalc18(1.0f, {{8.0f, 2.0f}}));
    std::vector<std::string> list;
    for (int k = 1; k <= n; ++k) {
      const std::string name = "n" + std::to_string(k) + ".qwl";
      dir.write(name, qwlcalc18(1.0f, {{8.0f, 4.0f}}));
      list.push_back(name);
    }
    dir.write("gainquot.ctl", control("ref.qwl", list));
    auto r = run_program(EXE_PATH, dir.path(), "\n");
    if (n == 20) {
      ASSERT_EQ(r.status, 0) << r.err;
      const auto t = table(dir);
      ASSERT_EQ(t.size(), 25u);
      // The frequency heading takes 7 + 4 characters, then come 41 labels of 11: one for the
      // denominator and two for each of the 20 numerators.
      EXPECT_EQ(t[23].size(), 7u + 4u + 41u * 11u);
      EXPECT_EQ(t[23].substr(t[23].size() - 22), " n20.qw_amp n20.qw_rat");
      std::string row = "  8.000E+00  2.000E+00";
      for (int k = 1; k <= 20; ++k) row += "  4.000E+00  2.000E+00";
      EXPECT_EQ(t[24], row);
    } else {
      EXPECT_EQ(r.status, 2);
      EXPECT_NE(r.err.find("at most 20 accepted numerator files"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("n21.qwl"), std::string::npos);
      // The refusal must come before any table text is written, so the 20 files accepted earlier
      // leave no partial table.
      EXPECT_EQ(dir.read("gq.out"), "");
    }
  }
}

TEST(Gainquot, InputsThatCannotBeRead) {
  struct Case {
    const char* what;
    std::string ref_text;  // empty: no denominator file
    const char* message;
  };
  std::string na_cell = qwlcalc28(1.0f, {{8.0f, 1.0f}});
  na_cell.replace(na_cell.size() - 1 - 12 * 12, 11, "         NA");  // cell 17 of the row
  // The 4001 and -5 cases have a head and no rows, so the count has to be refused before a row is
  // read; otherwise the message would be about the end of the file.
  const std::vector<Case> cases = {
      {"missing denominator", "", "ref.qwl"},
      {"row count beyond the capacity", head_lines(4001, 1.0f), "at most 4000"},
      {"row count below 0", head_lines(-5, 1.0f),
       " Input error in file \"ref.qwl\", line 6: expected a row count (columns 34-37) of 0 or more, found -5\n"},
      {"NA where the amplification stands", na_cell, "line 9"},
      {"rows cut short", qwlcalc18(1.0f, kRef, 5), "end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (!c.ref_text.empty()) dir.write("ref.qwl", c.ref_text);
    dir.write("gainquot.ctl", control("ref.qwl", {}));
    auto r = run_program(EXE_PATH, dir.path(), "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // A failed open must not create the missing denominator, and a refused one must stay in place.
    EXPECT_EQ(dir.exists("ref.qwl"), !c.ref_text.empty());
  }
}

// qwlcalc files written by qwlrun (28-cell rows, NA cells below the model's
// depth points) as denominator and numerators.
TEST(Gainquot, ReadsQwlcalcFilesWrittenByQwlrun) {
  TempDir dir;
  for (const char* f : {"qwlrun.ctl", "pc_profile.vel", "layered_d2b.vel"}) {
    std::filesystem::copy_file(std::filesystem::path(EXAMPLES_DIR) / f, dir / f);
  }
  auto q = run_program(QWLRUN_PATH, dir.path(), "\n");
  ASSERT_EQ(q.status, 0) << q.err;
  const auto ref = dir.lines("pc_profile.vel.qwlcalc");
  ASSERT_GT(ref.size(), 9u);
  // The denominator is also the first numerator, so its quotient must be 1 in every row compared.
  dir.write("gainquot.ctl", control("pc_profile.vel.qwlcalc", {"pc_profile.vel.qwlcalc", "layered_d2b.vel.qwlcalc"}));
  auto r = run_program(EXE_PATH, dir.path(), "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The rows expected: cell 16 (frequency) not below cell 20 (the model-bottom frequency).
  static const qwl::Layout e103("1P, E10.3");
  std::vector<std::string> rows;
  for (size_t n = 8; n < ref.size(); ++n) {
    const float f = std::stof(ref[n].substr(181, 11)), a = std::stof(ref[n].substr(193, 11));
    // Stops at the first row below the bottom instead of skipping it, as gainquot does.
    if (f < std::stof(ref[n].substr(229, 11))) break;
    std::string fc(10, ' '), ac(10, ' ');
    qwl::format_cell(fc, e103, f);
    qwl::format_cell(ac, e103, a);
    rows.push_back(" " + fc + " " + ac + " " + ac + "  1.000E+00");
  }
  // Without a row the comparison loop below would pass with nothing checked.
  ASSERT_FALSE(rows.empty());
  const auto t = table(dir);
  ASSERT_EQ(t.size(), 6 + rows.size());
  EXPECT_EQ(t[5], "       freq pc_pro_amp pc_pro_amp pc_pro_rat layere_amp layere_rat");
  // Only the first four cells of 11 characters are compared, since the values for the layered
  // model are not worked out here.
  for (size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(t[6 + k].substr(0, 44), rows[k]) << "row " << k + 1;
  EXPECT_NE(ref[9 + 12].find("         NA"), std::string::npos);  // rows below the depth points hold NA
}

}  // namespace
