// Layout parse and write.  The input is a notation up to the first byte 0x01,
// then a byte for the number of items, then the bytes the items are made
// from, each of the kind its field needs (integers, real bit patterns and
// chosen reals, short texts, cells of a real in an A field).  A notation the
// parser refuses is a normal end; it must be one that the limits refuse
// (layout_model.h).  Each field written is checked against its own text
// (integers and texts exactly, reals against printf's correctly rounded
// digits and within half a unit of the last digit), each line's length
// against the fields that reach furthest, and a record of numeric fields is
// read back with the same layout.
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "layout.h"
#include "layout_model.h"

using namespace qwl;
using fuzz::require;
using fuzz::model::Field;
using fuzz::model::Kind;

namespace {

// The bytes the items are made from; zeros once they run out.
struct Bytes {
  std::string_view b;
  size_t k = 0;
  unsigned u8() { return k < b.size() ? static_cast<unsigned char>(b[k++]) : 0u; }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | u8();
    return v;
  }
};

float make_real(Bytes& in) {
  static const float chosen[] = {
      std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
      std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
      -std::numeric_limits<float>::denorm_min(), 0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 2.5f, 0.125f, -0.375f,
      9.9999995f, 99999.5f, 0.05f, 1.0e-9f, 9.99999e-10f, 1.0e10f, 150.0f, -1.5f, 0.25f, 1.0e-45f, 1.0e38f};
  const unsigned sel = in.u8();
  switch (sel % 6) {
    case 0:
    case 1: return std::bit_cast<float>(in.u32());
    case 2: return chosen[in.u8() % (sizeof chosen / sizeof chosen[0])];
    case 3: {  // a tie for some number of decimals: k / 2^m
      const int k = static_cast<std::int16_t>(in.u8() << 8 | in.u8());
      return std::ldexp(static_cast<float>(k), -static_cast<int>(in.u8() % 24));
    }
    case 4: {  // a short decimal at any scale
      const int k = static_cast<std::int16_t>(in.u8() << 8 | in.u8());
      return static_cast<float>(k * std::pow(10.0, static_cast<int>(in.u8() % 90) - 50));
    }
    default: {  // next to a chosen value
      const float v = chosen[in.u8() % (sizeof chosen / sizeof chosen[0])];
      return std::nextafter(v, (sel & 0x80) ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
    }
  }
}

std::string make_text(Bytes& in) {
  std::string s(in.u8() % 13, ' ');
  for (char& c : s) c = static_cast<char>(0x20 + in.u8() % 95);
  return s;
}

// The text of a single-field notation for a value field (its scale given by
// the kind: E0 without 1P, ES written as ES).
std::string field_notation(const Field& f, int w) {
  const std::string ex = f.e > 0 ? "E" + std::to_string(f.e) : "";
  switch (f.kind) {
    case Kind::A: return f.w == 0 ? "A" : "A" + std::to_string(w);
    case Kind::I: return "I" + std::to_string(w);
    case Kind::F: return "F" + std::to_string(w) + "." + std::to_string(f.d);
    case Kind::E0: return "E" + std::to_string(w) + "." + std::to_string(f.d) + ex;
    default: return "ES" + std::to_string(w) + "." + std::to_string(f.d) + ex;
  }
}

// ------------------------------------------------ the texts a field must hold

std::string right(std::string s, int w) {
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<size_t>(w), '*');
  return std::string(static_cast<size_t>(w) - s.size(), ' ') + s;
}

std::string exponent(long k, int ed) {
  std::string digits = std::to_string(k < 0 ? -k : k);
  if (static_cast<int>(digits.size()) > ed) return "";
  return std::string(k < 0 ? "E-" : "E+") + std::string(static_cast<size_t>(ed) - digits.size(), '0') + digits;
}

std::string expected_real(Kind kind, int w, int d, int e, float v) {
  if (std::isnan(v)) return right("NaN", w);
  const bool neg = std::signbit(v) && v != 0.0f;
  if (std::isinf(v)) return right(w >= (neg ? 9 : 8) ? (neg ? "-Infinity" : "Infinity") : (neg ? "-Inf" : "Inf"), w);
  const double a = std::fabs(static_cast<double>(v));
  const int ed = e > 0 ? e : 2;
  static char buf[1300];
  std::string s;
  if (kind == Kind::F) {
    std::snprintf(buf, sizeof buf, "%.*f", d, a);
    s = buf;
    if (d == 0) s += '.';
    if (d > 0 && s[0] == '0' && neg + static_cast<int>(s.size()) > w && neg + static_cast<int>(s.size()) - 1 <= w) {
      s.erase(0, 1);
    }
  } else if (kind == Kind::ES) {
    std::snprintf(buf, sizeof buf, "%.*E", d, a);
    const char* ep = std::strchr(buf, 'E');
    const long k = std::strtol(ep + 1, nullptr, 10);
    std::string mant(buf, static_cast<size_t>(ep - buf));
    if (d == 0) mant += '.';
    const std::string ex = exponent(k, ed);
    if (ex.empty()) return std::string(static_cast<size_t>(w), '*');
    s = mant + ex;
  } else {  // E0: 0.ddd, the exponent one higher
    long k = 0;
    std::string digits(static_cast<size_t>(d), '0');
    if (a != 0.0) {
      std::snprintf(buf, sizeof buf, "%.*E", d - 1, a);
      const char* ep = std::strchr(buf, 'E');
      k = std::strtol(ep + 1, nullptr, 10) + 1;
      digits.clear();
      for (const char* p = buf; p < ep; ++p) {
        if (*p != '.') digits += *p;
      }
    }
    const std::string ex = exponent(k, ed);
    if (ex.empty()) return std::string(static_cast<size_t>(w), '*');
    s = "0." + digits + ex;
    if (neg + static_cast<int>(s.size()) > w && neg + static_cast<int>(s.size()) - 1 <= w) s.erase(0, 1);
  }
  return right(neg ? "-" + s : s, w);
}

// The unit of the last digit of a real field's text (without blanks).
double last_unit(Kind kind, int d, const std::string& t) {
  if (kind == Kind::F) return std::pow(10.0, -d);
  const size_t ep = t.find('E');
  const long k = std::strtol(t.c_str() + ep + 1, nullptr, 10);
  return std::pow(10.0, static_cast<double>(k - d));  // D.ddd or 0.ddd times 10^k
}

std::string strip(std::string_view s) {
  std::string t;
  for (char c : s) {
    if (c != ' ') t += c;
  }
  return t;
}

bool all_stars(std::string_view s) { return !s.empty() && s.find_first_not_of('*') == std::string_view::npos; }

// A real written as `text` (with a number in it) is the value within half a
// unit of its last digit.
void check_half_unit(Kind kind, int d, std::string_view text, float v) {
  const std::string t = strip(text);
  const double got = std::strtod(t.c_str(), nullptr);
  const double unit = last_unit(kind, d, t);
  const double err = std::fabs(got - static_cast<double>(v));
  require(err <= 0.5 * unit * (1 + 1e-9) + std::fabs(got) * 2e-16, "a real written is within half a unit of its last digit");
}

// ------------------------------------------------ the writer's passes, modelled

struct Write {
  size_t line, pos, w;
  int item;  // -1: a literal
  const Field* field;
};

struct Record {
  std::vector<Item> items;
  std::vector<std::string> texts;  // each text item's storage
  std::deque<Layout> cells;        // each cell item's layout
  std::vector<std::string> cell_notes;
  std::vector<size_t> cell_w;  // each cell's width
  std::vector<size_t> line_len;
  std::vector<Write> writes;
  bool newline_in_literal = false;
  size_t consumed = 0;  // the items the fields take
};

// Makes the item field f needs.
void make_item(Record& r, const Field& f, Bytes& in) {
  switch (f.kind) {
    case Kind::I: r.items.emplace_back(static_cast<int>(in.u32())); return;
    case Kind::A: {
      const unsigned sel = in.u8();
      if (sel & 1) {  // a cell of the field's width (of its own choosing for A)
        const int w = f.w > 0 ? f.w : 1 + static_cast<int>(in.u8() % 40);
        const int d = static_cast<int>(in.u8()) % w;
        std::string nt;
        switch ((sel >> 1) % 4) {
          case 0: nt = "ES" + std::to_string(w) + "." + std::to_string(d); break;
          case 1: nt = "F" + std::to_string(w) + "." + std::to_string(d); break;
          case 2: nt = "1P, E" + std::to_string(w) + "." + std::to_string(d) + "E" + std::to_string(1 + in.u8() % 3); break;
          default: nt = "E" + std::to_string(w) + "." + std::to_string(d < 1 ? 1 : d); break;
        }
        r.cells.emplace_back(nt);
        r.cell_notes.push_back(nt);
        r.cell_w.push_back(static_cast<size_t>(w));
        r.items.push_back(Item::cell(r.cells.back(), make_real(in)));
        return;
      }
      r.texts.push_back(make_text(in));
      r.items.emplace_back(std::string_view(r.texts.back()));
      return;
    }
    default: r.items.emplace_back(make_real(in)); return;
  }
}

// The lines format_rec makes of `nitems` items, as build() takes the fields.
void model_record(const fuzz::model::Model& m, size_t nitems, Bytes& in, Record& r) {
  r.texts.reserve(nitems);
  r.line_len.push_back(0);
  size_t text_end = 0;
  auto put = [&](const Field& f, size_t w, int item) {
    const size_t pos = (f.after_text ? text_end : 0) + static_cast<size_t>(f.col);
    r.writes.push_back({r.line_len.size() - 1, pos, w, item, &f});
    r.line_len.back() = std::max(r.line_len.back(), pos + w);
    if (f.kind == Kind::A && f.w == 0) text_end = pos + w;
  };
  auto end_line = [&] {
    r.line_len.push_back(0);
    text_end = 0;
  };
  const std::vector<Field>* list = &m.first;
  size_t i = 0;
  bool consumed = false;
  for (;;) {
    if (i == list->size()) {
      if (r.items.size() < nitems && m.has_values && consumed) {
        end_line();
        list = &m.again;
        i = 0;
        consumed = false;
        continue;
      }
      break;
    }
    const Field& f = (*list)[i++];
    if (f.kind == Kind::Lit) {
      if (f.lit.find_first_of("\r\n") != std::string::npos) r.newline_in_literal = true;
      put(f, f.lit.size(), -1);
    } else if (f.kind == Kind::Slash) {
      end_line();
    } else {
      if (r.items.size() >= nitems) break;
      make_item(r, f, in);
      consumed = true;
      const Item& it = r.items.back();
      size_t w = static_cast<size_t>(f.w);
      if (f.kind == Kind::A && f.w == 0) {
        w = it.kind == Item::Kind::Cell ? r.cell_w.back() : it.s.size();
      }
      put(f, w, static_cast<int>(r.items.size() - 1));
    }
  }
  r.consumed = r.items.size();
  while (r.items.size() < nitems) r.items.emplace_back(0);  // never taken: no value field is left
}

// The cell's own field, from its notation.
Field cell_field(const std::string& nt) {
  const auto m = fuzz::model::prepare(nt);
  require(m && m->first.size() == 1, "a cell notation is one field");
  return m->first[0];
}

// ------------------------------------------------ reading back

template <size_t... I>
bool read_n(LineSource& src, const Layout& l, const std::vector<Target>& t, std::index_sequence<I...>) {
  return read_rec(src, l, {t[I]...});
}
template <size_t N>
bool read_fixed(LineSource& src, const Layout& l, const std::vector<Target>& t) {
  return read_n(src, l, t, std::make_index_sequence<N>{});
}
template <size_t... N>
bool read_any(LineSource& src, const Layout& l, const std::vector<Target>& t, std::index_sequence<N...>) {
  using Fn = bool (*)(LineSource&, const Layout&, const std::vector<Target>&);
  static constexpr Fn table[] = {&read_fixed<N>...};
  return table[t.size()](src, l, t);
}
constexpr size_t kMaxRead = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const auto [notation, rest] = fuzz::split_at(all, '\x01');
  fuzz::FuzzRun run;
  std::optional<Layout> layout;
  try {
    layout.emplace(notation);
  } catch (const std::logic_error&) {
    const auto refused = fuzz::model::prepare(notation);
    require(!refused || refused->too_large, "a layout refused is one beyond the limits");
    return 0;
  }
  const auto m = fuzz::model::prepare(notation);
  require(m.has_value(), "a layout accepted is one within the limits");
  if (m->too_large) return 0;

  Bytes in{rest};
  const size_t nitems = in.u8() % 41;
  Record r;
  model_record(*m, nitems, in, r);

  // A record of megabytes (thousands of lines of literals and line ends) is
  // neither written nor checked: a run of them would take seconds.
  std::size_t expected_size = r.line_len.size();
  for (const std::size_t len : r.line_len) expected_size += len;
  if (expected_size > (std::size_t{1} << 20)) return 0;

  std::string out;
  format_rec(out, *layout, std::span<const Item>(r.items));

  // The lines and their lengths.
  std::vector<std::string_view> lines;
  for (size_t at = 0;;) {
    const size_t nl = out.find('\n', at);
    lines.push_back(std::string_view(out).substr(at, nl == std::string::npos ? std::string::npos : nl - at));
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  if (r.newline_in_literal) return 0;
  require(lines.size() == r.line_len.size(), "the record has the lines its layout makes");
  for (size_t l = 0; l < lines.size(); ++l) {
    require(lines[l].size() == r.line_len[l], "a line ends where its last field or literal ends");
  }

  // Every field not written over later holds its item's text.
  // Which writes a later one on their line overlaps: the writes come line by
  // line, so from the last back, with the columns taken on the current line.
  std::vector<char> written_over(r.writes.size(), 0);
  std::vector<char> taken;
  for (size_t k = r.writes.size(); k-- > 0;) {
    const Write& wr = r.writes[k];
    if (k + 1 == r.writes.size() || r.writes[k + 1].line != wr.line) taken.assign(lines[wr.line].size() + 1, 0);
    const size_t end = std::min<size_t>(wr.pos + wr.w, taken.size());
    for (size_t c = wr.pos; c < end; ++c) {
      if (taken[c]) written_over[k] = 1;
      taken[c] = 1;
    }
  }
  bool numeric = true;  // all fields numbers that read back, none written over
  for (size_t k = 0; k < r.writes.size(); ++k) {
    const Write& wr = r.writes[k];
    const bool over = written_over[k] != 0;
    if (over) numeric = false;
    if (over) continue;
    const std::string_view text = lines[wr.line].substr(wr.pos, wr.w);
    if (wr.item < 0) {
      require(text == wr.field->lit, "a literal is written as quoted");
      continue;
    }
    const Item& it = r.items[static_cast<size_t>(wr.item)];
    const Field& f = *wr.field;
    const int w = static_cast<int>(wr.w);
    std::string want;
    Field real_field = f;
    switch (f.kind) {
      case Kind::I: want = right(std::to_string(it.i), w); break;
      case Kind::A:
        numeric = false;
        if (it.kind == Item::Kind::Cell) {
          // The cell's own layout, found again by its place among the cells.
          size_t c = 0;
          for (size_t q = 0; q < static_cast<size_t>(wr.item); ++q) c += r.items[q].kind == Item::Kind::Cell;
          real_field = cell_field(r.cell_notes[c]);
          want = expected_real(real_field.kind, w, real_field.d, real_field.e, it.r);
          require(text == format_rec(r.cells[c], {it.r}), "a cell holds what its layout writes");
        } else {
          want = static_cast<int>(it.s.size()) >= w ? std::string(it.s.substr(0, static_cast<size_t>(w)))
                                                    : std::string(static_cast<size_t>(w) - it.s.size(), ' ') + std::string(it.s);
        }
        break;
      default: want = expected_real(f.kind, w, f.d, f.e, it.r); break;
    }
    require(text == want, "a field holds its value's text");
    const bool real = f.kind != Kind::I && (f.kind != Kind::A || it.kind == Item::Kind::Cell);
    if (all_stars(text) || (real && !std::isfinite(it.r))) {
      numeric = false;
    } else if (real) {
      check_half_unit(real_field.kind, real_field.d, text, it.r);
      // The largest floats rounded to few digits can be written beyond the
      // range of a float, which the reader refuses.
      if (std::isinf(std::strtof(strip(text).c_str(), nullptr))) numeric = false;
    }
    // The same value through format_cell with the field alone.
    if (wr.item < 8 && f.kind != Kind::A) {
      const Layout one(field_notation(f, w));
      std::string cell(static_cast<size_t>(w), '?');
      format_cell(cell, one, it);
      require(cell == text, "format_cell writes what the record writes");
    }
  }

  // Written through a unit, one record at a time and gathered: the same lines.
  if (!m->dollar && nitems > 0) {
    fuzz::run_reader([&] {
      Unit one = open_output("direct.txt");
      write_rec(one, *layout, std::span<const Item>(r.items));
      write_rec(one, *layout, std::span<const Item>(r.items));
      one.close();
      Unit many = open_output("gathered.txt");
      {
        RecordWriter w(many);
        w.write(*layout, std::span<const Item>(r.items));
        w.write(*layout, std::span<const Item>(r.items));
      }
      many.close();
      const std::string twice = out + "\n" + out + "\n";
      require(*memory_file("direct.txt") == twice, "write_rec writes the record's lines");
      require(*memory_file("gathered.txt") == twice, "RecordWriter writes the record's lines");
    });
  }

  // A record of numbers reads back with the same layout.
  const size_t nread = r.consumed;
  if (!numeric || nread == 0 || nread >= kMaxRead) return 0;
  std::vector<int> ints(nread, -7);
  std::vector<float> reals(nread, -7.0f);
  std::vector<Target> targets;
  for (size_t k = 0; k < nread; ++k) {
    if (r.items[k].kind == Item::Kind::Int) targets.emplace_back(&ints[k]);
    else targets.emplace_back(&reals[k]);
  }
  const bool one_line = lines.size() == 1 && (in.u8() & 1);
  long last_line = 0;
  auto read_back = [&](LineSource& src) {
    try {
      require(read_any(src, *layout, targets, std::make_index_sequence<kMaxRead>{}), "a record read back is there");
    } catch (const InputError&) {
      require(false, "a record written reads back without an input error");
    }
    last_line = src.line_number();
  };
  if (one_line) {
    TextSource src(out, "rec", 1);
    read_back(src);
  } else {
    put_memory_file("rec.txt", out + "\n");
    Unit nu = open_input("rec.txt");
    read_back(source(nu));
  }
  size_t read_lines = 0;
  for (size_t k = 0; k < r.writes.size(); ++k) {
    const Write& wr = r.writes[k];
    if (wr.item < 0) continue;
    read_lines = wr.line + 1;
    const Item& it = r.items[static_cast<size_t>(wr.item)];
    const std::string_view text = lines[wr.line].substr(wr.pos, wr.w);
    if (it.kind == Item::Kind::Int) {
      require(ints[static_cast<size_t>(wr.item)] == it.i, "an integer reads back exactly");
    } else {
      const float got = reals[static_cast<size_t>(wr.item)];
      const std::string t = strip(text);
      require(got == std::strtof(t.c_str(), nullptr), "a real reads back as the nearest float to its text");
      const double unit = last_unit(wr.field->kind, wr.field->d, t);
      const double err = std::fabs(static_cast<double>(got) - static_cast<double>(it.r));
      require(err <= 0.5 * unit * (1 + 1e-9) + std::fabs(static_cast<double>(got)) * 0x1p-24 + 0x1p-149,
              "a real reads back within half a unit of its last digit");
    }
  }
  require(one_line || last_line == static_cast<long>(read_lines), "a record read back takes the lines it was written on");
  return 0;
}
