/*
 * Faults travel as exceptions from wherever they arise up to `run_main`, which turns each into a
 * message and an exit status. The raising functions just throw, so unit handles on the way up are
 * destroyed before anything is printed. The closing of units and the console check then follow,
 * whichever of the caught ends the body came to.
 */
#include "errors.h"

#include <cstdio>
#include <cstring>

#include "units.h"

namespace qwl {

InputError::InputError(std::string file, long line, std::string expected, std::string found)
    : std::runtime_error("input error"),
      file_(std::move(file)),
      line_(line),
      expected_(std::move(expected)),
      found_(std::move(found)) {}

void InputError::locate(std::string_view file, long line) {
  if (!file_.empty()) return;
  file_ = file;
  line_ = line;
}

std::string InputError::message() const {
  std::string m = " Input error";
  if (!file_.empty()) m += " in file \"" + file_ + "\"";
  if (line_ > 0) m += ", line " + std::to_string(line_);
  return m + ": expected " + expected_ + ", found " + found_;
}

OutputError::OutputError(std::string file, std::string reason)
    : std::runtime_error("output error"), file_(std::move(file)), reason_(std::move(reason)) {}

std::string OutputError::message() const { return " Output error in file \"" + file_ + "\": " + reason_; }

void stop_run() { throw RunStopped{EXIT_STOPPED}; }

void input_error(const std::string& file, long line, const std::string& expected,
                 const std::string& found) {
  throw InputError(file, line, expected, found);
}

void output_error(const std::string& file, int errnum) { throw OutputError(file, std::strerror(errnum)); }

namespace {

// The one reporter: a fault's message as one line on stderr, after the
// console lines written before it.
int report(const std::string& message, int status) {
  flush_console();
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  return status;
}

}  // namespace

int run_main(const std::function<int()>& body) {
  int status = 0;
  try {
    status = body();
  } catch (const InputError& e) {
    status = report(e.message(), EXIT_INPUT_ERROR);
  } catch (const OutputError& e) {
    status = report(e.message(), EXIT_OUTPUT_ERROR);
  } catch (const RunStopped& s) {
    status = s.status;
  }
  // Closing can itself fail, so it has its own handler, and the earlier status is kept unless it
  // is 0. A body that stopped with 1 still returns 1 after a failed close, while one that returned
  // 0 now returns 3.
  try {
    close_all_units();
  } catch (const OutputError& e) {
    const int s = report(e.message(), EXIT_OUTPUT_ERROR);
    if (status == 0) status = s;
  }
  try {
    check_console();
  } catch (const OutputError& e) {
    const int s = report(e.message(), EXIT_OUTPUT_ERROR);
    if (status == 0) status = s;
  }
  return status;
}

}  // namespace qwl
