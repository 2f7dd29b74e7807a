// kept_scene.h: the one scene a window benchmark keeps for the whole program.
//
// A window benchmark opens its window once and keeps it to the program's end, never taking it
// apart: the window's widgets and timers cannot be destroyed once the program's exit has begun
// taking Qt and the clock down. So the forms environment's own clean-up never runs either, and
// its temporary folder (the home, settings and cache folders it made, and the scene's pictures
// where they were written there) is removed at exit instead. Pictures the scene wrote to a
// folder of their own stay.
//
// Kept_Scene: `Scene` has an `environment` pointer to the platform::test::Environment it made.
// Made on first use; the first use must come after main has started (it registers with atexit).
// Remove_At_Exit serves a benchmark that replaces its scene now and then and leaves the last one
// to the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/forms/testing/test_support.h"

namespace korvo::bench {

// Removes the environment's temporary folder when the program exits; one that is gone by then
// (its environment was taken apart) is passed over.
inline void Remove_At_Exit(const platform::test::Environment& environment) {
  static std::vector<std::string>* const folders = [] {
    auto* made = new std::vector<std::string>;
    std::atexit([] {
      for (const std::string& folder : *folders) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
      }
    });
    return made;
  }();
  folders->push_back(environment.temp_dir());
}

template <class Scene>
Scene& Kept_Scene() {
  static Scene* const scene = [] {
    auto* made = new Scene;
    Remove_At_Exit(*made->environment);
    return made;
  }();
  return *scene;
}

}  // namespace korvo::bench
