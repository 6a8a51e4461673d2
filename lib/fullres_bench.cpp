// Speed of the full-resonance response: one call over nlay layers and nfreq
// frequencies; the counter "ns_per_step" is the time per layer-frequency step.
#include <benchmark/benchmark.h>

#include <complex>
#include <vector>

#include "capacities.h"
#include "fullres.h"

namespace {

void BM_FullresAmpComputations(benchmark::State& state) {
  const int nlay = static_cast<int>(state.range(0));
  const int nfreq = static_cast<int>(state.range(1));
  const float zdepth = static_cast<float>(state.range(2));
  std::vector<float> z(nlay + 1), h(nlay + 1), vs(nlay + 1), rho(nlay + 1), qis(nlay + 1);
  float top = 0.0f;
  for (int i = 1; i <= nlay; ++i) {
    z[i] = top;
    h[i] = 1.0f + 0.5f * static_cast<float>(i % 7);
    vs[i] = 150.0f + 0.4f * static_cast<float>(i);
    rho[i] = 1.7f + 0.0001f * static_cast<float>(i);
    qis[i] = 0.02f + 0.01f * static_cast<float>(i % 3);
    top += h[i];
  }
  std::vector<float> freq(qwl::MNFREQS + 1);
  for (int k = 1; k <= nfreq; ++k) freq[k] = 50.0f - 49.9f * static_cast<float>(k - 1) / nfreq;
  std::vector<std::complex<float>> amp(qwl::MNFREQS + 1);
  for (auto _ : state) {
    int n = nlay;
    float betan = 3000.0f, rhon = 2.6f, theta = 20.0f;
    qwl::FullresAmpComputations(z.data(), h.data(), vs.data(), rho.data(), qis.data(), n, 99999,
                                betan, rhon, theta, zdepth, freq.data(), nfreq, amp.data(),
                                qwl::MLAYR, qwl::MNFREQS);
    benchmark::DoNotOptimize(amp.data());
    benchmark::ClobberMemory();
  }
  // Seconds per layer-frequency step, printed with its prefix (36ns).
  state.counters["time_per_step"] = benchmark::Counter(
      static_cast<double>(nlay) * nfreq,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Free surface, and a receiver at 100 m.
BENCHMARK(BM_FullresAmpComputations)
    ->Args({4000, 4000, 0})
    ->Args({30, 4000, 0})
    ->Args({4000, 4000, 100})
    ->Args({30, 4000, 20})
    ->Unit(benchmark::kMillisecond);

}  // namespace
