// What the person does in every mode: stepping through the pictures, zooming and scrolling,
// quarter turns, selecting the picture in the main window, the result view, help, the keys,
// and the enabling of the frame's commands.
#include "zoom_view/zoom_view_form.h"

#include "edit_view/zan_zoom.h"
#include "foundation/windows/korvo_help.h"
#include "platform/core/prompter.h"

namespace korvo {

namespace {

constexpr std::int32_t Zoom_View_Mode_Code = 1;
// The high bit marks an OLE_COLOR as a system colour index, not an RGB value, so the label follows
// the Windows colour scheme.
constexpr platform::OLE_COLOR Highlight_Color = 0x8000000Du;
constexpr platform::OLE_COLOR Button_Face_Color = 0x8000000Fu;

enum Key : int {
  Key_Shift = 16,
  Key_Control = 17,
  Key_Alt = 18,
  Key_Page_Up = 33,
  Key_Page_Down = 34,
  Key_Left = 37,
  Key_Up = 38,
  Key_Right = 39,
  Key_Down = 40,
};

}  // namespace

// Sets both pairs of step commands from the same answer, so they cannot disagree, and ends by
// giving the focus back to the view.
void ZoomView_Form::Update_Navigation() {
  const Zoom_View_Navigation navigation = Navigation_For(Key_Index, Key_Count);
  Previous_Command->set_Enabled(navigation.Previous);
  Previous_PA_Command->set_Enabled(navigation.Previous);
  Next_Command->set_Enabled(navigation.Next);
  Next_PA_Command->set_Enabled(navigation.Next);
  Focus_Zoom_View();
}

void ZoomView_Form::Focus_Zoom_View() {
  // A view that cannot take the focus (the window hidden) is left as it is.
  Zoom_View_zanZoom->SetFocus();
}

void ZoomView_Form::Show_Selected_State() {
  Selected_Label->set_BackColor(korvo_.Test_Picture_Key_Selected(Current_Key) ? Highlight_Color
                                                                              : Button_Face_Color);
  Selected_Label->Refresh();
}

void ZoomView_Form::Show_Wand_Checks(bool show) {
  Wand_Check->set_Visible(show);
  Alternate_Wand_Check->set_Visible(show);
  // The frame ends at the right edge of its last visible check, so hiding the wands leaves no gap.
  const platform::CheckBox& last = show ? *Alternate_Wand_Check : *Polyline_Check;
  Picture_Selection_Tools_Frame->set_Width(last.Left() + last.Width());
}

void ZoomView_Form::Show_Undo_Redo(bool show) {
  Undo_Command->set_Visible(show);
  Redo_Command->set_Visible(show);
}

// Returns false with nothing changed when the user keeps the unsaved work, otherwise the answer of
// the mode's setup.
bool ZoomView_Form::Step_Picture(std::int32_t delta) {
  if (!Confirm_Abandon_Work()) return false;
  // Has to run before Key_Index moves, while the text still belongs to the picture being left.
  if (Mode_Code == Text_Mode) Store_Text_On_Leave();
  Key_Index += delta;
  // The setup's reload hands the view the next picture before the bitmaps of this one go.
  const bool answer = Setup_Mode();
  // Runs even when the setup failed, because Key_Index has already moved.
  Update_Navigation();
  return answer;
}

void ZoomView_Form::Select_Current_Picture() {
  korvo_.Set_Picture_Key_Selected(Current_Key, !korvo_.Test_Picture_Key_Selected(Current_Key));
  Show_Selected_State();
}

// Only the sign of direction counts: +1 zooms in, while 0 and -1 zoom out.
void ZoomView_Form::Zoom_Step(std::int32_t direction) {
  if (direction > 0) {
    View().ZoomIn();
  } else {
    View().ZoomOut();
  }
  Update_Caption("");
}

// Swaps which bitmap the image layer shows and alters neither. With a picture shown and no result
// yet, both tests fail and the view is not redrawn.
void ZoomView_Form::Toggle_Result_View() {
  if (Mode_Code != 3 && Mode_Code != 4 && Mode_Code != 7) return;
  const platform::HBITMAP shown = View().BitmapHandle(Image_Layer_ID);
  if (shown == Picture_Bitmap && Result_Bitmap != nullptr) {
    View().set_BitmapHandle(Image_Layer_ID, Result_Bitmap);
  } else if (shown == Result_Bitmap) {
    View().set_BitmapHandle(Image_Layer_ID, Picture_Bitmap);
  } else {
    return;
  }
  View().Refresh();
}

// Text mode leaves the whole turn to Rotate_Text_Picture. The other modes turn the picture through
// korvo_ first, so that the reload that follows fetches it turned; editing modes also turn their
// masks by the same angle.
void ZoomView_Form::Rotate_Quarter(std::int32_t angle) {
  if (Mode_Code == Text_Mode) {
    Rotate_Text_Picture(angle);
  } else if (Mode_Code == Zoom_View_Mode_Code) {
    korvo_.Rotate_Picture(Current_Key, angle);
    Load_Current_Picture(true);
  } else {
    korvo_.Rotate_Picture(Current_Key, angle);
    Rotate_Mode_Masks(angle);
    Reload_Rotated_Picture(angle);
    Finish_Mode_Quarter_Turn();
  }
  Focus_Zoom_View();
}

void ZoomView_Form::Show_Help() {
  Focus_Zoom_View();
  const std::int32_t topic = Zoom_View_Mode_Of(Mode_Code).Help_Topic;
  // A negative topic means the mode has no help page.
  if (topic >= 0) Show_Help_Topic(topic);
}

// Only Yes abandons the text. No, the default button, and Cancel both give false, so pressing
// Enter keeps the work.
bool ZoomView_Form::Confirm_Abandon_Text() {
  if (!Text_Committed) return true;
  return platform::MsgBox("Text has been added to picture, do you wish to abandon text?",
                          platform::vbYesNoCancel | platform::vbDefaultButton2) ==
         platform::vbYes;
}

bool ZoomView_Form::Confirm_Abandon_Result() {
  // Asks only when an unsaved result bitmap really exists.
  if (!Result_Unsaved || Result_Bitmap == nullptr) return true;
  return platform::MsgBox("Picture been edited, do you wish to abandon edits?",
                          platform::vbYesNoCancel | platform::vbDefaultButton2) ==
         platform::vbYes;
}

bool ZoomView_Form::Confirm_Abandon_Work() {
  return Mode_Code == Text_Mode ? Confirm_Abandon_Text() : Confirm_Abandon_Result();
}

// ---- Keys: the window sees every key first ----

bool ZoomView_Form::Is_Modifier(int key_code) const {
  return key_code == Key_Shift || key_code == Key_Control ||
         (key_code == Key_Alt && Mode_Code != Text_Mode);
}

void ZoomView_Form::Form_KeyDown(int& KeyCode, int Shift) {
  // Tested before the mode, so the page keys change the picture in text mode too instead of
  // reaching the text.
  if (KeyCode == Key_Page_Up || KeyCode == Key_Page_Down) {
    Step_Picture(KeyCode == Key_Page_Up ? -1 : +1);
    return;
  }
  // Outside text mode Alt counts too: the view reports the last state it was given as the
  // Shift of a sample area.
  if (Is_Modifier(KeyCode)) {
    View().SetMouseIcon(static_cast<std::int16_t>(Shift));
    return;
  }
  if (Mode_Code == Text_Mode) {
    View().KeyDown(KeyCode, Shift);
    return;
  }
  // One key code arrives per event, so at most one of the two is nonzero: Left scrolls by (-2, 0),
  // Down by (0, 2).
  const std::int32_t horizontal = KeyCode == Key_Left ? -2 : KeyCode == Key_Right ? 2 : 0;
  const std::int32_t vertical = KeyCode == Key_Up ? -2 : KeyCode == Key_Down ? 2 : 0;
  if (horizontal != 0 || vertical != 0) View().Scroll(horizontal, vertical);
}

void ZoomView_Form::Form_KeyPress(int& KeyAscii) {
  // Space, plus and minus are ordinary characters while text is typed, so the view gets them
  // before they can act as commands.
  if (Mode_Code == Text_Mode) {
    View().KeyPress(KeyAscii);
    return;
  }
  if (KeyAscii == ' ') {
    Toggle_Result_View();
  } else if (KeyAscii == '+') {
    Zoom_Step(+1);
  } else if (KeyAscii == '-') {
    Zoom_Step(-1);
  }
}

void ZoomView_Form::Form_KeyUp(int& KeyCode, int Shift) {
  if (Is_Modifier(KeyCode)) {
    // Reports the Shift state that comes with the release, so the view does not keep the one from
    // the key press.
    View().SetMouseIcon(static_cast<std::int16_t>(Shift));
  }
}

}  // namespace korvo
