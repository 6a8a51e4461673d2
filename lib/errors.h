// Input errors, output errors and stops, mapped to messages and exit status in
// one place.
//
// An input error (a token that is not a number, the end of a file where a read
// has no end-of-file branch, a value beyond a capacity, a control entry the
// run refuses) carries the file, the line, what was expected and what was
// found.  A routine that knows no file raises it without one; the caller that
// knows the file (and line) adds them on the way up with `in_context`.  An
// output error (a write, flush or close that fails) carries the file and the
// system's reason.  A stop that a program's own rules call for (wrong version
// date, invalid units, ...) is raised with `stop_run` after its message has
// been written to the console.  `run_main` prints the one message of each and
// returns the exit status:
//   0  a normal end (listed files or models reported and skipped included);
//   1  a stop whose message the rules prescribe;
//   2  an input error (message on stderr);
//   3  an output error (message on stderr).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qwl {

inline constexpr int EXIT_STOPPED = 1;
inline constexpr int EXIT_INPUT_ERROR = 2;
inline constexpr int EXIT_OUTPUT_ERROR = 3;

class InputError : public std::runtime_error {
 public:
  InputError(std::string file, long line, std::string expected, std::string found);
  const std::string& file() const { return file_; }
  long line() const { return line_; }
  const std::string& expected() const { return expected_; }
  const std::string& found() const { return found_; }
  // Names the file and line where the routine that raised it knew no file.
  void locate(std::string_view file, long line);
  // " Input error in file "<file>", line <line>: expected <expected>, found <found>"
  std::string message() const;

 private:
  std::string file_;
  long line_;
  std::string expected_;
  std::string found_;
};

class OutputError : public std::runtime_error {
 public:
  OutputError(std::string file, std::string reason);
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }
  // " Output error in file "<file>": <reason>"
  std::string message() const;

 private:
  std::string file_;
  std::string reason_;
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

// Ends the run with an output error for `file`, the reason being the system's
// text for the error number `errnum` (exit status 3).
[[noreturn]] void output_error(const std::string& file, int errnum);

// Runs `f`; an input error raised inside it without a file gets `file` and `line`.
template <class F>
decltype(auto) in_context(std::string_view file, long line, F&& f) {
  try {
    return f();
  } catch (InputError& e) {
    e.locate(file, line);
    throw;
  }
}

// Runs a program's main routine.  Whatever the end, every unit is closed and
// the console flushed, and an output that fails there (or that failed to
// close in a Unit's destructor on the way out) is an output error too;
// the first fault gives the exit status, and each fault's message is printed
// on stderr.
int run_main(const std::function<int()>& body);

}  // namespace qwl
