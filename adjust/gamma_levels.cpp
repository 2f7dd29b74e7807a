// Gamma and levels: its settings and item, its controls and the four steps.
#include "adjust/gamma_levels.h"

#include <cmath>

#include "adjust/adjust_function_host.h"
#include "adjust/adjust_icons.h"
#include "controls/button_panel_table.h"
#include "controls/histogram.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/windows/designed_places.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/reference_ranges.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/form.h"
#include "platform/forms/user_control.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

namespace {

// The ids are bit masks, red 1, green 2 and blue 4, so 7 means all three; Show_Gamma_Marks tests
// them with 1 << c. The first entry matters too: Make_Panels gives it the starting state.
constexpr Panel_Button Component_Buttons[] = {
    {7, "IDI_RGB_COMPONENT", "All components"},
    {1, "IDI_RED_COMPONENT", "Red component"},
    {2, "IDI_GREEN_COMPONENT", "Green component"},
    {4, "IDI_BLUE_COMPONENT", "Blue component"},
};

// Ids 1 to 5 index the mode table in Set_Sample_Tool_Mode, so a new tool needs an entry there as
// well. The entry with id 0 has no icon and selects no mode.
constexpr Panel_Button Sample_Tool_Buttons[] = {
    {1, "IDI_SELECT_POINT", "Point sample"},
    {0, nullptr, "", 3},
    {2, "IDI_SELECT_RECTANGLE", "Rectangle sample"},
    {3, "IDI_SELECT_ELLIPSE", "Ellipse sample"},
    {4, "IDI_SELECT_POLYLINE", "Polyline sample"},
    {5, "IDI_SELECT_SPLINE", "Curved sample"},
};

constexpr Panel_Button Sample_Match_Buttons[] = {
    {1, "IDI_SELECT_MATCHSAMPLE", "Match current sample"},
    {2, "IDI_SELECT_SAMPLE", "Take sample from picture"},
};

// The value labels' row colours (blue in the high byte): red, green, blue.
constexpr std::array<platform::OLE_COLOR, 3> Row_Colors{0x8080FF, 0x80FF80, 0xFF8080};

}  // namespace

// The picture facts are ignored by Set_Default_Settings, so an empty value is enough here and the
// defaults are the same for every picture.
Gamma_Function::Gamma_Function() { Set_Default_Settings({}); }

std::int32_t Gamma_Function::Item_Type() const { return Script_Item_Gamma; }

std::span<const std::int32_t> Gamma_Function::Superseded_Item_Types() const {
  return Item_Types_Tone;
}

void Gamma_Function::Set_Default_Settings(const Adjust_Picture_Facts&) {
  Channels.fill(Gamma_Channel{});
}

// Reads into a local array and copies it only after success, so an item that cannot be parsed
// leaves Channels as they were. The order is black, gamma, white for red, then green, then blue.
bool Gamma_Function::Parse_Item(std::string_view item) {
  std::array<Gamma_Channel, 3> read{};
  if (!Parse_Gamma_Item(item, read[0].black, read[0].gamma, read[0].white, read[1].black,
                        read[1].gamma, read[1].white, read[2].black, read[2].gamma,
                        read[2].white)) {
    return false;
  }
  Channels = read;
  return true;
}

// Writes the nine values in the order Parse_Item reads them; the two must change together.
std::string Gamma_Function::Build_Item() const {
  const auto& c = Channels;
  return Build_Gamma_Item(c[0].black, c[0].gamma, c[0].white, c[1].black, c[1].gamma,
                          c[1].white, c[2].black, c[2].gamma, c[2].white);
}

// ---- Controls ----

void Gamma_Function::Create_Controls(Adjust_Function_Host& host, platform::Frame& frame) {
  platform::Form& form = host.Shared_Controls().form;
  // Kept because Initialize places the shared histogram frame relative to this frame.
  frame_ = &frame;
  // Makes an empty panel at a provisional size. Make_Panels adds the buttons, fits the size to
  // them and centres the panel.
  const auto panel = [&](const char* name, int left, int top) {
    platform::Ctl<zanButtonPanel> made =
        platform::add_user_control<zanButtonPanel>(form, frame, name, {});
    Place_At_Design_Pixels(*made, {left, top, 280, 37}, Design_Pixel_Twips);
    return made;
  };
  Color_Component_zanButtonPanel = panel("Color_Component_zanButtonPanel", 4, 0);
  // Changing the component changes only what is displayed, not Channels. The value labels need no
  // update, since they show all three channels at once. Like the other handlers below, this one
  // holds this and the host by reference, so both must outlive the controls.
  Color_Component_zanButtonPanel->ButtonPressed.connect(
      [this, &host](int, int, std::int32_t, std::int32_t) {
        Show_Gamma_Histograms(host);
        Show_Gamma_Marks(host);
      });

  Gamma_Parameter_Frame = form.add<platform::Frame>(frame, "Gamma_Parameter_Frame");
  Gamma_Parameter_Frame->set_Caption("");
  Place_At_Design_Pixels(*Gamma_Parameter_Frame, {4, 186, 172, 84}, Design_Pixel_Twips);
  // Labels keep their designed pixels while their font grows with the screen's resolution:
  // the columns leave room for the captions at 144 dots per inch, "Gamma" the widest.
  const auto label = [&](const char* name, const char* caption, int column, int row) {
    static constexpr int Column_Left[] = {4, 56, 118}, Column_Width[] = {50, 60, 50};
    platform::Ctl<platform::Label> made = form.add<platform::Label>(*Gamma_Parameter_Frame, name);
    made->set_Caption(caption);
    made->set_Alignment(platform::vbCenter);
    // Row 0 holds the headings and rows 1 to 3 the channels. The last row starts at 4 + 20 * 3 =
    // 64 and ends at 82, just inside the frame's height of 84.
    Place_At_Design_Pixels(*made, {Column_Left[column], 4 + 20 * row, Column_Width[column], 18},
                           Design_Pixel_Twips);
    return made;
  };
  Gamma_Black_Point_Label = label("Gamma_Black_Point_Label", "Black", 0, 0);
  Gamma_Gamma_Label = label("Gamma_Gamma_Label", "Gamma", 1, 0);
  Gamma_White_Point_Label = label("Gamma_White_Point_Label", "White", 2, 0);
  // Rows are red, green, blue and columns black, gamma, white, the same indices Show_Gamma_Labels
  // uses to fill them.
  static constexpr const char* Value_Label_Names[3][3] = {
      {"Gamma_Red_Black_Point_Label", "Gamma_Red_Gamma_Label", "Gamma_Red_White_Point_Label"},
      {"Gamma_Green_Black_Point_Label", "Gamma_Green_Gamma_Label",
       "Gamma_Green_White_Point_Label"},
      {"Gamma_Blue_Black_Point_Label", "Gamma_Blue_Gamma_Label", "Gamma_Blue_White_Point_Label"}};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      Value_Labels[row][column] = label(Value_Label_Names[row][column], "", column, row + 1);
    }
  }

  // The three sliders share one handler, which is not told which of them moved. Each runs from -35
  // to 35 with 0, no nudge, in the middle.
  const auto slider = [&](const char* name, const char* tip, const char* legend, int top) {
    platform::Ctl<zanSlider> made = platform::add_user_control<zanSlider>(form, frame, name, {});
    Place_At_Design_Pixels(*made, {180, top, 106, 38}, Design_Pixel_Twips);
    made->set_ToolTipText(tip);
    made->set_Min(-35);
    made->set_Max(35);
    made->set_Value(0);
    made->set_TickFrequency(10);
    made->set_LegendText(legend);
    made->set_LegendFormatString("#0");
    // Connected last, so setting the range and the start value above cannot reach
    // Nudge_Slider_Changed.
    made->Change.connect([this, &host](bool final) { Nudge_Slider_Changed(host, final); });
    return made;
  };
  Gamma_Hue_zanSlider = slider("Gamma_Hue_zanSlider",
                               "Increase (toward blue)/decrease (toward red) sample hue",
                               "Hue: ", 189);
  Gamma_Saturation_zanSlider = slider("Gamma_Saturation_zanSlider",
                                      "Increase/decrease sample saturation", "Sat: ", 228);
  Gamma_Value_zanSlider =
      slider("Gamma_Value_zanSlider", "Increase/decrease sample value", "Val: ", 267);

  Black_Gray_White_Point_Frame = form.add<platform::Frame>(frame, "Black_Gray_White_Point_Frame");
  Black_Gray_White_Point_Frame->set_Caption("");
  // As wide as the sample tool panel centred under it.
  Place_At_Design_Pixels(*Black_Gray_White_Point_Frame, {4, 272, 172, 36}, Design_Pixel_Twips);
  // Each option with the swatch of its target beside it. An option button keeps its designed
  // twips, so it grows to 24 pixels at 144 dots per inch: its swatch stands clear of that.
  const auto option = [&](const char* name, const char* tip, int left) {
    platform::Ctl<platform::OptionButton> made =
        form.add<platform::OptionButton>(*Black_Gray_White_Point_Frame, name);
    made->set_Caption("");
    made->set_ToolTipText(tip);
    Place_At_Design_Pixels(*made, {left, 8, 20, 20}, Design_Pixel_Twips);
    // The handler receives the button itself, so one method serves all three options. The plain
    // pointer is valid whenever it is used, because the event comes from that same button.
    platform::OptionButton* raw = made.get();
    made->MouseUp.connect(
        [this, &host, raw](int, int, float, float) { Point_Option_Released(host, *raw); });
    return made;
  };
  // The target number tells Pick_Sample_Color which swatch was clicked: 0 black, 1 gray, 2 white.
  // Each swatch stands 26 pixels right of its option's left edge, so an option grown to 24 pixels
  // still leaves 2 free.
  const auto image = [&](const char* name, const char* tip, int left, std::int32_t target) {
    platform::Ctl<platform::Image> made =
        form.add<platform::Image>(*Black_Gray_White_Point_Frame, name);
    made->set_Stretch(true);
    made->set_BorderStyle(1);
    made->set_ToolTipText(tip);
    Place_At_Design_Pixels(*made, {left, 6, 24, 24}, Design_Pixel_Twips);
    made->Click.connect([this, &host, target] { Pick_Sample_Color(host, target); });
    return made;
  };
  Gamma_Black_Point_Option = option("Gamma_Black_Point_Option", "Set image black point", 6);
  Black_Point_Sample_Image = image("Black_Point_Sample_Image",
                                   "Black point match sample, click to change", 32, 0);
  Gamma_Gray_Point_Option = option("Gamma_Gray_Point_Option", "Set image color match", 62);
  Gray_Point_Sample_Image = image("Gray_Point_Sample_Image",
                                  "Image color match sample, click to change", 88, 1);
  Gamma_White_Point_Option = option("Gamma_White_Point_Option", "Set image white point", 118);
  White_Point_Sample_Image = image("White_Point_Sample_Image",
                                   "White point match sample, click to change", 144, 2);

  Sample_Tool_zanButtonPanel = panel("Sample_Tool_zanButtonPanel", 4, 310);
  Sample_Tool_zanButtonPanel->ButtonPressed.connect(
      [this, &host](int, int, std::int32_t, std::int32_t) { Set_Sample_Tool_Mode(host); });
  Sample_Match_zanButtonPanel = panel("Sample_Match_zanButtonPanel", 186, 310);

  // The histogram belongs to the window, not to this function. Its three mouse events go to one
  // method, whose second argument is 0 for press, 1 for move and 2 for release.
  zanHistogram& original = host.Shared_Controls().original_histogram;
  original.MouseDownHistogram.connect([this, &host](std::int16_t button, std::int16_t,
                                                    std::int32_t control, std::int32_t minimum,
                                                    std::int32_t maximum, std::int32_t count,
                                                    float decile) {
    Histogram_Mouse(host, 0, button, control, minimum, maximum, count, decile);
  });
  original.MouseMoveHistogram.connect([this, &host](std::int16_t button, std::int16_t,
                                                    std::int32_t control, std::int32_t minimum,
                                                    std::int32_t maximum, std::int32_t count,
                                                    float decile) {
    Histogram_Mouse(host, 1, button, control, minimum, maximum, count, decile);
  });
  original.MouseUpHistogram.connect([this, &host](std::int16_t button, std::int16_t,
                                                  std::int32_t control, std::int32_t minimum,
                                                  std::int32_t maximum, std::int32_t count,
                                                  float decile) {
    Histogram_Mouse(host, 2, button, control, minimum, maximum, count, decile);
  });
  host.Shared_Controls().adjusted_histogram.MouseDownHistogram.connect(
      [this, &host](std::int16_t, std::int16_t, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t, float) {
        // The shared histogram can be pressed while another function is active, and nothing here
        // disconnects the handler, so the check keeps such a press from changing this function's
        // options.
        if (Active(host)) Clear_Point_Options();
      });
}

bool Gamma_Function::Active(Adjust_Function_Host& host) const {
  return host.Active_Function() == this;
}

// Fills the three panels and centres each one on its neighbour: the tool column, the target frame
// and the sliders. Create_Controls must have run, since all these controls are used without a
// check.
void Gamma_Function::Make_Panels(Adjust_Function_Host& host) {
  const float column_width = host.Shared_Controls().tool_top_frame.Width();
  const auto build = [](zanButtonPanel& panel, const Panel_Setup& setup,
                        std::span<const Panel_Button> buttons) {
    Build_Button_Panel(panel, setup, buttons, Adjust_Icon_Picture);
    panel.set_ButtonState(buttons.front().id, 2);
    // Must come before the centring below, which reads the panel's final width.
    panel.Autosize(0, 0, 0, 0);
  };
  zanButtonPanel& components = *Color_Component_zanButtonPanel;
  build(components, {1, 33}, Component_Buttons);
  // Both widths are cut to whole numbers before the subtraction. A column of 4500.7 and a panel of
  // 4200.3 give (4500 - 4200) / 2 = 150.
  components.set_Left(static_cast<float>(static_cast<std::int64_t>(column_width) -
                                         static_cast<std::int64_t>(components.Width())) /
                      2);
  components.set_AutoPaint(true);

  zanButtonPanel& tools = *Sample_Tool_zanButtonPanel;
  build(tools, {3, 33, 4}, Sample_Tool_Buttons);
  const platform::Frame& targets = *Black_Gray_White_Point_Frame;
  // Centres the panel on the frame; a panel wider than the frame sticks out equally on both sides.
  tools.set_Left(targets.Left() + (targets.Width() - tools.Width()) / 2);
  tools.set_AutoPaint(true);

  zanButtonPanel& match = *Sample_Match_zanButtonPanel;
  build(match, {3, 33}, Sample_Match_Buttons);
  match.set_Left(Gamma_Value_zanSlider->Left() +
                 (Gamma_Value_zanSlider->Width() - match.Width()) / 2);
  match.set_AutoPaint(true);
}

// An index other than -1 selects a colour range and the red, green and blue values are then
// ignored; -1 means the plain colour they describe.
void Gamma_Function::Show_Target(const Gamma_Target& target, platform::Image& image) {
  const platform::HBITMAP bitmap =
      target.index != -1 ? Create_Color_Range_Bitmap(target.index)
                         : Create_Color_Swatch_Bitmap(target.red, target.green, target.blue);
  image.set_Picture(Bitmap_To_Picture(bitmap, true));
}

// ---- Steps ----

void Gamma_Function::Initialize(Adjust_Function_Host& host) {
  const Adjust_Shared_Controls shared = host.Shared_Controls();
  // Must come first: the histogram frame's position below depends on the fitted height of the
  // component panel, and Set_Sample_Tool_Mode asks the tool panel for its selected button.
  Make_Panels(host);
  shared.original_histogram.set_HistogramTooltip(false);
  shared.adjusted_histogram.set_HistogramTooltip(true);
  const zanButtonPanel& components = *Color_Component_zanButtonPanel;
  // Puts the histogram frame two screen pixels below the component panel. The panel's top counts
  // from inside frame_, hence the added frame_->Top(); width and height are kept.
  shared.histogram_frame.Move(
      frame_->Left(),
      frame_->Top() + components.Top() + components.Height() + 2 * Screen_Pixel_Twips(),
      shared.histogram_frame.Width(), shared.histogram_frame.Height());
  shared.histogram_frame.set_Visible(true);
  for (std::size_t row = 0; row < 3; ++row) {
    for (auto& value_label : Value_Labels[row]) value_label->set_BackColor(Row_Colors[row]);
  }
  // ZOrder(0) brings a control to the front, so the parameter frame is not hidden by siblings that
  // overlap it.
  Gamma_Parameter_Frame->ZOrder(0);
  Gamma_Parameter_Frame->set_Visible(true);
  Black_Gray_White_Point_Frame->ZOrder(0);

  // Every initialization resets the targets to plain black, middle gray and white. The swatches
  // are drawn from them right after, so that what is shown and what is stored agree.
  Black_Target = {0, 0, 0, -1};
  Gray_Target = {128, 128, 128, -1};
  White_Target = {255, 255, 255, -1};
  Show_Target(Black_Target, *Black_Point_Sample_Image);
  Show_Target(Gray_Target, *Gray_Point_Sample_Image);
  Show_Target(White_Target, *White_Point_Sample_Image);

  shared.preview_view.set_ZoomViewAction(3);
  Set_Sample_Tool_Mode(host);
  // The base step runs last, when the panels, swatches and view mode are already set up.
  Adjust_Function::Initialize(host);
}

// A sample taken from the former picture does not describe the new one, so the flag is cleared.
void Gamma_Function::Picture_Loaded(Adjust_Function_Host&) { Sample_Taken_From_Picture = false; }

std::int32_t Gamma_Function::Get_Gamma_Components() const {
  // Before the panel is loaded there is no selection to ask for, so all components (7) are
  // assumed.
  if (!Color_Component_zanButtonPanel.loaded()) return 7;
  return Color_Component_zanButtonPanel->Get_Selected_Button_ID();
}

void Gamma_Function::Show_Settings(Adjust_Function_Host& host) {
  Show_Gamma_Histograms(host);
  Show_Gamma_Marks(host);
  Show_Gamma_Labels();
}

// Redraws both histograms for the selected components: the starting picture in one, the picture
// now shown in the other. The marks are set separately by Show_Gamma_Marks.
void Gamma_Function::Show_Gamma_Histograms(Adjust_Function_Host& host) {
  const std::int32_t components = Get_Gamma_Components();
  const Adjust_Shared_Controls shared = host.Shared_Controls();
  const auto show = [components](zanHistogram& histogram, platform::HBITMAP bitmap) {
    histogram.SetImage(bitmap, components);
    histogram.set_LuminanceScale(true);
    histogram.Refresh();
  };
  show(shared.original_histogram, host.Pictures().Original());
  show(shared.adjusted_histogram, host.Pictures().Shown());
}

// Merges the selected channels into one set of three marks. A value the channels share is shown as
// it is; where they differ, the neutral position stands in. With black points 10, 10 and 20 the
// mark goes 10, 10, then 0. If no component is selected, all marks stay -1.
void Gamma_Function::Show_Gamma_Marks(Adjust_Function_Host& host) {
  std::array<std::int32_t, 3> marks{-1, -1, -1};
  constexpr std::array<std::int32_t, 3> neutral{0, 127, 255};
  const std::int32_t components = Get_Gamma_Components();
  bool first = true;
  for (std::size_t c = 0; c < 3; ++c) {
    if ((components & (1 << c)) == 0) continue;
    const std::array<std::int32_t, 3> values{Channels[c].black,
                                             Gamma_Mark_Position(Channels[c].gamma),
                                             Channels[c].white};
    for (std::size_t m = 0; m < 3; ++m) {
      if (first) {
        marks[m] = values[m];
      } else if (marks[m] != values[m]) {
        // Neutral sticks once set: a later channel either equals it or differs and sets it again.
        marks[m] = neutral[m];
      }
    }
    first = false;
  }
  zanHistogram& histogram = host.Shared_Controls().original_histogram;
  histogram.set_ShadowClip(marks[0]);
  histogram.set_GammaProxy(marks[1]);
  histogram.set_HighlightClip(marks[2]);
  histogram.Refresh();
}

void Gamma_Function::Show_Gamma_Labels() {
  // Checking one label is enough, because Create_Controls makes all nine in the same loop.
  if (!Value_Labels[0][0].loaded()) return;
  for (std::size_t row = 0; row < 3; ++row) {
    const Gamma_Channel& channel = Channels[row];
    Value_Labels[row][0]->set_Caption(std::to_string(channel.black));
    Value_Labels[row][1]->set_Caption(platform::rt::Format(channel.gamma, "0.00", true));
    Value_Labels[row][2]->set_Caption(std::to_string(channel.white));
  }
}

// Builds one lookup table per channel, maps the original through them and hands the result to the
// host's pictures. It starts from the original each time, so repeated previews do not add up.
void Gamma_Function::Preview(Adjust_Function_Host& host) {
  Adjust_Pictures& pictures = host.Pictures();
  const platform::HBITMAP original = pictures.Original();
  // Leaves before the hourglass is set, so the pointer cannot stay changed.
  if (!original) return;
  // If a table or the bitmap cannot be made, the adjusted histogram falls back to the original.
  platform::HBITMAP shown = original;
  platform::Screen::set_MousePointer(platform::vbHourglass);
  std::array<Level_Table, 3> tables{};
  bool built = true;
  for (std::size_t c = 0; c < 3; ++c) {
    // The table is built before the former outcome is looked at, so all three calls run; a single
    // failure still leaves built false.
    built = Build_Gamma_Range_Table(Channels[c].black, Channels[c].gamma, Channels[c].white,
                                    tables[c]) &&
            built;
  }
  if (built) {
    if (const platform::HBITMAP result =
            Create_Table_Mapped_Bitmap(original, 7, tables[0], tables[1], tables[2])) {
      // The histogram below still reads this bitmap through shown, so it must stay alive after
      // being handed over.
      pictures.Take_Adjusted(result);
      pictures.Count_Preview();
      shown = result;
    }
  }
  platform::Screen::set_MousePointer(platform::vbDefault);
  zanHistogram& histogram = host.Shared_Controls().adjusted_histogram;
  histogram.SetImage(shown, Get_Gamma_Components());
  histogram.set_LuminanceScale(true);
  histogram.Refresh();
  host.Show_Result();
}

void Gamma_Function::Set_Sample_Tool_Mode(Adjust_Function_Host& host) {
  zanZoom_Interface& view = host.Shared_Controls().preview_view;
  static constexpr std::array<std::int32_t, 6> modes{0, 1, 4, 5, 6, 7};
  // Tools 1 to 5 give view modes 1, 4, 5, 6 and 7; slot 0 only lets the id serve as index. The
  // range check below guards the array, and any other id leaves the mode unchanged.
  const std::int32_t tool = Sample_Tool_zanButtonPanel->Get_Selected_Button_ID();
  if (tool >= 1 && tool <= 5) view.set_ZoomViewMode(modes[static_cast<std::size_t>(tool)]);
  view.SetMouseIcon(0);
}

// ---- The numbers ----

std::int32_t Gamma_Mark_Position(float gamma) {
  // Written as a negated comparison so that NaN is refused too; -1 stands for no position.
  if (!(gamma > 0) || !std::isfinite(gamma)) return -1;
  if (gamma == 1) return 127;
  // The scale is logarithmic, 127 steps for each factor of 4: gamma 0.25 lands on 0, 1 on 127 and
  // 4 on 254. Gammas outside that span give positions beyond it, as nothing is clamped here.
  return 127 + static_cast<std::int32_t>(
                   std::nearbyint(127.0 * std::log(static_cast<double>(gamma)) / std::log(4.0)));
}

// The inverse of Gamma_Mark_Position, up to its rounding: 0 gives 0.25, 127 gives 1 and 254 gives
// 4.
float Gamma_Of_Mark(std::int32_t mid) {
  return static_cast<float>(std::pow(4.0, (static_cast<double>(mid) - 127.0) / 127.0));
}

// Changes only channels whose black is not below their white, moving both points to either side of
// their middle. Black 200 and white 100 give mid 301 / 2 = 150, hence 149 and 151.
void Order_Black_White_Points(std::array<Gamma_Channel, 3>& channels) {
  for (Gamma_Channel& channel : channels) {
    if (channel.black < channel.white) continue;
    // The sum is taken in 64 bits so that large values cannot overflow. The lower clamp keeps
    // black from going negative: 0 and 0 would give mid 0, but 1 makes them 0 and 2. The upper one
    // holds black to 255 and white to 257.
    const std::int64_t mid = std::clamp<std::int64_t>(
        (std::int64_t{channel.black} + channel.white + 1) / 2, 1, 256);
    channel.black = static_cast<std::int32_t>(mid - 1);
    channel.white = static_cast<std::int32_t>(mid + 1);
  }
}

// Solves share ^ (1 / gamma) = target / 255 for gamma, where share is the sample's place between
// black and white. Sample 64 with black 0, white 255 and target 128 gives log(0.251) / log(0.502),
// about 2.01. For targets 1 to 255 the result is finite and positive only when the sample lies
// strictly between the two points, so callers have to check it.
float Color_Match_Gamma(std::int32_t sample, std::int32_t black, std::int32_t white,
                        std::int32_t target) {
  // A target of 0 has no logarithm; 0 is returned as a value that is no usable gamma.
  if (target <= 0) return 0;
  double level = std::log(target / 255.0);
  // Target 255 gives log(1) = 0, which would be a division by zero below; 256 makes it slightly
  // negative instead.
  if (level == 0) level = std::log(target / 256.0);
  const double share = static_cast<double>(std::int64_t{sample} - black) /
                       static_cast<double>(std::int64_t{white} - black);
  return static_cast<float>(std::log(share) / level);
}

// Levels 10 to 20 with count 500 and decile 0.25 read "10-20, 500, 25.00%, 75.00%", the last
// figure being the remaining share. A single level is written once, without the dash.
std::string Histogram_Data_Text(std::int32_t minimum, std::int32_t maximum, std::int32_t count,
                                float decile) {
  std::string text = std::to_string(minimum);
  if (maximum != minimum) text += "-" + std::to_string(maximum);
  text += ", " + std::to_string(count) + ", " + platform::rt::Format(decile, "#0.00%", true) +
          ", " + platform::rt::Format(1 - decile, "#0.00%", true);
  return text;
}

}  // namespace korvo
