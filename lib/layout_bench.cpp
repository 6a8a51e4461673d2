// A qwlcalc row, 28 cells of ES11.5 values written as "28(1X, A11)", three
// ways side by side: the layout writer (cells written straight into the row,
// rows gathered and written in large pieces to /dev/null), 28 snprintf calls,
// and 28 bare to_chars calls (the digits alone, no field, no justification).
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "layout.h"
#include "units.h"

namespace {

constexpr int kRows = 64;
constexpr int kCells = 28;

// Rows of positive values over the magnitudes of a qwlcalc file, fixed seed.
const std::vector<std::array<float, kCells>>& rows() {
  static const auto r = [] {
    std::mt19937 gen(20240611);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    std::uniform_int_distribution<int> expo(-4, 4);
    std::vector<std::array<float, kCells>> v(kRows);
    for (auto& row : v) {
      for (float& x : row) x = static_cast<float>(mant(gen) * std::pow(10.0, expo(gen)));
    }
    return v;
  }();
  return r;
}

void BM_QwlcalcRowWriter(benchmark::State& state) {
  static const qwl::Layout row("28(1X, A11)");
  static const qwl::Layout cell("ES11.5");
  int nu = -1;
  qwl::get_lun(nu);
  qwl::open_write(nu, "/dev/null");
  {
    qwl::RecordWriter out(nu);
    std::vector<qwl::Item> items(kCells, qwl::Item(0.0f));
    size_t r = 0;
    for (auto _ : state) {
      const auto& v = rows()[r++ % kRows];
      for (size_t i = 0; i < kCells; ++i) items[i] = qwl::Item::cell(cell, v[i]);
      out.write(row, items);
    }
  }
  qwl::close_unit(nu);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QwlcalcRowWriter);

void BM_SnprintfRow(benchmark::State& state) {
  char line[kCells * 12 + 1];
  size_t r = 0;
  for (auto _ : state) {
    const auto& v = rows()[r++ % kRows];
    char* p = line;
    for (size_t i = 0; i < kCells; ++i) {
      *p++ = ' ';
      p += std::snprintf(p, 12, "%11.5E", static_cast<double>(v[i]));
    }
    benchmark::DoNotOptimize(line);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnprintfRow);

void BM_BareToCharsRow(benchmark::State& state) {
  char line[kCells * 16];
  size_t r = 0;
  for (auto _ : state) {
    const auto& v = rows()[r++ % kRows];
    char* p = line;
    for (size_t i = 0; i < kCells; ++i) {
      *p++ = ' ';
      p = std::to_chars(p, line + sizeof line, v[i], std::chars_format::scientific, 5).ptr;
    }
    benchmark::DoNotOptimize(line);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareToCharsRow);

}  // namespace
