// File units: unit numbers handed out by get_lun, files opened by name and
// held by a Unit handle, whole lines read with one step back, lines written,
// skip and skipcmnt.
//
// A unit opened for reading holds the whole file in memory and a position, so
// that the line just read can be stepped back over; only a regular file can be
// read (a folder, a device, a named pipe or a socket is refused before it is
// opened, since reading one may never end).  A unit opened for writing starts
// the file empty and writes it through a large buffer; every write, flush and
// close is checked, and a failure ends the run with an output error naming the
// file.  The console is the pseudo-unit CONSOLE: writes go to standard
// output, checked at the end of the run (check_console); reads come from
// standard input.
#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace qwl {

class Text;

inline constexpr int CONSOLE = 6;  // not in 10..99, so never handed out by get_lun

// Something lines can be read from: a unit's file, or a text for internal reads.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line end; false at the end.
  virtual bool next_line(std::string_view& line) = 0;
  // Steps back over the line just read.
  virtual void step_back() = 0;
  // Where a message about the current line points to.
  virtual const std::string& source_name() const = 0;
  virtual long line_number() const = 0;  // number of the line last read (0 before the first)
};

// A single text read as one line (internal reads).
class TextSource : public LineSource {
 public:
  TextSource(std::string_view text, std::string name, long line)
      : text_(text), name_(std::move(name)), line_(line) {}
  bool next_line(std::string_view& line) override;
  void step_back() override { done_ = false; }
  const std::string& source_name() const override { return name_; }
  long line_number() const override { return line_; }

 private:
  std::string_view text_;
  std::string name_;
  long line_;
  bool done_ = false;
};

// The highest unit from 99 down to 10 that is not open, or -1.
void get_lun(int& lun);

// An open unit, owned by the code that opened it: the way the programs hold
// their files.  It converts to its unit number, so it goes wherever a unit
// goes (write_rec(nu_out, ...)).  close() closes it as close_unit does,
// checked: an output whose last lines cannot be written is an output error.
// The destructor closes a unit still open without throwing, so that a file
// is closed as far as it was written when an error or a stop is on its way
// up; a close that fails there is kept, and raised by close_all_units at the
// end of the run.  Units are closed where the code closes them, so that
// get_lun hands out its numbers in the same order.
class Unit {
 public:
  Unit() = default;  // no unit
  Unit(Unit&& other) noexcept;
  Unit& operator=(Unit&& other) noexcept;  // a unit held before is closed
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;
  ~Unit();

  operator int() const { return lun_; }  // the unit number; -1 for no unit
  // Whether the unit is open and still the one this handle opened.
  bool is_open() const;
  void close();

 private:
  friend Unit open_input(std::string_view name);
  friend Unit open_output(std::string_view name);
  explicit Unit(int lun);
  void close_quietly() noexcept;
  int lun_ = -1;
  unsigned long long serial_ = 0;  // which open of the unit number is this handle's
};

// A unit from get_lun with the file opened on it by open_read / open_write.
Unit open_input(std::string_view name);
Unit open_output(std::string_view name);

// Where the console reads and writes (standard input and output unless a
// test redirects them; nullptr restores the standard streams).
void set_console(std::istream* in, std::FILE* out);

// Whether a file of this name exists (an empty name never does).
bool file_exists(std::string_view name);
// What an existing `name` is when it is no regular file ("a folder", "a
// device", "a named pipe", "a socket"); nullptr for a regular file or none.
const char* not_a_regular_file(std::string_view name);

// Opens an existing regular file for reading; it becomes an input of the run
// (run_files.h).  A file that does not exist is not created, and one that is
// no regular file is not opened: the run ends with an input error naming it.
void open_read(int lun, std::string_view name);
// Opens a file for writing: created when absent, emptied when present.  A
// file that is an input of the run, or that the run has open for writing on
// another unit, is refused with an input error (without a file: the caller
// knows the entry); a file the system does not let open is an output error.
// While the control file is read ahead the unit opens nothing and takes no
// lines, and the name is noted as a planned output.
void open_write(int lun, std::string_view name);
// Closes a unit; the last buffered lines of an output are written and the
// close is checked.
void close_unit(int lun);
bool unit_is_open(int lun);
// Closes every open unit (end of a run); when an output fails to close, the
// others are closed all the same and the first failure is raised, a failure
// kept by a Unit's destructor before any other.
void close_all_units();
// Writes what the console holds back; a failure is kept for check_console.
void flush_console();
// The output error of the first console write that failed since the last
// check, if any.  run_main checks at the end of every run.
void check_console();
// The read-ahead of the control file: from `begin` to `end` nothing is shown
// on the console; `end` closes every unit opened in between.
void begin_reading_ahead();
void end_reading_ahead();

// The line source of a unit open for reading (the console included).
LineSource& source(int lun);

// Reads the next whole line; false at the end of the file.
bool read_line(int lun, std::string& line);
// Layout A: the next line into a text of declared length `text.size()`,
// padded or cut.  At the end of the file: false when `eof_branch`, else an
// input error.
bool read_text_line(int lun, std::string& text, bool eof_branch);
// The same line into a Text, which cleans it (all blanks at the end of the file).
bool read_text_line(int lun, Text& text, bool eof_branch);
void backspace(int lun);

// Writes one line (a line end is added unless `open_line`).  `text` may hold
// several lines joined by "\n".
void write_line(int lun, std::string_view text, bool open_line = false);

// Reads and discards `nlines` whole lines; the end of the file is an input error.
void skip(int lunit, int nlines);

// A comment block array: line[1..capacity], each a text of `length` characters.
struct CommentBlock {
  CommentBlock(int capacity, int length);
  int capacity;
  int length;
  std::vector<std::string> line;
};

// Reads the comment block before a control-file entry: the first line always,
// then every line whose first non-blank is "!" or "|"; the line after the
// block is stepped back over.  Stored lines are cleaned, left-justified and
// cut or padded to the element length; lines beyond the capacity are counted
// but not stored.
void skipcmnt(int nu, CommentBlock& comment, int& ncomments);

}  // namespace qwl
