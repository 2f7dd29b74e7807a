// One mouse move of a rectangle's corner drag on a 6000 x 4000 picture shown at ratio 0.05 in
// a 1000 x 667 view: a move of 3000 image units inside the picture; one of 3,000,000 units with
// points allowed outside the picture; and one of 3000 units by a turned rectangle that stops
// on the way, at the picture's edge (the far part of its walk does not fit). Beside them
// one Refresh of the same view, and of the view at ratio 1, the repaints a move should cost a
// small part of. Report only:
// milliseconds per move (the whole MouseMove: the walk, the change bracket and the redraw).
#include <benchmark/benchmark.h>

#include "bench/picture_scene.h"
#include "picture_model/geometric_selection.h"

namespace {
namespace reshape_bench {

struct Corner_Drag {
  bench::Scene scene{1000, 667, 0.05f, 6000, 4000};
  korvo::zanGeometricSelection selection;
  Corner_Drag(bool outside_allowed, double turn) {
    selection.set_SelectionPicture(&scene.picture);
    selection.set_AllowPointsOutsideImage(outside_allowed);
    selection.set_SelectionShape(korvo::Shape_Rectangle);
    selection.Set_Rectangle(1000, 1000, 2000, 2000);
    if (turn != 0) selection.Rotate_All_Points(1500, 1500, turn);
    const korvo::Selection_Point corner = selection.State().Points[3];
    selection.MouseMove(0, 0, corner.X, corner.Y);
    selection.MouseDown(1, 0, corner.X, corner.Y);
    x0 = corner.X;
    y0 = corner.Y;
  }
  ~Corner_Drag() { selection.MouseUp(1, 0, x0, y0); }
  float x0 = 0, y0 = 0;
};

// Moves the corner back and forth by the distance, one MouseMove per iteration.
void Drag_Corner(benchmark::State& state, bool outside_allowed, double turn, float distance) {
  Corner_Drag d(outside_allowed, turn);
  bool out = true;
  for (auto _ : state) {
    d.selection.MouseMove(1, 0, out ? d.x0 + distance : d.x0, d.y0);
    out = !out;
  }
  state.counters["corner_x"] = d.selection.State().Points[3].X;
}

void BM_Corner_Move_3000_Inside(benchmark::State& s) { Drag_Corner(s, false, 0, 3000); }
void BM_Corner_Move_3000000_Outside_Allowed(benchmark::State& s) {
  Drag_Corner(s, true, 0, 3000000);
}
// Only the outward moves are timed: up and right, where the turned rectangle's top corner
// leaves the picture before the mouse is reached, each walks back from the mouse to where it
// last fitted. The move back to the press between them is not timed.
void BM_Corner_Move_3000_Turned_Stopping_At_The_Edge(benchmark::State& state) {
  Corner_Drag d(false, 0.5);
  for (auto _ : state) {
    d.selection.MouseMove(1, 0, d.x0 + 3000, d.y0 - 1500);
    state.PauseTiming();
    d.selection.MouseMove(1, 0, d.x0, d.y0);
    state.ResumeTiming();
  }
  d.selection.MouseMove(1, 0, d.x0 + 3000, d.y0 - 1500);
  // How far short of the mouse the corner stopped, in image units along x.
  state.counters["short_of_mouse"] = d.x0 + 3000 - d.selection.State().Points[3].X;
}

void Refresh(benchmark::State& state, float ratio) {
  bench::Scene scene{1000, 667, ratio, 6000, 4000};
  for (auto _ : state) scene.picture.Refresh(korvo::Image_Layer_ID);
}
void BM_Refresh_1000x667_At_0_05(benchmark::State& s) { Refresh(s, 0.05f); }
void BM_Refresh_1000x667_At_1(benchmark::State& s) { Refresh(s, 1); }

BENCHMARK(BM_Corner_Move_3000_Inside)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Corner_Move_3000000_Outside_Allowed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Corner_Move_3000_Turned_Stopping_At_The_Edge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_1000x667_At_0_05)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_1000x667_At_1)->Unit(benchmark::kMillisecond);

}  // namespace reshape_bench
}  // namespace
