// Free-format reads from a file: the first byte chooses the list of targets
// (up to eight integers, reals and texts) and the branch; the rest is the file,
// read with that list until its end or its first bad value.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "freeformat.h"
#include "fuzz_support.h"

using namespace qwl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned choice = data[0];
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzz::FuzzRun run;
  put_memory_file("in.txt", std::string(file));

  const int ntargets = 1 + static_cast<int>(choice & 7u);
  const Branch branch = (choice & 0x80u) ? Branch::on_status : (choice & 0x40u) ? Branch::on_end : Branch::none;
  std::array<int, 8> ints{};
  std::array<float, 8> reals{};
  std::array<std::string, 8> texts;
  std::vector<Target> targets;
  for (int k = 0; k < ntargets; ++k) {
    const unsigned kind = ((choice >> 3) + static_cast<unsigned>(k)) % 3u;
    texts[k].assign(static_cast<size_t>(1 + 7 * k), ' ');
    if (kind == 0) targets.emplace_back(&ints[k]);
    if (kind == 1) targets.emplace_back(&reals[k]);
    if (kind == 2) targets.emplace_back(&texts[k]);
  }
  fuzz::run_reader([&] {
    Unit nu = open_input("in.txt");
    for (int reads = 0; reads < 10000; ++reads) {
      const ReadStatus st = read_free(source(nu), std::span<const Target>(targets), branch);
      for (int k = 0; k < ntargets; ++k) {
        fuzz::require_float(reals[k], "a real read is finite and within float range");
        fuzz::require(texts[k].size() == static_cast<size_t>(1 + 7 * k), "a text keeps its declared length");
      }
      if (st != ReadStatus::ok) break;
    }
  });
  return 0;
}
