// Test support: a temporary working folder per test, and running a real
// program in it with its console answer on standard input.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qwltest {

// A fresh folder under the system's temporary directory, removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Writes `content` byte for byte to the file `name` in this folder.
  void write(const std::string& name, const std::string& content) const;
  // Reads the whole file `name`; fails the test when it does not exist.
  std::string read(const std::string& name) const;
  // The lines of the file `name`, without their line ends.
  std::vector<std::string> lines(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

struct RunResult {
  int status = -1;   // exit status, or 128 + signal number
  std::string out;   // everything written to standard output
  std::string err;   // everything written to standard error
};

// Runs `exe` with the working folder `dir`, feeding `input` on standard input.
// With `stdout_to` the standard output goes to that file instead (RunResult
// then holds none), so that a test can give a program a console that fails.
RunResult run_program(const std::string& exe, const std::filesystem::path& dir,
                      const std::string& input, const std::string& stdout_to = "");

// Splits a text into lines at "\n" (a last line without its line end counts too).
std::vector<std::string> split_lines(const std::string& text);

}  // namespace qwltest
