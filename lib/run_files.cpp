#include "run_files.h"

#include <sys/stat.h>

#include <vector>

namespace qwl {

namespace {

struct Input {
  FileId id;
  long line;
  std::string what;
};

struct Written {
  FileId id;
  std::string name;
  int open = 0;  // units open for writing on it
};

struct Planned {
  std::string name;
  long line;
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

Written* written_of(FileId id) {
  for (Written& w : g_run.written) {
    if (w.id == id) return &w;
  }
  return nullptr;
}

}  // namespace

std::optional<FileId> regular_file_id(std::string_view name) {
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
  for (const Planned& p : g_run.planned) {
    if (p.name == name) return;
  }
  g_run.planned.push_back({std::string(name), line});
}

std::optional<PlannedClash> planned_output_clash() {
  for (const Planned& p : g_run.planned) {
    const std::optional<FileId> id = regular_file_id(p.name);
    if (!id) continue;
    if (const Input* in = input_of(*id)) return PlannedClash{p.name, p.line, in->what, in->line};
  }
  return std::nullopt;
}

void forget_run_files() { g_run = RunFiles{}; }

}  // namespace qwl
