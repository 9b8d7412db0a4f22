// Speed of the hot paths: number text, field parsing, cut-data generation and a redraw.
// Run: build/filtrac_benchmarks (a Release build gives the figures that matter)
#include <benchmark/benchmark.h>

#include <string>

#include "editor/numbertext.h"
#include "editor/rastercanvas.h"
#include "editor/redrawview.h"
#include "fakeview.h"
#include "output/cutdata.h"

namespace filtrac {
namespace {

EditorState Path(int points) {
  EditorState s;
  s.Init(713, 502);
  s.path.LastPoint = points;
  for (int k = 1; k <= points; ++k) {
    s.path.PointX.Set(k, Ext(k % 170 - 40) + Ext(k) / Ext(7));
    s.path.PointY.Set(k, Ext(k % 120 - 10) - Ext(k) / Ext(13));
  }
  return s;
}

constexpr NumberFormat kPoint{'.'};

void BM_RealToText(benchmark::State& state) {
  const Real values[] = {Ext(0),      Ext(12.3456785L), Ext(-0.0000006L), Ext(1234567890.123L),
                         Ext(1e-30L), Ext(98765.4321L)};
  for (auto _ : state) {
    for (const Real& v : values) benchmark::DoNotOptimize(RealToText(kPoint, v));
  }
  state.SetItemsProcessed(state.iterations() * std::size(values));
}
BENCHMARK(BM_RealToText);

void BM_ParseField(benchmark::State& state) {
  const std::string text = " -123.456789e1 ";
  for (auto _ : state) benchmark::DoNotOptimize(ParseField(kPoint, text));
}
BENCHMARK(BM_ParseField);

// A pasted text of 100000 characters is turned down at once.
void BM_ParseFieldHugeText(benchmark::State& state) {
  const std::string text(100000, '1');
  for (auto _ : state) {
    try {
      ParseField(kPoint, text);
    } catch (const std::exception& e) {
      benchmark::DoNotOptimize(e.what());
    }
  }
}
BENCHMARK(BM_ParseFieldHugeText);

void BM_GenerateCutData(benchmark::State& state) {
  const EditorState s = Path(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(GenerateCutData(s.path, Ext(2), kPoint));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GenerateCutData)->Arg(100)->Arg(10000);

// What every mouse move of a drag costs: a full redraw of the start-up area.
void BM_RedrawView(benchmark::State& state) {
  EditorState s = Path(static_cast<int>(state.range(0)));
  RasterCanvas canvas(713, 502);
  testing::CanvasOnlyView view(canvas);
  for (auto _ : state) RedrawView(s, view);
}
BENCHMARK(BM_RedrawView)->Arg(1)->Arg(1000);

// Zoomed far in, the path's lines end billions of pixels away.
void BM_RedrawViewZoomedIn(benchmark::State& state) {
  EditorState s = Path(1000);
  s.Zoom = Ext(4000000);
  RasterCanvas canvas(713, 502);
  testing::CanvasOnlyView view(canvas);
  for (auto _ : state) {
    try {
      RedrawView(s, view);
    } catch (const std::exception&) {
    }
  }
}
BENCHMARK(BM_RedrawViewZoomedIn);

}  // namespace
}  // namespace filtrac

BENCHMARK_MAIN();
