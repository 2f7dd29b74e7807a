// The text object: one editable, styled paragraph placed on a picture, as the editing view
// and the main window hold it. It keeps the paragraph's state (text_records.h), links to the
// host picture (whose turns it follows) and to the host's caret blink timer, and runs every
// change as an edit step: the paragraph is laid out again, a change of the runs is recorded in
// a history of up to 25 snapshots, and the object is repainted on the picture's view. It is
// stored as one Paragraph element (XML) that keeps its place and letter size relative to the
// picture.
//
// Without a picture the text scale is 1, edit steps still lay out and record, and nothing is
// painted. The object never ends the picture or the timer; it holds the picture alive through
// a shared reference and only points at the timer, so a host that owns both the timer and its
// text objects must end the objects first.
//
// Everything runs on the forms thread; the events are raised synchronously into the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/event.h"
#include "rich_text/layout/text_rendering.h"
#include "rich_text/text_records.h"

namespace platform {
class Timer;
}

namespace korvo {

class zanPicture;

// The history keeps at most this many snapshots, so one less can be undone.
inline constexpr std::int32_t Undo_History_Limit = 25;

class zanRichEdit {
 public:
  // The state after creation: no runs, no picture, no timer, an empty history set up as
  // ClearUndo leaves it; the clipboard's text formats are registered.
  zanRichEdit();
  // Drops the connections to the picture and the timer (the timer must still exist).
  virtual ~zanRichEdit();
  zanRichEdit(const zanRichEdit&) = delete;
  zanRichEdit& operator=(const zanRichEdit&) = delete;

  // ---- Events --------------------------------------------------------------------------------
  platform::Event<> CurrentStyleUpdated;
  platform::Event<> CursorChanged;
  platform::Event<> RichEditChanged;  // after every recorded change

  // ---- Links to the host ---------------------------------------------------------------------
  // The host picture; setting it only stores it (and follows its RotatingPicture), nothing is
  // repainted. Null for none.
  const std::shared_ptr<zanPicture>& Picture() const { return Picture_; }
  void set_Picture(std::shared_ptr<zanPicture> picture);
  // The host's caret timer; setting one disables it. Null for none: the object then never
  // touches a timer.
  platform::Timer* BlinkTimer() const { return Blink_Timer_; }
  void set_BlinkTimer(platform::Timer* timer);

  // ---- Plain properties (stored only) --------------------------------------------------------
  std::int32_t ParagraphID() const { return ParagraphID_; }
  void set_ParagraphID(std::int32_t id) { ParagraphID_ = id; }
  std::int32_t SourceLayer() const { return SourceLayer_; }
  void set_SourceLayer(std::int32_t layer) { SourceLayer_ = layer; }
  std::int32_t DestLayer() const { return DestLayer_; }
  void set_DestLayer(std::int32_t layer) { DestLayer_ = layer; }
  // No wrapping: the width follows the longest line. Takes effect at the next layout.
  bool AlterWidth() const { return State_.Attributes.AlterWidth; }
  void set_AlterWidth(bool alter) { State_.Attributes.AlterWidth = alter; }
  // True when some run holds text.
  bool ContainsText() const;

  // ---- Geometry: each Let is one edit step that re-wraps and repaints (nothing recorded) ----
  std::int32_t ParagraphWidth() const { return State_.Attributes.width; }
  void set_ParagraphWidth(std::int32_t width);
  std::int32_t ParagraphLeading() const { return State_.Attributes.leading; }
  void set_ParagraphLeading(std::int32_t leading);
  std::int32_t ParagraphEscapement() const { return State_.Attributes.escape; }
  void set_ParagraphEscapement(std::int32_t escapement);
  // 0 left, 1 right, 2 centre.
  std::int32_t ParagraphAlignment() const { return State_.Attributes.align; }
  void set_ParagraphAlignment(std::int32_t alignment);

  // ---- The stored element --------------------------------------------------------------------
  // One Paragraph element on one line: the ten attributes (the anchor as fractions of the
  // picture, Singles with as many digits as read back the same value) and the runs' RTF
  // escaped as content.
  std::string XML() const;
  // Reads the first non-empty Paragraph element of the text (an empty one only as the text's
  // last tag) as one edit step. Missing or unreadable attributes read 0, values are clamped to
  // their field's range; an empty content keeps the runs. Never raises for any input; a text
  // without a Paragraph tag changes nothing.
  void set_XML(std::string_view New_XML);

  // ---- Undo ----------------------------------------------------------------------------------
  void ClearUndo();
  bool UndoPossible() const;
  bool RedoPossible() const;
  void Undo();
  void Redo();

  // ---- Turning with the picture ---------------------------------------------------------------
  // Turns the anchor and escapement of the state and of every snapshot after the picture of
  // Old_ImageWidth x Old_ImageHeight turned counter-clockwise by 90, 180 or 270 degrees (other
  // angles: nothing). Repaints; records nothing.
  void Rotate(std::int32_t CCW_Degrees_Of_Rotation, std::int32_t Old_ImageWidth,
              std::int32_t Old_ImageHeight);

  // ---- What the object holds, read only --------------------------------------------------
  const Paragraph_State& State() const { return State_; }
  // The snapshots of the history, oldest first.
  std::vector<Paragraph_State> Undo_Snapshots() const;
  const Text_Bounds& Bounds() const { return Bounds_; }
  bool HasFocus() const { return HasFocus_; }
  std::int32_t RenderMode() const { return RenderMode_; }
  std::int32_t Antialiasing_Mode() const { return Antialiasing_Mode_; }
  bool Selection_Shown() const { return Selection_Shown_; }
  bool Control_Box_Shown() const { return Control_Box_Shown_; }
  bool In_Undo_Step() const { return In_Undo_Step_; }
  // The host picture's diagonal, 1 without a picture.
  float Text_Scale() const;

 protected:
  // An edit step held for a scope: opened at construction when none is open, closed on every
  // way out of the scope, exceptions included; only the opener closes it. Call close() on the
  // normal path so that a failure while closing reaches the caller.
  class Edit_Step {
   public:
    Edit_Step(zanRichEdit& object, bool rewrap);
    ~Edit_Step();
    Edit_Step(const Edit_Step&) = delete;
    Edit_Step& operator=(const Edit_Step&) = delete;
    void close();

   private:
    zanRichEdit& object_;
    bool opened_ = false;
    bool rewrap_ = true;
  };

  // The live state, for operations that run inside an edit step.
  Paragraph_State& Edit_State() { return State_; }

  void Begin_Undo_Step(bool& opened);
  void End_Undo_Step(bool opened, bool rewrap);
  void Relayout(bool rewrap);
  void Record_Undo_Step(const Paragraph_State& before, const Paragraph_State& after);

 private:
  void Restore_Snapshot();
  void c_Host_Picture_RotatingPicture(std::int32_t degrees, std::int32_t width,
                                      std::int32_t height);
  void c_Blink_Timer_Timer();
  std::int32_t Snapshot_Count() const;
  Paragraph_State& Snapshot(std::int32_t index);

  bool HasFocus_ = true;
  std::int32_t ParagraphID_ = 0;
  std::int32_t SourceLayer_ = -2;
  std::int32_t DestLayer_ = -1;
  bool In_Undo_Step_ = false;
  Paragraph_State State_;
  Paragraph_State Step_Start_;
  Text_Bounds Bounds_;
  std::int32_t RenderMode_ = 1;
  // Snapshot i (Undo_First_ .. Undo_Last_) is Undo_History_[i - Undo_First_]; the vector
  // always holds at least one element, as the history is allocated with index Undo_First_.
  std::vector<Paragraph_State> Undo_History_;
  std::int32_t Undo_First_ = 0;
  std::int32_t Undo_Last_ = 0;
  std::int32_t Undo_Current_ = 0;
  bool Restoring_ = false;
  bool Selection_Shown_ = true;
  bool Control_Box_Shown_ = true;
  std::int32_t Antialiasing_Mode_ = 4;

  std::shared_ptr<zanPicture> Picture_;
  platform::Event<std::int32_t, std::int32_t, std::int32_t>::Connection Picture_Connection_ = 0;
  platform::Timer* Blink_Timer_ = nullptr;
  int Timer_Connection_ = 0;
};

}  // namespace korvo
