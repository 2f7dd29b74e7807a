// What the print window keeps for the whole run: one object, made at the window's first
// opening with the values below and never rebuilt. Opening the window creates its controls
// afresh and closing destroys them, but this object stays, so margins, repeat count, gamma
// series, header and footer settings, the page clipboard and the template catalogue keep the
// person's last choices for the next opening. Only the window placement and the custom
// templates outlive the run (they are written elsewhere).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/windows/anchor_layout.h"
#include "print/album.h"
#include "print/page_template.h"

namespace korvo {

// The date value 2.0 (1 January 1900, 00:00): a picture date range not set.
inline constexpr double No_Picture_Date = 2.0;
// The bits of a picture's lock word that the print window sets on every picture it holds.
inline constexpr std::int32_t Print_Window_Lock_Bits = static_cast<std::int32_t>(0xFFFF8000u);
// The largest album a flow of pictures may make; beyond it the flow is refused.
inline constexpr std::int64_t Maximum_Album_Pages = 100000;

struct Print_Window_State {
  // Builds the catalogue of the twenty built-in templates; the custom templates are appended
  // by whoever reads the custom-templates file.
  explicit Print_Window_State(std::string custom_template_file_path = "");

  // The held pictures, in film-strip order. Only the first Held_Picture_Count entries are
  // held: releasing the pictures sets the count to 0 and may leave the entries behind.
  std::vector<std::int32_t> Held_Picture_Keys;
  std::int32_t Held_Picture_Count = 0;
  double First_Picture_Date = No_Picture_Date;
  double Last_Picture_Date = No_Picture_Date;

  // Margins in inches; Page_Feed_Offset_From_Edge 0 the narrow edge, 1 the wide edge.
  float Page_Feed_Offset = 0.125f;
  std::int32_t Page_Feed_Offset_From_Edge = 0;
  float Additional_Margin = 0.125f;
  float Binding_Margin = 0.75f;
  float Picture_Margin = 0.125f;

  // Left, centre, right.
  std::array<std::int32_t, 3> Header_Content{};
  std::array<std::int32_t, 3> Footer_Content{};
  std::array<std::string, 3> Header_Text;
  std::array<std::string, 3> Footer_Text;
  // The Options menu's check marks (the gamma series, odd/even binding and exchange) by entry
  // number: the menus are made again at every load, the marks last from one opening to the next.
  std::map<std::int32_t, bool> Options_Checked;
  // Index in the file-data formula table (0 its "(none)" entry), -1 none; set at every load.
  std::int32_t File_Data_Formula_Index = -1;

  Template_Catalogue Catalogue;
  std::string Custom_Template_File_Path;
  std::string Album_File_Name;
  // The custom-templates file is written back at unload only when it was read whole (a
  // missing or empty file counts as whole), so templates that could not be read are never
  // erased. Changed: custom templates were added, renamed or deleted in this run.
  bool Custom_Templates_Read_Whole = true;
  bool Custom_Templates_Changed = false;
  bool Custom_Templates_Warning_Shown = false;

  bool Current_Page_Mode_Used = false;
  // Set while code changes panels and lists, so that their handlers do nothing.
  bool Updating_Controls = false;
  // The preview draws nothing unless both are set.
  bool Preview_Ready = false;
  bool Preview_Refresh_Enabled = true;

  // The slot being dragged in the preview and where the drag started; -1 none.
  std::int32_t Drag_Slot = -1;
  std::int32_t Drag_Start_X = -1;
  std::int32_t Drag_Start_Y = -1;

  // Set at every load.
  std::int32_t Design_Form_Width = 0;
  std::int32_t Design_Form_Height = 0;
  std::int32_t Design_Twips_Per_Pixel = 0;
  bool Anchors_Registered = false;
  std::vector<Anchor_Group> Anchor_List;
  std::int32_t Last_Form_Width = 0;
  std::int32_t Last_Form_Height = 0;

  Album Current_Album;

  // True when the key is among the first Held_Picture_Count held keys.
  bool Holds_Picture(std::int32_t key) const;
};

}  // namespace korvo
