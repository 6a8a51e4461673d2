// The SMC time-series reader.  The first three bytes choose the time to pass
// over, the time to read and the room for samples; the rest is the SMC file.
// The count returned is within the room (and below 0 only for a window that
// starts past the last sample), no sample goes past y[mxpts], the texts keep
// their 80 characters and every real read is finite.
#include <cmath>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "smc.h"
#include "text.h"

using namespace qwl;

namespace {

constexpr int kComments = 4;  // the caller's room for comment lines

struct Header {
  std::string char_head[12];
  int int_head[49] = {};
  float real_head[51] = {};
  std::string comments[kComments + 1];
  Header() {
    for (auto& t : char_head) t = blank_text(SMC_TEXT_LENGTH);
    for (auto& t : comments) t = blank_text(SMC_TEXT_LENGTH);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  static const float kSkips[8] = {0.0f, 0.0f, 0.005f, 0.01f, 0.05f, 0.5f, 2.0f, 30.0f};
  static const float kLengths[8] = {-1.0f, -1.0f, 0.0f, 0.005f, 0.02f, 0.5f, 5.0f, 40.0f};
  static const int kRooms[8] = {2, 3, 8, 40, 200, 1000, 8000, 60000};
  const float tskip = kSkips[data[0] & 7u];
  const float tlength = kLengths[data[1] & 7u];
  const int mxpts = kRooms[data[2] & 7u];
  fuzz::FuzzRun run;
  put_memory_file("in.smc", std::string(reinterpret_cast<const char*>(data) + 3, size - 3));

  // Exactly mxpts + 1 entries, so that a write past y[mxpts] is a heap overflow.
  std::vector<float> y(static_cast<size_t>(mxpts) + 1, -7.0f);
  Header h;
  fuzz::run_reader([&] {
    std::string name = "in.smc";
    SMCRead(name, tskip, tlength, y.data(), mxpts, h.char_head, h.int_head, h.real_head, h.comments, kComments);
    const int count = h.int_head[17];
    if (count < 0) {
      // Only a window that starts past the file's last sample gives a count
      // below 0: the file's count less the samples passed over, as the
      // reader's own test fixes it.  Read the whole file to see that it is so.
      Header whole;
      std::vector<float> all(static_cast<size_t>(mxpts) + 1);
      std::string again = "in.smc";
      try {
        SMCRead(again, 0.0f, -1.0f, all.data(), mxpts, whole.char_head, whole.int_head, whole.real_head,
                whole.comments, kComments);
      } catch (const InputError&) {
        // The first read took every sample unless it took the headers only.
        fuzz::require(tlength == 0.0f, "a file read to its end once reads to its end again");
        return;
      }
      const long npts_in = whole.int_head[17];
      const long nskip = std::lround(static_cast<float>(tskip * whole.real_head[2]));
      fuzz::require_count(npts_in, "the sample count of the whole file is not negative");
      fuzz::require(nskip > npts_in && count == npts_in - nskip,
                    "a sample count below 0 comes only from a window starting past the end");
    }
    fuzz::require(count <= mxpts, "the sample count returned is within the room for samples");
    for (int i = 1; i <= 11; ++i) {
      fuzz::require(h.char_head[i].size() == SMC_TEXT_LENGTH, "a text line keeps its 80 characters");
    }
    for (int i = 1; i <= kComments; ++i) {
      fuzz::require(h.comments[i].size() == SMC_TEXT_LENGTH, "a comment line keeps its 80 characters");
    }
    for (int i = 1; i <= 50; ++i) fuzz::require_float(h.real_head[i], "a header real is finite and within float range");
    if (tlength != 0.0f) {
      for (int i = 1; i <= count; ++i) fuzz::require_float(y[i], "a sample is finite and within float range");
    }
  });
  return 0;
}
