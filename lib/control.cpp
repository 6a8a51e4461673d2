/*
 * Reads a program's control file by the prompt, widths, date and list rules that its row in kRows
 * gives. run_main asks for the file, then runs the program's own function twice: read_ahead makes
 * a first pass that only gathers the names of inputs and planned outputs, and the second pass does
 * the work. The first pass normally ends by a thrown ReadAheadDone, at the end of the list or in
 * close(). Both passes share nu_ctl_ and list_ended_, so read_ahead sets them back in between. A
 * bad entry goes to refuse() or input_error(), while a bad file in a list is only reported and
 * skipped.
 */
#include "control.h"

#include <cstddef>
#include <iterator>
#include <optional>

#include "errors.h"
#include "freeformat.h"
#include "run_files.h"
#include "text.h"

namespace qwl {

namespace {

using PS = PromptStyle;
using DR = DefaultRule;
using DM = DateMessage;
using LV = ListVariant;

// The programs' values: one row per program, in the order of the Program
// enumeration, each row naming its program.
struct Row {
  Program program;
  ProgramValues values;
};

constexpr Row kRows[] = {
    {.program = Program::qwlrun,
     .values = {.name = "qwlrun", .empty_line_first = true,
                .prompt = "   Enter name of control file (cr=qwlrun.ctl; ctl-brk to quit): ",
                .prompt_style = PS::open_line, .answer_width = 120, .default_rule = DR::first_four_blank,
                .default_name = "qwlrun.ctl", .greentrace_not_found = false,
                .date = "07/09/18", .date_message = DM::two_line,
                .list = LV::stop_or_end, .list_width = 120, .passes_over = true, .close_at_stop = false,
                .comment_lines = 200, .comment_chars = 100, .yes_no_width = 120, .listed_kind = "MODEL FILE"}},
    {.program = Program::fullresrun,
     .values = {.name = "fullresrun", .empty_line_first = true,
                .prompt = "   Enter name of control file (cr=fullresrun.ctl; ctl-brk to quit): ",
                .prompt_style = PS::open_line, .answer_width = 120, .default_rule = DR::first_four_blank,
                .default_name = "fullresrun.ctl", .greentrace_not_found = false,
                .date = "02/06/24", .date_message = DM::two_line,
                .list = LV::stop_or_end, .list_width = 120, .passes_over = true, .close_at_stop = false,
                .comment_lines = 200, .comment_chars = 100, .yes_no_width = 120, .listed_kind = "MODEL FILE"}},
    {.program = Program::gainquot,
     .values = {.name = "gainquot", .empty_line_first = true,
                .prompt = "   Enter name of control file (cr=gainquot.ctl; ctl-brk to quit): ",
                .prompt_style = PS::open_line, .answer_width = 200, .default_rule = DR::first_four_blank,
                .default_name = "gainquot.ctl", .greentrace_not_found = false,
                .date = nullptr, .date_message = DM::none,
                .list = LV::stop_only, .list_width = 80, .passes_over = false, .close_at_stop = true,
                .comment_lines = 50, .comment_chars = 100, .yes_no_width = 80, .listed_kind = "FILE"}},
    {.program = Program::slabfit,
     .values = {.name = "slabfit", .empty_line_first = false,
                .prompt = " Enter name of control file (Enter = slabfit.ctl; ctl-brk to quit): ",
                .prompt_style = PS::open_line, .answer_width = 40, .default_rule = DR::all_blank,
                .default_name = "slabfit.ctl", .greentrace_not_found = false,
                .date = "09/16/21", .date_message = DM::two_line,
                .list = LV::pairs, .list_width = 200, .passes_over = true, .close_at_stop = false,
                .comment_lines = 50, .comment_chars = 80, .yes_no_width = 200, .listed_kind = "MODEL FILE"}},
    {.program = Program::tzprof,
     .values = {.name = "tzprof", .empty_line_first = false,
                .prompt = " Enter name of control file (Enter = tzprof.ctl; ctl-brk to quit): ",
                .prompt_style = PS::open_line, .answer_width = 40, .default_rule = DR::all_blank,
                .default_name = "tzprof.ctl", .greentrace_not_found = false,
                .date = "02/12/16", .date_message = DM::two_line,
                .list = LV::stop_or_end, .list_width = 200, .passes_over = true, .close_at_stop = false,
                .comment_lines = 50, .comment_chars = 80, .yes_no_width = 200, .listed_kind = "MODEL FILE"}},
    {.program = Program::greentrace,
     .values = {.name = "greentrace", .empty_line_first = false,
                .prompt = " Enter name of control file (\"Enter\" = greentrace.ctl; ctl-brk to quit): ",
                .prompt_style = PS::own_line, .answer_width = 200, .default_rule = DR::blank_after_trimming,
                .default_name = "greentrace.ctl", .greentrace_not_found = true,
                .date = "12/20/15", .date_message = DM::greentrace,
                .list = LV::none, .list_width = 0, .passes_over = false, .close_at_stop = false,
                .comment_lines = 60, .comment_chars = 100, .yes_no_width = 200, .listed_kind = "FILE"}},
    {.program = Program::stepcols,
     .values = {.name = "stepcols", .empty_line_first = false,
                .prompt = " Enter name of control file (cr = stepcols.ctl; ctl-brk to quit): ",
                .prompt_style = PS::open_line, .answer_width = 80, .default_rule = DR::all_blank,
                .default_name = "stepcols.ctl", .greentrace_not_found = false,
                .date = "12/15/14", .date_message = DM::two_line,
                .list = LV::stop_only, .list_width = 100, .passes_over = false, .close_at_stop = true,
                .comment_lines = 50, .comment_chars = 80, .yes_no_width = 100, .listed_kind = "FILE"}},
    {.program = Program::tzcols,
     .values = {.name = "tzcols", .empty_line_first = false,
                .prompt = " Enter name of control file (cr = tzcols.ctl; ctl-brk to quit): ",
                .prompt_style = PS::open_line, .answer_width = 80, .default_rule = DR::all_blank,
                .default_name = "tzcols.ctl", .greentrace_not_found = false,
                .date = nullptr, .date_message = DM::none,
                .list = LV::stop_only, .list_width = 100, .passes_over = false, .close_at_stop = true,
                .comment_lines = 50, .comment_chars = 80, .yes_no_width = 100, .listed_kind = "FILE"}},
    {.program = Program::fullresprep,
     .values = {.name = "fullresprep", .empty_line_first = false,
                .prompt = " Enter name of control file (cr=fullresprep.ctl; ctl-brk to quit): ",
                .prompt_style = PS::open_line, .answer_width = 300, .default_rule = DR::first_four_blank,
                .default_name = "fullresprep.ctl", .greentrace_not_found = false,
                .date = "09/09/11", .date_message = DM::fullresprep,
                .list = LV::none, .list_width = 0, .passes_over = false, .close_at_stop = false,
                .comment_lines = 200, .comment_chars = 100, .yes_no_width = 300, .listed_kind = "FILE"}},
    {.program = Program::tzsumm,
     .values = {.name = "tzsumm", .empty_line_first = false,
                .prompt = " Enter name of control file (cr = tzsumm.ctl; ctl-brk to quit): ",
                .prompt_style = PS::open_line, .answer_width = 80, .default_rule = DR::all_blank,
                .default_name = "tzsumm.ctl", .greentrace_not_found = false,
                .date = nullptr, .date_message = DM::none,
                .list = LV::stop_or_end, .list_width = 100, .passes_over = false, .close_at_stop = false,
                .comment_lines = 50, .comment_chars = 80, .yes_no_width = 100, .listed_kind = "FILE"}},
};

// Checks each row's program against the enumerator whose value is the row's index, so two swapped
// rows fail the build instead of giving one program the values of another.
constexpr bool rows_in_enumeration_order() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    if (kRows[i].program != static_cast<Program>(i)) return false;
  }
  return true;
}
// Takes tzsumm as the last enumerator. A program added after it needs a row in kRows and its own
// name here: with the row alone the sizes are 11 and 10 and the build fails.
static_assert(std::size(kRows) == static_cast<std::size_t>(Program::tzsumm) + 1, "one row for every program");
static_assert(rows_in_enumeration_order(), "each program's row at the place of its enumerator");

// Thrown while the control file is read ahead, when its reading is done.
struct ReadAheadDone {};

std::string named_on_line(long line) { return "the file named on line " + std::to_string(line); }

// A list line that a program passes over: empty, or beginning with "!".
bool passed_over(const Text& buf) { return buf.empty() || buf.padded()[0] == '!'; }

// A list line that ends the list: buf4, its first four characters
// upper-cased, is "STOP".
bool is_stop_line(const Text& buf) {
  // Only four characters count, so "stop", "STOP here" and a file name such as "stop1.mdl" all end
  // the list.
  std::string buf4 = buf.padded().substr(0, 4);
  upstr(buf4);
  return buf4 == "STOP";
}

}  // namespace

const ProgramValues& program_values(Program program) {
  // The enumerator is the index, with no check at run time; the two assertions above are what make
  // this right. The reference stays valid for the whole run, as kRows is static.
  return kRows[static_cast<std::size_t>(program)].values;
}

// Members are initialised in the order the class declares them, so values_ must be declared before
// f_ctl_ and cmnts2skip_, which take their sizes from it. No file is opened before open().
ControlFile::ControlFile(Program program)
    : values_(program_values(program)),
      f_ctl_(values_.answer_width),
      cmnts2skip_(values_.comment_lines, values_.comment_chars) {}

ControlFile::~ControlFile() = default;

// Repeats the question until the answer, or the default name, is a file that exists; a missing
// default is asked about again too. f_ctl_ keeps the name because read_ahead opens the same file a
// second time.
void ControlFile::open() {
  if (values_.empty_line_first) write_line(CONSOLE, "");
  // The answer as typed: the default rules look at it before it is cleaned.
  std::string answer = blank_text(values_.answer_width);
  for (;;) {
    write_line(CONSOLE, values_.prompt, values_.prompt_style == PromptStyle::open_line);
    // At the end of the console input asking again could never succeed, so this is an error and
    // not another turn of the loop. The 1 is added because line_number() gives the last line read,
    // and the message names the one that was wanted.
    if (!read_text_line(CONSOLE, answer, true)) {
      input_error("console input", source(CONSOLE).line_number() + 1, "the name of the control file",
                  "the end of the input");
    }
    bool take_default = false;
    // The rules differ for an answer that begins with blanks: four blanks and then "a.ctl" takes
    // the default under first_four_blank, but not under all_blank, where len_trim is above 0.
    switch (values_.default_rule) {
      case DefaultRule::first_four_blank:
        take_default = answer.compare(0, 4, "    ") == 0;
        break;
      case DefaultRule::all_blank:
        take_default = len_trim(answer) == 0;
        break;
      case DefaultRule::blank_after_trimming:
        take_default = Text(values_.answer_width, answer).empty();
        break;
    }
    f_ctl_.assign(take_default ? std::string_view(values_.default_name) : std::string_view(answer));
    if (file_exists(f_ctl_.content())) break;
    if (values_.greentrace_not_found) {
      write_line(CONSOLE, " ******* FILE " + std::string(f_ctl_.content()) +
                              " DOES NOT EXIST, ENTER A VALID FILE NAME ******* ");
    } else {
      write_line(CONSOLE, " ******* FILE DOES NOT EXIST ******* ");
    }
  }
  know_input(f_ctl_.content(), 0, "the control file");
  nu_ctl_ = open_input(f_ctl_.content());
}

// The first pass calls the same function as the real one, so whatever it does before its first
// list line or close() happens twice, unless it is held back by reading_ahead() or by input()
// returning false.
void ControlFile::read_ahead(const std::function<int(ControlFile&)>& run) {
  begin_reading_ahead();
  try {
    // The result is dropped. An entry at fault merely ends this pass: the second pass reads the
    // same lines and meets the fault again.
    run(*this);
  } catch (const ReadAheadDone&) {
  } catch (const InputError&) {
  } catch (const OutputError&) {
  } catch (const RunStopped&) {
  }
  // The clash is fetched before the mode is switched off, but refused only at the end, in normal
  // mode and with the line kept in the clash, because line() has started over by then.
  const std::optional<PlannedClash> clash = planned_output_clash();
  end_reading_ahead();
  nu_ctl_.close();
  // The first pass usually leaves this set, having read the list to its end. Left so, the first
  // request for a list line in the second pass would return false and no file would be processed.
  list_ended_ = false;
  nu_ctl_ = open_input(f_ctl_.content());
  if (clash) refuse(clash->line, clash->expected, clash->found);
}

void ControlFile::check_date() {
  comments();
  Text date_in(30);
  // Read 30 wide and not 8, so that "07/09/18a" is not cut down to a match.
  read_text_line(nu_ctl_, date_in, false);
  // The date is null for the programs whose message is none; the empty string keeps Text from
  // being built on a null pointer.
  const Text date_correct(8, values_.date ? values_.date : "");
  if (date_in.content() == date_correct.content()) return;
  switch (values_.date_message) {
    case DateMessage::two_line:
      write_line(CONSOLE, " The control file has the wrong version date; STOP!");
      write_line(CONSOLE, " The correct date is " + date_correct.padded());
      break;
    case DateMessage::greentrace:
      write_line(CONSOLE, " The control file has the wrong date (" + std::string(date_in.content()) +
                              "); the proper date is " + date_correct.padded());
      write_line(CONSOLE, " STOP!");
      break;
    case DateMessage::fullresprep:
      write_line(CONSOLE, " The control file has the wrong date; STOP!");
      break;
    case DateMessage::none:
      break;
  }
  // In the first pass close() throws, so stop_run() is reached only in the second.
  close();
  stop_run();
}

// Runs before each single entry, but not between the lines of a list; there passed_over() does the
// skipping, for the programs that allow it.
void ControlFile::comments() { skipcmnt(nu_ctl_, cmnts2skip_, nc_cmnts2skip_); }

void ControlFile::text(Text& var) {
  comments();
  read_text_line(nu_ctl_, var, false);
}

void ControlFile::output(Text& var) {
  text(var);
  if (var.empty()) refuse("the name of a file to write", "an empty line");
  // Planned together with its line, so that read_ahead can refuse a clash before the second pass
  // begins.
  if (reading_ahead()) plan_output(var.content(), line());
}

void ControlFile::ext(Text& var) {
  text(var);
  if (var.empty()) {
    refuse("a non-empty ext (an empty one names every output file like its model file)", "an empty line");
  }
}

// The result tells the caller whether to read the file now: false in the first pass, where the
// name is only recorded.
bool ControlFile::input(std::string_view name) {
  if (name.empty()) refuse("the name of a file to read", "an empty line");
  // This error names the input itself, with no line, whereas refuse() names the control file and
  // the line of the entry.
  if (const char* what = not_a_regular_file(name)) input_error(std::string(name), 0, "a file to read", what);
  // An input that did not exist when the run began but that one of its
  // outputs has made since would be read back as the run's own output.
  if (!reading_ahead() && written_by_run(name)) {
    refuse("an input file other than the outputs of the run", "\"" + std::string(name) + "\", which the run writes");
  }
  know_input(name, line(), named_on_line(line()));
  return !reading_ahead();
}

long ControlFile::line() const { return source(nu_ctl_).line_number(); }

// Blames the line read last, so it must be called before the next entry is read. For an earlier
// line use the overload that takes one.
void ControlFile::refuse(const std::string& expected, const std::string& found) const {
  refuse(line(), expected, found);
}

void ControlFile::refuse(long line, const std::string& expected, const std::string& found) const {
  input_error(std::string(f_ctl_.content()), line, expected, found);
}

void ControlFile::keyword(Text& var) {
  text(var);
  upstr(var);
}

// Only the first character counts, in either case: "yes" and "Y" are true, and anything else, an
// empty entry included, is false.
bool ControlFile::yes_no() {
  Text buf(values_.yes_no_width);
  text(buf);
  upstr(buf);
  return buf.padded()[0] == 'Y';
}

void ControlFile::numbers(std::initializer_list<Target> targets) {
  comments();
  read_free(nu_ctl_, targets, Branch::none);
}

bool ControlFile::next_list_line(Text& name) {
  // read_list_ahead() does not return, so nothing that a program does after asking for its first
  // list line runs in the first pass.
  if (reading_ahead()) read_list_ahead();
  return read_list_line(name);
}

bool ControlFile::read_list_line(Text& name) {
  // Once ended, a list stays ended: a further call must not read past the STOP line or from a file
  // that close() has already closed.
  if (list_ended_) return false;
  Text buf(values_.list_width);
  for (;;) {
    // The end of the file is a regular end of the list except for stop_only, where the read is not
    // given that branch and a STOP line is expected.
    const bool eof_branch = values_.list != ListVariant::stop_only;
    if (!read_text_line(nu_ctl_, buf, eof_branch)) {
      list_ended_ = true;
      return false;
    }
    // Where passes_over is false, an empty line or one beginning with "!" is handed on as a name.
    if (values_.passes_over && passed_over(buf)) continue;
    if (is_stop_line(buf)) {
      // Set before close(), which leaves this function by an exception in the first pass.
      list_ended_ = true;
      if (values_.close_at_stop) close();
      return false;
    }
    name.assign(buf.content());
    return true;
  }
}

// Leaves only by an exception, which ends the first pass. The second name of a pair is read but
// not planned as an output; checking it is left to output_ok().
void ControlFile::read_list_ahead() {
  Text name(values_.list_width), out(values_.list_width);
  if (values_.list == ListVariant::pairs) {
    // The model of a pair is named on the first of its two lines.
    while (read_pair_lines(name, out)) know_input(name.content(), line() - 1, named_on_line(line() - 1));
  } else {
    while (read_list_line(name)) know_input(name.content(), line(), named_on_line(line()));
  }
  throw ReadAheadDone{};
}

// A fault here costs one file and not the run, unlike in input(). Existence is tested first
// because a missing file has its own message. What the run has written is looked up at the time of
// the call, so a file written while an earlier list entry was processed is caught too.
bool ControlFile::listed_file_ok(std::string_view name) const {
  if (!file_exists(name)) {
    report_missing_file(name);
    return false;
  }
  if (const char* what = not_a_regular_file(name)) {
    report_skip(name, 0, "a file to read", what);
    return false;
  }
  if (written_by_run(name)) {
    report_skip(name, 0, "an input file of the run", "a file this run has written");
    return false;
  }
  return true;
}

bool ControlFile::output_ok(std::string_view listed, std::string_view out) const {
  const std::string refusal = write_refusal(out);
  if (refusal.empty()) return true;
  // The report names the listed input, as that is what gets skipped; the output appears in what
  // was found.
  report_skip(listed, 0, OUTPUT_EXPECTED, "\"" + std::string(out) + "\", " + refusal);
  return false;
}

void ControlFile::report_skip(std::string_view name, long line, const std::string& expected,
                              const std::string& found) const {
  report_skipped(values_.listed_kind, name, line, expected, found);
}

// Files that fail the check are reported and passed over inside the loop, so false means the end
// of the list and nothing else.
bool ControlFile::next_file(Text& name) {
  while (next_list_line(name)) {
    if (listed_file_ok(name.content())) return true;
  }
  return false;
}

bool ControlFile::next_pair_lines(Text& in, Text& out) {
  if (reading_ahead()) read_list_ahead();
  return read_pair_lines(in, out);
}

bool ControlFile::read_pair_lines(Text& in, Text& out) {
  if (list_ended_) return false;
  Text buf1(values_.list_width), buf2(values_.list_width);
  for (;;) {
    // Both lines are read before the first is looked at. A line passed over therefore takes the
    // line below it along, so a comment in such a list needs two lines. A STOP on the very last
    // line ends the list here, when the second read finds the end of the file.
    if (!read_text_line(nu_ctl_, buf1, true) || !read_text_line(nu_ctl_, buf2, true)) {
      list_ended_ = true;
      return false;
    }
    if (passed_over(buf1)) continue;
    if (is_stop_line(buf1)) {
      list_ended_ = true;
      return false;
    }
    in.assign(buf1.content());
    // The second name is not tested, so it may be empty.
    out.assign(buf2.content());
    return true;
  }
}

// Only the input of the pair is checked; the caller has to put the output through output_ok().
bool ControlFile::next_pair(Text& in, Text& out) {
  while (next_pair_lines(in, out)) {
    if (listed_file_ok(in.content())) return true;
  }
  return false;
}

void ControlFile::close() {
  // Ends the first pass for a program that has no list, and keeps whatever follows the call from
  // running in it.
  if (reading_ahead()) throw ReadAheadDone{};
  nu_ctl_.close();
}

int run_main(Program program, const std::function<int(ControlFile&)>& run) {
  return run_main([&] {
    // The names of inputs and outputs are kept outside ControlFile, so those of an earlier run in
    // the same process must go before open() records the first one.
    forget_run_files();
    ControlFile ctl(program);
    ctl.open();
    ctl.read_ahead(run);
    return run(ctl);
  });
}

// Compares three characters, so "KPS/S" passes, and minds the case: "mps" fails unless the entry
// was read with keyword(). It only reports; the caller must stop.
bool units_ok(const Text& units_c) {
  const std::string units3 = units_c.padded().substr(0, 3);
  if (units3 == "MPS" || units3 == "KPS") return true;
  write_free(CONSOLE, {" ERROR: units_c(1:3) >= MPS or KPS; it equals ", units3, " STOP!!!"});
  return false;
}

void report_missing_file(std::string_view name) {
  write_line(CONSOLE, " ******* FILE " + std::string(name) + " DOES NOT EXIST ******* ");
  write_line(CONSOLE, " Skipping to next file");
}

void report_skipped(std::string_view kind, std::string_view name, long line, const std::string& expected,
                    const std::string& found) {
  std::string where = " ******* " + std::string(kind) + " " + std::string(name);
  if (line > 0) where += ", line " + std::to_string(line);
  write_line(CONSOLE, where + ": expected " + expected + ", found " + found + " *******");
  write_line(CONSOLE, " Skipping to next file");
}

// The result is false in every case, so that a model reading can report and fail in one return
// statement. It needs no ControlFile, since the kind is fixed.
bool reject_model(std::string_view f_mdl, long line, const std::string& expected, const std::string& found) {
  report_skipped("MODEL FILE", f_mdl, line, expected, found);
  return false;
}

}  // namespace qwl
