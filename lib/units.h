// File units: unit numbers handed out by get_lun, files opened by name,
// whole lines read with one step back, lines written, skip and skipcmnt.
//
// A unit opened for reading holds the whole file in memory and a position, so
// that the line just read can be stepped back over.  A unit opened for
// writing starts the file empty.  The console is the pseudo-unit CONSOLE:
// writes go to standard output, reads come from standard input.
#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace qwl {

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

// Where the console reads and writes (standard input and output unless a
// test redirects them; nullptr restores the standard streams).
void set_console(std::istream* in, std::FILE* out);

// Whether a file of this name exists (an empty name never does).
bool file_exists(std::string_view name);

// Opens an existing file for reading.  A file that does not exist is not
// created: the run ends with an input error naming it.
void open_read(int lun, std::string_view name);
// Opens a file for writing: created when absent, emptied when present.
void open_write(int lun, std::string_view name);
void close_unit(int lun);
bool unit_is_open(int lun);
// Closes every open unit (end of a run).
void close_all_units();

// The line source of a unit open for reading (the console included).
LineSource& source(int lun);

// Reads the next whole line; false at the end of the file.
bool read_line(int lun, std::string& line);
// Layout A: the next line into a text of declared length `text.size()`,
// padded or cut.  At the end of the file: false when `eof_branch`, else an
// input error.
bool read_text_line(int lun, std::string& text, bool eof_branch);
void backspace(int lun);

// Writes one line (a line end is added unless `open_line`).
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
