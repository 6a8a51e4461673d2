// The layout writer as it was before layouts were prepared into fields and
// reals written by an own routine: the codes interpreted on every line, each
// number through to_chars into a scratch text, its exponent read back, then
// right-justified into the line.  Kept here only so that the benchmark can
// write the same batch with it; programs never use it.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "layout.h"
#include "text.h"
#include "units.h"

namespace old_writer {

using qwl::Item;
using qwl::take_quoted;
using qwl::write_line;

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


[[noreturn]] inline void bad_layout(std::string_view notation, const char* why) {
  throw std::logic_error("layout \"" + std::string(notation) + "\": " + why);
}

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }


inline Layout::Layout(std::string_view nt) {
  size_t k = 0;
  std::vector<size_t> open;  // indices of unmatched Open codes
  auto number = [&](int& v) {
    if (k >= nt.size() || !is_digit(nt[k])) return false;
    v = 0;
    while (k < nt.size() && is_digit(nt[k])) v = v * 10 + (nt[k++] - '0');
    return true;
  };
  auto upper = [&](size_t i) { return i < nt.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(nt[i]))) : '\0'; };
  while (k < nt.size()) {
    char c = nt[k];
    if (c == ' ' || c == ',') {
      ++k;
      continue;
    }
    if (c == '"' || c == '\'') {
      Code code{Op::Lit};
      code.lit = static_cast<std::uint32_t>(literals_.size());
      if (!take_quoted(nt, k, literals_)) bad_layout(nt, "unterminated literal");
      code.lit_len = static_cast<std::uint32_t>(literals_.size() - code.lit);
      codes_.push_back(code);
      continue;
    }
    if (c == '/') {
      codes_.push_back({Op::Slash});
      ++k;
      continue;
    }
    if (c == '$') {
      dollar_ = true;
      ++k;
      continue;
    }
    if (c == ')') {
      if (open.empty()) bad_layout(nt, "unbalanced ')'");
      Code code{Op::Close};
      code.n = static_cast<int>(open.back());
      open.pop_back();
      if (open.empty()) reversion_ = static_cast<size_t>(code.n);  // last top-level group
      codes_.push_back(code);
      ++k;
      continue;
    }
    int rep = 1;
    const bool has_rep = number(rep);
    if (k < nt.size() && nt[k] == '(') {
      Code code{Op::Open};
      code.n = rep;
      open.push_back(codes_.size());
      codes_.push_back(code);
      ++k;
      continue;
    }
    const char u = upper(k);
    if (u == 'X' || u == 'P') {  // nX (X alone: 1X); kP (P alone: 0P)
      Code code{u == 'X' ? Op::X : Op::Scale};
      code.n = has_rep ? rep : (u == 'X' ? 1 : 0);
      codes_.push_back(code);
      ++k;
      continue;
    }
    if (u == 'T') {
      ++k;
      Code code{Op::T};
      if (!number(code.n) || code.n < 1) bad_layout(nt, "T needs a column");
      if (has_rep) bad_layout(nt, "repeat count before T");
      codes_.push_back(code);
      continue;
    }
    Code code{};
    if (u == 'A') {
      code.op = Op::A;
      ++k;
      number(code.w);
    } else if (u == 'I') {
      code.op = Op::I;
      ++k;
      if (!number(code.w)) bad_layout(nt, "I needs a width");
    } else if (u == 'F' || u == 'E') {
      ++k;
      if (u == 'E' && upper(k) == 'S') {
        code.op = Op::ES;
        ++k;
      } else {
        code.op = (u == 'F') ? Op::F : Op::E;
      }
      if (!number(code.w)) bad_layout(nt, "real field needs a width");
      if (k >= nt.size() || nt[k] != '.') bad_layout(nt, "real field needs .d");
      ++k;
      if (!number(code.d)) bad_layout(nt, "real field needs decimals");
      if (code.op != Op::F && upper(k) == 'E') {
        ++k;
        if (!number(code.e) || code.e < 1) bad_layout(nt, "exponent width");
      }
    } else {
      bad_layout(nt, "unknown code");
    }
    has_values_ = true;
    if (has_rep && rep != 1) {
      Code g{Op::Open};
      g.n = rep;
      const size_t at = codes_.size();
      codes_.push_back(g);
      codes_.push_back(code);
      Code cl{Op::Close};
      cl.n = static_cast<int>(at);
      codes_.push_back(cl);  // a repeated single code is no group for reversion
    } else {
      codes_.push_back(code);
    }
  }
  if (!open.empty()) bad_layout(nt, "unbalanced '('");
}

// ---------------------------------------------------------------- number forms

// Writes `text` right-aligned in w columns, or w asterisks when it is longer.
inline void put_right(char* out, int w, const char* text, int len) {
  if (len > w) {
    std::memset(out, '*', static_cast<size_t>(w));
    return;
  }
  std::memset(out, ' ', static_cast<size_t>(w - len));
  if (len > 0) std::memcpy(out + (w - len), text, static_cast<size_t>(len));
}

// Not-a-number and infinities: the text that fits, right-aligned.
inline bool put_special(char* out, int w, float v) {
  if (std::isnan(v)) {
    put_right(out, w, "NaN", 3);
    return true;
  }
  if (std::isinf(v)) {
    const bool neg = v < 0;
    if (w >= (neg ? 9 : 8)) put_right(out, w, neg ? "-Infinity" : "Infinity", neg ? 9 : 8);
    else put_right(out, w, neg ? "-Inf" : "Inf", neg ? 4 : 3);
    return true;
  }
  return false;
}

inline void put_int(char* out, int w, int v) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  put_right(out, w, buf, static_cast<int>(r.ptr - buf));
}

inline void put_fixed(char* out, int w, int d, float v) {
  if (put_special(out, w, v)) return;
  if (v == 0.0f) v = 0.0f;  // no sign for a negative zero
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
  if (r.ec != std::errc()) {
    put_right(out, w, "", w + 1);
    return;
  }
  int len = static_cast<int>(r.ptr - buf);
  if (d == 0) buf[len++] = '.';  // the point is written even with no decimals (F5.0 of 2 gives "   2.")
  if (len > w && d > 0) {
    // Without the 0 before the point a magnitude below 1 may still fit (.50).
    const int z = (buf[0] == '-') ? 1 : 0;
    if (buf[z] == '0' && len - 1 <= w && len > z + 1 && buf[z + 1] == '.') {
      std::memmove(buf + z, buf + z + 1, static_cast<size_t>(len - z - 1));
      --len;
    }
  }
  put_right(out, w, buf, len);
}

// Scientific form with one digit before the point (ES, or E after 1P), or the
// 0.ddd form of E without a scale; `e` exponent digits (0: two).
inline void put_exp(char* out, int w, int d, int e, float v, bool one_digit_before) {
  if (put_special(out, w, v)) return;
  if (v == 0.0f) v = 0.0f;
  char buf[64];
  const int prec = one_digit_before ? d : (d > 0 ? d - 1 : 0);
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, prec);
  // buf: [-]D[.DDD]e(+|-)XX
  char* ep = static_cast<char*>(std::memchr(buf, 'e', static_cast<size_t>(r.ptr - buf)));
  int expo = 0;
  std::from_chars(ep + (ep[1] == '+' ? 2 : 1), r.ptr, expo);
  char res[64];
  int n = 0;
  const char* m = buf;
  if (*m == '-') res[n++] = *m++;
  if (one_digit_before) {
    while (m < ep) res[n++] = *m++;
    if (d == 0) res[n++] = '.';  // ES8.0 of 300 gives "  3.E+02"
  } else {
    if (v != 0.0f) ++expo;
    res[n++] = '0';
    res[n++] = '.';
    for (const char* q = m; q < ep; ++q) {
      if (*q != '.') res[n++] = *q;
    }
    if (d == 0) --n;  // no digits after the point
  }
  const int ed = e > 0 ? e : 2;
  const int aexp = expo < 0 ? -expo : expo;
  char ebuf[16];
  auto er = std::to_chars(ebuf, ebuf + sizeof ebuf, aexp);
  const int elen = static_cast<int>(er.ptr - ebuf);
  if (elen > ed) {
    put_right(out, w, "", w + 1);  // exponent does not fit
    return;
  }
  res[n++] = 'E';
  res[n++] = expo < 0 ? '-' : '+';
  for (int i = elen; i < ed; ++i) res[n++] = '0';
  std::memcpy(res + n, ebuf, static_cast<size_t>(elen));
  n += elen;
  if (n > w && !one_digit_before && res[res[0] == '-' ? 1 : 0] == '0') {
    // The optional 0 before the point of the 0.ddd form.
    const int z = res[0] == '-' ? 1 : 0;
    std::memmove(res + z, res + z + 1, static_cast<size_t>(n - z - 1));
    --n;
  }
  put_right(out, w, res, n);
}

[[noreturn]] inline void item_mismatch(const char* want) {
  throw std::logic_error(std::string("layout item of the wrong kind: the field needs ") + want);
}

// Writes one value field at `out` (w columns, already reserved).
inline void put_value(char* out, const Layout::Code& c, int w, const Item& it, int scale) {
  switch (c.op) {
    case Layout::Op::A: {
      if (it.kind != Item::Kind::Text) item_mismatch("a text");
      const int len = static_cast<int>(it.s.size());
      if (len < w) put_right(out, w, it.s.data(), len);
      else if (w > 0) std::memcpy(out, it.s.data(), static_cast<size_t>(w));
      return;
    }
    case Layout::Op::I:
      if (it.kind != Item::Kind::Int) item_mismatch("an integer");
      put_int(out, w, it.i);
      return;
    case Layout::Op::F:
      if (it.kind != Item::Kind::Real) item_mismatch("a real");
      put_fixed(out, w, c.d, it.r);
      return;
    case Layout::Op::ES:
      if (it.kind != Item::Kind::Real) item_mismatch("a real");
      put_exp(out, w, c.d, c.e, it.r, true);
      return;
    case Layout::Op::E:
      if (it.kind != Item::Kind::Real) item_mismatch("a real");
      if (scale != 0 && scale != 1) throw std::logic_error("only 0P and 1P are supported");
      put_exp(out, w, c.d, c.e, it.r, scale == 1);
      return;
    default:
      return;
  }
}

// The repeat counts of the groups open while a layout is run.
class GroupStack {
 public:
  void clear() { depth_ = 0; }
  // At a group's Open code `ip` with its repeat count.
  void open(size_t ip, int count) {
    if (depth_ == kMaxDepth) throw std::logic_error("layout groups nested too deeply");
    frames_[depth_++] = {ip, count};
  }
  // At a group's Close code `ip`: the code to go on after, the group's Open
  // while repeats are left, else the Close itself.
  size_t close(size_t ip) {
    if (depth_ == 0) return ip;
    if (--frames_[depth_ - 1].left > 0) return frames_[depth_ - 1].open;
    --depth_;
    return ip;
  }

 private:
  static constexpr int kMaxDepth = 16;
  struct Frame {
    size_t open;
    int left;
  };
  Frame frames_[kMaxDepth];
  int depth_ = 0;
};

// The interpreter shared by writing: calls `emit(line, last)` for each line.
template <class Emit>
inline void run_write(const Layout& layout, std::span<const Item> items, std::string& line, Emit emit) {
  const auto& codes = layout.codes();
  GroupStack groups;
  size_t next_item = 0;
  size_t pos = 0;  // 0-based column of the next field
  int scale = 0;
  line.clear();
  auto place = [&](size_t width) -> char* {
    if (line.size() < pos + width) line.resize(pos + width, ' ');
    char* p = line.data() + pos;
    pos += width;
    return p;
  };
  size_t ip = 0;
  bool consumed_this_pass = false;
  for (;;) {
    if (ip >= codes.size()) {
      if (next_item < items.size() && layout.has_value_codes() && consumed_this_pass) {
        emit(line, false);
        line.clear();
        pos = 0;
        ip = layout.reversion();
        groups.clear();
        consumed_this_pass = false;
        continue;
      }
      emit(line, true);
      return;
    }
    const Layout::Code& c = codes[ip];
    switch (c.op) {
      case Layout::Op::Lit: {
        const std::string_view s = layout.literal(c);
        std::memcpy(place(s.size()), s.data(), s.size());
        break;
      }
      case Layout::Op::X:
        pos += static_cast<size_t>(c.n);
        break;
      case Layout::Op::T:
        pos = static_cast<size_t>(c.n - 1);
        break;
      case Layout::Op::Slash:
        emit(line, false);
        line.clear();
        pos = 0;
        break;
      case Layout::Op::Scale:
        scale = c.n;
        break;
      case Layout::Op::Open:
        groups.open(ip, c.n);
        break;
      case Layout::Op::Close:
        ip = groups.close(ip);
        break;
      case Layout::Op::Dollar:
        break;
      default: {
        if (next_item >= items.size()) {
          emit(line, true);
          return;
        }
        const Item& it = items[next_item++];
        consumed_this_pass = true;
        int w = c.w;
        if (c.op == Layout::Op::A && w == 0) w = static_cast<int>(it.s.size());
        put_value(place(static_cast<size_t>(w)), c, w, it, scale);
        break;
      }
    }
    ++ip;
  }
}


inline void write_rec(int lun, const Layout& layout, std::span<const Item> items) {
  static std::string line;
  const bool open = layout.leaves_line_open();
  run_write(layout, items, line, [&](const std::string& l, bool last) { write_line(lun, l, last && open); });
}

inline void format_rec(std::string& out, const Layout& layout, std::span<const Item> items) {
  static std::string line;
  out.clear();
  bool first = true;
  run_write(layout, items, line, [&](const std::string& l, bool) {
    if (!first) out += '\n';
    out += l;
    first = false;
  });
}

inline void format_cell(std::string& cell, const Layout& layout, const Item& item) {
  // A single value code (after optional scale codes) filling the whole cell.
  int scale = 0;
  for (const auto& c : layout.codes()) {
    if (c.op == Layout::Op::Scale) {
      scale = c.n;
      continue;
    }
    int w = c.w;
    if (c.op == Layout::Op::A && w == 0) w = static_cast<int>(item.s.size());
    if (static_cast<size_t>(w) != cell.size()) throw std::logic_error("format_cell: field and cell widths differ");
    put_value(cell.data(), c, w, item, scale);
    return;
  }
  throw std::logic_error("format_cell: layout without a field");
}

}  // namespace old_writer
