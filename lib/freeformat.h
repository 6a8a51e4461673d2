// Free-format ("list-directed") reading and writing.
//
// One read fills its fixed list of targets from the current line and as many
// following lines as it needs: values separated by blanks (tabs count as
// blanks), a comma with optional blanks around it, or a line end; blank lines
// passed over; two commas give a null value (the target keeps its value);
// r*v is r copies of v and r* r null values; a slash ends the read.  When the
// last target is filled the rest of that line is dropped.  Texts are taken
// unquoted up to a blank, comma or slash, or quoted with ' or ".
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "layout.h"

namespace qwl {

class LineSource;

// What a read does at the end of the file or at a value that is not a number.
enum class Branch {
  none,       // both are input errors that end the run
  on_end,     // the end of the file returns ReadStatus::end_of_file; a bad value is an error
  on_status,  // both return their status
};

enum class ReadStatus { ok, end_of_file, bad_value };

ReadStatus read_free(LineSource& src, std::initializer_list<Target> targets, Branch branch = Branch::none);
// The same read for a list whose length is known only at run time (a row of
// ncol numbers, a count followed by that many values).
ReadStatus read_free(LineSource& src, std::span<const Target> targets, Branch branch = Branch::none);
ReadStatus read_free(int lun, std::initializer_list<Target> targets, Branch branch = Branch::none);
// Internal read from a text (one line); `where` and `line` name it in messages.
ReadStatus read_free_text(std::string_view text, std::initializer_list<Target> targets, Branch branch,
                          const std::string& where, long line);

// Reads the next line of the unit whole (`width` characters, trimmed) and one
// free-format value from the text after its first "=" (the whole content when
// the line holds no "=").  A line with nothing there is an input error naming
// `what`.
void read_after_equals(int lun, int width, Target target, const char* what);

// One line: one blank, then the items: texts as they are, each number after a blank.
void write_free(int lun, std::initializer_list<Item> items);

}  // namespace qwl
