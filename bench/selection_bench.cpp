// The shape selection on every mouse move: Selection_Hit_Test over a closed polyspline of 200
// anchors (two control points on each edge) at positions inside it, outside it and on an edge,
// beside the platform's PathToRegion of the same outline (what the inside test builds when the
// outline changed) and PtInRegion on a region built once (the floor of the inside test); and a
// bracketed move (Displace_Selection) of that shape, and of a rectangle, drawn at zoom 1 in a
// 1000 x 667 view, beside one Refresh of that view. Report only: microseconds per call.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/picture_scene.h"
#include "picture_model/geometric_selection.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"

namespace {
namespace selection_bench {

constexpr int kAnchors = 200;

// A wavy ring round the middle of a 2000 x 1334 picture shown at zoom 1 in a 1000 x 667 view:
// anchors on radii 250 and 290 in turn, the control points a third of the way along each edge,
// pushed outward.
struct Selection_Scene {
  bench::Scene scene{1000, 667, 1.0f, 2000, 1334};
  korvo::zanGeometricSelection selection;
  float cx = 1000, cy = 667;
  Selection_Scene() {
    auto& st = selection.State();
    st.SelectionShape = korvo::Shape_Polyspline;
    st.Shape_Closed = 1;
    st.Point_Count = 3 * kAnchors;
    st.Points.assign(static_cast<std::size_t>(st.Point_Count) + 1, korvo::Selection_Point{});
    for (int a = 0; a < kAnchors; ++a) {
      for (int part = 0; part < 3; ++part) {
        const double angle = 2 * korvo::Pi * (a + part / 3.0) / kAnchors;
        const double radius = part == 0 ? (a % 2 ? 290 : 250) : 300;
        auto& p = st.Points[static_cast<std::size_t>(3 * a + part + 1)];
        p.X = static_cast<float>(cx + radius * std::cos(angle));
        p.Y = static_cast<float>(cy + radius * std::sin(angle));
        p.Point_Kind = part == 0 ? korvo::Anchor_Point : korvo::Control_Point;
        p.Has_Handle = true;
      }
    }
    selection.Reset_Rotation_Centre();
    selection.set_SelectionPicture(&scene.picture);
    selection.DrawSelection(nullptr);
  }
};

void Hit_Test_At(benchmark::State& state, float dx, float dy) {
  Selection_Scene s;
  const float x = s.cx + dx, y = s.cy + dy;
  korvo::Grab_Info grab;
  for (auto _ : state) {
    grab = s.selection.Selection_Hit_Test(x, y);
    benchmark::DoNotOptimize(grab);
  }
  state.counters["grab_kind"] = grab.Grab_Kind;
}
// Inside, off the centre cross: every handle and edge is tried, then the region.
void BM_HitTest_Inside(benchmark::State& s) { Hit_Test_At(s, 100, 40); }
// Outside the box: every handle, edge and spoke is tried; the region is never built.
void BM_HitTest_Outside(benchmark::State& s) { Hit_Test_At(s, 450, 300); }
// On the curve half-way round: half the edges are tried.
void BM_HitTest_OnEdge(benchmark::State& s) { Hit_Test_At(s, -270, 1); }
BENCHMARK(BM_HitTest_Inside)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest_Outside)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest_OnEdge)->Unit(benchmark::kMicrosecond);

// The outline traced and made a region, as the inside test does on each call.
void BM_PathToRegion(benchmark::State& state) {
  Selection_Scene s;
  for (auto _ : state) {
    s.selection.Build_Outline_Region();
    s.selection.Delete_Outline_Region();
  }
}
// The same region built once, asked about one pixel.
void BM_PtInRegion(benchmark::State& state) {
  Selection_Scene s;
  s.selection.Build_Outline_Region();
  const platform::HRGN region = s.selection.Outline_Region();
  for (auto _ : state) benchmark::DoNotOptimize(platform::PtInRegion(region, 600, 373));
  s.selection.Delete_Outline_Region();
}
BENCHMARK(BM_PathToRegion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PtInRegion)->Unit(benchmark::kMicrosecond);

// One image unit right and back, each a whole change: snapshot, changed-part redraw.
void Move_Back_And_Forth(benchmark::State& state, korvo::zanGeometricSelection& selection) {
  float step = 1;
  for (auto _ : state) {
    selection.Displace_Selection(step, 0);
    step = -step;
  }
}
void BM_DisplaceSelection(benchmark::State& state) {
  Selection_Scene s;
  Move_Back_And_Forth(state, s.selection);
}
// The same for a rectangle: four edges, four handles and the centre cross.
void BM_DisplaceSelection_Rectangle(benchmark::State& state) {
  Selection_Scene s;
  s.selection.EraseSelection(nullptr);
  s.selection.set_SelectionShape(korvo::Shape_Rectangle);
  s.selection.Set_Rectangle(700, 400, 1300, 900);
  Move_Back_And_Forth(state, s.selection);
}
void BM_Refresh_View(benchmark::State& state) {
  Selection_Scene s;
  for (auto _ : state) s.scene.picture.Refresh(korvo::Default_Layer_ID);
}
BENCHMARK(BM_DisplaceSelection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DisplaceSelection_Rectangle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Refresh_View)->Unit(benchmark::kMicrosecond);

}  // namespace selection_bench
}  // namespace
