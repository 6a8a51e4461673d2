// The files of one run, known as files (by device and inode, so that two
// names of one file are one file): the inputs of the run and the files it
// opens for writing.  Every open for writing asks here first (open_write in
// units.cpp), so that no output can replace an input of the run.
//
// Before a program opens its first output it reads its whole control file
// once ahead (ControlFile::read_ahead).  While it does, nothing is opened for
// writing and nothing is shown: the outputs it would open are noted as
// planned, each with the control line of the entry that names it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qwl {

// What a refused output is expected to be, in messages.
inline constexpr const char* OUTPUT_EXPECTED = "an output file other than the inputs and the open outputs of the run";

struct FileId {
  unsigned long long dev = 0, ino = 0;
  bool operator==(const FileId&) const = default;
};

// The identity of `name` (of the open file `fd`) when it is a regular file.
std::optional<FileId> regular_file_id(std::string_view name);
std::optional<FileId> regular_file_id(int fd);

// Registers `name`, when it is an existing regular file, as an input of the
// run, named on control line `line` (0: not named by a line).  `what` says
// which input it is in messages ("the control file", "the file named on
// line 12").  A file known already keeps its first description.
void know_input(std::string_view name, long line, std::string what);

// Why `name` may not be opened for writing, as it follows the name in a
// message ("the file named on line 12", "a file the run has open for
// writing"); empty when it may.
std::string write_refusal(std::string_view name);

// Whether `name` is a file this run has opened for writing.
bool written_by_run(std::string_view name);

// The open and the close of a regular file opened for writing (units.cpp).
void note_open_output(FileId id, std::string_view name);
void note_closed_output(FileId id);

// The read-ahead of the control file.
void set_reading_ahead(bool on);
bool reading_ahead();
// An output the run will open, named by the entry on control line `line`.
void plan_output(std::string_view name, long line);
// An output opened while reading ahead: the planned output of that name not
// yet opened, else one named by no entry (such as "debug.out").
void plan_open(std::string_view name);

// The refusal of a planned output: the control line it points to (0: none),
// what was expected and what was found.
struct PlannedClash {
  long line = 0;
  std::string expected;
  std::string found;
};
// The first planned output, in the order planned, that is an input of the
// run, else the first that names the same file as an earlier one (two
// outputs open at once on one file would write over each other).  The
// refusal points to the output's entry; for an output named by no entry,
// to the entry naming the input, or to the other output's entry.
std::optional<PlannedClash> planned_output_clash();

// Forgets everything (a new run; tests).
void forget_run_files();

}  // namespace qwl
