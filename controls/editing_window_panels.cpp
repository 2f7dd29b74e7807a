/*
 * Builds and runs the tool area that the editing windows have in common. Create_Tool_Bottom_Frame
 * makes the controls and stores them through the references in Tool_Bottom_Frame, so they land in
 * the window's own members. The window then fills and sizes the panels, and
 * Seat_Tool_Bottom_Panels aligns them by their final sizes. Button presses come back as IDs from
 * the tables here and are turned into calls on functions supplied by the window, so nothing in
 * this code keeps state of its own.
 */
#include "controls/editing_window_panels.h"

#include <cstddef>

#include "platform/forms/application.h"
#include "platform/forms/user_control.h"

namespace korvo {

// The IDs are the case labels in Navigate_Panel_Pressed, so the two must change together. Entries
// with ID 0 are spacers.
const std::array<Panel_Button, 9> Navigate_Panel_Buttons = {{
    {1, "IDI_DIALOG_EXIT", "Exit dialog"},
    {0, nullptr, "", 3},
    {2, "IDI_DIALOG_PREVIOUS", "Previous picture"},
    {3, "IDI_DIALOG_NEXT", "Next picture"},
    {0, nullptr, "", 3},
    {4, "IDI_DIALOG_ROTATE_270", "Rotate picture 90 degrees clockwise"},
    {5, "IDI_DIALOG_ROTATE_90", "Rotate picture 90 degrees counterclockwise"},
    {0, nullptr, "", 3},
    {6, "IDI_HELP", "Help"},
}};

const std::array<Panel_Button, 2> Preview_Panel_Buttons = {{
    {1, "IDI_DIALOG_ORIGINAL", "Preview original"},
    {2, "IDI_DIALOG_ADJUSTED", "Preview adjusted"},
}};

// Only the action of the pressed button is called, and without a check: an empty std::function
// would throw std::bad_function_call. Every button a user can press therefore needs its action
// set.
void Navigate_Panel_Pressed(std::int32_t button_id, const Navigate_Actions& actions) {
  switch (button_id) {
    case 1:
      actions.exit();
      break;
    case 2:
      actions.step_picture(-1);
      break;
    case 3:
      actions.step_picture(1);
      break;
    case 4:
      // Angles count counterclockwise, so the clockwise quarter turn of button 4 is 270 degrees.
      actions.rotate(270);
      break;
    case 5:
      actions.rotate(90);
      break;
    case 6:
      actions.help();
      break;
    default:
      break;
  }
}

void Toggle_Preview_Panel(zanButtonPanel& preview,
                          const std::function<void(std::int32_t button_id)>& pressed) {
  const std::int32_t down = preview.Get_Selected_Button_ID();
  if (down != 1 && down != 2) return;
  const std::int32_t other = down == 1 ? 2 : 1;
  // The panel is switched before the callback runs. With button 1 down, button 2 is pressed and
  // pressed receives 2.
  preview.set_ButtonState(other, 2);
  pressed(other);
}

// Parents are made before their children, since each control is added to a frame that must already
// exist. The struct is const, but its members are references, so the assignments still reach the
// window's controls.
void Create_Tool_Bottom_Frame(platform::Form& window, const Tool_Bottom_Frame& c,
                              float twips_per_design_pixel) {
  constexpr float Design_Twips = 12;
  // The window's load scales these from where they stand, not from kept places.
  const auto place = [twips_per_design_pixel](platform::Control& control, Design_Rect r) {
    Place_At_Design_Pixels(control, r, twips_per_design_pixel, Design_Keeping::Not_Kept);
  };
  c.frame = window.add<platform::Frame>(window, "Dialog_Tool_Bottom_Frame");
  c.frame->set_Caption("");
  c.frame->set_BorderStyle(0);
  // The frame ends at 434 + 166 = 600, the bottom edge of the design.
  place(*c.frame, {0, 434, 290, 166});
  c.save_undo = platform::add_user_control<zanButtonPanel>(window, *c.frame,
                                                           "Save_Undo_zanButtonPanel", {});
  place(*c.save_undo, {0, 6, 289, 37});
  c.information = window.add<platform::Frame>(*c.frame, "Picture_Information_Frame");
  c.information->set_Caption("Picture Information");
  place(*c.information, {0, 45, 204, 82});
  c.rgb = window.add<platform::Label>(*c.information, "Picture_Position_RGB_Label");
  c.rgb->set_Caption("");
  // Three lines of values, in the larger font of a 144-dots-per-inch screen too.
  place(*c.rgb, {6, 25, 91, 55});
  c.hsv = window.add<platform::Label>(*c.information, "Picture_Position_HSV_Label");
  c.hsv->set_Caption("");
  place(*c.hsv, {105, 25, 91, 55});
  c.sample = window.add<platform::Frame>(*c.frame, "Sample_Range_Frame");
  c.sample->set_Caption("Sample");
  place(*c.sample, {207, 45, 82, 82});
  static constexpr const char* range_captions[] = {"1 x 1", "3 x 3", "5 x 5"};
  // The options share one name and are told apart by their index, which Chosen_Sample_Radius later
  // returns as the radius. Their tops are 18, 38 and 58, which leaves 4 pixels between them and
  // ends the last at 74, inside the frame's 82.
  for (std::size_t i = 0; i < c.sample_options.size(); ++i) {
    platform::Ctl<platform::OptionButton>& option = c.sample_options[i];
    option = window.add<platform::OptionButton>(*c.sample, "Average_Range_Option",
                                                 static_cast<int>(i));
    option->set_Caption(range_captions[i]);
    // Option buttons keep their designed twips (12 a design pixel), their size following
    // their captions' font: a fifth larger at 144 dots per inch than designed, where they
    // still stand clear of each other and inside the frame. A window that places the rest at
    // its designed pixels at once gives them those twips here.
    place(*option, {6, 18 + 20 * static_cast<int>(i), 62, 16});
    // Only the size is replaced, by 744 x 192 twips; the position from place stays.
    if (twips_per_design_pixel <= 0) {
      option->Move(option->Left(), option->Top(), 62 * Design_Twips, 16 * Design_Twips);
    }
  }
  c.sample_options[0]->set_Value(true);
  c.navigate = platform::add_user_control<zanButtonPanel>(window, *c.frame,
                                                          "Navigate_zanButtonPanel", {});
  place(*c.navigate, {0, 129, 214, 37});
  c.preview = platform::add_user_control<zanButtonPanel>(window, *c.frame,
                                                         "Preview_zanButtonPanel", {});
  place(*c.preview, {219, 129, 70, 37});
}

// The index is the radius because a square of radius i is 2 * i + 1 pixels wide: 1, 3 and 5.
std::int32_t Chosen_Sample_Radius(
    const std::array<platform::Ctl<platform::OptionButton>, 3>& sample_options) {
  for (std::size_t i = 0; i < sample_options.size(); ++i) {
    if (sample_options[i]->Value()) return static_cast<std::int32_t>(i);
  }
  return 0;
}

// The factor is multiplied in directly, so it must be the real one: 0 does not mean the screen's
// scale here and would shrink the lines to a point. At 12, a line runs to 3456 twips and the
// shadow lies at 12.
void Create_Tool_Bottom_Lines(platform::Form& window, platform::Frame& frame,
                              platform::Ctl<platform::Line>& highlight,
                              platform::Ctl<platform::Line>& shadow, float twips_per_design_pixel) {
  // 3-D highlight and button shadow, the system colours the separator lines take.
  constexpr platform::OLE_COLOR Highlight_Colour = 0x80000014u;
  constexpr platform::OLE_COLOR Shadow_Colour = 0x80000010u;
  const auto line = [&](const char* name, float y, platform::OLE_COLOR colour) {
    platform::Ctl<platform::Line> made = window.add<platform::Line>(frame, name);
    made->set_X1(0);
    made->set_Y1(y * twips_per_design_pixel);
    made->set_X2(288 * twips_per_design_pixel);
    made->set_Y2(y * twips_per_design_pixel);
    made->set_BorderColor(colour);
    return made;
  };
  highlight = line("Bottom_Highlight_Line", 0, Highlight_Colour);
  shadow = line("Bottom_Shadow_Line", 1, Shadow_Colour);
}

// Reads the current widths and heights, so it has to run again after any of them changes. At the
// designed sizes, the saving panel starts at 290 - 289 = 1 pixel and the preview panel at 290 - 70
// - 3 = 217.
void Seat_Tool_Bottom_Panels(const Tool_Bottom_Frame& c) {
  const float column = c.frame->Width();
  const float bottom = c.frame->Height();
  c.save_undo->set_Left(column - c.save_undo->Width());
  c.navigate->set_Top(bottom - c.navigate->Height());
  c.preview->set_Top(bottom - c.preview->Height());
  c.preview->set_Left(column - c.preview->Width() - 3 * Screen_Pixel_Twips());
}

}  // namespace korvo
