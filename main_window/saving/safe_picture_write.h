// The one way Korvo writes a picture file that may already exist: the picture's own file when
// an editing window saves over it or the main window rewrites its rotation, description or
// script, a copy under a new name, a new file. The target is one the write gate let through
// (platform/core/write_gate.h): never the file of a picture another window holds.
//
// The image library's writer makes the new file under a hidden temporary name beside the
// target, flushes it and only then renames it over the target (keeping the replaced file's
// permissions); until that rename the target is untouched. So the routine can name the target
// itself as the camera-block source: its EXIF block and, at quality -2, its JPEG tables are
// read before anything is written. No "name~" file is made, and one that exists is never
// replaced or deleted.
//
// Limits and failures:
//   - Only JPEG (type 1) and TIFF (type 2) are written; any other type, an empty target or a
//     null bitmap writes nothing and answers false.
//   - A target that is a folder, a device or another non-regular file, an existing file its
//     owner may not write, a bitmap the format cannot hold (a JPEG wider or higher than 16384
//     pixels), a full disk or any other write error: the target stays byte for byte as it was
//     (a missing target stays missing), no temporary file is left, and the answer is false.
//   - A target judged before the last event-loop turn (Write_Target::fresh: a question came
//     between the judgement and the write) is refused with nothing written, the reason being
//     platform::kStaleTarget.
//   - A failure puts back at once any read-only attribute cleared for the write and not kept
//     (Put_Back_Read_Only_Attributes), so the file is as it was while the failure is told.
//   - With show_error every failure but the null bitmap tells the person with a message box
//     titled "Korvo" (exclamation icon): "Error saving picture to " and the target, then ": "
//     and the reason the system gave ("Permission denied", "Disk full", "Path not found") or,
//     without one, the image library's own ("Bitmap dimensions too large"), and ".".
//   - With keep_times the target's access and write times, read before the write, are given
//     back to the new file (its creation time cannot be set on this system). A target that
//     did not exist has no times to keep; a failure to set them leaves the written file as it
//     is and still answers true, since the picture was saved.
// Runs on the calling thread and shows nothing else; the caller refreshes its records.
#pragma once

#include <cstdint>
#include <string>

#include "picture_ops/wrappers.h"
#include "platform/core/handles.h"
#include "platform/core/write_gate.h"

namespace korvo {

// What goes into the file besides the pixels.
struct Picture_File_Contents {
  std::int32_t Image_Type = Image_Type_JPEG;  // 1 JPEG, 2 TIFF
  std::string Description;                    // the JPEG comment or TIFF tag 270
  std::string Script;                         // the JPEG APP14 block or TIFF tag 305
  // The file that lends its camera (EXIF) block and, at quality -2, its JPEG tables; "" none.
  // It may be the target itself.
  std::string Camera_Source;
  // Dots per inch; -1 takes the camera source's (JPEG) or the library's default.
  std::int32_t Horz_Resolution = -1;
  std::int32_t Vert_Resolution = -1;
  // JPEG quality 0 to 100; -2 reuses the camera source's tables; -1 the library's default.
  std::int32_t Quality = -2;
};

// "Error saving picture to " followed by the target and, when there is one, ": ", the reason
// and ".": the text every failed save shows.
std::string Save_Error_Message(const std::string& target, const std::string& reason);

// Writes bitmap to target as described above; true when the file was written.
bool Write_Picture_File_Safely(platform::HBITMAP bitmap, const platform::Write_Target& target,
                               const Picture_File_Contents& contents, bool keep_times,
                               bool show_error);

// Writes target as the JPEG file source (which may be target itself) with the description
// and script of contents: the compressed picture and every other block of source are copied
// unchanged, so its pixels, colour profile and camera block stay as they are; the other
// members of contents are not used. For a write whose pixels are the file's own. Only a JPEG
// (contents type 1) is written so; any other type, or an empty source or target, writes
// nothing and answers false. Failures, keep_times and show_error as above.
bool Write_Picture_Texts_Safely(const std::string& source, const platform::Write_Target& target,
                                const Picture_File_Contents& contents, bool keep_times,
                                bool show_error);

}  // namespace korvo
