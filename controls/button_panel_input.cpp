// The button panel under the mouse: presses, releases and double clicks with the mode rules,
// tooltips and hot tracking, the scroll arrows' repeat on the panel's timer, the scroll bar
// that gets every event first in ScrollState 3, the user's rearranging drag of the selected
// buttons, and drops from elsewhere that the host accepts or refuses.
//
// The overlay label covers the panel and hands its events on; it lies at the panel's origin
// and reports in the panel's pixels, so its points are the panel's.
#include "controls/button_panel.h"
#include "foundation/round_long.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/dragdrop.h"
#include "platform/forms/input.h"

namespace korvo {

namespace {

// Serves both as the wait before the first repeat and as the gap between later ones.
constexpr int kPanelScrollRepeatMs = 200;

std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

// Ties the events of the label and the panel to the handlers below. The lambdas hold a bare this,
// so the panel has to outlive their connections.
void zanButtonPanel::Connect_Overlay() {
  platform::Label& overlay = *Tooltip_Label;
  overlay.MouseDown.connect([this](int b, int s, float x, float y) {
    // A press on the overlay starts afresh: no window keeps the mouse from before.
    platform::ReleaseCapture();
    UserControl_MouseDown(b, s, x, y);
  });
  overlay.MouseMove.connect(
      [this](int b, int s, float x, float y) { UserControl_MouseMove(b, s, x, y); });
  overlay.MouseUp.connect(
      [this](int b, int s, float x, float y) { UserControl_MouseUp(b, s, x, y); });
  // DblClick brings no position or button, so its handler falls back on what the last press
  // stored.
  overlay.DblClick.connect([this] { UserControl_DblClick(); });
  overlay.set_OLEDropMode(platform::vbOLEDropManual);
  set_OLEDropMode(platform::vbOLEDropManual);
  // Label and panel get the same four drop handlers, so a drop ends the same way whichever of the
  // two receives it.
  for (platform::Control* c : {static_cast<platform::Control*>(&overlay),
                               static_cast<platform::Control*>(this)}) {
    c->DragOver.connect([this](platform::Control* source, float x, float y, int state) {
      Panel_DragOver(source, x, y, state);
    });
    c->DragDrop.connect(
        [this](platform::Control* source, float x, float y) { Panel_DragDrop(source, x, y); });
    c->OLEDragOver.connect([this](platform::DataObject&, int& effect, int, int, float x, float y,
                                  int state) { Panel_OLEDragOver(effect, x, y, state); });
    c->OLEDragDrop.connect([this](platform::DataObject&, int& effect, int, int, float x,
                                  float y) { Panel_OLEDragDrop(effect, x, y); });
  }
  OLEStartDrag.connect(
      [this](platform::DataObject& data, int& allowed) { Panel_OLEStartDrag(data, allowed); });
  OLEGiveFeedback.connect(
      [this](int& effect, bool& default_cursors) { Panel_OLEGiveFeedback(effect, default_cursors); });
  // Runs when an OLE drag ends, dropped or cancelled. It undoes the pointer set by
  // Panel_OLEGiveFeedback and clears Internal_Drag. After a drop outside the panel
  // Handle_Internal_Drop does not run, and a flag left set would make the next foreign drag look
  // like the panel's own.
  OLECompleteDrag.connect([this](int&) {
    platform::Screen::set_MousePointer(platform::vbDefault);
    engine_.Internal_Drag = false;
  });
  Scroll_Timer.Tick.connect([this] {
    // A tick that arrives after Stop_Scroll_Timer must not scroll once more.
    if (!engine_.Timer_Running) return;
    Scroll_Timer.set_Interval(kPanelScrollRepeatMs);
    engine_.Scroll_Step(engine_.Repeat_Kind);
  });
}

// ---------------------------------------------------------------------------------------
// Mouse

void zanButtonPanel::UserControl_MouseDown(int Button, int Shift, float X, float Y) {
  // Stored before the scroll bar may take the event, since UserControl_DblClick looks for its
  // button at this point.
  engine_.Mouse_Down_X = Round_Long(X);
  engine_.Mouse_Down_Y = Round_Long(Y);
  if (Panel_Scrollbar && Panel_Scrollbar->MouseDown(I16(Button), I16(Shift), X, Y)) return;
  Press_Button(engine_.Hit_Test(X, Y), Button, Shift);
}

// Without a press a move only updates the tooltip and the hot button. During a press it goes to
// c_Handle_MouseMove_Event, which changes the pressed button's look or starts a drag.
void zanButtonPanel::UserControl_MouseMove(int Button, int Shift, float X, float Y) {
  if (Panel_Scrollbar && Panel_Scrollbar->MouseMove(I16(Button), I16(Shift), X, Y)) return;
  const std::int32_t i = engine_.Hit_Test(X, Y);
  std::int32_t hover = i;
  if (!engine_.Pressed) {
    if (i != 0) {
      Tooltip_Label->set_ToolTipText(engine_.Button(i).Tooltip);
      engine_.Tooltip_Index = i;
    } else {
      Tooltip_Label->set_ToolTipText("");
    }
  } else if (engine_.Is_Valid_Index(engine_.Pressed_Index)) {
    const std::int32_t p = engine_.Pressed_Index;
    // Any place off the pressed button is passed as 0, even if another button lies there: a press
    // belongs to the button it began on.
    c_Handle_MouseMove_Event(i == p ? p : 0, Round_Long(X), Round_Long(Y));
    hover = p;
  }
  // Hot tracking repaints the two buttons at once, even while AutoPaint is off.
  if (engine_.DisplayStyle == 2 && hover != engine_.Hover_Index) {
    const std::int32_t old = engine_.Hover_Index;
    // Stored before painting because Paint_Button compares its index with Hover_Index: the old
    // button then comes out flat and the new one with edges.
    engine_.Hover_Index = hover;
    Paint_Button(old);
    Paint_Button(hover);
  }
}

void zanButtonPanel::UserControl_MouseUp(int Button, int Shift, float X, float Y) {
  if (Panel_Scrollbar && Panel_Scrollbar->MouseUp(I16(Button), I16(Shift), X, Y)) return;
  Release_Button(engine_.Hit_Test(X, Y));
}

// The second press of a double click arrives as DblClick and not as MouseDown, so it is played as
// a press at the stored point with the stored button and shift. The MouseUp that follows completes
// it like any other press.
void zanButtonPanel::UserControl_DblClick() {
  if (Panel_Scrollbar && Panel_Scrollbar->DblClick()) return;
  const float x = static_cast<float>(engine_.Mouse_Down_X);
  const float y = static_cast<float>(engine_.Mouse_Down_Y);
  const std::int32_t i = engine_.Hit_Test(x, y);
  Press_Button(i, engine_.Press_Mouse_Button, engine_.Press_Shift);
  if (engine_.Is_Valid_Index(i)) {
    const Button_Record& b = engine_.Button(i);
    ButtonDblClicked(engine_.Press_Mouse_Button, engine_.Press_Shift, b.State, b.ID);
  }
}

// Opens a press and settles in advance the states it can lead to: Press_Saved_State if it is
// abandoned, Press_Look while the pointer is on the button, Release_State once it is let go there.
// The move and release code then chooses among them.
void zanButtonPanel::Press_Button(std::int32_t index, int mouse_button, int shift) {
  if (!engine_.Is_Valid_Index(index)) return;
  Button_Record& b = engine_.Button(index);
  if (!b.Enabled || !b.Shown || !b.In_View) return;
  engine_.Pressed = true;
  engine_.Press_Mouse_Button = mouse_button;
  engine_.Press_Shift = shift;
  engine_.Pressed_Index = index;
  engine_.Press_Saved_State = b.State;
  const bool arrow = b.Arrow_Kind != 0;
  // With a ButtonMode other than 0 a button toggles: one that was Button_Up gets Release_State
  // Button_Down, and one that was Button_Down gets Button_Up. In mode 0, and for arrows, it looks
  // held and goes back to Button_Up.
  if (engine_.ButtonMode != 0 && !arrow) {
    engine_.Press_Look = Button_Down;
    engine_.Release_State = engine_.Press_Saved_State == Button_Up ? Button_Down : Button_Up;
  } else {
    engine_.Press_Look = Button_Held;
    engine_.Release_State = Button_Up;
  }
  b.State = engine_.Press_Look;
  if (engine_.AutoPaint) Paint_Button(index);
  if (arrow) {
    engine_.Repeat_Kind = b.Arrow_Kind;
    // The first step comes with the press itself; the timer adds the repeats.
    engine_.Scroll_Step(b.Arrow_Kind);
    Start_Scroll_Timer();
  }
  // With the capture, moves and the release still reach the panel's window when the pointer is
  // outside it.
  platform::SetCapture(hWnd());
}

// Ends the press. Let go on itself, a normal button takes Release_State and reports ButtonPressed.
// An arrow, or a button let go elsewhere, returns to Press_Saved_State and reports nothing.
void zanButtonPanel::Release_Button(std::int32_t index) {
  const std::int32_t p = engine_.Pressed_Index;
  const bool pressing = engine_.Pressed;
  bool fired = false;
  if (pressing && engine_.Is_Valid_Index(p) && index == p) {
    if (engine_.Button(p).Arrow_Kind != 0) {
      Stop_Scroll_Timer();
    } else {
      engine_.Set_Button_State(p, engine_.Release_State, engine_.Press_Shift);
      if (engine_.AutoPaint) Paint_All_Buttons();
      fired = true;
    }
  }
  engine_.Pressed = false;
  platform::ReleaseCapture();
  // A press that became a drag has ended already: its button keeps the selection it got.
  if (!fired && pressing && engine_.Is_Valid_Index(p)) {
    // fired is false for arrows as well, so this is also what lets a held arrow spring back after
    // its timer has stopped.
    engine_.Button(p).State = engine_.Press_Saved_State;
    if (engine_.AutoPaint) Paint_Button(p);
  }
  engine_.Pressed_Index = 0;
  // Raised last: its handler may unload the window that holds this panel (a bar's Stop).
  if (fired) {
    const Button_Record& b = engine_.Button(p);
    ButtonPressed(engine_.Press_Mouse_Button, engine_.Press_Shift, b.State, b.ID);
  }
}

// Follows the pointer during a press. Button_Index is the pressed button, or 0 when the pointer is
// off it. Off the button the press look is taken back or a drag begins; on return the look is put
// on again.
void zanButtonPanel::c_Handle_MouseMove_Event(std::int32_t Button_Index, std::int32_t Mouse_X,
                                              std::int32_t Mouse_Y) {
  const std::int32_t p = engine_.Pressed_Index;
  if (!engine_.Is_Valid_Index(p)) return;
  Button_Record& b = engine_.Button(p);
  const bool arrow = b.Arrow_Kind != 0;
  if (Button_Index != p || !b.Enabled) {
    if (arrow || !b.Shown || !b.In_View || !engine_.AllowRearrange) {
      // The comparison makes this happen once per exit, not with every move. An arrow saved as
      // Button_Up shows Button_Held; on leaving it turns to Button_Up and its timer stops, and
      // further moves outside find both states equal.
      if (b.State != engine_.Press_Saved_State) {
        b.State = engine_.Press_Saved_State;
        if (engine_.AutoPaint) Paint_Button(p);
        if (arrow) Stop_Scroll_Timer();
      }
    } else {
      // Dragged off the button: it is selected by the mode rules and goes with the drag.
      if (engine_.Press_Saved_State != Button_Down) {
        engine_.Set_Button_State(p, Button_Down, engine_.Press_Shift);
      }
      if (engine_.AutoPaint) Paint_All_Buttons();
      // Cleared before the drag starts, so that Release_Button does not put the saved state back
      // over the new selection.
      engine_.Pressed = false;
      Start_Rearrange_Drag(Mouse_X, Mouse_Y);
    }
    return;
  }
  if (b.State != engine_.Press_Look) {
    b.State = engine_.Press_Look;
    if (engine_.AutoPaint) Paint_Button(p);
    if (arrow) {
      // Coming back onto an arrow counts like a new press: one step at once, then the repeats.
      engine_.Scroll_Step(engine_.Repeat_Kind);
      Start_Scroll_Timer();
    }
  }
}

// Does nothing while the timer runs, so a repeated call cannot push back the next tick.
void zanButtonPanel::Start_Scroll_Timer() {
  if (engine_.Timer_Running) return;
  engine_.Timer_Running = true;
  // The first repeat comes a full interval after the step of the press.
  Scroll_Timer.set_Interval(kPanelScrollRepeatMs);
  Scroll_Timer.set_Enabled(true);
}

void zanButtonPanel::Stop_Scroll_Timer() {
  if (!engine_.Timer_Running) return;
  engine_.Timer_Running = false;
  Scroll_Timer.set_Enabled(false);
}

// ---------------------------------------------------------------------------------------
// Dragging and dropping

void zanButtonPanel::Start_Rearrange_Drag(std::int32_t, std::int32_t) {
  // Clears what an earlier drag left, so the first Drag_Over starts with no position and no arrow.
  engine_.Drop_Index = 0;
  engine_.Drop_After = false;
  engine_.Arrow_Hover_Index = 0;
  // Has to be set before OLEDrag, because the handlers of the drag's events choose their path by
  // it.
  engine_.Internal_Drag = true;
  OLEDrag();
}

void zanButtonPanel::Panel_OLEStartDrag(platform::DataObject& data, int& allowed) {
  InternalDrag(true, platform::vbDropEffectCopy);
  // Every data drag of the panel is its own, however it was started.
  engine_.Internal_Drag = true;
  data.Clear();
  data.Files().Clear();
  // The data names the file format but carries nothing: a drop on the panel works from the
  // selected buttons, not from the data.
  data.SetData(std::nullopt, platform::vbCFFiles);
  allowed = platform::vbDropEffectCopy;
}

void zanButtonPanel::Panel_OLEGiveFeedback(int& effect, bool& default_cursors) {
  // Both start false, so a query that nobody answers counts as a refusal.
  bool accept = false, show = false;
  QueryAcceptDrag(true, effect, accept, show);
  // The panel's own drag shows its icon wherever it can be dropped.
  if (accept || (engine_.Internal_Drag && effect != platform::vbDropEffectNone)) {
    // Turns off the standard OLE cursors, which would otherwise take the place of the icon set
    // below.
    default_cursors = false;
    platform::Screen::set_MouseIcon(engine_.ButtonDragIcon);
    platform::Screen::set_MousePointer(platform::vbCustom);
  } else {
    default_cursors = true;
    platform::Screen::set_MousePointer(platform::vbNoDrop);
  }
}

void zanButtonPanel::Panel_OLEDragOver(int& effect, float X, float Y, int state) {
  if (engine_.Internal_Drag) {
    Drag_Over(X, Y, state);
    return;
  }
  bool accept = false, show = false;
  QueryAcceptDrag(true, effect, accept, show);
  if (!accept) effect = platform::vbDropEffectNone;
  // With show left false the host accepts a drop without a marker and without scrolling over the
  // arrows.
  if (accept && show) Drag_Over(X, Y, state);
}

void zanButtonPanel::Panel_OLEDragDrop(int& effect, float X, float Y) {
  if (engine_.Internal_Drag) {
    Handle_Internal_Drop(X, Y);
    return;
  }
  bool accept = false, show = false;
  // Asked again at the drop, as the answers given during the movement are not kept.
  QueryAcceptDrag(true, effect, accept, show);
  if (accept) {
    Handle_External_Drop(X, Y, true, effect);
  } else {
    effect = platform::vbDropEffectNone;
  }
}

void zanButtonPanel::Panel_DragOver(platform::Control* source, float X, float Y, int state) {
  // Drag_Label marks a control drag of the panel's own, as Internal_Drag does for OLE drags.
  if (source == Drag_Label.get()) {
    Drag_Over(X, Y, state);
    return;
  }
  bool accept = false, show = false;
  QueryAcceptDrag(false, 0, accept, show);
  if (accept && show) Drag_Over(X, Y, state);
}

void zanButtonPanel::Panel_DragDrop(platform::Control* source, float X, float Y) {
  if (source) source->Drag(platform::vbEndDrag);
  if (source == Drag_Label.get()) {
    Handle_Internal_Drop(X, Y);
    return;
  }
  bool accept = false, show = false;
  QueryAcceptDrag(false, 0, accept, show);
  if (accept) Handle_External_Drop(X, Y, false, 0);
}

// Moves the marker to the new drop position and scrolls while the pointer rests on an arrow, for
// the panel's own drags and for foreign ones the host wants shown.
void zanButtonPanel::Drag_Over(float X, float Y, int state) {
  if (Panel_Scrollbar && Panel_Scrollbar->MouseMove(1, 0, X, Y)) return;
  std::int32_t index = 0;
  bool after = false;
  if (state != platform::vbLeave)
    engine_.Find_Drop_Position(Round_Long(X), Round_Long(Y), index, after);
  if (index != engine_.Drop_Index || after != engine_.Drop_After) {
    // Draw_Drop_Marker works from the stored position, so the old marker is erased before the new
    // position is written. An unchanged position draws nothing.
    if (engine_.AutoPaint) Draw_Drop_Marker(false);
    engine_.Drop_Index = index;
    engine_.Drop_After = after;
    if (engine_.AutoPaint) Draw_Drop_Marker(true);
  }
  // Leaving the panel ends the scrolling, wherever the pointer left it.
  const std::int32_t hit = state == platform::vbLeave ? 0 : engine_.Hit_Test(X, Y);
  if (hit != 0 && engine_.Button(hit).Arrow_Kind != 0) {
    if (engine_.Is_Valid_Index(engine_.Arrow_Hover_Index) && engine_.Arrow_Hover_Index != hit) {
      // Going straight from one arrow to another stops the timer, so the new arrow makes its first
      // step at once below.
      Clear_Arrow_Hover();
    }
    Button_Record& arrow = engine_.Button(hit);
    engine_.Arrow_Hover_Index = hit;
    engine_.Repeat_Kind = arrow.Arrow_Kind;
    arrow.State = Button_Held;
    Paint_Button(hit);
    if (!engine_.Timer_Running) {
      engine_.Scroll_Step(arrow.Arrow_Kind);
      Start_Scroll_Timer();
    }
  } else {
    Clear_Arrow_Hover();
  }
}

// May be called at any time: with no arrow under the drag it only stops the timer.
void zanButtonPanel::Clear_Arrow_Hover() {
  const std::int32_t a = engine_.Arrow_Hover_Index;
  if (engine_.Is_Valid_Index(a)) {
    engine_.Button(a).State = Button_Up;
    Paint_Button(a);
    engine_.Arrow_Hover_Index = 0;
  }
  Stop_Scroll_Timer();
}

// Erasing means painting the same rectangle in the panel's colour.
void zanButtonPanel::Draw_Drop_Marker(bool show) {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!engine_.Drop_Marker_Rectangle(x1, y1, x2, y2)) return;
  Draw_Box(x1, y1, x2, y2, show ? engine_.ButtonDropColor : engine_.PanelColor, true);
}

void zanButtonPanel::Handle_Internal_Drop(float X, float Y) {
  Clear_Arrow_Hover();
  // The marker is erased while Drop_Index still holds the place it was drawn at; the next call
  // overwrites that place with the one under the drop.
  if (engine_.AutoPaint) Draw_Drop_Marker(false);
  engine_.Find_Drop_Position(Round_Long(X), Round_Long(Y), engine_.Drop_Index, engine_.Drop_After);
  if (engine_.Move_Selected_Buttons(engine_.Drop_Index, engine_.Drop_After)) {
    Refresh_If_AutoPaint();
    ButtonOrderChanged();
  }
  engine_.Drop_Index = 0;
  engine_.Internal_Drag = false;
}

// Turns the drop point into the index for a new button and hands it to the host; the panel itself
// inserts nothing.
void zanButtonPanel::Handle_External_Drop(float X, float Y, bool OLE_Drag, std::int32_t Effect) {
  if (engine_.AutoPaint) Draw_Drop_Marker(false);
  engine_.Find_Drop_Position(Round_Long(X), Round_Long(Y), engine_.Drop_Index, engine_.Drop_After);
  // Before or after becomes a single index: before button 3 stays 3, after button 3 becomes 4.
  if (engine_.Drop_After) ++engine_.Drop_Index;
  // A drop on an arrow means the end it scrolls to: the first place for the back arrows, past the
  // last button for the others. This has to come before Clear_Arrow_Hover, which sets
  // Arrow_Hover_Index to 0.
  if (engine_.Is_Valid_Index(engine_.Arrow_Hover_Index)) {
    const std::int32_t kind = engine_.Button(engine_.Arrow_Hover_Index).Arrow_Kind;
    engine_.Drop_Index = kind == Arrow_Page_Back || kind == Arrow_Step_Back
                             ? engine_.First_Index(1)
                             : engine_.Button_Count() + 1;
  }
  engine_.Drop_Index = std::max(engine_.Drop_Index, engine_.First_Index(1));
  Clear_Arrow_Hover();
  ExternalDragDrop(OLE_Drag, Effect, engine_.Drop_Index);
  engine_.Drop_Index = 0;
}

}  // namespace korvo
