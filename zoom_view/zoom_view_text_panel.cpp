// Text mode's panel: the style of new and selected text (face, size, bold, italic, colour,
// border colour and width, antialiasing, paragraph alignment, render mode) sent to the view,
// the style of the view's selection shown back, colours sampled from the picture or chosen
// in the colour dialog, and Commit, which renders the text objects into the picture.
//
// The panel's handlers do nothing while Busy_Flag is set: the window then writes into its own
// controls, and their events are no choice of the person's.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "controls/button_panel_table.h"
#include "foundation/numbers.h"
#include "foundation/windows/form_scaling.h"
#include "picture_ops/wrappers.h"
#include "platform/runtime/rt_format.h"
#include "zoom_view/zoom_view_form.h"
#include "zoom_view/zoom_view_icons.h"
#include "zoom_view/zoom_view_text_rules.h"

namespace korvo {

namespace {

using platform::Ctl;
using platform::Frame;

// Sent to the view when a sample button comes up again, so that the mouse goes back from sampling
// to text.
constexpr std::int32_t Text_Action = 14;
constexpr std::int32_t Sample_Action = 2;
constexpr std::int32_t One_Down = 3;     // ButtonMode: exactly one button down
constexpr std::int32_t Mixed_Mode = 4;   // ButtonMode: none down allowed (a mixed selection)
constexpr std::int32_t Independent = 5;  // ButtonMode: each button on its own
constexpr std::int32_t Key_Escape = 27;
// The face used where the list has no item chosen (ListIndex below 0).
constexpr const char* Default_Face = "Times New Roman";
// As a slider's LegendFormatString this doubles as a marker: it says that the slider shows a mixed
// selection, and other methods compare against it.
constexpr const char* Blank_Format = " ";
constexpr const char* Size_Format = "0";
constexpr const char* Width_Format = "0.0#";

// These ids also go to ButtonState and set_ButtonState, so the table and the methods that read the
// panel have to agree on them.
constexpr std::int32_t Bold_Button = 1, Italic_Button = 2;
constexpr Panel_Button Style_Buttons[] = {
    {Bold_Button, "IDI_FONT_BOLD", "Bold characters"},
    {Italic_Button, "IDI_FONT_ITALIC", "Italic characters"},
};
// The ids run from 1 without a gap because First_Down_Button counts through them;
// Justification_Of_Button turns them into the view's values.
constexpr Panel_Button Alignment_Buttons[] = {
    {1, "IDI_PARAGRAPH_ALIGN_LEFT", "Align paragraph left"},
    {2, "IDI_PARAGRAPH_ALIGN_CENTER", "Align paragraph center"},
    {3, "IDI_PARAGRAPH_ALIGN_RIGHT", "Align paragraph right"},
};
constexpr Panel_Button Render_Buttons[] = {
    {1, "IDI_FONT_RENDER_FAST", "Render text fast"},
    {2, "IDI_FONT_RENDER_ACCURATE", "Render text accurately"},
};
constexpr Panel_Button Font_Sample_Button[] = {{1, "IDI_FONT_SAMPLE_FONT", "Sample font color"}};
constexpr Panel_Button Outline_Sample_Button[] = {
    {1, "IDI_FONT_SAMPLE_FONT_BORDER", "Sample font border color"}};

// The method is stored as the item's data, so an item's place in the list may differ from its
// number: "Smooth" is item 1 but method 2.
struct Antialiasing_Item {
  const char* text;
  std::int32_t method;
};
constexpr Antialiasing_Item Antialiasing_Items[] = {
    {"Normal", 0}, {"Smooth", 2}, {"Crisp", 3}, {"Strong", 4}};

// Red goes into the lowest byte, then green, then blue: {255, 128, 0} gives 255 + 32768 = 33023.
// Nothing is masked, so each component has to be within 0 to 255 or it spills into its neighbour.
platform::OLE_COLOR OLE_Colour_Of(const std::array<std::int32_t, 3>& rgb) {
  return static_cast<platform::OLE_COLOR>(rgb[0] | (rgb[1] << 8) | (rgb[2] << 16));
}

// Equal only when the lengths match too. The casts matter because std::tolower is undefined for a
// negative char, which a face name with characters beyond ASCII can hold.
bool Same_Face(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The first of the panel's buttons 1 .. count that is down; 0 when none is.
std::int32_t First_Down_Button(const zanButtonPanel& panel, std::int32_t count) {
  for (std::int32_t id = 1; id <= count; ++id) {
    if (panel.ButtonState(id) == Button_Down) return id;
  }
  return 0;
}

// A one-down panel with the button down, or with none (0) a panel of mixed values.
void Show_Panel_Button(zanButtonPanel& panel, std::int32_t button) {
  // The mode is set before the state, because a one-down panel does not allow all its buttons to
  // be up.
  if (button != 0) {
    panel.set_ButtonMode(One_Down);
    panel.set_ButtonState(button, Button_Down);
  } else {
    panel.set_ButtonMode(Mixed_Mode);
    panel.set_ButtonState(-2, Button_Up);
  }
}

// The face names of the screen, split at any character below a blank.
std::vector<std::string> Screen_Face_Names() {
  // A device context from GetDC has to be given back with ReleaseDC. The names are in a string of
  // their own by then, so the splitting needs no context.
  platform::HDC screen = platform::GetDC(nullptr);
  std::string names;
  std::int32_t count = 0;
  Get_TrueType_Font_Names(screen, names, count);
  platform::ReleaseDC(nullptr, screen);
  std::vector<std::string> faces;
  std::string face;
  for (const char c : names) {
    // Without the cast, bytes from 128 up would be negative where char is signed and would split a
    // face name in the middle.
    if (static_cast<unsigned char>(c) < ' ') {
      // Two separators in a row add no empty name; in the list the empty item is kept for a mixed
      // selection.
      if (!face.empty()) faces.push_back(face);
      face.clear();
    } else {
      face += c;
    }
  }
  // The last name may have no separator after it.
  if (!face.empty()) faces.push_back(face);
  return faces;
}

}  // namespace

// ---- Building the panel ----

void ZoomView_Form::Create_Text_Panel() {
  // Makes and places the controls only. Their lists, ranges, buttons and values come from
  // Initialize_Text_Panel, and their handlers from Connect_Text_Events, so both need this to have
  // run.
  Frame& panel = *Text_Frame;
  // The size given here is a starting one: Initialize_Text_Panel calls Autosize once the buttons
  // are in.
  const auto button_panel = [&](const char* name, float left, float top) {
    Ctl<zanButtonPanel> made = platform::add_user_control<zanButtonPanel>(*this, panel, name, {});
    made->Move(left, top, 1020, 525);
    return made;
  };
  Font_Selection_Combo = add<platform::ComboBox>(panel, "Font_Selection_Combo");
  Font_Selection_Combo->set_Style(2);
  Font_Selection_Combo->Move(120, 150, 3240, 315);
  Font_Selection_Combo->set_ToolTipText("Font");

  Font_Size_zanSlider = platform::add_user_control<zanSlider>(*this, panel, "Font_Size_zanSlider", {});
  Font_Size_zanSlider->Move(120, 540, 3240, 600);
  Font_Size_zanSlider->set_ToolTipText("Font size (in points)");

  Font_Style_zanButtonPanel = button_panel("Font_Style_zanButtonPanel", 120, 1200);
  Paragraph_Alignment_zanButtonPanel = button_panel("Paragraph_Alignment_zanButtonPanel", 1380, 1200);
  Paragraph_Alignment_zanButtonPanel->set_Width(1560);  // three buttons in a row

  // A sample: its colour on an opaque label; a transparent one stands for a selection of mixed
  // colours and shows the two lines made before it, which it covers otherwise.
  const auto sample = [&](Ctl<platform::Label>& label, Ctl<platform::Line>& line1,
                          Ctl<platform::Line>& line2, const std::string& name, const char* tooltip,
                          float left) {
    line1 = add<platform::Line>(panel, name + "_Line1");
    line2 = add<platform::Line>(panel, name + "_Line2");
    label = add<platform::Label>(panel, name + "_Label");
    label->set_Caption("");
    label->set_BorderStyle(1);
    label->set_BackStyle(1);
    label->Move(left, 1830, 495, 495);
    label->set_ToolTipText(tooltip);
  };
  sample(Font_Color_Sample_Label, Font_Color_Sample_Line1, Font_Color_Sample_Line2,
         "Font_Color_Sample", "Sample of font color", 120);
  Font_Color_Sample_zanButtonPanel = button_panel("Font_Color_Sample_zanButtonPanel", 660, 1830);
  sample(Font_Outline_Color_Sample_Label, Font_Outline_Color_Sample_Line1,
         Font_Outline_Color_Sample_Line2, "Font_Outline_Color_Sample", "Sample of border color",
         1260);
  Font_Outline_Color_Sample_zanButtonPanel =
      button_panel("Font_Outline_Color_Sample_zanButtonPanel", 1800, 1830);
  Text_Render_zanButtonPanel = button_panel("Text_Render_zanButtonPanel", 2340, 1830);

  Font_Outline_Pixels_zanSlider =
      platform::add_user_control<zanSlider>(*this, panel, "Font_Outline_Pixels_zanSlider", {});
  Font_Outline_Pixels_zanSlider->Move(120, 2400, 1980, 600);
  Font_Outline_Pixels_zanSlider->set_ToolTipText("Border width (in pixels)");
  Character_Antialiasing_Combo = add<platform::ComboBox>(panel, "Character_Antialiasing_Combo");
  Character_Antialiasing_Combo->set_Style(2);
  Character_Antialiasing_Combo->Move(2220, 2520, 1140, 315);
  Character_Antialiasing_Combo->set_ToolTipText("Character antialiasing");
}

// The lines run from corner to corner inside the label's box: its last pixel is one pixel
// short of its right and bottom edges.
void ZoomView_Form::Cross_Sample(const platform::Label& sample, platform::Line& line1,
                                 platform::Line& line2) {
  // With 15 twips to a pixel, a label at 120 that is 495 wide gives right = 120 + 495 - 15 = 600.
  const float left = sample.Left(), top = sample.Top();
  const float right = left + sample.Width() - Pixel_Twips(*this);
  const float bottom = top + sample.Height() - Pixel_Twips(*this);
  line1.set_X1(left);
  line1.set_Y1(top);
  line1.set_X2(right);
  line1.set_Y2(bottom);
  line2.set_X1(right);
  line2.set_Y1(top);
  line2.set_X2(left);
  line2.set_Y2(bottom);
}

// Fills the controls from text_settings_, the settings that Remember_Text_Settings stores. It does
// its work once; later calls return at Text_Panel_Ready and leave the controls as they are.
void ZoomView_Form::Initialize_Text_Panel() {
  if (Text_Panel_Ready) return;
  // The old value is put back at the end instead of false, so a caller that is itself busy stays
  // busy.
  const bool was_busy = Busy_Flag;
  Busy_Flag = true;
  const Text_Panel_Settings& kept = text_settings_;

  platform::ComboBox& faces = *Font_Selection_Combo;
  faces.Clear();
  // The blank item has to be added first: Show_Text_Style takes index 0 for a selection of mixed
  // faces.
  faces.AddItem("");
  faces.set_ItemData(faces.NewIndex(), 0);
  for (const std::string& face : Screen_Face_Names()) faces.AddItem(face);
  for (int i = 0; i < faces.ListCount(); ++i) {
    // The comparison ignores case. When the kept face is not among the screen's fonts no item is
    // chosen here, and a reader that finds a negative ListIndex uses Default_Face.
    if (Same_Face(faces.List(i), kept.Face)) {
      faces.set_ListIndex(i);
      break;
    }
  }

  zanSlider& size = *Font_Size_zanSlider;
  // These are slider positions, not points: 144 stands for 192 points. The range is set before the
  // value that has to lie in it.
  size.set_Min(6);
  size.set_Max(144);
  size.set_LegendFormatString(Size_Format);
  // The kept size is a position as well, since Remember_Text_Settings stores Value() unconverted.
  size.set_Value(kept.Size_Value);

  const auto build = [](zanButtonPanel& panel, std::int32_t mode, std::span<const Panel_Button> buttons) {
    Build_Button_Panel(panel, {mode, 33, -1, 0}, buttons, Zoom_View_Text_Icon);
  };
  // Runs after the buttons are built and their states set, so the panel is sized for its final
  // buttons and automatic painting starts last.
  const auto finish = [](zanButtonPanel& panel) {
    panel.Autosize(0, 0, 0, 0);
    panel.set_AutoPaint(true);
  };
  build(*Font_Color_Sample_zanButtonPanel, Independent, Font_Sample_Button);
  build(*Font_Outline_Color_Sample_zanButtonPanel, Independent, Outline_Sample_Button);
  for (platform::Label* label : {&*Font_Color_Sample_Label, &*Font_Outline_Color_Sample_Label}) {
    label->set_BackStyle(1);
  }
  Cross_Sample(*Font_Color_Sample_Label, *Font_Color_Sample_Line1, *Font_Color_Sample_Line2);
  Cross_Sample(*Font_Outline_Color_Sample_Label, *Font_Outline_Color_Sample_Line1,
               *Font_Outline_Color_Sample_Line2);
  build(*Font_Style_zanButtonPanel, Independent, Style_Buttons);
  // The panel is in Independent mode, so bold and italic can both be down.
  if (kept.Bold) Font_Style_zanButtonPanel->set_ButtonState(Bold_Button, Button_Down);
  if (kept.Italic) Font_Style_zanButtonPanel->set_ButtonState(Italic_Button, Button_Down);

  zanSlider& width = *Font_Outline_Pixels_zanSlider;
  // Positions count quarter pixels, so 32 is a border of 8 pixels.
  width.set_Min(0);
  width.set_Max(32);
  width.set_LegendFormatString(Width_Format);
  width.set_Value(kept.Outline_Value);

  platform::ComboBox& antialiasing = *Character_Antialiasing_Combo;
  antialiasing.Clear();
  for (const Antialiasing_Item& item : Antialiasing_Items) {
    antialiasing.AddItem(item.text);
    antialiasing.set_ItemData(antialiasing.NewIndex(), item.method);
  }
  // "Normal" is chosen first and stays chosen when the kept method matches no item.
  antialiasing.set_ListIndex(0);
  for (int i = 0; i < antialiasing.ListCount(); ++i) {
    if (antialiasing.ItemData(i) == kept.Antialiasing) antialiasing.set_ListIndex(i);
  }

  build(*Paragraph_Alignment_zanButtonPanel, One_Down, Alignment_Buttons);
  // Needs a button number from 1 to 3; Remember_Text_Settings never stores 0 for this reason.
  Paragraph_Alignment_zanButtonPanel->set_ButtonState(kept.Alignment_Button, Button_Down);
  build(*Text_Render_zanButtonPanel, One_Down, Render_Buttons);
  Text_Render_zanButtonPanel->set_ButtonState(kept.Render_Button, Button_Down);
  for (zanButtonPanel* panel :
       {&*Font_Color_Sample_zanButtonPanel, &*Font_Outline_Color_Sample_zanButtonPanel,
        &*Font_Style_zanButtonPanel, &*Paragraph_Alignment_zanButtonPanel,
        &*Text_Render_zanButtonPanel}) {
    finish(*panel);
  }
  // The render buttons end where the size slider ends.
  Text_Render_zanButtonPanel->set_Left(Font_Size_zanSlider->Left() + Font_Size_zanSlider->Width() -
                                       Text_Render_zanButtonPanel->Width());
  // Method 0 is "Normal", the one method with a border.
  Enable_Border_Controls(kept.Antialiasing == 0);
  Text_Panel_Ready = true;
  Busy_Flag = was_busy;
}

// Reads the controls back into text_settings_, from which Initialize_Text_Panel fills them. The
// two colours are not part of it; they stay in Font_Color_RGB and Outline_Color_RGB.
void ZoomView_Form::Remember_Text_Settings() {
  Text_Panel_Settings& kept = text_settings_;
  const int face = Font_Selection_Combo->ListIndex();
  kept.Face = face >= 0 ? Font_Selection_Combo->List(face) : Default_Face;
  // A blank legend stands for a mixed selection: the value shown then is no setting.
  if (Font_Size_zanSlider->LegendFormatString() != Blank_Format) {
    kept.Size_Value = Font_Size_zanSlider->Value();
  }
  if (Font_Outline_Pixels_zanSlider->LegendFormatString() != Blank_Format) {
    kept.Outline_Value = Font_Outline_Pixels_zanSlider->Value();
  }
  kept.Bold = Font_Style_zanButtonPanel->ButtonState(Bold_Button) == Button_Down;
  kept.Italic = Font_Style_zanButtonPanel->ButtonState(Italic_Button) == Button_Down;
  kept.Antialiasing = Selected_Antialiasing_Method();
  // With a mixed selection no button is down and First_Down_Button gives 0; std::max turns that
  // into button 1, because a one-down panel needs a button to start with.
  kept.Alignment_Button = std::max(1, First_Down_Button(*Paragraph_Alignment_zanButtonPanel, 3));
  kept.Render_Button = std::max(1, First_Down_Button(*Text_Render_zanButtonPanel, 2));
}

// ---- Between the panel and the view ----

void ZoomView_Form::Push_Text_Settings() {
  // Sends the whole style from the controls to the view, the opposite way to Show_Text_Style.
  const bool was_busy = Busy_Flag;
  // Show_Text_Style returns at once while the flag is set, so a call to it during the transfer
  // cannot overwrite controls that are still to be read.
  Busy_Flag = true;
  zanZoom_Interface& view = View();
  // Automatic painting is off until the last value is in, so that a half-changed style is not
  // painted.
  view.set_AutoPaint(false);
  const int face = Font_Selection_Combo->ListIndex();
  view.set_FontName(face >= 0 ? Font_Selection_Combo->List(face) : Default_Face);
  // The slider holds a position, the view wants points: position 100 is sent as 104.
  view.set_FontSize(static_cast<float>(Slider_To_Font_Size(Font_Size_zanSlider->Value())));
  view.set_FontColor(static_cast<std::int32_t>(OLE_Colour_Of(Font_Color_RGB)));
  view.set_FontWeight(Selected_Font_Weight());
  view.set_FontItalic(Selected_Font_Italic());
  view.set_FontOutlineColor(static_cast<std::int32_t>(OLE_Colour_Of(Outline_Color_RGB)));
  view.set_FontOutlineWidth(Slider_To_Outline_Width(Font_Outline_Pixels_zanSlider->Value()));
  view.set_FontAntialiasingMethod(Selected_Antialiasing_Method());
  view.set_FontJustification(Selected_Justification());
  view.set_FontRenderMode(Selected_Render_Mode());
  view.set_AutoPaint(true);
  Busy_Flag = was_busy;
}

// Brings the view's style into the controls. Values that the panel cannot show as one setting, as
// with a mixed selection, get a blank or neutral display in place of a number.
void ZoomView_Form::Show_Text_Style() {
  if (Busy_Flag) return;
  Busy_Flag = true;
  zanZoom_Interface& view = View();
  // The style is read in full before the first control changes, so what is shown comes from one
  // state of the view.
  const std::string face = view.FontName();
  const float size = view.FontSize();
  const std::int32_t color = view.FontColor();
  const std::int32_t weight = view.FontWeight();
  const std::int32_t italic = view.FontItalic();
  const std::int32_t outline_color = view.FontOutlineColor();
  const float outline_width = view.FontOutlineWidth();
  const std::int32_t antialiasing = view.FontAntialiasingMethod();
  const std::int32_t justification = view.FontJustification();
  const std::int32_t render_mode = view.FontRenderMode();

  platform::ComboBox& faces = *Font_Selection_Combo;
  int face_index = 0;  // the blank item: a mixed selection
  for (int i = 0; i < faces.ListCount(); ++i) {
    if (Same_Face(faces.List(i), face)) {
      face_index = i;
      break;
    }
  }
  // A face that is not in the list ends on the blank item too.
  faces.set_ListIndex(face_index);

  // Sizes below the slider's least, 6, count as no single size: the slider rests at 6 with a blank
  // legend. The format is set before the value because the legend handler looks at the format and
  // is not held back by Busy_Flag.
  if (size < 6) {
    Font_Size_zanSlider->set_LegendFormatString(Blank_Format);
    Font_Size_zanSlider->set_Value(6);
  } else {
    Font_Size_zanSlider->set_LegendFormatString(Size_Format);
    // The size is rounded to whole points first, then turned into a position: 120.4 becomes 120,
    // then 96 + 12 = 108.
    Font_Size_zanSlider->set_Value(Font_Size_To_Slider(static_cast<std::int32_t>(std::nearbyint(size))));
  }

  const auto show_colour = [](std::int32_t value, std::array<std::int32_t, 3>& rgb,
                              platform::Label& sample) {
    // A negative value is no single colour. The label turns transparent and rgb keeps the last
    // real colour, which Push_Text_Settings would still send.
    if (value < 0) {
      sample.set_BackStyle(0);
      return;
    }
    rgb = {Red_Component(value), Green_Component(value), Blue_Component(value)};
    sample.set_BackStyle(1);
    sample.set_BackColor(OLE_Colour_Of(rgb));
  };
  show_colour(color, Font_Color_RGB, *Font_Color_Sample_Label);
  show_colour(outline_color, Outline_Color_RGB, *Font_Outline_Color_Sample_Label);

  zanButtonPanel& style = *Font_Style_zanButtonPanel;
  // Any weight other than 700 leaves the button up, so a mixed selection looks the same as one
  // without bold.
  style.set_ButtonState(Bold_Button, weight == 700 ? Button_Down : Button_Up);
  style.set_ButtonState(Italic_Button, italic == 1 ? Button_Down : Button_Up);

  // A negative width is no single width; 0 itself is a real setting and keeps its legend.
  if (outline_width < 0) {
    Font_Outline_Pixels_zanSlider->set_LegendFormatString(Blank_Format);
    Font_Outline_Pixels_zanSlider->set_Value(0);
  } else {
    Font_Outline_Pixels_zanSlider->set_LegendFormatString(Width_Format);
    Font_Outline_Pixels_zanSlider->set_Value(Outline_Width_To_Slider(outline_width));
  }

  platform::ComboBox& methods = *Character_Antialiasing_Combo;
  // Stays in force when the view's method matches no item.
  int method_index = 0;  // "Normal"
  for (int i = 0; i < methods.ListCount(); ++i) {
    if (methods.ItemData(i) == antialiasing) {
      method_index = i;
      break;
    }
  }
  methods.set_ListIndex(method_index);
  // Has to come after set_ListIndex, because Selected_Antialiasing_Method reads the list.
  Enable_Border_Controls(Selected_Antialiasing_Method() == 0);

  // Button_Of_Justification gives 0 for a value it does not know, and Show_Panel_Button then shows
  // the panel with no button down.
  Show_Panel_Button(*Paragraph_Alignment_zanButtonPanel, Button_Of_Justification(justification));
  Show_Panel_Button(*Text_Render_zanButtonPanel, Button_Of_Render_Mode(render_mode));
  // Plain false is right here, since the method returns at its first line when the flag was
  // already set.
  Busy_Flag = false;
}

// 700 and 400 are the Windows font weights for bold and normal.
std::int32_t ZoomView_Form::Selected_Font_Weight() {
  return Font_Style_zanButtonPanel->ButtonState(Bold_Button) == Button_Down ? 700 : 400;
}

std::int32_t ZoomView_Form::Selected_Font_Italic() {
  return Font_Style_zanButtonPanel->ButtonState(Italic_Button) == Button_Down ? 1 : 0;
}

// Returns the item's data, not its index: "Strong", the last item, is index 3 but method 4. With
// nothing chosen it gives 0, "Normal".
std::int32_t ZoomView_Form::Selected_Antialiasing_Method() {
  const int index = Character_Antialiasing_Combo->ListIndex();
  return index >= 0 ? Character_Antialiasing_Combo->ItemData(index) : 0;
}

// On a mixed panel no button is down, and the 0 passed on reads as left.
std::int32_t ZoomView_Form::Selected_Justification() {
  return Justification_Of_Button(First_Down_Button(*Paragraph_Alignment_zanButtonPanel, 3));
}

// On a mixed panel no button is down, and the 0 passed on reads as fast.
std::int32_t ZoomView_Form::Selected_Render_Mode() {
  return Render_Mode_Of_Button(First_Down_Button(*Text_Render_zanButtonPanel, 2));
}

// Font_Color_RGB has to hold the new colour before the call; the dialog and the sampling both end
// here. Background style 1 makes the label opaque again after a mixed selection, so it covers its
// crossed lines.
void ZoomView_Form::Apply_Font_Color() {
  Font_Color_Sample_Label->set_BackStyle(1);
  Font_Color_Sample_Label->set_BackColor(OLE_Colour_Of(Font_Color_RGB));
  View().set_FontColor(static_cast<std::int32_t>(OLE_Colour_Of(Font_Color_RGB)));
}

// Does for Outline_Color_RGB and the border sample what Apply_Font_Color does for the font.
void ZoomView_Form::Apply_Outline_Color() {
  Font_Outline_Color_Sample_Label->set_BackStyle(1);
  Font_Outline_Color_Sample_Label->set_BackColor(OLE_Colour_Of(Outline_Color_RGB));
  View().set_FontOutlineColor(static_cast<std::int32_t>(OLE_Colour_Of(Outline_Color_RGB)));
}

void ZoomView_Form::Enable_Border_Controls(bool enabled) {
  // A border exists only with normal antialiasing.
  Font_Outline_Color_Sample_zanButtonPanel->set_Enabled(enabled);
  Font_Outline_Color_Sample_Label->set_Enabled(enabled);
  // A disabled sample turns transparent, so its crossed lines show in place of a colour that has
  // no effect.
  Font_Outline_Color_Sample_Label->set_BackStyle(enabled ? 1 : 0);
  Font_Outline_Pixels_zanSlider->set_Enabled(enabled);
}

// ---- Sampling and Commit ----

void ZoomView_Form::Text_Sample_Button_Pressed(zanButtonPanel& pressed, std::int32_t state) {
  // The same view serves other modes, whose action and tool must not change here.
  if (Mode_Code != Text_Mode) return;
  if (state == Button_Down) {
    // Compares addresses to learn which of the two panels was pressed. The other one is released
    // because a sampled colour goes to a single target.
    zanButtonPanel& other = &pressed == &*Font_Color_Sample_zanButtonPanel
                                ? *Font_Outline_Color_Sample_zanButtonPanel
                                : *Font_Color_Sample_zanButtonPanel;
    other.set_ButtonState(1, Button_Up);
    View().set_ZoomViewAction(Sample_Action);
  } else {
    View().set_ZoomViewAction(Text_Action);
  }
  // Tool 1 goes with both actions and is set after the action.
  View().set_ZoomViewTool(1);
}

// Samples at the mean of the points, whichever way they were drawn. Points (10,20), (13,20) and
// (14,21) give x = 37 / 3 = 12 and y = 61 / 3 = 20, as the integer division drops the fraction.
void ZoomView_Form::Sample_Text_Color(std::int16_t, std::int16_t,
                                      const std::vector<Image_Point>& points) {
  // The check for no points also keeps the divisions below from dividing by zero.
  if (Mode_Code != Text_Mode || points.empty()) return;
  // 64 bits, because the sum over a long stroke in a large picture can pass the 32-bit range.
  std::int64_t sum_x = 0, sum_y = 0;
  for (const Image_Point& point : points) {
    sum_x += point.X;
    sum_y += point.Y;
  }
  const auto count = static_cast<std::int64_t>(points.size());
  const auto x = static_cast<std::int32_t>(sum_x / count);
  const auto y = static_cast<std::int32_t>(sum_y / count);
  std::int32_t red = 0, green = 0, blue = 0, hue = 0, saturation = 0, value = 0;
  // The colour comes from the image layer's bitmap, averaged over the range chosen in the window.
  // Hue, saturation and value are filled in as well but not used here.
  Compute_Area_Average_RGB_HSV(View().BitmapHandle(Image_Layer_ID), x, y, Selected_Average_Range(),
                               red, green, blue, hue, saturation, value);
  // With neither sample button down the colour is dropped and both settings stay as they were.
  if (Font_Color_Sample_zanButtonPanel->ButtonState(1) == Button_Down) {
    Font_Color_RGB = {red, green, blue};
    Apply_Font_Color();
  } else if (Font_Outline_Color_Sample_zanButtonPanel->ButtonState(1) == Button_Down) {
    Outline_Color_RGB = {red, green, blue};
    Apply_Outline_Color();
  }
}

// Keeps the text objects as XML, renders them, then deletes them. The XML has to be taken before
// the deletion, and the rendering has to come before it too, or there would be nothing left to
// render.
void ZoomView_Form::Commit_Text() {
  zanZoom_Interface& view = View();
  view.set_AutoPaint(false);
  std::string xml = view.GetTextObjectsAsXML();
  // A commit without text objects adds no entry, so the list can be shorter than the number of
  // commits.
  if (!xml.empty()) Committed_Text_XML.push_back(std::move(xml));
  view.CommitText();
  view.DeleteAllCurrentRichEdits();
  view.set_AutoPaint(true);
  Text_Committed = true;
  Focus_Zoom_View();
}

// ---- The panel's handlers ----

void ZoomView_Form::Connect_Text_Events() {
  // Wraps an action for the events: it ignores the event's arguments, stops while the panel is
  // busy, and gives the focus back to the view afterwards. The action is copied into the handler,
  // so it stays valid after this method returns.
  const auto acting = [this](auto act) {
    return [this, act](auto&&...) {
      if (Busy_Flag) return;
      act();
      Focus_Zoom_View();
    };
  };
  Font_Selection_Combo->Click.connect(acting([this] {
    const int index = Font_Selection_Combo->ListIndex();
    View().set_FontName(index >= 0 ? Font_Selection_Combo->List(index) : Default_Face);
  }));
  // The view gets the size only with the final change; earlier changes just move the slider and
  // its legend.
  Font_Size_zanSlider->Change.connect([this](bool final_change) {
    if (Busy_Flag) return;
    zanSlider& size = *Font_Size_zanSlider;
    if (final_change) View().set_FontSize(static_cast<float>(Slider_To_Font_Size(size.Value())));
    // Moving the slider sets one size for the whole selection, so the blank legend of a mixed one
    // gives way to numbers.
    if (size.LegendFormatString() == Blank_Format) size.set_LegendFormatString(Size_Format);
    if (final_change) Focus_Zoom_View();
  });
  // Shows points where the slider holds positions: position 100 reads "104". It does not look at
  // Busy_Flag, because the legend also has to be right when the window itself sets the value.
  Font_Size_zanSlider->RequestLegendValueString.connect([this](std::string& text) {
    const std::string& format = Font_Size_zanSlider->LegendFormatString();
    text = format == Blank_Format
               ? std::string(Blank_Format)
               : platform::rt::Format(Slider_To_Font_Size(Font_Size_zanSlider->Value()), format);
  });
  Font_Outline_Pixels_zanSlider->Change.connect([this](bool final_change) {
    if (Busy_Flag) return;
    zanSlider& width = *Font_Outline_Pixels_zanSlider;
    // Position 5 is sent as a width of 1.25 pixels.
    if (final_change) View().set_FontOutlineWidth(Slider_To_Outline_Width(width.Value()));
    if (width.LegendFormatString() == Blank_Format) width.set_LegendFormatString(Width_Format);
    if (final_change) Focus_Zoom_View();
  });
  Font_Outline_Pixels_zanSlider->RequestLegendValueString.connect([this](std::string& text) {
    // In other modes the text is left as it came.
    if (Mode_Code != Text_Mode) return;
    zanSlider& width = *Font_Outline_Pixels_zanSlider;
    // Position 5 with the format "0.0#" gives "1.25" and a blank after it.
    text = Outline_Legend_Text(width.Value(), 0.25f, width.LegendFormatString()) + " ";
  });
  // Either button sends both weight and italic, so the handler needs no button id.
  Font_Style_zanButtonPanel->ButtonPressed.connect(acting([this] {
    View().set_FontWeight(Selected_Font_Weight());
    View().set_FontItalic(Selected_Font_Italic());
  }));
  // A press on a panel that shows a mixed selection makes it one-down again, with that button.
  const auto choose_one = [](zanButtonPanel& panel, std::int32_t id) {
    // Has to run before the selected value is read: in mixed mode the panel does not keep to one
    // button by itself. In one-down mode there is nothing to do.
    if (panel.ButtonMode() != Mixed_Mode) return;
    panel.set_ButtonMode(One_Down);
    panel.set_ButtonState(id, Button_Down);
  };
  Paragraph_Alignment_zanButtonPanel->ButtonPressed.connect(
      [this, acting, choose_one](int button, int shift, std::int32_t state, std::int32_t id) {
        // The inner action captures by reference, id included. That holds because the wrapper is
        // called at once, within the same event, and is not stored.
        acting([&] {
          choose_one(*Paragraph_Alignment_zanButtonPanel, id);
          View().set_FontJustification(Selected_Justification());
        })(button, shift, state, id);
      });
  Text_Render_zanButtonPanel->ButtonPressed.connect(
      [this, acting, choose_one](int button, int shift, std::int32_t state, std::int32_t id) {
        acting([&] {
          choose_one(*Text_Render_zanButtonPanel, id);
          View().set_FontRenderMode(Selected_Render_Mode());
        })(button, shift, state, id);
      });
  Character_Antialiasing_Combo->Click.connect(acting([this] {
    const std::int32_t method = Selected_Antialiasing_Method();
    View().set_FontAntialiasingMethod(method);
    // Going back to "Normal" sends the border's colour and width again; Outline_Color_RGB and the
    // slider keep them while the border controls are disabled.
    if (method == 0) {
      View().set_FontOutlineColor(static_cast<std::int32_t>(OLE_Colour_Of(Outline_Color_RGB)));
      View().set_FontOutlineWidth(Slider_To_Outline_Width(Font_Outline_Pixels_zanSlider->Value()));
    }
    Enable_Border_Controls(method == 0);
  }));
  for (platform::ComboBox* combo : {&*Font_Selection_Combo, &*Character_Antialiasing_Combo}) {
    // Escape leaves the list and puts the keyboard back on the view.
    combo->KeyDown.connect([this](int& key, int) {
      if (key == Key_Escape) Focus_Zoom_View();
    });
  }
  Font_Color_Sample_Label->Click.connect([this] {
    // The dialog works on a copy, so a cancelled choice leaves the current colour untouched.
    std::array<std::int32_t, 3> rgb = Font_Color_RGB;
    if (!Pick_Color_With_Dialog(rgb[0], rgb[1], rgb[2])) return;
    Font_Color_RGB = rgb;
    Apply_Font_Color();
  });
  Font_Outline_Color_Sample_Label->Click.connect([this] {
    std::array<std::int32_t, 3> rgb = Outline_Color_RGB;
    if (!Pick_Color_With_Dialog(rgb[0], rgb[1], rgb[2])) return;
    Outline_Color_RGB = rgb;
    Apply_Outline_Color();
  });
  for (zanButtonPanel* panel :
       {&*Font_Color_Sample_zanButtonPanel, &*Font_Outline_Color_Sample_zanButtonPanel}) {
    // The panel's pointer is captured by value, since the loop variable changes with each round.
    // The same handler serves both panels and passes on which one was pressed.
    panel->ButtonPressed.connect([this, panel](int, int, std::int32_t state, std::int32_t id) {
      if (id == 1) Text_Sample_Button_Pressed(*panel, state);
    });
  }
  Text_Commit_Command->Click.connect([this] { Commit_Text(); });
}

}  // namespace korvo
