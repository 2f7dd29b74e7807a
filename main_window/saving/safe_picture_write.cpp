#include "main_window/saving/safe_picture_write.h"

#include <functional>

#include "foundation/read_only_overwrite.h"
#include "foundation/system_wrappers.h"
#include "platform/core/prompter.h"

namespace korvo {

std::string Save_Error_Message(const std::string& target, const std::string& reason) {
  std::string message = "Error saving picture to " + target;
  if (!reason.empty()) message.append(": ").append(reason).append(".");
  return message;
}

namespace {

// Runs one write of target with the times kept and the failure told as the header says;
// write answers whether it wrote and leaves the reason in its argument.
bool Write_Safely(const platform::Write_Target& gated, bool keep_times, bool show_error,
                  const std::function<bool(std::string&)>& write) {
  const std::string& target = gated.path();
  std::string reason;
  std::uint64_t created = 0, accessed = 0, modified = 0;
  // Read before the write: afterwards the name holds the new file.
  const bool fresh = gated.fresh();
  const bool times_read =
      fresh && keep_times && Get_File_Times(target, created, accessed, modified) == 0;
  if (!fresh) reason = platform::kStaleTarget;
  const bool written = fresh && write(reason);
  if (written && times_read) Set_File_Times(target, created, accessed, modified);
  // A read-only file the person agreed to overwrite is read-only again before the failure
  // is told.
  if (!written) Put_Back_Read_Only_Attributes();
  if (!written && show_error) {
    platform::MsgBox(Save_Error_Message(target, reason), platform::vbExclamation, "Korvo");
  }
  return written;
}

}  // namespace

bool Write_Picture_File_Safely(platform::HBITMAP bitmap, const platform::Write_Target& gated,
                               const Picture_File_Contents& contents, bool keep_times,
                               bool show_error) {
  if (bitmap == nullptr) return false;
  const std::string& target = gated.path();
  return Write_Safely(gated, keep_times, show_error, [&](std::string& reason) {
    // The library answers true for other types without writing anything; that is no save.
    if (target.empty() ||
        (contents.Image_Type != Image_Type_JPEG && contents.Image_Type != Image_Type_TIFF)) {
      return false;
    }
    std::int32_t size = 0;
    return Save_Bitmap(bitmap, target, contents.Image_Type, contents.Description,
                       contents.Script, contents.Camera_Source, contents.Horz_Resolution,
                       contents.Vert_Resolution, size, contents.Quality, &reason);
  });
}

bool Write_Picture_Texts_Safely(const std::string& source, const platform::Write_Target& gated,
                                const Picture_File_Contents& contents, bool keep_times,
                                bool show_error) {
  const std::string& target = gated.path();
  return Write_Safely(gated, keep_times, show_error, [&](std::string& reason) {
    if (target.empty() || source.empty() || contents.Image_Type != Image_Type_JPEG) return false;
    std::int32_t size = 0;
    return Save_Jpeg_Texts(target, contents.Description, contents.Script, source, size,
                           &reason);
  });
}

}  // namespace korvo
