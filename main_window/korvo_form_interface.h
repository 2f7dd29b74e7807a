// What every other window of Korvo asks of the main window: its pictures by key (file data,
// bitmaps, rotation, resolutions, selection, operation-script items), window activity and
// picture locks, the drag source, the folder tree's setup strings and the background colour.
// Other windows hold this interface only, so that they can be built and tested against a fake.
//
// A key names a picture for the whole run; an index is its 1-based place in the list (1 ..
// count) and changes when pictures move. A key or index that names no picture changes nothing
// and gives the absent value: 0 for numbers, keys and bitmaps, "" for texts, false for truth
// values, -1 for Return_Picture_Rotate and 2.0 (1 January 1900) for Return_Picture_File_Date.
// No member shows a message except Return_Selected_Picture_Keys (the selection check's own).
//
// Bitmaps: a member documented as giving a new bitmap hands it to the caller, who deletes it
// with Delete_Bitmap. Angles count counter-clockwise in degrees; a rotation sum is brought into
// 0 .. 359 before use. Every member is called on the window thread, between event handlers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "picture_ops/picture_source.h"
#include "picture_ops/pinned_bitmap.h"
#include "platform/core/handles.h"

namespace korvo {

// The date value of 1 January 1900, 00:00, the file date of an absent picture.
inline constexpr double Absent_File_Date = 2.0;

class Korvo_Form_Interface {
 public:
  virtual ~Korvo_Form_Interface() = default;

  // ---- Reading pictures ----
  // The current folder of the folder tree and file grid.
  virtual std::string Return_Explorer_Path() = 0;
  // The key of the picture whose full path equals path exactly (a path that differs in letter
  // case names another file); 0 when none. With load_if_missing the file is appended to the
  // list first; while a pick or save loop runs nothing is appended and the answer is 0.
  virtual std::int32_t Return_Picture_Key(const std::string& path, bool load_if_missing) = 0;
  // A new bitmap of the picture's file reduced by scale_divisor (1 full size), turned and
  // flipped as the record shows it and then turned rotate_delta degrees further as shown
  // (counter-clockwise, whatever the flips; see File_Turn); null when the file cannot be read
  // or the picture is absent.
  virtual platform::HBITMAP Return_Picture_From_Index(std::int32_t index, std::int32_t rotate_delta,
                                                      std::int32_t scale_divisor) = 0;
  virtual platform::HBITMAP Return_Picture(std::int32_t key, std::int32_t rotate_delta,
                                           std::int32_t scale_divisor) = 0;
  // Where Return_Picture(key, rotate_delta, divisor) reads from, for a view that shows a
  // reduced read first: its reader gives what that call gives at each divisor. This default
  // reads through Return_Picture on the window thread without a size; the main window's reader
  // runs on any thread and knows the size from the file's header. A key that names no picture
  // gives a source without reader.
  virtual Picture_Source Return_Picture_Source(std::int32_t key, std::int32_t rotate_delta) {
    Picture_Source source;
    source.Read = [this, key, rotate_delta](std::int32_t divisor) {
      return Return_Picture(key, rotate_delta, divisor);
    };
    return source;
  }
  // With rotate_delta 0 the record's own working bitmap, pinned while the handle (or a picture
  // made of it) lives: read again from its file when it had left the list's cache, a null
  // handle when the file can no longer be read (the person is told why). Otherwise a new bitmap
  // at the record's reduction turned by the sum, owned by the handle (is_copy; null when the
  // load failed). A null handle for an absent picture.
  virtual Pinned_Bitmap Return_Thumbnail_Picture(std::int32_t key, std::int32_t rotate_delta) = 0;
  // The picture produced for output: its file reduced by scale_divisor, turned and flipped as
  // Return_Picture gives it, with every item of its script applied in stored order (the chosen
  // prepared script's items when it has none of its own). An item whose text does not parse,
  // whose values are out of bounds or whose operation fails is skipped and the rest still run.
  // Crop margins are divided by the reduction to the nearest whole number (halves to even) and
  // turned with the picture; Text objects are turned and drawn scaled by 1 / scale_divisor.
  // A new bitmap, or null when the key names no picture or the file cannot be read.
  virtual platform::HBITMAP Return_Picture_Adjusted(std::int32_t key, std::int32_t rotate_delta,
                                                    std::int32_t scale_divisor) = 0;
  // The same over the picture's working bitmap at its own reduction (crop margins divided with
  // the fraction dropped), starting from Return_Thumbnail_Picture: a handle owning a new
  // bitmap (is_copy) once an item applied, else that start itself (every item skipped). Null
  // for an absent picture or a file that cannot be read.
  virtual Pinned_Bitmap Return_Thumbnail_Picture_Adjusted(std::int32_t key,
                                                          std::int32_t rotate_delta) = 0;
  virtual std::string Return_Picture_Description(std::int32_t key) = 0;
  virtual double Return_Picture_File_Date(std::int32_t key) = 0;
  virtual std::string Return_Picture_File_Name(std::int32_t key) = 0;  // no folder
  virtual std::string Return_Picture_Path(std::int32_t key) = 0;       // folder and name
  virtual std::int32_t Return_Picture_Rotate(std::int32_t key) = 0;
  virtual float Return_Picture_Interval_In_Seconds(std::int32_t key) = 0;  // 0: default time
  // The file's own size, before rotation.
  virtual std::int32_t Return_Picture_Horz_Pixels(std::int32_t key) = 0;
  virtual std::int32_t Return_Picture_Vert_Pixels(std::int32_t key) = 0;
  virtual std::int32_t Return_Picture_Pixel_Depth(std::int32_t key) = 0;
  virtual std::int32_t Return_Picture_Horz_Resolution(std::int32_t key) = 0;
  virtual std::int32_t Return_Picture_Vert_Resolution(std::int32_t key) = 0;

  // ---- Changing pictures ----
  virtual void Set_Picture_Horz_Resolution(std::int32_t key, std::int32_t resolution) = 0;
  virtual void Set_Picture_Vert_Resolution(std::int32_t key, std::int32_t resolution) = 0;
  // Turns the picture as shown by the angle: adds it to the record's rotation (kept in
  // 0 .. 359; subtracted when the record holds one flip, since the file is turned before it is
  // mirrored), turns its working bitmap (or loads it anew when turning fails) and redraws its
  // cell; locks are not consulted.
  virtual void Rotate_Picture(std::int32_t key, std::int32_t angle) = 0;

  // ---- Saving edited pictures ----
  // An editing window's bitmap (it stays the caller's) saved by mode: 2 a snapshot of the
  // picture's file first, then over that file; 3 over the file after a warning; 4 an automatic
  // copy named base "-" suffix "." extension beside it; 5 a copy named in the file chooser
  // (save options typed behind the name: "b.jpg/TIF"); any other mode to the picture's own
  // path. True when a file was written; false for an absent key, a refusal or a failed write
  // (told to the person). The types in clear_script_items ({0}: none) leave the written script
  // and the picture's items. While a pick or save loop runs nothing is written: the person is
  // told and the answer is false. A save over the picture's own file whose name reaches
  // another file than the one the window opened (another program renamed or replaced it) asks
  // first, in place of mode 3's question; anything but Yes writes nothing.
  virtual bool Save_Picture(std::int32_t save_as_method, std::int32_t key,
                            platform::HBITMAP bitmap, const std::string& suffix,
                            std::span<const std::int32_t> clear_script_items) = 0;
  // Writes the bitmap to file_name ("" or the picture's own path: over its own file, keeping
  // the file's times and camera block and clearing the recorded rotation and flips) with the
  // save options of qualifier, then reloads every record of that file or appends it as a new
  // picture. show_error tells the person about a failed write.
  virtual bool Save_Adjusted_Picture(std::int32_t key, platform::HBITMAP bitmap,
                                     const std::string& file_name, const std::string& qualifier,
                                     std::span<const std::int32_t> clear_script_items,
                                     bool show_error) = 0;

  // ---- Selection ----
  // keys[1 .. result] (keys[0] unused): the selected pictures, in selection order, whose locks
  // permit the access (a lock mode of the selection check). Shows the check's messages.
  virtual std::int32_t Return_Selected_Picture_Keys(std::vector<std::int32_t>& keys,
                                                    std::int32_t access) = 0;
  // Index 0 with false empties the selection; an index of a picture toggles its selection
  // (select is not consulted) and draws its frame to match; any other index does nothing.
  virtual void Set_Picture_Selected(std::int32_t index, bool select) = 0;
  // As Set_Picture_Selected by key (key 0 with false empties), then redraws the view and the
  // status. Callers that want a definite state pass !Test_Picture_Key_Selected(key).
  virtual void Set_Picture_Key_Selected(std::int32_t key, bool select) = 0;
  virtual bool Test_Picture_Selected(std::int32_t index) = 0;
  virtual bool Test_Picture_Key_Selected(std::int32_t key) = 0;

  // ---- Script items ----
  // A picture without items of its own reads as if it had the chosen prepared script's items
  // (Recall members only; result 0 then). Recall results: the index of the item (the lowest of
  // its type wins), 0 from the prepared script, -1 none or unparsable (values left unchanged).
  // Set members of an operation write at script_item_index, or append an item when the index
  // is outside 1 .. count; they return false only for an absent key.
  virtual bool Set_Picture_All_Script_Items(std::int32_t key, const std::string& script) = 0;
  virtual std::string Recall_Picture_All_Script_Items(std::int32_t key) = 0;  // no fallback
  // Writes the item at script_item_index (appends when outside the items and the text is not
  // empty), then removes every item whose type is in clear_types except the written item's
  // type. Returns where the written item stands after that removal; 0 when nothing was written
  // or the text names no item type.
  virtual std::int32_t Set_Picture_Script_Item(std::int32_t key, const std::string& item,
                                               std::span<const std::int32_t> clear_types,
                                               std::int32_t script_item_index) = 0;
  virtual std::int32_t Recall_Picture_Script_Item(std::int32_t key, std::int32_t type,
                                                  std::string& item) = 0;

  virtual bool Set_Picture_Contrast_Optimize(std::int32_t key, float shadow_clip,
                                             float highlight_clip, std::int32_t mode,
                                             std::int32_t script_item_index) = 0;
  virtual std::int32_t Recall_Picture_Contrast_Optimize(std::int32_t key, float& shadow_clip,
                                                        float& highlight_clip,
                                                        std::int32_t& mode) = 0;
  virtual bool Set_Picture_Saturation_Value_Adjust(std::int32_t key, float saturation_scale,
                                                   float value_scale,
                                                   std::int32_t script_item_index) = 0;
  virtual std::int32_t Recall_Picture_Saturation_Adjust(std::int32_t key, float& saturation_scale,
                                                        float& value_scale) = 0;
  virtual bool Set_Picture_Color_Balance(std::int32_t key, float red_scale, float green_scale,
                                         float blue_scale, std::int32_t script_item_index) = 0;
  virtual std::int32_t Recall_Picture_Color_Balance(std::int32_t key, float& red_scale,
                                                    float& green_scale, float& blue_scale) = 0;
  virtual bool Set_Picture_Gamma(std::int32_t key, std::int32_t red_black, float red_gamma,
                                 std::int32_t red_white, std::int32_t green_black,
                                 float green_gamma, std::int32_t green_white,
                                 std::int32_t blue_black, float blue_gamma,
                                 std::int32_t blue_white, std::int32_t script_item_index) = 0;
  virtual std::int32_t Recall_Picture_Gamma(std::int32_t key, std::int32_t& red_black,
                                            float& red_gamma, std::int32_t& red_white,
                                            std::int32_t& green_black, float& green_gamma,
                                            std::int32_t& green_white, std::int32_t& blue_black,
                                            float& blue_gamma, std::int32_t& blue_white) = 0;
  // Margins as seen on the turned picture; the item keeps them for the file's orientation.
  virtual bool Set_Picture_Crop(std::int32_t key, std::int32_t left, std::int32_t top,
                                std::int32_t right, std::int32_t bottom,
                                std::int32_t script_item_index) = 0;
  virtual std::int32_t Recall_Picture_Crop(std::int32_t key, std::int32_t& left,
                                           std::int32_t& top, std::int32_t& right,
                                           std::int32_t& bottom) = 0;
  virtual bool Set_Picture_Unsharp_Mask(std::int32_t key, float lighten_amount,
                                        float darken_amount, float radius,
                                        std::int32_t lighten_threshold,
                                        std::int32_t darken_threshold, std::int32_t channels,
                                        std::int32_t script_item_index) = 0;
  virtual std::int32_t Recall_Picture_Unsharp_Mask(std::int32_t key, float& lighten_amount,
                                                   float& darken_amount, float& radius,
                                                   std::int32_t& lighten_threshold,
                                                   std::int32_t& darken_threshold,
                                                   std::int32_t& channels) = 0;
  virtual bool Set_Picture_Blur(std::int32_t key, float radius, std::int32_t weight,
                                std::int32_t channels, std::int32_t script_item_index) = 0;
  virtual std::int32_t Recall_Picture_Blur(std::int32_t key, float& radius, std::int32_t& weight,
                                           std::int32_t& channels) = 0;

  // ---- Activity, locks and drag source ----
  virtual void Set_Form_Active(std::int32_t form_active, bool new_form_active) = 0;
  virtual void Set_Form_Enabled_Pictures_Locked(bool new_enabled, bool new_locked,
                                                std::span<const std::int32_t> keys,
                                                std::int32_t picture_lock) = 0;
  virtual bool Test_Picture_Locked(std::int32_t index) = 0;
  virtual bool Test_Picture_Key_Locked(std::int32_t key) = 0;
  // 0 none, 1 the thumbnail view, 2 the file grid, 3 and 5 the print preview, 4 Adjust,
  // 6 Retouch, 7 Wand.
  virtual void Set_Drag_Source(std::int32_t source) = 0;
  virtual std::int32_t Return_Drag_Source() = 0;

  // ---- Folder tree and settings ----
  virtual void Set_Alias_String(const std::string& aliases) = 0;
  virtual std::string Return_Alias_String() = 0;
  virtual void Set_Pattern_String(const std::string& pattern) = 0;
  // Refreshes the tree below the folder (a final separator is dropped first).
  virtual void Refresh_Folder_Tree(const std::string& folder) = 0;
  // Stores the program-wide background colour (0 .. 255 each); gives it to nothing else.
  virtual void Set_Background_Color(std::int32_t red, std::int32_t green, std::int32_t blue) = 0;
  virtual void Recall_Background_Color(std::int32_t& red, std::int32_t& green,
                                       std::int32_t& blue) = 0;
};

// Turns crop margins given for a picture seen at angle degrees (any whole angle; negative and
// above 359 are brought into 0 .. 359) to the margins of the unturned picture's sides, as the
// Crop item stores them seen at angle 0. Angles that are not a multiple of 90 leave them.
void Rotate_Crop_Margins(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                         std::int32_t& bottom, std::int32_t angle);

// (base + delta) brought into 0 .. 359.
std::int32_t Normalize_Rotation(std::int64_t sum);

}  // namespace korvo
