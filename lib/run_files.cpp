/*
 * Keeps the process-wide record of what a run reads and writes, and answers from it whether a name
 * may be opened for writing. Names are turned into file identities through stat, or through the
 * memory files when those are in use, and then looked up in plain lists. Inputs must be registered
 * before write_refusal or planned_output_clash can find them. Planned outputs gather during the
 * read-ahead and are dropped when it ends, so the clash has to be asked for before
 * set_reading_ahead(false).
 */
#include "run_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "memory_files.h"

namespace qwl {

namespace {

struct Input {
  FileId id;
  long line;
  std::string what;
};

// An entry stays after its last close, with open at 0: the file may then be written again, yet
// written_by_run still knows it.
struct Written {
  FileId id;
  std::string name;
  int open = 0;  // units open for writing on it
};

struct Planned {
  std::string name;
  long line;
  // Set once plan_open has matched an open to this entry, so a second open of the name takes
  // another entry.
  bool opened = false;
};

struct RunFiles {
  std::vector<Input> inputs;
  std::vector<Written> written;
  std::vector<Planned> planned;
  bool reading_ahead = false;
};

RunFiles g_run;

std::optional<FileId> id_of(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  return FileId{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

const Input* input_of(FileId id) {
  for (const Input& in : g_run.inputs) {
    if (in.id == id) return &in;
  }
  return nullptr;
}

// The pointer leads into the vector, so the next push_back to it may invalidate it.
Written* written_of(FileId id) {
  for (Written& w : g_run.written) {
    if (w.id == id) return &w;
  }
  return nullptr;
}

// Where an output will be: the file when it exists, else its folder and its
// name in it.  A device (nullopt) may take any number of outputs.
struct Place {
  FileId id;
  std::string leaf;
  bool operator==(const Place&) const = default;
};

// Two spellings of a file not yet there, "a.out" and "./a.out", both give the current folder's id
// and the leaf "a.out", so they compare equal. An existing file has an empty leaf.
std::optional<Place> place_of(const std::string& name) {
  if (using_memory_files()) return Place{FileId{~0ULL, 0}, name};  // memory files: one place per name
  struct stat st;
  if (::stat(name.c_str(), &st) == 0) {
    const std::optional<FileId> id = id_of(st);
    if (!id) return std::nullopt;
    return Place{*id, ""};
  }
  const std::filesystem::path path(name);
  // A bare name has an empty parent path, which stat would reject.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
  return Place{FileId{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)},
               path.filename().string()};
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

std::optional<FileId> regular_file_id(std::string_view name) {
  if (using_memory_files()) return memory_file_id(name);
  struct stat st;
  if (name.empty() || ::stat(std::string(name).c_str(), &st) != 0) return std::nullopt;
  return id_of(st);
}

std::optional<FileId> regular_file_id(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return id_of(st);
}

void know_input(std::string_view name, long line, std::string what) {
  const std::optional<FileId> id = regular_file_id(name);
  // A name with no regular file behind it is dropped silently, so the file must exist by the time
  // of the call.
  if (!id || input_of(*id)) return;
  g_run.inputs.push_back({*id, line, std::move(what)});
}

std::string write_refusal(std::string_view name) {
  const std::optional<FileId> id = regular_file_id(name);
  if (!id) return "";
  if (const Input* in = input_of(*id)) return in->what;
  const Written* w = written_of(*id);
  if (w && w->open > 0) {
    return w->name == name ? "a file the run has open for writing"
                           : "a file the run has open for writing as " + w->name;
  }
  return "";
}

bool written_by_run(std::string_view name) {
  const std::optional<FileId> id = regular_file_id(name);
  return id && written_of(*id);
}

void note_open_output(FileId id, std::string_view name) {
  Written* w = written_of(id);
  if (!w) {
    g_run.written.push_back({id, std::string(name)});
    w = &g_run.written.back();
  } else if (w->open == 0) {
    w->name = name;
  }
  ++w->open;
}

void note_closed_output(FileId id) {
  Written* w = written_of(id);
  if (w && w->open > 0) --w->open;
}

void set_reading_ahead(bool on) {
  g_run.reading_ahead = on;
  if (!on) g_run.planned.clear();
}

bool reading_ahead() { return g_run.reading_ahead; }

void plan_output(std::string_view name, long line) {
  g_run.planned.push_back({std::string(name), line});
}

void plan_open(std::string_view name) {
  for (Planned& p : g_run.planned) {
    // Names are compared as text here, not by identity.
    if (p.name == name && !p.opened) {
      p.opened = true;
      return;
    }
  }
  g_run.planned.push_back({std::string(name), 0, true});
}

std::optional<PlannedClash> planned_output_clash() {
  const std::vector<Planned>& planned = g_run.planned;
  for (const Planned& p : planned) {
    const std::optional<FileId> id = regular_file_id(p.name);
    const Input* in = id ? input_of(*id) : nullptr;
    if (!in) continue;
    if (p.line > 0) return PlannedClash{p.line, OUTPUT_EXPECTED, quoted(p.name) + ", " + in->what};
    return PlannedClash{in->line, "an input file other than the outputs of the run", quoted(p.name) + ", which the run writes"};
  }
  // Inputs have been ruled out for the whole list before pairs are compared. With j outside, the
  // earliest repeat wins: for A, B, B, A it is the second B.
  for (size_t j = 1; j < planned.size(); ++j) {
    const std::optional<Place> pj = place_of(planned[j].name);
    for (size_t i = 0; i < j && pj; ++i) {
      if (place_of(planned[i].name) != pj) continue;
      const Planned& named = planned[j].line > 0 ? planned[j] : planned[i];
      const Planned& other = &named == &planned[j] ? planned[i] : planned[j];
      const std::string what = other.line > 0 ? "the output named on line " + std::to_string(other.line)
                                              : "a file the run also writes as " + other.name;
      return PlannedClash{named.line, OUTPUT_EXPECTED, quoted(named.name) + ", " + what};
    }
  }
  return std::nullopt;
}

void forget_run_files() { g_run = RunFiles{}; }

}  // namespace qwl
