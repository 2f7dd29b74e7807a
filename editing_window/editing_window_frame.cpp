// The editing windows' frame: making, opening, load, resize, close and unload, the controls, keys
// and panels every window has, and the events of the view and the film strip.
#include "editing_window/editing_window_frame.h"

#include <cmath>

#include "controls/button_panel.h"
#include "controls/editing_window_panels.h"
#include "controls/editing_window_texts.h"
#include "controls/film_strip.h"
#include "edit_view/host_film_strip.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/korvo_help.h"
#include "main_window/korvo_form_interface.h"
#include "platform/forms/application.h"
#include "platform/forms/user_control.h"

namespace korvo {

// design_ is a copy, but its string views still point at the caller's text, so edited_word and
// design_size_tip must stay valid as long as the window does. Only the placement name is copied
// into a string of its own.
Editing_Window_Frame::Editing_Window_Frame(const char* form_name,
                                           Korvo_Form_Interface& main_window,
                                           Editing_Window_Needs needs,
                                           const Editing_Window_Design& design)
    : platform::Form(form_name),
      main_(main_window),
      needs_(std::move(needs)),
      design_(design),
      layout_(std::string(design.placement), Sizable_Window_Layout::Opening::At_Design_Size) {}

// A window that goes with the program while it is open has released what it holds in its own
// destructor; what the opening locked is let go of here, after it.
Editing_Window_Frame::~Editing_Window_Frame() { Unlock_Pictures(); }

// When the needs name no view, Make_View must have run before this is called, because the window's
// own control is dereferenced.
zanZoom_Interface& Editing_Window_Frame::View() const {
  if (needs_.view) return *needs_.view;
  return *Preview_zanZoom;
}

// Stays the window's own control even when the needs name another view, so placing and seating act
// on a real control on the form.
platform::Control& Editing_Window_Frame::View_Control() const { return *Preview_zanZoom; }

// ---- The controls every window has ----

void Editing_Window_Frame::Make_View(Design_Rect r) {
  Preview_zanZoom = platform::add_user_control<zanZoom>(*this, *this, "Preview_zanZoom", {});
  Place_At_Design_Pixels(*Preview_zanZoom, r, design_.twips_per_design_pixel);
}

void Editing_Window_Frame::Make_Film_Strip(Design_Rect r) {
  FilmStrip_zanButtonPanel =
      platform::add_user_control<zanButtonPanel>(*this, *this, "FilmStrip_zanButtonPanel", {});
  Place_At_Design_Pixels(*FilmStrip_zanButtonPanel, r, design_.twips_per_design_pixel);
}

void Editing_Window_Frame::Make_Design_Size_Corner(Design_Rect frame, Design_Rect label) {
  Design_Size_Frame = add<platform::Frame>(*this, "Design_Size_Frame");
  Design_Size_Frame->set_Caption("");
  Design_Size_Frame->set_BorderStyle(0);
  Place_At_Design_Pixels(*Design_Size_Frame, frame, design_.twips_per_design_pixel);
  // The label is a child of the frame, so its rectangle is relative to the frame and it moves
  // along with it.
  Design_Size_Label = add<platform::Label>(*Design_Size_Frame, "Design_Size_Label");
  Design_Size_Label->set_Caption("");
  if (!design_.design_size_tip.empty()) {
    Design_Size_Label->set_ToolTipText(std::string(design_.design_size_tip));
  }
  Place_At_Design_Pixels(*Design_Size_Label, label, design_.twips_per_design_pixel);
}

void Editing_Window_Frame::Seat_Design_Size_Corner(float factor) {
  Scale_Control(*Design_Size_Frame, 1, 1, factor, factor);
  Scale_Control(*Design_Size_Label, 1, 1, factor, factor);
  Design_Size_Frame->set_BorderStyle(0);
  Design_Size_Frame->ZOrder(0);
}

// The inside is counted in design pixels but border and caption in screen pixels: 800 design
// pixels at 12 twips, with a 4-pixel border at 15 twips, give 9600 + 120 = 9720 twips of width.
// The design must set a nonzero twips_per_design_pixel for this.
void Editing_Window_Frame::Size_Inside_To_Design(float width, float height) {
  const float t = design_.twips_per_design_pixel;
  const float px = Screen_Pixel_Twips();
  Move(Left(), Top(), width * t + static_cast<float>(2 * border_px()) * px,
       height * t + static_cast<float>(2 * border_px() + caption_px()) * px);
}

// The values are positional, so their order must follow the members of Tool_Bottom_Frame.
Tool_Bottom_Frame Editing_Window_Frame::Bottom_Controls(platform::Ctl<zanButtonPanel>& save_undo) {
  return {Dialog_Tool_Bottom_Frame,   save_undo,
          Picture_Information_Frame,  Picture_Position_RGB_Label,
          Picture_Position_HSV_Label, Sample_Range_Frame,
          Average_Range_Option,       Navigate_zanButtonPanel,
          Preview_zanButtonPanel};
}

void Editing_Window_Frame::Make_Tool_Bottom_Lines() {
  Create_Tool_Bottom_Lines(*this, *Dialog_Tool_Bottom_Frame, Bottom_Highlight_Line,
                           Bottom_Shadow_Line, design_.twips_per_design_pixel);
}

void Editing_Window_Frame::Seat_Tool_Column(const Tool_Column_Seating& seating) {
  platform::Frame& top = Tool_Column();
  platform::Frame& bottom = *Dialog_Tool_Bottom_Frame;
  Seat_Design_Size_Corner(seating.factor);

  top.set_BorderStyle(0);
  top.set_Width(seating.column_width);

  bottom.set_BorderStyle(0);
  // Takes the width read back from the column, not the requested one, so the two frames and the
  // lines across the lower one agree.
  bottom.set_Width(top.Width());
  bottom.ZOrder(0);
  Bottom_Highlight_Line->set_X2(bottom.Width());
  Bottom_Shadow_Line->set_X2(bottom.Width());
  // The gap must be measured before Scale_Control changes the frame's height. With an inside
  // height of 9000, a top of 7000 and a height of 1900 it is 100; if the height becomes 2375, the
  // top is then set to 6525.
  float gap = ScaleHeight() - (bottom.Top() + bottom.Height());
  if (seating.gap == Tool_Column_Seating::Gap::Whole_Twips) gap = std::nearbyint(gap);
  Scale_Control(bottom, 1, 1, seating.factor, 1);
  bottom.set_Top(ScaleHeight() - (bottom.Height() + gap));
}

void Editing_Window_Frame::Seat_View_Beside_Tool_Column() {
  const platform::Frame& top = Tool_Column();
  platform::Control& view = View_Control();
  // The right edge has to be taken before the left one moves. A view at 3000 with width 6000 ends
  // at 9000; beside a column ending at 3600 it gets width 5400.
  const float view_right = std::nearbyint(view.Left() + view.Width());
  view.set_Left(top.Left() + top.Width());
  view.set_Width(view_right - view.Left());
}

// ---- Opening and closing ----

void Editing_Window_Frame::Open_Window(std::int32_t function,
                                       const std::vector<std::int32_t>& keys) {
  // The controls must stand before anything below touches them, and the load ends with loaded_
  // set. From the next line until the window is shown at its size, setting_up_ keeps Form_Resize
  // from repainting the view at each size change.
  Load();
  setting_up_ = true;
  Load_Picture_List(keys);
  Prepare_Opening();
  current_function_ = function == 0 ? 1 : function;
  picture_file_name_.clear();
  // Keys() reads the list, so Load_Picture_List has to come first. Start_Function follows the
  // lock, so the first picture is shown with the pictures already held.
  Lock_Pictures(Keys());
  Start_Function();
  Show(platform::vbModeless);
  if (design_.fit == Editing_Window_Design::Fit::Keep_Each_Side) {
    Keep_Design_Size(*this);
  } else {
    Grow_To_Design_Size(*this);
  }
  // Cleared only after the sizing above, so the view is painted once at the final size, and later
  // resizes refresh it themselves.
  setting_up_ = false;
  Show_Opened_Picture();
  Set_Window_Caption("");
}

// A window that is not loaded counts as closed. Otherwise Unload runs Form_Unload, which can
// refuse.
bool Editing_Window_Frame::Close_Open_Window() {
  if (!Loaded()) return true;
  return Unload();
}

void Editing_Window_Frame::Form_Load() {
  Lay_Out_On_Load();
  set_KeyPreview(true);
  // Set last, so resizes raised while Lay_Out_On_Load places the controls return early from
  // Form_Resize.
  loaded_ = true;
}

void Editing_Window_Frame::Form_Resize() {
  // The window sizes itself while its controls are made, before its load.
  if (!loaded_) return;
  // The column stretches down, the bottom frame and the strip ride the bottom edge, the view
  // and the strip widen, and nothing leaves the left edge.
  const bool first = layout_.Resize(*this, [this](std::vector<Anchor_Entry>& entries) {
    // The four numbers say whether a control takes up the change in its top, left, height and
    // width. The strip's 1, 0, 0, 1 therefore rides the bottom edge and widens.
    Add_Anchor_Control(entries, Tool_Column(), 0, 0, 1, 0);
    Add_Anchor_Control(entries, *Dialog_Tool_Bottom_Frame, 1, 0, 0, 0);
    Add_Anchor_Control(entries, *Preview_zanZoom, 0, 0, 1, 1);
    Add_View_Anchors(entries);
    Add_Anchor_Control(entries, *FilmStrip_zanButtonPanel, 1, 0, 0, 1);
  });
  if (first || WindowState() == platform::vbMinimized) return;
  // Passes false so that a resize does not ask for a new fit, as the opening does by default.
  if (!setting_up_) Refresh_Preview_View(false);
  Set_Window_Caption("");
}

void Editing_Window_Frame::Add_View_Anchors(std::vector<Anchor_Entry>&) {}

// The question comes before anything is released, so a refusal leaves pictures, locks and layout
// as they were. The release runs while the pictures are still locked, and the unlock uses
// locked_keys_, not the list the release may have emptied.
void Editing_Window_Frame::Form_Unload(bool& Cancel) {
  if (!Confirm_Abandon_Edits()) {
    Cancel = true;
    return;
  }
  Release_Window();
  Unlock_Pictures();
  layout_.Unload(*this);
  loaded_ = false;
  Window_Unloaded();
}

void Editing_Window_Frame::Lock_Pictures(const std::vector<std::int32_t>& keys) {
  main_.Set_Form_Active(design_.active_bit, true);
  main_.Set_Form_Enabled_Pictures_Locked(false, true, keys, design_.lock);
  // Appended, not replaced: a second opening with keys 3 and 4 after one with 1 and 3 leaves 1, 3,
  // 3, 4, and the unlock passes them all.
  locked_keys_.insert(locked_keys_.end(), keys.begin(), keys.end());
  holding_ = true;
}

// Runs from both Form_Unload and the destructor. holding_ is cleared before the main window is
// called, so a repeated or nested call does nothing. The calls undo Lock_Pictures in reverse
// order.
void Editing_Window_Frame::Unlock_Pictures() {
  if (!holding_) return;
  holding_ = false;
  main_.Set_Form_Enabled_Pictures_Locked(true, false, locked_keys_, design_.lock);
  main_.Set_Form_Active(design_.active_bit, false);
  locked_keys_.clear();
}

// ---- Panels, keys and texts ----

void Editing_Window_Frame::Navigate_ButtonPressed(std::int32_t Button_ID) {
  // The closing handler goes through Unload, so Confirm_Abandon_Edits is still asked and can keep
  // the window open.
  Navigate_Panel_Pressed(Button_ID,
                         {[this] { Unload(); }, [this](std::int32_t delta) { Step_Picture(delta); },
                          [this](std::int32_t degrees) { Rotate_Shown_Picture(degrees); },
                          [this] { Show_Help_Topic(Help_Topic()); }});
}

void Editing_Window_Frame::Preview_ButtonPressed(std::int32_t Button_ID) {
  // Other button ids leave the view as it is; the caption and preview status are still written
  // again.
  if (Button_ID == 1 || Button_ID == 2) View().set_ShowOriginal(Button_ID == 1);
  Set_Window_Caption("");
}

void Editing_Window_Frame::Toggle_Preview() {
  // The key takes the same path as a click on the panel, so a window's override of
  // Preview_ButtonPressed serves both.
  Toggle_Preview_Panel(*Preview_zanButtonPanel,
                       [this](std::int32_t button_id) { Preview_ButtonPressed(button_id); });
}

// Zooms the view that shows the picture, which a window may choose to be other than View(). A
// direction of 0 zooms nothing but still renews the status.
void Editing_Window_Frame::Zoom_Preview(std::int32_t direction) {
  if (direction > 0) {
    Shown_Picture_View().ZoomIn();
  } else if (direction < 0) {
    Shown_Picture_View().ZoomOut();
  }
  Preview_Zoomed();
}

Host_Window_Keys Editing_Window_Frame::Window_Keys() {
  // The handlers capture this, so they must not be kept beyond the window's life.
  return {[this](std::int32_t delta) { Step_Picture(delta); }, [this] { Toggle_Preview(); },
          [this](std::int32_t direction) { Zoom_Preview(direction); }};
}

void Editing_Window_Frame::Form_KeyDown(int& KeyCode, int Shift) {
  Host_Window_Key_Down(View(), KeyCode, Shift, Window_Keys());
}

void Editing_Window_Frame::Form_KeyPress(int& KeyAscii) {
  Host_Window_Key_Press(KeyAscii, Window_Keys());
}

void Editing_Window_Frame::Form_KeyUp(int& KeyCode, int Shift) {
  Host_View_Key_Up(View(), KeyCode, Shift);
}

void Editing_Window_Frame::Set_Window_Caption(const std::string& title) {
  // An empty title keeps the last one, so callers pass "" just to renew the picture's place, the
  // file name and the preview status.
  if (!title.empty()) window_title_ = title;
  set_Caption(
      Editing_Window_Caption(window_title_, Picture_Index(), Picture_Count(), picture_file_name_));
  Update_Preview_Status();
}

void Editing_Window_Frame::Update_Preview_Status() {
  // Any selection other than button 2, including none, reads as "Original".
  const bool edited = Preview_zanButtonPanel->Get_Selected_Button_ID() == 2;
  Preview_Status_Label->set_Caption(Preview_Status_Text(
      edited ? std::string(design_.edited_word) : "Original", Shown_Picture_View().ZoomRatio()));
}

void Editing_Window_Frame::Set_Up_Picture_Strip() {
  // The needs may leave drag_pointer empty, and calling an empty std::function throws, so the
  // strip then gets a null picture.
  Set_Up_Film_Strip(*FilmStrip_zanButtonPanel, needs_.drag_pointer ? needs_.drag_pointer() : nullptr);
}

void Editing_Window_Frame::Focus_View() {
  // The view cannot take the focus while it is hidden; that is no fault here.
  if (loaded_ && Visible() && Preview_zanZoom->Visible()) Preview_zanZoom->SetFocus();
}

std::int32_t Editing_Window_Frame::Return_Sample_Radius() const {
  return Chosen_Sample_Radius(Average_Range_Option);
}

// ---- The view's and the strip's events ----

void Editing_Window_Frame::Connect_Frame_Events() {
  // The panels, the label and the strip are dereferenced here, so they must all have been made.
  // The view is chosen once: its events come from whichever view View() returns at this moment.
  Navigate_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Navigate_ButtonPressed(id); });
  Preview_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Preview_ButtonPressed(id); });
  Design_Size_Label->Click.connect([this] { Restore_Design_Size(*this); });
  zanZoom_Interface& view = View();
  view.ZoomView.connect([this] { Update_Preview_Status(); });
  view.MouseMoveImage.connect([this](std::int16_t&, std::int16_t&, std::int32_t& x,
                                     std::int32_t& y) { Show_Picture_Information(x, y); });
  // The whole of a picture shown from a reduced read is in: its format is read again, so the
  // window measures what the view now holds (nothing when it could not be read after all).
  view.PictureArrived.connect([this](std::int32_t key) {
    // A picture that arrives after the person has stepped to another is ignored; otherwise its
    // size would replace that of the picture now shown. Picture_Format_Read follows the reading,
    // so the window's override finds the new measures.
    if (key != Current_Key()) return;
    Read_Picture_Format(Original_Layer_ID);
    Picture_Format_Read();
  });
  Connect_Host_Film_Strip(view, *FilmStrip_zanButtonPanel,
                          {design_.drag_source, [this] { return main_.Return_Drag_Source(); },
                           [this](std::int32_t source) { main_.Set_Drag_Source(source); },
                           needs_.drag_pointer, [this](std::int32_t key) { Step_To_Key(key); },
                           [this] {
                             // While the window sets itself up, a rearranged strip is its own
                             // doing and must not reorder the list.
                             if (setting_up_) return;
                             std::vector<std::int32_t> ids;
                             FilmStrip_zanButtonPanel->Get_ID_List(ids);
                             Film_Strip_Rearranged(ids);
                           }});
}

}  // namespace korvo
