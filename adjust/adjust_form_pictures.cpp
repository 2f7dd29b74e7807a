// The Adjust window's functions and pictures: starting and switching functions, loading,
// showing, turning and leaving pictures, the history of settings, commits and the release of
// everything the window holds.
#include "adjust/adjust_form.h"

#include "adjust/adjust_texts.h"
#include "controls/film_strip.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/windows/message_response_form.h"
#include "main_window/korvo_form_interface.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/core/prompter.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"

namespace korvo {

namespace {

// The one picture the views hold: the window hands them its bitmaps layer by layer.
constexpr std::int32_t View_Picture_ID = 1;

// The hourglass while a picture is read or turned.
class Busy_Pointer {
 public:
  // The hourglass lasts as long as the object does, so a scope that ends early still gives the
  // default pointer back. The end sets vbDefault, not the pointer found at the start.
  Busy_Pointer() { platform::Screen::set_MousePointer(platform::vbHourglass); }
  ~Busy_Pointer() { platform::Screen::set_MousePointer(platform::vbDefault); }
  Busy_Pointer(const Busy_Pointer&) = delete;
  Busy_Pointer& operator=(const Busy_Pointer&) = delete;
};

}  // namespace

// Colour balance (function 6) shows the picture in the reference view. Loading, previewing,
// committing, turning and saving ask here, so they all reach the same view's layers.
zanZoom_Interface& Adjust_Form::Shown_Picture_View() {
  if (Current_Function() == 6) return Reference_View();
  return View();
}

std::int32_t Adjust_Form::Visible_Function_Frames() const {
  std::int32_t visible = 0;
  for (const auto* frame : {&Contrast_Optimize_Frame, &Gamma_Frame, &Crop_Frame, &Scale_Frame,
                            &Saturation_Value_Frame, &ColorBalance_Frame, &Sharpen_Blur_Frame}) {
    // The pointer is tested before Visible is read, so a frame that does not exist counts as
    // hidden.
    if (frame->get() && (*frame)->Visible()) ++visible;
  }
  return visible;
}

// The function is initialised before the picture is loaded, because loading shows the picture in
// the view set up here and ends with the function's preview.
void Adjust_Form::Start_Function() {
  Initialize_Function();
  Adjust_Function_zanButtonPanel->set_ButtonState(Current_Function(), 2);
  Load_Function_Picture();
}

// Puts the shared controls back to a common state before the new function's own Initialize, which
// may then change them. The former frame has to be hidden first, as Show_Function_Frame overwrites
// current_frame_, the one pointer to it.
void Adjust_Form::Initialize_Function() {
  Adjust_Histogram_Frame->set_Visible(false);
  if (current_frame_) current_frame_->set_Visible(false);
  Original_zanHistogram->set_ShadowClip(-1);
  Original_zanHistogram->set_GammaProxy(-1);
  Original_zanHistogram->set_HighlightClip(-1);
  ColorBalance_Picture->set_Visible(false);
  zanZoom_Interface& view = View();
  view.set_ShowOriginal(false);
  view.set_ZoomViewAction(1);
  view.set_ZoomViewTool(1);
  // The view may have no selection object, hence the test.
  if (const auto selection = view.zanZoomView_Selection()) selection->ClearSelection(false);
  View_Control().set_Visible(true);
  View_Control().ZOrder(0);
  Preview_zanButtonPanel->set_ButtonState(2, 2);
  Show_Function_Frame(Function_Frame(Current_Function()));
  if (Adjust_Function* function = Function()) function->Initialize(*this);
  // A function that starts on the original (crop) has "Preview original" pressed.
  if (view.ShowOriginal()) Preview_zanButtonPanel->set_ButtonState(1, 2);
  // The function's Initialize may already have computed a preview. Clearing the counts afterwards
  // keeps that one from raising the question about uncommitted adjustments at the next switch.
  pictures_.Reset_Counts();
}

void Adjust_Form::Show_Function_Frame(platform::Frame& frame) {
  frame.set_BorderStyle(0);
  frame.set_BackColor(Adjust_Tool_Top_Frame->BackColor());
  // The frame goes just below the status label, whose Top is added to that of the tool frame. With
  // the tool frame at 10 and the label at 300 and 20 high, it starts at 330.
  const float top = Adjust_Tool_Top_Frame->Top() + Preview_Status_Label->Top() +
                    Preview_Status_Label->Height();
  frame.Move(Adjust_Tool_Top_Frame->Left(), top, Adjust_Tool_Top_Frame->Width(),
             Adjust_Tool_Top_Frame->Height());
  frame.set_Visible(true);
  current_frame_ = &frame;
  frame.Refresh();
  // The frame is drawn before the function's first preview is computed; a function button
  // pressed meanwhile is refused by the switch (switching_function_).
  platform::DoEvents();
}

// Only a load that reports true renews the view, the measures and the history; the preview, the
// cleared counts and the strip button follow either way. The picture is measured before its
// history starts, since default settings may depend on its size, and the settings are recalled
// before Preview uses them.
void Adjust_Form::Load_Function_Picture() {
  const bool loaded = pictures_.Load([this](std::int32_t key) {
    // The hourglass covers only the reading of the picture and is gone before the preview is
    // computed.
    Busy_Pointer busy;
    return Main().Return_Picture(key, 0, 1);
  });
  Adjust_Function* function = Function();
  if (loaded) {
    Load_Current_Picture();
    Initialize_Picture_History();
    if (function) function->Picture_Loaded(*this);
  }
  if (function) function->Preview(*this);
  pictures_.Reset_Counts();
  Clear_Pointer_Readouts();
  FilmStrip_zanButtonPanel->set_ButtonState(pictures_.Current_Key(), 2);
  Update_Undo_Redo_Buttons();
}

void Adjust_Form::Load_Current_Picture() {
  const std::int32_t key = pictures_.Current_Key();
  Set_Picture_File_Name(Main().Return_Picture_File_Name(key));
  Measure_Picture(pictures_.Original());
  const platform::HBITMAP original = pictures_.Original();
  zanZoom_Interface& view = Shown_Picture_View();
  view.SelectClear(true);
  // The view shows the window's bitmaps layer by layer: the picture and its original are one
  // bitmap until a preview is computed, and the window keeps its own history, so the view is
  // given no copies of the whole picture (Set_Picture of the bitmap would make two, its
  // original and undo layers, only for the original to be replaced at once).
  view.Set_Picture(View_Picture_ID, nullptr, false);
  view.Switch_To_Picture(View_Picture_ID);
  view.set_BitmapHandle(Image_Layer_ID, original);
  view.set_BitmapHandle(Original_Layer_ID, original);
  view.ZoomToFit();
}

void Adjust_Form::Initialize_Picture_History() {
  const Adjust_Picture_Facts facts{Picture_Width(), Picture_Height(),
                                   Main().Return_Picture_Horz_Resolution(pictures_.Current_Key()),
                                   Main().Return_Picture_Vert_Resolution(pictures_.Current_Key())};
  // Besides setting the function's settings, this fills stored_item_index_, negative when the
  // picture has no stored item. Apply_As_Script_Item later passes that index on, so it must belong
  // to the picture and function now shown.
  functions_.Recall_Stored_Item(Main(), pictures_.Current_Key(), Current_Function(), facts,
                                stored_item_index_);
  Clear_History();
  Push_History_State();
  // The former value is put back instead of plain false, so a caller that had already raised the
  // flag still finds it raised.
  const bool former = setting_controls_;
  setting_controls_ = true;
  if (Adjust_Function* function = Function()) function->Show_Settings(*this);
  setting_controls_ = former;
  Set_Window_Caption(Adjust_Function_Title(Current_Function()));
}

// Gives the view both layers again after a preview or a change of mode. Without an Original it
// returns before AutoPaint is turned off, so painting is never left disabled by that way out.
void Adjust_Form::Show_Preview_Bitmaps(bool zoom_to_fit) {
  const platform::HBITMAP original = pictures_.Original();
  if (!original) return;
  zanZoom_Interface& view = Shown_Picture_View();
  view.set_AutoPaint(false);
  platform::HBITMAP picture = pictures_.Shown();
  // Under crop and scale the result can differ in size from the original. While the original is
  // being shown, both layers therefore get the same bitmap.
  if ((Current_Function() == 3 || Current_Function() == 4) && view.ShowOriginal()) {
    picture = original;
  }
  view.set_BitmapHandle(Image_Layer_ID, picture);
  view.set_BitmapHandle(Original_Layer_ID, original);
  if (zoom_to_fit) view.ZoomToFit();
  view.set_AutoPaint(true);
}

void Adjust_Form::Measure_Picture(platform::HBITMAP picture) {
  // Without a picture the format is recorded as 0 x 0 with 0 bytes, so no measures of an earlier
  // picture remain.
  std::int32_t width = 0, height = 0, bytes = 0;
  if (picture) Get_DIB_Format(picture, width, height, bytes);
  Set_Picture_Format(width, height, bytes);
}

void Adjust_Form::Show_Result() {
  // The zoom is left as the person set it, and a hidden window is given nothing.
  if (Visible()) Show_Preview_Bitmaps(false);
}

void Adjust_Form::Refresh_Preview_View(bool zoom_to_fit) {
  if (pictures_.Original()) Editing_Window_Frame::Refresh_Preview_View(zoom_to_fit);
}

// Switches to the function whose button was pressed. A refused press, say 4 while crop (3) runs,
// must press button 3 again, or the panel would show a function that is not running.
void Adjust_Form::Adjust_Function_ButtonPressed(std::int32_t Button_ID) {
  if (Button_ID < 1 || Button_ID > 8) return;
  if (switching_function_) {
    // Pressed while the new frame was being drawn: the switch under way stands.
    Adjust_Function_zanButtonPanel->set_ButtonState(Current_Function(), 2);
    return;
  }
  // Only Yes goes on; No, the default, and Cancel both keep the current function and its
  // adjustments.
  if (pictures_.Uncommitted_Count() > 0 &&
      platform::MsgBox("There have been uncommitted adjustments, do you wish to abandon?",
                       platform::vbYesNoCancel | platform::vbDefaultButton2) != platform::vbYes) {
    Adjust_Function_zanButtonPanel->set_ButtonState(Current_Function(), 2);
    return;
  }
  switching_function_ = true;
  // This has to come before Set_Current_Function, after which Function() gives the new function
  // and the former one's working bitmaps would stay allocated.
  if (Adjust_Function* former = Function()) former->Release_Working_Bitmaps();
  Set_Current_Function(Button_ID);
  Initialize_Function();
  switching_function_ = false;
}

// ---- History ----

void Adjust_Form::Clear_History() {
  history_.Clear();
  Update_Undo_Redo_Buttons();
}

void Adjust_Form::Push_History_State() {
  history_.Push(functions_.Current_Script_Item(Current_Function()));
  Update_Undo_Redo_Buttons();
}

void Adjust_Form::Update_Undo_Redo_Buttons() {
  // Buttons 6 and 7 are the ones Save_Undo_ButtonPressed handles as undo and redo.
  Save_Undo_zanButtonPanel->set_Enabled(6, history_.Undo_Enabled());
  Save_Undo_zanButtonPanel->set_Enabled(7, history_.Redo_Enabled());
}

// Takes a history text back into the settings, then into the controls and a new preview. The
// raised flag keeps the controls' change handlers from acting on these writes. A text that does
// not parse gives 0 and changes nothing.
void Adjust_Form::Apply_History_State(const std::string& state) {
  setting_controls_ = true;
  const std::int32_t type = functions_.Parse_Item_Into_Settings(state);
  if (type != 0) {
    if (Adjust_Function* function = Function()) {
      function->Show_Settings(*this);
      function->Preview(*this);
    }
  }
  setting_controls_ = false;
}

// Makes the result the new Original and shows it in both layers, which are one bitmap again until
// the next preview. The size is measured anew for crop and scale.
void Adjust_Form::Commit_Adjustment() {
  pictures_.Commit();
  zanZoom_Interface& view = Shown_Picture_View();
  view.set_BitmapHandle(Image_Layer_ID, pictures_.Original());
  view.set_BitmapHandle(Original_Layer_ID, pictures_.Original());
  if (Current_Function() == 3 || Current_Function() == 4) {
    Measure_Picture(pictures_.Original());
  }
  // Committed runs before the history restarts, so any settings it changes are the ones the first
  // new state records.
  if (Adjust_Function* function = Function()) function->Committed(*this);
  Clear_History();
  Push_History_State();
}

void Adjust_Form::Save_Undo_ButtonPressed(std::int32_t Button_ID) {
  std::string state;
  switch (Button_ID) {
    case 1:
      Apply_As_Script_Item();
      pictures_.Reset_Counts();
      break;
    case 2:
    case 3:
    case 5:
      Save_Adjusted_Picture(Button_ID);
      break;
    case 6:
      // Undo and Redo fill state only when they return true, so at either end of the history no
      // settings are applied.
      if (history_.Undo(state)) Apply_History_State(state);
      Update_Undo_Redo_Buttons();
      break;
    case 7:
      if (history_.Redo(state)) Apply_History_State(state);
      Update_Undo_Redo_Buttons();
      break;
    case 8:
      Commit_Adjustment();
      break;
    default:
      break;
  }
}

// ---- Pictures ----

std::int32_t Adjust_Form::Commitment_Answer() {
  return Message_Response_Form::instance().Commitment_Dialog(
      "Korvo - Commit Adjustments",
      "Current picture modified, do you wish to commit or discard modifications?");
}

void Adjust_Form::Switch_Picture(std::int32_t index) { Show_Picture_At(index); }

// False means the person chose to stay, and the caller must not move on. Committing restarts the
// history with the current settings; any other decision leaves it empty.
bool Adjust_Form::Leave_Shown_Picture() {
  const Leave_Decision decision =
      pictures_.Ask_Commit_Or_Discard([this] { return Commitment_Answer(); });
  if (decision == Leave_Stay) return false;
  if (decision == Leave_Commit) {
    Commit_Adjustment();
  } else {
    Clear_History();
  }
  return true;
}

bool Adjust_Form::Show_Current_Picture() {
  Load_Function_Picture();
  Set_Window_Caption("");
  return true;
}

void Adjust_Form::Rotate_Shown_Picture(std::int32_t degrees) {
  Busy_Pointer busy;
  // The size is read before turning, because the view needs the old one and Measure_Picture
  // replaces it at the end. A 400 x 300 picture turned by 90 degrees is passed as 400 x 300 and
  // then measured as 300 x 400.
  const std::int32_t old_width = Picture_Width(), old_height = Picture_Height();
  zanZoom_Interface& view = Shown_Picture_View();
  const bool turned = pictures_.Rotate(degrees, [&](platform::HBITMAP picture,
                                                    platform::HBITMAP original) {
    view.set_BitmapHandle(Image_Layer_ID, picture);
    view.set_BitmapHandle(Original_Layer_ID, original);
    view.RotatePicture(degrees, old_width, old_height);
    view.Refresh();
  });
  if (!turned) return;
  Measure_Picture(pictures_.Original());
}

void Adjust_Form::Release_Window() {
  // The views forget the bitmaps before they are freed.
  View().Release_All_Pictures();
  Reference_View().Release_All_Pictures();
  // Working bitmaps and held pictures are freed only after both views have let go of theirs.
  if (Adjust_Function* function = Function()) function->Release_Working_Bitmaps();
  pictures_.Release();
}

}  // namespace korvo
