/*
 * Balances red, green and blue by three scales, each applied as a gamma table, and shows a 3 by 3
 * grid of variants around the present setting. The scale sliders, the reset button and a release
 * over a cell change the scales, push a history state and end in Draw_Color_Balance_Variations,
 * which brings the full-size result up to date and then draws the cells from a reduced copy. The
 * result belongs to the host's Adjust_Pictures; this class owns only the reduced copy. Both are
 * reused while their source bitmap matches, so loading or committing a picture must drop them.
 */
#include "adjust/color_balance.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "adjust/adjust_function_host.h"
#include "adjust/adjust_icons.h"
#include "adjust/saturation_value.h"
#include "controls/button_panel.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/geometry.h"
#include "foundation/windows/designed_places.h"
#include "foundation/windows/fitted_drawing.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/script_items.h"
#include "platform/core/prompter.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/form.h"
#include "platform/forms/user_control.h"

namespace korvo {

namespace {

// Choosing a variant keeps the scales within these bounds; the lower one also replaces unusable
// scales read from an item.
constexpr float Lowest_Scale = 0.1f;
constexpr float Highest_Scale = 9.9f;
constexpr platform::OLE_COLOR Grid_Back = 0xC0C0C0;
constexpr platform::OLE_COLOR Cell_Back = 0xB3B3B3;
constexpr char No_Pair_Message[] =
    "You must select one of the three color balance options at left.";

// The number is a sum of 1 for red, 2 for green and 4 for blue: 3 is red and green, 6 green and
// blue, 5 red and blue. 7 stands for no pair chosen.
bool Pair_Chosen(std::int32_t axes) { return axes == 3 || axes == 6 || axes == 5; }

float Limited_Scale(float scale) { return std::clamp(scale, Lowest_Scale, Highest_Scale); }

// A whole number of the box's units, as the runtime rounds them (half to even).
std::int64_t Whole(double units) {
  // NaN and infinity become 0, and the clamp keeps the conversion to 64 bits defined for huge
  // values. 2.5 gives 2 and 3.5 gives 4.
  if (!std::isfinite(units)) return 0;
  return static_cast<std::int64_t>(std::nearbyint(std::clamp(units, -1e15, 1e15)));
}

}  // namespace

// ---- Tables and factors ----

bool Build_Balance_Table(float scale, Level_Table& table) {
  return Build_Gamma_Table(scale, table);
}

Balance_Tables Build_Balance_Tables(std::int32_t axes, float red, float green, float blue,
                                    float column_factor, float row_factor) {
  // One channel of the pair follows the column, the other the row; Choose_Variant must assign them
  // the same way, or a chosen cell would give other colors than it showed. With axes 3, red 2 and
  // a column factor of 1.05, red becomes 2.1. Any other number leaves the scales as given.
  switch (axes) {
    case 3:
      red *= column_factor;
      green *= row_factor;
      break;
    case 6:
      green *= column_factor;
      blue *= row_factor;
      break;
    case 5:
      blue *= column_factor;
      red *= row_factor;
      break;
    default:
      break;
  }
  Balance_Tables tables;
  for (Level_Table* table : {&tables.red, &tables.green, &tables.blue}) {
    // Each level first maps to itself, because the results of the builds below are not checked: an
    // entry a build leaves untouched then changes nothing.
    for (std::size_t i = 0; i < table->size(); ++i) (*table)[i] = static_cast<std::int32_t>(i);
  }
  Build_Balance_Table(red, tables.red);
  Build_Balance_Table(green, tables.green);
  Build_Balance_Table(blue, tables.blue);
  return tables;
}

float Balance_Variant_Factor(float step, std::int32_t k) {
  // With step 0.05, k = 1 gives 1.05, k = 2 gives 1.1 and k = -1 gives 1 / 1.05, about 0.952, so
  // equal steps up and down cancel out. Widening k before the minus keeps the lowest 32-bit value
  // from overflowing.
  const float factor = 1 + step * static_cast<float>(k < 0 ? -static_cast<std::int64_t>(k) : k);
  return k < 0 ? 1 / factor : factor;
}

std::int32_t Balance_Reduction(std::int64_t width, std::int64_t height, double cell_width,
                               double cell_height) {
  // Takes the strongest reduction that still leaves more than one and a half cells in at least one
  // direction (12 / 8, 6 / 4 and 3 / 2 are all 1.5). For a 1000 by 500 picture and cells of 100 by
  // 100 pixels, 8 fails as 1200 is not below 1000, and 4 is taken as 600 is: the copy is about 250
  // pixels wide.
  for (const auto& [factor, cells] : {std::pair{8, 12}, std::pair{4, 6}, std::pair{2, 3}}) {
    if (cells * cell_width < static_cast<double>(width) ||
        cells * cell_height < static_cast<double>(height)) {
      return factor;
    }
  }
  return 1;
}

// ---- The function ----

Color_Balance_Function::Color_Balance_Function() { Set_Default_Settings({}); }

// Frees the reduced copy only; the result stays with Adjust_Pictures.
Color_Balance_Function::~Color_Balance_Function() { Release_Working_Bitmaps(); }

std::int32_t Color_Balance_Function::Item_Type() const { return Script_Item_ColBal; }

std::span<const std::int32_t> Color_Balance_Function::Superseded_Item_Types() const {
  return Item_Types_Tone;
}

void Color_Balance_Function::Set_Default_Settings(const Adjust_Picture_Facts&) {
  Red_Balance = Green_Balance = Blue_Balance = 1;
}

bool Color_Balance_Function::Parse_Item(std::string_view item) {
  // Parsed into locals, so an item that cannot be read leaves the present scales as they were.
  float red = 0, green = 0, blue = 0;
  if (!Parse_ColBal_Item(item, red, green, blue)) return false;
  // A scale of 0 or below has no gamma table; the lowest scale offered stands for it.
  const auto usable = [](float scale) { return scale > 0 ? scale : Lowest_Scale; };
  // Only values of 0 or below are replaced: -2 becomes 0.1, while 12 stays 12 until a variant is
  // chosen and Limited_Scale brings it to 9.9.
  Red_Balance = usable(red);
  Green_Balance = usable(green);
  Blue_Balance = usable(blue);
  return true;
}

std::string Color_Balance_Function::Build_Item() const {
  return Build_ColBal_Item(Red_Balance, Green_Balance, Blue_Balance);
}

float Color_Balance_Function::Color_Balance_Step() const {
  // Without a slider, or with a Max of 0 that cannot be divided by, the step is the one the slider
  // starts with, 5 of 100.
  if (!ColorBalance_Step_zanSlider.loaded() || ColorBalance_Step_zanSlider->Max() == 0) {
    return 0.05f;
  }
  return static_cast<float>(ColorBalance_Step_zanSlider->Value()) /
         static_cast<float>(ColorBalance_Step_zanSlider->Max());
}

// The handlers connected here hold this, the host and, for the scale sliders, a reference to the
// balance member, so the function and the host must outlive the events of these controls.
void Color_Balance_Function::Create_Controls(Adjust_Function_Host& host, platform::Frame& frame) {
  platform::Form& form = host.Shared_Controls().form;
  const auto slider = [&](const char* name, std::int32_t minimum, std::int32_t maximum,
                          std::int32_t start, const char* legend, int top) {
    platform::Ctl<zanSlider> made = platform::add_user_control<zanSlider>(form, frame, name, {});
    Place_At_Design_Pixels(*made, {18, top, 253, 33}, Design_Pixel_Twips);
    made->set_Min(minimum);
    made->set_Max(maximum);
    // The start value is set before a Change handler is connected, so building a slider does not
    // start a drawing.
    made->set_Value(start);
    made->set_TickSize(2);
    made->set_LegendText(legend);
    return made;
  };
  ColorBalance_Step_zanSlider = slider("ColorBalance_Step_zanSlider", 1, 100, 5, "Step: ", 210);
  ColorBalance_Step_zanSlider->set_TickFrequency(10);
  ColorBalance_Step_zanSlider->set_LegendFormatString("0\\%");
  ColorBalance_Step_zanSlider->Change.connect([this, &host](bool final) {
    // Changes that are not final are passed over, as each drawing maps nine cells. The step alters
    // only the variants, not the result, so no history state is pushed and no preview is counted.
    if (host.Setting_Controls() || writing_ || !final || host.Active_Function() != this) return;
    Draw_Color_Balance_Variations(host);
  });
  ColorBalance_Step_zanSlider->RequestLegendValueString.connect([this](std::string& legend) {
    const zanSlider& step = *ColorBalance_Step_zanSlider;
    if (step.Max() == 0) return;
    legend = std::to_string(static_cast<std::int64_t>(
                 std::nearbyint(100.0 * step.Value() / step.Max()))) +
             "%";
  });

  const auto scale_slider = [&](platform::Ctl<zanSlider>& made, const char* name,
                                const char* legend, int top, float& scale) {
    made = slider(name, -100, 100, 0, legend, top);
    made->set_LargeChange(10);
    made->set_TickFrequency(20);
    zanSlider* raw = made.get();
    made->Change.connect(
        [this, &host, raw, &scale](bool final) { Scale_Changed(host, *raw, scale, final); });
    made->RequestLegendValueString.connect([raw](std::string& text) {
      text = " " + Format_Factor_Legend(raw->Min(), raw->Max(), raw->Value());
    });
  };
  scale_slider(Red_Scale_zanSlider, "Red_Scale_zanSlider", "Red: ", 243, Red_Balance);
  scale_slider(Green_Scale_zanSlider, "Green_Scale_zanSlider", "Green: ", 276, Green_Balance);
  scale_slider(Blue_Scale_zanSlider, "Blue_Scale_zanSlider", "Blue: ", 312, Blue_Balance);

  Reset_ColorBalance_Command =
      form.add<platform::CommandButton>(frame, "Reset_ColorBalance_Command");
  Reset_ColorBalance_Command->set_Style(1);
  Reset_ColorBalance_Command->set_Caption("");
  Reset_ColorBalance_Command->set_ToolTipText("Reset to original");
  Reset_ColorBalance_Command->set_Picture(Adjust_Icon_Picture("IDI_DIALOG_ORIGINAL"));
  Place_At_Design_Pixels(*Reset_ColorBalance_Command, {238, 174, 40, 32}, Design_Pixel_Twips);
  Reset_ColorBalance_Command->Click.connect([this, &host] {
    if (host.Active_Function() == this) Reset_Scales(host);
  });

  // These controls come from the host and may be null. Their handlers act only while this function
  // is the active one; for the grid's MouseUp that test is in Choose_Variant.
  const Adjust_Balance_Controls controls = host.Balance_Controls();
  if (controls.grid) {
    platform::PictureBox& grid = *controls.grid;
    // Painting and resizing draw the whole grid again, but Rebuild_Result keeps the full-size
    // result as long as the scales and Original are the same.
    const auto redraw = [this, &host] {
      if (host.Active_Function() == this) Draw_Color_Balance_Variations(host);
    };
    grid.Paint.connect(redraw);
    grid.Resize.connect(redraw);
    grid.MouseUp.connect(
        [this, &host](int, int, float x, float y) { Choose_Variant(host, x, y); });
  }
  if (controls.axis_panel) {
    controls.axis_panel->ButtonPressed.connect(
        [this, &host](int, int, std::int32_t, std::int32_t id) {
          if (host.Active_Function() == this) Choose_Axes(host, id);
        });
  }
}

void Color_Balance_Function::Initialize(Adjust_Function_Host& host) {
  Release_Working_Bitmaps();
  const Adjust_Balance_Controls controls = host.Balance_Controls();
  if (controls.reference_view) {
    controls.reference_view->set_ShowOriginal(true);
    controls.reference_view->set_ZoomViewAction(1);
  }
  if (controls.preview_panel) controls.preview_panel->set_ButtonState(1, 2);
  host.Shared_Controls().preview_control.set_Visible(false);
  if (controls.grid) {
    // Shown before the first drawing, because Draw_Color_Balance_Variations returns at once while
    // the grid is hidden.
    controls.grid->set_Visible(true);
    controls.grid->ZOrder(0);
  }
  // No pair shows as chosen while none is.
  if (controls.axis_panel) controls.axis_panel->set_ButtonState(-2, 0);
  // With 7 the grid shows nine equal cells until a pair is chosen.
  Balance_Axes = 7;
  Set_Default_Settings({});
  if (host.Pictures().Original()) {
    host.Initialize_Picture_History();
    Draw_Color_Balance_Variations(host);
  }
  if (controls.reference_view) controls.reference_view->ZoomToFit();
}

// The kept bitmaps are recognised by their source's handle alone, and a new picture could come
// under a handle used before, so none may survive a load.
void Color_Balance_Function::Picture_Loaded(Adjust_Function_Host&) { Release_Working_Bitmaps(); }

// A commit makes the result the new Original and frees the former one, so the reduced copy and the
// result's description refer to a source that is gone.
void Color_Balance_Function::Committed(Adjust_Function_Host&) { Release_Working_Bitmaps(); }

void Color_Balance_Function::Release_Working_Bitmaps() {
  if (reduced_) Delete_Bitmap(reduced_);
  reduced_ = reduced_from_ = nullptr;
  reduced_factor_ = 0;
  // The result itself is the window's Adjusted bitmap: only its description is forgotten.
  result_ = result_from_ = nullptr;
}

void Color_Balance_Function::Preview(Adjust_Function_Host& host) {
  Draw_Color_Balance_Variations(host);
}

void Color_Balance_Function::Show_Settings(Adjust_Function_Host&) {
  for (auto [slider, scale] : {std::pair{&Red_Scale_zanSlider, Red_Balance},
                               std::pair{&Green_Scale_zanSlider, Green_Balance},
                               std::pair{&Blue_Scale_zanSlider, Blue_Balance}}) {
    // Sliders that are not created yet are skipped; the scales keep their values and can be shown
    // later.
    if (!slider->loaded()) continue;
    zanSlider& s = **slider;
    s.set_Value(Factor_To_Slider_Position(scale, s.Min(), s.Max()));
  }
}

void Color_Balance_Function::Write_Settings(Adjust_Function_Host& host) {
  // While the flag is set, Scale_Changed ignores the sliders; otherwise setting the three of them
  // could push a history state each and write positions back into the scales. The former value is
  // put back, rather than false, so that a nested call does not end the outer guard.
  const bool former = writing_;
  writing_ = true;
  Show_Settings(host);
  writing_ = former;
}

void Color_Balance_Function::Scale_Changed(Adjust_Function_Host& host, zanSlider& slider,
                                           float& scale, bool final) {
  if (host.Setting_Controls() || writing_ || !final || host.Active_Function() != this) return;
  // scale is the balance member the slider was connected with, so the drawing below already reads
  // the new value.
  scale = Slider_Position_To_Factor(slider.Min(), slider.Max(), slider.Value());
  host.Push_History_State();
  Draw_Color_Balance_Variations(host);
  // The result changed: like a chosen variant, it is an adjustment to ask about.
  host.Pictures().Count_Preview();
}

void Color_Balance_Function::Reset_Scales(Adjust_Function_Host& host) {
  Set_Default_Settings({});
  // Written under the guard, so a reset of three scales makes one history state and one counted
  // preview.
  Write_Settings(host);
  host.Push_History_State();
  Draw_Color_Balance_Variations(host);
  host.Pictures().Count_Preview();
}

void Color_Balance_Function::Choose_Axes(Adjust_Function_Host& host, std::int32_t button_id) {
  static constexpr std::array<std::int32_t, 4> Axes{7, 3, 6, 5};
  // Buttons 1, 2 and 3 give 3, 6 and 5. The scales are untouched, so the result is kept and only
  // the cells change; hence nothing is pushed to the history or counted.
  Balance_Axes = button_id >= 1 && button_id <= 3 ? Axes[static_cast<std::size_t>(button_id)] : 7;
  Draw_Color_Balance_Variations(host);
}

void Color_Balance_Function::Choose_Variant(Adjust_Function_Host& host, float x, float y) {
  if (host.Active_Function() != this) return;
  // Without a pair the nine cells are alike, so the place of the release would say nothing about
  // the colors wanted.
  if (!Pair_Chosen(Balance_Axes)) {
    platform::MsgBox(No_Pair_Message, platform::vbOKOnly);
    return;
  }
  const Adjust_Balance_Controls controls = host.Balance_Controls();
  if (!controls.grid) return;
  const std::int64_t width = Whole(controls.grid->ScaleWidth());
  const std::int64_t height = Whole(controls.grid->ScaleHeight());
  if (width == 0 || height == 0) return;
  // Row -1 is the top row, column -1 the left column; a release outside the box reaches past.
  const std::int64_t row = Whole(3.0 * y) / height - 1;
  const std::int64_t column = Whole(3.0 * x) / width - 1;
  const auto steps = [](std::int64_t k) {
    // Keeps a release far outside the box within 32 bits, and lets the row be negated without
    // overflow.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(k, -1000000, 1000000));
  };
  const float step = Color_Balance_Step();
  // Rows count downward while the drawn factors grow upward, hence the minus: row -1, the top one,
  // gives 1.05 at a step of 0.05, the same as the cell drawn for i = 1.
  const float fy = Balance_Variant_Factor(step, -steps(row));
  const float fx = Balance_Variant_Factor(step, steps(column));
  switch (Balance_Axes) {
    case 3:
      Red_Balance *= fx;
      Green_Balance *= fy;
      break;
    case 6:
      Green_Balance *= fx;
      Blue_Balance *= fy;
      break;
    default:
      Red_Balance *= fy;
      Blue_Balance *= fx;
      break;
  }
  // Limited before the sliders, the history and the drawing follow: 9.8 times 1.05 is 10.29 and
  // becomes 9.9.
  Red_Balance = Limited_Scale(Red_Balance);
  Green_Balance = Limited_Scale(Green_Balance);
  Blue_Balance = Limited_Scale(Blue_Balance);
  Write_Settings(host);
  host.Push_History_State();
  Draw_Color_Balance_Variations(host);
  host.Pictures().Count_Preview();
}

// ---- Drawing ----

platform::HBITMAP Color_Balance_Function::Reduced_Copy(platform::HBITMAP original,
                                                       double cell_width, double cell_height) {
  // The caller gets either the kept copy or the original itself, when its format cannot be read,
  // no reduction is needed or the copy fails. It must delete neither.
  std::int32_t width = 0, height = 0, bytes = 0;
  if (!Get_DIB_Format(original, width, height, bytes)) return original;
  const std::int32_t factor = Balance_Reduction(width, height, cell_width, cell_height);
  if (factor == 1) return original;
  // A resized grid that still calls for the same factor gets the same copy back.
  if (reduced_ && reduced_from_ == original && reduced_factor_ == factor) return reduced_;
  if (reduced_) Delete_Bitmap(reduced_);
  reduced_ = Create_Integrally_Scaled_Bitmap(original, factor, false);
  // After a failure the description is cleared as well, so the next drawing tries again.
  reduced_from_ = reduced_ ? original : nullptr;
  reduced_factor_ = reduced_ ? factor : 0;
  return reduced_ ? reduced_ : original;
}

void Color_Balance_Function::Rebuild_Result(Adjust_Function_Host& host) {
  Adjust_Pictures& pictures = host.Pictures();
  const platform::HBITMAP original = pictures.Original();
  const std::array<float, 3> scales{Red_Balance, Green_Balance, Blue_Balance};
  // Comparing Adjusted with result_ notices when the result was freed or replaced elsewhere, by
  // Adjust_Pictures::Rotate for example, and the scales must match exactly.
  if (result_ && pictures.Adjusted() == result_ && result_from_ == original &&
      std::equal(scales.begin(), scales.end(), result_scales_)) {
    return;
  }
  platform::Screen::set_MousePointer(platform::vbHourglass);
  // Freed before the new one is made, so if that fails Adjusted stays null and Shown falls back to
  // Original. result_ is then null too, and the next drawing tries again.
  pictures.Free_Adjusted_Bitmap();
  const Balance_Tables tables = Build_Balance_Tables(7, scales[0], scales[1], scales[2], 1, 1);
  result_ = Create_Table_Mapped_Bitmap(original, 7, tables.red, tables.green, tables.blue);
  pictures.Take_Adjusted(result_);
  result_from_ = result_ ? original : nullptr;
  std::copy(scales.begin(), scales.end(), result_scales_);
  platform::Screen::set_MousePointer(platform::vbDefault);
}

void Color_Balance_Function::Draw_Color_Balance_Variations(Adjust_Function_Host& host) {
  const platform::HBITMAP original = host.Pictures().Original();
  const Adjust_Balance_Controls controls = host.Balance_Controls();
  if (!original || !controls.grid || !controls.grid->Visible()) return;
  platform::PictureBox& box = *controls.grid;
  box.set_BackColor(Grid_Back);
  box.Cls();
  // Done ahead of the size tests, so the result is brought up to date even when the cells have no
  // room.
  Rebuild_Result(host);

  const std::int64_t cw = Whole(box.ScaleWidth()) / 3;
  const std::int64_t ch = Whole(box.ScaleHeight()) / 3;
  // px and py are the size of one pixel in the box's units, so cw / px is the cell's width in
  // pixels: at 15 units per pixel, 1500 units are 100 pixels.
  const double px = box.px_to_width(1);
  const double py = box.px_to_height(1);
  if (cw > 0 && ch > 0 && px > 0 && py > 0) {
    const platform::HBITMAP reduced = Reduced_Copy(original, static_cast<double>(cw) / px,
                                                   static_cast<double>(ch) / py);
    const float step = Color_Balance_Step();
    const bool pair = Pair_Chosen(Balance_Axes);
    platform::Container::ShowBatch batch(box);
    // i runs from the top row down and j from left to right: i = 1 lies at y = 0, i = -1 at 2 *
    // ch. Choose_Variant relies on this layout.
    for (const std::int32_t i : {1, 0, -1}) {
      for (const std::int32_t j : {-1, 0, 1}) {
        const float fy = pair ? Balance_Variant_Factor(step, i) : 1;
        const float fx = pair ? Balance_Variant_Factor(step, j) : 1;
        const Balance_Tables tables =
            Build_Balance_Tables(Balance_Axes, Red_Balance, Green_Balance, Blue_Balance, fx, fy);
        platform::HBITMAP cell =
            Create_Table_Mapped_Bitmap(reduced, 7, tables.red, tables.green, tables.blue);
        // A cell that cannot be made stays empty and the others are still drawn.
        if (!cell) continue;
        const double x = static_cast<double>((j + 1) * cw);
        const double y = static_cast<double>((1 - i) * ch);
        // A box includes both corners: the filled rectangle is cw - 2 px wide.
        box.Line(static_cast<float>(x), static_cast<float>(y),
                 static_cast<float>(x + static_cast<double>(cw) - 3 * px),
                 static_cast<float>(y + static_cast<double>(ch) - 3 * py), Cell_Back,
                 platform::Container::kBoxFill);
        // The size given stops one pixel short of the next cell.
        Stretch_Bitmap_To_DC(cell, box, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                             static_cast<std::int32_t>(Whole(static_cast<double>(cw) - px)),
                             static_cast<std::int32_t>(Whole(static_cast<double>(ch) - py)));
        // A cell's bitmap serves one drawing only. reduced is not freed here: it is kept for the
        // next drawing or is Original itself.
        Delete_Bitmap(cell);
      }
    }
  }
  // Called even when no cell was drawn, because Rebuild_Result may have replaced the Adjusted
  // bitmap.
  host.Show_Result();
}

}  // namespace korvo
