// Editing a page's own cells from the shape drawn in the preview. An edited page carries an
// id that no catalogue template has, so that an album file written afterwards keeps the
// edited cells instead of taking a template's cells back when it is read.
#include "platform/core/clock.h"
#include "print/page_operations.h"

namespace korvo {

void Album_Operations::Give_Page_Own_ID(Album_Page& page) const {
  const bool own_id = page.Template_Kind == Template_Custom &&
                      Find_Template(state_.Catalogue, page.Template_ID) == 0;
  if (own_id) return;
  page.Template_ID = New_Custom_Template_ID(state_.Catalogue, album_.Pages,
                                            platform::current_clock().Now());
  page.Template_Kind = Template_Custom;
}

bool Album_Operations::Current_Page_Editable() const {
  return controls_.Return_Edit_Mode() == 2 && album_.Has_Page(album_.Current_Page);
}

void Album_Operations::Set_Cell_From_Selection() {
  if (!Current_Page_Editable()) return;
  Album_Page& page = album_.Page(album_.Current_Page);
  if (!(page.Area_Width > 0) || !(page.Area_Height > 0)) return;
  std::int32_t id = selection_.SelectionID();
  if (id < 0 || id > page.Slot_Count()) return;

  Give_Page_Own_ID(page);
  if (id == 0) {
    page.Cells.emplace_back();
    page.Slots.emplace_back();
    id = page.Slot_Count();
    selection_.set_SelectionID(id);
  }
  float left = 0, top = 0, right = 0, bottom = 0;
  selection_.GetSelectionBoundingBox(left, top, right, bottom);
  Template_Cell& cell = page.Cells[static_cast<std::size_t>(id - 1)];
  cell.Left = (left - page.Area_Left - page.Cell_Gap / 2) / page.Area_Width;
  cell.Top = (top - page.Area_Top - page.Cell_Gap / 2) / page.Area_Height;
  cell.Width = (right - left + 1 + page.Cell_Gap) / page.Area_Width;
  cell.Height = (bottom - top + 1 + page.Cell_Gap) / page.Area_Height;
  cell.Preview_Left = left;
  cell.Preview_Top = top;
  cell.Preview_Width = right - left + 1;
  cell.Preview_Height = bottom - top + 1;
  Number_Cells_In_Order(page.Cells);
  preview_.Refresh();
}

void Album_Operations::Delete_Selected_Cell() {
  if (!Current_Page_Editable()) return;
  Album_Page& page = album_.Page(album_.Current_Page);
  const std::int32_t id = selection_.SelectionID();
  if (id <= page.Slot_Count()) {
    Give_Page_Own_ID(page);
    if (id > 0) {
      page.Cells.erase(page.Cells.begin() + (id - 1));
      page.Slots.erase(page.Slots.begin() + (id - 1));
      Number_Cells_In_Order(page.Cells);
    }
  }
  selection_.ClearSelection(false);
  preview_.Refresh();
}

}  // namespace korvo
