// Fixed-field reads.  The input is a notation up to the first byte 0x01, then
// a byte that chooses the number of targets, the end-of-file branch and the
// source (the first line alone, or the whole file), a byte for the declared
// lengths of the texts, then the file, read record after record with the
// layout until its end or its first bad field.  The targets take the kinds of
// the fields in the order a read takes them (layout_model.h).  Every value
// read is checked against the field's own columns: integers exactly, texts
// exactly and at their declared length, reals finite, within float range and,
// where the field is in the plain form, the nearest float to it.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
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

template <size_t... I>
bool read_n(LineSource& src, const Layout& l, const std::vector<Target>& t, bool eof, std::index_sequence<I...>) {
  return read_rec(src, l, {t[I]...}, eof);
}
template <size_t N>
bool read_fixed(LineSource& src, const Layout& l, const std::vector<Target>& t, bool eof) {
  return read_n(src, l, t, eof, std::make_index_sequence<N>{});
}
template <size_t... N>
bool read_any(LineSource& src, const Layout& l, const std::vector<Target>& t, bool eof, std::index_sequence<N...>) {
  using Fn = bool (*)(LineSource&, const Layout&, const std::vector<Target>&, bool);
  static constexpr Fn table[] = {&read_fixed<N>...};
  return table[t.size()](src, l, t, eof);
}
constexpr size_t kMaxTargets = 33;

// The lines of a file as the reader splits them: at "\n", a "\r" before it dropped.
std::vector<std::string_view> split_lines(std::string_view data) {
  std::vector<std::string_view> lines;
  for (size_t pos = 0; pos < data.size();) {
    size_t end = data.find('\n', pos);
    const size_t next = end == std::string_view::npos ? data.size() : end + 1;
    if (end == std::string_view::npos) end = data.size();
    if (end > pos && data[end - 1] == '\r') --end;
    lines.push_back(data.substr(pos, end - pos));
    pos = next;
  }
  return lines;
}

// One target's field: which line of the record, and where.
struct Place {
  const Field* field;
  size_t line;  // 0 = the record's first line
};

// The fields the targets are read from, in the order read_rec takes them;
// fewer than `n` when no later pass holds a value field.
std::vector<Place> places(const fuzz::model::Model& m, size_t n) {
  std::vector<Place> out;
  const std::vector<Field>* pass = &m.first;
  size_t i = 0, line = 0;
  while (out.size() < n) {
    if (i == pass->size()) {
      if (!m.has_values || (pass == &m.again && out.empty())) break;
      bool any = false;
      for (const Field& f : m.again) any = any || fuzz::model::is_value(f.kind);
      if (!any) break;
      pass = &m.again;
      i = 0;
      ++line;
      continue;
    }
    const Field& f = (*pass)[i++];
    if (f.kind == Kind::Slash) ++line;
    if (fuzz::model::is_value(f.kind)) out.push_back({&f, line});
  }
  return out;
}

std::string without_blanks(std::string_view s) {
  std::string t;
  for (char c : s) {
    if (c != ' ') t += c;
  }
  return t;
}

// An integer field: nothing when it holds no integer of 4 bytes.
std::optional<int> int_of(const std::string& t) {
  if (t.empty()) return 0;
  size_t k = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (k == t.size()) return std::nullopt;
  long long v = 0;
  for (; k < t.size(); ++k) {
    if (t[k] < '0' || t[k] > '9') return std::nullopt;
    v = v * 10 + (t[k] - '0');
    if (v > 2147483648LL) return std::nullopt;
  }
  if (t[0] == '-') v = -v;
  if (v > 2147483647LL) return std::nullopt;
  return static_cast<int>(v);
}

// A real field in the plain form ([sign] digits [. digits] [E|D [sign] digits],
// a few digits), as strtof reads it with d implied decimals when it has no
// point; nothing for the other forms.
std::optional<double> plain_real(const std::string& t, int d, bool& in_range, float& nearest) {
  size_t k = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  std::string mant = t.substr(0, k);
  bool point = false;
  int digits = 0;
  for (; k < t.size(); ++k) {
    const char c = t[k];
    if (c >= '0' && c <= '9') {
      ++digits;
      mant += c;
    } else if (c == '.' && !point) {
      point = true;
      mant += c;
    } else {
      break;
    }
  }
  if (digits == 0 || digits > 60) return std::nullopt;
  long long ex = 0;
  if (k < t.size()) {
    if (t[k] != 'E' && t[k] != 'e' && t[k] != 'D' && t[k] != 'd') return std::nullopt;
    ++k;
    const bool neg = k < t.size() && t[k] == '-';
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    if (k == t.size() || t.size() - k > 6) return std::nullopt;
    for (; k < t.size(); ++k) {
      if (t[k] < '0' || t[k] > '9') return std::nullopt;
      ex = ex * 10 + (t[k] - '0');
    }
    if (neg) ex = -ex;
  }
  if (!point) ex -= d;
  const std::string s = mant + "e" + std::to_string(ex);
  errno = 0;
  nearest = std::strtof(s.c_str(), nullptr);
  in_range = !std::isinf(nearest);
  return std::strtod(s.c_str(), nullptr);
}

// Whether a real field (without blanks) has the form of a number: [sign]
// digits with at most one point, then optionally E, D or Q, or a sign alone,
// and the exponent's digits.
bool real_form(const std::string& t) {
  size_t k = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  int digits = 0;
  bool point = false;
  for (; k < t.size(); ++k) {
    if (t[k] >= '0' && t[k] <= '9') ++digits;
    else if (t[k] == '.' && !point) point = true;
    else break;
  }
  if (digits == 0) return false;
  if (k == t.size()) return true;
  if (std::string_view("EeDdQq").find(t[k]) != std::string_view::npos) ++k;
  else if (t[k] != '+' && t[k] != '-') return false;
  if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
  if (k == t.size()) return false;
  for (; k < t.size(); ++k) {
    if (t[k] < '0' || t[k] > '9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const auto [notation, rest] = fuzz::split_at(all, '\x01');
  if (rest.size() < 2) return 0;
  const unsigned choice = static_cast<unsigned char>(rest[0]);
  const unsigned lengths = static_cast<unsigned char>(rest[1]);
  const std::string_view file = rest.substr(2);
  fuzz::FuzzRun run;
  std::optional<Layout> layout;
  try {
    layout.emplace(notation);
  } catch (const std::logic_error&) {
    return 0;
  }
  const auto m = fuzz::model::prepare(notation);
  require(m.has_value(), "a layout accepted is one within the limits");
  if (m->too_large) return 0;

  const bool eof_branch = choice & 1u;
  const bool first_line_only = choice & 2u;
  const size_t want = 1 + (choice >> 2) % (kMaxTargets - 1);
  std::vector<Place> at = places(*m, want);
  if (!m->has_values) at.clear();
  const size_t nt = m->has_values ? at.size() : want;
  std::vector<int> ints(nt);
  std::vector<float> reals(nt);
  std::vector<std::string> texts(nt);
  std::vector<size_t> declared(nt, 0);
  std::vector<Target> targets;
  for (size_t k = 0; k < nt; ++k) {
    const Kind kind = k < at.size() ? at[k].field->kind : Kind::I;
    if (kind == Kind::I) {
      targets.emplace_back(&ints[k]);
    } else if (kind == Kind::A) {
      declared[k] = (lengths * (k + 1)) % 23;
      texts[k].assign(declared[k], '?');
      targets.emplace_back(&texts[k]);
    } else {
      targets.emplace_back(&reals[k]);
    }
  }
  // The first line alone is read as one text (a line of its own, even empty).
  const std::string_view first = file.substr(0, file.find('\n'));
  const std::vector<std::string_view> lines =
      first_line_only ? std::vector<std::string_view>{first} : split_lines(file);
  auto one_source = [&](LineSource& src) {
    bool ended = false;
    for (int reads = 0; reads < 50; ++reads) {
      // The lines taken before this read (a text's number stays as given).
      const long before = first_line_only ? (reads == 0 ? 0 : 1) : src.line_number();
      bool ok = false;
      try {
        ok = read_any(src, *layout, targets, eof_branch, std::make_index_sequence<kMaxTargets>{});
      } catch (const InputError& e) {
        require(e.line() >= 1 && e.line() <= static_cast<long>(lines.size()) + 1, "an input error names a line of the file");
        break;
      }
      require(src.line_number() <= static_cast<long>(lines.size()), "a read never runs past the end");
      if (!ok) {
        require(eof_branch, "a read ends at the end only with an end branch");
        require(!ended || src.line_number() == static_cast<long>(lines.size()), "after the end a read stays there");
        ended = true;
        continue;
      }
      require(!ended, "nothing is read after the end");
      // Each target against its own columns.
      size_t text_end = 0, cur_line = 0;
      for (size_t k = 0; k < at.size(); ++k) {
        const Field& f = *at[k].field;
        if (at[k].line != cur_line) text_end = 0;
        cur_line = at[k].line;
        const size_t ln = static_cast<size_t>(before) + at[k].line;
        require(ln < lines.size(), "a value is read from a line of the file");
        const std::string_view line = lines[ln];
        const size_t pos = (f.after_text ? text_end : 0) + static_cast<size_t>(f.col);
        if (f.kind == Kind::A) {
          require(texts[k].size() == declared[k], "a text keeps its declared length");
          const size_t w = f.w > 0 ? static_cast<size_t>(f.w) : declared[k];
          std::string cols = pos < line.size() ? std::string(line.substr(pos, w)) : std::string();
          std::string want_text;
          if (f.w == 0) {
            want_text = cols;
            text_end = pos + w;
          } else {
            const size_t from = declared[k] < w ? w - declared[k] : 0;
            want_text = from < cols.size() ? cols.substr(from) : "";
          }
          want_text.resize(declared[k], ' ');
          require(texts[k] == want_text, "a text holds its columns");
          continue;
        }
        const std::string t = without_blanks(pos < line.size() ? line.substr(pos, static_cast<size_t>(f.w)) : "");
        if (f.kind == Kind::I) {
          const auto v = int_of(t);
          require(v.has_value() && *v == ints[k], "an integer read is the one its field holds");
          continue;
        }
        fuzz::require_float(reals[k], "a real read is finite and within float range");
        bool in_range = true;
        float nearest = 0.0f;
        if (t.empty()) {
          require(reals[k] == 0.0f, "an all-blank field reads 0");
        } else if (!real_form(t)) {
          require(false, "a field that holds no number is an input error");
        } else if (plain_real(t, f.d, in_range, nearest)) {
          require(in_range, "a real beyond float range is refused");
          require(reals[k] == nearest, "a real read is the nearest float to its field");
        }
      }
    }
  };
  fuzz::run_reader([&] {
    if (first_line_only) {
      TextSource src(first, "line", 1);
      one_source(src);
    } else {
      put_memory_file("in.txt", std::string(file));
      Unit nu = open_input("in.txt");
      one_source(source(nu));
    }
  });
  return 0;
}
