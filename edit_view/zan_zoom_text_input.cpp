// zanZoom: the text action's mouse, keys and "Text" menu. A press on empty picture starts a
// frame, whose release creates a text object (a click makes one that grows with its text); a
// press and release on another object makes it the edited one; the edited object takes the
// presses, moves, releases and keys itself; a right click over an object opens the menu of
// its edit commands, each enabled by what the object can do at that moment.
#include "edit_view/zan_zoom.h"
#include "platform/forms/control.h"

namespace korvo {

namespace {

// The enabled flags of the menu items the object decides; "Delete Text Object" always is.
struct Text_Menu_Answer {
  std::int32_t Index;
  bool (zanRichEdit::*Possible)() const;
  void (zanRichEdit::*Command)();
};
constexpr Text_Menu_Answer Text_Menu_Answers[] = {
    {101, &zanRichEdit::UndoPossible, &zanRichEdit::Undo},
    {102, &zanRichEdit::RedoPossible, &zanRichEdit::Redo},
    {201, &zanRichEdit::CutPossible, &zanRichEdit::Cut},
    {202, &zanRichEdit::CopyPossible, &zanRichEdit::Copy},
    {203, &zanRichEdit::PastePossible, &zanRichEdit::Paste},
    {204, &zanRichEdit::DeletePossible, &zanRichEdit::Delete},
    {301, &zanRichEdit::SelectAllPossible, &zanRichEdit::SelectAll},
};
constexpr std::int32_t Delete_Text_Object_Item = 401;

}  // namespace

void zanZoom::Text_Mouse_Down(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  Text_Object_Pressed = false;
  if ((Button & Right_Button) != 0) return;
  const std::int32_t id = Find_Text_Object_At(X, Y);
  if (const std::shared_ptr<zanRichEdit> edited = Edited_Text_Object_;
      edited && id != -1 && edited->ParagraphID() == id) {
    int button = Button, shift = Shift;
    edited->MouseDown(button, shift, X, Y);
    Text_Object_Pressed = true;
  } else if (id == -1) {
    Hide_Text_Frame_Outline();
    Text_Frame_Outline.Start_X = Text_Frame_Outline.End_X = X;
    Text_Frame_Outline.Start_Y = Text_Frame_Outline.End_Y = Y;
    Text_Frame_Outline.Active = true;
    Show_Text_Frame_Outline();
  }
}

void zanZoom::Text_Mouse_Move(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  if (const std::shared_ptr<zanRichEdit> edited = Edited_Text_Object_) {
    int button = Button, shift = Shift;
    edited->MouseMove(button, shift, X, Y);
  }
}

void zanZoom::Text_Mouse_Up(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  const std::int32_t id = Find_Text_Object_At(X, Y);
  const auto edited_id = [this] {
    return Edited_Text_Object_ ? Edited_Text_Object_->ParagraphID() : -1;
  };
  int button = Button, shift = Shift;
  if ((Button & Right_Button) != 0) {
    if (id == -1) return;
    if (id != edited_id()) Make_Text_Object_Current(id, true);
    if (Edited_Text_Object_) Show_Text_Menu();
    return;
  }
  if (Text_Frame_Outline.Active) {
    Hide_Text_Frame_Outline();
    const std::int32_t created =
        Create_Text_Object(Text_Frame_Outline.Start_X, Text_Frame_Outline.Start_Y,
                           Text_Frame_Outline.End_X, Text_Frame_Outline.End_Y, true);
    Text_Frame_Outline.Active = false;
    Make_Text_Object_Current(created, false);
    RequestFontPropertiesUpdate.raise();
    return;
  }
  if (id != -1 && !Text_Object_Pressed) {
    if (id != edited_id()) {
      Make_Text_Object_Current(id, true);
    } else if (const std::shared_ptr<zanRichEdit> edited = Edited_Text_Object_) {
      edited->MouseUp(button, shift, X, Y);
    }
    return;
  }
  if (const std::shared_ptr<zanRichEdit> edited = Edited_Text_Object_)
    edited->MouseUp(button, shift, X, Y);
}

void zanZoom::Show_Text_Menu() {
  const std::shared_ptr<zanRichEdit> edited = Edited_Text_Object_;
  if (!edited || !TextMenu) return;
  for (const Text_Menu_Answer& item : Text_Menu_Answers) {
    const bool possible = ((*edited).*item.Possible)();
    platform::EnableMenuItem(TextMenu, static_cast<platform::UINT>(item.Index),
                             platform::MF_BYCOMMAND |
                                 (possible ? platform::MF_ENABLED : platform::MF_GRAYED));
  }
  platform::POINT at{static_cast<int>(Last_Mouse_X), static_cast<int>(Last_Mouse_Y)};
  platform::ClientToScreen(hWnd(), &at);
  const int chosen = platform::TrackPopupMenu(TextMenu, platform::TPM_RETURNCMD, at.x, at.y, 0,
                                              hWnd(), nullptr);
  if (chosen != 0) Run_Text_Menu_Command(chosen);
}

void zanZoom::Run_Text_Menu_Command(std::int32_t Index) {
  // The menu ran a loop of its own: the object edited now is the one the command is for.
  const std::shared_ptr<zanRichEdit> edited = Edited_Text_Object_;
  if (!edited) return;
  if (Index == Delete_Text_Object_Item) {
    Delete_Text_Object(edited->ParagraphID());
    Refresh_If_AutoPaint();
    return;
  }
  for (const Text_Menu_Answer& item : Text_Menu_Answers) {
    if (item.Index == Index) ((*edited).*item.Command)();
  }
}

// ---- Keys and the edit history ----

void zanZoom::KeyDown(int& KeyCode, int Shift) {
  if (ZoomViewAction_ != 14) return;
  if (const std::shared_ptr<zanRichEdit> edited = Edited_Text_Object_)
    edited->KeyDown(KeyCode, Shift);
}

void zanZoom::KeyPress(int& KeyAscii) {
  if (ZoomViewAction_ != 14) return;
  if (const std::shared_ptr<zanRichEdit> edited = Edited_Text_Object_) edited->KeyPress(KeyAscii);
}

void zanZoom::TextUndo() {
  if (const std::shared_ptr<zanRichEdit> edited = Edited_Text_Object_;
      edited && edited->UndoPossible())
    edited->Undo();
}

void zanZoom::TextRedo() {
  if (const std::shared_ptr<zanRichEdit> edited = Edited_Text_Object_;
      edited && edited->RedoPossible())
    edited->Redo();
}

bool zanZoom::TextUndoPossible() const {
  return Edited_Text_Object_ && Edited_Text_Object_->UndoPossible();
}

bool zanZoom::TextRedoPossible() const {
  return Edited_Text_Object_ && Edited_Text_Object_->RedoPossible();
}

}  // namespace korvo
