/*
 * Changes the print window's album and the data around it: the held pictures, the pages, their
 * marks and the template catalogue. Pages and catalogue positions count from 1, so each operation
 * checks its range first and subtracts 1 when it indexes. Inserting builds a page from a catalogue
 * template, and saving a page adds a template to that same catalogue. Cutting goes through
 * copying, and pasting takes its page from the clipboard they fill.
 */
#include "print/page_operations.h"

#include <algorithm>

#include "platform/core/clock.h"

namespace korvo {

void Album_Operations::Append_Picture_Keys(std::vector<std::int32_t>& keys, std::int32_t count,
                                           std::int32_t insert_index) {
  // Also keeps a negative count from becoming a huge unsigned number in the cast below.
  if (count < 1) return;
  const std::size_t taken = std::min(keys.size(), static_cast<std::size_t>(count));
  if (insert_index < 1) insert_index = state_.Held_Picture_Count + 1;
  state_.Updating_Controls = true;
  film_strip_.set_AutoPaint(false);
  // Goes backwards because every button is inserted at the same index: for keys 7, 8, 9 at
  // position 3, 9 goes in first and is pushed along by 8 and then 7, which leaves the given order.
  for (std::size_t i = taken; i-- > 0;) {
    const std::int32_t key = keys[i];
    // Entries before i are still as the caller gave them, so of two equal keys the later is set to
    // 0 and the earlier is added.
    const bool given_before = std::find(keys.begin(), keys.begin() + static_cast<long>(i), key) !=
                              keys.begin() + static_cast<long>(i);
    if (state_.Holds_Picture(key) || given_before) keys[i] = 0;
    if (keys[i] <= 0) continue;
    film_strip_.Add_Button(key, main_window_.Return_Picture_Path(key),
                           main_window_.Return_Thumbnail_Picture(key, 0), insert_index);
  }
  film_strip_.set_AutoPaint(true);
  std::vector<std::int32_t> ids;
  // The held keys are taken from the strip itself, so the state follows its actual order.
  state_.Held_Picture_Count = film_strip_.Get_ID_List(ids);
  state_.Held_Picture_Keys = state_.Held_Picture_Count > 0 ? ids : std::vector<std::int32_t>{};
  state_.Updating_Controls = false;
  if (state_.Held_Picture_Count > 0) {
    main_window_.Set_Form_Enabled_Pictures_Locked(true, true, state_.Held_Picture_Keys,
                                                  Print_Window_Lock_Bits);
  }
}

Album_Page Album_Operations::Page_From_Template(const Page_Template& page_template) const {
  Album_Page page;
  page.Template_ID = page_template.ID;
  page.Template_Kind = page_template.Kind;
  page.Orientation = page_template.Orientation;
  page.Cells = page_template.Cells;
  // One empty slot per cell, so that slots and cells match in number from the start.
  page.Slots.assign(page_template.Cells.size(), Page_Slot{});
  page.Layout_Order = controls_.Return_Layout_Order_Setting();
  page.Optimize_Rotation = controls_.Return_Optimize_Rotation_Setting();
  return page;
}

bool Album_Operations::Insert_Album_Page(std::int32_t page) {
  const std::int32_t position = controls_.Return_Selected_Template();
  if (page < 1 || page > album_.Page_Count() + 1) return false;
  if (!Is_Catalogue_Position(state_.Catalogue, position)) return false;
  // Page_Count + 1 gives the end position, so the new page is appended.
  album_.Pages.insert(album_.Pages.begin() + (page - 1),
                      Page_From_Template(state_.Catalogue[static_cast<std::size_t>(position - 1)]));
  return true;
}

bool Album_Operations::Copy_Album_Page() {
  if (album_.Page_Count() < 2 || !album_.Has_Page(album_.Current_Page)) return false;
  album_.Page_Clipboard = album_.Page(album_.Current_Page);
  return true;
}

bool Album_Operations::Cut_Album_Page() {
  // The copy's checks also protect the erase: the current page exists, and at least one page
  // remains.
  if (!Copy_Album_Page()) return false;
  album_.Pages.erase(album_.Pages.begin() + (album_.Current_Page - 1));
  return true;
}

bool Album_Operations::Paste_Album_Page(std::int32_t page) {
  if (page < 1 || page > album_.Page_Count() + 1) return false;
  // A clipboard page without slots counts as empty.
  if (album_.Page_Clipboard.Slot_Count() < 1) return false;
  album_.Pages.insert(album_.Pages.begin() + (page - 1), album_.Page_Clipboard);
  return true;
}

// Changes the marks by the shift value, then recounts them to set the anchor and tooltip. Shift
// values other than 0, 1 and 2 change no mark but still go through the recount.
void Album_Operations::Mark_Pages(std::int32_t button, std::int32_t shift) {
  if (button != 1 || !album_.Has_Page(album_.Current_Page)) return;
  const std::int32_t current = album_.Current_Page;
  if (shift == 0) {
    for (Album_Page& page : album_.Pages) page.Selected = false;
    album_.Page(current).Selected = true;
  } else if (shift == 1) {
    if (album_.Has_Page(album_.Mark_Anchor)) {
      // The current page may lie before the anchor: anchor 5 and current page 2 mark pages 2 to 5
      // and clear the rest.
      const std::int32_t first = std::min(album_.Mark_Anchor, current);
      const std::int32_t last = std::max(album_.Mark_Anchor, current);
      for (std::int32_t p = 1; p <= album_.Page_Count(); ++p) {
        album_.Page(p).Selected = p >= first && p <= last;
      }
    }
    album_.Page(current).Selected = true;
  } else if (shift == 2) {
    album_.Page(current).Selected = !album_.Page(current).Selected;
  }
  std::int32_t marked = 0;
  std::int32_t marked_page = -1;
  for (std::int32_t p = 1; p <= album_.Page_Count(); ++p) {
    if (!album_.Page(p).Selected) continue;
    ++marked;
    marked_page = p;
  }
  // With several marks the anchor stays, so a range can be drawn again from the same page: from
  // anchor 2, Shift on page 5 marks 2 to 5, and Shift on page 3 then marks 2 to 3.
  if (marked == 0) album_.Mark_Anchor = -1;
  if (marked == 1) album_.Mark_Anchor = marked_page;
  controls_.Set_Print_Pages_Tooltip(marked == 0 ? Print_All_Pages_Tooltip
                                                : Print_Selected_Pages_Tooltip);
  controls_.Update_Page_Label(false);
}

bool Album_Operations::Save_Page_As_Custom_Template(std::int32_t page) {
  if (!album_.Has_Page(page)) return false;
  const Album_Page& source = album_.Page(page);
  Page_Template custom;
  custom.ID = New_Custom_Template_ID(state_.Catalogue, album_.Pages,
                                     platform::current_clock().Now());
  custom.Kind = Template_Custom;
  custom.Orientation = source.Orientation;
  custom.Cells = source.Cells;
  // Renumbers the template's own copy of the cells; the album page keeps its numbering.
  Number_Cells_In_Order(custom.Cells);
  state_.Catalogue.push_back(std::move(custom));
  state_.Custom_Templates_Changed = true;
  return true;
}

}  // namespace korvo
