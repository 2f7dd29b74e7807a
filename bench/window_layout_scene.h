// window_layout_scene.h: what the editing windows' layout benchmarks share.
//
// Offscreen_Window_Scene opens one editing window offscreen on generated pictures, kept for
// the whole program (Kept_Scene). Layout_Passes times a layout pass, or the plain Moves it is
// made of, after every control was moved off its place to 1.2 times its rectangle: a Move to
// where a control already stands does nothing, so both passes then do the same work of moving
// and sizing each control.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/testing/test_support.h"

namespace korvo::bench {

template <class Window>
struct Offscreen_Window_Scene {
  explicit Offscreen_Window_Scene(std::vector<testing::Test_Picture> pictures) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    program = std::make_unique<testing::Window_Test_Host>(environment->temp_dir(),
                                                          std::move(pictures));
    window = std::make_unique<Window>(program->form);
  }
  // The screen's resolution and the design metrics measured on it, as the program starts.
  static void Use_Screen(int dpi) {
    platform::Screen::set_dpi(dpi);
    Set_Design_Size(800, 600, 12);
  }
  void Close() {
    if (window->Loaded()) window->Close_Window();
  }

  bool keep = false;
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<testing::Window_Test_Host> program;
  std::unique_ptr<Window> window;
};

// A control's place in its container's twips (a line's ends).
struct Placed {
  platform::Control* control;
  float a, b, c, d;
};

inline Placed Place_Of(platform::Control& control) {
  if (auto* line = dynamic_cast<platform::Line*>(&control)) {
    return {&control, line->X1(), line->Y1(), line->X2(), line->Y2()};
  }
  return {&control, control.Left(), control.Top(), control.Width(), control.Height()};
}

// Puts the control at its place times the factor.
inline void Put(const Placed& p, float factor) {
  if (auto* line = dynamic_cast<platform::Line*>(p.control)) {
    line->set_X1(p.a * factor);
    line->set_Y1(p.b * factor);
    line->set_X2(p.c * factor);
    line->set_Y2(p.d * factor);
  } else {
    p.control->Move(p.a * factor, p.b * factor, p.c * factor, p.d * factor);
  }
}

// Times one pass per iteration (manual time), each after the controls were moved off to 1.2
// times their places.
template <typename Pass>
void Layout_Passes(benchmark::State& state, const std::vector<Placed>& places, Pass pass) {
  for (auto _ : state) {
    for (const Placed& p : places) Put(p, 1.2f);
    const auto start = std::chrono::steady_clock::now();
    pass();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
  }
  state.counters["controls"] = static_cast<double>(places.size());
}

// The plain Moves that put the controls back at their places.
inline void Plain_Moves(const std::vector<Placed>& places) {
  for (const Placed& p : places) Put(p, 1);
}

}  // namespace korvo::bench
