// Dragging and dropping in the main window. Pictures dragged out of the thumbnail view with
// the left button travel as a file list (copy only) to any target, the program's own or
// another's; dropped back on the view they move as a block to the place the red insertion bar
// marks (the right button drags them inside the window only). Files dragged from the file grid,
// or a file double-clicked in it, and file lists dropped by other programs are appended to the
// list.
//
// The thumbnail area is the box Thumbnail_Picture, the splash label in its place and the frame
// Picture_Frame around them; points from the label and the frame are turned into box points,
// so the bar and the drop land under the pointer. Nothing starts and no drop is taken while a
// loop that lets window messages through runs (a pick).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "grid/zan_grid.h"
#include "main_window/main_window_host.h"
#include "main_window/picture_list.h"
#include "main_window/picture_record.h"
#include "main_window/thumbnail_layout.h"
#include "main_window/thumbnail_view.h"
#include "platform/forms/controls.h"
#include "platform/forms/dragdrop.h"

namespace korvo {

// The red insertion bar at an insertion position (1 .. picture_count + 1) of a view, in the
// box's twips: two pixels wide, as high as a selection frame, in the gap left of the cell, or
// right of the last cell on screen for the position just after it. Nothing for a position
// whose place is not on screen.
struct Drop_Bar {
  float x1, y1, x2, y2;  // corners, both inside the bar
};
std::optional<Drop_Bar> Drop_Bar_Rectangle(const Thumbnail_Layout& layout, std::int32_t position,
                                           std::int32_t picture_count);

// The pick entries of dropped files, in their order: each file's date and kilobytes read from
// the file system. An entry that is no readable file (a folder, a file gone meanwhile) is left
// out.
std::vector<Pick_Entry> Dropped_File_Entries(const std::vector<std::string>& paths);

// The main window's controls the drags run over, and its current picture, which follows its
// record when pictures move.
struct Thumbnail_Drag_Parts {
  platform::PictureBox& Thumbnail_Picture;
  platform::Label& Splash_Label;
  platform::Frame& Picture_Frame;
  platform::Frame& File_Frame;  // the file grid's frame inside Picture_Frame
  platform::Label& Drag_Label;  // the label a drag of files inside the window moves
  zanGrid& Picture_Path_zanGrid;
  std::int32_t& Current_Picture;
};

class Thumbnail_Drag {
 public:
  // Connects the drag and drop events of the thumbnail area and of the file grid.
  Thumbnail_Drag(const Thumbnail_Drag_Parts& parts, Thumbnail_View& view, Picture_List& list,
                 Main_Window_Host& host);

  // The insertion position the bar marks; -1 without a bar.
  std::int32_t Drop_Index = -1;
  // Starts the data drag of the box (its OLEDrag, which returns when the drag ended); tests
  // that cannot run a drag of the window system put a recorder here.
  std::function<void()> Begin_Data_Drag;
  // The four pixels (in twips) the pointer must travel from its press before a drag starts.
  float Drag_Margin() const;

  // Moves the bar (-1, or a position out of range: no bar).
  void Show_Drop_Marker(std::int32_t position);
  // A move over the box with the pressed button held: starts a drag past the margin.
  void Thumbnail_Drag_Test(std::int32_t button, std::int32_t shift, float x, float y);
  // Moves the selected pictures to Drop_Index; the current picture and the caption's picture
  // follow their records. Returns how many moved.
  std::int32_t Move_Selected_Pictures();

  // Events of the thumbnail area (points in box twips).
  void Picture_Drag_Over(float x, float y, int state);
  void Picture_Drag_Drop();
  void Picture_OLE_Drag_Over(float x, float y, int state);
  void Picture_OLE_Drag_Drop(platform::DataObject& data);
  void Picture_OLE_Start_Drag(platform::DataObject& data, int& allowed_effects);
  void Picture_OLE_Give_Feedback(int effect, bool& default_cursors);
  void Picture_OLE_Complete_Drag();
  // Events of the file grid.
  void Grid_DblClick();
  void Grid_MouseDown(int button, float x, float y);
  void Grid_MouseMove(int button, int shift, float x, float y);

 private:
  std::int32_t Hit_With_Extra(float x, float y) const;
  bool Past_Margin(float x, float y) const;

  Thumbnail_Drag_Parts parts_;
  Thumbnail_View& view_;
  Picture_List& list_;
  Main_Window_Host& host_;
};

}  // namespace korvo
