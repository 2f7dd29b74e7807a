// What the picture list needs of its window: the window procedures the list's operations
// call (view redraws, status lines, the pick progress, the explorer and its file grid, the
// dialogs of other windows). The main window implements it over its controls; tests use a
// recording fake. Every call comes on the window's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/rt_variant.h"

namespace korvo {

// The explorer (its folder tree and its file grid), exactly as far as the picture list and
// the main window's public members use them.
class Explorer_Access {
 public:
  virtual ~Explorer_Access() = default;
  // The current folder of the tree and grid.
  virtual std::string Path() = 0;
  // Rereads the tree below the folder (given without a final separator).
  virtual void RefreshTree(const std::string& folder) = 0;
  // The folder tree's alias and search strings.
  virtual void SetSetupString(const std::string& aliases) = 0;
  virtual std::string GetSetupString() = 0;
  virtual void SetSearchString(const std::string& pattern) = 0;
  // 0 while the grid lists files, 1 while it lists folders.
  virtual std::int32_t ExplorerGridMode() = 0;
  virtual void set_Path(const std::string& path) = 0;
  // Lists the current folder's entries matching the pattern into the grid.
  virtual void InitializeGrid() = 0;
  // The rows listing these files, just rewritten, read their size and date again.
  virtual void RefreshFileRows(const std::vector<std::string>& paths) = 0;
  virtual std::int32_t Rows() = 0;
  virtual std::int32_t SelectedRowsCount() = 0;
  // The k-th entry of the grid's selection (1 .. SelectedRowsCount), -1 outside.
  virtual std::int32_t SelectionReturn(std::int32_t k) = 0;
  // Direction 0: the domain row shown at a display row; 1 the display row of a domain row.
  virtual std::int32_t Return_Domain_Row(std::int32_t row, std::int32_t direction) = 0;
  // Columns: 1 name, 2 extension, 3 date, 4 size in KB, 5 full path.
  virtual platform::rt::Variant CellValue(std::int32_t column, std::int32_t row) = 0;
};

// The describe dialog of the rename-and-describe windows: one description per key, true when
// the user accepted.
class Describe_Dialog_Access {
 public:
  virtual ~Describe_Dialog_Access() = default;
  virtual bool Describe_Dialog(const std::vector<std::int32_t>& keys,
                               std::vector<std::string>& descriptions) = 0;
};

class Main_Window_Host {
 public:
  virtual ~Main_Window_Host() = default;

  // ---- The thumbnail view ----
  virtual std::int32_t Thumbnails_Per_Row() = 0;      // at least 1
  virtual std::int32_t Thumbnail_Rows_Visible() = 0;  // at least 1
  virtual void Set_Thumbnail_Top_Row(std::int32_t row) = 0;
  // The row shown at the top of the view.
  virtual std::int32_t Thumbnail_Top_Row() { return 0; }
  virtual void Draw_Thumbnail(std::int32_t index) = 0;
  // Draws the thumbnails first .. last; they reach the screen together, in one repaint.
  virtual void Draw_Thumbnails(std::int32_t first, std::int32_t last) = 0;
  virtual void Draw_Thumbnail_Frame(std::int32_t index, bool selected) = 0;
  virtual void Refresh_Thumbnails() = 0;
  virtual void Set_Thumbnail_Scroll_Bar() = 0;
  virtual void Reset_Thumbnail_Scroll_Bar() = 0;
  virtual void Show_Thumbnail_View(bool show) = 0;
  // Gives the thumbnail box a background colour (red, green, blue) and clears it.
  virtual void Clear_Thumbnail_Box(std::uint32_t rgb_color) = 0;
  // Twips per screen pixel of the thumbnail box, horizontally and vertically.
  virtual float Twips_Per_Pixel_X() = 0;
  virtual float Twips_Per_Pixel_Y() = 0;

  // ---- Window state and status ----
  virtual void Show_Blowup(bool show) = 0;
  virtual void Draw_Blowup() = 0;
  virtual void Set_Current_Picture(std::int32_t index) = 0;
  virtual std::int32_t Current_Picture_Index() = 0;
  virtual void Update_Picture_Status() = 0;
  virtual void Update_File_Status() = 0;
  virtual void Set_Busy(bool busy) = 0;

  // ---- Pick progress ----
  // Shows the progress frame with an empty label and bar, and turns toolbar button 1 into
  // button 19 ("Stop pick"); false hides the frame and turns it back ("Pick selected files").
  virtual void Show_Pick_Progress(bool show) = 0;
  // The outline bar's width, in the frame's units.
  virtual std::int32_t Pick_Progress_Width() = 0;
  virtual void Set_Pick_Progress(const std::string& label, std::int32_t filled_width) = 0;
  // Lets waiting window messages through (the runtime's DoEvents).
  virtual void Let_Messages_Through() = 0;

  // ---- Menus, neighbours and other windows ----
  // Shows the separator and one Script menu item per prepared script, unchecked.
  virtual void Show_Prepared_Script_Items(const std::vector<std::string>& names) = 0;
  virtual Explorer_Access& Explorer() = 0;
  // The list dialog of paths: modal with Cancel (false when cancelled), else modeless and on top
  // beside the window (true at once).
  virtual bool File_List_Dialog(const std::string& caption, bool cancel_enabled,
                                const std::vector<std::string>& paths) = 0;
  // Null until the rename-and-describe windows register their dialog.
  virtual Describe_Dialog_Access* Describe_Dialog() = 0;
  // Writes the record's description and script into its file (with its rotation when asked);
  // true when written.
  virtual bool Rewrite_Picture_File(std::int32_t index, bool with_rotation) = 0;
  // Opens the thumbnail popup menu (ThumbnailPopup_Menu) centred horizontally on the point
  // (x, y) of the thumbnail box, in the box's scale; returns after the chosen item ran.
  virtual void Show_Thumbnail_Popup(float x, float y) = 0;
  // A move over the thumbnail box with the pressed button still held: the drag test, which
  // may start a drag of the selected pictures; a window without drags does nothing.
  virtual void Thumbnail_Drag_Test(std::int32_t button, std::int32_t shift, float x, float y) = 0;
  virtual void Stop_Slide_Show() = 0;
  virtual void Show_Drop_Marker(std::int32_t position) = 0;
};

}  // namespace korvo
