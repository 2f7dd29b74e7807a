// The main window's public picture members over its picture list: Korvo_Form_Interface as the
// list model fulfils it. The main window exposes this object to the windows it opens; the
// folder tree and the explorer are reached through the list's host.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "main_window/korvo_form_interface.h"
#include "main_window/main_window_host.h"
#include "main_window/picture_list.h"
#include "main_window/picture_writer.h"

namespace korvo {

// The turn of the file's pixels (0 .. 359) that shows the record's picture turned `shown`
// degrees further (counter-clockwise; any whole angle) than the record shows it; 0 gives the
// record's own turn. The file is read turned and then mirrored, so under one flip a turn of
// what the person sees is the opposite turn of the file's pixels.
std::int32_t File_Turn(const Picture_Record& record, std::int64_t shown);

// Not final: a window's test may answer one member its own way over the real rest (a
// thumbnail handed out as a copy, which this list never does).
class Picture_Interface : public Korvo_Form_Interface {
 public:
  Picture_Interface(Picture_List& list, Main_Window_Host& host) : list_(list), host_(host) {}

  // Program-wide background colour, white at start-up.
  std::int32_t Background_Red = 255;
  std::int32_t Background_Green = 255;
  std::int32_t Background_Blue = 255;

  std::string Return_Explorer_Path() override;
  std::int32_t Return_Picture_Key(const std::string& path, bool load_if_missing) override;
  platform::HBITMAP Return_Picture_From_Index(std::int32_t index, std::int32_t rotate_delta,
                                              std::int32_t scale_divisor) override;
  platform::HBITMAP Return_Picture(std::int32_t key, std::int32_t rotate_delta,
                                   std::int32_t scale_divisor) override;
  Picture_Source Return_Picture_Source(std::int32_t key, std::int32_t rotate_delta) override;
  Pinned_Bitmap Return_Thumbnail_Picture(std::int32_t key, std::int32_t rotate_delta) override;
  platform::HBITMAP Return_Picture_Adjusted(std::int32_t key, std::int32_t rotate_delta,
                                            std::int32_t scale_divisor) override;
  Pinned_Bitmap Return_Thumbnail_Picture_Adjusted(std::int32_t key,
                                                  std::int32_t rotate_delta) override;
  std::string Return_Picture_Description(std::int32_t key) override;
  double Return_Picture_File_Date(std::int32_t key) override;
  std::string Return_Picture_File_Name(std::int32_t key) override;
  std::string Return_Picture_Path(std::int32_t key) override;
  std::int32_t Return_Picture_Rotate(std::int32_t key) override;
  float Return_Picture_Interval_In_Seconds(std::int32_t key) override;
  std::int32_t Return_Picture_Horz_Pixels(std::int32_t key) override;
  std::int32_t Return_Picture_Vert_Pixels(std::int32_t key) override;
  std::int32_t Return_Picture_Pixel_Depth(std::int32_t key) override;
  std::int32_t Return_Picture_Horz_Resolution(std::int32_t key) override;
  std::int32_t Return_Picture_Vert_Resolution(std::int32_t key) override;

  void Set_Picture_Horz_Resolution(std::int32_t key, std::int32_t resolution) override;
  void Set_Picture_Vert_Resolution(std::int32_t key, std::int32_t resolution) override;
  void Rotate_Picture(std::int32_t key, std::int32_t angle) override;

  // The saving commands' writer (null: nothing is written, the saves answer false).
  void Set_Picture_Writer(Picture_Writer* writer) { writer_ = writer; }
  Picture_Writer* Writer() const { return writer_; }
  bool Save_Picture(std::int32_t save_as_method, std::int32_t key, platform::HBITMAP bitmap,
                    const std::string& suffix,
                    std::span<const std::int32_t> clear_script_items) override {
    return writer_ != nullptr &&
           writer_->Save_Picture(save_as_method, key, bitmap, suffix, clear_script_items);
  }
  bool Save_Adjusted_Picture(std::int32_t key, platform::HBITMAP bitmap,
                             const std::string& file_name, const std::string& qualifier,
                             std::span<const std::int32_t> clear_script_items,
                             bool show_error) override {
    return writer_ != nullptr && writer_->Save_Adjusted_Picture(key, bitmap, file_name, qualifier,
                                                                clear_script_items, show_error);
  }

  std::int32_t Return_Selected_Picture_Keys(std::vector<std::int32_t>& keys,
                                            std::int32_t access) override;
  void Set_Picture_Selected(std::int32_t index, bool select) override;
  void Set_Picture_Key_Selected(std::int32_t key, bool select) override;
  bool Test_Picture_Selected(std::int32_t index) override;
  bool Test_Picture_Key_Selected(std::int32_t key) override;

  bool Set_Picture_All_Script_Items(std::int32_t key, const std::string& script) override;
  std::string Recall_Picture_All_Script_Items(std::int32_t key) override;
  std::int32_t Set_Picture_Script_Item(std::int32_t key, const std::string& item,
                                       std::span<const std::int32_t> clear_types,
                                       std::int32_t script_item_index) override;
  std::int32_t Recall_Picture_Script_Item(std::int32_t key, std::int32_t type,
                                          std::string& item) override;
  bool Set_Picture_Contrast_Optimize(std::int32_t key, float shadow_clip, float highlight_clip,
                                     std::int32_t mode, std::int32_t script_item_index) override;
  std::int32_t Recall_Picture_Contrast_Optimize(std::int32_t key, float& shadow_clip,
                                                float& highlight_clip,
                                                std::int32_t& mode) override;
  bool Set_Picture_Saturation_Value_Adjust(std::int32_t key, float saturation_scale,
                                           float value_scale,
                                           std::int32_t script_item_index) override;
  std::int32_t Recall_Picture_Saturation_Adjust(std::int32_t key, float& saturation_scale,
                                                float& value_scale) override;
  bool Set_Picture_Color_Balance(std::int32_t key, float red_scale, float green_scale,
                                 float blue_scale, std::int32_t script_item_index) override;
  std::int32_t Recall_Picture_Color_Balance(std::int32_t key, float& red_scale,
                                            float& green_scale, float& blue_scale) override;
  bool Set_Picture_Gamma(std::int32_t key, std::int32_t red_black, float red_gamma,
                         std::int32_t red_white, std::int32_t green_black, float green_gamma,
                         std::int32_t green_white, std::int32_t blue_black, float blue_gamma,
                         std::int32_t blue_white, std::int32_t script_item_index) override;
  std::int32_t Recall_Picture_Gamma(std::int32_t key, std::int32_t& red_black, float& red_gamma,
                                    std::int32_t& red_white, std::int32_t& green_black,
                                    float& green_gamma, std::int32_t& green_white,
                                    std::int32_t& blue_black, float& blue_gamma,
                                    std::int32_t& blue_white) override;
  bool Set_Picture_Crop(std::int32_t key, std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom, std::int32_t script_item_index) override;
  std::int32_t Recall_Picture_Crop(std::int32_t key, std::int32_t& left, std::int32_t& top,
                                   std::int32_t& right, std::int32_t& bottom) override;
  bool Set_Picture_Unsharp_Mask(std::int32_t key, float lighten_amount, float darken_amount,
                                float radius, std::int32_t lighten_threshold,
                                std::int32_t darken_threshold, std::int32_t channels,
                                std::int32_t script_item_index) override;
  std::int32_t Recall_Picture_Unsharp_Mask(std::int32_t key, float& lighten_amount,
                                           float& darken_amount, float& radius,
                                           std::int32_t& lighten_threshold,
                                           std::int32_t& darken_threshold,
                                           std::int32_t& channels) override;
  bool Set_Picture_Blur(std::int32_t key, float radius, std::int32_t weight,
                        std::int32_t channels, std::int32_t script_item_index) override;
  std::int32_t Recall_Picture_Blur(std::int32_t key, float& radius, std::int32_t& weight,
                                   std::int32_t& channels) override;

  void Set_Form_Active(std::int32_t form_active, bool new_form_active) override;
  void Set_Form_Enabled_Pictures_Locked(bool new_enabled, bool new_locked,
                                        std::span<const std::int32_t> keys,
                                        std::int32_t picture_lock) override;
  bool Test_Picture_Locked(std::int32_t index) override;
  bool Test_Picture_Key_Locked(std::int32_t key) override;
  void Set_Drag_Source(std::int32_t source) override { list_.Drag_Source = source; }
  std::int32_t Return_Drag_Source() override { return list_.Drag_Source; }

  void Set_Alias_String(const std::string& aliases) override;
  std::string Return_Alias_String() override;
  void Set_Pattern_String(const std::string& pattern) override;
  void Refresh_Folder_Tree(const std::string& folder) override;
  void Set_Background_Color(std::int32_t red, std::int32_t green, std::int32_t blue) override;
  void Recall_Background_Color(std::int32_t& red, std::int32_t& green,
                               std::int32_t& blue) override;

 private:
  // The record a key names, or null.
  Picture_Record* Record(std::int32_t key);
  std::int32_t Find_Picture_Key_By_Path(const std::string& path, std::int32_t first) const;
  // Applies the output items to current, deleting each replaced bitmap only when is_copy says
  // it is this call's own; is_copy turns true once an item made a new bitmap.
  platform::HBITMAP Apply_Output_Items(const Picture_Record& record, platform::HBITMAP current,
                                       std::int32_t rotate_delta, std::int32_t divisor,
                                       bool whole_division, bool& is_copy) const;
  // Writes an operation item at the index (appending outside the items); false when absent.
  bool Set_Operation_Item(std::int32_t key, const std::string& text, std::int32_t index);

  Picture_List& list_;
  Main_Window_Host& host_;
  Picture_Writer* writer_ = nullptr;
};

}  // namespace korvo
