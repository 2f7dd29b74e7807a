// The rotation, flip and saving commands of the main window, joined to its commands and its
// public interface: toolbar buttons 13 and 14; Rotate 101 to 103, 301, 302, 401 and 402;
// Script 401 and 402; Options 501 to 503; File 205 (Save Selected As); Options 601 to 603 (snapshots); and the writer behind Save_Picture,
// Save_Adjusted_Picture and the list's Rewrite_Picture_File (descriptions written at once).
//
// Made once the main window stands (after the start-up) and dropped before it goes: the
// destructor takes the writer back from the window, and the registered commands do nothing
// afterwards.
#pragma once

#include <memory>

#include "main_window/commands/korvo_commands.h"
#include "main_window/korvo_form.h"
#include "main_window/saving/new_picture_files.h"
#include "main_window/saving/picture_saver.h"
#include "main_window/saving/rotation_commands.h"
#include "main_window/saving/save_selected_as.h"
#include "main_window/saving/snapshot_commands.h"

namespace korvo {

class Saving_Commands {
 public:
  Saving_Commands(Korvo_Commands& commands, Korvo_Form& form);
  ~Saving_Commands();
  Saving_Commands(const Saving_Commands&) = delete;
  Saving_Commands& operator=(const Saving_Commands&) = delete;

  Picture_Saver& Saver() { return saver_; }
  Rotation_Commands& Rotations() { return rotations_; }
  New_Picture_Files& New_Files() { return new_files_; }
  Save_Selected_As_Command& Save_As() { return save_as_; }
  Snapshot_Commands& Snapshots() { return snapshots_; }

 private:
  void Register(Korvo_Commands& commands);

  Korvo_Form& form_;
  Picture_Saver saver_;
  Rotation_Commands rotations_;
  New_Picture_Files new_files_;
  Save_Selected_As_Command save_as_;
  Snapshot_Commands snapshots_;
  // Seen by the registered commands; null once this object is gone.
  std::shared_ptr<Saving_Commands*> self_;
};

}  // namespace korvo
