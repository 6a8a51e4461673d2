// Speed of the quarter-wavelength construction on large models.
#include <benchmark/benchmark.h>

#include <memory>

#include "qwl.h"

namespace {

// A gradient model of n points from 100 to 2000 m/s over 0 to 500 m, with
// density and 1/Q varying too.
std::unique_ptr<qwl::piecewise_continuous_model> gradient_model(int n) {
  auto m = std::make_unique<qwl::piecewise_continuous_model>();
  for (int k = 1; k <= n; ++k) {
    const float s = static_cast<float>(k - 1) / static_cast<float>(n - 1);
    m->depth[k] = 500.0f * s;
    m->vel[k] = 100.0f + 1900.0f * s;
    m->dens[k] = 1.8f + 0.7f * s;
    m->qi[k] = 0.05f - 0.04f * s;
  }
  m->ndepthsOriginalModel = n;
  return m;
}

void run(benchmark::State& state, int n, int nfreq_in) {
  auto model = gradient_model(n);
  auto out = std::make_unique<qwl::constant_velocity_model>();
  for (auto _ : state) {
    float freqlow = 0.1f;
    qwl::construct_constant_velocity_model(n, *model, 3000.0f, 2.7f, 30.0f, 0.5f / 3000.0f, 0.02f,
                                           freqlow, 50.0f, nfreq_in, true, *out);
    benchmark::DoNotOptimize(out->ampxkappa_out.data());
    benchmark::ClobberMemory();
  }
}

void BM_Construction_9999Points_4000Freqs(benchmark::State& state) { run(state, 9999, 4000); }
void BM_Construction_9999Points_Minus4000Freqs(benchmark::State& state) { run(state, 9999, -4000); }
// At the model's own points the layers are limited to MNFREQS: 4001 points give 4000 layers.
void BM_Construction_4001Points_OwnPoints(benchmark::State& state) { run(state, 4001, 0); }
void BM_Construction_8001PointLayered_OwnPoints(benchmark::State& state) {
  // 4000 layers as steps (two points at each layer bottom): the most layers that fit.
  auto model = std::make_unique<qwl::piecewise_continuous_model>();
  int k = 0;
  model->depth[++k] = 0.0f;
  model->vel[k] = 100.0f;
  model->dens[k] = 2.0f;
  for (int layer = 1; layer <= 4000; ++layer) {
    const float z = 0.125f * layer;
    const float v = 100.0f + 0.4f * layer;
    model->depth[++k] = z;
    model->vel[k] = v - 0.4f;
    model->dens[k] = 2.0f;
    model->depth[++k] = z;
    model->vel[k] = v;
    model->dens[k] = 2.0f;
  }
  const int n = k;
  auto out = std::make_unique<qwl::constant_velocity_model>();
  for (auto _ : state) {
    float freqlow = 0.1f;
    qwl::construct_constant_velocity_model(n, *model, 3000.0f, 2.7f, 0.0f, 0.0f, 0.0f, freqlow,
                                           50.0f, 0, true, *out);
    benchmark::DoNotOptimize(out->amp_out.data());
  }
  state.counters["points"] = n;
  state.counters["layers"] = out->nout;
}

}  // namespace

BENCHMARK(BM_Construction_9999Points_4000Freqs);
BENCHMARK(BM_Construction_9999Points_Minus4000Freqs);
BENCHMARK(BM_Construction_4001Points_OwnPoints);
BENCHMARK_CAPTURE(run, 9999Points_2Freqs, 9999, 2);
BENCHMARK(BM_Construction_8001PointLayered_OwnPoints);
