// The layout writer against plain snprintf for a qwlcalc row: 28 cells, each
// an ES11.5 value in an 11-character text, written with "28(1X, A11)".
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "layout.h"

namespace {

std::array<float, 28> row_values() {
  std::array<float, 28> v{};
  for (int i = 0; i < 28; ++i) v[static_cast<size_t>(i)] = 1.2345678f * static_cast<float>(i * i + 1) / 7.0f;
  return v;
}

void BM_LayoutRow(benchmark::State& state) {
  static const qwl::Layout cell_layout("ES11.5");
  static const qwl::Layout row_layout("28(1X, A11)");
  const auto v = row_values();
  std::array<std::string, 28> cells;
  for (auto& c : cells) c.assign(11, ' ');
  std::vector<qwl::Item> items(28, qwl::Item(0));
  std::string line;
  for (auto _ : state) {
    for (size_t i = 0; i < 28; ++i) {
      qwl::format_cell(cells[i], cell_layout, v[i]);
      items[i] = qwl::Item(cells[i]);
    }
    qwl::format_rec(line, row_layout, std::span<const qwl::Item>(items));
    benchmark::DoNotOptimize(line.data());
  }
}
BENCHMARK(BM_LayoutRow);

void BM_SnprintfRow(benchmark::State& state) {
  const auto v = row_values();
  char line[28 * 12 + 1];
  for (auto _ : state) {
    char* p = line;
    for (size_t i = 0; i < 28; ++i) {
      *p++ = ' ';
      p += std::snprintf(p, 12, "%11.5E", static_cast<double>(v[i]));
    }
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_SnprintfRow);

}  // namespace
