// Input errors and stops, mapped to messages and exit status in one place.
//
// An input error (a token that is not a number, the end of a file where a read
// has no end-of-file branch, a value beyond a capacity) carries the file, the
// line, what was expected and what was found; `run_main` prints it on stderr
// and the program exits with status 2.  A stop that a program's own rules call
// for (wrong version date, invalid units, ...) is raised with `stop_run` after
// its message has been written to the console; the program then exits with 1.
#pragma once

#include <stdexcept>
#include <string>

namespace qwl {

inline constexpr int EXIT_INPUT_ERROR = 2;
inline constexpr int EXIT_STOPPED = 1;

class InputError : public std::runtime_error {
 public:
  InputError(std::string file, long line, std::string expected, std::string found);
  const std::string& file() const { return file_; }
  long line() const { return line_; }
  const std::string& expected() const { return expected_; }
  const std::string& found() const { return found_; }

 private:
  std::string file_;
  long line_;
  std::string expected_;
  std::string found_;
};

// Thrown by stop_run; carries the exit status.
struct RunStopped {
  int status;
};

// Ends the run after a fatal message has been written (exit status 1).
[[noreturn]] void stop_run();

// Ends the run with an input error (exit status 2).  `line` 0 means "no line".
[[noreturn]] void input_error(const std::string& file, long line, const std::string& expected,
                              const std::string& found);

// Runs a program's main routine: flushes and closes every unit at the end,
// and turns InputError and RunStopped into their message and exit status.
int run_main(int (*body)());

}  // namespace qwl
