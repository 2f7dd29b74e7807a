// The colour pick: the modal dialog in which the user chooses one RGB colour for the main
// window (the library's background colour) and the editing windows. Four ways reach a colour
// and are kept in step: a hue strip with a saturation/value field beneath it (left mouse
// button only), six number boxes (red, green, blue 0-255; hue 0-359; saturation, value
// 0-255), a list of six hues by name, and a list of the fourteen reference colours of objects
// (skin tones, lips, leaves). Two samples show the colour: a patch of the colour itself, and a
// picture that is the colour too until a reference colour is chosen, then a spread of that
// reference's colours.
//
// Every update computes one triple from the other with the program's integer conversions
// (RGB_To_HSV, HSV_To_RGB) and rewrites all six boxes, so a box given something out of range
// or not a number shows the limited value at once (a text that is no number reads as 0). The
// boxes' own Change events raised by those writes are held off by the Updating flag, so one
// user action makes one update. While the hue is dragged along the strip only its marker and
// the numbers move; the 256 x 256 field is drawn again when the button is released, a hue
// name or reference is chosen, or a number is typed that changes the hue.
//
// There is one window object for the whole run (instance()); its creation fills the reference
// colour ranges, so windows that read those ranges do so after opening this dialog once. The
// window opens where the user last left it ("Korvo-Color-Pick"), or centred, always at its
// design size, and stores its position when it unloads. Every picture it shows is a counted
// bitmap handed over to its picture object; unloading releases them all.
#pragma once

#include <cstdint>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

class Color_Pick_Form final : public platform::Form {
 public:
  // The one window of the run, made on first use.
  static Color_Pick_Form& instance();

  Color_Pick_Form();

  // Opens the dialog modal with the colour given (white when any component lies outside 0 to
  // 255; Object_Color_Index is not read) and returns when the window closes. True when the
  // user pressed OK: the three components then hold the picked colour and Object_Color_Index
  // the reference colour chosen last while the dialog was open (1 to 14), or -1 when none was.
  // False for Cancel and the close box, which leave all four arguments as they were.
  bool Color_Pick_Dialog(std::int32_t& Red_Pick, std::int32_t& Green_Pick,
                         std::int32_t& Blue_Pick, std::int32_t& Object_Color_Index);

  platform::Ctl<platform::Image> Color_Sample_Image;
  platform::Ctl<platform::Label> Pick_Sample_Label;
  platform::Ctl<platform::Label> Pick_Red_Label, Pick_Green_Label, Pick_Blue_Label,
      Pick_Hue_Label, Pick_Saturation_Label, Pick_Value_Label;
  platform::Ctl<platform::TextBox> Pick_Red_Text, Pick_Green_Text, Pick_Blue_Text,
      Pick_Hue_Text, Pick_Saturation_Text, Pick_Value_Text;
  platform::Ctl<platform::CommandButton> Help_Command, OK_Command, Cancel_Command;
  platform::Ctl<platform::ComboBox> Select_Hue_Name_Combo, Select_Object_Color_Combo;
  platform::Ctl<platform::Image> Hue_Pick_Image, Saturation_Value_Pick_Image;
  platform::Ctl<platform::Shape> Hue_Pick_Shape, Saturation_Value_Pick_Shape;

 protected:
  void create_controls() override;
  void Form_Initialize() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload(bool& Cancel) override;

 private:
  void Connect_Events();
  void Fill_Choice_Lists();

  std::int32_t Hue_From_Point(float X) const;
  std::int32_t Saturation_From_Point(float X) const;
  std::int32_t Value_From_Point(float Y) const;
  void Place_Hue_Marker(bool Redraw_Field);
  void Place_Saturation_Value_Marker();
  void Show_Color_Values();
  void Read_Color_Entries();
  void Update_From_HSV(bool Redraw);
  void Update_From_RGB_Entries();
  void Update_From_HSV_Entries();
  // A change typed into a box of the one triple or the other (From_RGB: red, green, blue).
  void Update_From_Entries(bool From_RGB);
  void Reset_Choice_Lists();

  void Hue_Pick_Mouse(int Button, float X, bool Released);
  void Saturation_Value_Pick_Mouse(int Button, float X, float Y);
  void Select_Hue_Name_Click();
  void Select_Object_Color_Click();

  bool Cancelled = true;
  std::int32_t Red = 255, Green = 255, Blue = 255;
  std::int32_t Hue = 0, Saturation = 0, Value = 255;
  std::int32_t Object_Color_Index = -1;
  bool Updating = false;
  bool Placement_Restored = false;
};

}  // namespace korvo
