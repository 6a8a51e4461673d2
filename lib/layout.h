// Record layouts in field notation, parsed once: writing lines, reading fixed fields.
//
//   static const Layout row("1X, A, 1X, I5, 2(1X, ES10.3)");
//   write_rec(nu_out, row, {name, count, a, b});
//
// Codes: "text" (or 'text'), nX, Tn, /, $, A, Aw, Iw, Fw.d, ESw.d, ESw.dEe,
// Ew.d, Ew.dEe (after 1P written as ES), kP, n(...) and a repeat count before
// a single code (8I10).  A layout is prepared once into its list of fields
// (column, width, kind), so that writing a line only fills those columns.
// Writing: every field right-aligned, w asterisks for a value that does not
// fit; items running out end the line at the next code that needs one; codes
// running out with items left start a new line at the last top-level group
// (or at the start when there is none).  Positions that nX and Tn pass over
// become blanks only when something is written beyond them.  Reading: blanks
// in numeric fields are ignored, an all-blank field reads 0, a field without
// a point has d implied decimals.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qwl {

class LineSource;
class Layout;

// One value written by a layout: a 4-byte integer, a 4-byte real or a text;
// or a cell: a real written by a one-field layout into the A field that
// holds it (a table of "28(1X, A11)" whose cells hold ES11.5 values), straight
// into the line.
struct Item {
  enum class Kind : std::uint8_t { Int, Real, Text, Cell };
  Item(int v) : kind(Kind::Int), i(v) {}
  Item(float v) : kind(Kind::Real), r(v) {}
  // A double is rounded to single precision, as every stored real is.
  Item(double v) : kind(Kind::Real), r(static_cast<float>(v)) {}
  Item(std::string_view v) : kind(Kind::Text), s(v) {}
  Item(const std::string& v) : kind(Kind::Text), s(v) {}
  Item(const char* v) : kind(Kind::Text), s(v) {}
  static Item cell(const Layout& cell_layout, float v) {
    Item it(v);
    it.kind = Kind::Cell;
    it.cell_layout = &cell_layout;
    return it;
  }
  Kind kind;
  int i = 0;
  float r = 0.0f;
  std::string_view s;
  const Layout* cell_layout = nullptr;
};

// One variable filled by a read: an integer, a real or a fixed-length text
// (a std::string whose size is its declared length).
struct Target {
  enum class Kind : std::uint8_t { Int, Real, Text };
  Target(int* p) : kind(Kind::Int), i(p) {}
  Target(float* p) : kind(Kind::Real), r(p) {}
  Target(std::string* p) : kind(Kind::Text), s(p) {}
  Kind kind;
  int* i = nullptr;
  float* r = nullptr;
  std::string* s = nullptr;
};

class Layout {
 public:
  // Parses the notation once; a malformed layout, or one with a number the
  // writer cannot hold, is a programming error (std::logic_error).
  explicit Layout(std::string_view notation);
  ~Layout();
  Layout(Layout&&) noexcept;
  Layout& operator=(Layout&&) noexcept;

 private:
  struct Prepared;  // the list of fields, kept in layout.cpp
  friend struct LayoutAccess;
  std::unique_ptr<const Prepared> p_;
};

// Writes the items with the layout to a unit (or CONSOLE): one or more lines.
void write_rec(int lun, const Layout& layout, std::span<const Item> items);
inline void write_rec(int lun, const Layout& layout, std::initializer_list<Item> items) {
  write_rec(lun, layout, std::span<const Item>(items.begin(), items.size()));
}

// The lines of many records built in one buffer and written to a unit in
// large pieces, each through write_line.  flush() writes what is gathered; the
// destructor flushes too, except while an exception is on its way up.
class RecordWriter {
 public:
  explicit RecordWriter(int lun);
  ~RecordWriter() noexcept(false);
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;
  void write(const Layout& layout, std::span<const Item> items);
  void write(const Layout& layout, std::initializer_list<Item> items) {
    write(layout, std::span<const Item>(items.begin(), items.size()));
  }
  void flush();

 private:
  int lun_;
  std::string buf_;  // buf_.size() is the capacity, len_ the bytes gathered
  size_t len_ = 0;
  bool open_ = false;  // the last line gathered is left open ($)
  int uncaught_;
};

// Internal write: the lines the layout makes, joined by "\n", into `out`
// (which is cleared first; its storage is reused).
void format_rec(std::string& out, const Layout& layout, std::span<const Item> items);
inline void format_rec(std::string& out, const Layout& layout, std::initializer_list<Item> items) {
  format_rec(out, layout, std::span<const Item>(items.begin(), items.size()));
}
inline std::string format_rec(const Layout& layout, std::initializer_list<Item> items) {
  std::string s;
  format_rec(s, layout, items);
  return s;
}

// Internal write of one single-field layout into a fixed-length text
// (for example an ES11.5 cell into an 11-character text), no allocation.
void format_cell(std::string& cell, const Layout& layout, const Item& item);

// A real as messages show it: its ES12.4 text without the leading blanks.
std::string value_text(float v);

// Reads fixed fields with the layout from the unit's next line(s).  At the
// end of the file: false when `eof_branch`, else an input error.  A field
// that does not hold a number, or holds a real beyond the range of a float,
// is an input error naming file, line and columns.
bool read_rec(int lun, const Layout& layout, std::initializer_list<Target> targets,
              bool eof_branch = false);
bool read_rec(LineSource& src, const Layout& layout, std::initializer_list<Target> targets,
              bool eof_branch = false);

}  // namespace qwl
