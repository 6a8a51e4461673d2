// Writing a 9999-row qwlcalc file: a 9999-point model with 4000 layers, both
// eta functions per layer.  The construction runs once, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "qwl.h"
#include "qwlcalc_file.h"
#include "units.h"

namespace {

struct Fixture {
  qwl::piecewise_continuous_model model;
  qwl::constant_velocity_model cvm;
  qwlrun::QwlcalcTitles titles;
  qwlrun::QwlcalcValues v;
  int ndepths = 9999;
  Fixture() {
    for (int i = 1; i <= ndepths; ++i) {
      const auto k = static_cast<size_t>(i);
      model.depth[k] = static_cast<float>(i - 1) * 0.1f;
      model.vel[k] = 150.0f + static_cast<float>(i) * 0.08f;
      model.dens[k] = 1.8f + static_cast<float>(i) * 1e-5f;
      model.qi[k] = 0.02f;
    }
    float freqlow = 0.1f;
    qwl::construct_constant_velocity_model(ndepths, model, 1500.0f, 2.5f, 0.0f, 0.0f, 0.0f, freqlow, 50.0f, -4000,
                                           true, cvm);
    qwlrun::make_titles("bench_model.vel", true, titles);
    v = {1500.0f, 2.5f, 0.0f, 0.0f, "MPS       ", true};
  }
};

void BM_WriteQwlcalcFile(benchmark::State& state) {
  auto f = std::make_unique<Fixture>();
  const std::string path = (std::filesystem::temp_directory_path() / "qwlcalc_file_bench.out").string();
  for (auto _ : state) {
    int nu = -1;
    qwl::get_lun(nu);
    qwl::open_write(nu, path);
    qwlrun::write_qwlcalc_head(nu, "bench_model.vel", f->ndepths, true, true);
    qwlrun::write_qwlcalc_header(nu, f->v, f->ndepths, f->cvm, f->titles);
    qwlrun::write_qwlcalc_rows(nu, f->v, f->model, f->ndepths, f->cvm);
    qwl::close_unit(nu);
  }
  state.SetItemsProcessed(state.iterations() * qwlrun::row_count(f->ndepths, f->cvm));
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteQwlcalcFile)->Unit(benchmark::kMillisecond);

}  // namespace
