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
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "picture_model/layer_ids.h"
#include "platform/core/handles.h"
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

// A style change that changes nothing: "" for the face, -1 for Size, Outline_Width and the
// whole-number fields, -2 for the two colours (an outline colour of -1 means no outline).
Text_Style No_Style_Change();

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
  // repainted; another picture's view is taken to show nothing of the object yet. Null for
  // none.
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

  // ---- Styles: Get reads the current style (mixed fields read -1, "" or -1.0), Let restyles
  // the selection, or the text typed next when nothing is selected --------------------------
  std::string FontName() const;
  void set_FontName(std::string_view name);
  // In picture pixels: Size times the text scale.
  float FontSize() const;
  void set_FontSize(float size);
  std::int32_t FontWeight() const;
  void set_FontWeight(std::int32_t weight);
  std::int32_t Italic() const;
  void set_Italic(std::int32_t italic);
  std::int32_t Underline() const;
  void set_Underline(std::int32_t underline);
  std::int32_t StrikeThrough() const;
  void set_StrikeThrough(std::int32_t strike);
  std::int32_t FontColor() const;
  void set_FontColor(std::int32_t color);
  // -1: no outline.
  std::int32_t OutlineColor() const;
  void set_OutlineColor(std::int32_t color);
  float OutlineWidth() const;
  void set_OutlineWidth(float width);
  void UpdateCurrentStyle();

  // The smoothing method as the outline of every run: 1 and 2 plain (1 drawn straight, 2
  // smoothed), 3 and 4 with a thin outline of the text colour; 0 only resets the drawing mode.
  void SetAntialiasingMethod(std::int32_t New_Antialiasing_Method);
  // 0 without runs or when the runs disagree or have an outline colour of their own.
  std::int32_t GetAntialiasingMethod() const;
  // Multiplies every size, outline width, the leading, the width and the kept lines' offsets:
  // the text as it is drawn on a picture scaled by the factor. One edit step without
  // re-wrapping.
  void Scale_Text(float Scale_Factor);

  // ---- Commands ------------------------------------------------------------------------------
  void Paste();
  bool PastePossible() const;
  void Copy();
  bool CopyPossible() const;
  void Cut();
  bool CutPossible() const;
  void Delete();
  bool DeletePossible() const;
  void SelectAll();
  bool SelectAllPossible() const;

  // ---- Display -------------------------------------------------------------------------------
  // True shows the highlight (or caret bar) and the control box and starts the blink; False
  // hides both.
  void set_HasFocus(bool focus);
  void ShowSelection();
  void HideSelection();
  void ShowControlBox();
  void HideControlBox();
  // Paints the text, then the highlight and the box that are shown, onto a view that shows
  // nothing of the object (the host calls it after repainting the picture). Until the first
  // Refresh or edit step on a picture's view, showing and hiding only set the flags, and the
  // first edit step paints the new state without taking anything away.
  void Refresh();
  // 1 straight onto the view, 2 smoothed into DestLayer and shown from there.
  void set_RenderMode(std::int32_t mode);
  // Renders the text smoothed into the layer (read from it too), without highlight or box.
  void Render_To_Layer(std::int32_t Layer_ID);
  // The frame as a dotted black line on the context (picture coordinates when it is the
  // picture's held clipped context).
  void Draw_Bounding_Box(platform::HDC hdcDraw);
  // Places the anchor; one edit step.
  void Move(std::int32_t Origin_X, std::int32_t Origin_Y, float Origin_Position_X,
            float Origin_Position_Y);

  // ---- Keys and mouse, as the host forwards them (all ignored without the focus) -------------
  // KeyCode: a virtual key, set to 0 when the object handles it; Shift: bits 1 Shift, 2 Ctrl,
  // 4 Alt.
  void KeyDown(int& KeyCode, int& Shift);
  // KeyAscii: the code point typed, set to 0 when it is inserted; codes below 32 are ignored.
  void KeyPress(int& KeyAscii);
  // Button: 1 left; the point in picture pixels.
  void MouseDown(int& Button, int& Shift, float& ImageX, float& ImageY);
  void MouseMove(int& Button, int& Shift, float& ImageX, float& ImageY);
  void MouseUp(int& Button, int& Shift, float& ImageX, float& ImageY);
  // Over the text area; over any element of the control box. Work without the focus.
  bool MouseOver(float& ImageX, float& ImageY) const;
  bool MouseOverEditRegion(float& ImageX, float& ImageY) const;
  // The pointer for the element under the mouse: pointer and modifier codes, the flips of a
  // handle on the far side, and for the text area an I-beam of the line's height in control
  // pixels at the paragraph's escapement.
  void Get_Cursor_Info(std::int32_t& CursorPointer, std::int32_t& CursorModifier,
                       bool& Flip_Horizontal, bool& Flip_Vertical, bool& IBeam,
                       std::int32_t& IBeam_Height, std::int32_t& IBeam_Escapement) const;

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

  // The editing operations; each is one edit step (or runs inside the caller's).
  // Types the text at the caret in the current style, replacing the selection.
  void Insert_Text(std::string_view text);
  // Replaces the selection by the runs; with select they become the selection, else the
  // caret stands after them.
  void Insert_Runs(std::span<const Text_Run> runs, bool select);
  void Delete_Selection();
  // One character of a valid run; nothing for a place outside it.
  void Delete_Character(std::int32_t run, std::int32_t character);
  void Delete_Forward();
  void Delete_Backward();
  // Applies the fields of the change that are not the markers of No_Style_Change.
  void Set_Style(const Text_Style& change);
  // The style of the run at the selection's start, or the common style of the selection;
  // raises CurrentStyleUpdated.
  void Refresh_Current_Style();
  // Moves the selection, switching the highlight and the box shown; not recorded.
  void Set_Selection(const Caret_Position& mark, const Caret_Position& caret);
  void Restart_Caret_Blink();
  void Stop_Caret_Blink();

 private:
  void Toggle_Selection_Display();
  void Toggle_Control_Box_Display();
  bool Selection_On_View() const { return Painted_ && Selection_Shown_; }
  bool Control_Box_On_View() const { return Painted_ && Control_Box_Shown_; }
  void Hit_Test_Point(float x, float y, Caret_Position& place, std::int32_t& escape,
                      std::int32_t& height, bool& found) const;
  void Update_Hover(float x, float y, Caret_Position& place, bool update_element);
  void Restore_Snapshot();
  void c_Host_Picture_RotatingPicture(std::int32_t degrees, std::int32_t width,
                                      std::int32_t height);
  void c_Blink_Timer_Timer();
  std::int32_t Snapshot_Count() const;
  Paragraph_State& Snapshot(std::int32_t index);

  bool HasFocus_ = true;
  std::int32_t ParagraphID_ = 0;
  std::int32_t SourceLayer_ = Image_Layer_ID;
  std::int32_t DestLayer_ = Preview_Layer_ID;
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
  // The view carries the object's drawing: the text, and the highlight and box the two flags
  // above say are shown. False until the first paint on the picture's view (Refresh or an edit
  // step) and again for a new picture: until then the flags change without drawing, as nothing
  // of the object is there to invert.
  bool Painted_ = false;
  std::int32_t Antialiasing_Mode_ = 4;
  std::int32_t IBeam_Escapement_ = 0;
  std::int32_t IBeam_Height_ = 0;
  Paragraph_State Drag_Start_;
  Paragraph_State Drag_Origin_;
  float Drag_Start_X_ = 0.0f;
  float Drag_Start_Y_ = 0.0f;
  // A left press on an element of this object's box began the drag under way.
  bool Drag_Pressed_ = false;

  std::shared_ptr<zanPicture> Picture_;
  platform::Event<std::int32_t, std::int32_t, std::int32_t>::Connection Picture_Connection_ = 0;
  platform::Timer* Blink_Timer_ = nullptr;
  int Timer_Connection_ = 0;
};

}  // namespace korvo
