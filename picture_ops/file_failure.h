// Why a picture file could not be read or written, in words for a message or for the list of
// files that failed. The image library words its own failures with fixed texts ("Error
// creating file", "LZW compression is not supported"); what the system said about a file it
// could not open, write or rename stands in the platform's last error of the thread, as a
// file call of the system it stands in for leaves it.
#pragma once

#include <string>
#include <string_view>

namespace korvo {

// The reason of the image library's file call that has just failed on this thread: the
// system's (the words the platform's last error carries, "Read-only file system", "Not a
// regular file", else the runtime's text for its code: "Permission denied", "Disk full",
// "Path not found"), else the library's own error text; "" when neither names one. The caller clears the platform's last error before the call (the wrappers do).
std::string Library_Failure_Reason();

// Why a file is no picture the image library reads, for a file it gave no reason for (it
// reads only what starts like a JPEG or a TIFF): "File not found", "Link to a missing file",
// "Not a regular file" (a folder, FIFO, socket or device, never opened), "Empty file", the
// system's reason when it cannot be opened ("Permission denied"), else "Not a JPEG or TIFF
// file".
std::string Unreadable_Picture_Reason(std::string_view path);

}  // namespace korvo
