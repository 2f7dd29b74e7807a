// How a text object shows itself: the focus, the selection highlight or caret bar with its
// blink, the control box, the repaint on the view, the smoothed rendering into a layer, the
// dotted frame, and moving the anchor.
#include <vector>

#include "foundation/geometry.h"
#include "picture_model/zan_picture.h"
#include "platform/core/clock.h"
#include "platform/forms/timer.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/layout/text_drawing.h"
#include "rich_text/object/rich_edit.h"
#include "rich_text/text_model.h"

namespace korvo {

namespace {

// The smoothing factor of every drawing of the text.
constexpr std::int32_t Display_Factor = 4;
// The dotted frame: black, one pixel, dotted, drawn with the pen's own colour.
constexpr std::int32_t Frame_Pen_Style = 2;
constexpr std::int32_t Frame_Mix_Copy_Pen = 13;

}  // namespace

// HasFocus_ must be set before ShowSelection, which does nothing without the focus. Losing the
// focus leaves the timer as it is, since c_Blink_Timer_Timer ignores its ticks while HasFocus_ is
// false.
void zanRichEdit::set_HasFocus(bool focus) {
  if (focus) {
    HasFocus_ = true;
    ShowSelection();
    ShowControlBox();
    if (Blink_Timer_) Blink_Timer_->set_Enabled(true);
  } else {
    HasFocus_ = false;
    HideSelection();
    HideControlBox();
  }
}

// Drawing inverts the view, so a second call with the same runs, lines, mark and caret takes the
// highlight away again. A caller must therefore toggle it off before it changes any of these.
void zanRichEdit::Toggle_Selection_Display() {
  Draw_Selection(Picture_.get(), State_.Runs, State_.Lines, State_.Selection_Mark, State_.Caret);
}

void zanRichEdit::Toggle_Control_Box_Display() {
  Draw_Control_Box(Picture_.get(), State_.Runs, State_.Lines, State_.Attributes, State_.Caret);
}

// The flag guards against a second inversion, which would erase the highlight instead of showing
// it. Before the first paint only the flag changes, and Refresh draws from it later.
void zanRichEdit::ShowSelection() {
  if (Selection_Shown_ || !HasFocus_) return;
  if (Painted_) Toggle_Selection_Display();
  Selection_Shown_ = true;
}

void zanRichEdit::HideSelection() {
  if (!Selection_Shown_) return;
  if (Painted_) Toggle_Selection_Display();
  Selection_Shown_ = false;
}

void zanRichEdit::ShowControlBox() {
  if (Control_Box_Shown_) return;
  if (Painted_) Toggle_Control_Box_Display();
  Control_Box_Shown_ = true;
}

void zanRichEdit::HideControlBox() {
  if (!Control_Box_Shown_) return;
  if (Painted_) Toggle_Control_Box_Display();
  Control_Box_Shown_ = false;
}

// The text goes first and the highlight and box are inverted on top of it. Calling this over a
// view that still shows them would invert them twice, hence the work set_RenderMode does
// beforehand.
void zanRichEdit::Refresh() {
  Draw_Text_Object(Picture_.get(), State_.Runs, State_.Lines, State_.Attributes, Bounds_,
                   RenderMode_, Display_Factor, SourceLayer_, DestLayer_);
  if (Selection_Shown_) Toggle_Selection_Display();
  if (Control_Box_Shown_) Toggle_Control_Box_Display();
  Painted_ = Picture_ != nullptr;
}

void zanRichEdit::set_RenderMode(std::int32_t mode) {
  // The overlays are inverted away while the state and flags still match what was drawn. The flags
  // stay set, so the Refresh at the end puts both back.
  if (Selection_On_View()) Toggle_Selection_Display();
  if (Control_Box_On_View()) Toggle_Control_Box_Display();
  Refresh_Text_Bounds(Picture_.get(), Bounds_);
  RenderMode_ = mode;
  Refresh();
}

void zanRichEdit::Render_To_Layer(std::int32_t Layer_ID) {
  // Drawing gets a copy of the bounds, so rendering into a layer leaves Bounds_ describing what
  // stands on the view.
  Text_Bounds bounds = Bounds_;
  Draw_Text_Object(Picture_.get(), State_.Runs, State_.Lines, State_.Attributes, bounds,
                   Draw_Smoothed, Display_Factor, Layer_ID, Layer_ID);
}

void zanRichEdit::Draw_Bounding_Box(platform::HDC hdcDraw) {
  if (!Picture_) return;
  const Paragraph_Attributes& a = State_.Attributes;
  std::vector<Transform_Entry> transform;
  const std::int32_t count = Build_Paragraph_Transform(a, transform);
  const float w = static_cast<float>(a.width) * a.scalex;
  const auto h = static_cast<float>(a.height);
  // The corners run (0,0), (w,0), (w,h), (0,h) in the paragraph's own frame, and the transform
  // then carries each one onto the picture. Only the width is multiplied by its scale here.
  float xs[4] = {0.0f, w, w, 0.0f};
  float ys[4] = {0.0f, 0.0f, h, h};
  for (int i = 0; i < 4; ++i) Apply_Transform_List(xs[i], ys[i], transform, count, false);
  for (int i = 0; i < 4; ++i) {
    // The remainder closes the frame: the edges are 0-1, 1-2, 2-3 and 3-0.
    const int j = (i + 1) % 4;
    Picture_->Draw_Line(hdcDraw, xs[i], ys[i], xs[j], ys[j], 0, 1, Frame_Pen_Style,
                        Frame_Mix_Copy_Pen);
  }
}

void zanRichEdit::Move(std::int32_t Origin_X, std::int32_t Origin_Y, float Origin_Position_X,
                       float Origin_Position_Y) {
  Edit_Step step(*this, true);
  State_.Attributes.orgpx = Origin_Position_X;
  State_.Attributes.orgx = static_cast<float>(Origin_X);
  State_.Attributes.orgpy = Origin_Position_Y;
  State_.Attributes.orgy = static_cast<float>(Origin_Y);
  step.close();
}

// ---- The caret blink ------------------------------------------------------------------------

void zanRichEdit::c_Blink_Timer_Timer() {
  if (!HasFocus_ || !Blink_Timer_) return;
  // Selected text keeps a steady highlight, so the first tick that finds some shows it and ends
  // the ticking. With a bare caret, each tick swaps shown and hidden.
  if (!Get_Selected_Text(State_).empty()) {
    ShowSelection();
    Blink_Timer_->set_Enabled(false);
  } else if (!Selection_Shown_) {
    ShowSelection();
  } else {
    HideSelection();
  }
}

void zanRichEdit::Restart_Caret_Blink() {
  if (!Blink_Timer_) return;
  // The interval is read at each restart, so a changed system blink rate is taken up at the next
  // caret move. Showing the bar at once keeps it visible while the caret travels.
  Blink_Timer_->set_Interval(platform::current_clock().caret_blink_ms());
  Blink_Timer_->set_Enabled(true);
  ShowSelection();
}

void zanRichEdit::Stop_Caret_Blink() {
  if (!Blink_Timer_) return;
  Blink_Timer_->set_Enabled(false);
  ShowSelection();
}

}  // namespace korvo
