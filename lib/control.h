// The control-file procedure that every program of the suite follows:
// the prompt loop, the version-date check, the four kinds of entries (each
// behind a comment block) and the file list, with the values in which the
// programs differ held once, as data, in `program_values`.
//
//   int run(ControlFile& ctl) {
//     ctl.check_date();
//     ctl.output(f_sum);               // whole-line entry naming an output
//     bool yes = ctl.yes_no();
//     ctl.numbers({&nskip});           // numeric entry
//     if (nskip < 0) ctl.refuse("nskip of 0 or more", std::to_string(nskip));
//     ctl.comments();                  // the block before the list
//     while (ctl.next_file(f_mdl)) { ... f_mdl.content() ... }
//   }
//   int main() { return qwl::run_main(Program::qwlrun, run); }
//
// run_main asks for the control file, then reads the whole of it once ahead
// with `run` itself, silently and without opening any output, so that the run
// knows every input before it opens its first output (run_files.h).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "layout.h"
#include "text.h"
#include "units.h"

namespace qwl {

// tzsumm stays last: the table of values in control.cpp is checked against it.
enum class Program { qwlrun, fullresrun, gainquot, slabfit, tzprof, greentrace, stepcols, tzcols, fullresprep, tzsumm };

enum class PromptStyle { open_line, own_line };
enum class DefaultRule { first_four_blank, all_blank, blank_after_trimming };
enum class DateMessage { none, two_line, greentrace, fullresprep };
enum class ListVariant { none, stop_or_end, stop_only, pairs };

struct ProgramValues {
  const char* name;
  bool empty_line_first;
  const char* prompt;
  PromptStyle prompt_style;
  int answer_width;
  DefaultRule default_rule;
  const char* default_name;
  bool greentrace_not_found;  // " ******* FILE <name> DOES NOT EXIST, ENTER A VALID FILE NAME ******* "
  const char* date;           // built-in version date, or nullptr
  DateMessage date_message;
  ListVariant list;
  int list_width;             // width of a list line (slabfit: of each line of a pair)
  bool passes_over;           // empty and "!" lines of the list are passed over
  bool close_at_stop;         // the control file is closed as soon as STOP is read
  int comment_lines, comment_chars;
  int yes_no_width;           // the line buffer of yes/no entries
  const char* listed_kind;    // what a skip report calls a listed file: "MODEL FILE" or "FILE"
};

const ProgramValues& program_values(Program program);

class ControlFile {
 public:
  explicit ControlFile(Program program);
  ~ControlFile();
  ControlFile(const ControlFile&) = delete;
  ControlFile& operator=(const ControlFile&) = delete;

  // Prompt loop: asks until an existing file is named, then opens it; the
  // control file is the first input of the run.  The end of console input
  // ends the run with an input error.
  void open();
  // Reads the whole control file once ahead with `run`, silently: nothing is
  // opened for writing or shown, inputs that entries name are not read, and
  // the list is read through (its files become inputs of the run) without
  // processing any.  An output that an entry names and that is an input of
  // the run, or the same file as another output, is then an input error
  // naming that entry, raised before anything is opened for writing.  A fault met on the way ends the read-ahead
  // quietly: the run meets it again in its own order.  Afterwards the control
  // file is read from its start again.
  void read_ahead(const std::function<int(ControlFile&)>& run);
  // Version-date check (comment block, date line, compare); on failure the
  // program's message, the control file closed, and the run stops.
  void check_date();

  // Comment block before an entry (the entry readers call it themselves).
  void comments();
  // Whole-line entry: one line into `var`, cut at its declared length and cleaned.
  void text(Text& var);
  // Whole-line entry naming an output of the run (summary, table, log, ...):
  // an empty name is refused.
  void output(Text& var);
  // Whole-line entry of the text appended to each listed name to name its
  // output: an empty one is refused, since every output would then be named
  // like the file it is made from.
  void ext(Text& var);
  // An input named by the entry just read (an eta table, a denominator, a
  // spectrum file), known to the run from here on.  An empty name is
  // refused, and so is an existing file that is no regular file (an input
  // error naming it), before a later entry opens anything.  True when the run
  // is to read it now, false while the control file is read ahead.
  bool input(std::string_view name);
  // Keyword entry: a whole-line entry, upper-cased over its whole width.
  void keyword(Text& var);
  // Yes/no entry: yes when the first character after cleaning is "Y" or "y".
  bool yes_no();
  // Numeric entry: one free-format read, no end-of-file or error branch.
  void numbers(std::initializer_list<Target> targets);

  // The line last read.
  long line() const;
  // Refuses the control entry just read (or the one on `line`): an input
  // error naming the control file and the line.
  [[noreturn]] void refuse(const std::string& expected, const std::string& found) const;
  [[noreturn]] void refuse(long line, const std::string& expected, const std::string& found) const;

  // File list (after `comments()` for the block before it).  One list line:
  // false at the end of the list; true with a name to look at, its content
  // cut at the declared length of `name`.  Lines that this program passes
  // over are passed over here.
  bool next_list_line(Text& name);
  // True when the listed file can be read: it exists, is a regular file and
  // is no file this run has written.  Otherwise its report: the two
  // missing-file lines, or the skip report.
  bool listed_file_ok(std::string_view name) const;
  // Whether `out`, the output made for the listed file `listed`, may be
  // written: not when it is an input of the run or a file the run has open
  // for writing; then the skip report of `listed`.
  bool output_ok(std::string_view listed, std::string_view out) const;
  // The skip report of a listed file in this program's wording (report_skipped).
  void report_skip(std::string_view name, long line, const std::string& expected, const std::string& found) const;
  // next_list_line and listed_file_ok together: the next file to read.
  bool next_file(Text& name);
  // slabfit's pairs, one pair of lines: false at the end of the list; true
  // with the two names (no existence test).  Pairs whose first line is empty
  // or begins with "!" are passed over here.
  bool next_pair_lines(Text& in, Text& out);
  // slabfit's pairs: the next pair whose first line names a file to read.
  bool next_pair(Text& in, Text& out);

  // Closes the control file; while it is read ahead, the read-ahead ends here.
  void close();

  int unit() const { return nu_ctl_; }  // nu_ctl, -1 once closed
  // The control file's name, f_ctl (its content length nc_f_ctl).
  const Text& name() const { return f_ctl_; }
  const ProgramValues& values() const { return values_; }
  CommentBlock& comment_block() { return cmnts2skip_; }

 private:
  const ProgramValues& values_;
  Text f_ctl_;
  Unit nu_ctl_;
  CommentBlock cmnts2skip_;
  int nc_cmnts2skip_ = 0;
  bool list_ended_ = false;

  bool read_list_line(Text& name);
  bool read_pair_lines(Text& in, Text& out);
  // While the control file is read ahead: the list read through, each file
  // an input of the run; then the read-ahead ends.
  [[noreturn]] void read_list_ahead();
};

// A program's whole run: the prompt, the read-ahead of the control file, then
// `run` itself; run_main (errors.h) maps its end to the exit status.
int run_main(Program program, const std::function<int(ControlFile&)>& run);

// The units entry of the velocity-model programs: true when its first three
// characters are "MPS" (metres, m/s) or "KPS" (kilometres, km/s); otherwise
// the console line " ERROR: units_c(1:3) >= MPS or KPS; it equals XXX STOP!!!"
// is written and the caller stops.
bool units_ok(const Text& units_c);

// The two lines for a listed file that does not exist.
void report_missing_file(std::string_view name);

// The report of a listed file that is skipped, one form in every program:
// " ******* <kind> <name>, line <line>: expected <expected>, found <found> *******"
// (no line part when `line` is 0), then " Skipping to next file".  `kind` is
// "MODEL FILE" for a velocity model, "FILE" for any other listed file.
void report_skipped(std::string_view kind, std::string_view name, long line, const std::string& expected,
                    const std::string& found);
// report_skipped of a velocity model file; returns false.
bool reject_model(std::string_view f_mdl, long line, const std::string& expected, const std::string& found);

}  // namespace qwl
