// What every fuzz target shares: a clean run state for each input, memory
// files in place of the disk, the console sent nowhere, and the checks of a
// reader's invariants, which abort (a finding) when they fail.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "errors.h"
#include "memory_files.h"
#include "units.h"

namespace qwl::fuzz {

// Aborts with a message when an invariant does not hold.
inline void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz invariant failed: %s\n", what);
  std::abort();
}

// A value a reader stored: finite and within the range of a float.
inline void require_float(float v, const char* what) {
  require(std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max(), what);
}

// A count a reader stored: never negative.
inline void require_count(long n, const char* what) { require(n >= 0, what); }

// The run state of one input: memory files on, every unit closed, the
// console reading `console_input` and writing nowhere.  The destructor leaves
// no unit open for the next input.
class FuzzRun {
 public:
  explicit FuzzRun(std::string console_input = "") : console_in_(std::move(console_input)) {
    reset_units();
    use_memory_files(true);
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    set_console(&console_in_, nowhere);
  }
  ~FuzzRun() { reset_units(); }
  FuzzRun(const FuzzRun&) = delete;
  FuzzRun& operator=(const FuzzRun&) = delete;

 private:
  std::istringstream console_in_;
};

// Runs `f`; the ends a reader may meet on bad input (an input error, an
// output error, a prescribed stop) are normal ends of the input.  Any other
// exception escapes and ends the fuzzer: it is a finding.
template <class F>
void run_reader(F&& f) {
  try {
    f();
  } catch (const InputError&) {
  } catch (const OutputError&) {
  } catch (const RunStopped&) {
  }
}

// The input split at its first byte `sep`: before it and after it (all of it
// and nothing when there is none).
inline std::pair<std::string_view, std::string_view> split_at(std::string_view in, char sep) {
  const size_t at = in.find(sep);
  if (at == std::string_view::npos) return {in, {}};
  return {in.substr(0, at), in.substr(at + 1)};
}

}  // namespace qwl::fuzz
