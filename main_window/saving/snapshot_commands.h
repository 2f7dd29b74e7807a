// The Options menu's snapshots: every snapshot of the selected pictures picked into the list,
// the selected pictures written as new snapshots beside their files, and a selected snapshot
// put back in place of its picture, the replaced picture kept as a further snapshot. Snapshot
// names are foundation/snapshot_names.h's: folder/~base-yyyymmdd-hhnnss.ext.
//
// The two loops show the progress message with Cancel (its text says "Saving" while loading
// too) and let window messages through between pictures with the list's loop guard raised, so
// nothing that changes the list or its files runs meanwhile; the load lowers the guard before
// its own pick. Runs on the window's thread.
#pragma once

#include "main_window/main_window_host.h"
#include "main_window/picture_list.h"
#include "main_window/saving/save_selected_as.h"

namespace korvo {

class Snapshot_Commands {
 public:
  Snapshot_Commands(Picture_List& list, Main_Window_Host& host, Loop_Progress& progress)
      : list_(list), host_(host), progress_(progress) {}

  // Appends every snapshot of each selected picture in its folder (a selected snapshot's
  // picture too), unselected; a file gone before its date is read is left out. True when the
  // loop ran to its end (not cancelled, a selection to work on).
  bool Load_Snapshots_Of_Selected();
  // Writes each selected picture, turned as recorded (flips not applied), as a new snapshot
  // with its description and its script turned to match (Crop margins and Text objects); a
  // read-only snapshot of the same name is offered for overwriting, a failed write is skipped
  // silently. A snapshot name that is the file of a picture a window holds is not written;
  // "<n> picture(s) locked by another function." tells how many. A snapshot name another
  // program changes while its read-only question is open is judged again (Judged_Write_Onto):
  // a held picture there is refused so, another file it reaches now asked about by what it
  // is. The list does not change.
  void Save_Selected_As_Snapshots();
  // With a snapshot first in the selection: its picture's file is moved to a new snapshot name
  // (stamped now), the records that showed it follow it there, the snapshot is copied in its
  // place and the picture appended to the list. A picture that is no snapshot, or a move that
  // fails (the picture missing, the new name taken), changes nothing; so does a picture file
  // a window holds, with "1 picture locked by another function.".
  void Restore_From_Selected_Snapshot();

 private:
  Picture_List& list_;
  Main_Window_Host& host_;
  Loop_Progress& progress_;
};

}  // namespace korvo
