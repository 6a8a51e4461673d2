// Speed of the full-resonance response, the loop over frequencies against the
// scalar loop it replaced, side by side in one run: one call over nlay layers
// and nfreq frequencies; the counter "time_per_step" is the time per
// layer-frequency step.  The loop is timed in the build that the processor
// takes (new) and in each build it can run (new_baseline, new_avx2,
// new_avx512).
#include <benchmark/benchmark.h>

#include <complex>
#include <vector>

#include "capacities.h"
#include "fullres.h"
#include "fullres_reference.h"

namespace {

using qwl::fullres_detail::Kernel;

// A stack of nlay damped layers of 1 to 4 m, 150 m/s at the top and faster
// with depth, over a half-space of 3000 m/s, at 20 degrees.
struct BenchStack {
  std::vector<float> z, h, vs, rho, qis, freq;
  explicit BenchStack(int nlay, int nfreq)
      : z(nlay + 1), h(nlay + 1), vs(nlay + 1), rho(nlay + 1), qis(nlay + 1), freq(qwl::MNFREQS + 1) {
    float top = 0.0f;
    for (int i = 1; i <= nlay; ++i) {
      z[i] = top;
      h[i] = 1.0f + 0.5f * static_cast<float>(i % 7);
      vs[i] = 150.0f + 0.4f * static_cast<float>(i);
      rho[i] = 1.7f + 0.0001f * static_cast<float>(i);
      qis[i] = 0.02f + 0.01f * static_cast<float>(i % 3);
      top += h[i];
    }
    for (int k = 1; k <= nfreq; ++k) freq[k] = 50.0f - 49.9f * static_cast<float>(k - 1) / nfreq;
  }
};

// kernel: a build of the new loop, or Kernel::automatic with old = true for
// the scalar loop.
void run(benchmark::State& state, Kernel kernel, bool old) {
  if (!old && !qwl::fullres_detail::kernel_available(kernel)) {
    state.SkipWithError("this processor cannot run that build");
    return;
  }
  const int nlay = static_cast<int>(state.range(0));
  const int nfreq = static_cast<int>(state.range(1));
  const float zdepth = static_cast<float>(state.range(2));
  const BenchStack s(nlay, nfreq);
  std::vector<std::complex<float>> amp(qwl::MNFREQS + 1);
  for (auto _ : state) {
    int n = nlay;
    float betan = 3000.0f, rhon = 2.6f, theta = 20.0f;
    if (old) {
      fullres_reference::scalar_loop(s.z.data(), s.h.data(), s.vs.data(), s.rho.data(),
                                     s.qis.data(), n, 99999, betan, rhon, theta, zdepth,
                                     s.freq.data(), nfreq, amp.data());
    } else {
      qwl::fullres_detail::FullresAmpComputationsWith(
          kernel, s.z.data(), s.h.data(), s.vs.data(), s.rho.data(), s.qis.data(), n, 99999,
          betan, rhon, theta, zdepth, s.freq.data(), nfreq, amp.data(), qwl::MLAYR,
          qwl::MNFREQS);
    }
    benchmark::DoNotOptimize(amp.data());
    benchmark::ClobberMemory();
  }
  // Seconds per layer-frequency step, printed with its prefix (36ns).
  state.counters["time_per_step"] = benchmark::Counter(
      static_cast<double>(nlay) * nfreq,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 4000 and 30 layers at 4000 frequencies: the free surface, and a receiver
// at 100 m (layer 41 of 4000) or 20 m (layer 9 of 30).
void stacks(benchmark::internal::Benchmark* b) {
  b->ArgNames({"nlay", "nfreq", "zdepth"});
  b->Args({4000, 4000, 0})->Args({4000, 4000, 100})->Args({30, 4000, 0})->Args({30, 4000, 20});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(run, old, Kernel::automatic, true)->Apply(stacks);
BENCHMARK_CAPTURE(run, new, Kernel::automatic, false)->Apply(stacks);
BENCHMARK_CAPTURE(run, new_baseline, Kernel::baseline, false)->Apply(stacks);
BENCHMARK_CAPTURE(run, new_avx2, Kernel::avx2, false)->Apply(stacks);
BENCHMARK_CAPTURE(run, new_avx512, Kernel::avx512, false)->Apply(stacks);

}  // namespace
