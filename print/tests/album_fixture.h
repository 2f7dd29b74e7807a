// The album tests' fixture: the window state, the album operations over fakes of the print
// window's parts and the editing view, and the editing windows' test host in place of the
// main window.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/testing/fake_zoom.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/forms_gtest.h"
#include "print/page_operations.h"
#include "print/testing/print_fakes.h"

namespace korvo::test {

inline constexpr std::int32_t One_Cell = 1;    // "1L"
inline constexpr std::int32_t Four_Cells = 7;  // "4L-2Cx2R"
inline constexpr std::int32_t Six_Cells = 8;   // "6L-3Cx2R"

class Album_Fixture : public platform::test::FormsTest {
 protected:
  testing::Window_Test_Host program{env().temp_dir()};
  Print_Window_State state;
  Album& album = state.Current_Album;
  Fake_Print_Controls controls{album};
  Fake_Film_Strip strip;
  Fake_Shape_Selection selection;
  Fake_Zoom zoom;
  Album_Operations operations{state, controls, strip, selection, program.form, zoom};

  void Hold(const std::vector<std::int32_t>& keys) {
    state.Held_Picture_Keys = keys;
    state.Held_Picture_Count = static_cast<std::int32_t>(keys.size());
  }
  // Holds the keys 1, 2, ... and flows them into that many full pages of the template.
  void Make_Full_Pages(std::int32_t template_position, std::int32_t pages) {
    const std::int32_t cells =
        state.Catalogue[static_cast<std::size_t>(template_position - 1)].Cell_Count();
    std::vector<std::int32_t> keys;
    for (std::int32_t k = 1; k <= cells * pages; ++k) keys.push_back(k);
    Hold(keys);
    ASSERT_TRUE(operations.Apply_Template_To_All_Pages(template_position));
  }
  // Makes the page current, drawn in an area of that size, in template-edit mode.
  Album_Page& Edit_Cells_Of(std::int32_t page, float area_width, float area_height) {
    album.Current_Page = page;
    Album_Page& edited = album.Page(page);
    edited.Area_Width = area_width;
    edited.Area_Height = area_height;
    controls.edit_mode = 2;
    return edited;
  }
};

}  // namespace korvo::test
