// Fakes for the page drawing and printing tests: the printer's measurements with a font list
// that holds "Times New Roman" (the test machine may lack the face), and the window's page
// option readers answering what the test sets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/printer.h"
#include "print/album.h"
#include "print/page_geometry.h"
#include "print/page_template.h"
#include "print/preview_render.h"

namespace korvo::test {

struct Listed_Fonts : Printer_Page_Metrics {
  explicit Listed_Fonts(platform::Printer& printer) : Printer_Page_Metrics(printer) {}
  std::int32_t FontCount() override { return 2; }
  std::string Fonts(std::int32_t index) override {
    return index == 0 ? "Arial" : "Times New Roman";
  }
};

struct Fake_Page_Options : Preview_Page_Options {
  std::int32_t edit_mode = 1, binding_side = 0, header_position = 0, caption_position = 0;
  std::array<std::string, 6> texts;
  std::int32_t Return_Edit_Mode() override { return edit_mode; }
  std::int32_t Return_Page_Binding_Side(std::int32_t) override { return binding_side; }
  std::int32_t Return_Header_Footer_Position() override { return header_position; }
  std::int32_t Return_Caption_Position() override { return caption_position; }
  bool Header_Footer_Texts(std::int32_t, std::array<std::string, 6>& out) override {
    out = texts;
    return true;
  }
  std::string File_Data_Caption(std::int32_t key) override { return "P" + std::to_string(key); }
};

// A page of the columns x rows grid holding the keys in slot order (the rest empty).
inline Album_Page Grid_Page(std::int32_t columns, std::int32_t rows,
                            const std::vector<std::int32_t>& keys,
                            std::int32_t orientation = platform::vbPRORPortrait) {
  Album_Page page;
  Page_Template grid;
  Build_Grid_Template(grid, columns, rows);
  page.Cells = grid.Cells;
  page.Slots.assign(page.Cells.size(), Page_Slot{});
  for (std::size_t i = 0; i < keys.size() && i < page.Slots.size(); ++i) {
    page.Slots[i].Picture_Key = keys[i];
  }
  page.Orientation = orientation;
  return page;
}

}  // namespace korvo::test
