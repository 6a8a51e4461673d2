// Replays a fuzz target's stored corpus: every file of the folders (or the
// files) named on the command line, in name order, through the target.  The
// run fails when a folder holds no input, so that a lost corpus is noticed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> inputs;
  for (int a = 1; a < argc; ++a) {
    const fs::path p(argv[a]);
    if (!fs::is_directory(p)) {
      inputs.push_back(p);
      continue;
    }
    const size_t before = inputs.size();
    for (const auto& e : fs::directory_iterator(p)) {
      if (e.is_regular_file()) inputs.push_back(e.path());
    }
    if (inputs.size() == before) {
      std::fprintf(stderr, "no inputs in %s\n", argv[a]);
      return 1;
    }
  }
  std::sort(inputs.begin(), inputs.end());
  for (const fs::path& p : inputs) {
    std::ifstream f(p, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
  }
  std::printf("%zu inputs replayed\n", inputs.size());
  return 0;
}
