/*
 * Reads and writes text files through numbered units, with the console beside them. g_units maps a
 * unit number to its open file, and free slots are null. Input is loaded whole at opening and
 * handed out line by line through LineSource, while output goes through a buffered stdio stream,
 * so a write can fail as late as the close. All closing goes through release, which reports an
 * error number; close_unit turns that into an exception, whereas a Unit's destructor keeps it for
 * close_all_units. While the control file is read ahead, newly opened outputs take no lines and
 * the console prints nothing.
 */
#include "units.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "errors.h"
#include "memory_files.h"
#include "run_files.h"
#include "text.h"

namespace qwl {

namespace {

// A file held whole in memory, read line by line with one step back.
class FileSource : public LineSource {
 public:
  FileSource(std::string name, std::string data) : name_(std::move(name)), data_(std::move(data)) {}
  // The view points into data_, so it lasts only as long as this source. Traced on "one\r\n\ntwo":
  // the first call finds the line end at 4, drops the "\r" at 3 and gives "one"; the second gives
  // an empty line; the third finds no line end and gives "two"; the fourth returns false.
  bool next_line(std::string_view& line) override {
    // A read at the end changes no state, so a step back after it still returns to the last line.
    if (pos_ >= data_.size()) return false;
    prev_pos_ = pos_;
    size_t end = data_.find('\n', pos_);
    size_t next = end == std::string::npos ? data_.size() : end + 1;
    if (end == std::string::npos) end = data_.size();
    // A CRLF line end counts as one line end.
    if (end > pos_ && data_[end - 1] == '\r') --end;
    line = std::string_view(data_).substr(pos_, end - pos_);
    pos_ = next;
    ++line_;
    stepped_ = false;
    return true;
  }
  // Only one earlier position is kept, so a second step back does nothing until another line has
  // been read.
  void step_back() override {
    if (stepped_ || line_ == 0) return;
    pos_ = prev_pos_;
    --line_;
    stepped_ = true;
  }
  const std::string& source_name() const override { return name_; }
  long line_number() const override { return line_; }

 private:
  std::string name_;
  std::string data_;
  size_t pos_ = 0;
  size_t prev_pos_ = 0;
  long line_ = 0;
  bool stepped_ = false;
};

// Standard input, keeping the last line so that it can be stepped back over.
class ConsoleSource : public LineSource {
 public:
  // Zeroing line_ and replay_ also keeps step_back from replaying a line of the previous stream.
  void redirect(std::istream* in) {
    in_ = in ? in : &std::cin;
    line_ = 0;
    replay_ = false;
  }
  // The view refers to last_, which the next read from the stream overwrites; a caller that needs
  // the line longer must copy it.
  bool next_line(std::string_view& line) override {
    if (replay_) {
      replay_ = false;
      ++line_;
      line = last_;
      return true;
    }
    if (!std::getline(*in_, last_)) return false;
    if (!last_.empty() && last_.back() == '\r') last_.pop_back();
    ++line_;
    line = last_;
    return true;
  }
  void step_back() override {
    if (line_ > 0 && !replay_) {
      replay_ = true;
      --line_;
    }
  }
  const std::string& source_name() const override { return name_; }
  long line_number() const override { return line_; }

 private:
  std::istream* in_ = &std::cin;
  std::string name_ = "console input";
  std::string last_;
  long line_ = 0;
  bool replay_ = false;
};

// One slot of the unit table. A unit has `in` when reading, `out` when writing, or just `discard`;
// source and write_line tell the cases apart by these. `out` and `memory` are raw and have no
// destructor to free them, so a unit must be given up through release.
struct OpenFile {
  unsigned long long serial = 0;  // which open this is: a handle closes only its own
  std::string name;
  std::unique_ptr<FileSource> in;
  std::FILE* out = nullptr;
  bool discard = false;        // opened while the control file is read ahead: takes no lines
  std::optional<FileId> id;    // a regular file opened for writing
  char* memory = nullptr;      // a memory file being written (open_memstream)
  size_t memory_size = 0;
};

// Output files are written in large pieces: a row writer hands over many short lines.
constexpr size_t OUTPUT_BUFFER = 64 * 1024;

// Indexed by the unit number itself; check_new_unit keeps the slots below 10 empty.
std::array<std::unique_ptr<OpenFile>, 100> g_units;
unsigned long long g_opens = 0;           // opens so far, the serial of the last
std::optional<OutputError> g_kept_close;  // the first close that failed in a Unit's destructor
ConsoleSource g_console;
std::FILE* g_console_out = nullptr;  // nullptr: standard output
int g_console_errno = 0;             // the first console write that failed since the last check
// Which slots were taken when reading ahead began, so that end_reading_ahead can tell which were
// filled since.
std::array<bool, 100> g_open_before_read_ahead{};

// The memory files, each with its number (its identity), while they are in use.
struct MemoryFile {
  unsigned long long number;
  std::string data;
};
bool g_memory_on = false;
// std::less<> lets find take a string_view without building a string.
std::map<std::string, MemoryFile, std::less<>> g_memory;

// Out-of-range numbers give nullptr as well, among them the -1 of a handle that was closed or
// moved from.
OpenFile* find_unit(int lun) {
  if (lun < 0 || lun >= static_cast<int>(g_units.size())) return nullptr;
  return g_units[static_cast<size_t>(lun)].get();
}

// The -1 that get_lun gives when no unit is free ends here as an input error. A unit still open is
// closed first, and a failure of that close is raised before the new file is touched.
void check_new_unit(int lun) {
  if (lun < 10 || lun > 99) input_error("", 0, "a free file unit from 10 to 99", "unit " + std::to_string(lun));
  if (g_units[static_cast<size_t>(lun)]) close_unit(lun);
}

// The system's error number of a failed call, EIO when it left none.
int last_error() { return errno != 0 ? errno : EIO; }

// Takes the unit away, closing its file; the close's error number, 0 when it
// went well.  The file's name is moved to `name` when one is given.
int release(int lun, std::string* name = nullptr) noexcept {
  // The slot must be taken. It is emptied before the file is closed, so the unit counts as free
  // even when the close fails.
  std::unique_ptr<OpenFile> u = std::move(g_units[static_cast<size_t>(lun)]);
  if (name) *name = std::move(u->name);
  if (u->id) note_closed_output(*u->id);
  if (!u->out) return 0;
  // errno is cleared before each call so that last_error cannot pick up a number left by an
  // earlier one. The flush comes separately, and its error wins over that of fclose, which still
  // has to run to free the stream.
  errno = 0;
  int err = std::fflush(u->out) == 0 ? 0 : last_error();
  errno = 0;
  if (std::fclose(u->out) != 0 && err == 0) err = last_error();
  // open_memstream settles the pointer and size only at a flush or close, so the buffer is read
  // after fclose; freeing it is left to the caller.
  if (u->memory) {
    put_memory_file(u->name, std::string(u->memory, u->memory_size));
    std::free(u->memory);
  }
  return err;
}

// A write to `lun` failed: the file is closed as far as it was written and the run ends.
[[noreturn]] void write_failed(int lun, int err) {
  // Copied because release destroys the OpenFile that holds the name.
  const std::string name = g_units[static_cast<size_t>(lun)]->name;
  release(lun);
  output_error(name, err);
}

// A failure does not throw here: the first error number is kept until check_console raises it.
// With `open_line` the text gets no line end and is flushed instead, so that a prompt shows before
// the answer is read.
void write_console(std::string_view text, bool open_line) {
  if (reading_ahead()) return;
  std::FILE* f = g_console_out ? g_console_out : stdout;
  errno = 0;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
                  (open_line ? std::fflush(f) == 0 : std::fputc('\n', f) != EOF);
  if (!ok && g_console_errno == 0) g_console_errno = last_error();
}

}  // namespace

// A null argument selects the standard stream. Neither stream is owned, so both must outlive their
// use here.
void set_console(std::istream* in, std::FILE* out) {
  g_console.redirect(in);
  g_console_out = out;
}

bool TextSource::next_line(std::string_view& line) {
  if (done_) return false;
  done_ = true;
  line = text_;
  return true;
}

// Reserves nothing: two calls with no opening in between give the same number. With 99 and 98 open
// it gives 97, and with all 90 units open -1.
void get_lun(int& lun) {
  for (int n = 99; n >= 10; --n) {
    if (!g_units[static_cast<size_t>(n)]) {
      lun = n;
      return;
    }
  }
  lun = -1;
}

bool file_exists(std::string_view name) {
  if (g_memory_on) return memory_file(name) != nullptr;
  if (name.empty()) return false;
  struct stat st;
  return ::stat(std::string(name).c_str(), &st) == 0;
}

// A missing file gives nullptr just like a regular one, so the caller has to report absence
// itself. stat follows links, so a link is judged by its target.
const char* not_a_regular_file(std::string_view name) {
  if (g_memory_on) return nullptr;
  struct stat st;
  if (name.empty() || ::stat(std::string(name).c_str(), &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a named pipe";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a device";
}

void open_read(int lun, std::string_view name) {
  check_new_unit(lun);
  const std::string n(name);
  // Tested before opening: opening a named pipe waits for a writer, and a
  // device such as /dev/zero never ends.
  if (const char* what = not_a_regular_file(n)) input_error(n, 0, "a file to read", what);
  // Recorded for the rest of the run, not just while the unit is open: open_write refuses this
  // file even after the input is closed.
  know_input(n, 0, "a file the run reads");
  std::string data;
  if (g_memory_on) {
    const std::string* held = memory_file(n);
    if (!held) input_error(n, 0, "an existing file to read", "no such file");
    // A copy, so replacing the memory file later does not change what this unit reads.
    data = *held;
  } else {
    std::ifstream f(n, std::ios::binary);
    if (!f) {
      input_error(n, 0, "an existing file to read", file_exists(n) ? "a file that cannot be read" : "no such file");
    }
    std::ostringstream s;
    s << f.rdbuf();
    data = std::move(s).str();
  }
  auto u = std::make_unique<OpenFile>();
  u->serial = ++g_opens;
  u->name = n;
  u->in = std::make_unique<FileSource>(n, std::move(data));
  // The slot is filled last, so an opening that fails leaves the unit free.
  g_units[static_cast<size_t>(lun)] = std::move(u);
}

void open_write(int lun, std::string_view name) {
  check_new_unit(lun);
  auto u = std::make_unique<OpenFile>();
  u->serial = ++g_opens;
  u->name = name;
  // Reading ahead only notes the planned output; the file on disk is not created or emptied.
  if (reading_ahead()) {
    plan_open(name);
    u->discard = true;
    g_units[static_cast<size_t>(lun)] = std::move(u);
    return;
  }
  // Must come before fopen, because mode "wb" empties an existing file at once.
  const std::string refusal = write_refusal(name);
  if (!refusal.empty()) input_error("", 0, OUTPUT_EXPECTED, "\"" + u->name + "\", " + refusal);
  errno = 0;
  std::FILE* f = g_memory_on ? open_memstream(&u->memory, &u->memory_size) : std::fopen(u->name.c_str(), "wb");
  if (!f) output_error(u->name, last_error());
  // The entry is made now, still empty, because memory_file_id needs one to give an identity.
  if (g_memory_on) {
    put_memory_file(name, "");
    u->id = memory_file_id(name);
  } else {
    // setvbuf has to precede any other operation on the stream.
    std::setvbuf(f, nullptr, _IOFBF, OUTPUT_BUFFER);
    u->id = regular_file_id(fileno(f));
  }
  u->out = f;
  // A device has no id and is not noted, which is why several units may write to /dev/null at
  // once.
  if (u->id) note_open_output(*u->id, name);
  g_units[static_cast<size_t>(lun)] = std::move(u);
}

// Closing a unit that is not open does nothing. When the close fails, the unit is already free by
// the time the error is raised.
void close_unit(int lun) {
  OpenFile* u = find_unit(lun);
  if (!u) return;
  const std::string name = u->name;
  if (const int err = release(lun)) output_error(name, err);
}

bool unit_is_open(int lun) { return find_unit(lun) != nullptr; }

void close_all_units() {
  std::optional<OutputError> first = std::move(g_kept_close);
  // Moving from an optional leaves it engaged, so without the reset the same failure would be
  // raised again by the next call.
  g_kept_close.reset();
  // Every unit is closed before anything is thrown; the earliest failure is raised and later ones
  // are dropped.
  for (int n = 0; n < static_cast<int>(g_units.size()); ++n) {
    try {
      close_unit(n);
    } catch (const OutputError& e) {
      if (!first) first = e;
    }
  }
  if (first) throw *first;
}

// The unit must be open: its slot is read without a check.
Unit::Unit(int lun) : lun_(lun), serial_(g_units[static_cast<size_t>(lun)]->serial) {}

Unit::Unit(Unit&& other) noexcept : lun_(other.lun_), serial_(other.serial_) { other.lun_ = -1; }

Unit& Unit::operator=(Unit&& other) noexcept {
  if (this != &other) {
    // The right-hand side was opened while this unit was still held, so it has another number: a
    // handle on 98 may take over 97, and 98 becomes free here.
    close_quietly();
    lun_ = other.lun_;
    serial_ = other.serial_;
    other.lun_ = -1;
  }
  return *this;
}

Unit::~Unit() { close_quietly(); }

// The number alone is not enough. If 99 was opened with serial 1, closed elsewhere and opened
// again with serial 2, the first handle sees 2 and no longer counts as open.
bool Unit::is_open() const {
  const OpenFile* u = find_unit(lun_);
  return u && u->serial == serial_;
}

void Unit::close() {
  const bool mine = is_open();
  const int lun = lun_;
  // Cleared before close_unit can throw, so the destructor does not try a second close.
  lun_ = -1;
  if (mine) close_unit(lun);
}

void Unit::close_quietly() noexcept {
  const bool mine = is_open();
  const int lun = lun_;
  lun_ = -1;
  if (!mine) return;
  std::string name;
  const int err = release(lun, &name);
  // Only the first failure is kept, until close_all_units raises it or reset_units drops it.
  if (err == 0 || g_kept_close) return;
  try {
    g_kept_close = OutputError(std::move(name), std::strerror(err));
  } catch (...) {
    // No memory left for the message: the failure goes untold rather than ending the program here.
  }
}

Unit open_input(std::string_view name) {
  int lun = -1;
  get_lun(lun);
  open_read(lun, name);
  return Unit(lun);
}

Unit open_output(std::string_view name) {
  int lun = -1;
  get_lun(lun);
  open_write(lun, name);
  return Unit(lun);
}

void flush_console() {
  std::FILE* f = g_console_out ? g_console_out : stdout;
  errno = 0;
  if (std::fflush(f) != 0 && g_console_errno == 0) g_console_errno = last_error();
}

void check_console() {
  std::FILE* f = g_console_out ? g_console_out : stdout;
  // Flushing first brings out a failure of text still in the buffer.
  flush_console();
  if (g_console_errno == 0) return;
  const int err = g_console_errno;
  // Cleared before raising, so one failure is reported once.
  g_console_errno = 0;
  std::clearerr(f);
  output_error("standard output", err);
}

void begin_reading_ahead() {
  for (size_t n = 0; n < g_units.size(); ++n) g_open_before_read_ahead[n] = g_units[n] != nullptr;
  set_reading_ahead(true);
}

void end_reading_ahead() {
  set_reading_ahead(false);
  for (size_t n = 0; n < g_units.size(); ++n) {
    // The close's result is ignored; units that were open before reading ahead stay open.
    if (g_units[n] && !g_open_before_read_ahead[n]) release(static_cast<int>(n));
  }
}

// The reference to a file's source is good only until that unit is closed or opened again.
LineSource& source(int lun) {
  if (lun == CONSOLE) return g_console;
  OpenFile* u = find_unit(lun);
  if (!u || !u->in) input_error("", 0, "a unit open for reading", "unit " + std::to_string(lun));
  return *u->in;
}

bool read_line(int lun, std::string& line) {
  std::string_view v;
  if (!source(lun).next_line(v)) return false;
  line.assign(v);
  return true;
}

namespace {

// The next line of `lun`; at the end of the file false when `eof_branch`, else an input error.
bool next_text_line(int lun, std::string_view& v, bool eof_branch) {
  LineSource& src = source(lun);
  if (src.next_line(v)) return true;
  if (eof_branch) return false;
  input_error(src.source_name(), src.line_number() + 1, "a line of text", "the end of the file");
}

}  // namespace

// At the end of the file `text` keeps its old value, unlike in the Text overload, which blanks it.
bool read_text_line(int lun, std::string& text, bool eof_branch) {
  std::string_view v;
  if (!next_text_line(lun, v, eof_branch)) return false;
  assign_text(text, v);
  return true;
}

bool read_text_line(int lun, Text& text, bool eof_branch) {
  std::string_view v;
  const bool got = next_text_line(lun, v, eof_branch);
  text.assign(got ? v : std::string_view());
  return got;
}

void backspace(int lun) { source(lun).step_back(); }

void write_line(int lun, std::string_view text, bool open_line) {
  if (lun == CONSOLE) return write_console(text, open_line);
  OpenFile* u = find_unit(lun);
  // Checked before the discard test, so writing to a unit opened for reading is an error during
  // reading ahead too.
  if (!u || (!u->out && !u->discard)) input_error("", 0, "a unit open for writing", "unit " + std::to_string(lun));
  if (u->discard) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), u->out) != text.size() ||
      (!open_line && std::fputc('\n', u->out) == EOF)) {
    write_failed(lun, last_error());
  }
}

// A count of zero or less reads nothing, but the unit must still be open for reading.
void skip(int lunit, int nlines) {
  LineSource& src = source(lunit);
  std::string_view v;
  for (int i = 0; i < nlines; ++i) {
    if (!src.next_line(v)) {
      input_error(src.source_name(), src.line_number() + 1,
                  std::to_string(nlines) + " lines to skip", "the end of the file");
    }
  }
}

// One element more than the capacity, because comment lines are numbered from 1 and line[0] stays
// unused.
CommentBlock::CommentBlock(int capacity_, int length_)
    : capacity(capacity_), length(length_),
      line(static_cast<size_t>(capacity_) + 1, blank_text(length_)) {}

// The first line counts as a comment whatever it holds. "title", "! c", "2.5" gives 2 and leaves
// "2.5" to be read next, but "2.5", "3.5" takes "2.5" as the title and gives 1. `ncomments` can
// exceed the capacity: four comment lines with capacity 2 give 4, with two stored.
void skipcmnt(int nu, CommentBlock& comment, int& ncomments) {
  LineSource& src = source(nu);
  ncomments = 0;
  Text buf(80);
  std::string_view v;
  for (;;) {
    if (!src.next_line(v)) return;
    // Cleaning left-justifies the line, so a "!" after blanks or tabs is still recognised. The cut
    // at 80 affects only this copy; a line stepped back over is read again in full.
    buf.assign(v);
    const char first = buf.padded()[0];
    if (first == '!' || first == '|' || ncomments == 0) {
      ++ncomments;
      if (ncomments <= comment.capacity) {
        assign_text(comment.line[static_cast<size_t>(ncomments)], buf.content());
      }
      continue;
    }
    src.step_back();
    return;
  }
}

void use_memory_files(bool on) {
  // Switching either way drops all memory files.
  g_memory_on = on;
  g_memory.clear();
}

bool using_memory_files() { return g_memory_on; }

void put_memory_file(std::string_view name, std::string data) {
  auto it = g_memory.find(name);
  if (it == g_memory.end()) {
    // Entries are not removed one by one, only all together, so size() + 1 is a number not yet in
    // use. Replacing a text keeps its number.
    const unsigned long long number = g_memory.size() + 1;
    g_memory.emplace(std::string(name), MemoryFile{number, std::move(data)});
  } else {
    it->second.data = std::move(data);
  }
}

// The pointer is good until use_memory_files clears the map; put_memory_file under the same name
// changes the text it points to.
const std::string* memory_file(std::string_view name) {
  auto it = g_memory.find(name);
  return it == g_memory.end() ? nullptr : &it->second.data;
}

std::optional<FileId> memory_file_id(std::string_view name) {
  auto it = g_memory.find(name);
  if (it == g_memory.end()) return std::nullopt;
  return FileId{~0ULL, it->second.number};
}

// Close errors are dropped here. Units are released before forget_run_files, since release still
// notes closed outputs. g_opens is not reset, so a handle left from before cannot match a later
// open, and the memory files stay in place.
void reset_units() {
  for (size_t n = 0; n < g_units.size(); ++n) {
    if (g_units[n]) release(static_cast<int>(n));
  }
  g_kept_close.reset();
  g_open_before_read_ahead.fill(false);
  forget_run_files();
  set_console(nullptr, nullptr);
  g_console_errno = 0;
}

}  // namespace qwl
