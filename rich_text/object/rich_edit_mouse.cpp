// The mouse on a text object: placing the caret and selecting, dragging the elements of the
// control box with one undo step per drag, tracking the element under the mouse, and the
// pointer the host is to show.
#include <cmath>

#include "foundation/scoped_flag.h"
#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"
#include "rich_text/layout/caret_places.h"
#include "rich_text/layout/paragraph_frame.h"
#include "rich_text/layout/text_drawing.h"
#include "rich_text/object/rich_edit.h"
#include "rich_text/text_model.h"
#include "rich_text/text_style.h"

namespace korvo {

namespace {

constexpr int Left_Button = 1;
constexpr int Shift_Key_Bit = 1;

// The host's pointer codes.
constexpr std::int32_t Drawing_Pointer = 2;
constexpr std::int32_t Modifier_Move = 10;
constexpr std::int32_t Modifier_New_Paragraph = 18;
constexpr std::int32_t Modifier_Leading = 19;
constexpr std::int32_t Modifier_Origin = 20;
constexpr std::int32_t Modifier_Scale_Text = 21;
constexpr std::int32_t Modifier_Rotate_Text = 22;
constexpr std::int32_t Modifier_Size_Text = 23;
constexpr std::int32_t Modifier_Paragraph_Width = 24;

}  // namespace

// Writes escape in every case, but place, height and found only when a place is hit. Callers must
// therefore set those three beforehand, and what they put in place is their answer for a miss.
void zanRichEdit::Hit_Test_Point(float x, float y, Caret_Position& place, std::int32_t& escape,
                                 std::int32_t& height, bool& found) const {
  escape = State_.Attributes.escape;
  std::int32_t line = -1;
  std::int32_t index = -1;
  Hit_Test_Lines(State_.Lines, x, y, line, index);
  // Line and index count from 1, so 0 or -1 means nothing was hit, and both are lowered by one to
  // index the vectors.
  if (line < 1 || line > State_.Line_Count()) return;
  const Text_Line& hit = State_.Lines[static_cast<std::size_t>(line - 1)];
  if (index < 1 || index > hit.Position_Count()) return;
  place = hit.Positions[static_cast<std::size_t>(index - 1)];
  height = hit.Ascent + hit.Descent;
  found = true;
}

// Brings the pointer data up to date for the point and hands back the text place there.
// CursorChanged is raised only when the escapement, the height or the active element differs from
// before, so moving along one line does not keep notifying the host.
void zanRichEdit::Update_Hover(float x, float y, Caret_Position& place, bool update_element) {
  std::int32_t escape = 0;
  std::int32_t height = 0;
  bool found = false;
  Hit_Test_Point(x, y, place, escape, height, found);
  // The line height is converted through the picture's ControlDeltaY; without a picture it stays
  // as laid out.
  if (Picture_)
    height = picture_numbers::Round_Long(Picture_->ControlDeltaY(static_cast<float>(height)));
  bool changed = escape != IBeam_Escapement_ || height != IBeam_Height_;
  IBeam_Escapement_ = escape;
  IBeam_Height_ = height;
  // Left out while text is being selected, so that Active_Element stays the text area even when
  // the mouse leaves it.
  if (update_element) {
    const std::int32_t element = Find_Frame_Element(Picture_.get(), State_.Attributes, x, y);
    if (element != State_.Attributes.Active_Element) changed = true;
    const bool turning =
        element == Frame_Horizontal_Turning_Line || element == Frame_Vertical_Turning_Line;
    const bool same_point = x == State_.Attributes.Drag_X && y == State_.Attributes.Drag_Y;
    // Over a turning line the stored drag point matters as well as the element, so a move along
    // the line counts as a change to the box. A repeated event at the same point does not.
    if (changed || (turning && !same_point)) {
      // The new values go into a copy because Change_Control_Box needs the old and the new
      // attributes side by side; State_ takes them afterwards, whether or not the box is on view.
      Paragraph_Attributes next = State_.Attributes;
      next.Active_Element = element;
      next.Drag_X = x;
      next.Drag_Y = y;
      if (Control_Box_On_View())
        Change_Control_Box(Picture_.get(), State_.Runs, State_.Lines, State_.Attributes,
                           State_.Caret, next, State_.Caret);
      State_.Attributes = next;
    }
  }
  if (changed) CursorChanged();
}

// The hover update comes first, since the branches below act on the element it finds under the
// press. Clearing Drag_Pressed_ before the button test ends an earlier drag even when another
// button is pressed.
void zanRichEdit::MouseDown(int& Button, int& Shift, float& ImageX, float& ImageY) {
  if (!HasFocus_) return;
  // Starting from the caret means that a press that hits no text place puts the selection back at
  // the caret.
  Caret_Position place = State_.Caret;
  Update_Hover(ImageX, ImageY, place, true);
  Drag_Pressed_ = false;
  if (Button != Left_Button) return;
  const std::int32_t element = State_.Attributes.Active_Element;
  if (element == Frame_Text_Area) {
    if (Shift & Shift_Key_Bit)
      Set_Selection(State_.Selection_Mark, place);
    else
      Set_Selection(place, place);
  } else if (element != 0) {
    // Two copies of the state serve different ends: MouseMove works out each drag position from
    // Drag_Start_, and MouseUp records Drag_Origin_ as the state to undo to.
    Drag_Start_ = State_;
    Drag_Start_X_ = ImageX;
    Drag_Start_Y_ = ImageY;
    Drag_Origin_ = State_;
    Drag_Pressed_ = true;
  }
}

void zanRichEdit::MouseMove(int& Button, int& Shift, float& ImageX, float& ImageY) {
  if (!HasFocus_) return;
  Caret_Position place = State_.Caret;
  if (Button != Left_Button) {
    Update_Hover(ImageX, ImageY, place, true);
    return;
  }
  const std::int32_t element = State_.Attributes.Active_Element;
  if (element == Frame_Text_Area) {
    Update_Hover(ImageX, ImageY, place, false);
    // Moves within one caret place are passed over, so the selection is set just when its end
    // changes.
    if (!(place == State_.Caret)) Set_Selection(State_.Selection_Mark, place);
    return;
  }
  // A drag goes on only from a press on this object.
  if (element == 0 || !Drag_Pressed_) return;
  // Each move is computed afresh from the state and point of the press, not from the previous
  // move, so rounding does not add up. Pressed at x 100 and moved to 110 and then 130, the second
  // move applies 30 to the start, not 20 to the first result.
  Paragraph_State copy = State_;
  copy.Attributes = Drag_Start_.Attributes;
  copy.Runs = Drag_Start_.Runs;
  bool width_changed = false;
  bool text_moved = true;
  Drag_Frame_Element(copy.Attributes, copy.Runs, copy.Lines, Drag_Start_X_, Drag_Start_Y_, Shift,
                     ImageX, ImageY, width_changed, text_moved);
  // Dragging this edge sets a width by hand and so turns AlterWidth off. width_freed takes the
  // edit step for that even if the attributes otherwise compare equal.
  const bool width_freed = element == Frame_Far_Vertical_Edge && copy.Attributes.AlterWidth;
  if (element == Frame_Far_Vertical_Edge) copy.Attributes.AlterWidth = false;
  if (text_moved &&
      (!Paragraph_Attributes_Equal(copy.Attributes, State_.Attributes, true) || width_freed)) {
    {
      // The order matters: Restoring_ is raised before the step opens, State_ is replaced inside
      // the step, and the step is closed before the flag falls. The undo step for the whole drag
      // is left to MouseUp.
      Scoped_Flag restoring(Restoring_, true);
      Edit_Step step(*this, width_changed);
      State_ = copy;
      step.close();
    }
    Refresh_Current_Style();
  } else {
    // No text moved or nothing differs, so redrawing the control box and keeping the attributes is
    // enough, without an edit step.
    if (Control_Box_On_View())
      Change_Control_Box(Picture_.get(), State_.Runs, State_.Lines, State_.Attributes,
                         State_.Caret, copy.Attributes, State_.Caret);
    State_.Attributes = copy.Attributes;
  }
}

void zanRichEdit::MouseUp(int& Button, int& Shift, float& ImageX, float& ImageY) {
  (void)Button;
  (void)Shift;
  if (!HasFocus_) return;
  // Only a drag that a left press on this object began is recorded: the host also forwards
  // releases that no drag began, and Drag_Origin is then left over or empty.
  if (Drag_Pressed_ && State_.Attributes.Active_Element != Frame_Text_Area && !Restoring_ &&
      (!Runs_Equal(Drag_Origin_.Runs, State_.Runs) ||
       !Paragraph_Attributes_Equal(Drag_Origin_.Attributes, State_.Attributes, true)))
    Record_Undo_Step(Drag_Origin_, State_);
  // Comes after the test above, which needs the flag; the hover update must also wait, because it
  // may change Active_Element to whatever lies under the release point.
  Drag_Pressed_ = false;
  Caret_Position place = State_.Caret;
  Update_Hover(ImageX, ImageY, place, true);
}

// Looks the element up afresh and leaves Active_Element alone, so asking does not disturb a drag.
bool zanRichEdit::MouseOver(float& ImageX, float& ImageY) const {
  return Find_Frame_Element(Picture_.get(), State_.Attributes, ImageX, ImageY) == Frame_Text_Area;
}

bool zanRichEdit::MouseOverEditRegion(float& ImageX, float& ImageY) const {
  return Find_Frame_Element(Picture_.get(), State_.Attributes, ImageX, ImageY) != 0;
}

// Answers from the element stored by the last hover update. The height and escapement are written
// only for the text area; otherwise the caller's values stay.
void zanRichEdit::Get_Cursor_Info(std::int32_t& CursorPointer, std::int32_t& CursorModifier,
                                  bool& Flip_Horizontal, bool& Flip_Vertical, bool& IBeam,
                                  std::int32_t& IBeam_Height,
                                  std::int32_t& IBeam_Escapement) const {
  const Paragraph_Attributes& a = State_.Attributes;
  CursorPointer = Drawing_Pointer;
  Flip_Horizontal = false;
  Flip_Vertical = false;
  IBeam = false;
  bool flips = false;
  switch (a.Active_Element) {
    case Frame_Text_Area:
      CursorPointer = 0;
      CursorModifier = 0;
      IBeam = true;
      IBeam_Height = IBeam_Height_;
      IBeam_Escapement = IBeam_Escapement_;
      return;
    case Frame_Anchor_Corner:
      CursorModifier = Modifier_Origin;
      flips = true;
      break;
    case Frame_Horizontal_Strip:
    case Frame_Vertical_Strip:
      CursorModifier = Modifier_Move;
      break;
    case Frame_Scale_Tick:
      CursorModifier = Modifier_Scale_Text;
      flips = true;
      break;
    case Frame_Leading_Tick:
      CursorModifier = Modifier_Leading;
      flips = true;
      break;
    case Frame_Far_Horizontal_Edge:
      CursorModifier = Modifier_Size_Text;
      flips = true;
      break;
    case Frame_Far_Vertical_Edge:
      CursorModifier = Modifier_Paragraph_Width;
      flips = true;
      break;
    case Frame_Horizontal_Turning_Line:
    case Frame_Vertical_Turning_Line:
      CursorModifier = Modifier_Rotate_Text;
      break;
    // Also taken when no element is active, where a press would start a new paragraph.
    default:
      CursorModifier = Modifier_New_Paragraph;
      break;
  }
  // The pointer is mirrored when the anchor lies past the middle of the paragraph: orgpx 1 flips
  // it horizontally, while 0 and exactly 0.5 do not.
  if (flips) {
    Flip_Horizontal = a.orgpx > 0.5f;
    Flip_Vertical = a.orgpy > 0.5f;
  }
}

}  // namespace korvo
