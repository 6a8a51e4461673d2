// A whole qwlrun batch, side by side with the old writer: 200 made-up models
// (fixed seed) of 200 to 2000 depth points, 4000 frequencies each; for every
// model the construction, then its qwlcalc file (8 header lines and 4000
// rows, both eta functions per row), one file per model.  The old way writes
// the rows with the benchmark's own copy of the writer as it was (the header
// lines with today's writer: 8 lines against 4000 rows).
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "qwl.h"
#include "qwlcalc_file.h"
#include "qwlcalc_file_bench_old_writer.h"
#include "units.h"

namespace {

constexpr int kModels = 200;
constexpr int kFreqs = 4000;

struct MadeUpModel {
  std::vector<float> depth, vel, dens, qi;  // points 1..n
};

const std::vector<MadeUpModel>& models() {
  static const auto m = [] {
    std::mt19937 gen(15);
    std::uniform_int_distribution<int> npoints(200, 2000);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<MadeUpModel> v(kModels);
    for (auto& mm : v) {
      const int n = npoints(gen);
      float d = 0.0f, vs = 120.0f + 200.0f * u(gen);
      for (int i = 0; i < n; ++i) {
        mm.depth.push_back(d);
        mm.vel.push_back(vs);
        mm.dens.push_back(1.6f + 0.0005f * vs);
        mm.qi.push_back(0.01f + 0.03f * u(gen));
        d += 0.2f + 2.0f * u(gen);
        vs += 3.0f * u(gen);
      }
    }
    return v;
  }();
  return m;
}

// The rows as the old writer wrote them: every cell formatted into its own
// text, the row made by interpreting "28(1X, A11)" over them.
void old_write_qwlcalc_rows(int nu_out, const qwlrun::QwlcalcValues& v, const qwl::piecewise_continuous_model& model,
                            int ndepths, const qwl::constant_velocity_model& cvm) {
  using old_writer::Layout;
  static const Layout row("28(1X, A11)");
  static const Layout cell("ES11.5");
  const std::string kNA = "         NA";
  std::array<std::string, 29> cbuf;
  cbuf.fill(kNA);
  std::vector<qwl::Item> items;
  for (int c = 1; c <= 28; ++c) items.emplace_back(std::string_view(cbuf[static_cast<size_t>(c)]));
  qwlrun::QwlcalcRow values;
  const int ndx = qwlrun::row_count(ndepths, cvm);
  for (int i = 1; i <= ndx; ++i) {
    qwlrun::qwlcalc_row_cells(v, model, ndepths, cvm, i, values);
    for (size_t c = 1; c <= 28; ++c) {
      if (values.filled[c]) old_writer::format_cell(cbuf[c], cell, qwl::Item(values.value[c]));
      else cbuf[c] = kNA;
    }
    old_writer::write_rec(nu_out, row, std::span<const qwl::Item>(items));
  }
}

struct Run {
  qwl::piecewise_continuous_model model;
  qwl::constant_velocity_model cvm;
  qwlrun::QwlcalcTitles titles;
};

// One model as qwlrun takes it after reading: construction, then its file.
void one_model(Run& r, const MadeUpModel& m, const std::string& path, bool old) {
  const int ndepths = static_cast<int>(m.depth.size());
  for (int i = 1; i <= ndepths; ++i) {
    const auto k = static_cast<size_t>(i);
    r.model.depth[k] = m.depth[k - 1];
    r.model.vel[k] = m.vel[k - 1];
    r.model.dens[k] = m.dens[k - 1];
    r.model.qi[k] = m.qi[k - 1];
  }
  float freqlow = 0.1f;
  qwl::construct_constant_velocity_model(ndepths, r.model, 1500.0f, 2.5f, 0.0f, 0.0f, 0.0f, freqlow, 50.0f, kFreqs,
                                         true, r.cvm);
  const qwlrun::QwlcalcValues v{1500.0f, 2.5f, 0.0f, 0.0f, "MPS       ", true};
  int nu = -1;
  qwl::get_lun(nu);
  qwl::open_write(nu, path);
  qwlrun::write_qwlcalc_head(nu, "bench_model.vel", ndepths, true, true);
  qwlrun::make_titles("bench_model.vel", true, r.titles);
  qwlrun::write_qwlcalc_header(nu, v, ndepths, r.cvm, r.titles);
  if (old) old_write_qwlcalc_rows(nu, v, r.model, ndepths, r.cvm);
  else qwlrun::write_qwlcalc_rows(nu, v, r.model, ndepths, r.cvm);
  qwl::close_unit(nu);
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void batch(benchmark::State& state, bool old) {
  const auto dir = std::filesystem::temp_directory_path() / "qwlcalc_batch_bench";
  std::filesystem::create_directories(dir);
  auto r = std::make_unique<Run>();
  // Both writers give the same bytes.
  one_model(*r, models()[0], (dir / "new.qwl").string(), false);
  one_model(*r, models()[0], (dir / "old.qwl").string(), true);
  if (slurp((dir / "new.qwl").string()) != slurp((dir / "old.qwl").string())) {
    state.SkipWithError("the writers differ");
  }
  long long rows = 0, bytes = 0;
  for (auto _ : state) {
    for (int i = 0; i < kModels; ++i) {
      const std::string path = (dir / ("m" + std::to_string(i) + ".qwl")).string();
      one_model(*r, models()[static_cast<size_t>(i)], path, old);
      rows += qwlrun::row_count(static_cast<int>(models()[static_cast<size_t>(i)].depth.size()), r->cvm);
    }
    for (int i = 0; i < kModels; ++i) {
      bytes += static_cast<long long>(std::filesystem::file_size(dir / ("m" + std::to_string(i) + ".qwl")));
    }
  }
  state.SetItemsProcessed(rows);
  state.SetBytesProcessed(bytes);
  std::filesystem::remove_all(dir);
}

void BM_QwlrunBatch(benchmark::State& state) { batch(state, false); }
void BM_QwlrunBatchOldWriter(benchmark::State& state) { batch(state, true); }
BENCHMARK(BM_QwlrunBatch)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_QwlrunBatchOldWriter)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
