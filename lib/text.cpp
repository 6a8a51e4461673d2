/*
 * Fills, joins, cleans and scans blank-padded texts in place. Cutting, padding and trimming leave
 * a text's size alone and keep the content length beside it; join_text gathers its parts in a
 * growing string and leaves the cutting to Text::assign.
 */
#include "text.h"

#include <algorithm>

namespace qwl {

void assign_text(std::string& text, std::string_view value) {
  const size_t n = text.size();
  // "abcdef" into a length of 4 keeps "abcd"; "x" leaves three positions for the fill to blank, so
  // no old characters stay.
  const size_t k = std::min(n, value.size());
  std::copy_n(value.data(), k, text.begin());
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(k), text.end(), ' ');
}

void Text::assign(std::string_view value) {
  assign_text(text_, value);
  trim_c(text_, nc_);
}

void join_text(Text& out, std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view p : parts) joined += p;
  out.assign(joined);
}

void upstr(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
}

int len_trim(std::string_view text) {
  for (size_t i = text.size(); i > 0; --i) {
    if (text[i - 1] != ' ') return static_cast<int>(i);
  }
  return 0;
}

bool take_quoted(std::string_view text, size_t& pos, std::string& out) {
  // The caller must have pos on the opening quote. 'it''s' appends it's, and out is not cleared
  // first.
  const char q = text[pos++];
  while (pos < text.size()) {
    const char c = text[pos++];
    if (c != q) {
      out += c;
    } else if (pos < text.size() && text[pos] == q) {
      out += q;
      ++pos;
    } else {
      return true;
    }
  }
  return false;
}

void trim_c(std::string& cstr, int& nchar) {
  // 1. Last non-blank, tabs counting as content.
  const int nend = len_trim(cstr);
  if (nend == 0) {
    nchar = 0;
    return;
  }
  // 2. Tabs up to nend become blanks.
  for (int i = 0; i < nend; ++i) {
    if (cstr[static_cast<size_t>(i)] == '\t') cstr[static_cast<size_t>(i)] = ' ';
  }
  // 3./4. The content's bounds after that.
  const int nchar2 = len_trim(std::string_view(cstr).substr(0, static_cast<size_t>(nend)));
  if (nchar2 == 0) {
    nchar = 0;
    return;
  }
  // For "  ab c  " nend and nchar2 are 6 and nchar1 becomes 3, giving nchar 4. The loop ends
  // because nchar2 > 0 guarantees a non-blank.
  int nchar1 = 1;
  while (cstr[static_cast<size_t>(nchar1 - 1)] == ' ') ++nchar1;
  // 5. Move the content to the front; blank the rest up to nend.
  nchar = nchar2 - nchar1 + 1;
  if (nchar1 > 1) {
    std::copy(cstr.begin() + (nchar1 - 1), cstr.begin() + nchar2, cstr.begin());
    std::fill(cstr.begin() + nchar, cstr.begin() + nend, ' ');
  }
}

}  // namespace qwl
