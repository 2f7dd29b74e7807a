// The small modal window of the print window's page settings, serving three dialogs: the page
// margins, the gamma series, and the contents of the header and footer. Each entry loads the
// window, shows only its own frame above the row of buttons with the window's height fitted to
// it, fills the fields from its arguments, shows the window modally, checks the input (asking
// again while it is invalid), writes the values back only when the person pressed OK, and
// unloads the window. OK and Cancel are plain buttons: Enter and Esc close nothing. The size
// cannot be changed once the window has appeared. What the fields accept is page_settings.h's.
//
// There is one window object for the whole run (instance()).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

class Header_Footer_Margins_Form final : public platform::Form {
 public:
  static Header_Footer_Margins_Form& instance();
  Header_Footer_Margins_Form();

  // Margins in inches; from_edge 0 the narrow edge, 1 the wide edge. A text that is no decimal
  // number shows the field's message and the window again, also after Cancel.
  bool Margins_Dialog(float& page_feed_offset, std::int32_t& page_feed_offset_from_edge,
                      float& binding_margin, float& additional_margin, float& picture_margin);
  // Cancel returns at once; invalid values show their message and the window again.
  bool Gamma_Series_Dialog(std::int32_t& series_count, float& series_minimum_gamma,
                           float& series_maximum_gamma);
  // Contents codes and free texts of the header's and footer's left, centre and right parts.
  bool Header_Footer_Dialog(std::array<std::int32_t, 3>& header_content,
                            std::array<std::string, 3>& header_text,
                            std::array<std::int32_t, 3>& footer_content,
                            std::array<std::string, 3>& footer_text);

  platform::Ctl<platform::Frame> Header_Footer_Frame, Header_Frame, Footer_Frame;
  std::array<platform::Ctl<platform::ComboBox>, 3> Header_Combo, Footer_Combo;
  platform::Ctl<platform::Frame> Margins_Frame;
  platform::Ctl<platform::TextBox> Page_Feed_Offset_Text, Additional_Margin_Text,
      Binding_Margin_Text, Picture_Margin_Text;
  std::array<platform::Ctl<platform::OptionButton>, 2> Page_Feed_Offset_From_Edge_Option;
  platform::Ctl<platform::Frame> Gamma_Series_Frame;
  platform::Ctl<platform::TextBox> Series_Count_Text, Series_Minimum_Gamma_Text,
      Series_Maximum_Gamma_Text;
  platform::Ctl<platform::Frame> Button_Frame;
  platform::Ctl<platform::CommandButton> OK_Command, Cancel_Command, Help_Command;

  // The size every resize after the first returns to (outer twips).
  float Fixed_Width() const { return fixed_width_; }
  float Fixed_Height() const { return fixed_height_; }

 protected:
  void create_controls() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload(bool& Cancel) override;

 private:
  // Shows the frame alone above the buttons and fits the window to it; the window is loaded.
  void Open_Frame(platform::Frame& frame, const char* caption);
  void Show_Modal();

  bool dialog_cancelled_ = true;
  bool size_fixed_ = false;
  float fixed_width_ = 0;
  float fixed_height_ = 0;
};

}  // namespace korvo
