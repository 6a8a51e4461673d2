/*
 * Free-format values are read into typed targets and written back as blank-separated lines. The
 * reading overloads all end in the `read_free` that takes a span, which fills the targets in
 * order, fetching further lines until the last is reached or a slash stops it. A target passed
 * over by a null value or a slash keeps what it held before, so callers can set defaults first.
 * `read_after_equals` cuts one line down to its value and sends it the same way.
 */
#include "freeformat.h"

#include <charconv>
#include <string>

#include "errors.h"
#include "number_parse.h"
#include "text.h"
#include "units.h"

namespace qwl {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

const char* expected_kind(const Target& t) {
  switch (t.kind) {
    case Target::Kind::Int: return "an integer";
    case Target::Kind::Real: return "a real number";
    default: return "a text";
  }
}

// Just a real can come back as out_of_range; an integer that `parse_int` refuses for whatever
// reason is not_a_number.
NumberForm assign_token(const Target& t, std::string_view tok) {
  switch (t.kind) {
    case Target::Kind::Int: return parse_int(tok, *t.i) ? NumberForm::ok : NumberForm::not_a_number;
    case Target::Kind::Real: return parse_real(tok, 0, *t.r);
    default: assign_text(*t.s, tok); return NumberForm::ok;
  }
}

}  // namespace

ReadStatus read_free(LineSource& src, std::initializer_list<Target> targets, Branch branch) {
  return read_free(src, std::span<const Target>(targets.begin(), targets.size()), branch);
}

ReadStatus read_free(LineSource& src, std::span<const Target> targets, Branch branch) {
  const Target* tv = targets.data();
  const size_t nt = targets.size();
  size_t ti = 0;
  std::string_view line;
  size_t pos = 0;
  bool have_line = false;
  bool after_comma = true;  // at the start a comma gives a null value
  std::string quoted;
  while (ti < nt) {
    if (!have_line || pos >= line.size()) {
      if (!src.next_line(line)) {
        if (branch != Branch::none) return ReadStatus::end_of_file;
        // The line named is the one after the last line read, where the missing value was looked
        // for.
        input_error(src.source_name(), src.line_number() + 1,
                    std::to_string(nt - ti) + " more value(s), " + expected_kind(tv[ti]) + " next",
                    "the end of the file");
      }
      // Back to the loop test, so an empty line is skipped and the next one fetched. `after_comma`
      // is kept across lines: a line ending in a comma followed by one starting with a comma holds
      // a null value.
      have_line = true;
      pos = 0;
      continue;
    }
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    if (pos >= line.size()) continue;
    const char c = line[pos];
    if (c == ',') {
      // In "1,,3" the first comma merely closes the 1, the second passes over target two, and 3
      // goes to target three.
      if (after_comma) ++ti;  // null value
      after_comma = true;
      ++pos;
      continue;
    }
    if (c == '/') return ReadStatus::ok;
    // A token: quoted text, or up to a blank, comma or slash.
    std::string_view tok;
    // Keeps a star inside quotes from being read as a repeat count below.
    bool is_quoted = false;
    if ((c == '\'' || c == '"') && tv[ti].kind == Target::Kind::Text) {
      quoted.clear();
      take_quoted(line, pos, quoted);  // an unclosed text runs to the line end
      tok = quoted;
      is_quoted = true;
    } else {
      // Unquoted text ends at a slash too: out/a.txt gives "out", and the slash then ends the read
      // if targets remain.
      const size_t start = pos;
      while (pos < line.size() && !is_blank(line[pos]) && line[pos] != ',' && line[pos] != '/') ++pos;
      tok = line.substr(start, pos - start);
    }
    after_comma = false;
    // r*v and r*
    int repeat = 1;
    // "3*1.5" gives 1.5 to the next three targets and "2*" passes over two. Without a positive
    // unsigned count before the star, as in "*5", "0*5" or "+2*5", the token stays whole and goes
    // to the target as it is.
    if (!is_quoted) {
      const size_t star = tok.find('*');
      if (star != std::string_view::npos && star > 0) {
        int r = 0;
        if (parse_int(tok.substr(0, star), r) && r > 0 && tok[0] != '+' && tok[0] != '-') {
          repeat = r;
          tok = tok.substr(star + 1);
          if (tok.empty()) {  // r null values
            ti += static_cast<size_t>(repeat);
            if (ti > nt) ti = nt;
            continue;
          }
        }
      }
    }
    // Repeats beyond the last target are dropped: "5*0" with two targets left sets two.
    for (int k = 0; k < repeat && ti < nt; ++k) {
      const Target& t = tv[ti];
      const NumberForm form = assign_token(t, tok);
      if (form == NumberForm::out_of_range) {  // an error whatever the branch: no float holds it
        input_error(src.source_name(), src.line_number(), kRealInRange, "\"" + std::string(tok) + "\"");
      }
      if (form != NumberForm::ok) {
        // Targets before this one already have their new values when bad_value is returned.
        if (branch == Branch::on_status) return ReadStatus::bad_value;
        input_error(src.source_name(), src.line_number(), expected_kind(t), "\"" + std::string(tok) + "\"");
      }
      ++ti;
    }
  }
  return ReadStatus::ok;  // the rest of the last line is dropped
}

ReadStatus read_free(int lun, std::initializer_list<Target> targets, Branch branch) {
  return read_free(source(lun), targets, branch);
}

ReadStatus read_free_text(std::string_view text, std::initializer_list<Target> targets, Branch branch,
                          const std::string& where, long line) {
  TextSource src(text, where, line);
  return read_free(src, targets, branch);
}

// The value starts after the first equals sign, or at the line's start if there is none: "n = 12
// cells" sets 12 and drops the rest.
void read_after_equals(int lun, int width, Target target, const char* what) {
  LineSource& src = source(lun);
  Text buf(width);
  read_text_line(lun, buf, false);
  std::string_view text = buf.content();
  const size_t eq = text.find('=');
  if (eq != std::string_view::npos) text = text.substr(eq + 1);
  // Tested here so that the message carries `what`; `read_free` would run out of text and report
  // the end of the file instead.
  if (len_trim(text) == 0) input_error(src.source_name(), src.line_number(), what, "no number");
  read_free_text(text, {target}, Branch::none, src.source_name(), src.line_number());
}

// A number brings its own leading blank and a text does not, so the items 1, 2 give "  1 2", while
// neighbouring texts run together unless they contain blanks.
void write_free(int lun, std::initializer_list<Item> items) {
  std::string s = " ";
  char buf[64];
  for (const Item& it : items) {
    switch (it.kind) {
      case Item::Kind::Text: s += it.s; break;
      case Item::Kind::Int: {
        auto r = std::to_chars(buf, buf + sizeof buf, it.i);
        s += ' ';
        s.append(buf, r.ptr);
        break;
      }
      case Item::Kind::Real:
      case Item::Kind::Cell: {
        // The shortest text that reads back as the same 4-byte real.
        auto r = std::to_chars(buf, buf + sizeof buf, it.r);
        s += ' ';
        s.append(buf, r.ptr);
        break;
      }
    }
  }
  if (items.size() == 0) s.clear();  // an empty line
  write_line(lun, s);
}

}  // namespace qwl
