// The picture list's working bitmaps: pinning them for whatever shows them, and reading again
// those that left the cache.
#include <utility>

#include "foundation/numbers.h"
#include "main_window/picture_list.h"
#include "picture_ops/wrappers.h"
#include "platform/core/files.h"

namespace korvo {

// Reads a picture's file again when its bitmap is no longer cached, and caches the result only if
// it still fits the record. One route reads on the calling thread and pins the bitmap before
// returning; the other hands the read to a background reader, returns an empty pin and draws the
// thumbnail once the result is in. Both build their request with Request_Of and end in
// Take_Read_Again, which updates the record and the cache. Failed reads are gathered and told
// together from a posted call.
Working_Bitmap_Result Read_Working_Bitmap_Again(const Working_Bitmap_Request& request) {
  Working_Bitmap_Result result;
  result.Request = request;
  const std::string& path = request.Path;
  // With both at zero there is nothing to compare with, so the file does not count as changed.
  // With 5000 bytes noted and 6000 found it does, even if the time is the same.
  const bool known = request.File_Time != 0 || request.File_Bytes != 0;
  if (auto data = platform::GetFileAttributesEx(path)) {
    result.File_Time = data->last_write_time;
    result.File_Bytes = data->size;
    result.File_Date =
        Normalize_File_Date(platform::date_from_filetime(data->last_write_time), false);
    result.File_Size = File_Size_In_KB(static_cast<std::int64_t>(data->size));
    result.Changed =
        known && (result.File_Time != request.File_Time || result.File_Bytes != request.File_Bytes);
  }
  if (!result.Changed) {
    result.Divisor = request.Divisor;
    result.Bitmap = Load_Picture_File_Bitmap(path, request.Image_Type, request.Divisor,
                                             request.Rotate, request.Flip, &result.Failure);
    return result;
  }
  // The old divisor belonged to the old contents, so a changed file gets a new one, handed back
  // for the record.
  result.Bitmap = Read_Working_Bitmap(path, request.Image_Type, request.Rotate, request.Flip,
                                      request.Twips_Per_Pixel_X, request.Twips_Per_Pixel_Y,
                                      result.Divisor, &result.Failure);
  if (result.Bitmap != nullptr) {
    Get_File_Size_In_Pixels(path, request.Image_Type, result.Width, result.Height, result.Depth,
                            result.Horz_Resolution, result.Vert_Resolution);
  }
  return result;
}

// Take_Read_Again builds a second request from the record and compares it with the one asked, so a
// new field that affects the pixels belongs in that comparison too.
Working_Bitmap_Request Picture_List::Request_Of(const Picture_Record& record) {
  Working_Bitmap_Request request;
  request.Key = record.Picture_Key;
  request.Path = record.Full_Path();
  request.Image_Type = record.Image_Type;
  request.Divisor = record.Thumbnail_Scale_Divisor;
  request.Rotate = record.Picture_Rotate;
  request.Flip = record.Picture_Flip;
  request.File_Time = record.Read_File_Time;
  request.File_Bytes = record.Read_File_Bytes;
  request.Twips_Per_Pixel_X = host_.Twips_Per_Pixel_X();
  request.Twips_Per_Pixel_Y = host_.Twips_Per_Pixel_Y();
  return request;
}

Pinned_Bitmap Picture_List::Pin_Working_Bitmap(std::int32_t index) {
  if (index < 1 || index > Picture_Count) return {};
  const Picture_Record& record = Picture_Records[index];
  Pinned_Bitmap pinned = Working_Bitmaps.Pin(record.Picture_Key);
  if (pinned) return pinned;
  Working_Bitmap_Result result = Read_Working_Bitmap_Again(Request_Of(record));
  Take_Read_Again(result, false);
  // Once the cache has taken the bitmap this field is null, so only a bitmap that was turned down
  // is freed here.
  Delete_Bitmap(result.Bitmap);
  return Working_Bitmaps.Pin(Picture_Records[index].Picture_Key);
}

Pinned_Bitmap Picture_List::Pin_Shown_Working_Bitmap(std::int32_t index) {
  if (index < 1 || index > Picture_Count) return {};
  const Picture_Record& record = Picture_Records[index];
  Pinned_Bitmap pinned = Working_Bitmaps.Pin(record.Picture_Key);
  // A key whose read failed is not asked for again, or each drawing would repeat the failing read.
  if (pinned || unreadable_.count(record.Picture_Key) != 0) return pinned;
  if (!reads_) {
    // The reader's workers post through it: Post_To_Window is set before anything is shown.
    reads_ = std::make_unique<Working_Bitmap_Reader>(
        Pick_Threads, Read_Working_Bitmap_Again,
        [this](Working_Bitmap_Result& result) { Take_Read_Again(result, true); },
        Post_To_Window);
  }
  reads_->Ask(Request_Of(record));
  return pinned;
}

void Picture_List::Forget_Waiting_Reads() {
  if (reads_) reads_->Forget_Waiting();
}

std::size_t Picture_List::Reads_Outstanding() const {
  return reads_ ? reads_->Outstanding() : 0;
}

void Picture_List::Take_Read_Again(Working_Bitmap_Result& result, bool shown) {
  const Working_Bitmap_Request& asked = result.Request;
  const std::int32_t index = Picture_Key_To_Index(asked.Key);
  // The picture may have left the list during the read, or another read may have filled the cache
  // first; the bitmap then stays in the result.
  if (index < 1 || Working_Bitmaps.Holds(asked.Key)) return;
  Picture_Record& record = Picture_Records[index];
  // A record turned, flipped, reloaded or renamed since the read was asked needs another.
  const Working_Bitmap_Request now = Request_Of(record);
  if (now.Path != asked.Path || now.Divisor != asked.Divisor || now.Rotate != asked.Rotate ||
      now.Flip != asked.Flip || now.File_Time != asked.File_Time ||
      now.File_Bytes != asked.File_Bytes) {
    if (shown) host_.Draw_Thumbnail(index);
    return;
  }
  if (result.Bitmap == nullptr) {
    // As a pick of the file would, the person learns why it could not be read.
    unreadable_[asked.Key] = result.Failure;
    read_failures_.push_back(asked.Path + ": " + result.Failure);
    Post_Read_Failures();
    return;
  }
  // The new time and size are stored with the new divisor, so the next request matches the file
  // and loads it at the scale of the bitmap cached here.
  if (result.Changed) {
    record.Read_File_Time = result.File_Time;
    record.Read_File_Bytes = result.File_Bytes;
    record.Thumbnail_Scale_Divisor = result.Divisor;
    record.Picture_File_Date = result.File_Date;
    record.Picture_File_Size = result.File_Size;
    record.Picture_Horz_Pixels = result.Width;
    record.Picture_Vert_Pixels = result.Height;
    record.Picture_Pixel_Depth = result.Depth;
    record.Picture_Horz_Resolution = result.Horz_Resolution;
    record.Picture_Vert_Resolution = result.Vert_Resolution;
  }
  Working_Bitmaps.Put(asked.Key, std::exchange(result.Bitmap, nullptr));
  if (shown) host_.Draw_Thumbnail(index);
}

void Picture_List::Post_Read_Failures() {
  // Failures that arrive before the posted call runs join its list: three in a row give one
  // message.
  if (read_failures_posted_) return;
  read_failures_posted_ = true;
  // The posted call can run after the list is gone, so it tests this before touching any member.
  std::weak_ptr<bool> alive = alive_;
  Post_To_Window([this, alive] {
    if (alive.expired()) return;
    // Cleared ahead of the early return, so that a later failure can post again.
    read_failures_posted_ = false;
    // A pick running now tells them with its own failures when it ends.
    if (Loop_Running() || read_failures_.empty()) return;
    // The list is emptied before the message shows, so a failure arriving meanwhile starts a new
    // one.
    Show_Read_Failures(std::exchange(read_failures_, {}));
  });
}

}  // namespace korvo
