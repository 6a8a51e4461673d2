/*
 * Gives a test its own folder and runs a program there as a child process, with the standard
 * streams redirected to files. run_program writes the input file, forks, waits for the child to
 * end and only then reads the output back, so a program that never ends blocks the test.
 */
#include "program_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace qwltest {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path p = fs::temp_directory_path() / ("qwltest-" + std::to_string(rd()));
    std::error_code ec;
    // False when the name is already taken, which leads to another random name instead of sharing
    // a folder.
    if (fs::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  // With an error code remove_all reports a failed removal without throwing, which a destructor
  // must not do.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& content) const {
  std::ofstream f(path_ / name, std::ios::binary | std::ios::trunc);
  f << content;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream f(path_ / name, std::ios::binary);
  EXPECT_TRUE(f.good()) << "missing file " << name;
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> TempDir::lines(const std::string& name) const {
  return split_lines(read(name));
}

bool TempDir::exists(const std::string& name) const { return fs::exists(path_ / name); }

// An empty line is kept but a final line end adds none: "a\n\nb\n" gives "a", "" and "b", and an
// empty text gives no lines.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::string::size_type start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

static std::string slurp_fd(int fd) {
  std::string s;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    s.append(buf, static_cast<size_t>(n));
  }
  return s;
}

// The child enters dir before it opens any path, so dir must be absolute, and a relative exe or
// stdout_to is taken from dir.
RunResult run_program(const std::string& exe, const fs::path& dir, const std::string& input,
                      const std::string& stdout_to) {
  // Standard input, output and error go through files in the folder, so that a
  // large output can never block the child on a full pipe.
  const fs::path in_path = dir / ".stdin", err_path = dir / ".stderr";
  const fs::path out_path = stdout_to.empty() ? dir / ".stdout" : fs::path(stdout_to);
  {
    std::ofstream f(in_path, std::ios::binary | std::ios::trunc);
    f << input;
  }
  RunResult r;
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The child leaves by _exit on every failure, so it runs no destructors and flushes no buffers
    // copied from the test process. Status 126 means the setup failed, 127 that exe could not be
    // started.
    if (chdir(dir.c_str()) != 0) _exit(126);
    int in = open(in_path.c_str(), O_RDONLY);
    // The file in stdout_to must exist already: it is neither created nor emptied, and it is not
    // removed afterwards.
    int out = stdout_to.empty() ? open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                                : open(out_path.c_str(), O_WRONLY);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by signal 11 gives 139.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  int fd = -1;
  if (stdout_to.empty()) {
    fd = open(out_path.c_str(), O_RDONLY);
    if (fd >= 0) { r.out = slurp_fd(fd); close(fd); }
  }
  fd = open(err_path.c_str(), O_RDONLY);
  if (fd >= 0) { r.err = slurp_fd(fd); close(fd); }
  std::error_code ec;
  fs::remove(in_path, ec);
  if (stdout_to.empty()) fs::remove(out_path, ec);
  fs::remove(err_path, ec);
  return r;
}

}  // namespace qwltest
