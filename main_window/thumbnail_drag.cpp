/*
 * Turns mouse moves and drag events of the thumbnail area and the file grid into moved or appended
 * pictures. A drag begins once the pointer is far enough from the press point kept in the picture
 * list, and Drag_Source in that list records where it began. While the pointer is over the
 * thumbnails, the drag-over events keep Drop_Index and the red bar up to date. The drop handlers
 * then choose by Drag_Source: a block move to Drop_Index, a pick of the grid's selected files, or
 * an append of files from outside. Both drop handlers reset the drag state last, because the
 * choice depends on it.
 */
#include "main_window/thumbnail_drag.h"

#include <cmath>
#include <cstdlib>

#include "foundation/numbers.h"
#include "foundation/round_long.h"
#include "main_window/drag_pictures.h"
#include "main_window/picture_order.h"
#include "platform/core/files.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {

namespace {

constexpr std::int32_t Left_Button = 1;
constexpr std::int32_t Right_Button = 2;
// Values of Drag_Source. The value 0 means that no drag of this window is under way, which the OLE
// drop takes as files from elsewhere.
constexpr std::int32_t From_Thumbnails = 1;
constexpr std::int32_t From_File_Grid = 2;
// An OLE colour keeps red in its lowest byte, so this is pure red.
constexpr platform::OLE_COLOR Bar_Red = 0x0000FF;

}  // namespace

std::optional<Drop_Bar> Drop_Bar_Rectangle(const Thumbnail_Layout& layout, std::int32_t position,
                                           std::int32_t picture_count) {
  const std::int32_t on_screen = layout.Thumbnails_Per_Row * layout.Thumbnail_Rows_Visible;
  // Counts the position from the first visible cell. With 5 a row, 3 rows visible and top row 2,
  // position 11 gives 1, position 26 gives 16, just after the last of 15 cells, and position 10
  // gives 0 and no bar.
  const std::int32_t v = position - layout.Thumbnails_Per_Row * layout.Thumbnail_Top_Row;
  // Rounded to whole twips so that the offsets below are whole multiples of one pixel step.
  const float px = std::round(layout.Pixel_X()), py = std::round(layout.Pixel_Y());
  float x = 0, y = 0;
  if (v >= 1 && v <= on_screen) {
    const std::int32_t left = layout.Return_Thumbnail_Left(v, picture_count, true);
    const std::int32_t top = layout.Return_Thumbnail_Top(v, picture_count, true);
    // A negative coordinate is taken to mean that the cell has no place in the view.
    if (left < 0 || top < 0) return std::nullopt;
    x = static_cast<float>(left) - 5 * px;
    y = static_cast<float>(top) - 2 * py;
  } else if (v == on_screen + 1) {
    // The position after the last visible cell has no cell of its own on screen, so the bar is
    // placed from the cell before it, at that cell's right side.
    const std::int32_t left = layout.Return_Thumbnail_Left(v - 1, picture_count, true);
    const std::int32_t top = layout.Return_Thumbnail_Top(v - 1, picture_count, true);
    if (left < 0 || top < 0) return std::nullopt;
    x = static_cast<float>(left) + Thumbnail_Cell_Size + 5 * px;
    y = static_cast<float>(top) - 2 * py;
  } else {
    return std::nullopt;
  }
  // The corners are one pixel apart across, which fills two pixel columns. With 15 twips a pixel
  // and a cell at left 300, top 600, the bar runs from x 225 to 210 and starts at y 555.
  return Drop_Bar{x, y - py, x - px, y - py + Thumbnail_Cell_Size + 5 * py};
}

std::vector<Pick_Entry> Dropped_File_Entries(const std::vector<std::string>& paths) {
  std::vector<Pick_Entry> entries;
  entries.reserve(paths.size());
  for (const std::string& path : paths) {
    // One query supplies attributes, date and size, so the three values of an entry belong
    // together.
    const auto data = platform::GetFileAttributesEx(path);
    if (!data || (data->attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    Pick_Entry entry;
    entry.Pick_Path = path;
    entry.Pick_File_Date =
        Normalize_File_Date(platform::date_from_filetime(data->last_write_time), false);
    entry.Pick_File_Size = File_Size_In_KB(static_cast<std::int64_t>(data->size));
    entries.push_back(std::move(entry));
  }
  return entries;
}

Thumbnail_Drag::Thumbnail_Drag(const Thumbnail_Drag_Parts& parts, Thumbnail_View& view,
                               Picture_List& list, Main_Window_Host& host)
    : parts_(parts), view_(view), list_(list), host_(host) {
  // Each control's points as box points: the label and the box lie in the frame.
  const auto from_box = [](float x, float y) { return std::pair{x, y}; };
  // Label and box share the frame as container, so the difference of their offsets converts the
  // point: x 50 on a label at 300 is 250 in a box at 100.
  const auto from_label = [this](float x, float y) {
    return std::pair{x + parts_.Splash_Label.Left() - parts_.Thumbnail_Picture.Left(),
                     y + parts_.Splash_Label.Top() - parts_.Thumbnail_Picture.Top()};
  };
  // The result can be negative: x 90 on the frame is -10 for a box at 100.
  const auto from_frame = [this](float x, float y) {
    return std::pair{x - parts_.Thumbnail_Picture.Left(), y - parts_.Thumbnail_Picture.Top()};
  };
  // The converter is captured by value because the local lambdas are gone once the constructor
  // ends, while the handlers run later.
  const auto connect = [this](platform::Control& control, auto to_box) {
    control.set_OLEDropMode(platform::vbOLEDropManual);
    control.DragOver.connect([this, to_box](platform::Control*, float x, float y, int state) {
      const auto [bx, by] = to_box(x, y);
      Picture_Drag_Over(bx, by, state);
    });
    // The drop's own point is ignored: the place comes from Drop_Index, as the last drag-over left
    // it.
    control.DragDrop.connect([this](platform::Control*, float, float) { Picture_Drag_Drop(); });
    control.OLEDragOver.connect([this, to_box](platform::DataObject&, int&, int, int, float x,
                                               float y, int state) {
      const auto [bx, by] = to_box(x, y);
      Picture_OLE_Drag_Over(bx, by, state);
    });
    control.OLEDragDrop.connect([this](platform::DataObject& data, int&, int, int, float, float) {
      Picture_OLE_Drag_Drop(data);
    });
    control.OLEGiveFeedback.connect(
        [this](int& effect, bool& default_cursors) { Picture_OLE_Give_Feedback(effect, default_cursors); });
    control.OLECompleteDrag.connect([this](int&) { Picture_OLE_Complete_Drag(); });
  };
  connect(parts_.Thumbnail_Picture, from_box);
  connect(parts_.Splash_Label, from_label);
  connect(parts_.Picture_Frame, from_frame);
  parts_.Thumbnail_Picture.OLEStartDrag.connect(
      [this](platform::DataObject& data, int& allowed) { Picture_OLE_Start_Drag(data, allowed); });
  zanGrid& grid = parts_.Picture_Path_zanGrid;
  grid.DblClick.connect([this] { Grid_DblClick(); });
  grid.MouseDown.connect([this](int& button, int&, float& x, float& y) { Grid_MouseDown(button, x, y); });
  grid.MouseMove.connect(
      [this](int& button, int& shift, float& x, float& y) { Grid_MouseMove(button, shift, x, y); });
  parts_.Drag_Label.set_DragIcon(Drag_Label_Icon());
  Begin_Data_Drag = [this] { parts_.Thumbnail_Picture.OLEDrag(); };
}

float Thumbnail_Drag::Drag_Margin() const {
  return 4.0f * static_cast<float>(platform::Screen::TwipsPerPixelX());
}

// A negative press coordinate counts as no press, so no drag can start. Travel along one axis is
// enough: at 15 twips a pixel the margin is 60, so 60 across and 0 down passes, but 45 and 45 does
// not.
bool Thumbnail_Drag::Past_Margin(float x, float y) const {
  const Picture_List& list = list_;
  if (list.Mouse_Down_X < 0 || list.Mouse_Down_Y < 0) return false;
  return std::abs(x - list.Mouse_Down_X) >= Drag_Margin() ||
         std::abs(y - list.Mouse_Down_Y) >= Drag_Margin();
}

// Passes true where the hit test for a press passes false: the result is used as an insertion
// position, not as the number of a picture.
std::int32_t Thumbnail_Drag::Hit_With_Extra(float x, float y) const {
  return view_.Return_Thumbnail_Hit(Round_Long(x), Round_Long(y), true);
}

void Thumbnail_Drag::Show_Drop_Marker(std::int32_t position) {
  // Drag-over events repeat while the pointer stays near one gap; leaving here spares erasing and
  // redrawing the same bar.
  if (position == Drop_Index) return;
  const std::int32_t count = list_.Picture_Count;
  platform::PictureBox& box = parts_.Thumbnail_Picture;
  const Thumbnail_Layout& layout = view_.Layout();
  // The old bar is painted over in the background colour before the new one is drawn. Its
  // rectangle is worked out again from Drop_Index, so this has to come before Drop_Index changes.
  // The upper limit is count + 1, the place after the last picture.
  if (Drop_Index >= 1 && Drop_Index <= count + 1) {
    if (auto bar = Drop_Bar_Rectangle(layout, Drop_Index, count)) {
      box.Line(bar->x1, bar->y1, bar->x2, bar->y2, box.BackColor(), platform::Container::kBoxFill);
    }
  }
  Drop_Index = -1;
  if (position < 1 || position > count + 1) return;
  if (auto bar = Drop_Bar_Rectangle(layout, position, count)) {
    box.Line(bar->x1, bar->y1, bar->x2, bar->y2, Bar_Red, platform::Container::kBoxFill);
  }
  Drop_Index = position;
}

void Thumbnail_Drag::Thumbnail_Drag_Test(std::int32_t button, std::int32_t, float x, float y) {
  Picture_List& list = list_;
  if (list.Loop_Running() || !Past_Margin(x, y)) return;
  // Tests the press point and not the present one, since the pointer has already travelled the
  // margin and may be over a neighbouring cell.
  const std::int32_t i = view_.Return_Thumbnail_Hit(Round_Long(list.Mouse_Down_X),
                                                    Round_Long(list.Mouse_Down_Y), false);
  // A left drag from an unselected picture takes that picture alone, while one from a selected
  // picture takes the whole selection. With 2 and 4 selected, pressing 4 drags both and pressing 5
  // drags just 5. A right drag keeps an existing selection wherever it was pressed.
  if (button == Left_Button && (i < 1 || list.Return_Selected_Position(i) == 0)) {
    list.Clear_Selection();
  }
  if (list.Selected_Count == 0 && i >= 1) {
    list.Set_Index_Selected(i, true);
    host_.Draw_Thumbnail_Frame(i, true);
    host_.Set_Current_Picture(i);
    list.Tooltip_Index = 0;
    host_.Update_Picture_Status();
  }
  platform::PictureBox& box = parts_.Thumbnail_Picture;
  box.set_ToolTipText("");
  if (button == Left_Button) {
    // Has to be set before the drag begins: Begin_Data_Drag returns when the drag is over, and the
    // drop handler reads the source in the meantime.
    list.Drag_Source = From_Thumbnails;
    Begin_Data_Drag();
  } else if (button == Right_Button) {
    list.Drag_Source = From_Thumbnails;
    // x and y are box points, so the offsets of box and frame are added to bring the label under
    // the pointer before its drag begins.
    parts_.Drag_Label.Move(parts_.Picture_Frame.Left() + box.Left() + x,
                           parts_.Picture_Frame.Top() + box.Top() + y);
    parts_.Drag_Label.Drag(platform::vbBeginDrag);
  }
}

void Thumbnail_Drag::Picture_OLE_Start_Drag(platform::DataObject& data, int& allowed_effects) {
  Picture_List& list = list_;
  // Only the box's own drags start here: whatever raised it, the drag is of the thumbnails.
  list.Drag_Source = From_Thumbnails;
  data.Clear();
  data.Files().Clear();
  for (std::int32_t k = 1; k <= list.Selected_Count; ++k) {
    data.Files().Add(list.Picture_Records[list.Selected_Indexes[k]].Full_Path());
  }
  // Announces the file format without a value; the paths themselves are those added to Files()
  // above.
  data.SetData(std::nullopt, platform::vbCFFiles);
  allowed_effects = platform::vbDropEffectCopy;
}

void Thumbnail_Drag::Picture_OLE_Give_Feedback(int effect, bool& default_cursors) {
  // The scroll bit can accompany another effect, so it is masked out and copy with scroll still
  // gets the picture pointer. The test for no effect uses the unmasked value, which leaves scroll
  // alone to the default cursors.
  const int without_scroll = effect & ~platform::vbDropEffectScroll;
  if (effect == platform::vbDropEffectNone) {
    default_cursors = false;
    platform::Screen::set_MousePointer(platform::vbNoDrop);
  } else if (without_scroll == platform::vbDropEffectCopy ||
             without_scroll == platform::vbDropEffectMove) {
    default_cursors = false;
    platform::Screen::set_MouseIcon(Drag_Picture_Pointer());
    platform::Screen::set_MousePointer(platform::vbCustom);
  } else {
    default_cursors = true;
  }
}

// Runs at the source when its drag ends, also when the drop went to another program or was
// cancelled and no drop handler here ran. It also takes back the pointer set by the feedback
// handler.
void Thumbnail_Drag::Picture_OLE_Complete_Drag() {
  list_.Reset_Drag_State();
  platform::Screen::set_MousePointer(platform::vbDefault);
}

void Thumbnail_Drag::Picture_OLE_Drag_Over(float x, float y, int state) {
  Show_Drop_Marker(state == platform::vbLeave ? -1 : Hit_With_Extra(x, y));
}

void Thumbnail_Drag::Picture_Drag_Over(float x, float y, int state) {
  // Files from the grid are appended and have no insertion place, so just a drag of thumbnails
  // moves the bar here.
  if (list_.Drag_Source != From_Thumbnails) return;
  Show_Drop_Marker(state == platform::vbLeave ? -1 : Hit_With_Extra(x, y));
}

void Thumbnail_Drag::Picture_Drag_Drop() {
  Picture_List& list = list_;
  if (!list.Loop_Running()) {
    host_.Stop_Slide_Show();
    if (list.Drag_Source == From_File_Grid) {
      list.Pick_Selected_Files(true, false);
    } else if (list.Drag_Source == From_Thumbnails) {
      Move_Selected_Pictures();
    }
  }
  // Reset even when a running loop refused the drop, so that the next drop does not find an old
  // source.
  list.Reset_Drag_State();
}

void Thumbnail_Drag::Picture_OLE_Drag_Drop(platform::DataObject& data) {
  Picture_List& list = list_;
  if (!list.Loop_Running()) {
    host_.Stop_Slide_Show();
    if (list.Drag_Source == From_Thumbnails) {
      Move_Selected_Pictures();
    } else if (list.Drag_Source == 0) {
      std::vector<std::string> paths;
      try {
        paths = data.Files().names();
      } catch (...) {
        // A drop without a readable file list appends nothing.
      }
      const std::vector<Pick_Entry> entries = Dropped_File_Entries(paths);
      // The order of the conditions matters: Pick_Pictures does the appending, so testing
      // Slide_Show_File first would append nothing to a list without a file.
      if (!entries.empty() && list.Pick_Pictures(entries, true, false) &&
          !list.Slide_Show_File.empty()) {
        list.Slide_Show_Modified = true;
      }
    }
  }
  list.Reset_Drag_State();
}

std::int32_t Thumbnail_Drag::Move_Selected_Pictures() {
  Picture_List& list = list_;
  std::vector<std::int32_t> new_index;
  // The korvo:: qualifier is needed because the member of the same name hides the free function.
  // The call fills new_index, which gives the new index for each old one.
  const std::int32_t moved = korvo::Move_Selected_Pictures(list, Drop_Index, &new_index);
  if (moved == 0) return 0;
  // The current picture and the caption's picture are named by index: they follow their
  // records, so that camera information and the histogram still describe the picture shown.
  const auto follow = [&new_index](std::int32_t index) {
    // With three pictures and the third moved to the front, index 3 becomes 1 and index 1 becomes
    // 2. An index outside the table, such as 0 for none, is returned unchanged.
    return index >= 1 && index < static_cast<std::int32_t>(new_index.size()) ? new_index[index]
                                                                              : index;
  };
  // Current_Picture is a reference, so this changes the main window's own variable.
  parts_.Current_Picture = follow(parts_.Current_Picture);
  list.Tooltip_Index = follow(list.Tooltip_Index);
  if (!list.Slide_Show_File.empty()) list.Slide_Show_Modified = true;
  host_.Refresh_Thumbnails();
  return moved;
}

void Thumbnail_Drag::Grid_DblClick() {
  Picture_List& list = list_;
  if (list.Loop_Running() || host_.Explorer().ExplorerGridMode() != 0) return;
  zanGrid& grid = parts_.Picture_Path_zanGrid;
  // The row comes from the last mouse press and is converted to the numbering that CellValue is
  // read with; the check below drops a double-click that hit no row.
  const std::int32_t r = grid.Return_Domain_Row(grid.ReturnRowMouseDown(), 0);
  if (r < 1 || r > grid.Rows()) return;
  Pick_Entry entry;
  // Relies on the grid's column order: 5 holds the path, 3 the date and 4 the size.
  entry.Pick_Path = platform::rt::CStr(grid.CellValue(5, r));
  entry.Pick_File_Date = platform::rt::CDbl(grid.CellValue(3, r));
  entry.Pick_File_Size = platform::rt::CLng(grid.CellValue(4, r));
  list.Pick_Pictures({entry}, true, false);
}

void Thumbnail_Drag::Grid_MouseDown(int button, float x, float y) {
  // Other buttons leave the recorded press untouched.
  if (button != Left_Button && button != Right_Button) return;
  Picture_List& list = list_;
  list.Mouse_Down_Button = button;
  list.Mouse_Down_X = x;
  list.Mouse_Down_Y = y;
}

void Thumbnail_Drag::Grid_MouseMove(int button, int shift, float x, float y) {
  Picture_List& list = list_;
  // The held button must be the one whose press was recorded, otherwise the distance would be
  // measured from another button's press.
  if (button == 0 || button != list.Mouse_Down_Button || list.Loop_Running() ||
      !Past_Margin(x, y)) {
    return;
  }
  zanGrid& grid = parts_.Picture_Path_zanGrid;
  const std::int32_t s = grid.SelectedRowsCount();
  const std::int32_t r = grid.ReturnRowHit(list.Mouse_Down_Y);
  if (shift != 0) {
    grid.SelectRowClick(button, shift, r);
    // A press on a row outside the selection selects that row alone; a press on a selected row
    // keeps the block, so several files can be dragged together.
    host_.Update_File_Status();
  } else if ((!grid.SelectedRowTest(r) || s == 0) && r >= 1 && r <= grid.Rows()) {
    grid.SelectedRowsClear();
    grid.set_SelectRow(grid.Return_Domain_Row(r, 0));
    host_.Update_File_Status();
  }
  // The grid lies in the file frame and that in the picture frame, so three offsets are added:
  // grid 100, file frame 200, picture frame 1000 and x 50 give 1350.
  parts_.Drag_Label.Move(grid.Left() + parts_.File_Frame.Left() + parts_.Picture_Frame.Left() + x,
                         grid.Top() + parts_.File_Frame.Top() + parts_.Picture_Frame.Top() + y);
  parts_.Drag_Label.Drag(platform::vbBeginDrag);
  list.Drag_Source = From_File_Grid;
}

}  // namespace korvo
