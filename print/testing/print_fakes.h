// Fakes of the print window's parts for the album tests: controls whose readers answer what
// the test sets and whose display routines record their calls, a film strip of ids, and a
// shape selection with a box the test sets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "print/album.h"
#include "print/print_window_parts.h"

namespace korvo::test {

// Readers answer from fields the test sets. Four display routines go into calls in order; the
// panel's visibility and the tooltip keep just their last value, so their place in the order is
// not recorded.
struct Fake_Print_Controls : Print_Window_Controls {
  explicit Fake_Print_Controls(Album& album) : album(album) {}

  // Held by reference, so the album has to outlive the fake; Update_Page_Label changes its current
  // page.
  Album& album;
  std::int32_t selected_template = -1;
  std::int32_t layout_order = Layout_LRTB;
  std::int32_t optimize_rotation = 90;
  bool apply_to_all = true;
  std::int32_t edit_mode = 1;
  bool gamma_series = false;

  std::vector<std::string> calls;  // display calls, in order
  std::string print_tooltip;
  bool layout_panel_visible = false;

  std::int32_t Return_Selected_Template() override { return selected_template; }
  std::int32_t Return_Layout_Order_Setting() override { return layout_order; }
  std::int32_t Return_Optimize_Rotation_Setting() override { return optimize_rotation; }
  bool Test_Apply_To_All() override { return apply_to_all; }
  std::int32_t Return_Edit_Mode() override { return edit_mode; }
  bool Gamma_Series_Checked() override { return gamma_series; }
  // As the window's page label does: going to page 1 is its business.
  void Update_Page_Label(bool go_to_first_page) override {
    // An album without pages keeps its current page, since there is no page 1 to go to; the call
    // is recorded either way.
    if (go_to_first_page && album.Page_Count() > 0) album.Current_Page = 1;
    calls.push_back(go_to_first_page ? "Update_Page_Label first" : "Update_Page_Label");
  }
  void Show_Orientation(std::int32_t orientation) override {
    calls.push_back("Show_Orientation " + std::to_string(orientation));
  }
  void Place_Preview_Controls() override { calls.push_back("Place_Preview_Controls"); }
  void Set_Layout_Order_Panel_Visible(bool visible) override { layout_panel_visible = visible; }
  void Set_Print_Pages_Tooltip(std::string_view tooltip) override {
    print_tooltip = std::string(tooltip);
  }
  void Update_Custom_Count_Entry() override { calls.push_back("Update_Custom_Count_Entry"); }
};

struct Fake_Film_Strip : Print_Film_Strip {
  struct Button {
    std::int32_t id;
    std::string tooltip;
    Pinned_Bitmap picture;
  };
  std::vector<Button> buttons;
  bool auto_paint = true;
  // Set by Add_Button and reset by no member, so a single button added with painting on still
  // shows at the end of a test.
  bool added_while_painting = false;

  void Add_Button(std::int32_t id, std::string_view tooltip, const Pinned_Bitmap& picture,
                  std::int32_t index) override {
    if (auto_paint) added_while_painting = true;
    Button button{id, std::string(tooltip), picture};
    // Positions count from 1: with two buttons, index 2 inserts before the second, while 0 or 3
    // appends. The lower bound keeps 0 from reaching begin() - 1.
    if (index >= 1 && static_cast<std::size_t>(index) <= buttons.size()) {
      buttons.insert(buttons.begin() + (index - 1), button);
    } else {
      buttons.push_back(button);
    }
  }
  std::int32_t Get_ID_List(std::vector<std::int32_t>& ids) override {
    // Returns before ids is cleared, so the caller's list keeps its old contents when the strip is
    // empty.
    if (buttons.empty()) return 0;
    ids.clear();
    for (const Button& button : buttons) ids.push_back(button.id);
    return static_cast<std::int32_t>(ids.size());
  }
  void set_AutoPaint(bool on) override { auto_paint = on; }
  void Clear_Buttons() override { buttons.clear(); }
  // For checks in tests: unlike Get_ID_List, it gives an empty list for an empty strip.
  std::vector<std::int32_t> Ids() const {
    std::vector<std::int32_t> ids;
    for (const Button& button : buttons) ids.push_back(button.id);
    return ids;
  }
};

struct Fake_Shape_Selection : Print_Shape_Selection {
  std::int32_t id = 0;
  float left = 0, top = 0, right = 0, bottom = 0;
  int cleared = 0;

  std::int32_t SelectionID() override { return id; }
  void set_SelectionID(std::int32_t new_id) override { id = new_id; }
  void GetSelectionBoundingBox(float& l, float& t, float& r, float& b) override {
    l = left;
    t = top;
    r = right;
    b = bottom;
  }
  // Counts the calls whatever the flag says. The id goes back to 0, as for a new shape, but the
  // box keeps its values.
  void ClearSelection(bool) override {
    id = 0;
    ++cleared;
  }
};

// The picture keys of a page's slots, in slot order (empty slots as -1).
inline std::vector<std::int32_t> Slot_Keys(const Album_Page& page) {
  std::vector<std::int32_t> keys;
  for (const Page_Slot& slot : page.Slots) keys.push_back(slot.Picture_Key);
  return keys;
}

}  // namespace korvo::test
