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

constexpr bool rows_in_enumeration_order() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    if (kRows[i].program != static_cast<Program>(i)) return false;
  }
  return true;
}
static_assert(std::size(kRows) == static_cast<std::size_t>(Program::tzsumm) + 1, "one row for every program");
static_assert(rows_in_enumeration_order(), "each program's row at the place of its enumerator");

// Thrown while the control file is read ahead, when its reading is done.
struct ReadAheadDone {};

std::string named_on_line(long line) { return "the file named on line " + std::to_string(line); }

}  // namespace

const ProgramValues& program_values(Program program) {
  return kRows[static_cast<std::size_t>(program)].values;
}

ControlFile::ControlFile(Program program)
    : values_(program_values(program)),
      f_ctl_(blank_text(values_.answer_width)),
      cmnts2skip_(values_.comment_lines, values_.comment_chars) {}

ControlFile::~ControlFile() { close_unit_only(); }

void ControlFile::open() {
  if (values_.empty_line_first) write_line(CONSOLE, "");
  for (;;) {
    assign_text(f_ctl_, "");
    write_line(CONSOLE, values_.prompt, values_.prompt_style == PromptStyle::open_line);
    if (!read_text_line(CONSOLE, f_ctl_, true)) {
      input_error("console input", source(CONSOLE).line_number() + 1, "the name of the control file",
                  "the end of the input");
    }
    bool take_default = false;
    switch (values_.default_rule) {
      case DefaultRule::first_four_blank:
        take_default = f_ctl_.compare(0, 4, "    ") == 0;
        break;
      case DefaultRule::all_blank:
        take_default = len_trim(f_ctl_) == 0;
        break;
      case DefaultRule::blank_after_trimming: {
        std::string t = f_ctl_;
        int nc = 0;
        trim_c(t, nc);
        take_default = nc == 0;
        break;
      }
    }
    if (take_default) assign_text(f_ctl_, values_.default_name);
    trim_c(f_ctl_, nc_f_ctl_);
    const std::string_view nm = content(f_ctl_, nc_f_ctl_);
    if (file_exists(nm)) break;
    if (values_.greentrace_not_found) {
      write_line(CONSOLE, " ******* FILE " + std::string(nm) + " DOES NOT EXIST, ENTER A VALID FILE NAME ******* ");
    } else {
      write_line(CONSOLE, " ******* FILE DOES NOT EXIST ******* ");
    }
  }
  know_input(content(f_ctl_, nc_f_ctl_), 0, "the control file");
  get_lun(nu_ctl_);
  open_read(nu_ctl_, content(f_ctl_, nc_f_ctl_));
}

void ControlFile::read_ahead(const std::function<int(ControlFile&)>& run) {
  begin_reading_ahead();
  try {
    run(*this);
  } catch (const ReadAheadDone&) {
  } catch (const InputError&) {
  } catch (const OutputError&) {
  } catch (const RunStopped&) {
  }
  const std::optional<PlannedClash> clash = planned_output_clash();
  end_reading_ahead();
  close_unit_only();
  list_ended_ = false;
  get_lun(nu_ctl_);
  open_read(nu_ctl_, content(f_ctl_, nc_f_ctl_));
  if (clash) refuse(clash->line, clash->expected, clash->found);
}

void ControlFile::check_date() {
  comments();
  std::string date_in = blank_text(30);
  read_text_line(nu_ctl_, date_in, false);
  int nc_in = 0;
  trim_c(date_in, nc_in);
  std::string date_correct = blank_text(8);
  assign_text(date_correct, values_.date ? values_.date : "");
  int nc_correct = 0;
  trim_c(date_correct, nc_correct);
  if (content(date_in, nc_in) == content(date_correct, nc_correct)) return;
  const std::string correct(content(date_correct, nc_correct));
  switch (values_.date_message) {
    case DateMessage::two_line:
      write_line(CONSOLE, " The control file has the wrong version date; STOP!");
      write_line(CONSOLE, " The correct date is " + std::string(date_correct));
      break;
    case DateMessage::greentrace:
      write_line(CONSOLE, " The control file has the wrong date (" + std::string(content(date_in, nc_in)) +
                              "); the proper date is " + std::string(date_correct));
      write_line(CONSOLE, " STOP!");
      break;
    case DateMessage::fullresprep:
      write_line(CONSOLE, " The control file has the wrong date; STOP!");
      break;
    case DateMessage::none:
      break;
  }
  close();
  stop_run();
}

void ControlFile::comments() { skipcmnt(nu_ctl_, cmnts2skip_, nc_cmnts2skip_); }

void ControlFile::text(std::string& var, int& nc) {
  comments();
  assign_text(var, "");
  read_text_line(nu_ctl_, var, false);
  trim_c(var, nc);
}

void ControlFile::output(std::string& var, int& nc) {
  text(var, nc);
  if (nc == 0) refuse("the name of a file to write", "an empty line");
  if (reading_ahead()) plan_output(content(var, nc), line());
}

void ControlFile::ext(std::string& var, int& nc) {
  text(var, nc);
  if (nc == 0) refuse("a non-empty ext (an empty one names every output file like its model file)", "an empty line");
}

bool ControlFile::input(std::string_view name) {
  if (name.empty()) refuse("the name of a file to read", "an empty line");
  if (const char* what = not_a_regular_file(name)) input_error(std::string(name), 0, "a file to read", what);
  know_input(name, line(), named_on_line(line()));
  return !reading_ahead();
}

long ControlFile::line() const { return source(nu_ctl_).line_number(); }

void ControlFile::refuse(const std::string& expected, const std::string& found) const {
  refuse(line(), expected, found);
}

void ControlFile::refuse(long line, const std::string& expected, const std::string& found) const {
  input_error(std::string(content(f_ctl_, nc_f_ctl_)), line, expected, found);
}

void ControlFile::keyword(std::string& var, int& nc) {
  text(var, nc);
  upstr(var);
}

bool ControlFile::yes_no() {
  std::string buf = blank_text(values_.yes_no_width);
  int nc = 0;
  text(buf, nc);
  upstr(buf);
  return buf[0] == 'Y';
}

void ControlFile::numbers(std::initializer_list<Target> targets) {
  comments();
  read_free(nu_ctl_, targets, Branch::none);
}

bool ControlFile::next_list_line(std::string& name, int& nc) {
  if (reading_ahead()) read_list_ahead();
  return read_list_line(name, nc);
}

bool ControlFile::read_list_line(std::string& name, int& nc) {
  if (list_ended_) return false;
  std::string buf = blank_text(values_.list_width);
  for (;;) {
    assign_text(buf, "");
    const bool eof_branch = values_.list != ListVariant::stop_only;
    if (!read_text_line(nu_ctl_, buf, eof_branch)) {
      list_ended_ = true;
      return false;
    }
    int nc_buf = 0;
    trim_c(buf, nc_buf);
    std::string buf4 = buf.substr(0, 4);
    upstr(buf4);
    if (values_.passes_over && (nc_buf == 0 || buf[0] == '!')) continue;
    if (buf4 == "STOP") {
      list_ended_ = true;
      if (values_.close_at_stop) close();
      return false;
    }
    assign_text(name, content(buf, nc_buf));
    trim_c(name, nc);
    return true;
  }
}

void ControlFile::read_list_ahead() {
  std::string name = blank_text(values_.list_width), out = blank_text(values_.list_width);
  int nc = 0, nc_out = 0;
  if (values_.list == ListVariant::pairs) {
    // The model of a pair is named on the first of its two lines.
    while (read_pair_lines(name, nc, out, nc_out)) know_input(content(name, nc), line() - 1, named_on_line(line() - 1));
  } else {
    while (read_list_line(name, nc)) know_input(content(name, nc), line(), named_on_line(line()));
  }
  throw ReadAheadDone{};
}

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
  report_skip(listed, 0, OUTPUT_EXPECTED, "\"" + std::string(out) + "\", " + refusal);
  return false;
}

void ControlFile::report_skip(std::string_view name, long line, const std::string& expected,
                              const std::string& found) const {
  report_skipped(values_.listed_kind, name, line, expected, found);
}

bool ControlFile::next_file(std::string& name, int& nc) {
  while (next_list_line(name, nc)) {
    if (listed_file_ok(content(name, nc))) return true;
  }
  return false;
}

bool ControlFile::next_pair_lines(std::string& in, int& nc_in, std::string& out, int& nc_out) {
  if (reading_ahead()) read_list_ahead();
  return read_pair_lines(in, nc_in, out, nc_out);
}

bool ControlFile::read_pair_lines(std::string& in, int& nc_in, std::string& out, int& nc_out) {
  if (list_ended_) return false;
  std::string buf1 = blank_text(values_.list_width), buf2 = blank_text(values_.list_width);
  for (;;) {
    assign_text(buf1, "");
    assign_text(buf2, "");
    if (!read_text_line(nu_ctl_, buf1, true) || !read_text_line(nu_ctl_, buf2, true)) {
      list_ended_ = true;
      return false;
    }
    int nc1 = 0, nc2 = 0;
    trim_c(buf1, nc1);
    std::string buf4 = buf1.substr(0, 4);
    upstr(buf4);
    if (nc1 == 0 || buf1[0] == '!') continue;
    if (buf4 == "STOP") {
      list_ended_ = true;
      return false;
    }
    trim_c(buf2, nc2);
    assign_text(in, content(buf1, nc1));
    trim_c(in, nc_in);
    assign_text(out, content(buf2, nc2));
    trim_c(out, nc_out);
    return true;
  }
}

bool ControlFile::next_pair(std::string& in, int& nc_in, std::string& out, int& nc_out) {
  while (next_pair_lines(in, nc_in, out, nc_out)) {
    if (listed_file_ok(content(in, nc_in))) return true;
  }
  return false;
}

void ControlFile::close() {
  if (reading_ahead()) throw ReadAheadDone{};
  close_unit_only();
}

void ControlFile::close_unit_only() {
  if (nu_ctl_ >= 0 && unit_is_open(nu_ctl_)) close_unit(nu_ctl_);
  nu_ctl_ = -1;
}

int run_main(Program program, const std::function<int(ControlFile&)>& run) {
  return run_main([&] {
    forget_run_files();
    ControlFile ctl(program);
    ctl.open();
    ctl.read_ahead(run);
    return run(ctl);
  });
}

bool units_ok(const std::string& units_c) {
  const std::string units3 = units_c.substr(0, 3);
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

bool reject_model(std::string_view f_mdl, long line, const std::string& expected, const std::string& found) {
  report_skipped("MODEL FILE", f_mdl, line, expected, found);
  return false;
}

}  // namespace qwl
