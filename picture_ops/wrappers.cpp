/*
 * Stands between the program's C++ types and the image library's C-style calls. On the way in,
 * string views become terminated strings and bools become -1 or 0; on the way out, most status
 * numbers become bools and references are filled through pointers. Bitmaps that the library
 * creates pass through Count_New_Bitmap, and Delete_Bitmap or a hand-over to a picture takes them
 * off the shared count again, so a handle freed by other means leaves the count too high. Loading
 * and saving clear the last error first and ask for the failure reason directly afterwards.
 */
#include "picture_ops/wrappers.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "imagelib/exports/pelorix.h"
#include "picture_ops/file_failure.h"
#include "platform/core/bitmap.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace korvo {

namespace {

// The library's truth values: -1 for true, 0 for false.
constexpr std::int32_t Library_Boolean(bool value) { return value ? -1 : 0; }

// Atomic: pictures may be read on several threads at once.
std::atomic<std::int32_t>& Live_Bitmap_Count() {
  // Created on the first call and shared from then on by the counting functions below.
  static std::atomic<std::int32_t> count{0};
  return count;
}

// The library wants NUL-terminated texts.
std::string Terminated(std::string_view text) { return std::string(text); }

// The first buffer of each text transfer, and the most a retry asks for: far above any
// description or script a picture file can hold, so a longer one is cut rather than trusted.
constexpr std::int32_t Comment_Buffer_Bytes = 1024;
// Starting here, retries ask for 262140, 1048560, 4194240, 16776960 and 67107840 bytes, then for
// the maximum.
constexpr std::int32_t Script_Buffer_Bytes = 65535;
// 64 << 20 is 67108864 bytes. A description that starts at 1024 reaches exactly this size after
// eight fourfold steps.
constexpr std::int32_t Largest_Text_Buffer = 64 << 20;

using Block_Export = std::int32_t (*)(const char*, std::int32_t, char*, std::int32_t,
                                      std::int32_t*);

// Reads a description or script by the library's block transfer. The library answers -1 for
// a text that did not fit without telling its size, so the buffer grows until it fits.
std::string Read_File_Text(Block_Export read, std::string_view file_name, std::int32_t image_type,
                           std::int32_t capacity) {
  // Kept outside the loop because each retry passes the same name again.
  const std::string name = Terminated(file_name);
  std::vector<char> buffer;
  std::int32_t length = 0;
  for (;;) {
    // Each pass starts from a buffer full of zeros, so nothing of a shorter attempt remains, and
    // the search for NUL below finds the end of a text that does not fill the buffer.
    buffer.assign(static_cast<std::size_t>(capacity), '\0');
    // Cleared on each pass, or the -1 of the attempt before could be read as this one's answer.
    length = 0;
    // A return of 0 ends in an empty text, so the caller cannot tell a failed read from a file
    // without such a text.
    if (read(name.c_str(), image_type, buffer.data(), capacity, &length) == 0) return {};
    // Ends on a text that fitted, or at the largest buffer even when the answer is still -1. The
    // second test is what keeps the loop finite.
    if (length != -1 || capacity >= Largest_Text_Buffer) break;
    capacity = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{capacity} * 4, Largest_Text_Buffer));
  }
  // After a last answer of -1 the whole buffer counts as text. The same line keeps any other
  // length outside 0 to capacity from taking the view past the buffer.
  if (length < 0 || length > capacity) length = capacity;
  const std::string_view bytes(buffer.data(), static_cast<std::size_t>(length));
  // Without a NUL, find gives npos and substr keeps all the bytes.
  return platform::text::decode_text(bytes.substr(0, bytes.find('\0')));
}

// True when a bitmap of this size and depth would stay within the section limit.
bool Fits_Section(std::int64_t width, std::int64_t height, std::int64_t bytes_per_pixel) {
  // Besides refusing sizes that make no bitmap, this keeps the division by height below away from
  // zero.
  if (width < 1 || height < 1) return false;
  // Rows are padded to a multiple of four bytes: 5 pixels of 3 bytes are 15 bytes and take 16.
  const std::int64_t stride = (width * bytes_per_pixel + 3) / 4 * 4;
  // Divides the limit instead of multiplying the sizes: two sides near the 32-bit maximum at 4
  // bytes per pixel would give a product of about 2 to the 64th, too large for the type.
  return stride <= static_cast<std::int64_t>(platform::kMaxSectionBytes) / height;
}

// Bytes per pixel of a section, 0 for anything else.
std::int64_t Section_Bytes_Per_Pixel(platform::HBITMAP bitmap) {
  platform::DIBSECTION section{};
  // GetObject fills a whole DIBSECTION only for a bitmap that is a section. For another bitmap, or
  // a failed call, the size differs and the depth is reported as 0.
  if (platform::GetObject(bitmap, sizeof section, &section) != sizeof section) return 0;
  // 24 bits give 3. Depths below 8 bits give 0 as well, which Create_Scaled_Bitmap raises to 1.
  return section.dsBmih.biBitCount / 8;
}

}  // namespace

// ---- Live-bitmap count and ownership --------------------------------------------------------

std::int32_t Get_Bitmap_Count() { return Live_Bitmap_Count(); }

// Expects a handle that has not been counted yet. Null passes through uncounted, so the creating
// functions can wrap a library call directly and still report its failure as null.
platform::HBITMAP Count_New_Bitmap(platform::HBITMAP bitmap) {
  if (bitmap != nullptr) ++Live_Bitmap_Count();
  return bitmap;
}

// Returns the number of bitmaps still alive, or -1 when the system refuses the deletion. In that
// case handle and count both stay as they were, so the caller can try again later.
std::int32_t Delete_Bitmap(platform::HBITMAP& bitmap) {
  if (bitmap == nullptr) return Live_Bitmap_Count();
  if (!platform::DeleteObject(bitmap)) return -1;
  // The caller's own variable is cleared, so a second call with it takes the null branch and does
  // not lower the count twice. Copies of the handle held elsewhere are not cleared.
  bitmap = nullptr;
  return --Live_Bitmap_Count();
}

// With hand_over the picture owns the bitmap and frees it at its own end, so the caller must not
// pass the handle to Delete_Bitmap afterwards. Without it the caller stays the owner and has to
// keep the bitmap alive as long as the picture uses it.
std::shared_ptr<platform::Picture> Bitmap_To_Picture(platform::HBITMAP bitmap, bool hand_over) {
  if (bitmap == nullptr) return nullptr;
  platform::PICTDESC description;
  description.picType = platform::PICTYPE_BITMAP;
  description.hbitmap = bitmap;
  std::shared_ptr<platform::Picture> picture =
      platform::OleCreatePictureIndirect(description, hand_over);
  // The bitmap leaves the count here because its deletion will not come through Delete_Bitmap.
  if (hand_over) --Live_Bitmap_Count();
  return picture;
}

// The icon is handed over each time, so the caller must not destroy it after a successful call.
// Icons take no part in the bitmap count.
std::shared_ptr<platform::Picture> Icon_To_Picture(platform::HICON icon) {
  if (icon == nullptr) return nullptr;
  platform::PICTDESC description;
  description.picType = platform::PICTYPE_ICON;
  description.hicon = icon;
  return platform::OleCreatePictureIndirect(description, true);
}

platform::HBITMAP Create_Empty_Bitmap(std::int32_t width, std::int32_t height,
                                      std::int32_t bytes_per_pixel) {
  return Count_New_Bitmap(Create_Empty_Bitmap_CPP(width, height, bytes_per_pixel, 8));
}

// ---- Files, clipboard, fonts, library settings ----------------------------------------------

std::int32_t Get_Image_File_Type(std::string_view file_name) {
  return Get_Image_File_Type_From_Signature(Terminated(file_name).c_str());
}

// Gives a counted bitmap that the caller releases with Delete_Bitmap, or null. failure may be null
// when no reason is wanted, and it is written only when loading fails.
platform::HBITMAP Load_Bitmap(std::string_view file_name, std::int32_t image_type,
                              std::int32_t reduction, std::int32_t rotation, std::string* failure) {
  // Clears what an earlier call may have left behind, so an old error is not reported as the
  // reason for this failure.
  platform::SetLastError(0);
  // The temporary string lives until the end of the whole statement, so its c_str() stays valid
  // during the library call. The other wrappers that pass Terminated(...).c_str() depend on the
  // same rule.
  platform::HBITMAP bitmap =
      Load_Bitmap_From_File(Terminated(file_name).c_str(), image_type, reduction, rotation);
  if (bitmap == nullptr) {
    if (failure != nullptr) {
      *failure = Library_Failure_Reason();
      // The library reads only JPEG and TIFF files and says nothing about anything else.
      if (failure->empty()) *failure = Unreadable_Picture_Reason(file_name);
    }
    return nullptr;
  }
  return Count_New_Bitmap(bitmap);
}

// The bitmap stays the caller's and the count does not change. failure is written only when saving
// fails, and may be null.
bool Save_Bitmap(platform::HBITMAP bitmap, std::string_view file_name, std::int32_t image_type,
                 std::string_view comment, std::string_view script, std::string_view source_file,
                 std::int32_t x_resolution, std::int32_t y_resolution, std::int32_t& file_size,
                 std::int32_t quality, std::string* failure) {
  platform::SetLastError(0);
  // The library takes quality before the two resolutions, while this function takes it after them.
  // All three are plain integers, so the compiler would not notice a swap.
  const bool saved = Save_Bitmap_To_File(bitmap, Terminated(file_name).c_str(), image_type,
                                         Terminated(comment).c_str(), Terminated(script).c_str(),
                                         Terminated(source_file).c_str(), quality, x_resolution,
                                         y_resolution, &file_size) != 0;
  if (!saved && failure != nullptr) *failure = Library_Failure_Reason();
  return saved;
}

// Makes the same library call as Save_Bitmap, but with null in place of the bitmap, so no picture
// data is passed, only the texts and the source file name. The fixed numbers fill the places of
// image type, quality and the two resolutions.
bool Save_Jpeg_Texts(std::string_view file_name, std::string_view comment,
                     std::string_view script, std::string_view source_file,
                     std::int32_t& file_size, std::string* failure) {
  platform::SetLastError(0);
  const bool saved =
      Save_Bitmap_To_File(nullptr, Terminated(file_name).c_str(), 1, Terminated(comment).c_str(),
                          Terminated(script).c_str(), Terminated(source_file).c_str(), -2, -1,
                          -1, &file_size) != 0;
  if (!saved && failure != nullptr) *failure = Library_Failure_Reason();
  return saved;
}

// A description of 3000 bytes takes two reads: the first, with 1024 bytes, is answered with -1,
// and the second, with 4096, holds it.
std::string Get_File_Comment_Text(std::string_view file_name, std::int32_t image_type) {
  return Read_File_Text(&Get_File_Comment, file_name, image_type, Comment_Buffer_Bytes);
}

// Differs from the description only in the export it calls and in its larger first buffer, which
// spares longer scripts the early retries.
std::string Get_File_Script_Text(std::string_view file_name, std::int32_t image_type) {
  return Read_File_Text(&Get_File_Image_Script, file_name, image_type, Script_Buffer_Bytes);
}

// The outputs are filled by the library alone. This function gives them no starting values, so the
// caller should look at the result before using them.
bool Get_File_Size_In_Pixels(std::string_view file_name, std::int32_t image_type,
                             std::int32_t& width, std::int32_t& height,
                             std::int32_t& bits_per_pixel, std::int32_t& x_resolution,
                             std::int32_t& y_resolution) {
  return Get_File_Dimensions(Terminated(file_name).c_str(), image_type, &width, &height,
                             &bits_per_pixel, &x_resolution, &y_resolution) != 0;
}

// Makes a single attempt with a fixed buffer, unlike Read_File_Text, and does not retry for a
// longer list. The count is given twice, as the result and in count.
std::int32_t Get_TrueType_Font_Names(platform::HDC device_context, std::string& names,
                                     std::int32_t& count) {
  constexpr std::int32_t capacity = 32000;
  std::vector<char> buffer(capacity, '\0');
  std::int32_t length = 0;
  count = Get_TrueType_Font_FaceNames(device_context, buffer.data(), capacity, &length);
  // A length outside 0 to capacity is read as the whole buffer. The zeros it was filled with still
  // mark the end of a shorter list.
  if (length < 0 || length > capacity) length = capacity;
  const std::string_view bytes(buffer.data(), static_cast<std::size_t>(length));
  // The list ends at its first NUL, so the names can only be separated by some other byte.
  names = platform::text::decode_text(bytes.substr(0, bytes.find('\0')));
  return count;
}

// The result is a bitmap of the program's own count, to be released with Delete_Bitmap like a
// loaded one.
platform::HBITMAP Get_Clipboard_Bitmap(platform::HWND window) {
  return Count_New_Bitmap(Get_Bitmap_From_Clipboard(window));
}

void Set_Bitmaps_Background_Color(std::int32_t red, std::int32_t green, std::int32_t blue) {
  Set_All_Bitmaps_Background_Color_CPP(red, green, blue);
}

// The program's own record of the values last given to Set_CMYK_Parameters. Writing through this
// reference changes the record but does not reach the library.
CMYK_Parameters& Kept_CMYK_Parameters() {
  static CMYK_Parameters parameters;
  return parameters;
}

// Library and record are set together, so changes have to go through here for the two to agree.
void Set_CMYK_Parameters(float gamma, std::int32_t black_start, std::int32_t removal_threshold) {
  Set_CMYK_Parameters_CPP(gamma, black_start, removal_threshold);
  Kept_CMYK_Parameters() = CMYK_Parameters{gamma, black_start, removal_threshold};
}

// ---- Bitmap operations ----------------------------------------------------------------------

platform::HBITMAP Create_RGB_From_Grayscale_Bitmap(platform::HBITMAP bitmap) {
  return Count_New_Bitmap(Create_RGB_From_Grayscale_Bitmap_CPP(bitmap));
}

platform::HBITMAP Create_Integrally_Scaled_Bitmap(platform::HBITMAP bitmap, std::int32_t factor,
                                                  bool enlarge) {
  return Count_New_Bitmap(
      Create_Integrally_Scaled_Bitmap_CPP(bitmap, factor, Library_Boolean(enlarge)));
}

platform::HBITMAP Create_Bitmap_Copy(platform::HBITMAP bitmap) {
  return Count_New_Bitmap(Create_Bitmap_Copy_CPP(bitmap));
}

platform::HBITMAP Create_Rectilinearly_Rotated_Bitmap(platform::HBITMAP bitmap,
                                                      std::int32_t angle) {
  return Count_New_Bitmap(Create_Rectilinearly_Rotated_Bitmap_CPP(bitmap, angle));
}

platform::HBITMAP Create_Arbitrarily_Rotated_Bitmap(platform::HBITMAP bitmap, float angle) {
  return Count_New_Bitmap(Create_Arbitrarily_Rotated_Bitmap_CPP(bitmap, angle));
}

// flip 1 passes -1 to the library and any other value except 0 passes 0. For 0 no bitmap is made,
// so here null also means that there was nothing to do.
platform::HBITMAP Create_Flipped_Bitmap(platform::HBITMAP bitmap, std::int32_t flip) {
  if (flip == 0) return nullptr;
  return Count_New_Bitmap(Create_Flipped_Bitmap_CPP(bitmap, Library_Boolean(flip == 1)));
}

platform::HBITMAP Create_Scaled_Bitmap(platform::HBITMAP bitmap, std::int32_t new_width,
                                       std::int32_t new_height, std::int32_t filter) {
  // Sizes come from script items stored in picture files: a hostile one must not make the
  // library try a huge allocation.
  const std::int64_t bytes_per_pixel = std::max<std::int64_t>(Section_Bytes_Per_Pixel(bitmap), 1);
  // The depth is taken from the source bitmap. One that is no section counts as 1 byte per pixel,
  // the smallest assumption, so its check is the most lenient. A width or height below 1 is
  // refused here too.
  if (!Fits_Section(new_width, new_height, bytes_per_pixel)) return nullptr;
  return Count_New_Bitmap(Create_Scaled_Bitmap_CPP(bitmap, new_width, new_height, filter));
}

platform::HBITMAP Create_Horizontally_Distorted_Bitmap(platform::HBITMAP bitmap, std::int32_t a,
                                                       std::int32_t b, std::int32_t c,
                                                       std::int32_t d, std::int32_t e,
                                                       std::int32_t f, std::int32_t g,
                                                       std::int32_t h, std::int32_t filter) {
  return Count_New_Bitmap(
      Create_Horizontally_Distorted_Bitmap_CPP(bitmap, a, b, c, d, e, f, g, h, filter));
}

platform::HBITMAP Create_Cropped_Bitmap(platform::HBITMAP bitmap, std::int32_t left,
                                        std::int32_t top, std::int32_t width, std::int32_t height) {
  // The library counts from 1. Margins from a script item may be anything: one that cannot
  // name a pixel is refused here, before the shift to 1 could overflow.
  if (left < 0 || top < 0 || width < 1 || height < 1) return nullptr;
  if (left == INT32_MAX || top == INT32_MAX) return nullptr;
  // The top left pixel, (0, 0) for the caller, is (1, 1) for the library. Only the corner shifts;
  // width and height are amounts and go through unchanged.
  return Count_New_Bitmap(Create_Cropped_Bitmap_CPP(bitmap, left + 1, top + 1, width, height));
}

// The numbers come in groups of four, three input shares and a scale, for red, green, blue and
// luminance output in turn. They share one type, so an exchanged pair compiles without a warning,
// and the order here has to match the library's.
platform::HBITMAP Create_Color_Mixed_Bitmap(
    platform::HBITMAP bitmap, std::int32_t red_out_red_in, std::int32_t red_out_green_in,
    std::int32_t red_out_blue_in, std::int32_t red_out_scale, std::int32_t green_out_red_in,
    std::int32_t green_out_green_in, std::int32_t green_out_blue_in, std::int32_t green_out_scale,
    std::int32_t blue_out_red_in, std::int32_t blue_out_green_in, std::int32_t blue_out_blue_in,
    std::int32_t blue_out_scale, std::int32_t luminance_out_red_in,
    std::int32_t luminance_out_green_in, std::int32_t luminance_out_blue_in,
    std::int32_t luminance_out_scale, std::int32_t luminance_blend_mode,
    std::int32_t luminance_blend_ratio, bool grey_output) {
  return Count_New_Bitmap(Create_Color_Mixed_Bitmap_CPP(
      bitmap, red_out_red_in, red_out_green_in, red_out_blue_in, red_out_scale, green_out_red_in,
      green_out_green_in, green_out_blue_in, green_out_scale, blue_out_red_in, blue_out_green_in,
      blue_out_blue_in, blue_out_scale, luminance_out_red_in, luminance_out_green_in,
      luminance_out_blue_in, luminance_out_scale, luminance_blend_mode, luminance_blend_ratio,
      Library_Boolean(grey_output)));
}

// The lighten value stands before the darken value both for the amounts and for the thresholds,
// with the radius between the two pairs.
platform::HBITMAP Create_Unsharp_Masked_Bitmap(platform::HBITMAP bitmap, float lighten_amount,
                                               float darken_amount, float radius,
                                               std::int32_t lighten_threshold,
                                               std::int32_t darken_threshold,
                                               std::int32_t channel_flags) {
  return Count_New_Bitmap(Create_Unsharp_Masked_Bitmap_CPP(bitmap, lighten_amount, darken_amount,
                                                           radius, lighten_threshold,
                                                           darken_threshold, channel_flags));
}

platform::HBITMAP Create_Blurred_Bitmap(platform::HBITMAP bitmap, float radius, std::int32_t weight,
                                        std::int32_t channel_flags) {
  // The weight is brought into 0 to 255 first, so 300 counts as 255 and -5 as 0. Radius and
  // channel flags go through as given.
  return Count_New_Bitmap(
      Create_Blurred_Bitmap_CPP(bitmap, radius, std::clamp(weight, 0, 255), channel_flags));
}

platform::HBITMAP Create_HSV_Table_Mapped_Bitmap(platform::HBITMAP bitmap,
                                                 const Level_Table& saturation_table,
                                                 const Level_Table& value_table) {
  // Only the addresses of the tables are passed, without a length. The Level_Table type alone
  // settles how many entries the library can read.
  return Count_New_Bitmap(
      Create_HSV_Table_Mapped_Bitmap_CPP(bitmap, saturation_table.data(), value_table.data()));
}

// Serves callers without a separate luminance table. The library call has a place for one, and the
// red table is passed there a second time.
platform::HBITMAP Create_Table_Mapped_Bitmap(platform::HBITMAP bitmap, std::int32_t flags,
                                             const Level_Table& red_table,
                                             const Level_Table& green_table,
                                             const Level_Table& blue_table) {
  return Count_New_Bitmap(Create_RGB_Luminance_Table_Mapped_Bitmap_CPP(
      bitmap, flags, red_table.data(), green_table.data(), blue_table.data(), red_table.data()));
}

platform::HBITMAP Create_RGB_Luminance_Table_Mapped_Bitmap(platform::HBITMAP bitmap,
                                                           std::int32_t flags,
                                                           const Level_Table& red_table,
                                                           const Level_Table& green_table,
                                                           const Level_Table& blue_table,
                                                           const Level_Table& luminance_table) {
  return Count_New_Bitmap(Create_RGB_Luminance_Table_Mapped_Bitmap_CPP(
      bitmap, flags, red_table.data(), green_table.data(), blue_table.data(),
      luminance_table.data()));
}

// No size goes along with the mask, so the caller must bring one made for the dimensions of this
// bitmap. The same holds for the other masked operations below that take a bitmap.
platform::HBITMAP Create_XORed_Masked_Bitmap(platform::HBITMAP bitmap,
                                             const std::uint8_t* flag_mask) {
  return Count_New_Bitmap(Create_XORed_Masked_Bitmap_CPP(bitmap, flag_mask));
}

platform::HBITMAP Create_Edge_Masked_Bitmap(platform::HBITMAP bitmap, const std::uint8_t* flag_mask,
                                            bool inner_ring_white) {
  return Count_New_Bitmap(
      Create_Edge_Masked_Bitmap_CPP(bitmap, flag_mask, Library_Boolean(inner_ring_white)));
}

// Each component is a value followed by its weight, in the order red, green, blue. The HSV form
// below has the same shape, so mixing up the two calls would still compile.
platform::HBITMAP Create_RGB_Weight_Set_Masked_Bitmap(
    platform::HBITMAP bitmap, const std::uint8_t* flag_mask, std::int32_t red_value,
    std::int32_t red_weight, std::int32_t green_value, std::int32_t green_weight,
    std::int32_t blue_value, std::int32_t blue_weight) {
  return Count_New_Bitmap(
      Create_RGB_Weight_Set_Masked_Bitmap_CPP(bitmap, flag_mask, red_value, red_weight, green_value,
                                              green_weight, blue_value, blue_weight));
}

platform::HBITMAP Create_HSV_Weight_Set_Masked_Bitmap(
    platform::HBITMAP bitmap, const std::uint8_t* flag_mask, std::int32_t hue_value,
    std::int32_t hue_weight, std::int32_t saturation_value, std::int32_t saturation_weight,
    std::int32_t value_value, std::int32_t value_weight) {
  return Count_New_Bitmap(Create_HSV_Weight_Set_Masked_Bitmap_CPP(
      bitmap, flag_mask, hue_value, hue_weight, saturation_value, saturation_weight, value_value,
      value_weight));
}

// Takes a weight mask, not a flag mask; both are byte pointers, so the compiler cannot tell them
// apart. Hue, saturation and value each have four limits in the order blend minimum, minimum,
// maximum, blend maximum. A center and a scale for each component follow after all twelve limits.
platform::HBITMAP Create_Range_Compressed_Masked_Bitmap(
    platform::HBITMAP bitmap, const std::uint8_t* weight_mask, std::int32_t hue_blend_minimum,
    std::int32_t hue_minimum, std::int32_t hue_maximum, std::int32_t hue_blend_maximum,
    std::int32_t saturation_blend_minimum, std::int32_t saturation_minimum,
    std::int32_t saturation_maximum, std::int32_t saturation_blend_maximum,
    std::int32_t value_blend_minimum, std::int32_t value_minimum, std::int32_t value_maximum,
    std::int32_t value_blend_maximum, std::int32_t hue_range_center, float hue_range_scale,
    std::int32_t saturation_range_center, float saturation_range_scale,
    std::int32_t value_range_center, float value_range_scale) {
  return Count_New_Bitmap(Create_Range_Compressed_Masked_Bitmap_CPP(
      bitmap, weight_mask, hue_blend_minimum, hue_minimum, hue_maximum, hue_blend_maximum,
      saturation_blend_minimum, saturation_minimum, saturation_maximum, saturation_blend_maximum,
      value_blend_minimum, value_minimum, value_maximum, value_blend_maximum, hue_range_center,
      hue_range_scale, saturation_range_center, saturation_range_scale, value_range_center,
      value_range_scale));
}

// Has the same mask and twelve limits as the range compression above, but ends in an integer hue
// offset and two scales. Hue is the one component without a scale.
platform::HBITMAP Create_HSV_Scaled_Masked_Bitmap(
    platform::HBITMAP bitmap, const std::uint8_t* weight_mask, std::int32_t hue_blend_minimum,
    std::int32_t hue_minimum, std::int32_t hue_maximum, std::int32_t hue_blend_maximum,
    std::int32_t saturation_blend_minimum, std::int32_t saturation_minimum,
    std::int32_t saturation_maximum, std::int32_t saturation_blend_maximum,
    std::int32_t value_blend_minimum, std::int32_t value_minimum, std::int32_t value_maximum,
    std::int32_t value_blend_maximum, std::int32_t hue_offset, float saturation_scale,
    float value_scale) {
  return Count_New_Bitmap(Create_HSV_Scaled_Masked_Bitmap_CPP(
      bitmap, weight_mask, hue_blend_minimum, hue_minimum, hue_maximum, hue_blend_maximum,
      saturation_blend_minimum, saturation_minimum, saturation_maximum, saturation_blend_maximum,
      value_blend_minimum, value_minimum, value_maximum, value_blend_maximum, hue_offset,
      saturation_scale, value_scale));
}

// ---- Masks, fills and patches ---------------------------------------------------------------

void Clear_Mask(std::uint8_t* mask, std::int32_t width, std::int32_t height) {
  // This and the other mask functions work on the caller's own buffer and allocate nothing.
  // Polygon_Area_Mask shows the layout they share: one byte per pixel, width times height bytes in
  // all.
  Clear_Mask_CPP(mask, width, height);
}

void Invert_Mask(std::uint8_t* flag_mask, std::int32_t width, std::int32_t height) {
  Invert_Mask_CPP(flag_mask, width, height);
}

void Cycle_Flag_Mask_State(std::uint8_t* flag_mask, std::int32_t width, std::int32_t height,
                           std::int32_t direction) {
  Cycle_Flag_Mask_State_CPP(flag_mask, width, height, direction);
}

// The mask is turned within the caller's buffer. width and height are passed by value, so this
// call reports no new dimensions.
bool Rectilinearly_Rotate_Mask(std::uint8_t* mask, std::int32_t width, std::int32_t height,
                               std::int32_t angle) {
  return Rectilinearly_Rotate_Mask_CPP(mask, width, height, angle) != 0;
}

std::uint8_t Get_Mask_Point_Value(std::int32_t x, std::int32_t y, const std::uint8_t* mask,
                                  std::int32_t width, std::int32_t height) {
  // The library's result is narrowed to the one byte that a mask holds for each pixel.
  return static_cast<std::uint8_t>(Get_Mask_Point_Value_CPP(x, y, mask, width, height));
}

// Reads the flag mask and writes the weight mask, so both buffers must exist and cover width by
// height. Its output is the kind of mask that the weight_mask parameters above ask for.
void Create_Weighted_Mask_From_Flag_Mask(const std::uint8_t* flag_mask, std::uint8_t* weight_mask,
                                         std::int32_t width, std::int32_t height,
                                         std::int32_t value, std::int32_t feather_width,
                                         bool edge_outside) {
  Create_Weighted_Mask_From_Flag_Mask_CPP(flag_mask, weight_mask, width, height, value,
                                          feather_width, Library_Boolean(edge_outside));
}

// points holds x and y in turn, and count is the number of points, not of integers: a closed
// triangle is four points in eight integers.
void Calculate_Mask_From_Polyline(const std::int32_t* points, std::int32_t count,
                                  std::uint8_t* flag_mask, std::int32_t width, std::int32_t height,
                                  std::int32_t operation, bool nonzero_winding) {
  Calculate_Mask_From_Polyline_CPP(points, count, flag_mask, width, height, operation,
                                   Library_Boolean(nonzero_winding));
}

bool Paint_Fill_Mask_From_Point(std::int32_t x, std::int32_t y, std::uint8_t* flag_mask,
                                std::int32_t width, std::int32_t height) {
  return Paint_Fill_Mask_From_Point_CPP(x, y, flag_mask, width, height) != 0;
}

bool Toggle_Mask_Islands_From_Point(std::int32_t x, std::int32_t y, std::uint8_t* flag_mask,
                                    std::int32_t width, std::int32_t height,
                                    std::int32_t largest_island) {
  return Toggle_Mask_Islands_From_Point_CPP(x, y, flag_mask, width, height, largest_island) != 0;
}

// Only flag_mask is changed. The blocking mask is read with the same width and height, so the two
// buffers must be of equal size.
bool Paint_Fill_To_Blocking_Mask_From_Point(std::int32_t x, std::int32_t y, std::uint8_t* flag_mask,
                                            const std::uint8_t* blocking_mask, std::int32_t width,
                                            std::int32_t height) {
  return Paint_Fill_To_Blocking_Mask_From_Point_CPP(x, y, flag_mask, blocking_mask, width,
                                                    height) != 0;
}

// Width and height of the mask are not passed, so flag_mask must have been made for this bitmap.
// The bool tells whether the library's result was other than 0.
bool Calculate_RGB_Tolerance_Mask_From_Point(platform::HBITMAP bitmap, std::int32_t x,
                                             std::int32_t y, std::int32_t radius,
                                             std::int32_t red_tolerance,
                                             std::int32_t green_tolerance,
                                             std::int32_t blue_tolerance, std::uint8_t* flag_mask,
                                             std::int32_t operation, bool adjacent_only) {
  return Calculate_RGB_Tolerance_Mask_From_Point_CPP(
             bitmap, x, y, radius, red_tolerance, green_tolerance, blue_tolerance, flag_mask,
             operation, Library_Boolean(adjacent_only)) != 0;
}

bool Calculate_HSV_Tolerance_Mask_From_Point(platform::HBITMAP bitmap, std::int32_t x,
                                             std::int32_t y, std::int32_t radius,
                                             std::int32_t hue_tolerance,
                                             std::int32_t saturation_tolerance,
                                             std::int32_t value_tolerance, std::uint8_t* flag_mask,
                                             std::int32_t operation, bool adjacent_only) {
  return Calculate_HSV_Tolerance_Mask_From_Point_CPP(
             bitmap, x, y, radius, hue_tolerance, saturation_tolerance, value_tolerance, flag_mask,
             operation, Library_Boolean(adjacent_only)) != 0;
}

// left and top go to the library as given, without the shift to 1 that Create_Cropped_Bitmap
// makes. The buffer is the caller's and must have room for the whole patch.
void Copy_Patch_From_Bitmap(platform::HBITMAP bitmap, std::uint8_t* buffer, std::int32_t left,
                            std::int32_t top, std::int32_t width, std::int32_t height) {
  Copy_Patch_From_Bitmap_CPP(bitmap, buffer, left, top, width, height);
}

// The angle stands between the buffer and the position, a place that Copy_Patch_From_Bitmap does
// not have. The bitmap itself is changed, so no new handle arises and the count stays.
void Paste_Patch_Into_Bitmap(platform::HBITMAP bitmap, const std::uint8_t* buffer,
                             std::int32_t angle, std::int32_t left, std::int32_t top,
                             std::int32_t width, std::int32_t height) {
  Paste_Patch_Into_Bitmap_CPP(bitmap, buffer, angle, left, top, width, height);
}

// ---- Statistics ------------------------------------------------------------------------------

void Compute_Area_Average_RGB_HSV(platform::HBITMAP bitmap, std::int32_t x, std::int32_t y,
                                  std::int32_t radius, std::int32_t& red, std::int32_t& green,
                                  std::int32_t& blue, std::int32_t& hue, std::int32_t& saturation,
                                  std::int32_t& value) {
  Compute_Area_Average_RGB_HSV_CPP(bitmap, x, y, radius, &red, &green, &blue, &hue, &saturation,
                                   &value);
}

// Gives r no starting values and passes the library's number back unchanged. A caller who needs a
// known result when nothing is measured must fill r first, as Measure_Polygon_Area does.
std::int32_t Compute_Masked_Area_RGB_HSV_Range(platform::HBITMAP bitmap, const std::uint8_t* mask,
                                               RGB_HSV_Range& r) {
  return Compute_Masked_Area_RGB_HSV_Range_CPP(
      bitmap, mask, &r.red_low, &r.red_median, &r.red_high, &r.green_low, &r.green_median,
      &r.green_high, &r.blue_low, &r.blue_median, &r.blue_high, &r.hue_low, &r.hue_median,
      &r.hue_high, &r.saturation_low, &r.saturation_median, &r.saturation_high, &r.value_low,
      &r.value_median, &r.value_high);
}

std::int32_t Compute_Luminance_Histogram(platform::HBITMAP bitmap, Histogram& histogram) {
  return Compute_Component_Histogram(bitmap, 8, histogram);
}

// Turns the library's status and its separate total into one number: -1 for failure, otherwise the
// total. A total of 0 is therefore a valid answer and not an error.
std::int32_t Compute_Component_Histogram(platform::HBITMAP bitmap, std::int32_t component,
                                         Histogram& histogram) {
  std::int32_t total = 0;
  if (Compute_Bitmap_Color_Component_Histogram_CPP(bitmap, component, histogram.data(), &total) ==
      0) {
    return -1;
  }
  return total;
}

// Keeps success and pixel count apart, unlike Compute_Component_Histogram, which folds them into
// one result.
bool Compute_Masked_Area_Histogram(platform::HBITMAP bitmap, const std::uint8_t* mask,
                                   std::int32_t component, Histogram& histogram,
                                   std::int32_t& pixel_count) {
  return Compute_Masked_Area_Color_Component_Histogram_CPP(bitmap, mask, component,
                                                           histogram.data(), &pixel_count) != 0;
}

RGB_HSV_Range Measure_Polygon_Area(platform::HBITMAP bitmap, std::int32_t width,
                                   std::int32_t height, const std::vector<std::int32_t>& points,
                                   std::int32_t count, bool nonzero_winding) {
  RGB_HSV_Range range{};
  // The lows start at their upper end while the highs are 0, so a range that was never filled
  // shows low 255 above high 0. That is also what refused input returns.
  range.red_low = range.green_low = range.blue_low = range.saturation_low = range.value_low = 255;
  range.hue_low = 359;
  // Computed in 64 bits: 70000 by 70000 is 4900000000, more than a 32-bit integer holds.
  const std::int64_t size = static_cast<std::int64_t>(width) * height;
  // count is tested before it is cast, since a negative one would turn into a huge unsigned
  // number. The size test after it makes sure that the copy of count * 2 integers below stays
  // within points.
  if (!bitmap || width <= 0 || height <= 0 || count < 3 ||
      points.size() < static_cast<std::size_t>(count) * 2 ||
      static_cast<std::uint64_t>(size) > std::vector<std::uint8_t>().max_size()) {
    return range;
  }
  // The library fills a closed outline: the first point is repeated at the end when needed.
  std::vector<std::int32_t> outline(points.begin(), points.begin() + std::ptrdiff_t{count} * 2);
  // The triangle (0, 0), (10, 0), (0, 10) grows from 6 to 8 integers and is passed on as 4 points.
  // An outline that already ends where it began stays as it is. At least three points are certain
  // here, so the elements read exist.
  if (outline[0] != outline[outline.size() - 2] || outline[1] != outline.back()) {
    outline.push_back(outline[0]);
    outline.push_back(outline[1]);
  }
  const std::vector<std::uint8_t> mask =
      Polygon_Area_Mask(outline.data(), static_cast<std::int32_t>(outline.size() / 2), width,
                        height, nonzero_winding);
  // The mask was laid out from the width and height given, so they must be those of the bitmap.
  // The returned number is not used; the caller judges by the range.
  Compute_Masked_Area_RGB_HSV_Range(bitmap, mask.data(), range);
  return range;
}

// Returns an empty vector when the size is not usable, so a caller other than
// Measure_Polygon_Area, which has already tested the same conditions, must check for that before
// using the data.
std::vector<std::uint8_t> Polygon_Area_Mask(const std::int32_t* points, std::int32_t count,
                                            std::int32_t width, std::int32_t height,
                                            bool nonzero_winding) {
  const std::int64_t size = std::int64_t{width} * height;
  // The signs are tested first: a negative product cast to unsigned would look enormous.
  if (width <= 0 || height <= 0 ||
      static_cast<std::uint64_t>(size) > std::vector<std::uint8_t>().max_size()) {
    return {};
  }
  // Made zero, so the fill's selected pixels (bit 0) are its only bytes that are not 0.
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(size));
  Calculate_Mask_From_Polyline(points, count, mask.data(), width, height, 2, nonzero_winding);
  return mask;
}

}  // namespace korvo
