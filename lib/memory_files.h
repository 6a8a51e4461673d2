// Files held in memory in place of the disk, so that the readers and writers
// can be driven many times a second with no file touched (the fuzz targets).
//
// While memory files are in use, every name the run opens, tests or writes is
// a memory file: open_read reads the text put under that name (a name with
// none does not exist), open_write starts an empty one, and what a unit wrote
// is kept under its name when the unit closes, so that it can be read back.
// Each memory file counts as a regular file of its own for the checks that no
// output replaces an input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "run_files.h"

namespace qwl {

// Turns memory files on (forgetting any held) or off.
void use_memory_files(bool on);
bool using_memory_files();
// Puts (or replaces) a memory file.
void put_memory_file(std::string_view name, std::string data);
// The text of a memory file; nullptr when there is none of that name.
const std::string* memory_file(std::string_view name);
// The identity of a memory file, as regular_file_id gives that of a file.
std::optional<FileId> memory_file_id(std::string_view name);

// Back to the state of a program's start: every unit closed without a word,
// a close that failed forgotten, the run's files forgotten, no read-ahead,
// the console on the standard streams.  Memory files stay as they are.
void reset_units();

}  // namespace qwl
