// Fixed-length texts.
//
// A fixed-length text is a std::string whose size() is its declared length;
// it is kept blank-padded, and its content length is carried beside it by the
// caller (nc_f_ctl beside f_ctl).  "Blank" is the space character only; a tab
// is content except where trim_c turns it into a blank.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace qwl {

// A text of declared length n, all blanks.
inline std::string blank_text(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Sets `text` (keeping its declared length) to `value`, cut or blank-padded.
void assign_text(std::string& text, std::string_view value);

// The first `nc` characters of `text` (its content, once trimmed).
inline std::string_view content(const std::string& text, int nc) {
  return std::string_view(text).substr(0, static_cast<size_t>(nc < 0 ? 0 : nc));
}

// Joins the parts into `out` (keeping its declared length: the joined text is
// cut there) and trims it; `nc` is the content length.  Output names are made
// this way: the model name followed by an extension and a suffix.
void join_text(std::string& out, int& nc, std::initializer_list<std::string_view> parts);

// Upper-cases "a" to "z" over the whole declared length; nothing else changes.
void upstr(std::string& text);

// Turns tabs into blanks and left-justifies the content; `nchar` is its length.
void trim_c(std::string& cstr, int& nchar);

// The position of the last character that is not a blank, 0 when there is none.
int len_trim(std::string_view text);

// A quoted text starting at text[pos] (its opening ' or "): appends the
// characters up to the closing quote to `out`, a doubled quote standing for
// one, and moves `pos` past it.  False when the text ends before the closing
// quote (then `pos` is at the end).
bool take_quoted(std::string_view text, size_t& pos, std::string& out);

}  // namespace qwl
