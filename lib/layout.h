// Record layouts in field notation, parsed once: writing lines, reading fixed fields.
//
//   static const Layout row("1X, A, 1X, I5, 2(1X, ES10.3)");
//   write_rec(nu_out, row, {name, count, a, b});
//
// Codes: "text" (or 'text'), nX, Tn, /, $, A, Aw, Iw, Fw.d, ESw.d, ESw.dEe,
// Ew.d, Ew.dEe (after 1P written as ES), kP, n(...) and a repeat count before
// a single code (8I10).  Writing: every field right-aligned, w asterisks for a
// value that does not fit; items running out end the line at the next code
// that needs one; codes running out with items left start a new line at the
// last top-level group (or at the start when there is none).  Positions that
// nX and Tn pass over become blanks only when something is written beyond
// them.  Reading: blanks in numeric fields are ignored, an all-blank field
// reads 0, a field without a point has d implied decimals.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qwl {

class LineSource;

// One value written by a layout: a 4-byte integer, a 4-byte real or a text.
struct Item {
  enum class Kind : std::uint8_t { Int, Real, Text };
  Item(int v) : kind(Kind::Int), i(v) {}
  Item(float v) : kind(Kind::Real), r(v) {}
  // A double is rounded to single precision, as every stored real is.
  Item(double v) : kind(Kind::Real), r(static_cast<float>(v)) {}
  Item(std::string_view v) : kind(Kind::Text), s(v) {}
  Item(const std::string& v) : kind(Kind::Text), s(v) {}
  Item(const char* v) : kind(Kind::Text), s(v) {}
  Kind kind;
  int i = 0;
  float r = 0.0f;
  std::string_view s;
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
  // Parses the notation; a malformed layout is a programming error (std::logic_error).
  explicit Layout(std::string_view notation);

  enum class Op : std::uint8_t { Lit, X, T, Slash, Dollar, Scale, Open, Close, A, I, F, E, ES };
  struct Code {
    Op op;
    int n = 0;          // X, T: columns; Scale: k; Open: repeat count; Close: index of its Open
    int w = 0, d = 0;   // field width and decimals (A: w = 0 means the text's own length)
    int e = 0;          // exponent digits, 0 = the usual two
    std::uint32_t lit = 0, lit_len = 0;  // literal text in `literals_`
  };

  const std::vector<Code>& codes() const { return codes_; }
  std::string_view literal(const Code& c) const { return std::string_view(literals_).substr(c.lit, c.lit_len); }
  size_t reversion() const { return reversion_; }
  bool has_value_codes() const { return has_values_; }
  bool leaves_line_open() const { return dollar_; }

 private:
  std::vector<Code> codes_;
  std::string literals_;
  size_t reversion_ = 0;
  bool has_values_ = false;
  bool dollar_ = false;
};

// Writes the items with the layout to a unit (or CONSOLE): one or more lines.
void write_rec(int lun, const Layout& layout, std::span<const Item> items);
inline void write_rec(int lun, const Layout& layout, std::initializer_list<Item> items) {
  write_rec(lun, layout, std::span<const Item>(items.begin(), items.size()));
}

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
// that does not hold a number is an input error naming file and line.
bool read_rec(int lun, const Layout& layout, std::initializer_list<Target> targets,
              bool eof_branch = false);
bool read_rec(LineSource& src, const Layout& layout, std::initializer_list<Target> targets,
              bool eof_branch = false);

// Number forms shared with the free-format reader.  parse_real accepts an
// optional sign, digits with an optional point and an optional exponent (E, D
// or a sign after the digits); without a point the last `implied` digits are
// decimals.  Blanks must already be removed.  Any number of digits is read at
// its value, rounded to the nearest float; a magnitude too small for a float
// reads as 0 (or its nearest subnormal), one too large for it is out of range.
enum class NumberForm { ok, not_a_number, out_of_range };
NumberForm parse_real(std::string_view token, int implied, float& value);
// What an out-of-range real was expected to be, for messages.
inline constexpr const char* kRealInRange = "a real number of magnitude at most 3.4028235E+38";
bool parse_int(std::string_view token, int& value);

}  // namespace qwl
