/*
 * Turns a bitmap from one of three sources into a new file: the clipboard, a selected grayscale
 * picture converted to RGB, or a blank picture of a typed size. All three go through
 * Save_New_Picture_File, which asks for a name, writes the file and then refreshes the picture
 * list. That method only borrows the bitmap; each source deletes its own after the call, whether
 * or not a file was written. A cancelled chooser or a failed write comes back as false.
 */
#include "main_window/saving/new_picture_files.h"

#include <array>
#include <charconv>
#include <limits>
#include <vector>

#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "foundation/snapshot_names.h"
#include "foundation/text_scan.h"
#include "main_window/file_chooser/file_dialogs.h"
#include "main_window/saving/picture_saver.h"
#include "main_window/saving/safe_picture_write.h"
#include "picture_ops/wrappers.h"
#include "platform/core/prompter.h"
#include "platform/core/write_gate.h"

namespace korvo {

namespace {

// Strips blanks only, not tabs, so " 640 " gives "640". Text of nothing but blanks gives an empty
// string, caught early because substr would throw on that position.
std::string Trim_Blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A side of at least 1 within a Long; digits only.
bool Read_Side(const std::string& text, std::int32_t& side) {
  if (!Is_All_Digits(text)) return false;
  // Read as 64 bits so that 3000000000 is parsed and then refused by the range check; a number too
  // long even for that sets error.
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (value < 1 || value > std::numeric_limits<std::int32_t>::max()) return false;
  side = static_cast<std::int32_t>(value);
  return true;
}

constexpr std::array<std::int32_t, 1> No_Item_Types{0};

}  // namespace

bool Parse_Empty_Image_Size(const std::string& answer, std::int32_t& width,
                            std::int32_t& height) {
  // The position counts from 1, with less than 1 meaning no separator. For "640, 480" it is 4, so
  // the left part is the first three characters and the right part " 480", trimmed before reading.
  const std::int64_t separator = Find_Char_In_Set(answer, ",;/ ", 1);
  if (separator < 1) return false;
  const auto at = static_cast<std::size_t>(separator - 1);
  std::int32_t w = 0, h = 0;
  if (!Read_Side(Trim_Blanks(std::string_view(answer).substr(0, at)), w) ||
      !Read_Side(Trim_Blanks(std::string_view(answer).substr(at + 1)), h)) {
    return false;
  }
  // Written only once both sides are valid, so a refused answer leaves the caller's values alone.
  width = w;
  height = h;
  return true;
}

bool New_Picture_Files::Save_New_Picture_File(platform::HBITMAP bitmap,
                                              const std::string& caption,
                                              const std::string& proposed,
                                              const std::string& camera_source) {
  std::string folder = host_.Explorer().Path();
  Append_Backslash(folder);
  std::string options;
  // One command from before the first judgement to the write (judged_write.h): it knows a
  // picture a window holds by its file, so one another program moves onto the name while the
  // overwrite question is open is refused with the locked message.
  platform::Write_Gate::Command command;
  const auto target =
      Choose_Picture_File(chooser_(), caption, folder, proposed, Image_Type_JPEG, options);
  if (!target) return false;
  const std::string& path = target->path();
  Picture_File_Contents contents;
  contents.Image_Type = Image_Type_JPEG;
  // JPEG and -1 are the starting values, which the options picked in the chooser can replace in
  // the next call.
  contents.Quality = -1;
  Parse_Save_File_Options(path, options, contents.Image_Type, contents.Quality);
  contents.Camera_Source = camera_source;
  if (!Write_Picture_File_Safely(bitmap, *target, contents, false, true)) return false;
  // Reached only after a successful write, and with the type the options settled on, so the list
  // never shows a file that failed to save.
  Refresh_Written_Picture(list_, path, bitmap, contents.Image_Type, No_Item_Types);
  return true;
}

bool New_Picture_Files::Save_Clipboard_Image() {
  platform::HBITMAP bitmap = Get_Clipboard_Bitmap(window_);
  if (bitmap == nullptr) {
    platform::MsgBox(No_Clipboard_Picture_Message, platform::vbOKOnly + platform::vbExclamation);
    return false;
  }
  const bool written = Save_New_Picture_File(bitmap, "Korvo - Save Image As", "", "");
  Delete_Bitmap(bitmap);
  return written;
}

bool New_Picture_Files::Convert_Grayscale_To_RGB() {
  if (list_.Selected_Count == 0) return false;
  // The list may grow while the chooser runs; the selection's indexes stay.
  const std::vector<std::int32_t> selected(list_.Selected_Indexes.begin() + 1,
                                           list_.Selected_Indexes.begin() + 1 +
                                               list_.Selected_Count);
  bool any = false;
  host_.Set_Busy(true);
  for (std::int32_t index : selected) {
    // Checked at each turn, since an earlier save in this loop may have changed the list.
    if (index < 1 || index > list_.Picture_Count) continue;
    const Picture_Record& record = list_.Picture_Records[index];
    if (record.Picture_Pixel_Depth != 8) continue;
    // The pin is a temporary that lasts to the end of this statement, which keeps the source
    // bitmap held while it is converted.
    platform::HBITMAP bitmap =
        Create_RGB_From_Grayscale_Bitmap(list_.Pin_Working_Bitmap(index).get());
    if (bitmap == nullptr) continue;
    // Copied out before the save, because record refers into the list and a list that grows could
    // leave that reference dangling.
    const std::string source = record.Full_Path();
    if (Save_New_Picture_File(bitmap, "Korvo - Save RGB Image As",
                              Return_File_Name_Part(Suffixed_File_Name(source, "")), source)) {
      // One saved picture is enough for true; a declined one does not stop the rest.
      any = true;
    }
    Delete_Bitmap(bitmap);
  }
  host_.Set_Busy(false);
  return any;
}

bool New_Picture_Files::Create_Empty_Image_File() {
  const std::string answer = platform::InputBox(Empty_Image_Prompt, Empty_Image_Title, "");
  std::int32_t width = 0, height = 0;
  // A cancelled box, an empty answer and an unreadable size all end here without a message.
  if (answer.empty() || !Parse_Empty_Image_Size(answer, width, height)) return false;
  // The library checks the size before it allocates anything.
  platform::HBITMAP bitmap = Create_Empty_Bitmap(width, height, 3);
  if (bitmap == nullptr) {
    platform::MsgBox("A picture of " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels is larger than Korvo can make.",
                     platform::vbExclamation, "Korvo");
    return false;
  }
  const bool written = Save_New_Picture_File(bitmap, "Korvo - Save Empty Image As", "", "");
  Delete_Bitmap(bitmap);
  return written;
}

}  // namespace korvo
