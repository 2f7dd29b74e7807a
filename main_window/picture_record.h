// The picture list's records: one Picture_Record per picked picture, found by its key, and the
// Pick_Entry items handed to a pick. Keys count from 1 and are never reused while the program
// runs, so a key another window holds never names a different picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "picture_ops/script_items.h"
#include "platform/core/file_content.h"
#include "platform/core/file_identity.h"
#include "platform/core/handles.h"

namespace korvo {

// Lock words: bits 0 to 7 are no locks; each window that holds a picture sets its own bits.
inline constexpr std::int32_t Lock_Retouch = 0x100;
inline constexpr std::int32_t Lock_Adjust = 0x200;
inline constexpr std::int32_t Lock_Wand = 0x400;
inline constexpr std::int32_t Lock_Zoom_View = 0x800;
inline constexpr std::int32_t Lock_Zoom_View_Viewing = 0x2000;
inline constexpr std::int32_t Lock_Print_Preview = static_cast<std::int32_t>(0xFFFF8000u);
// The lock bits any access refuses: the four editing windows.
inline constexpr std::int32_t Lock_Editing_Windows = 0xF00;
inline constexpr std::int32_t Lock_Any = static_cast<std::int32_t>(0xFFFFFF00u);

// Activity bits of the windows that report to the main window.
inline constexpr std::int32_t Active_Adjust = 2;
inline constexpr std::int32_t Active_Print_Preview = 4;
inline constexpr std::int32_t Active_Retouch = 8;
inline constexpr std::int32_t Active_Wand = 16;
inline constexpr std::int32_t Active_Zoom_View = 32;
inline constexpr std::int32_t Active_File_Chooser = static_cast<std::int32_t>(0xFFFF8000u);

struct Picture_Record {
  std::int32_t Picture_Key = 0;
  std::int32_t Image_Type = 0;          // 1 JPEG, 2 TIFF, 0 other
  std::string Picture_Folder;           // ends with "/"
  std::string Picture_File_Name;
  double Picture_File_Date = 0;         // the runtime's Date
  std::int32_t Picture_File_Size = 0;   // kilobytes
  std::int32_t Picture_Horz_Pixels = 0;
  std::int32_t Picture_Vert_Pixels = 0;
  std::int32_t Picture_Pixel_Depth = 0;
  std::int32_t Picture_Horz_Resolution = 0;
  std::int32_t Picture_Vert_Resolution = 0;
  // The working bitmap's reduction; the bitmap itself is in the list's cache, by key.
  std::int32_t Thumbnail_Scale_Divisor = 8;
  // The file's write time and length when its working bitmap was read (0 and 0: not known): a
  // bitmap read again from a file that differs is read as a pick of it would be.
  std::uint64_t Read_File_Time = 0;
  std::uint64_t Read_File_Bytes = 0;
  std::int32_t Picture_Rotate = 0;      // 0, 90, 180, 270
  std::int32_t Picture_Flip = 0;        // bits 1 and 2
  std::string Picture_Description;
  bool Description_Modified = false;
  std::string Camera_Summary;
  std::int32_t Picture_Lock = 0;
  // The file the record's name reached when a window took its hold, with its size and change
  // time then, and that name (Picture_List::Note_Held_File): what the window opened, which a
  // save over "its" file checks it still writes. Nothing while the name reached nothing; of no
  // meaning while no lock bit is set.
  std::optional<platform::File_Stamp> Held_File;
  std::string Held_File_Path;
  // What that file held then, so that a file under the name holding the same bytes (written
  // again in place or through a temporary file) is still taken as the one opened. Nothing
  // while it is not known yet: the process learns it when the file is read whole with that
  // stamp (platform::Known_Content), as the window's own read of the picture does.
  std::optional<platform::File_Content> Held_Content;
  float Picture_Interval_In_Seconds = 0;
  Script_Item_List Script_Items;        // items 1 .. Script_Item_Count
  std::int32_t Script_Item_Count = 0;
  bool Scripts_Modified = false;

  std::string Full_Path() const { return Picture_Folder + Picture_File_Name; }
};

struct Pick_Entry {
  std::string Pick_Path;
  double Pick_File_Date = 0;
  std::int32_t Pick_File_Size = 0;  // kilobytes
  std::int32_t Pick_Rotate = 0;
  float Pick_Interval_In_Seconds = 0;
};

}  // namespace korvo
