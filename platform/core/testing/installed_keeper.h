// A keeper of held files (platform/core/write_gate.h) installed for a test's scope: installed
// as the object is made and removed as its scope ends, however it ends (a failed assertion
// returns early, an exception unwinds), so no later case asks a keeper that is gone.
#pragma once

#include "platform/core/write_gate.h"

namespace platform::testing {

// Installs keeper over those installed before it until the end of the scope. The keeper must
// outlive this object.
class Installed_Keeper {
 public:
  explicit Installed_Keeper(Held_Files& keeper) : keeper_(keeper) { install_held_files(keeper_); }
  Installed_Keeper(const Installed_Keeper&) = delete;
  Installed_Keeper& operator=(const Installed_Keeper&) = delete;
  ~Installed_Keeper() { remove_held_files(keeper_); }

 private:
  Held_Files& keeper_;
};

}  // namespace platform::testing
