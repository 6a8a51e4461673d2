#include "control.h"

#include <gtest/gtest.h>

#include "errors.h"
#include "lib_test_support.h"
#include "text.h"

namespace qwl {
namespace {

class Control : public InFolder {
 protected:
  void open_ctl(ControlFile& ctl, const std::string& text) { open_control(ctl, text); }
};

struct PromptCase {
  Program program;
  std::string answer;
  const char* opened;  // name of the file opened, nullptr: not found
};

TEST_F(Control, DefaultNameRules) {
  write("qwlrun.ctl", "x\n");
  write("tzprof.ctl", "x\n");
  write("greentrace.ctl", "x\n");
  write("slabfit.ctl", "x\n");
  write("my.ctl", "x\n");
  const PromptCase cases[] = {
      {Program::qwlrun, "    my.ctl", "qwlrun.ctl"},   {Program::qwlrun, "   my.ctl", "my.ctl"},
      {Program::qwlrun, "", "qwlrun.ctl"},             {Program::tzprof, "    my.ctl", "my.ctl"},
      {Program::tzprof, "", "tzprof.ctl"},             {Program::greentrace, "\t", "greentrace.ctl"},
      {Program::slabfit, "\t", nullptr},               {Program::slabfit, "", "slabfit.ctl"},
  };
  for (const PromptCase& c : cases) {
    console(c.answer + "\n");
    ControlFile ctl(c.program);
    if (c.opened) {
      ctl.open();
      EXPECT_EQ(ctl.name().content(), c.opened) << c.answer;
    } else {
      // Not found, then the end of console input ends the run.
      EXPECT_THROW(ctl.open(), InputError) << c.answer;
    }
  }
}

TEST_F(Control, PromptTextsAndNotFoundMessages) {
  write("ok.ctl", "x\n");
  console("nope.ctl\nok.ctl\n");
  {
    ControlFile ctl(Program::qwlrun);
    ctl.open();
  }
  EXPECT_EQ(console_output(),
            "\n"
            "   Enter name of control file (cr=qwlrun.ctl; ctl-brk to quit):  ******* FILE DOES NOT EXIST ******* \n"
            "   Enter name of control file (cr=qwlrun.ctl; ctl-brk to quit): ");
}

TEST_F(Control, GreentracePromptOnItsOwnLine) {
  write("ok.ctl", "x\n");
  console("nope.ctl\nok.ctl\n");
  {
    ControlFile ctl(Program::greentrace);
    ctl.open();
  }
  EXPECT_EQ(console_output(),
            " Enter name of control file (\"Enter\" = greentrace.ctl; ctl-brk to quit): \n"
            " ******* FILE nope.ctl DOES NOT EXIST, ENTER A VALID FILE NAME ******* \n"
            " Enter name of control file (\"Enter\" = greentrace.ctl; ctl-brk to quit): \n");
}

struct DateCase {
  Program program;
  std::string date_line;
  bool passes;
  const char* message;
};

TEST_F(Control, VersionDate) {
  const DateCase cases[] = {
      {Program::qwlrun, "  07/09/18  ", true, ""},
      {Program::qwlrun, "\t07/09/18", true, ""},
      {Program::qwlrun, "07/09/18 remark", false,
       " The control file has the wrong version date; STOP!\n The correct date is 07/09/18\n"},
      {Program::qwlrun, "7/9/18", false,
       " The control file has the wrong version date; STOP!\n The correct date is 07/09/18\n"},
      {Program::greentrace, "01/01/01", false,
       " The control file has the wrong date (01/01/01); the proper date is 12/20/15\n STOP!\n"},
      {Program::fullresprep, "x", false, " The control file has the wrong date; STOP!\n"},
  };
  for (const DateCase& c : cases) {
    ControlFile ctl(c.program);
    open_ctl(ctl, "! date\n" + c.date_line + "\n");
    const size_t before = console_output().size();
    if (c.passes) {
      EXPECT_NO_THROW(ctl.check_date()) << c.date_line;
    } else {
      EXPECT_THROW(ctl.check_date(), RunStopped) << c.date_line;
      EXPECT_EQ(console_output().substr(before), c.message);
    }
  }
}

TEST_F(Control, DateOnFirstLineIsSwallowedByTheCommentBlock) {
  ControlFile ctl(Program::qwlrun);
  open_ctl(ctl, "07/09/18\n07/09/18\n");
  EXPECT_NO_THROW(ctl.check_date());
}

TEST_F(Control, EntryKinds) {
  ControlFile ctl(Program::qwlrun);
  open_ctl(ctl,
           "! name\n  out.sum  \n! yes\n  yes\n! no\nno\n! empty\n\n! true\ntrue\n! Y\ny\n"
           "! kw\n  mps\n! nums\n 3, 4.5 remark\n! more\n1\n2\n");
  Text f_sum(120);
  ctl.text(f_sum);
  EXPECT_EQ(f_sum.content(), "out.sum");
  EXPECT_TRUE(ctl.yes_no());
  EXPECT_FALSE(ctl.yes_no());
  EXPECT_FALSE(ctl.yes_no());
  EXPECT_FALSE(ctl.yes_no());
  EXPECT_TRUE(ctl.yes_no());
  Text units(10);
  ctl.keyword(units);
  EXPECT_EQ(units.padded(), "MPS       ");
  int n = 0;
  float x = 0;
  ctl.numbers({&n, &x});
  EXPECT_EQ(n, 3);
  EXPECT_EQ(x, 4.5f);
  int a = 0, b = 0;
  ctl.numbers({&a, &b});  // values over two lines
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_THROW(ctl.numbers({&a}), InputError);  // end of the file inside the entries
}

TEST_F(Control, ListWithPassingOverAndStop) {
  write("model1.txt", "x\n");
  write("model2.txt", "x\n");
  ControlFile ctl(Program::qwlrun);
  open_ctl(ctl, "! list\nmodel1.txt\n\n! note\n  \n| note\nstop\nmodel2.txt\n");
  ctl.comments();
  Text name(120);
  std::vector<std::string> got;
  while (ctl.next_file(name)) got.emplace_back(name.content());
  EXPECT_EQ(got, std::vector<std::string>{"model1.txt"});
  const std::string out = console_output();
  EXPECT_NE(out.find(" ******* FILE | note DOES NOT EXIST ******* \n Skipping to next file\n"), std::string::npos);
}

TEST_F(Control, StopMatchingAndLineWidth) {
  for (const char* stop : {"STOP", "Stop.", "STOPPED", "stop1.txt"}) {
    write("model.txt", "x\n");
    ControlFile ctl(Program::tzsumm);
    open_ctl(ctl, std::string("! list\n") + stop + "\nmodel.txt\n");
    ctl.comments();
    Text name(100);
    EXPECT_FALSE(ctl.next_file(name)) << stop;
  }
  // A list line longer than the width is cut before the name is taken.
  const std::string long_name(100, 'a');
  write(long_name, "x\n");
  ControlFile ctl(Program::tzsumm);
  open_ctl(ctl, "! list\n" + long_name + "bbb\n");
  ctl.comments();
  Text name(300);
  ASSERT_TRUE(ctl.next_file(name));
  EXPECT_EQ(name.content(), long_name);
  EXPECT_FALSE(ctl.next_file(name));  // end of the file ends tzsumm's list quietly
}

TEST_F(Control, StopOnlyListNeedsStop) {
  // The end of the file before a STOP line is an input error, whether the list
  // is empty or not.  A "!" line is not passed over: it is taken as a name and
  // reported missing before the end is reached.
  struct Case { const char* text; long line; const char* reported; };
  const Case cases[] = {{"! list\n", 2, nullptr},
                        {"! list\nabsent\n! not passed over\n", 4, " ******* FILE ! not passed over DOES NOT EXIST ******* "}};
  for (const Case& c : cases) {
    ControlFile ctl(Program::tzcols);
    open_ctl(ctl, c.text);
    ctl.comments();
    Text name(100);
    try {
      ctl.next_file(name);
      ADD_FAILURE() << "no input error for " << c.text;
    } catch (const InputError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      EXPECT_EQ(e.found(), "the end of the file") << c.text;
    }
    const std::string out = console_output();
    if (c.reported) {
      EXPECT_NE(out.find(c.reported), std::string::npos) << out;
    } else {
      EXPECT_EQ(out.find("DOES NOT EXIST"), std::string::npos) << out;
    }
  }
}

TEST_F(Control, SlabfitPairs) {
  write("m1", "x\n");
  write("m3", "x\n");
  ControlFile ctl(Program::slabfit);
  open_ctl(ctl, "! list\nm1\nout1\n!skip\nswallowed\nmissing\nout2\nm3\nout3\nSTOP\nm1\nout4\n");
  ctl.comments();
  Text in(200), out(200);
  std::vector<std::string> got;
  while (ctl.next_pair(in, out)) got.push_back(std::string(in.content()) + ">" + std::string(out.content()));
  EXPECT_EQ(got, (std::vector<std::string>{"m1>out1", "m3>out3"}));
  // An odd line count: the last single line ends the list.
  ControlFile ctl2(Program::slabfit);
  open_ctl(ctl2, "! list\nm1\nout1\nm3\n");
  ctl2.comments();
  got.clear();
  while (ctl2.next_pair(in, out)) got.emplace_back(in.content());
  EXPECT_EQ(got, std::vector<std::string>{"m1"});
}

TEST_F(Control, SlabfitPairLinesWithoutExistenceTest) {
  write("m1", "x\n");
  ControlFile ctl(Program::slabfit);
  open_ctl(ctl, "! list\nmissing\nout0\n  \nswallowed\nm1\n\nstop here\nnever\n");
  ctl.comments();
  Text in(200), out(200);
  std::vector<std::string> got;
  while (ctl.next_pair_lines(in, out)) got.push_back(std::string(in.content()) + ">" + std::string(out.content()));
  EXPECT_EQ(got, (std::vector<std::string>{"missing>out0", "m1>"}));
  EXPECT_EQ(console_output().find("DOES NOT EXIST"), std::string::npos);
}

// A run as a program writes it: an output entry opened at once, a console
// line, the list processed one file at a time.
int table_run(ControlFile& ctl) {
  Text out(120), name(120);
  int lun = 0;
  ctl.output(out);
  get_lun(lun);
  open_write(lun, out.content());
  write_line(CONSOLE, " shown by the run");
  ctl.comments();
  while (ctl.next_file(name)) write_line(lun, name.content());
  return 0;
}

// The read-ahead runs the program's own reading, silently and without opening
// an output, and reads the list through: the listed files are then inputs of
// the run, and an output entry named like one is refused before anything is
// opened.  Afterwards the control file is read from its start.
TEST_F(Control, ReadAheadKnowsTheInputsBeforeAnythingIsOpened) {
  write("m1.vel", "model\n");
  {
    ControlFile ctl(Program::tzsumm);
    open_ctl(ctl, "! table\nm1.vel\n! list\nm2.vel\nm1.vel\n");
    const size_t before = console_output().size();
    try {
      ctl.read_ahead(table_run);
      ADD_FAILURE() << "no refusal";
    } catch (const InputError& e) {
      EXPECT_EQ(e.message(), " Input error in file \"c.ctl\", line 2: expected an output file other than the inputs "
                             "and the open outputs of the run, found \"m1.vel\", the file named on line 5");
    }
    EXPECT_EQ(console_output().size(), before);
    EXPECT_EQ(read("m1.vel"), "model\n");
  }
  forget_run_files();
  ControlFile ctl(Program::tzsumm);
  open_ctl(ctl, "! table\nt.out\n! list\nm1.vel\nt.out\n");
  const int unit = ctl.unit();
  const size_t before = console_output().size();
  ctl.read_ahead(table_run);
  EXPECT_EQ(console_output().size(), before);
  EXPECT_FALSE(exists("t.out"));
  EXPECT_EQ(ctl.unit(), unit);
  EXPECT_EQ(table_run(ctl), 0);
  close_all_units();
  EXPECT_EQ(read("t.out"), "m1.vel\n");  // t.out itself: a file the run has written
  EXPECT_NE(console_output().find(" ******* FILE t.out: expected an input file of the run, found a file this run "
                                  "has written *******\n Skipping to next file\n"),
            std::string::npos);
}

// Two outputs named alike, or an entry naming an output that the run opens
// by a fixed name, are refused at the entry.
TEST_F(Control, ReadAheadRefusesTwoOutputsOfOneFile) {
  auto two_outputs = [](ControlFile& ctl) {
    Text a(120), b(120);
    int lun = 0;
    ctl.output(a);
    ctl.output(b);
    get_lun(lun);
    open_write(lun, a.content());
    get_lun(lun);
    open_write(lun, b.content());
    get_lun(lun);
    open_write(lun, "debug.out");
    ctl.close();
    return 0;
  };
  const std::pair<const char*, const char*> cases[] = {
      {"! log\nx.out\n! table\n./x.out\n", "line 4: expected an output file other than the inputs and the open "
                                           "outputs of the run, found \"./x.out\", the output named on line 2"},
      {"! log\nx.log\n! table\ndebug.out\n", "line 4: expected an output file other than the inputs and the open "
                                             "outputs of the run, found \"debug.out\", a file the run also writes as "
                                             "debug.out"}};
  for (const auto& [text, message] : cases) {
    forget_run_files();
    ControlFile ctl(Program::gainquot);
    open_ctl(ctl, text);
    try {
      ctl.read_ahead(two_outputs);
      ADD_FAILURE() << "no refusal";
    } catch (const InputError& e) {
      EXPECT_EQ(e.message(), " Input error in file \"c.ctl\", " + std::string(message));
    }
  }
}

}  // namespace
}  // namespace qwl
