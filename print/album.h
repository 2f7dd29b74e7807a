// The album of the print window: its pages, each laid out from its own copy of a template's
// cells, with one picture place (slot) per cell, and the settings of the flow of pictures into
// pages. The operations that change it are in page_operations.h.
//
// Invariants the operations keep: a page's Slots and Cells have the same length, its slot
// count (a page of no cells has neither); slot k is shown in the cell that
// Find_Cell_By_Sequence finds for k under the page's layout order. Page numbers count from 1
// (page P is Pages[P - 1]); a picture key below 1 marks an empty slot (the operations write -1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "print/page_template.h"

namespace korvo {

inline constexpr std::int32_t Empty_Slot_Key = -1;

struct Page_Slot {
  std::int32_t Picture_Key = Empty_Slot_Key;
  std::int32_t Rotation = 0;            // degrees the person turned the picture by
  std::int32_t Optimized_Rotation = 0;  // the turn the picture was last drawn with
  float Gamma = 1.0f;                   // 1 leaves the picture unchanged
};

struct Album_Page {
  bool Selected = false;  // marked for printing
  // The page's content area and picture margin on the preview surface, written each time the
  // page is drawn; not above 0 until then.
  float Area_Left = 0, Area_Top = 0, Area_Width = 0, Area_Height = 0;
  float Cell_Gap = 0;
  std::vector<Page_Slot> Slots;
  std::vector<Template_Cell> Cells;
  std::string Template_ID;
  std::int32_t Template_Kind = Template_Built_In;
  std::int32_t Orientation = Orientation_Portrait;
  std::int32_t Layout_Order = Layout_LRTB;
  std::int32_t Optimize_Rotation = 0;  // 0, 90 or 270

  std::int32_t Slot_Count() const { return static_cast<std::int32_t>(Slots.size()); }
};

struct Album {
  std::vector<Album_Page> Pages;
  std::int32_t Current_Page = 0;  // the page shown, 1 .. Page_Count() once there are pages
  // Held by copy and cut; empty while it has no slots, as when the window object is made.
  Album_Page Page_Clipboard;
  std::int32_t Mark_Anchor = -1;  // the single marked page; -1 when no page is marked
  std::int32_t Repeat_Count = 1;  // copies of each picture in a flow without gamma series
  std::int32_t Series_Count = 0;  // copies of each picture in a gamma series
  float Series_Minimum_Gamma = 0.5f;
  float Series_Maximum_Gamma = 2.0f;
  std::int32_t Reflow_Cell_Count = 0;  // cells of the template last applied to all pages

  std::int32_t Page_Count() const { return static_cast<std::int32_t>(Pages.size()); }
  bool Has_Page(std::int32_t page) const { return page >= 1 && page <= Page_Count(); }
  // Page P (1 .. Page_Count()); the caller checks Has_Page first.
  Album_Page& Page(std::int32_t page) { return Pages[static_cast<std::size_t>(page - 1)]; }
  const Album_Page& Page(std::int32_t page) const {
    return Pages[static_cast<std::size_t>(page - 1)];
  }
};

}  // namespace korvo
