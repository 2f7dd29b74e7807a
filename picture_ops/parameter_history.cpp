/*
 * Keeps five separate undo histories, all run by one template: a vector of records plus a 1-based
 * index of the current one. Each history is a function-local static reached through its own
 * accessor, and the public functions are thin calls on it. Pushing cuts the list after the current
 * index before appending, and recall reads the record at the index without moving it. The
 * repair-patch history does more work: its push copies pixels out of a bitmap, and its restore
 * first proves that the bitmap offered is the same picture, perhaps turned, before writing them
 * back.
 */
#include "picture_ops/parameter_history.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"

namespace korvo {
namespace {

// One history: the records 1 to count as elements 0 to count - 1, and the current index.
template <typename Record>
class History {
 public:
  // Both parts go together: with no records, 0 is the one index for which Current does not reach
  // into the vector.
  void Initialize() {
    records_.clear();
    index_ = 0;
  }
  void Push(Record record) {
    // The index equals the number of records to keep, so this drops the ones after it and never
    // grows the list. With 5 records and index 3, records 4 and 5 go, the new one becomes number
    // 4, and index and count are both 4.
    records_.resize(static_cast<std::size_t>(index_));
    records_.push_back(std::move(record));
    ++index_;
  }
  std::int32_t Index() const { return index_; }
  std::int32_t Count() const { return static_cast<std::int32_t>(records_.size()); }
  void Set_Index(std::int32_t index) {
    // Zero is refused like any other value out of range, so once something is pushed the index
    // returns to 0 only through Initialize.
    if (index >= 1 && index <= Count()) index_ = index;
  }
  // The pointer goes into the vector, so it holds only until the next Push or Initialize.
  const Record* Current() const {
    return index_ >= 1 ? &records_[static_cast<std::size_t>(index_) - 1] : nullptr;
  }

 private:
  std::vector<Record> records_;
  std::int32_t index_ = 0;
};

// The box is in the coordinates of the picture as it stood at Rotation. Width and Height are those
// of the whole box, so Pixels can hold fewer bytes than their product suggests.
struct Repair_Patch_Record {
  std::int32_t Rotation = 0;
  std::int32_t Picture_Width = 0;
  std::int32_t Picture_Height = 0;
  std::int32_t Bytes_Per_Pixel = 3;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  // Bytes per pixel of the bitmap the pixels came from (1 grey, 3 RGB): a paste reads the
  // buffer by the format of the bitmap it writes into.
  std::int32_t Pixel_Bytes = 0;
  std::vector<std::uint8_t> Pixels;
};

struct Color_Mix_Record {
  Color_Mix_Values Values{};
  std::int16_t Last = 0;
};

struct Rotate_Record {
  std::int32_t Picture_Rotation = 0;
  float Angle = 0.0f;
};

// The push fills this by position from a brace list. All fields have one type, so a changed order
// here would still compile and silently swap values.
struct Scale_Record {
  std::int32_t Filter = 0, Width = 0, Height = 0, Horizontal_Resolution = 0,
               Vertical_Resolution = 0;
};

struct Perspective_Record {
  std::int32_t Filter = 0, Position_1 = 0, Position_2 = 0, Position_3 = 0, Position_4 = 0;
};

// Built on first use and kept to the end of the program. No lock guards the records, so calls on
// one history must not overlap between threads.
History<Repair_Patch_Record>& Patches() {
  static History<Repair_Patch_Record> history;
  return history;
}
History<Color_Mix_Record>& Color_Mixes() {
  static History<Color_Mix_Record> history;
  return history;
}
History<Rotate_Record>& Rotations() {
  static History<Rotate_Record> history;
  return history;
}
History<Scale_Record>& Scales() {
  static History<Scale_Record> history;
  return history;
}
History<Perspective_Record>& Perspectives() {
  static History<Perspective_Record> history;
  return history;
}

// The remainder keeps the sign of its left side, hence the added 360: -90 gives -90, then 270; 450
// gives 90. The 64-bit parameter lets a caller pass the difference of two 32-bit angles without
// overflow.
std::int32_t Normal_Rotation(std::int64_t degrees) {
  return static_cast<std::int32_t>(((degrees % 360) + 360) % 360);
}

struct Bitmap_Shape {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Pixel_Bytes = 0;  // 1 grey, 3 RGB, 0 anything else
};

// Gives nothing for a null handle, a handle with no bitmap behind it, or a depth other than 8 or
// 24 bits, so a shape that is returned has 1 or 3 as Pixel_Bytes.
std::optional<Bitmap_Shape> Shape_Of(platform::HBITMAP handle) {
  if (handle == nullptr) return std::nullopt;
  const auto bitmap = platform::find_object<platform::Bitmap>(handle);
  if (!bitmap) return std::nullopt;
  const int bits = bitmap->bits_per_pixel();
  const std::int32_t bytes = bits == 8 ? 1 : bits == 24 ? 3 : 0;
  if (bytes == 0) return std::nullopt;
  return Bitmap_Shape{bitmap->width(), bitmap->height(), bytes};
}

// Bytes that a patch copy of the box really moves in a picture of the given size: the box is
// limited to the picture (its left and top to the last column and row, its size to what
// remains), and nothing moves for a box with a negative corner.
std::size_t Limited_Patch_Bytes(std::int32_t picture_width, std::int32_t picture_height,
                                std::int32_t pixel_bytes, std::int32_t left, std::int32_t top,
                                std::int32_t width, std::int32_t height) {
  if (left < 0 || top < 0 || width < 0 || height < 0) return 0;
  if (picture_width < 1 || picture_height < 1) return 0;
  // A 20 x 20 box at (90, 70) in a 100 x 80 RGB picture keeps 10 x 10 pixels, 300 bytes. A box
  // starting at column 150 is pulled back to column 99 and keeps one column.
  const std::int64_t l = std::min(left, picture_width - 1);
  const std::int64_t t = std::min(top, picture_height - 1);
  const std::int64_t w = std::min<std::int64_t>(width, picture_width - l);
  const std::int64_t h = std::min<std::int64_t>(height, picture_height - t);
  return static_cast<std::size_t>(w * h * pixel_bytes);
}

}  // namespace

// ---- repair patches ----

void Initialize_Patch_History() { Patches().Initialize(); }

void Push_Patch_History(std::int32_t rotation, std::int32_t picture_width,
                        std::int32_t picture_height, std::int32_t bytes_per_pixel,
                        std::span<const Patch_Point> points, std::int32_t point_count,
                        platform::HBITMAP bitmap) {
  // A negative count becomes 0 and one beyond the span becomes its size, so first(used) below
  // stays within the points.
  const std::size_t used = static_cast<std::size_t>(
      std::clamp<std::int64_t>(point_count, 0, static_cast<std::int64_t>(points.size())));
  const auto shape = Shape_Of(bitmap);
  // Leaving before the push keeps the history whole, including the records a redo can still reach.
  if (used == 0 || !shape) return;

  // Held in 64 bits because the distance between two 32-bit coordinates may not fit in 32.
  std::int64_t least_x = points[0].x, least_y = points[0].y;
  std::int64_t most_x = least_x, most_y = least_y;
  for (const Patch_Point& p : points.first(used)) {
    least_x = std::min<std::int64_t>(least_x, p.x);
    least_y = std::min<std::int64_t>(least_y, p.y);
    most_x = std::max<std::int64_t>(most_x, p.x);
    most_y = std::max<std::int64_t>(most_y, p.y);
  }
  // Points spread over more than the 32-bit range give a box no picture can hold.
  if (most_x - least_x + 1 > INT32_MAX || most_y - least_y + 1 > INT32_MAX) return;

  Repair_Patch_Record record;
  record.Rotation = Normal_Rotation(rotation);
  record.Picture_Width = picture_width;
  record.Picture_Height = picture_height;
  record.Bytes_Per_Pixel = bytes_per_pixel;
  record.Left = static_cast<std::int32_t>(least_x);
  record.Top = static_cast<std::int32_t>(least_y);
  // Both ends belong to the box: x from 10 to 14 is a width of 5.
  record.Width = static_cast<std::int32_t>(most_x - least_x + 1);
  record.Height = static_cast<std::int32_t>(most_y - least_y + 1);
  record.Pixel_Bytes = shape->Pixel_Bytes;
  // Only the part inside the picture is copied, so only that part is kept: a box reaching far
  // past the picture costs no memory.
  record.Pixels.resize(Limited_Patch_Bytes(shape->Width, shape->Height, shape->Pixel_Bytes,
                                           record.Left, record.Top, record.Width, record.Height));
  // The buffer is empty for a box with a negative corner. The record is pushed all the same, so
  // the index still moves on by one.
  if (!record.Pixels.empty()) {
    Copy_Patch_From_Bitmap(bitmap, record.Pixels.data(), record.Left, record.Top, record.Width,
                           record.Height);
  }
  Patches().Push(std::move(record));
}

std::int32_t Patch_History_Index() { return Patches().Index(); }

void Set_Patch_History_Index(std::int32_t index) { Patches().Set_Index(index); }

std::int32_t Patch_History_Count() { return Patches().Count(); }

// Leaves the index alone; the caller moves it with Set_Patch_History_Index. All checks come before
// the paste, so a refusal leaves the bitmap untouched.
bool Restore_Patch_History(std::int32_t rotation, platform::HBITMAP bitmap) {
  const Repair_Patch_Record* record = Patches().Current();
  const auto shape = Shape_Of(bitmap);
  if (record == nullptr || !shape) return false;
  // A record taken at 90 and restored at 0 gives -90, which becomes 270 and counts as sideways.
  const std::int32_t turn = Normal_Rotation(static_cast<std::int64_t>(rotation) - record->Rotation);
  const bool sideways = turn == 90 || turn == 270;
  // The picture as it was when the record was taken.
  const std::int32_t width_then = sideways ? shape->Height : shape->Width;
  const std::int32_t height_then = sideways ? shape->Width : shape->Height;
  // A 600 x 400 picture recorded at 0 and now shown at 90 is a 400 x 600 bitmap; exchanging its
  // sides gives 600 x 400 again and it matches.
  if (width_then != record->Picture_Width || height_then != record->Picture_Height) return false;
  if (shape->Pixel_Bytes != record->Pixel_Bytes) return false;
  // The paste reads as many bytes as the copy wrote only when the picture then had this size.
  if (Limited_Patch_Bytes(width_then, height_then, shape->Pixel_Bytes, record->Left, record->Top,
                          record->Width, record->Height) != record->Pixels.size()) {
    return false;
  }
  if (!record->Pixels.empty()) {
    Paste_Patch_Into_Bitmap(bitmap, record->Pixels.data(), turn, record->Left, record->Top,
                            record->Width, record->Height);
  }
  return true;
}

// ---- colour mix ----

void Initialize_Color_Mix_History() { Color_Mixes().Initialize(); }

void Push_Color_Mix_History(const Color_Mix_Values& values, std::int16_t last) {
  Color_Mixes().Push({values, last});
}

std::int32_t Color_Mix_History_Index() { return Color_Mixes().Index(); }

void Set_Color_Mix_History_Index(std::int32_t index) { Color_Mixes().Set_Index(index); }

std::int32_t Color_Mix_History_Count() { return Color_Mixes().Count(); }

void Recall_Color_Mix_History(Color_Mix_Values& values, std::int16_t& last) {
  if (const Color_Mix_Record* r = Color_Mixes().Current()) {
    values = r->Values;
    last = r->Last;
  }
}

// ---- rotate ----

void Initialize_Rotate_History() { Rotations().Initialize(); }

// The rotation is stored as given, unlike in the patch history, where it is first brought into 0
// to 359.
void Push_Rotate_History(std::int32_t picture_rotation, float angle) {
  Rotations().Push({picture_rotation, angle});
}

std::int32_t Rotate_History_Index() { return Rotations().Index(); }

void Set_Rotate_History_Index(std::int32_t index) { Rotations().Set_Index(index); }

std::int32_t Rotate_History_Count() { return Rotations().Count(); }

void Recall_Rotate_History(std::int32_t& picture_rotation, float& angle) {
  if (const Rotate_Record* r = Rotations().Current()) {
    picture_rotation = r->Picture_Rotation;
    angle = r->Angle;
  }
}

// ---- scale ----

void Initialize_Scale_History() { Scales().Initialize(); }

void Push_Scale_History(std::int32_t filter, std::int32_t width, std::int32_t height,
                        std::int32_t horizontal_resolution, std::int32_t vertical_resolution) {
  Scales().Push({filter, width, height, horizontal_resolution, vertical_resolution});
}

std::int32_t Scale_History_Index() { return Scales().Index(); }

void Set_Scale_History_Index(std::int32_t index) { Scales().Set_Index(index); }

std::int32_t Scale_History_Count() { return Scales().Count(); }

void Recall_Scale_History(std::int32_t& filter, std::int32_t& width, std::int32_t& height,
                          std::int32_t& horizontal_resolution, std::int32_t& vertical_resolution) {
  if (const Scale_Record* r = Scales().Current()) {
    filter = r->Filter;
    width = r->Width;
    height = r->Height;
    horizontal_resolution = r->Horizontal_Resolution;
    vertical_resolution = r->Vertical_Resolution;
  }
}

// ---- perspective ----

void Initialize_Perspective_History() { Perspectives().Initialize(); }

// Nothing moves this history's index except a push or the initialise call, so the index always
// equals the count and a push never drops a record.
void Push_Perspective_History(std::int32_t filter, std::int32_t position_1, std::int32_t position_2,
                              std::int32_t position_3, std::int32_t position_4) {
  Perspectives().Push({filter, position_1, position_2, position_3, position_4});
}

}  // namespace korvo
