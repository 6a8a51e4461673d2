// The control-file procedure that every program of the suite follows:
// the prompt loop, the version-date check, the four kinds of entries (each
// behind a comment block) and the file list, with the values in which the
// programs differ held once, as data, in `program_values`.
//
//   ControlFile ctl(Program::qwlrun);
//   ctl.open();                      // prompt until an existing file is named
//   ctl.check_date();
//   ctl.text(f_sum, nc_f_sum);       // whole-line entry
//   bool yes = ctl.yes_no();
//   ctl.numbers({&nskip});           // numeric entry
//   ctl.comments();                  // the block before the list
//   while (ctl.next_file(f_mdl, nc_f_mdl)) { ... }
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "layout.h"
#include "units.h"

namespace qwl {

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
};

const ProgramValues& program_values(Program program);

class ControlFile {
 public:
  explicit ControlFile(Program program);
  ~ControlFile();
  ControlFile(const ControlFile&) = delete;
  ControlFile& operator=(const ControlFile&) = delete;

  // Prompt loop: asks until an existing file is named, then opens it.
  // The end of console input ends the run with an input error.
  void open();
  // Version-date check (comment block, date line, compare); on failure the
  // program's message, the control file closed, and the run stops.
  void check_date();

  // Comment block before an entry (the entry readers call it themselves).
  void comments();
  // Whole-line entry: `var` keeps its declared length; `nc` its content length.
  void text(std::string& var, int& nc);
  // Keyword entry: a whole-line entry, upper-cased over its whole width.
  void keyword(std::string& var, int& nc);
  // Yes/no entry: yes when the first character after cleaning is "Y" or "y".
  bool yes_no();
  // Numeric entry: one free-format read, no end-of-file or error branch.
  void numbers(std::initializer_list<Target> targets);

  // File list (after `comments()` for the block before it).  One list line:
  // false at the end of the list; true with a name to look at.  Lines that
  // this program passes over are passed over here.
  bool next_list_line(std::string& name, int& nc);
  // True when the file exists; otherwise the two missing-file lines.
  bool exists_or_report(std::string_view name) const;
  // next_list_line and exists_or_report together: the next existing file.
  bool next_file(std::string& name, int& nc);
  // slabfit's pairs, one pair of lines: false at the end of the list; true
  // with the two names (no existence test).  Pairs whose first line is empty
  // or begins with "!" are passed over here.
  bool next_pair_lines(std::string& in, int& nc_in, std::string& out, int& nc_out);
  // slabfit's pairs: the next pair whose first line names an existing file.
  bool next_pair(std::string& in, int& nc_in, std::string& out, int& nc_out);

  void close();

  int unit() const { return nu_ctl_; }
  const std::string& name() const { return f_ctl_; }
  int name_length() const { return nc_f_ctl_; }
  const ProgramValues& values() const { return values_; }
  CommentBlock& comment_block() { return cmnts2skip_; }

 private:
  const ProgramValues& values_;
  std::string f_ctl_;
  int nc_f_ctl_ = 0;
  int nu_ctl_ = -1;
  CommentBlock cmnts2skip_;
  int nc_cmnts2skip_ = 0;
  bool list_ended_ = false;
};

// The units entry of the velocity-model programs: true when its first three
// characters are "MPS" (metres, m/s) or "KPS" (kilometres, km/s); otherwise
// the console line " ERROR: units_c(1:3) >= MPS or KPS; it equals XXX STOP!!!"
// is written and the caller stops.
bool units_ok(const std::string& units_c);

// The two lines for a listed file that does not exist.
void report_missing_file(std::string_view name);

}  // namespace qwl
