// Flowing pictures into pages: a whole new album from the held pictures, or one page given a
// new template with its pictures and those after it moved along.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/prompter.h"
#include "print/page_operations.h"

namespace korvo {

bool Album_Operations::Apply_Template_To_All_Pages(std::int32_t template_position) {
  if (!Is_Catalogue_Position(state_.Catalogue, template_position)) {
    controls_.Set_Layout_Order_Panel_Visible(false);
    return false;
  }
  const Page_Template& chosen = state_.Catalogue[static_cast<std::size_t>(template_position - 1)];
  const std::int32_t cells = chosen.Cell_Count();
  if (cells < 1) return false;
  // Stored before the checks below, so it changes even when no picture is held or the album would
  // grow too long and the pages stay as they were.
  album_.Reflow_Cell_Count = cells;
  // The smaller of the count and the list's size, so the key lookup below cannot run past the
  // list.
  const std::int32_t held = std::min<std::int32_t>(
      state_.Held_Picture_Count, static_cast<std::int32_t>(state_.Held_Picture_Keys.size()));
  if (held < 1) {
    controls_.Set_Layout_Order_Panel_Visible(true);
    return false;
  }
  const bool series = controls_.Gamma_Series_Checked();
  const std::int32_t copies = std::max(series ? album_.Series_Count : album_.Repeat_Count, 1);
  const float range = album_.Series_Maximum_Gamma - album_.Series_Minimum_Gamma;
  // Rounds up: 5 pictures in 3 copies on 4 cells give (15 + 3) / 4 = 4 pages, the last with one
  // empty cell. The 64-bit product cannot overflow before the limit is tested.
  const std::int64_t page_count =
      (static_cast<std::int64_t>(held) * copies + cells - 1) / cells;
  if (page_count > Maximum_Album_Pages) {
    platform::MsgBox(Too_Many_Pages_Message, platform::vbExclamation);
    return false;
  }

  std::vector<Album_Page> pages(static_cast<std::size_t>(page_count),
                                Page_From_Template(chosen));
  std::int32_t key_number = 1;
  std::int32_t copy = 1;
  for (Album_Page& page : pages) {
    for (Page_Slot& slot : page.Slots) {
      if (key_number > held) continue;  // stays empty
      slot.Picture_Key = state_.Held_Picture_Keys[static_cast<std::size_t>(key_number - 1)];
      if (series && copies > 1) {
        // Spreads the copies evenly with both ends included: from 0.8 to 1.2 in 5 copies, the
        // third gets 0.8 + 0.4 * 2 / 4 = 1.0. A single copy would divide by zero and takes the
        // minimum instead.
        slot.Gamma = album_.Series_Minimum_Gamma +
                     range * static_cast<float>(copy - 1) / static_cast<float>(copies - 1);
      } else if (series) {
        slot.Gamma = album_.Series_Minimum_Gamma;
      }
      // All copies of a picture fill neighbouring slots before the next key is taken.
      if (++copy > copies) {
        copy = 1;
        ++key_number;
      }
    }
  }
  album_.Pages = std::move(pages);
  album_.Mark_Anchor = -1;
  controls_.Set_Print_Pages_Tooltip(Print_All_Pages_Tooltip);
  controls_.Set_Layout_Order_Panel_Visible(true);
  return true;
}

// An empty page or one whose picture count equals the cell count changes alone; otherwise its
// pictures and those of all later pages are dealt out again in order.
bool Album_Operations::Apply_Template_To_Page(std::int32_t page, std::int32_t template_position) {
  if (!album_.Has_Page(page) || !Is_Catalogue_Position(state_.Catalogue, template_position)) {
    return false;
  }
  const Page_Template& chosen = state_.Catalogue[static_cast<std::size_t>(template_position - 1)];
  const std::int32_t cells = chosen.Cell_Count();
  if (cells < 1) return false;

  // Whole slots travel: key, turns and gamma go with the picture.
  std::vector<Page_Slot> work;
  auto gather = [&work](const Album_Page& from) {
    for (const Page_Slot& slot : from.Slots) {
      if (slot.Picture_Key > 0) work.push_back(slot);
    }
  };
  gather(album_.Page(page));
  const std::int32_t on_page = static_cast<std::int32_t>(work.size());
  if (on_page != 0 && on_page != cells) {
    for (std::int32_t later = page + 1; later <= album_.Page_Count(); ++later) {
      gather(album_.Page(later));
    }
  }
  // Makes room for the overflow with a copy of the page in its old layout, placed right after it.
  // With 4 pictures and a 3-cell template, the fourth goes to that copy and later pictures follow.
  if (on_page > cells) album_.Pages.insert(album_.Pages.begin() + page, album_.Page(page));

  // Taken after the insertion, which may move the pages in memory and leave an earlier reference
  // dangling.
  Album_Page& target = album_.Page(page);
  target.Template_ID = chosen.ID;
  target.Template_Kind = chosen.Kind;
  target.Cells = chosen.Cells;
  target.Orientation = chosen.Orientation;
  target.Slots.assign(static_cast<std::size_t>(cells), Page_Slot{});
  if (on_page == 0) return true;
  if (on_page == cells) {
    std::copy(work.begin(), work.end(), target.Slots.begin());
    return true;
  }
  std::size_t next = 0;
  for (std::int32_t p = page; p <= album_.Page_Count(); ++p) {
    Album_Page& filled = album_.Page(p);
    // Cleared before refilling, since every picture here is already in work and would otherwise
    // appear twice.
    std::fill(filled.Slots.begin(), filled.Slots.end(), Page_Slot{});
    for (Page_Slot& slot : filled.Slots) {
      if (next == work.size()) break;
      slot = work[next++];
    }
    if (next == work.size()) {
      // Page p took the last picture, so the pages after it have nothing left to hold and are
      // dropped.
      album_.Pages.resize(static_cast<std::size_t>(p));
      break;
    }
  }
  return true;
}

void Album_Operations::Apply_Selected_Template() {
  const std::int32_t position = controls_.Return_Selected_Template();
  if (!Is_Catalogue_Position(state_.Catalogue, position)) return;
  const bool all_pages = controls_.Test_Apply_To_All();
  if (all_pages) {
    Apply_Template_To_All_Pages(position);
  } else {
    Apply_Template_To_Page(album_.Current_Page, position);
  }
  controls_.Update_Page_Label(all_pages);
  // A reflow of the whole album can leave fewer pages than the current page's number.
  if (album_.Has_Page(album_.Current_Page)) {
    controls_.Show_Orientation(album_.Page(album_.Current_Page).Orientation);
  }
  controls_.Place_Preview_Controls();
}

}  // namespace korvo
