// Fixed-length texts.
//
// A fixed-length text has a declared length and is kept blank-padded to it.
// "Blank" is the space character only; a tab is content except where trim_c
// turns it into a blank.  The routines upstr, trim_c and len_trim work on a
// std::string whose size() is its declared length (a cell of a record, a
// comment line, a line as read); the type Text carries a text the way the
// programs keep it, cleaned and with its content length.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace qwl {

// A text of declared length n, all blanks.
inline std::string blank_text(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Sets `text` (keeping its declared length) to `value`, cut or blank-padded.
void assign_text(std::string& text, std::string_view value);

// Upper-cases "a" to "z" over the whole declared length; nothing else changes.
void upstr(std::string& text);

// Turns tabs into blanks and left-justifies the content; `nchar` is its length.
void trim_c(std::string& cstr, int& nchar);

// The position of the last character that is not a blank, 0 when there is none.
int len_trim(std::string_view text);

// A text as a program keeps it: a whole-line entry, a list line, a name made
// by joining.  Every value it takes is cut at the declared length or padded
// with blanks and then cleaned by trim_c (tabs to blanks, left-justified), so
// the text is always its content followed by blanks, and nc() is the content
// length that trim_c gives: f_ctl.nc() is nc_f_ctl, f_sum.nc() is nc_f_sum,
// ext.nc() is nc_ext.  Names of files are used by their content, never at
// their declared length.
class Text {
 public:
  explicit Text(int length) : text_(blank_text(length)) {}
  Text(int length, std::string_view value) : Text(length) { assign(value); }

  // `value` cut at the declared length or padded, then cleaned.
  void assign(std::string_view value);

  int length() const { return static_cast<int>(text_.size()); }  // the declared length
  int nc() const { return nc_; }                                  // the content length
  bool empty() const { return nc_ == 0; }
  // The first nc() characters.
  std::string_view content() const { return std::string_view(text_).substr(0, static_cast<size_t>(nc_)); }
  // The whole declared length, the blanks after the content included.
  const std::string& padded() const { return text_; }

  // upstr over the whole declared length (the content length stays).
  friend void upstr(Text& text) { upstr(text.text_); }

 private:
  std::string text_;
  int nc_ = 0;
};

// Joins the parts into `out`, cut at its declared length, and cleans it.
// Output names are made this way: the model name followed by an extension
// and a suffix.
void join_text(Text& out, std::initializer_list<std::string_view> parts);

// A quoted text starting at text[pos] (its opening ' or "): appends the
// characters up to the closing quote to `out`, a doubled quote standing for
// one, and moves `pos` past it.  False when the text ends before the closing
// quote (then `pos` is at the end).
bool take_quoted(std::string_view text, size_t& pos, std::string& out);

}  // namespace qwl
