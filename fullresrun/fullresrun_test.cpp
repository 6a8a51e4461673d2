// fullresrun end to end: the real program in a temporary folder, its answer on stdin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "fr_files.h"
#include "program_runner.h"

namespace {

using qwltest::RunResult;
using qwltest::TempDir;
using Lines = std::vector<std::string>;

// The control entries that the tests vary; the rest are fixed.
struct Ctl {
  // Has to match the date that the program expects: the case with 01/01/01 below stops with status
  // 1.
  std::string date = "02/06/24";
  std::string with_model = "y", sri = "n", f4eta = "no_such_eta_table.txt";
  std::string type_of_depth = "D2B", nskip = "1", units = "MPS";
  // A model count of 0 leaves the layers as the model file gives them. A negative count, as in
  // "0.1 20 -3", lets the model's own bottom frequency replace the lower bound.
  std::string model_freqs = "0.1 20 0", model_log = "y";
  // Three evenly spaced frequencies: 0, 1.6667 and 3.3333 Hz. The middle one falls on the peak of
  // ONE_LAYER, 1/(4*0.15), and the top one on twice that, so the amplitudes are known by hand: 1,
  // 4 and 1.
  std::string resp_freqs = "0 3.3333333 3", resp_log = "n";
  // nlay_src 9999 lies beyond the layers of the test models, so the half-space stays below the
  // whole model with the velocity and density of ref.
  std::string ref = "800 2.0", aoi = "0", zdepth = "0", nlay_src = "9999", ext = "";
  // icol_q is 4 with only 3 columns, which passes while q_from_model is n. The density column is
  // read from the model, so "2 1 2 3 4" is refused.
  std::string columns = "3 1 2 3 4";
  std::vector<std::string> list;

  std::string text() const {
    std::string s;
    auto entry = [&s](const std::string& comment, const std::string& value) {
      s += "! " + comment + "\n" + value + "\n";
    };
    entry("version date", date);
    entry("summary file", "fr.sum");
    entry("writeFileWithModel", with_model);
    entry("writeSRIamps", sri);
    entry("eta table file", f4eta);
    entry("susp_log", "n");
    entry("vel1", "0");
    entry("type_of_depth", type_of_depth);
    entry("nskip", nskip);
    entry("dens_from_model", "y");
    entry("dens_default", "0");
    entry("q_from_model", "n");
    entry("akappa_fixed", "0");
    entry("ncol, icol_dh, icol_vel, icol_dens, icol_q", columns);
    entry("units", units);
    entry("freqlow4model, freqhigh4model, nfreq4model", model_freqs);
    entry("log_spaced_freqs4model", model_log);
    entry("freqlow, freqhigh, nfreq", resp_freqs);
    entry("log_spaced_freqs", resp_log);
    entry("vel_ref, dens_ref_in", ref);
    entry("aoi_src", aoi);
    entry("zdepth", zdepth);
    entry("nlay_src", nlay_src);
    entry("ext", ext);
    // This is the comment block that read_control consumes after the last entry; the model names
    // follow it. No stop line is added, so a list without one ends at the end of the file.
    s += "! models\n";
    for (const std::string& m : list) s += m + "\n";
    return s;
  }
};

// One layer of 30 m at 200 m/s (density 2) over 800 m/s (density 2): the
// amplification 1/alpha = 4 at 200/(4*30) Hz, 1 at twice that and at 0 Hz.
const char* const ONE_LAYER = "bottom vel dens\n30 200 2.0\n";

// Ten layers of 10 m; the first three have travel times exact in binary.
const char* const TEN_LAYERS =
    "bottom vel dens\n10 80 1.5\n20 160 1.75\n30 320 2.25\n40 400 2\n50 500 2\n"
    "60 600 2\n70 700 2\n80 800 2\n90 900 2\n100 1000 2\n";

// An eta table of two pairs one step of 0.00291 in log10 apart.
const char* const ETA_TWO_STEPS = "fnorm eta\n1.0 0.5\n1.006723 0.7\n";

// The text on stdin answers the prompt for the control file name. A test may call this twice in
// one folder with a changed ctl, since the control file is written anew for each run.
RunResult run(const TempDir& dir, const Ctl& ctl) {
  dir.write("fr.ctl", ctl.text());
  return qwltest::run_program(EXE_PATH, dir.path(), "fr.ctl\n");
}

// Takes the index of the date line; the time stands on the next one. FrAmps has them at 3 and 4,
// FrModelAndAmps at 2 and 3. The ASSERT leaves only this helper, so the calling test goes on after
// a failure here.
void expect_stamp(const Lines& lines, size_t date_index) {
  ASSERT_GT(lines.size(), date_index + 1);
  EXPECT_TRUE(std::regex_match(lines[date_index], std::regex(R"( Date: \d{4}-\d{2}-\d{2})"))) << lines[date_index];
  EXPECT_TRUE(std::regex_match(lines[date_index + 1], std::regex(R"( Time: \d{2}h\d{2}m\d{2}\.\d{3}s)")))
      << lines[date_index + 1];
}

// The lines apart from the two stamp lines, which are checked by pattern.
Lines without(const Lines& lines, std::initializer_list<size_t> skip) {
  Lines out;
  // The indices in skip count the original lines, so leaving one out does not shift the next.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (std::find(skip.begin(), skip.end(), i) == skip.end()) out.push_back(lines[i]);
  }
  return out;
}

// The travel time 30/200 = 0.15 s gives the bottom frequency 1/(4*0.15) = 1.66667 Hz, and the
// impedance ratio (800*2)/(200*2) gives the peak of 4. Rows run from the highest frequency down,
// and 0 Hz shows a period of 1.0E+06 in place of an infinite one.
TEST(FullresrunRun, FrAmpsFileOfOneLayerOverHalfspace) {
  TempDir dir;
  dir.write("site1.vel", ONE_LAYER);
  Ctl ctl;
  ctl.with_model = "n";
  ctl.list = {"site1.vel", "stop"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(dir.exists("site1.vel.FrModelAndAmps.out"));
  EXPECT_FALSE(dir.exists("site1.vel.SriAmps.out"));
  const Lines lines = dir.lines("site1.vel.FrAmps.out");
  expect_stamp(lines, 3);
  // The two stamp lines are left out, so from the fourth entry on an index here is 2 less than in
  // the file: the column heads are entry 24 here and lines[26] there. Later tests use the file's
  // own indices.
  const Lines expected = {
      " Program fullresrun",
      "",
      " Output file: site1.vel.FrAmps.out",
      "",
      " Model file: site1.vel, for which nentries =      1",
      " density in each layer is from the model file unless the entry is 0.0 ",
      " 1/Q in each layer = 0.0 ",
      " Layer number of effective halfspace =9999",
      " Angle of incidence in halfspace =   0.00",
      "",
      " total number of layers in model =    1",
      "",
      " Substratum S-velocity =  800.0000",
      " Substratum density =    2.0000",
      " nfreq4model =      0",
      " freqlow4model (Hz) =    0.100",
      " freqhigh4model (Hz) =   20.000",
      "",
      " fmin4OrigModel =  1.66667",
      "",
      " nfreq for amps =      3",
      " freqlow for amps (Hz) =    0.000",
      " freqhigh for amps (Hz) =    3.333",
      "",
      "    site1-frq    site1-per    site1-amp",
      "    3.3333333   3.0000E-01   1.0000E+00",
      "    1.6666666   6.0000E-01   4.0000E+00",
      "    0.0000000   1.0000E+06   1.0000E+00",
  };
  EXPECT_EQ(without(lines, {3, 4}), expected);
  EXPECT_TRUE(dir.exists("fr.sum"));
  EXPECT_EQ(dir.read("fr.sum"), "");
}

TEST(FullresrunRun, FrModelAndAmpsAndSriAmpsFiles) {
  TempDir dir;
  dir.write("site1.vel", ONE_LAYER);
  dir.write("eta.txt", ETA_TWO_STEPS);
  Ctl ctl;
  ctl.sri = "y";
  ctl.f4eta = "eta.txt";
  ctl.list = {"site1.vel"};  // the list ends at the end of the file
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  const Lines mdl = dir.lines("site1.vel.FrModelAndAmps.out");
  expect_stamp(mdl, 2);
  const Lines expected_mdl = {
      " Program fullresrun",
      " Output file: site1.vel.FrModelAndAmps.out",
      "",
      " nfreq4model =      0",
      " freqlow4model (Hz) =    0.100",
      " freqhigh4model (Hz) =   20.000",
      "",
      " fmin4OrigModel =  1.66667",
      "",
      " Depth at which response is computed =     0.0000",
      "",
      " total number of layers in model =    1",
      "",
      " lyr_num       d2bot   thickness          vs density       1/q",
      "       1  3.0000E+01  3.0000E+01  2.0000E+02  2.0000    0.0000",
      "",
      " Layer number of effective halfspace =9999",
      " Angle of incidence in halfspace =   0.00",
      "",
      " Substratum S-velocity =  800.0000",
      " Substratum density =    2.0000",
      "",
      "   nfreq     real(s)     imag(s)        freq     cabs(s)",
  };
  // The additions are the two stamp lines and the three frequency rows.
  ASSERT_EQ(mdl.size(), expected_mdl.size() + 2 + 3);
  EXPECT_EQ(without(Lines(mdl.begin(), mdl.end() - 3), {2, 3}), expected_mdl);
  // Rows: T4, I5, then four 12-column fields: real, imaginary, frequency, amplitude.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"       1", "  3.3333E+00  1.0000E+00"},
      {"       2", "  1.6667E+00  4.0000E+00"},
      {"       3", "  0.0000E+00  1.0000E+00"},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string& row = mdl[mdl.size() - 3 + i];
    // 8 characters for the number and four fields of 12 make 56. Characters 8 to 31, the real and
    // imaginary parts, are not compared in this loop; frequency and amplitude, from 32 on, are.
    ASSERT_EQ(row.size(), 56u) << row;
    EXPECT_EQ(row.substr(0, 8), rows[i].first);
    EXPECT_EQ(row.substr(32), rows[i].second);
  }
  // At 0 Hz the response is exactly real 1.
  EXPECT_EQ(mdl.back().substr(8, 12), "  1.0000E+00");

  const Lines sri = dir.lines("site1.vel.SriAmps.out");
  const Lines amps = dir.lines("site1.vel.FrAmps.out");
  // 26 header lines, the column heads and a single row, since this model has one layer.
  ASSERT_EQ(sri.size(), 28u);
  // Both files share these lines apart from the file name at index 2. The stamp lines are compared
  // as well, so the two files have to carry one and the same stamp down to the millisecond.
  for (size_t i = 0; i < 26; ++i) {
    if (i == 2) continue;
    EXPECT_EQ(sri[i], amps[i]) << "line " << i + 1;
  }
  EXPECT_EQ(sri[2], " Output file: site1.vel.SriAmps.out");
  EXPECT_EQ(sri[26], "         freq          per       SRIamp        fnorm          eta       SRImod");
  // freq 1/(4*0.15), amplification sqrt(800*2/(200*2)) = 2, fnorm 1 (the first
  // table point: eta 0.5), SRImod 2^(2*0.5).
  EXPECT_EQ(sri[27], "    1.6666666   6.0000E-01   2.0000E+00   1.0000E+00   5.0000E-01   2.0000E+00");
}

TEST(FullresrunRun, BuriedReceiverInTheLayer) {
  // In one layer over a half-space the motion at depth z is cos(k z) times the
  // free-surface motion: at 200/(4*30) Hz and z = 15 m that is 4 cos(pi/4).
  TempDir dir;
  dir.write("site1.vel", ONE_LAYER);
  Ctl ctl;
  ctl.zdepth = "15";
  ctl.list = {"site1.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Lines amps = dir.lines("site1.vel.FrAmps.out");
  ASSERT_EQ(amps.size(), 30u);
  // Here k z = 2 pi * 1.6667 * 15 / 200 = pi/4, so the amplitude is 4 * 0.7071 = 2.8284. At 0 Hz
  // the cosine is 1 and depth makes no difference. The 3.3333 Hz row, where k z is pi/2 and the
  // cosine vanishes, is not compared.
  EXPECT_EQ(amps[28], "    1.6666666   6.0000E-01   2.8284E+00");
  EXPECT_EQ(amps[29], "    0.0000000   1.0000E+06   1.0000E+00");
  EXPECT_EQ(dir.lines("site1.vel.FrModelAndAmps.out")[11], " Depth at which response is computed =    15.0000");
}

// With nlay_src 3 the third layer, 320 m/s and density 2.25, takes the place of the half-space and
// two layers remain above it. The density in ref is 2.5, unlike that of the layer, so the printed
// value tells which of the two a file shows.
TEST(FullresrunRun, HalfspaceMovedUpToLayerThreeThenRestoredForTheNextModel) {
  TempDir dir;
  dir.write("ten.vel", TEN_LAYERS);
  dir.write("site1.vel", ONE_LAYER);
  dir.write("eta.txt", ETA_TWO_STEPS);
  Ctl ctl;
  ctl.sri = "y";
  ctl.f4eta = "eta.txt";
  ctl.ref = "800 2.5";
  ctl.nlay_src = "3";
  ctl.list = {"ten.vel", "site1.vel", "STOP"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  const Lines amps = dir.lines("ten.vel.FrAmps.out");
  const Lines mdl = dir.lines("ten.vel.FrModelAndAmps.out");
  const Lines sri = dir.lines("ten.vel.SriAmps.out");
  for (const Lines* f : {&amps, &sri}) {
    ASSERT_GE(f->size(), 27u);
    EXPECT_EQ((*f)[6], " Model file: ten.vel, for which nentries =     10");
    EXPECT_EQ((*f)[9], " Layer number of effective halfspace =   3");
    EXPECT_EQ((*f)[12], " total number of layers in model =    2");
    EXPECT_EQ((*f)[14], " Substratum S-velocity =  320.0000");
    EXPECT_EQ((*f)[15], " Substratum density =    2.2500");
  }
  EXPECT_EQ(amps.size(), 27u + 3u);
  // The SriAmps rows are the two highest model frequencies, 1/(4*0.125) and 1/(4*0.1875).
  ASSERT_EQ(sri.size(), 27u + 2u);
  // Travel times of 10/80 = 0.125 s and 0.125 + 10/160 = 0.1875 s put the rows at 2 and 1.3333 Hz,
  // with periods of 0.5 and 0.75 s. Only the first 26 characters, frequency and period, are
  // compared.
  EXPECT_EQ(sri[27].substr(0, 26), "    2.0000000   5.0000E-01");
  EXPECT_EQ(sri[28].substr(0, 26), "    1.3333334   7.5000E-01");

  // 16 lines up to the heads of the layer table, one line per remaining layer, 8 lines up to the
  // heads of the response, then the frequency rows. Lines below the layer table move with the
  // layer count: the density is at 23 here and at 22 for a model of one layer.
  ASSERT_EQ(mdl.size(), 16u + 2u + 8u + 3u);
  EXPECT_EQ(mdl[13], " total number of layers in model =    2");
  EXPECT_EQ(mdl[16], "       1  1.0000E+01  1.0000E+01  8.0000E+01  1.5000    0.0000");
  EXPECT_EQ(mdl[17], "       2  2.0000E+01  1.0000E+01  1.6000E+02  1.7500    0.0000");
  EXPECT_EQ(mdl[18], "");
  EXPECT_EQ(mdl[19], " Layer number of effective halfspace =   3");
  EXPECT_EQ(mdl[22], " Substratum S-velocity =  320.0000");
  EXPECT_EQ(mdl[23], " Substratum density =    2.5000");  // the reference density of the construction

  // The next model starts again from the control values.
  const Lines next = dir.lines("site1.vel.FrAmps.out");
  EXPECT_EQ(next[12], " total number of layers in model =    1");
  // Values left over from ten.vel would show here as 320 and, on the next line, 2.25.
  EXPECT_EQ(next[14], " Substratum S-velocity =  800.0000");
  EXPECT_EQ(next[15], " Substratum density =    2.5000");
  EXPECT_EQ(next[26], "    site1-frq    site1-per    site1-amp");
}

// Nothing but the name differs between the two models, so a value that the first one left behind
// in the program would show up as a difference in the files of the second.
TEST(FullresrunRun, TwoCopiesOfOneModelGiveTheSameLines) {
  TempDir dir;
  dir.write("a.vel", TEN_LAYERS);
  dir.write("b.vel", TEN_LAYERS);
  dir.write("eta.txt", ETA_TWO_STEPS);
  Ctl ctl;
  ctl.sri = "y";
  ctl.f4eta = "eta.txt";
  ctl.aoi = "30";
  ctl.resp_freqs = "0.2 25 40";
  ctl.resp_log = "y";
  ctl.list = {"a.vel", "b.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const std::string suffix : {".FrAmps.out", ".FrModelAndAmps.out", ".SriAmps.out"}) {
    Lines a = dir.lines("a.vel" + suffix);
    Lines b = dir.lines("b.vel" + suffix);
    ASSERT_EQ(a.size(), b.size()) << suffix;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i].find("a.vel") != std::string::npos || a[i].find("a-frq") != std::string::npos) {
        // Renames the tokens of a to those of b so that whole lines can be compared. Each token
        // has 5 characters, which the fixed length in replace relies on and which keeps the
        // columns aligned. The new text no longer contains the token, so the search comes to an
        // end.
        for (const char* from : {"a.vel", "a-frq", "a-per", "a-amp"}) {
          std::string to = from;
          to[0] = 'b';
          for (size_t p = a[i].find(from); p != std::string::npos; p = a[i].find(from)) a[i].replace(p, 5, to);
        }
      }
      EXPECT_EQ(a[i], b[i]) << suffix << " line " << i + 1;
    }
    // In FrModelAndAmps the angle follows the layer table: 16 lines, ten layers, a blank and the
    // half-space line put it at 28. In the other two files it stands at 10. 30 degrees are 0.5236
    // radians.
    const bool fr_model = suffix == ".FrModelAndAmps.out";
    // Both show the angle of 30 degrees in radians.
    EXPECT_EQ(a[fr_model ? 28 : 10], " Angle of incidence in halfspace =   0.52") << suffix;
  }
}

TEST(FullresrunRun, HeadStemsFromTheOutputName) {
  TempDir dir;
  for (const char* name : {"site1.vel", "longsitename.vel", ".vel", "nodot"}) dir.write(name, ONE_LAYER);
  Ctl ctl;
  ctl.with_model = "n";
  ctl.ext = "x.y";
  ctl.list = {"site1.vel", "longsitename.vel", ".vel", "nodot", "stop"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The stem is cut from the model name with ext appended, not from the model name alone: nodot
  // becomes nodotx.y and gives nodotx. longsitename is cut to 8 characters, .vel leaves an empty
  // stem, and the heads are right-aligned in 13 columns.
  EXPECT_EQ(dir.lines("site1.velx.y.FrAmps.out")[26], "    site1-frq    site1-per    site1-amp");
  EXPECT_EQ(dir.lines("longsitename.velx.y.FrAmps.out")[26], " longsite-frq longsite-per longsite-amp");
  EXPECT_EQ(dir.lines(".velx.y.FrAmps.out")[26], "         -frq         -per         -amp");
  EXPECT_EQ(dir.lines("nodotx.y.FrAmps.out")[26], "   nodotx-frq   nodotx-per   nodotx-amp");
  // A name without a dot gives an empty stem, not the whole name. The output names above do not
  // meet this case, because their suffix brings a dot.
  EXPECT_EQ(fullresrun::head_stem("no_dot_at_all"), "");
}

TEST(FullresrunRun, EtaTableOfTwoPairsAndItsConsoleLines) {
  TempDir dir;
  dir.write("site1.vel", ONE_LAYER);
  // The title line is skipped, a comma separates as well as a blank does, and NA ends the table.
  // The pair 2.0 0.9 after it is not read, so two pairs remain.
  dir.write("eta.txt", "title line\n0.5 0.3\n1.0, 0.4\nNA NA\n2.0 0.9\n");
  Ctl ctl;
  ctl.sri = "y";
  ctl.f4eta = "eta.txt";
  ctl.list = {"site1.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Lines out = qwltest::split_lines(r.out);
  // The prompt ends without a line break, so the first eta line continues it. The table lines come
  // before the first model because read_control loads the table.
  const Lines expected = {
      "",
      "   Enter name of control file (cr=fullresrun.ctl; ctl-brk to quit):  i4eta, fnorm, eta:      1  5.000E-01  3.000E-01",
      " i4eta, fnorm, eta:      2  1.000E+00  4.000E-01",
      " Processing velocity model file: site1.vel",
      " FINISHED --- Loop back for another model",
      "",
      " FINISHED PROCESSING ALL FILES",
  };
  EXPECT_EQ(out, expected);
  EXPECT_EQ(dir.lines("site1.vel.SriAmps.out").size(), 28u);
}

TEST(FullresrunRun, ResponseCountZeroGivesHeadersOnly) {
  TempDir dir;
  dir.write("site1.vel", ONE_LAYER);
  Ctl ctl;
  // A count of 0 is accepted and builds no frequencies; the run still ends with status 0 and
  // writes files that stop at their column heads.
  ctl.resp_freqs = "0.1 10 0";
  ctl.resp_log = "y";
  // ext goes directly between the model name and the suffix, with no separator of its own.
  ctl.ext = "_a";
  ctl.list = {"site1.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Lines amps = dir.lines("site1.vel_a.FrAmps.out");
  ASSERT_EQ(amps.size(), 27u);
  EXPECT_EQ(amps[22], " nfreq for amps =      0");
  const Lines mdl = dir.lines("site1.vel_a.FrModelAndAmps.out");
  EXPECT_EQ(mdl.back(), "   nfreq     real(s)     imag(s)        freq     cabs(s)");
}

TEST(FullresrunRun, NegativeModelCountShowsTheModelsOwnLowestFrequency) {
  TempDir dir;
  dir.write("site1.vel", ONE_LAYER);
  dir.write("ten.vel", TEN_LAYERS);
  Ctl ctl;
  ctl.with_model = "n";
  // The -3 asks for three model frequencies from the model's own bottom frequency up, so the
  // header shows 1.667 and not the 0.1 given here. With two models in the list, ten.vel has to
  // show its own value and not the one left by site1.vel.
  ctl.model_freqs = "0.1 20 -3";
  ctl.list = {"site1.vel", "ten.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Lines one = dir.lines("site1.vel.FrAmps.out");
  EXPECT_EQ(one[12], " total number of layers in model =    3");
  EXPECT_EQ(one[16], " nfreq4model =     -3");
  EXPECT_EQ(one[17], " freqlow4model (Hz) =    1.667");  // 1/(4*0.15)
  EXPECT_EQ(one[18], " freqhigh4model (Hz) =   20.000");
  // The ten layers take 0.125 + 0.0625 + 0.03125 + 10/400 + ... seconds.
  const Lines ten = dir.lines("ten.vel.FrAmps.out");
  // The sum is about 0.32831 s, which puts the expected frequency at about 0.761 Hz.
  const double tt = 0.125 + 0.0625 + 0.03125 + 10.0 / 400 + 10.0 / 500 + 10.0 / 600 + 10.0 / 700 + 10.0 / 800 +
                    10.0 / 900 + 10.0 / 1000;
  char expected[64];
  std::snprintf(expected, sizeof expected, " freqlow4model (Hz) = %8.3f", 1.0 / (4.0 * tt));
  EXPECT_EQ(ten[17], expected);
}

TEST(FullresrunRun, ComputedHalfspaceDensity) {
  // dens_ref_in 0: the density routine gives the half-space density, which the
  // response uses and all three files show.
  TempDir dir;
  dir.write("site1.vel", ONE_LAYER);
  dir.write("eta.txt", ETA_TWO_STEPS);
  Ctl ctl;
  // Turns on the third output file, so the computed density can be compared in each of them.
  ctl.sri = "y";
  ctl.f4eta = "eta.txt";
  ctl.ref = "800 0";
  ctl.list = {"site1.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // 800 m/s is 0.8 km/s, between 0.3 and 3.55: vp = 0.9409 + 2.0947 (0.8)
  // - 0.8206 (0.8)^2 + 0.2683 (0.8)^3 - 0.0251 (0.8)^4 = 2.21856, and the
  // density 1.74 vp^0.25 = 2.12357 is shown as F10.4 after the text.
  const std::string line = " Substratum density =    2.1236";
  EXPECT_EQ(dir.lines("site1.vel.FrAmps.out")[15], line);
  EXPECT_EQ(dir.lines("site1.vel.SriAmps.out")[15], line);
  EXPECT_EQ(dir.lines("site1.vel.FrModelAndAmps.out")[22], line);
}

TEST(FullresrunRun, EmptyListWritesNothing) {
  TempDir dir;
  Ctl ctl;
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The closing message with its leading blank and its line break is 31 characters long, so this
  // also checks that nothing is printed after it.
  EXPECT_EQ(r.out.substr(r.out.size() - 31), " FINISHED PROCESSING ALL FILES\n");
  EXPECT_EQ(dir.read("fr.sum"), "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // fr.ctl, fr.sum
}

TEST(FullresrunRun, WithoutSriAmpsTheEtaTableIsNeverOpened) {
  TempDir dir;
  Ctl ctl;  // f4eta names a file that does not exist
  ctl.list = {"missing.vel", "stop"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // This would also fail if the program had created the file by opening it. The model that does
  // not exist is only reported and skipped, so the status stays 0.
  EXPECT_FALSE(dir.exists("no_such_eta_table.txt"));
  EXPECT_NE(r.out.find(" ******* FILE missing.vel DOES NOT EXIST ******* \n Skipping to next file\n"),
            std::string::npos);
  EXPECT_FALSE(dir.exists("missing.vel.FrAmps.out"));
  EXPECT_TRUE(dir.exists("fr.sum"));
}

TEST(FullresrunRun, TooLongNameIsReportedAndTheNextModelRuns) {
  TempDir dir;
  const std::string longname(95, 'm');  // 95 + ".FrModelAndAmps.out" > 120
  dir.write(longname, ONE_LAYER);
  dir.write("site1.vel", ONE_LAYER);
  Ctl ctl;
  // The longest output name is now 95 + 8 + 19 = 122 characters, two over the limit of 120.
  ctl.ext = "_abcdefg";
  ctl.list = {longname, "site1.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(" ******* MODEL FILE " + longname +
                       ": expected output names of at most 120 characters (name, ext and .FrModelAndAmps.out), "
                       "found 122 characters *******\n Skipping to next file\n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(dir.exists("site1.vel_abcdefg.FrAmps.out"));
  // Nothing at all is created for the skipped model.
  int files = 0;
  // rfind at position 0 tests for a prefix. The underscore that ext brings keeps the model file
  // itself, which has the bare name, out of the count.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    files += e.path().filename().string().rfind(longname + "_", 0) == 0;
  }
  EXPECT_EQ(files, 0);

  // Without the FrModelAndAmps file the same names fit.
  ctl.with_model = "n";
  const RunResult r2 = run(dir, ctl);
  ASSERT_EQ(r2.status, 0) << r2.out << r2.err;
  EXPECT_TRUE(dir.exists(longname + "_abcdefg.FrAmps.out"));
}

// set alters an otherwise accepted Ctl. Status 2 is an input value refused on stderr, status 1 a
// stop whose message goes to stdout. As set is a plain function pointer, the lambdas given for it
// cannot capture anything.
struct Refusal {
  const char* what;
  void (*set)(Ctl&);
  const char* eta;  // content of eta.txt, or nullptr for none
  int status;
  const char* message;  // on stdout (status 1) or stderr (status 2)
};

const Refusal REFUSALS[] = {
    {"nlay_src 1", [](Ctl& c) { c.nlay_src = "1"; }, nullptr, 2, "nlay_src of 2 or more"},
    {"nlay_src 0", [](Ctl& c) { c.nlay_src = "0"; }, nullptr, 2, "nlay_src of 2 or more"},
    {"eta table without a pair", [](Ctl& c) { c.sri = "y"; c.f4eta = "eta.txt"; }, "title only\nNA 1\n", 2,
     "at least one pair"},
    {"eta table file missing", [](Ctl& c) { c.sri = "y"; c.f4eta = "eta.txt"; }, nullptr, 2, "eta.txt"},
    {"vel_ref 0", [](Ctl& c) { c.ref = "0 2.0"; }, nullptr, 2,
     "fr.ctl\", line 40: expected a half-space velocity vel_ref above 0, found 0.0000E+00"},
    {"vel_ref whose density to compute overflows", [](Ctl& c) { c.ref = "1e30 0"; }, nullptr, 2,
     "fr.ctl\", line 40: expected a velocity vel_ref whose density (dens_ref_in = 0) lies within float range, "
     "found 1.0000E+30, whose density is -inf"},
    {"zdepth below 0", [](Ctl& c) { c.zdepth = "-1"; }, nullptr, 2,
     "fr.ctl\", line 44: expected a receiver depth zdepth of 0 or more (0 = free surface), found -1.0000E+00"},
    {"4001 response frequencies", [](Ctl& c) { c.resp_freqs = "0.1 10 4001"; }, nullptr, 2,
     "fr.ctl\", line 36: expected a frequency count nfreq_in of at most 4000, found 4001"},
    {"geometric grid from 0", [](Ctl& c) { c.resp_freqs = "0 10 5"; c.resp_log = "y"; }, nullptr, 2,
     "bounds above 0"},
    {"too many model frequencies", [](Ctl& c) { c.model_freqs = "0.5 20 -4001"; }, nullptr, 2,
     "fr.ctl\", line 32: expected a frequency count nfreq4model of at most 4000 in magnitude, found -4001"},
    {"geometric model grid from 0", [](Ctl& c) { c.model_freqs = "0 20 5"; }, nullptr, 2,
     "fr.ctl\", line 32: expected frequency bounds above 0 for logarithmic spacing, "
     "found freqlow4model = 0.0000E+00, freqhigh4model = 2.0000E+01"},
    {"density column beyond ncol", [](Ctl& c) { c.columns = "2 1 2 3 4"; }, nullptr, 2,
     "fr.ctl\", line 28: expected icol_dh, icol_vel and icol_dens from 1 to ncol = 2, found 1, 2 and 3"},
    {"geometric model grid up to 0, bottom frequency lowest", [](Ctl& c) { c.model_freqs = "0.1 0 -5"; }, nullptr, 2,
     "found freqlow4model = 1.0000E-01, freqhigh4model = 0.0000E+00"},
    {"wrong version date", [](Ctl& c) { c.date = "01/01/01"; }, nullptr, 1,
     " The control file has the wrong version date; STOP!\n The correct date is 02/06/24\n"},
    {"units M/S", [](Ctl& c) { c.units = "M/S"; }, nullptr, 1,
     "  ERROR: units_c(1:3) >= MPS or KPS; it equals M/S STOP!!!\n"},
    {"type_of_depth", [](Ctl& c) { c.type_of_depth = "DEPTH"; }, nullptr, 1, " type_of_depth = DEPTH"},
};

TEST(FullresrunRun, EtaTableOfMoreThan4000PairsIsRefused) {
  TempDir dir;
  dir.write("site1.vel", ONE_LAYER);
  std::string table = "title\n";
  for (int i = 0; i < 4001; ++i) table += "1.0 0.5\n";
  dir.write("eta.txt", table);
  Ctl ctl;
  ctl.sri = "y";
  ctl.f4eta = "eta.txt";
  ctl.list = {"site1.vel"};
  const RunResult r = run(dir, ctl);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("eta.txt\", line 4002: expected an eta table of at most 4000 pairs"), std::string::npos)
      << r.err;
  EXPECT_FALSE(dir.exists("site1.vel.FrAmps.out"));
}

TEST(FullresrunRun, RefusedAtStartOrStopped) {
  for (const Refusal& t : REFUSALS) {
    // Each case gets a fresh folder, so an output file from an earlier case cannot upset the
    // checks on which files exist. The model itself is one that runs in other tests, so the
    // refusal comes from the control file or the eta table.
    TempDir dir;
    dir.write("site1.vel", ONE_LAYER);
    if (t.eta) dir.write("eta.txt", t.eta);
    Ctl ctl;
    t.set(ctl);
    ctl.list = {"site1.vel"};
    const RunResult r = run(dir, ctl);
    EXPECT_EQ(r.status, t.status) << t.what << "\n" << r.out << r.err;
    const std::string& where = t.status == 1 ? r.out : r.err;
    EXPECT_NE(where.find(t.message), std::string::npos) << t.what << "\n" << r.out << r.err;
    // The outputs of a model are opened only once it has been computed.
    EXPECT_FALSE(dir.exists("site1.vel.FrAmps.out")) << t.what;
    EXPECT_FALSE(t.eta == nullptr && dir.exists("eta.txt")) << t.what << ": created by opening it";
  }
}

// freqlow4model is not used when the model's bottom frequency takes its place.
TEST(FullresrunRun, GeometricModelGridFromZeroWithTheBottomFrequencyRuns) {
  TempDir dir;
  dir.write("site1.vel", ONE_LAYER);
  Ctl ctl;
  // The same bounds with a count of 5 are refused. With -3 the bottom frequency of the model,
  // 1.6667 Hz, stands in for the 0, so the logarithmic grid runs between two bounds above 0.
  ctl.model_freqs = "0 20 -3";
  ctl.list = {"site1.vel"};
  const RunResult r = run(dir, ctl);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(dir.read("site1.vel.FrAmps.out").find("NaN"), std::string::npos);
}

// A negative velocity ends the rows with a notice (it once gave amplitudes
// of NaN); a layer bottom above the one above is refused (it once gave a
// layer of negative thickness and its spectrum).
TEST(FullresrunRun, NegativeVelocitiesEndTheRowsAndBottomsThatGoBackUpAreRefused) {
  TempDir dir;
  // The row with -200 is the third line, after the head line and the 30 m row. Reading ends there,
  // so the row 50 300 below it is not used although its velocity is positive, and one layer is
  // left.
  dir.write("neg.vel", std::string(ONE_LAYER) + "40 -200 2.0\n50 300 2.0\n");
  // A bottom of 26 after one of 30 would make a layer of -4 m. Unlike the negative velocity, this
  // drops the whole model; the status of the run stays 0 in both cases.
  dir.write("up.vel", std::string(ONE_LAYER) + "26 300 2.0\n");
  Ctl ctl;
  ctl.with_model = "n";
  ctl.list = {"neg.vel", "up.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(" Processing velocity model file: neg.vel\n"
                       " NOTE: model file neg.vel, line 3: the rows end at a velocity of -200, which is not above 0; "
                       "1 row read\n FINISHED --- Loop back for another model\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" Processing velocity model file: up.vel\n"
                       " ******* MODEL FILE up.vel, line 3: expected a layer bottom at least as deep as the one above "
                       "(30) in row 2, found 26 *******\n Skipping to next file\n"),
            std::string::npos)
      << r.out;
  // The one layer of 30 m at 200 m/s over 800 m/s.
  const Lines lines = dir.lines("neg.vel.FrAmps.out");
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[6], " Model file: neg.vel, for which nentries =      1");
  // These are the rows that ONE_LAYER gives by itself, since neg.vel comes down to that model.
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()), (Lines{"    3.3333333   3.0000E-01   1.0000E+00",
                                                         "    1.6666666   6.0000E-01   4.0000E+00",
                                                         "    0.0000000   1.0000E+06   1.0000E+00"}));
  EXPECT_FALSE(dir.exists("up.vel.FrAmps.out"));
}

TEST(FullresrunRun, ModelWithoutRowsIsReportedAndSkipped) {
  TempDir dir;
  dir.write("empty.vel", "header\nNA\n");
  dir.write("site1.vel", ONE_LAYER);
  Ctl ctl;
  ctl.list = {"empty.vel", "site1.vel"};
  const RunResult r = run(dir, ctl);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(" ******* MODEL FILE empty.vel, line 2: expected at least one row of numbers, found \"NA\" *******\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(dir.lines("site1.vel.FrAmps.out").size(), 30u);
}

}  // namespace

TEST(FullresrunRun, EvanescentElasticLayerGivesItsFiniteDecayingResponse) {
  // One elastic layer, 100 m of 1000 m/s (density 2), over 205 m/s (density 2),
  // at 30 degrees: the horizontal slowness p = 0.5/205 s/m exceeds 1/1000, so
  // the layer's waves are evanescent, with kappa = w sqrt(p^2 - 1/1000^2).  With
  // nu2 = w sqrt(1/205^2 - p^2) and g = (1000^2 kappa)/(205^2 nu2), the motion
  // at depth z over the outcrop motion is
  //   cosh(kappa z) / sqrt(cosh^2(kappa h) + g^2 sinh^2(kappa h)).
  // At 40 Hz, kappa h = 55.9: at the surface both waves fall below e^-50 and
  // are dropped (0); at 50 m the value stays.  These amplitudes were NaN.
  struct Case {
    const char* zdepth;
    Lines rows;
  };
  // Worked at 10 Hz: kappa h = 13.98 and g = 12.53, so the surface value is close to 2 e^-13.98 /
  // sqrt(1 + 12.53^2) = 1.353e-7. At 50 m it is multiplied by cosh(6.989), about 542, which gives
  // 7.336e-5. At 0 Hz kappa is 0 and the amplitude is 1 at both depths.
  const Case cases[] = {
      {"0",
       {"   40.0000000   2.5000E-02   0.0000E+00", "   30.0000000   3.3333E-02   9.7846E-20",
        "   20.0000000   5.0000E-02   1.1506E-13", "   10.0000000   1.0000E-01   1.3530E-07",
        "    0.0000000   1.0000E+06   1.0000E+00"}},
      {"50",
       {"   40.0000000   2.5000E-02   5.7530E-14", "   30.0000000   3.3333E-02   6.2386E-11",
        "   20.0000000   5.0000E-02   6.7651E-08", "   10.0000000   1.0000E-01   7.3361E-05",
        "    0.0000000   1.0000E+06   1.0000E+00"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("site.vel", "bottom vel dens\n100 1000 2.0\n");
    Ctl ctl;
    ctl.with_model = "n";
    ctl.ref = "205 2.0";
    ctl.aoi = "30";
    ctl.zdepth = c.zdepth;
    // Five points from 0 to 40 Hz in steps of 10; the expected rows list them from the top down,
    // as the file does.
    ctl.resp_freqs = "0 40 5";
    ctl.list = {"site.vel"};
    const RunResult r = run(dir, ctl);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const Lines amps = dir.lines("site.vel.FrAmps.out");
    ASSERT_GE(amps.size(), c.rows.size());
    EXPECT_EQ(Lines(amps.end() - static_cast<long>(c.rows.size()), amps.end()), c.rows) << "zdepth " << c.zdepth;
  }
}
