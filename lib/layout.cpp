#include "layout.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <vector>

#include "errors.h"
#include "number_parse.h"
#include "real_text.h"
#include "text.h"
#include "units.h"

namespace qwl {

namespace {

// What the writer holds: field widths and decimal counts up to kMaxWidth,
// exponents of 1 to kMaxExponent digits, repeat counts up to kMaxRepeat,
// positions (nX, Tn) and line lengths up to kMaxColumn, groups nested up to
// kMaxDepth, and at most kMaxFields fields once the groups are repeated out,
// which takes at most kMaxSteps codes (groups of line ends and positions alone
// could otherwise take 10000 to the power of their depth).
constexpr int kMaxWidth = 1000;
constexpr int kMaxExponent = 9;
constexpr int kMaxRepeat = 10000;
constexpr int kMaxColumn = 10000;
constexpr int kMaxDepth = 16;
constexpr size_t kMaxFields = 100000;
constexpr long kMaxSteps = 1000000;

[[noreturn]] void bad_layout(std::string_view notation, const char* why) {
  throw std::logic_error("layout \"" + std::string(notation) + "\": " + why);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The codes of the notation as parsed, before the groups are repeated out.
enum class Op : std::uint8_t { Lit, X, T, Slash, Scale, Open, Close, A, I, F, E, ES };
struct Code {
  Op op;
  int n = 0;         // X, T: columns; Scale: k; Open: repeat count
  int w = 0, d = 0;  // field width and decimals (A: w = 0 means the text's own length)
  int e = 0;         // exponent digits, 0 = the usual two
  std::uint32_t lit = 0, lit_len = 0;
};

// One entry of a prepared layout.  E fields are resolved by the scale in
// force: after 1P they are ES fields, without it E0 (the 0.ddd form).
enum class Kind : std::uint8_t { Lit, Slash, A, I, F, E0, ES };
struct Field {
  Kind kind;
  bool after_text = false;  // col counts from the end of the last A field of the text's own length
  int col = 0;              // 0-based column where the field begins
  int w = 0, d = 0, e = 0;  // A: w = 0 means the text's own length
  std::uint32_t lit = 0, lit_len = 0;
};

bool is_value(Kind k) { return k != Kind::Lit && k != Kind::Slash; }

}  // namespace

// The fields of a whole pass over the layout, and of the passes that follow
// when codes run out with items left (from the last top-level group on,
// with the scale the first pass left in force).
struct Layout::Prepared {
  std::vector<Field> first;
  std::vector<Field> again;
  std::string literals;
  bool has_values = false;
  bool dollar = false;
  std::string_view literal(const Field& f) const { return std::string_view(literals).substr(f.lit, f.lit_len); }
};

struct LayoutAccess {
  static const Layout::Prepared& of(const Layout& l) { return *l.p_; }
};

Layout::~Layout() = default;
Layout::Layout(Layout&&) noexcept = default;
Layout& Layout::operator=(Layout&&) noexcept = default;

// ---------------------------------------------------------------- preparing

namespace {

// Repeats the groups out into fields, with their columns.
class Flattener {
 public:
  Flattener(std::string_view notation, const std::vector<Code>& codes, const std::vector<size_t>& close_of)
      : nt_(notation), codes_(codes), close_of_(close_of) {}

  // Fields of codes [from, to) appended to `out`, from column 0 of a new line.
  void run(size_t from, size_t to, std::vector<Field>& out) {
    out_ = &out;
    col_ = 0;
    after_text_ = false;
    steps_ = 0;
    expand(from, to);
  }
  int scale = 0;  // the scale in force, carried from one run to the next

 private:
  void advance(long long cols) {
    col_ += cols;
    if (col_ > kMaxColumn) bad_layout(nt_, "line too long");
  }
  void add(Field f) {
    if (out_->size() == kMaxFields) bad_layout(nt_, "too many fields");
    f.col = static_cast<int>(col_);
    f.after_text = after_text_;
    out_->push_back(f);
  }
  void expand(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      const Code& c = codes_[i];
      if (++steps_ > kMaxSteps) bad_layout(nt_, "too many codes once the groups are repeated out");
      switch (c.op) {
        case Op::Lit: {
          Field f{Kind::Lit};
          f.lit = c.lit;
          f.lit_len = c.lit_len;
          add(f);
          advance(c.lit_len);
          break;
        }
        case Op::X: advance(c.n); break;
        case Op::T:
          col_ = c.n - 1;
          after_text_ = false;
          break;
        case Op::Slash:
          add(Field{Kind::Slash});
          col_ = 0;
          after_text_ = false;
          break;
        case Op::Scale: scale = c.n; break;
        case Op::Open: {
          // A pass that adds no field and leaves the column, the text end
          // and the scale as they were would do the same every time after.
          const size_t close = close_of_[i];
          for (int r = 0; r < c.n; ++r) {
            const size_t fields = out_->size();
            const long long col = col_;
            const bool after_text = after_text_;
            const int sc = scale;
            expand(i + 1, close);
            if (out_->size() == fields && col_ == col && after_text_ == after_text && scale == sc) break;
          }
          i = close;
          break;
        }
        case Op::Close: break;
        default: {
          Field f{};
          f.w = c.w;
          f.d = c.d;
          f.e = c.e;
          switch (c.op) {
            case Op::A: f.kind = Kind::A; break;
            case Op::I: f.kind = Kind::I; break;
            case Op::F: f.kind = Kind::F; break;
            case Op::ES: f.kind = Kind::ES; break;
            default:
              // Ew.0 shows a digit only as 1P writes it (D.E+XX).
              if (scale == 0 && c.d == 0) bad_layout(nt_, "Ew.0 needs 1P in force");
              f.kind = scale == 0 ? Kind::E0 : Kind::ES;
              break;
          }
          add(f);
          if (f.kind == Kind::A && f.w == 0) {  // later columns count from the end of the text
            col_ = 0;
            after_text_ = true;
          } else {
            advance(c.w);
          }
          break;
        }
      }
    }
  }

  std::string_view nt_;
  const std::vector<Code>& codes_;
  const std::vector<size_t>& close_of_;
  std::vector<Field>* out_ = nullptr;
  long long col_ = 0;
  bool after_text_ = false;
  long steps_ = 0;  // codes taken in this run
};

}  // namespace

Layout::Layout(std::string_view nt) {
  auto p = std::make_unique<Prepared>();
  std::vector<Code> codes;
  std::vector<size_t> close_of;  // for each Open code, the index of its Close
  size_t reversion = 0;          // the Open of the last top-level group
  size_t k = 0;
  std::vector<size_t> open;  // indices of unmatched Open codes
  // A number of the notation; one beyond `max` is refused before it could overflow.
  auto number = [&](int& v, int max, const char* what) {
    if (k >= nt.size() || !is_digit(nt[k])) return false;
    v = 0;
    while (k < nt.size() && is_digit(nt[k])) {
      v = v * 10 + (nt[k++] - '0');
      if (v > max) bad_layout(nt, what);
    }
    return true;
  };
  auto upper = [&](size_t i) {
    return i < nt.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(nt[i]))) : '\0';
  };
  auto push = [&](Code c) {
    codes.push_back(c);
    close_of.push_back(0);
  };
  while (k < nt.size()) {
    char c = nt[k];
    if (c == ' ' || c == ',') {
      ++k;
      continue;
    }
    if (c == '"' || c == '\'') {
      Code code{Op::Lit};
      code.lit = static_cast<std::uint32_t>(p->literals.size());
      if (!take_quoted(nt, k, p->literals)) bad_layout(nt, "unterminated literal");
      code.lit_len = static_cast<std::uint32_t>(p->literals.size() - code.lit);
      push(code);
      continue;
    }
    if (c == '/') {
      push({Op::Slash});
      ++k;
      continue;
    }
    if (c == '$') {
      p->dollar = true;
      ++k;
      continue;
    }
    if (c == ')') {
      if (open.empty()) bad_layout(nt, "unbalanced ')'");
      close_of[open.back()] = codes.size();
      if (open.size() == 1) reversion = open.back();  // last top-level group
      open.pop_back();
      push({Op::Close});
      ++k;
      continue;
    }
    int rep = 1;
    const bool has_rep = number(rep, kMaxColumn, "repeat count or position too large");
    if (k < nt.size() && nt[k] == '(') {
      if (rep < 1 || rep > kMaxRepeat) bad_layout(nt, "repeat count out of range");
      if (open.size() == kMaxDepth) bad_layout(nt, "groups nested too deeply");
      Code code{Op::Open};
      code.n = rep;
      open.push_back(codes.size());
      push(code);
      ++k;
      continue;
    }
    const char u = upper(k);
    if (u == 'X' || u == 'P') {  // nX (X alone: 1X); kP (P alone: 0P)
      Code code{u == 'X' ? Op::X : Op::Scale};
      code.n = has_rep ? rep : (u == 'X' ? 1 : 0);
      if (u == 'P' && code.n > 1) bad_layout(nt, "only 0P and 1P are supported");
      push(code);
      ++k;
      continue;
    }
    if (u == 'T') {
      ++k;
      Code code{Op::T};
      if (!number(code.n, kMaxColumn, "T column too large") || code.n < 1) bad_layout(nt, "T needs a column");
      if (has_rep) bad_layout(nt, "repeat count before T");
      push(code);
      continue;
    }
    Code code{};
    if (u == 'A') {
      code.op = Op::A;
      ++k;
      number(code.w, kMaxWidth, "field too wide");
    } else if (u == 'I') {
      code.op = Op::I;
      ++k;
      if (!number(code.w, kMaxWidth, "field too wide") || code.w < 1) bad_layout(nt, "I needs a width");
    } else if (u == 'F' || u == 'E') {
      ++k;
      if (u == 'E' && upper(k) == 'S') {
        code.op = Op::ES;
        ++k;
      } else {
        code.op = (u == 'F') ? Op::F : Op::E;
      }
      if (!number(code.w, kMaxWidth, "field too wide") || code.w < 1) bad_layout(nt, "real field needs a width");
      if (k >= nt.size() || nt[k] != '.') bad_layout(nt, "real field needs .d");
      ++k;
      if (!number(code.d, kMaxWidth, "too many decimals")) bad_layout(nt, "real field needs decimals");
      if (code.op != Op::F && upper(k) == 'E') {
        ++k;
        if (!number(code.e, kMaxExponent, "exponent width out of range") || code.e < 1) {
          bad_layout(nt, "exponent width out of range");
        }
      }
    } else {
      bad_layout(nt, "unknown code");
    }
    p->has_values = true;
    if (has_rep && (rep < 1 || rep > kMaxRepeat)) bad_layout(nt, "repeat count out of range");
    if (has_rep && rep != 1) {  // a repeated single code is no group for reversion
      Code g{Op::Open};
      g.n = rep;
      const size_t at = codes.size();
      push(g);
      push(code);
      close_of[at] = codes.size();
      push({Op::Close});
    } else {
      push(code);
    }
  }
  if (!open.empty()) bad_layout(nt, "unbalanced '('");
  Flattener flat(nt, codes, close_of);
  flat.run(0, codes.size(), p->first);
  flat.run(reversion, codes.size(), p->again);
  p_ = std::move(p);
}

// ---------------------------------------------------------------- writing

namespace {

[[noreturn]] void item_mismatch(const char* want) {
  throw std::logic_error(std::string("layout item of the wrong kind: the field needs ") + want);
}

// The one value field of a cell layout (ES11.5).
const Field& cell_field(const Layout& cell) {
  const auto& f = LayoutAccess::of(cell).first;
  if (f.size() != 1 || !is_value(f[0].kind) || f[0].kind == Kind::A) {
    throw std::logic_error("a cell layout holds one numeric field");
  }
  return f[0];
}

void put_real(char* out, const Field& f, int w, float v) {
  switch (f.kind) {
    case Kind::F: return put_f_field(out, w, f.d, v);
    case Kind::E0: return put_e_field(out, w, f.d, f.e, v);
    default: return put_es_field(out, w, f.d, f.e, v);
  }
}

// The width a field takes with its item (an A field of the text's own length
// takes the text's).
int field_width(const Field& f, const Item& it) {
  if (f.w > 0 || f.kind != Kind::A) return f.w;
  if (it.kind == Item::Kind::Cell) return cell_field(*it.cell_layout).w;
  return static_cast<int>(it.s.size());
}

// Writes one value field into its w columns at `out`.
void put_value(char* out, const Field& f, int w, const Item& it) {
  switch (f.kind) {
    case Kind::A:
      if (it.kind == Item::Kind::Cell) {
        const Field& c = cell_field(*it.cell_layout);
        if (c.w != w) throw std::logic_error("cell layout and field widths differ");
        if (c.kind == Kind::I) item_mismatch("a real");
        return put_real(out, c, w, it.r);
      }
      if (it.kind != Item::Kind::Text) item_mismatch("a text");
      if (it.s.size() < static_cast<size_t>(w)) {
        const size_t pad = static_cast<size_t>(w) - it.s.size();
        std::memset(out, ' ', pad);
        std::memcpy(out + pad, it.s.data(), it.s.size());
      } else if (w > 0) {
        std::memcpy(out, it.s.data(), static_cast<size_t>(w));
      }
      return;
    case Kind::I:
      if (it.kind != Item::Kind::Int) item_mismatch("an integer");
      return put_int_field(out, w, it.i);
    default:
      if (it.kind != Item::Kind::Real) item_mismatch("a real");
      return put_real(out, f, w, it.r);
  }
}

// Lines built in place in a buffer: buf.size() is its capacity, len the bytes
// written; columns count from the start of the current line.
class LineBuilder {
 public:
  LineBuilder(std::string& buf, size_t& len) : buf_(buf), len_(len), line_(len), text_end_(len) {}
  // The w columns of a field at column col: blanks fill any gap before it.
  char* at(const Field& f, size_t w) {
    const size_t pos = (f.after_text ? text_end_ : line_) + static_cast<size_t>(f.col);
    if (pos + w + 1 > buf_.size()) buf_.resize(std::max(pos + w + 1, 2 * buf_.size()));
    char* base = buf_.data();
    if (pos > len_) {  // mostly the one blank of a 1X
      if (pos - len_ == 1) base[len_] = ' ';
      else std::memset(base + len_, ' ', pos - len_);
    }
    if (pos + w > len_) len_ = pos + w;
    if (f.kind == Kind::A && f.w == 0) text_end_ = pos + w;
    return base + pos;
  }
  void end_line() {
    if (len_ + 1 > buf_.size()) buf_.resize(2 * buf_.size() + 64);
    buf_[len_++] = '\n';
    line_ = text_end_ = len_;
  }

 private:
  std::string& buf_;
  size_t& len_;
  size_t line_;      // where the current line begins
  size_t text_end_;  // where the last A field of the text's own length ends
};

// Appends the lines of one record, each ended by "\n" (the last one not when
// the layout leaves it open: then true), to buf[len...).
bool build(std::string& buf, size_t& len, const Layout& layout, std::span<const Item> items) {
  const auto& lp = LayoutAccess::of(layout);
  LineBuilder line(buf, len);
  const std::vector<Field>* pass = &lp.first;
  size_t fi = 0;
  size_t next = 0;
  bool consumed = false;  // an item was taken in this pass
  for (;;) {
    if (fi == pass->size()) {
      if (next < items.size() && lp.has_values && consumed) {
        line.end_line();
        pass = &lp.again;
        fi = 0;
        consumed = false;
        continue;
      }
      break;
    }
    const Field* f = &(*pass)[fi++];
    if (f->kind == Kind::Lit) {
      const std::string_view s = lp.literal(*f);
      std::memcpy(line.at(*f, s.size()), s.data(), s.size());
    } else if (f->kind == Kind::Slash) {
      line.end_line();
    } else {
      if (next >= items.size()) break;  // the line ends at the first field without an item
      const Item& it = items[next++];
      consumed = true;
      const int w = field_width(*f, it);
      put_value(line.at(*f, static_cast<size_t>(w)), *f, w, it);
    }
  }
  if (!lp.dollar) line.end_line();
  return lp.dollar;
}

// Writes buf[0, len) to the unit: its lines end in "\n", the last one not when it is left open.
void write_out(int lun, const std::string& buf, size_t len, bool open) {
  write_line(lun, std::string_view(buf.data(), open ? len : len - 1), open);
}

}  // namespace

void write_rec(int lun, const Layout& layout, std::span<const Item> items) {
  static thread_local std::string buf(512, ' ');
  size_t len = 0;
  const bool open = build(buf, len, layout, items);
  write_out(lun, buf, len, open);
}

void format_rec(std::string& out, const Layout& layout, std::span<const Item> items) {
  static thread_local std::string buf(512, ' ');
  size_t len = 0;
  if (!build(buf, len, layout, items)) --len;  // the lines joined by "\n"
  out.assign(buf.data(), len);
}

void format_cell(std::string& cell, const Layout& layout, const Item& item) {
  // A single value field filling the whole cell.
  for (const Field& f : LayoutAccess::of(layout).first) {
    if (!is_value(f.kind)) continue;
    const int w = field_width(f, item);
    if (static_cast<size_t>(w) != cell.size()) throw std::logic_error("format_cell: field and cell widths differ");
    put_value(cell.data(), f, w, item);
    return;
  }
  throw std::logic_error("format_cell: layout without a field");
}

RecordWriter::RecordWriter(int lun) : lun_(lun), buf_(1 << 16, ' '), uncaught_(std::uncaught_exceptions()) {}

RecordWriter::~RecordWriter() noexcept(false) {
  if (std::uncaught_exceptions() == uncaught_) flush();
}

void RecordWriter::write(const Layout& layout, std::span<const Item> items) {
  open_ = build(buf_, len_, layout, items);
  if (len_ >= (1u << 16) - 1024) flush();
}

void RecordWriter::flush() {
  const size_t n = len_;
  len_ = 0;
  if (n > 0) write_out(lun_, buf_, n, open_);
}

std::string value_text(float v) {
  static const Layout es("ES12.4");
  std::string s;
  format_rec(s, es, {v});
  int nc = 0;
  trim_c(s, nc);
  return s.substr(0, static_cast<size_t>(nc));
}

// ---------------------------------------------------------------- reading fixed fields

namespace {

const char* target_kind(const Target& t) {
  switch (t.kind) {
    case Target::Kind::Int: return "an integer";
    case Target::Kind::Real: return "a real number";
    default: return "a text";
  }
}

}  // namespace

bool read_rec(int lun, const Layout& layout, std::initializer_list<Target> targets, bool eof_branch) {
  return read_rec(source(lun), layout, targets, eof_branch);
}

bool read_rec(LineSource& src, const Layout& layout, std::initializer_list<Target> targets, bool eof_branch) {
  std::string_view line;
  auto next = [&]() -> bool {
    if (src.next_line(line)) return true;
    if (eof_branch) return false;
    input_error(src.source_name(), src.line_number() + 1, "a line of fixed fields", "the end of the file");
  };
  if (!next()) return false;
  const auto& lp = LayoutAccess::of(layout);
  const std::vector<Field>* pass = &lp.first;
  size_t fi = 0;
  size_t text_end = 0;  // where the last A field of the text's own length ended
  const Target* tv = targets.begin();
  const size_t nt = targets.size();
  size_t ti = 0;
  char field[kMaxWidth];
  while (ti < nt) {
    if (fi == pass->size()) {  // reversion: a new line
      if (!lp.has_values) break;
      if (!next()) return false;
      pass = &lp.again;
      fi = 0;
      text_end = 0;
      continue;
    }
    const Field* f = &(*pass)[fi++];
    if (f->kind == Kind::Lit) continue;
    if (f->kind == Kind::Slash) {
      if (!next()) return false;
      text_end = 0;
      continue;
    }
    const Target& t = tv[ti++];
    size_t pos = (f->after_text ? text_end : 0) + static_cast<size_t>(f->col);
    size_t w = static_cast<size_t>(f->w);
    if (f->kind == Kind::A) {
      if (t.kind != Target::Kind::Text) throw std::logic_error("A field needs a text target");
      std::string& s = *t.s;
      std::string_view cols = pos < line.size() ? line.substr(pos) : std::string_view();
      if (w == 0) {
        w = s.size();
        assign_text(s, cols.substr(0, std::min(cols.size(), w)));
        text_end = pos + w;
      } else {
        // w columns (blank beyond the line end); a shorter text takes the rightmost.
        const std::string_view got = cols.substr(0, std::min(cols.size(), w));
        const size_t from = s.size() < w ? w - s.size() : 0;
        assign_text(s, from < got.size() ? got.substr(from) : std::string_view());
      }
      continue;
    }
    // Numeric field: blanks ignored, all blank reads 0.
    size_t n = 0;
    for (size_t j = pos; j < pos + w && j < line.size(); ++j) {
      if (line[j] != ' ') field[n++] = line[j];
    }
    const std::string_view tok(field, n);
    NumberForm form = NumberForm::ok;
    if (t.kind == Target::Kind::Int) {
      if (f->kind != Kind::I) throw std::logic_error("integer target needs an I field");
      if (n == 0) *t.i = 0;
      else if (!parse_int(tok, *t.i)) form = NumberForm::not_a_number;
    } else if (t.kind == Target::Kind::Real) {
      if (f->kind == Kind::I) throw std::logic_error("real target needs a real field");
      if (n == 0) *t.r = 0.0f;
      else form = parse_real(tok, f->d, *t.r);
    } else {
      throw std::logic_error("text target needs an A field");
    }
    if (form != NumberForm::ok) {
      const std::string what = form == NumberForm::out_of_range ? kRealInRange : target_kind(t);
      input_error(src.source_name(), src.line_number(),
                  what + " in columns " + std::to_string(pos + 1) + "-" + std::to_string(pos + w),
                  "\"" + std::string(tok) + "\"");
    }
  }
  return true;
}

}  // namespace qwl
