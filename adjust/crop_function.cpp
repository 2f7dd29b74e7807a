/*
 * Keeps a crop as four margins, counted in pixels inwards from the edges of the original, and
 * builds the cropped preview from them. Margins come from stored items, from the text boxes or
 * from the rectangle in the picture view; a change in the boxes or the rectangle is fitted to the
 * picture and then shown in the other. Crop_Edges_Changed tells the fitting which edge gives way,
 * and writing_ keeps texts set by code from counting as typing. The change handlers reach the host
 * through host_, which Create_Controls sets.
 */
#include "adjust/crop_function.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "adjust/design_controls.h"
#include "adjust/function_values.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/windows/entry_fields.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {

namespace {


// Saturates where a plain cast would lose the high bits: 3000000000 becomes 2147483647.
std::int32_t Clamp32(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

std::int32_t At_Least_0(std::int64_t value) { return value < 0 ? 0 : Clamp32(value); }

// The proportion's step in one direction: the kept dimension times ratio is the new extent of
// the other, whose two margins (first, second) are set anew to centre it (the odd pixel to the
// second), leaving at least one pixel. False, with nothing changed, when the other dimension
// already has that extent.
bool Fit_Extent(double ratio, std::int64_t kept, std::int64_t current, std::int64_t extent,
                std::int32_t& first, std::int32_t& second) {
  // Rounded to whole pixels, so the test below, against a current extent that is whole too, means
  // "equal". With extent 601 and 400 wanted, d is 201 and the margins become 100 and 101.
  const double wanted = std::nearbyint(ratio * static_cast<double>(kept));
  if (std::fabs(wanted - static_cast<double>(current)) <= 0.5) return false;
  const std::int64_t d = extent - static_cast<std::int64_t>(wanted);
  std::int64_t a = d / 2, b = d - a;
  // d is negative when the proportion asks for more than the picture has. With extent 600 and 900
  // wanted, both margins become 0 and all 600 pixels are kept, so the proportion is not reached.
  if (a < 0) a = 0;
  if (b < 0) b = 0;
  // Reached when the wanted extent rounds to 0. With extent 600 both halves are 300 and nothing
  // would be left; 300 and 299 keep one pixel.
  if (extent - (a + b) < 1) {
    a = extent / 2;
    b = extent - a - 1;
  }
  first = At_Least_0(a);
  second = At_Least_0(b);
  return true;
}

}  // namespace

std::span<const std::int32_t> Crop_Function::Superseded_Item_Types() const {
  return Item_Types_Geometry;
}

void Crop_Function::Set_Default_Settings(const Adjust_Picture_Facts&) {
  Crop_Left = Crop_Top = Crop_Right = Crop_Bottom = 0;
}

bool Crop_Function::Parse_Item(std::string_view item) {
  std::int32_t l = 0, t = 0, r = 0, b = 0;
  // Read into locals, so a refused item changes nothing. The margins are not compared with a
  // picture here; Build_Crop_Preview and Show_Crop_Rectangle deal with ones that are too large.
  if (!Parse_Crop_Item(item, l, t, r, b)) return false;
  Crop_Left = l;
  Crop_Top = t;
  Crop_Right = r;
  Crop_Bottom = b;
  return true;
}

std::string Crop_Function::Build_Item() const {
  return Build_Crop_Item(Crop_Left, Crop_Top, Crop_Right, Crop_Bottom);
}

// ---- Steps ----

void Crop_Function::Initialize(Adjust_Function_Host& host) {
  Set_Default_Settings({});
  Crop_Edges_Changed = 0;
  zanZoom_Interface& view = host.Shown_Picture_View();
  // The rectangle is given in the original's pixels, so the original has to be the picture shown.
  view.set_ShowOriginal(true);
  view.set_ZoomViewAction(3);
  view.set_ZoomViewTool(6);
  if (const auto selection = view.zanZoomView_Selection()) {
    // Four margins can describe an upright rectangle only, and Read_Crop_Rectangle takes just the
    // bounding box of the selection.
    selection->set_AllowRotation(false);
    // With all margins 0, as at the start, the rectangle covers the whole picture.
    selection->set_DrawWhenFull(true);
  }
  Adjust_Function::Initialize(host);
}

// Edge marks left from the former picture must not decide which margin gives way in the new one.
void Crop_Function::Picture_Loaded(Adjust_Function_Host&) { Crop_Edges_Changed = 0; }

void Crop_Function::Preview(Adjust_Function_Host& host) {
  Build_Crop_Preview(host);
  Show_Crop_Rectangle(host);
}

// Writes labels and boxes only; the cropped bitmap and the rectangle are left to Preview.
void Crop_Function::Show_Settings(Adjust_Function_Host& host) {
  Show_Original_Dimensions(host);
  Show_Crop_Entries(host);
}

void Crop_Function::Build_Crop_Preview(Adjust_Function_Host& host) {
  const platform::HBITMAP original = host.Pictures().Original();
  if (!original) return;
  std::int64_t w = 0, h = 0;
  Original_Size(host, w, h);
  // Worked out in 64 bits, so large stored margins cannot overflow. A picture 1000 wide with
  // margins 100 and 250 keeps 650. A width above w, from margins whose sum is negative, is refused
  // below as well.
  const std::int64_t width = w - Crop_Left - Crop_Right;
  const std::int64_t height = h - Crop_Top - Crop_Bottom;
  // A crop the picture cannot hold keeps the former preview.
  if (width < 1 || height < 1 || width > w || height > h) return;
  const platform::HBITMAP cropped = Create_Cropped_Bitmap(
      original, Crop_Left, Crop_Top, static_cast<std::int32_t>(width),
      static_cast<std::int32_t>(height));
  // On failure the former preview stays and no preview is counted.
  if (!cropped) return;
  host.Pictures().Take_Adjusted(cropped);
  host.Pictures().Count_Preview();
  host.Show_Result();
}

void Crop_Function::Show_Crop_Rectangle(Adjust_Function_Host& host) {
  zanZoom_Interface& view = host.Shown_Picture_View();
  // The cropped result has its own coordinates, in which the margins of the original mean nothing,
  // so the rectangle is cleared while it is shown.
  if (!view.ShowOriginal()) {
    view.set_ZoomViewAction(1);
    view.SelectClear(true);
    return;
  }
  // Set again each time, because the branch above changes the action while the result is shown.
  view.set_ZoomViewAction(3);
  view.set_ZoomViewTool(6);
  if (const auto selection = view.zanZoomView_Selection()) {
    selection->set_AllowRotation(false);
    selection->set_DrawWhenFull(true);
  }
  std::int64_t w = 0, h = 0;
  Original_Size(host, w, h);
  // Margins the picture cannot hold (stored ones) show as a rectangle kept inside it.
  const auto inside = [](std::int64_t value, std::int64_t end) {
    // The clamp needs end to be 0 or more.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, end));
  };
  // Margins become edges: 1000 wide with a right margin of 250 gives 750, the column after the
  // last one kept.
  view.SetRectangle(inside(Crop_Left, w), inside(Crop_Top, h), inside(w - Crop_Right, w),
                    inside(h - Crop_Bottom, h));
}

void Crop_Function::Read_Crop_Rectangle(Adjust_Function_Host& host, bool final) {
  const auto selection = host.Shown_Picture_View().zanZoomView_Selection();
  if (!selection) return;
  float left = 0, top = 0, right = 0, bottom = 0;
  selection->GetSelectionBoundingBox(left, top, right, bottom);
  // Rounded to the nearest pixel; in the default rounding mode a half goes to the even number, so
  // 100.5 becomes 100.
  const auto l = static_cast<std::int64_t>(std::nearbyint(left));
  const auto t = static_cast<std::int64_t>(std::nearbyint(top));
  const auto r = static_cast<std::int64_t>(std::nearbyint(right));
  const auto b = static_cast<std::int64_t>(std::nearbyint(bottom));
  std::int64_t w = 0, h = 0;
  Original_Size(host, w, h);

  // The box holds the last column and row inside the rectangle.
  if (l != Crop_Left) Crop_Edges_Changed |= Edge_Left;
  Crop_Left = At_Least_0(l);
  if (t != Crop_Top) Crop_Edges_Changed |= Edge_Top;
  Crop_Top = At_Least_0(t);
  if (w - (r + 1) != Crop_Right) Crop_Edges_Changed |= Edge_Right;
  // With w = 1000 and the last kept column r = 749 the margin is 1000 - 750 = 250.
  Crop_Right = At_Least_0(w - (r + 1));
  if (h - (b + 1) != Crop_Bottom) Crop_Edges_Changed |= Edge_Bottom;
  Crop_Bottom = At_Least_0(h - (b + 1));

  // The moved edge gives way, the top first when both moved. With h = 800, a top of 900 and a
  // bottom of 0, the top comes back to 800. That leaves no row, and Build_Crop_Preview then keeps
  // the former preview.
  if (std::int64_t{Crop_Top} + Crop_Bottom > h) {
    if (Crop_Edges_Changed & Edge_Top) {
      Crop_Top = At_Least_0(h - Crop_Bottom);
    } else if (Crop_Edges_Changed & Edge_Bottom) {
      Crop_Bottom = At_Least_0(h - Crop_Top);
    }
  }
  if (std::int64_t{Crop_Left} + Crop_Right > w) {
    if (Crop_Edges_Changed & Edge_Left) {
      Crop_Left = At_Least_0(w - Crop_Right);
    } else if (Crop_Edges_Changed & Edge_Right) {
      Crop_Right = At_Least_0(w - Crop_Left);
    }
  }
  // The marks are used up; left set, they would steer a later Read_Crop_Entries by edges moved in
  // this drag.
  Crop_Edges_Changed = 0;
  Show_Crop_Entries(host);
  // During a drag only the numbers follow. The history state and the new bitmap wait for its end,
  // and the margins are already the new ones when the state is recorded. The rectangle is not set
  // again, as it is the source here.
  if (final) {
    host.Push_History_State();
    Build_Crop_Preview(host);
  }
}

bool Crop_Function::Read_Crop_Entries(Adjust_Function_Host& host) {
  if (Crop_Edges_Changed == 0) return false;
  // Pointers to the margins, so the loop can write each box's number back to its setting.
  const struct {
    platform::Ctl<platform::TextBox>* box;
    std::int32_t* margin;
  } boxes[] = {{&Crop_Top_Text, &Crop_Top},
               {&Crop_Left_Text, &Crop_Left},
               {&Crop_Right_Text, &Crop_Right},
               {&Crop_Bottom_Text, &Crop_Bottom}};
  for (const auto& entry : boxes) {
    if (!entry.box->get()) continue;
    // A text that is no whole number, such as a box emptied while typing, leaves the margin as it
    // was. A negative number counts as 0.
    const std::optional<std::int32_t> value = Typed_Whole_Number((*entry.box)->Text());
    if (value && *value != *entry.margin) *entry.margin = *value < 0 ? 0 : *value;
  }
  std::int64_t w = 0, h = 0;
  Original_Size(host, w, h);
  // The edge typed in gives way so that one pixel remains.
  if (h - (std::int64_t{Crop_Top} + Crop_Bottom) < 1) {
    // With h = 800, a bottom of 300 and 600 typed for the top, the top becomes 800 - 300 - 1 =
    // 499. If the opposite margin alone fills the picture, the typed one ends at 0 and
    // Build_Crop_Preview refuses the crop.
    if (Crop_Edges_Changed & Edge_Top) {
      Crop_Top = At_Least_0(h - Crop_Bottom - 1);
    } else if (Crop_Edges_Changed & Edge_Bottom) {
      Crop_Bottom = At_Least_0(h - Crop_Top - 1);
    }
  }
  if (w - (std::int64_t{Crop_Left} + Crop_Right) < 1) {
    if (Crop_Edges_Changed & Edge_Left) {
      Crop_Left = At_Least_0(w - Crop_Right - 1);
    } else if (Crop_Edges_Changed & Edge_Right) {
      Crop_Right = At_Least_0(w - Crop_Left - 1);
    }
  }
  Crop_Edges_Changed = 0;
  // True means that marked entries were read, not that a margin changed.
  return true;
}

// The two numbers count only as a ratio: 4 and 3 mean the same as 8 and 6, and a minus sign is
// ignored. An unchecked box, a text that is no number or a zero gives false, and pw and ph are
// then not to be used.
bool Crop_Function::Proportion(double& pw, double& ph) const {
  if (!Crop_Proportional_Check.get() || Crop_Proportional_Check->Value() != platform::vbChecked) {
    return false;
  }
  const std::optional<double> width = platform::rt::parse_decimal(Crop_Width_Text->Text());
  const std::optional<double> height = platform::rt::parse_decimal(Crop_Height_Text->Text());
  if (!width || !height) return false;
  pw = std::fabs(*width);
  ph = std::fabs(*height);
  return pw > 0 && ph > 0;
}

bool Crop_Function::Fit_Crop_Proportion(Adjust_Function_Host& host, std::int32_t code) {
  double pw = 0, ph = 0;
  if (!Proportion(pw, ph)) return false;
  std::int64_t w = 0, h = 0;
  Original_Size(host, w, h);
  const std::int64_t cw = w - Crop_Left - Crop_Right;
  const std::int64_t ch = h - Crop_Top - Crop_Bottom;
  // Code 0 leaves the choice to the proportion: one at least as wide as high keeps the crop's
  // width and refits its height, a taller one the reverse. An uncropped 1200 x 1200 picture with
  // 16 and 9 keeps 1200 columns and wants 675 rows, so of the 525 to remove 262 go to the top and
  // 263 to the bottom.
  if (code == 0) code = pw >= ph ? 6 : 9;
  if (code == 2 || code == 4 || code == 6) return Fit_Extent(ph / pw, cw, ch, h, Crop_Top, Crop_Bottom);
  if (code == 1 || code == 8 || code == 9) return Fit_Extent(pw / ph, ch, cw, w, Crop_Left, Crop_Right);
  return false;
}

bool Crop_Function::Apply_Crop_Proportion(Adjust_Function_Host& host, std::int32_t code) {
  zanZoom_Interface& view = host.Shown_Picture_View();
  double pw = 0, ph = 0;
  if (!Proportion(pw, ph)) {
    view.set_DrawProportional(false);
    return false;
  }
  // Redrawn only when the margins were set anew. The view gets the proportion below in either
  // case, so later drawing can follow it. No history state is recorded here.
  if (Fit_Crop_Proportion(host, code)) {
    Show_Crop_Entries(host);
    Build_Crop_Preview(host);
    Show_Crop_Rectangle(host);
  }
  view.set_DrawProportional(true);
  view.set_DrawProportionalWidth(static_cast<float>(pw));
  view.set_DrawProportionalHeight(static_cast<float>(ph));
  return true;
}

void Crop_Function::Show_Crop_Entries(Adjust_Function_Host& host) {
  if (!Crop_Left_Text.get()) return;
  // The former value is put back rather than false, so a call made while writing_ is already on
  // does not end it early.
  const bool former = writing_;
  writing_ = true;
  Crop_Top_Text->set_Text(std::to_string(Crop_Top));
  Crop_Left_Text->set_Text(std::to_string(Crop_Left));
  Crop_Right_Text->set_Text(std::to_string(std::llabs(Crop_Right)));
  Crop_Bottom_Text->set_Text(std::to_string(std::llabs(Crop_Bottom)));
  Show_Cropped_Dimensions(host);
  writing_ = former;
}

void Crop_Function::Show_Original_Dimensions(Adjust_Function_Host& host) {
  if (!Original_Width_In_Pixels_Value_Label.get()) return;
  std::int64_t w = 0, h = 0;
  Original_Size(host, w, h);
  Original_Width_In_Pixels_Value_Label->set_Caption(std::to_string(w));
  Original_Height_In_Pixels_Value_Label->set_Caption(std::to_string(h));
}

void Crop_Function::Show_Cropped_Dimensions(Adjust_Function_Host& host) {
  if (!Cropped_Width_In_Pixels_Value_Label.get()) return;
  std::int64_t w = 0, h = 0;
  Original_Size(host, w, h);
  Cropped_Width_In_Pixels_Value_Label->set_Caption(std::to_string(w - Crop_Left - Crop_Right));
  Cropped_Height_In_Pixels_Value_Label->set_Caption(std::to_string(h - Crop_Top - Crop_Bottom));
}

// ---- What the person does ----

void Crop_Function::Margin_Typed(std::int32_t edge) {
  // Texts set by Show_Crop_Entries raise Change too; taken as typing, they would start another
  // round of fitting and redrawing.
  if (!host_ || Writing(*host_)) return;
  Adjust_Function_Host& host = *host_;
  const std::int32_t opposite = edge == Edge_Top      ? Edge_Bottom
                                : edge == Edge_Bottom ? Edge_Top
                                : edge == Edge_Left   ? Edge_Right
                                                      : Edge_Left;
  // The opposite mark is removed because Read_Crop_Entries tests top before bottom and left before
  // right. With both set, a number typed for the bottom would be made to fit by changing the top.
  Crop_Edges_Changed = (Crop_Edges_Changed | edge) & ~opposite;
  Read_Crop_Entries(host);
  Show_Cropped_Dimensions(host);
  // The boxes are rewritten only when the proportion moved margins; otherwise the text stays as
  // typed, even where the margin was limited. With 800 rows and a bottom of 0, a typed top of 900
  // is kept as 799.
  if (Fit_Crop_Proportion(host, edge)) Show_Crop_Entries(host);
  Build_Crop_Preview(host);
  Show_Crop_Rectangle(host);
}

void Crop_Function::View_Polyline_Drawn(Adjust_Function_Host& host,
                                        const std::vector<std::int32_t>&) {
  // A newly drawn rectangle counts as finished. Its points are not needed, as the margins come
  // from the selection's bounding box.
  Read_Crop_Rectangle(host, true);
}

void Crop_Function::View_Polyline_Edited(Adjust_Function_Host& host, bool final) {
  Read_Crop_Rectangle(host, final);
}

void Crop_Function::Enter_Pressed(Adjust_Function_Host& host) {
  // With no edge marked, Enter changes nothing and records no history state.
  if (!Read_Crop_Entries(host)) return;
  Show_Cropped_Dimensions(host);
  host.Push_History_State();
  Build_Crop_Preview(host);
  Show_Crop_Rectangle(host);
}

// The cropped bitmap does not depend on which picture is shown, so nothing is rebuilt.
void Crop_Function::Preview_Mode_Changed(Adjust_Function_Host& host) { Show_Crop_Rectangle(host); }

void Crop_Function::Committed(Adjust_Function_Host& host) {
  // The margins were counted on the picture before the commit; kept, they would cut the committed
  // picture once more. They are reset before the boxes and the rectangle are shown from them.
  Set_Default_Settings({});
  Show_Original_Dimensions(host);
  Show_Crop_Entries(host);
  Show_Crop_Rectangle(host);
}

// ---- Controls ----

void Crop_Function::Create_Controls(Adjust_Function_Host& host, platform::Frame& frame) {
  // The handlers connected below use this pointer later, so the host has to outlive the controls.
  host_ = &host;
  writing_ = true;  // the boxes are made empty
  platform::Form& form = frame.form();
  using platform::Frame;
  using platform::Label;
  using platform::TextBox;
  const auto label = [&](platform::Container& in, const char* name, Design_Rect r,
                         const char* caption) {
    return Add_Design_Control<Label>(in, form, name, r, caption);
  };
  const auto box = [&](platform::Container& in, const char* name, Design_Rect r,
                       const char* tooltip) {
    platform::Ctl<TextBox> made = Add_Design_Control<TextBox>(in, form, name, r);
    made->set_Text("");
    if (*tooltip) made->set_ToolTipText(tooltip);
    TextBox* raw = &*made;
    made->GotFocus.connect([raw] { Set_Entry_Color(*raw, 1); });
    made->LostFocus.connect([raw] { Set_Entry_Color(*raw, 0); });
    Set_Entry_Color(*raw, 0);
    return made;
  };

  Original_Picture_Dimensions_Frame = Add_Design_Control<Frame>(
      frame, form, "Original_Picture_Dimensions_Frame", {10, 3, 210, 66},
      "Original Picture (in pixels)");
  Frame& original = *Original_Picture_Dimensions_Frame;
  Original_Width_In_Pixels_Label = label(original, "Original_Width_In_Pixels_Label", {15, 20, 110, 19}, "Width");
  Original_Width_In_Pixels_Value_Label =
      label(original, "Original_Width_In_Pixels_Value_Label", {130, 20, 70, 19}, "");
  Original_Height_In_Pixels_Label = label(original, "Original_Height_In_Pixels_Label", {15, 42, 110, 19}, "Height");
  Original_Height_In_Pixels_Value_Label =
      label(original, "Original_Height_In_Pixels_Value_Label", {130, 42, 70, 19}, "");

  Crop_Options_Frame =
      Add_Design_Control<Frame>(frame, form, "Crop_Options_Frame", {10, 75, 210, 82}, "Crop Options");
  Frame& options = *Crop_Options_Frame;
  // A check box keeps its designed twips, a fifth larger in pixels at 144 dots per inch than
  // at 120: the box leaves that room above the width row and inside the frame.
  Crop_Proportional_Check = Add_Design_Control<platform::CheckBox>(
      options, form, "Crop_Proportional_Check", {12, 18, 160, 16}, "Proportional");
  Crop_Width_Label = label(options, "Crop_Width_Label", {12, 40, 90, 19}, "Crop Width");
  Crop_Width_Text = box(options, "Crop_Width_Text", {144, 37, 58, 20}, "");
  Crop_Height_Label = label(options, "Crop_Height_Label", {12, 60, 90, 19}, "Crop Height");
  Crop_Height_Text = box(options, "Crop_Height_Text", {144, 58, 58, 20}, "");

  // The margin boxes are laid out like the edges they stand for: top above, left and right side by
  // side, bottom below.
  Crop_Top_Label = label(frame, "Crop_Top_Label", {95, 165, 40, 19}, "Top");
  Crop_Top_Text = box(frame, "Crop_Top_Text", {135, 162, 58, 22}, "Crop this many pixels from top");
  Crop_Left_Label = label(frame, "Crop_Left_Label", {10, 195, 35, 19}, "Left");
  Crop_Left_Text = box(frame, "Crop_Left_Text", {45, 192, 58, 22}, "Crop this many pixels from left");
  Crop_Right_Label = label(frame, "Crop_Right_Label", {135, 195, 40, 19}, "Right");
  Crop_Right_Text =
      box(frame, "Crop_Right_Text", {175, 192, 58, 22}, "Crop this many pixels from right");
  Crop_Bottom_Label = label(frame, "Crop_Bottom_Label", {80, 228, 55, 19}, "Bottom");
  Crop_Bottom_Text =
      box(frame, "Crop_Bottom_Text", {135, 225, 58, 22}, "Crop this many pixels from bottom");

  Cropped_Picture_Dimensions_Frame = Add_Design_Control<Frame>(
      frame, form, "Cropped_Picture_Dimensions_Frame", {10, 273, 210, 66},
      "Cropped Picture (in pixels)");
  Frame& cropped = *Cropped_Picture_Dimensions_Frame;
  Cropped_Width_In_Pixels_Label = label(cropped, "Cropped_Width_In_Pixels_Label", {15, 20, 110, 19}, "Width");
  Cropped_Width_In_Pixels_Value_Label =
      label(cropped, "Cropped_Width_In_Pixels_Value_Label", {130, 20, 70, 19}, "");
  Cropped_Height_In_Pixels_Label = label(cropped, "Cropped_Height_In_Pixels_Label", {15, 42, 110, 19}, "Height");
  Cropped_Height_In_Pixels_Value_Label =
      label(cropped, "Cropped_Height_In_Pixels_Value_Label", {130, 42, 70, 19}, "");

  // Connected after all controls are made, because one typed margin reads all four boxes and
  // writes the size labels.
  Crop_Top_Text->Change.connect([this] { Margin_Typed(Edge_Top); });
  Crop_Left_Text->Change.connect([this] { Margin_Typed(Edge_Left); });
  Crop_Right_Text->Change.connect([this] { Margin_Typed(Edge_Right); });
  Crop_Bottom_Text->Change.connect([this] { Margin_Typed(Edge_Bottom); });
  // A new proportion height keeps the crop's width and refits its rows (code 6); a new proportion
  // width keeps the crop's height and refits its columns (code 9).
  Crop_Height_Text->Change.connect([this] {
    if (host_ && !writing_) Apply_Crop_Proportion(*host_, 6);
  });
  Crop_Width_Text->Change.connect([this] {
    if (host_ && !writing_) Apply_Crop_Proportion(*host_, 9);
  });
  Crop_Proportional_Check->Click.connect([this] {
    if (host_ && !writing_) Apply_Crop_Proportion(*host_, 0);
  });
  // Last, so that changes raised while the controls are being made are ignored by the handlers.
  writing_ = false;
}

}  // namespace korvo
