#include "errors.h"

#include <cstdio>
#include <iostream>

#include "units.h"

namespace qwl {

InputError::InputError(std::string file, long line, std::string expected, std::string found)
    : std::runtime_error("input error"),
      file_(std::move(file)),
      line_(line),
      expected_(std::move(expected)),
      found_(std::move(found)) {}

void stop_run() { throw RunStopped{EXIT_STOPPED}; }

void input_error(const std::string& file, long line, const std::string& expected,
                 const std::string& found) {
  throw InputError(file, line, expected, found);
}

int run_main(int (*body)()) {
  int status = 0;
  try {
    status = body();
  } catch (const InputError& e) {
    close_all_units();
    std::cerr << " Input error";
    if (!e.file().empty()) std::cerr << " in file \"" << e.file() << "\"";
    if (e.line() > 0) std::cerr << ", line " << e.line();
    std::cerr << ": expected " << e.expected() << ", found " << e.found() << std::endl;
    return EXIT_INPUT_ERROR;
  } catch (const RunStopped& s) {
    close_all_units();
    return s.status;
  }
  close_all_units();
  return status;
}

}  // namespace qwl
