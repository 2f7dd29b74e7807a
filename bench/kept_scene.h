// kept_scene.h: the one scene a window benchmark keeps for the whole program.
//
// A window benchmark opens its window once and keeps it to the program's end, never taking it
// apart: the window's widgets and timers cannot be destroyed once the program's exit has begun
// taking Qt and the clock down. Only the scene's picture folder is removed at exit, unless the
// scene says to keep it.
//
// `Scene` needs a `bool keep` and a `program` pointer whose `folder` names the folder to remove.
// Made on first use; the first use must come after main has started (it registers with atexit).
#pragma once

#include <cstdlib>
#include <filesystem>

namespace korvo::bench {

template <class Scene>
Scene& Kept_Scene() {
  static Scene* const scene = [] {
    auto* made = new Scene;
    std::atexit([] {
      Scene& kept = Kept_Scene<Scene>();
      if (!kept.keep) std::filesystem::remove_all(kept.program->folder);
    });
    return made;
  }();
  return *scene;
}

}  // namespace korvo::bench
