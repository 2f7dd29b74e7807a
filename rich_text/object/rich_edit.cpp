/*
 * Keeps one editable paragraph and carries each change to it through layout, undo history and
 * repaint. A change runs inside an Edit_Step: the outermost step copies the state when it opens,
 * the caller then edits State_, and closing lays the text out again, records a snapshot if the
 * runs differ and redraws from the copied state to the new one. Undo, redo and turning take the
 * same path, with Restoring_ deciding whether the step may be recorded. The linked picture
 * supplies the scale for layout and, through its RotatingPicture signal, turns the text and its
 * stored snapshots with it.
 */
#include "rich_text/object/rich_edit.h"

#include <utility>

#include "foundation/scoped_flag.h"
#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"
#include "platform/forms/timer.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/layout/text_drawing.h"
#include "rich_text/object/text_clipboard.h"
#include "rich_text/text_model.h"
#include "rich_text/text_style.h"

namespace korvo {

namespace {

// The smoothing factor of every repaint after an edit step.
constexpr std::int32_t Redraw_Factor = 4;

// The escapement is brought into one turn first, so that a value read at the Long limit
// cannot overflow.
void Rotate_Attributes(Paragraph_Attributes& a, std::int32_t degrees, float width, float height) {
  // Both coordinates are read before either is written, since a quarter turn swaps them. With a
  // width of 200, the point (30, 10) turned by 90 becomes (10, 170), measured in the turned
  // picture, whose height is now 200.
  const float x = a.orgx;
  const float y = a.orgy;
  switch (degrees) {
    case 90:
      a.orgx = y;
      a.orgy = width - x;
      a.escape = Normalize_Escapement(Normalize_Escapement(a.escape) + 900);
      break;
    case 180:
      a.orgx = width - x;
      a.orgy = height - y;
      a.escape = Normalize_Escapement(Normalize_Escapement(a.escape) + 1800);
      break;
    case 270:
      a.orgx = height - y;
      a.orgy = x;
      a.escape = Normalize_Escapement(Normalize_Escapement(a.escape) + 2700);
      break;
    default:
      break;
  }
}

}  // namespace

// ---- Edit steps -----------------------------------------------------------------------------

zanRichEdit::Edit_Step::Edit_Step(zanRichEdit& object, bool rewrap)
    : object_(object), rewrap_(rewrap) {
  object_.Begin_Undo_Step(opened_);
}

zanRichEdit::Edit_Step::~Edit_Step() {
  if (!opened_) return;
  // Reached on an exception or an early way out: the step must close, or the object would
  // never lay out, record or repaint again. A failure here cannot be passed on.
  try {
    close();
  } catch (...) {
    object_.In_Undo_Step_ = false;
  }
}

// opened_ is cleared before the step ends, so the destructor does not end it a second time, even
// when the ending throws.
void zanRichEdit::Edit_Step::close() {
  if (!opened_) return;
  opened_ = false;
  object_.End_Undo_Step(true, rewrap_);
}

// Steps nest by joining: if one is already open, the inner one gets false, its close does nothing,
// and its rewrap request is dropped. Layout, recording and repaint happen once, with the outermost
// step's rewrap.
void zanRichEdit::Begin_Undo_Step(bool& opened) {
  if (In_Undo_Step_) {
    opened = false;
    return;
  }
  // Copied before the flag is set, so a copy that throws leaves no step open.
  Step_Start_ = State_;
  In_Undo_Step_ = true;
  opened = true;
}

void zanRichEdit::End_Undo_Step(bool opened, bool rewrap) {
  if (!In_Undo_Step_ || !opened) return;
  // Clears the flag on every way out, exceptions included. Until then the step still counts as
  // open, so one begun during layout, recording or repaint joins it instead of starting another
  // round.
  struct Closer {
    bool& flag;
    ~Closer() { flag = false; }
  } closer{In_Undo_Step_};
  // Must come first: the comparison, the snapshot and the repaint below all use the runs and lines
  // as laid out here.
  Relayout(rewrap);
  // Only the runs are compared, so a step that leaves them equal adds no snapshot and does not
  // call RichEditChanged, even if attributes or the caret changed; it is still repainted.
  if (!Runs_Equal(Step_Start_.Runs, State_.Runs) && !Restoring_)
    Record_Undo_Step(Step_Start_, State_);
  // An object never painted has no highlight or box on the view to take away.
  const Painted_Text old_text{Step_Start_.Runs,           Step_Start_.Lines,
                              &Step_Start_.Attributes,    Step_Start_.Selection_Mark,
                              Step_Start_.Caret,          Selection_On_View(),
                              Control_Box_On_View()};
  const Painted_Text new_text{State_.Runs,  State_.Lines,     &State_.Attributes,
                              State_.Selection_Mark, State_.Caret, Selection_Shown_,
                              Control_Box_Shown_};
  Redraw_Text_Object(Picture_.get(), old_text, new_text, Bounds_, RenderMode_, Redraw_Factor,
                     SourceLayer_, DestLayer_);
  Painted_ = Picture_ != nullptr;
}

// Letter sizes are fractions of the picture's diagonal: a Size of 0.04 on a 300 x 400 picture,
// diagonal 500, gives 20 pixels. Without a picture the scale is 1.
float zanRichEdit::Text_Scale() const { return Picture_ ? Picture_->ImageDiagonalLength() : 1.0f; }

void zanRichEdit::Relayout(bool rewrap) {
  const float scale = Text_Scale();
  Layout_Paragraph(State_.Runs, State_.Attributes, scale, State_.Lines, rewrap);
  // An empty paragraph keeps the height of one line of the style typed next.
  if (State_.Attributes.height < 1) {
    State_.Attributes.height = picture_numbers::Round_Long(
        static_cast<double>(Multiply_Singles(scale, State_.Current_Style.Size)));
  }
}

// ---- Creation and links -------------------------------------------------------------------

zanRichEdit::zanRichEdit() : State_(Initial_Paragraph_State()) {
  ClearUndo();
  Register_Text_Clipboard_Formats();
}

// Both handlers capture this object, and the picture is shared and may outlive it, so they have to
// be disconnected here. The timer is a plain pointer that is not owned: it must outlive this
// object or be unlinked first with set_BlinkTimer(nullptr).
zanRichEdit::~zanRichEdit() {
  if (Picture_) Picture_->RotatingPicture.disconnect(Picture_Connection_);
  if (Blink_Timer_) Blink_Timer_->Tick.disconnect(Timer_Connection_);
}

// The old picture is disconnected before its pointer is replaced, or its turns would still reach
// this object. The call itself neither lays out nor paints.
void zanRichEdit::set_Picture(std::shared_ptr<zanPicture> picture) {
  if (Picture_) Picture_->RotatingPicture.disconnect(Picture_Connection_);
  Picture_Connection_ = 0;
  // Another picture's view shows nothing of the object yet.
  if (picture != Picture_) Painted_ = false;
  Picture_ = std::move(picture);
  if (Picture_) {
    Picture_Connection_ = Picture_->RotatingPicture.connect(
        [this](std::int32_t degrees, std::int32_t width, std::int32_t height) {
          c_Host_Picture_RotatingPicture(degrees, width, height);
        });
  }
}

void zanRichEdit::set_BlinkTimer(platform::Timer* timer) {
  if (Blink_Timer_) Blink_Timer_->Tick.disconnect(Timer_Connection_);
  Timer_Connection_ = 0;
  Blink_Timer_ = timer;
  if (Blink_Timer_) {
    // Switched off on linking, so no tick arrives until the timer is enabled elsewhere.
    Blink_Timer_->set_Enabled(false);
    Timer_Connection_ = Blink_Timer_->Tick.connect([this] { c_Blink_Timer_Timer(); });
  }
}

void zanRichEdit::c_Host_Picture_RotatingPicture(std::int32_t degrees, std::int32_t width,
                                                 std::int32_t height) {
  Rotate(degrees, width, height);
}

bool zanRichEdit::ContainsText() const {
  // Runs without text may exist, so the presence of runs alone proves nothing.
  for (const Text_Run& run : State_.Runs)
    if (!run.Text.empty()) return true;
  return false;
}

// ---- Geometry -----------------------------------------------------------------------------

void zanRichEdit::set_ParagraphWidth(std::int32_t width) {
  // The width decides where lines break, hence the rewrap. Closing explicitly lets a failure in
  // layout or repaint reach the caller, whereas the destructor would swallow it.
  Edit_Step step(*this, true);
  State_.Attributes.width = width;
  step.close();
}

void zanRichEdit::set_ParagraphLeading(std::int32_t leading) {
  Edit_Step step(*this, true);
  State_.Attributes.leading = leading;
  step.close();
}

void zanRichEdit::set_ParagraphEscapement(std::int32_t escapement) {
  Edit_Step step(*this, true);
  State_.Attributes.escape = escapement;
  step.close();
}

void zanRichEdit::set_ParagraphAlignment(std::int32_t alignment) {
  Edit_Step step(*this, true);
  State_.Attributes.align = alignment;
  step.close();
}

// ---- Undo history -------------------------------------------------------------------------

std::int32_t zanRichEdit::Snapshot_Count() const {
  return Undo_Last_ < Undo_First_ ? 0 : Undo_Last_ - Undo_First_ + 1;
}

// Takes a history number, not a vector position, and does not check it: the caller keeps it within
// Undo_First_ to Undo_Last_.
Paragraph_State& zanRichEdit::Snapshot(std::int32_t index) {
  return Undo_History_[static_cast<std::size_t>(index - Undo_First_)];
}

// The vector holds one blank entry even when the history is empty, so the count decides how many
// are copied.
std::vector<Paragraph_State> zanRichEdit::Undo_Snapshots() const {
  const auto count = static_cast<std::size_t>(Snapshot_Count());
  return {Undo_History_.begin(), Undo_History_.begin() + static_cast<std::ptrdiff_t>(count)};
}

// A last number below the first marks the history as empty; with these values neither Undo nor
// Redo moves.
void zanRichEdit::ClearUndo() {
  Undo_First_ = 1;
  Undo_Last_ = 0;
  Undo_Current_ = 1;
  Undo_History_.assign(1, Paragraph_State{});
}

bool zanRichEdit::UndoPossible() const {
  return Undo_Current_ > Undo_First_ && Undo_Current_ - 1 >= Undo_First_ &&
         Undo_Current_ - 1 <= Undo_Last_;
}

bool zanRichEdit::RedoPossible() const {
  return Undo_Current_ < Undo_Last_ && Undo_Current_ + 1 >= Undo_First_ &&
         Undo_Current_ + 1 <= Undo_Last_;
}

void zanRichEdit::Undo() {
  if (Undo_Current_ <= Undo_First_) return;
  --Undo_Current_;
  if (Undo_Current_ >= Undo_First_ && Undo_Current_ <= Undo_Last_) Restore_Snapshot();
}

void zanRichEdit::Redo() {
  if (Undo_Current_ >= Undo_Last_) return;
  ++Undo_Current_;
  if (Undo_Current_ >= Undo_First_ && Undo_Current_ <= Undo_Last_) Restore_Snapshot();
}

void zanRichEdit::Restore_Snapshot() {
  // Declared before the step so that it outlasts it: the flag is still set when the step closes,
  // and the restored state is not recorded as a new edit.
  Scoped_Flag restoring(Restoring_, true);
  Edit_Step step(*this, true);
  State_ = Snapshot(Undo_Current_);
  step.close();
}

void zanRichEdit::Record_Undo_Step(const Paragraph_State& before, const Paragraph_State& after) {
  if (Undo_Last_ < Undo_First_) {
    // The first recorded step fills two places: number 1 takes the state before it, so that it can
    // be undone, and number 2 the state after it.
    Undo_Last_ = Undo_Current_ = Undo_First_ + 1;
    Undo_History_.resize(2);
    Snapshot(Undo_First_) = before;
    Snapshot(Undo_First_).Attributes.Active_Element = 0;
  } else {
    // Later steps add only the state after them and cut off what could be redone. With snapshots 1
    // to 5 and the current one at 3, the new state becomes 4 and the old 4 and 5 are gone.
    ++Undo_Current_;
    Undo_Last_ = Undo_Current_;
    Undo_History_.resize(static_cast<std::size_t>(Undo_Last_ - Undo_First_ + 1));
  }
  // Past the limit the oldest snapshot goes and the rest move down one number; Undo_First_ stays
  // put, so Snapshot still finds them.
  if (Undo_Last_ - Undo_First_ + 1 > Undo_History_Limit) {
    Undo_History_.erase(Undo_History_.begin());
    --Undo_Last_;
    Undo_Current_ = Undo_Last_;
  }
  Snapshot(Undo_Current_) = after;
  Snapshot(Undo_Current_).Attributes.Active_Element = 0;
  RichEditChanged();
}

// ---- Turning ----------------------------------------------------------------------------

void zanRichEdit::Rotate(std::int32_t CCW_Degrees_Of_Rotation, std::int32_t Old_ImageWidth,
                         std::int32_t Old_ImageHeight) {
  Scoped_Flag restoring(Restoring_, false);
  Edit_Step step(*this, true);
  const auto width = static_cast<float>(Old_ImageWidth);
  const auto height = static_cast<float>(Old_ImageHeight);
  // The snapshots are turned along with the live state, so a later undo puts the text back on the
  // same picture content. The sizes are those before the turn. An empty history skips the loop.
  for (std::int32_t i = Undo_First_; i <= Undo_Last_; ++i)
    Rotate_Attributes(Snapshot(i).Attributes, CCW_Degrees_Of_Rotation, width, height);
  Rotate_Attributes(State_.Attributes, CCW_Degrees_Of_Rotation, width, height);
  step.close();
}

}  // namespace korvo
