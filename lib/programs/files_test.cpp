// The file layer as every program meets it, run on the real programs in a
// temporary folder: no output replaces an input of the run, a failed write
// is never a normal end, an input that is no regular file is refused before
// it is opened, and an unusable layer listing is skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "program_runner.h"

namespace {

using qwltest::run_program;
using qwltest::RunResult;
using qwltest::TempDir;

// A control file: every entry behind one comment line, then one comment line
// and the list.  Entry k stands on line 2k, list line i on line 2n + 1 + i.
std::string control(const std::vector<std::string>& entries, const std::vector<std::string>& list = {}) {
  std::string s;
  for (const std::string& e : entries) s += "! entry\n" + e + "\n";
  // Without a list the file ends at its last entry; the comment line before the list is left out
  // too.
  if (list.empty()) return s;
  s += "! list\n";
  for (const std::string& l : list) s += l + "\n";
  return s;
}

std::vector<std::string> qwlrun_entries(const std::string& f_sum, const std::string& ext = ".q") {
  return {"07/09/18", f_sum, "N", "0", "D2B", "0", "N", "0", "N", "0", "0", "2 1 2 3 4", "MPS", "600 2.5", "0",
          "1.25 5.0 0", "N", ext};
}

// Here sri turns on the use of the eta table. With the default "n" a run ends normally even where
// no eta.txt exists, so the cases about that table must pass "y", which also makes
// m.vel.SriAmps.out an output.
std::vector<std::string> fullresrun_entries(const std::string& f_sum, const std::string& sri = "n",
                                            const std::string& f4eta = "eta.txt") {
  return {"02/06/24", f_sum, "y", sri, f4eta, "n", "0", "D2B", "1", "y", "0", "n", "0", "3 1 2 3 4", "MPS",
          "0.1 20 0", "y", "0 3.3333333 3", "n", "800 2.0", "0", "0", "9999", ""};
}

std::vector<std::string> fullresprep_entries(const std::string& f_samp, const std::string& f_nr_ctl) {
  return {"09/09/11", f_samp, f_nr_ctl, "run1", "5 4.0", "0.0", "999 0.0", "-1"};
}

std::vector<std::string> greentrace_entries(const std::string& log, const std::string& spectrum,
                                            const std::string& out) {
  return {"12/20/15", log, spectrum, out, "0.0"};
}

std::vector<std::string> tzprof_entries(const std::string& f_sum, const std::string& fmt = "2") {
  return {"02/12/16", f_sum, fmt, "n", "0", "D2B", "1", "2 1 2", "MPS", "500", "n", "10 20", "n", ".tz"};
}

std::vector<std::string> slabfit_entries(const std::string& f_sum, const std::string& fmt = "2") {
  return {"09/16/21", f_sum, fmt, "n", "0", "D2B", "1", "2 1 2", "MPS", "3", "2 25 50"};
}

const char* const kModel = "0 300\n30 300\n";          // qwlrun: depth, velocity
const char* const kFrModel = "bottom vel dens\n30 200 2.0\n";  // fullresrun: one header line
const char* const kTzModel = "h\n0 300\n20 300\n";      // tzprof, slabfit: one header line
// One header line, then two rows. It has to be readable only up to the point where the run stops,
// and it must come back byte for byte.
const char* const kEta = "fnorm eta\n1.0 0.5\n1.006723 0.7\n";
const char* const kInput = "bytes of an input\n";      // never read: the run stops before
// Opening a file for writing truncates it, so these bytes still being there after a run shows that
// the output was not opened at all, not merely that nothing was written to it.
const std::string kSentinel = "sentinel bytes of an earlier run\n";
// Common start of the messages. Each case adds the name as typed in the control file and the input
// it clashes with. It is a std::string so that a literal can be joined to it with +.
const std::string kRefused = "expected an output file other than the inputs and the open outputs of the run, found ";

// An output named like an input of the run.  Every output of the run exists
// beforehand with the sentinel bytes; no input may change.
struct Collision {
  const char* what;
  const char* exe;
  // Not a fixed name, since some cases give the control file the name of an output, such as
  // m.vel.FrAmps.out, to make the two collide.
  std::string answer;                                       // the control file's name
  std::vector<std::pair<std::string, std::string>> inputs;  // the control file among them
  // An output that the run is to create itself must not be listed here, as with w.slab, because a
  // file that exists beforehand takes a different path.
  std::vector<std::string> outputs;                         // created with the sentinel
  int status;
  // Status 2: the whole of stderr, and no output may have been opened.
  // Status 0: console lines that report the model or pair skipped.
  std::string message;
  // Outputs of the models that did run are rewritten and lose the sentinel, so only those named
  // here are compared; the list stays empty where nothing can be claimed.
  std::vector<std::string> untouched;  // status 0: the outputs of what was skipped
};

std::vector<Collision> collisions() {
  return {
      {"qwlrun: summary named like a listed model", QWLRUN, "q.ctl",
       {{"q.ctl", control(qwlrun_entries("b.vel"), {"a.vel", "b.vel"})}, {"a.vel", kInput}, {"b.vel", kInput}},
       {"debug.out", "a.vel.q", "b.vel.q"}, 2,
       " Input error in file \"q.ctl\", line 4: " + kRefused + "\"b.vel\", the file named on line 39\n", {}},
      {"qwlrun: summary named like the control file", QWLRUN, "q.ctl",
       {{"q.ctl", control(qwlrun_entries("./q.ctl"), {"a.vel"})}, {"a.vel", kInput}},
       {"debug.out", "a.vel.q"}, 2,
       " Input error in file \"q.ctl\", line 4: " + kRefused + "\"./q.ctl\", the control file\n", {}},
      {"qwlrun: qwlcalc file named like a later model", QWLRUN, "q.ctl",
       {{"q.ctl", control(qwlrun_entries("run.sum"), {"a", "a.q"})}, {"a", kModel}, {"a.q", kModel}},
       {"run.sum", "debug.out", "a.q.q"}, 0,
       " ******* MODEL FILE a: " + kRefused + "\"a.q\", the file named on line 39 *******\n Skipping to next file\n", {}},
      {"fullresrun: summary named like the eta table", FULLRESRUN, "fr.ctl",
       {{"fr.ctl", control(fullresrun_entries("eta.txt", "y"), {"m.vel"})}, {"eta.txt", kEta}, {"m.vel", kFrModel}},
       {"m.vel.FrAmps.out", "m.vel.FrModelAndAmps.out", "m.vel.SriAmps.out"}, 2,
       " Input error in file \"fr.ctl\", line 4: " + kRefused + "\"eta.txt\", the file named on line 10\n", {}},
      {"fullresrun: output named like the control file", FULLRESRUN, "m.vel.FrAmps.out",
       {{"m.vel.FrAmps.out", control(fullresrun_entries("fr.sum"), {"m.vel"})}, {"m.vel", kFrModel}},
       {"fr.sum", "m.vel.FrModelAndAmps.out"}, 0,
       " ******* MODEL FILE m.vel: " + kRefused + "\"m.vel.FrAmps.out\", the control file *******\n"
       " Skipping to next file\n",
       {"m.vel.FrModelAndAmps.out"}},
      {"fullresrun: a skipped model leaves its outputs", FULLRESRUN, "fr.ctl",
       {{"fr.ctl", control(fullresrun_entries("fr.sum"), {"empty.vel", "m.vel"})}, {"empty.vel", "header\nNA\n"},
        {"m.vel", kFrModel}},
       {"fr.sum", "empty.vel.FrAmps.out", "empty.vel.FrModelAndAmps.out", "m.vel.FrAmps.out",
        "m.vel.FrModelAndAmps.out"},
       0, " ******* MODEL FILE empty.vel, line 2: expected at least one row of numbers, found \"NA\" *******\n"
       " Skipping to next file\n",
       {"empty.vel.FrAmps.out", "empty.vel.FrModelAndAmps.out"}},
      {"fullresprep: fullres control file named like the qwlcalc file", FULLRESPREP, "p.ctl",
       {{"p.ctl", control(fullresprep_entries("m.qwl", "m.qwl"))}, {"m.qwl", kInput}}, {}, 2,
       " Input error in file \"p.ctl\", line 6: " + kRefused + "\"m.qwl\", the file named on line 4\n", {}},
      {"fullresprep: fullres control file named like the control file", FULLRESPREP, "p.ctl",
       {{"p.ctl", control(fullresprep_entries("m.qwl", "p.ctl"))}, {"m.qwl", kInput}}, {}, 2,
       " Input error in file \"p.ctl\", line 6: " + kRefused + "\"p.ctl\", the control file\n", {}},
      {"greentrace: SMC file named like the spectrum file", GREENTRACE, "g.ctl",
       {{"g.ctl", control(greentrace_entries("g.log", "spectrum.out", "spectrum.out"))}, {"spectrum.out", kInput}}, {"g.log"}, 2,
       " Input error in file \"g.ctl\", line 8: " + kRefused + "\"spectrum.out\", the file named on line 6\n", {}},
      {"greentrace: log named like the spectrum file", GREENTRACE, "g.ctl",
       {{"g.ctl", control(greentrace_entries("spectrum.out", "spectrum.out", "out.smc"))}, {"spectrum.out", kInput}},
       {"out.smc"}, 2,
       " Input error in file \"g.ctl\", line 4: " + kRefused + "\"spectrum.out\", the file named on line 6\n", {}},
      {"gainquot: table named like the denominator", GAINQUOT, "gq.ctl",
       {{"gq.ctl", control({"gq.log", "ref.qwl", "ref.qwl"}, {"n1.qwl", "STOP"})}, {"ref.qwl", kInput},
        {"n1.qwl", kInput}},
       {"gq.log"}, 2,
       " Input error in file \"gq.ctl\", line 4: " + kRefused + "\"ref.qwl\", the file named on line 6\n", {}},
      {"gainquot: log named like a numerator", GAINQUOT, "gq.ctl",
       {{"gq.ctl", control({"n1.qwl", "gq.out", "ref.qwl"}, {"n1.qwl", "STOP"})}, {"ref.qwl", kInput},
        {"n1.qwl", kInput}},
       {"gq.out"}, 2,
       " Input error in file \"gq.ctl\", line 2: " + kRefused + "\"n1.qwl\", the file named on line 8\n", {}},
      {"tzcols: table named like a listed file", TZCOLS, "tc.ctl",
       {{"tc.ctl", control({"a.tz", "1 7"}, {"a.tz", "STOP"})}, {"a.tz", kInput}}, {}, 2,
       " Input error in file \"tc.ctl\", line 2: " + kRefused + "\"a.tz\", the file named on line 6\n", {}},
      {"tzsumm: table named like a listed file", TZSUMM, "ts.ctl",
       {{"ts.ctl", control({"a.tz"}, {"a.tz"})}, {"a.tz", kInput}}, {}, 2,
       " Input error in file \"ts.ctl\", line 2: " + kRefused + "\"a.tz\", the file named on line 4\n", {}},
      {"stepcols: table named like a listed file", STEPCOLS, "sc.ctl",
       {{"sc.ctl", control({"12/15/14", "a.plt", "2", "3 1 2 3"}, {"a.plt", "STOP"})}, {"a.plt", kInput}}, {}, 2,
       " Input error in file \"sc.ctl\", line 4: " + kRefused + "\"a.plt\", the file named on line 10\n", {}},
      {"tzprof: summary named like a model", TZPROF, "tz.ctl",
       {{"tz.ctl", control(tzprof_entries("m.txt"), {"m.txt"})}, {"m.txt", kInput}}, {"debug.out", "m.txt.tz"}, 2,
       " Input error in file \"tz.ctl\", line 4: " + kRefused + "\"m.txt\", the file named on line 30\n", {}},
      {"tzprof: profile file named like the control file", TZPROF, "m.txt.tz",
       {{"m.txt.tz", control(tzprof_entries("sum.out"), {"m.txt"})}, {"m.txt", kTzModel}}, {"sum.out", "debug.out"},
       0, " ******* MODEL FILE m.txt: " + kRefused + "\"m.txt.tz\", the control file *******\n Skipping to next file\n", {}},
      {"slabfit: summary named like a model", SLABFIT, "sf.ctl",
       {{"sf.ctl", control(slabfit_entries("m.txt"), {"m.txt", "m.slab"})}, {"m.txt", kInput}},
       {"debug.out", "m.slab"}, 2,
       " Input error in file \"sf.ctl\", line 4: " + kRefused + "\"m.txt\", the file named on line 24\n", {}},
      {"slabfit: slab file named like a later pair's model", SLABFIT, "sf.ctl",
       {{"sf.ctl", control(slabfit_entries("sum.out"), {"a.txt", "b.txt", "b.txt", "b.slab"})}, {"a.txt", kTzModel},
        {"b.txt", kTzModel}},
       {"sum.out", "debug.out", "b.slab"}, 0,
       " ******* MODEL FILE a.txt: " + kRefused + "\"b.txt\", the file named on line 26 *******\n"
       " Skipping to next file\n", {}},
      // w.slab does not exist before the run: the first pair writes it.
      {"slabfit: a listed model that the run has written", SLABFIT, "sf.ctl",
       {{"sf.ctl", control(slabfit_entries("sum.out"), {"a.txt", "w.slab", "w.slab", "w2.slab"})},
        {"a.txt", kTzModel}},
       {"sum.out", "debug.out", "w2.slab"}, 0,
       " ******* MODEL FILE w.slab: expected an input file of the run, found a file this run has written *******\n"
       " Skipping to next file\n",
       {"w2.slab"}},
  };
}

TEST(Collisions, NoOutputReplacesAnInputOfTheRun) {
  for (const Collision& c : collisions()) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // Inputs and outputs are laid down before the run, because the check at an entry compares with
    // files that already exist. A clash with a file made during the run is the subject of the next
    // test.
    for (const auto& [name, bytes] : c.inputs) dir.write(name, bytes);
    for (const std::string& out : c.outputs) dir.write(out, kSentinel);
    // The program asks for the control file's name, and the answer is given as one line on its
    // standard input.
    const RunResult r = run_program(c.exe, dir.path(), c.answer + "\n");
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    // Compared for both statuses: a run that goes on after a skip must keep its inputs as much as
    // one that stops.
    for (const auto& [name, bytes] : c.inputs) EXPECT_EQ(dir.read(name), bytes) << name;
    if (c.status == 2) {
      // An exact comparison, so a second message or any extra text on stderr fails the case.
      EXPECT_EQ(r.err, c.message);
      for (const std::string& out : c.outputs) EXPECT_EQ(dir.read(out), kSentinel) << out << " was opened";
    } else {
      EXPECT_EQ(r.err, "");
      // Skips are reported on the console among the normal progress lines, so the message is
      // searched for within the output, while stderr has to stay empty.
      EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
      for (const std::string& out : c.untouched) EXPECT_EQ(dir.read(out), kSentinel) << out << " was opened";
    }
  }
}

// An input named by an entry that did not exist when the run began, but that
// an output opened before that entry has made: refused at the entry rather
// than read back as the run's own (empty) output.
TEST(Collisions, AnEntryInputThatTheRunHasJustWrittenIsRefused) {
  struct Case {
    const char* what;
    const char* exe;
    std::string control;
    std::string message;
  };
  // The reverse of kRefused: here the input is what is turned down, and the line reported is that
  // of the input's entry, not that of the output which made the file.
  const std::string refused = "expected an input file other than the outputs of the run, found ";
  const Case cases[] = {
      {"greentrace: spectrum named like the log", GREENTRACE,
       control(greentrace_entries("spectrum.out", "spectrum.out", "out.smc")),
       " Input error in file \"c.ctl\", line 6: " + refused + "\"spectrum.out\", which the run writes\n"},
      {"gainquot: denominator named like the table", GAINQUOT,
       control({"gq.log", "ref.qwl", "ref.qwl"}, {"n1.qwl", "STOP"}),
       " Input error in file \"c.ctl\", line 6: " + refused + "\"ref.qwl\", which the run writes\n"},
      {"fullresrun: eta table named like the summary", FULLRESRUN,
       control(fullresrun_entries("eta.txt", "y"), {"m.vel"}),
       " Input error in file \"c.ctl\", line 10: " + refused + "\"eta.txt\", which the run writes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // One set of files serves all the cases, and the name under test is left out on purpose: if it
    // were written here, the run would stop at the output's line with the other message.
    dir.write("c.ctl", c.control);
    dir.write("n1.qwl", kInput);
    dir.write("m.vel", kFrModel);
    const RunResult r = run_program(c.exe, dir.path(), "c.ctl\n");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(r.err, c.message);
  }
}

// On Linux /dev/full can be opened like any file, but every write to it fails with "No space left
// on device". It therefore tests the handling of failed writes and not of failed opens.
const std::string kFull = " Output error in file \"/dev/full\": No space left on device\n";

// A spectrum of 5 rows up to 4 Hz, laid out as greentrace reads it.
std::string spectrum() {
  std::string s = "1\n2\n3\n4\n5\n nfreq = 5\n fhigh = 4.0\n8\n9\n10\n11\n nlayers = 0\n";
  for (int i = 0; i < 10; ++i) s += " passed over\n";
  // The last column runs from 0.0 for i = 1 to 4.0 for i = 5, in agreement with the nfreq and
  // fhigh written above.
  for (int i = 1; i <= 5; ++i) s += std::to_string(i) + " 1.0 0.0 " + std::to_string(i - 1) + ".0\n";
  return s;
}

// A qwlcalc file made by qwlrun, for the programs that read one.
void make_qwlcalc(const TempDir& dir) {
  dir.write("a.vel", kModel);
  // Named q.ctl because the caller's own control file is c.ctl in the same folder. The run leaves
  // a.vel.q, the file that the callers then name as their input.
  dir.write("q.ctl", control(qwlrun_entries("q.sum"), {"a.vel"}));
  // An ASSERT can stand only in a function returning void. On failure it leaves this helper alone,
  // and the caller carries on with its next statement.
  ASSERT_EQ(run_program(QWLRUN, dir.path(), "q.ctl\n").status, 0);
}

// A failed write ends the run with status 3 and one message, whatever kind of
// output it is; the other outputs keep what was written to them.
TEST(Writes, AFullDiskIsAnOutputError) {
  struct Case {
    const char* what;
    const char* exe;
    std::function<void(const TempDir&)> setup;  // writes the inputs; the control file is c.ctl
    // Handed to run_program as the target of standard output. Only the tzsumm case sets it, so
    // that the console itself is the output that fails.
    std::string stdout_to;
    std::string err;
    // Null where the failing file is the only output and nothing else is left to look at.
    std::function<void(const TempDir&)> check;  // what stays
  };
  const std::vector<Case> cases = {
      {"qwlrun's summary, open for the whole run", QWLRUN,
       [](const TempDir& d) {
         d.write("a.vel", kModel);
         // Only the summary goes to the full device. The file of the model, a.vel.q, must still be
         // complete with its 10 lines.
         d.write("c.ctl", control(qwlrun_entries("/dev/full"), {"a.vel"}));
       },
       "", kFull, [](const TempDir& d) { EXPECT_EQ(d.lines("a.vel.q").size(), 10u); }},
      {"gainquot's table, written at the end", GAINQUOT,
       [](const TempDir& d) {
         make_qwlcalc(d);
         // The same file serves as denominator and as the one numerator, which is allowed because
         // both are inputs. The log must still name it, although the table could not be written.
         d.write("c.ctl", control({"gq.log", "/dev/full", "a.vel.q"}, {"a.vel.q", "STOP"}));
       },
       "", kFull, [](const TempDir& d) { EXPECT_NE(d.read("gq.log").find(" processing file a.vel.q"), std::string::npos); }},
      {"fullresprep's fullres control file", FULLRESPREP,
       [](const TempDir& d) {
         make_qwlcalc(d);
         d.write("c.ctl", control(fullresprep_entries("a.vel.q", "/dev/full")));
       },
       "", kFull, nullptr},
      {"greentrace's SMC file, written by the SMC writer", GREENTRACE,
       [](const TempDir& d) {
         d.write("spectrum.out", spectrum());
         // The log is written before the SMC file fails, so its last line must survive. Its sps of
         // 8 is twice the 4.0 Hz at which the spectrum ends.
         d.write("c.ctl", control(greentrace_entries("g.log", "spectrum.out", "/dev/full")));
       },
       "", kFull, [](const TempDir& d) { EXPECT_EQ(d.lines("g.log").back(), "  For /dev/full, sps =   8.0000E+00"); }},
      {"the stepplot stand-in's layer plot file", STEPPLOT,
       [](const TempDir& d) {
         d.write("m.txt", "h\n10 200\n30 400\n");
         d.write("c.ctl", "!\n1\n!\n2 1 2\n!\nD2B\n! pairs\nm.txt\n/dev/full\n");
       },
       "", kFull, nullptr},
      {"tzsumm's console", TZSUMM, [](const TempDir& d) { d.write("c.ctl", control({"ts.out"}, {"STOP"})); },
       "/dev/full", " Output error in file \"standard output\": No space left on device\n",
       [](const TempDir& d) { EXPECT_EQ(d.lines("ts.out").size(), 1u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.setup(dir);
    const RunResult r = run_program(c.exe, dir.path(), "c.ctl\n", c.stdout_to);
    // Status 3 sets an output error apart from an input error, which gives 2, and from a normal
    // end, which gives 0.
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    // The whole of stderr is compared, so a failure met again at a later write or at closing must
    // not be reported twice.
    EXPECT_EQ(r.err, c.err);
    if (c.check) c.check(dir);
  }
}

// Reading a device or a named pipe never ends (or never starts): such an
// input is refused before it is opened.  An input named by an entry is an
// input error naming it; a listed one is reported and skipped.
TEST(Inputs, OnlyRegularFilesAreRead) {
  struct Case {
    const char* what;
    const char* exe;
    std::function<void(const TempDir&)> setup;  // the control file is c.ctl
    // The name typed at the prompt. It is c.ctl except in the last case, where the control file
    // itself is the device.
    std::string answer;
    int status;
    std::string message;  // stderr (status 2), or console lines (status 0)
    // The default lets a case leave this member out; it is tested for null before the call.
    std::function<void(const TempDir&)> check = nullptr;
  };
  const std::vector<Case> cases = {
      {"/dev/zero as a listed model", QWLRUN,
       [](const TempDir& d) {
         d.write("a.vel", kModel);
         // A good model follows the device in the list, and the expected text runs on into its
         // "Processing" line, which shows that the run went on after the skip.
         d.write("c.ctl", control(qwlrun_entries("q.sum"), {"/dev/zero", "a.vel"}));
       },
       "c.ctl", 0,
       " ******* MODEL FILE /dev/zero: expected a file to read, found a device *******\n Skipping to next file\n"
       " Processing model file: a.vel\n"},
      {"a named pipe as a listed model", TZPROF,
       [](const TempDir& d) {
         // Nothing ever writes to this pipe, so a program that opened it for reading would wait
         // for a writer without end. The case can finish only if the kind of file is looked at
         // first.
         ASSERT_EQ(::mkfifo((d / "pipe.txt").c_str(), 0600), 0);
         d.write("c.ctl", control(tzprof_entries("sum.out"), {"pipe.txt"}));
       },
       "c.ctl", 0,
       " ******* MODEL FILE pipe.txt: expected a file to read, found a named pipe *******\n Skipping to next file\n"},
      {"a folder as a listed profile file", TZSUMM,
       [](const TempDir& d) {
         // A folder can often be opened and fails only when read, so it too has to be recognised
         // by its kind.
         std::filesystem::create_directory(d / "sub");
         d.write("c.ctl", control({"ts.out"}, {"sub"}));
       },
       "c.ctl", 0, " ******* FILE sub: expected a file to read, found a folder *******\n Skipping to next file\n"},
      {"/dev/zero as the eta table", FULLRESRUN,
       [](const TempDir& d) {
         d.write("m.vel", kFrModel);
         // The "y" is needed here, since the eta table matters only then. The message has no line
         // number because it concerns the named file as a whole and not a line of the control
         // file.
         d.write("c.ctl", control(fullresrun_entries("fr.sum", "y", "/dev/zero"), {"m.vel"}));
       },
       "c.ctl", 2, " Input error in file \"/dev/zero\": expected a file to read, found a device\n"},
      {"/dev/zero as the qwlcalc file, refused before the fullres control file is opened", FULLRESPREP,
       [](const TempDir& d) { d.write("c.ctl", control(fullresprep_entries("/dev/zero", "nr.ctl"))); }, "c.ctl", 2,
       " Input error in file \"/dev/zero\": expected a file to read, found a device\n",
       [](const TempDir& d) { EXPECT_FALSE(d.exists("nr.ctl")); }},
      {"/dev/zero as the spectrum file", GREENTRACE,
       [](const TempDir& d) { d.write("c.ctl", control(greentrace_entries("g.log", "/dev/zero", "out.smc"))); },
       "c.ctl", 2, " Input error in file \"/dev/zero\": expected a file to read, found a device\n"},
      {"/dev/zero as the control file", TZCOLS, [](const TempDir&) {}, "/dev/zero", 2,
       " Input error in file \"/dev/zero\": expected a file to read, found a device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.setup(dir);
    const RunResult r = run_program(c.exe, dir.path(), c.answer + "\n");
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    if (c.status == 2) {
      EXPECT_EQ(r.err, c.message);
    } else {
      EXPECT_EQ(r.err, "");
      EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    // Runs while the temporary folder still exists, as dir is removed from scope at the end of
    // each pass.
    if (c.check) c.check(dir);
  }
}

// A layer listing whose count is beyond the 10000 layers of a model is
// reported with the line of its count and skipped; the next model is read.
TEST(LayerListing, ACountAboveTheCapacityIsSkippedInBothPrograms) {
  const std::string tz_listing = "t1\nt2\nt3\nt4\nt5\nt6\n number of layers = 10001\nh8\nh9\n";
  const std::string sf_listing = "t1\nt2\nt3\nt4\nt5\n number of layers = 10001\nh7\nh8\n";
  struct Case {
    const char* exe;
    // output is the file that the refused model would have produced; it must not appear.
    std::string listing, good, ctl, output, message;
  };
  const Case cases[] = {
      {TZPROF, tz_listing, "t1\nt2\nt3\nt4\nt5\nt6\n number of layers = 1\nh8\nh9\n1 0 0 0 0 0 0 10 0 200\n",
       control(tzprof_entries("sum.out", "1"), {"big.txt", "good.txt"}), "big.txt.tz",
       " ******* MODEL FILE big.txt, line 7: expected a layer count of at most 10000, found 10001 *******\n"
       " Skipping to next file\n"},
      {SLABFIT, sf_listing, "t1\nt2\nt3\nt4\nt5\n number of layers = 1\nh7\nh8\n50 100\n",
       control(slabfit_entries("sum.out", "1"), {"big.txt", "big.txt.slab", "good.txt", "good.txt.slab"}),
       "big.txt.slab",
       " ******* MODEL FILE big.txt, line 6: expected a layer count of at most 10000, found 10001 *******\n"
       " Skipping to next file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exe);
    TempDir dir;
    dir.write("big.txt", c.listing);
    dir.write("good.txt", c.good);
    dir.write("c.ctl", c.ctl);
    const RunResult r = run_program(c.exe, dir.path(), "c.ctl\n");
    // A refused listing is a skip and not an error of the run, so the status remains 0.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    // Nothing is created beforehand in this test, so a missing file means that the model was
    // refused before its output was opened.
    EXPECT_FALSE(dir.exists(c.output));
    // The std::string makes this a comparison of text; two const char pointers would be compared
    // by address. The good model's output shows that reading resumed properly after the skipped
    // listing.
    EXPECT_TRUE(dir.exists(c.exe == std::string(TZPROF) ? "good.txt.tz" : "good.txt.slab"));
  }
}

}  // namespace
