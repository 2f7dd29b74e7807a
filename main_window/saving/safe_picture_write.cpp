#include "main_window/saving/safe_picture_write.h"

#include "foundation/windows_api.h"
#include "platform/core/prompter.h"

namespace korvo {

std::string Save_Error_Message(const std::string& target, const std::string& reason) {
  std::string message = "Error saving picture to " + target;
  if (!reason.empty()) message.append(": ").append(reason).append(".");
  return message;
}

bool Write_Picture_File_Safely(platform::HBITMAP bitmap, const std::string& target,
                               const Picture_File_Contents& contents, bool keep_times,
                               bool show_error) {
  if (bitmap == nullptr) return false;
  bool written = false;
  std::string reason;
  // The library answers true for other types without writing anything; that is no save.
  if (!target.empty() &&
      (contents.Image_Type == Image_Type_JPEG || contents.Image_Type == Image_Type_TIFF)) {
    std::uint64_t created = 0, accessed = 0, modified = 0;
    // Read before the write: afterwards the name holds the new file.
    const bool times_read = keep_times && Get_File_Times(target, created, accessed, modified) == 0;
    std::int32_t size = 0;
    written = Save_Bitmap(bitmap, target, contents.Image_Type, contents.Description,
                          contents.Script, contents.Camera_Source, contents.Horz_Resolution,
                          contents.Vert_Resolution, size, contents.Quality, &reason);
    if (written && times_read) Set_File_Times(target, created, accessed, modified);
  }
  if (!written && show_error) {
    platform::MsgBox(Save_Error_Message(target, reason), platform::vbExclamation, "Korvo");
  }
  return written;
}

}  // namespace korvo
