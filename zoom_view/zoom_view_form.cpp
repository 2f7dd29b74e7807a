// The window itself: its controls and layout, loading, sizing and placement, the entries'
// common steps and closing.
#include "zoom_view/zoom_view_form.h"

#include <cmath>

#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/sizable_window.h"
#include "picture_ops/graph/tone_curve_graph.h"
#include "platform/forms/application.h"
#include "platform/forms/user_control.h"
#include "zoom_view/zoom_view_icons.h"

namespace korvo {

namespace {

using platform::CommandButton;
using platform::Ctl;
using platform::Frame;

constexpr const char* Placement_Value = "Korvo-Zoom-View";

// The design, in twips: an outer size of 800 x 600 pixels at 15 twips per pixel, the left
// panel and the view beside it.
constexpr float Window_Width = 12000;
constexpr float Window_Height = 9000;
// The room inside the frame: 12000 - 120 = 11880 by 9000 - 390 = 8610 twips. The controls are
// placed by these, not by the outer size.
constexpr float Client_Width = Window_Width - 8 * 15;
constexpr float Client_Height = Window_Height - 26 * 15;
constexpr float Analysis_Width = 3600;
constexpr float Zoom_Frame_Width = 1260;
constexpr float Zoom_Frame_Height = 3600;
constexpr float Button = 480;
// Leaves 60 twips free on either side of the panel: 3600 - 120 = 3480, placed at left 60.
constexpr float Inner_Width = Analysis_Width - 120;
constexpr float Mode_Height = 3000;

// A command that shows a picture instead of a caption.
struct Picture_Button {
  Ctl<CommandButton>* button;
  const char* name;
  const char* icon;  // the file name of its picture
  const char* tooltip;
  float left, top;
};

template <std::size_t N>
void Add_Picture_Buttons(Frame& frame, const Picture_Button (&buttons)[N]) {
  for (const Picture_Button& design : buttons) {
    Ctl<CommandButton> button = frame.form().add<CommandButton>(frame, design.name);
    button->set_Style(1);
    button->set_Caption("");
    button->set_Picture(Zoom_View_Icon(design.icon));
    button->set_ToolTipText(design.tooltip);
    button->Move(design.left, design.top, Button, Button);
    *design.button = button;
  }
}

}  // namespace

// Only stores what it is given; the controls come later, in create_controls, when the window
// loads. korvo is kept as a reference and view as a bare pointer, so both must outlive the window.
ZoomView_Form::ZoomView_Form(Korvo_Form_Interface& korvo, Chooser_Source chooser,
                             zanZoom_Interface* view)
    : platform::Form("ZoomView_Form"),
      korvo_(korvo),
      chooser_(std::move(chooser)),
      test_view_(view),
      layout_(Placement_Value) {
  // The design size is the system's design screen, not the window's own size.
  set_Design_From_Form(false);
}

ZoomView_Form::~ZoomView_Form() {
  // Dropped while open (the program ends without asking it): the view lets go of the bitmaps
  // before they go.
  if (Loaded() && view_ != nullptr) View().Release_All_Pictures();
  Delete_Picture_Bitmap();
  Delete_Result_Bitmap();
  Delete_Preview_Bitmap();
}

// ---- Controls ----

void ZoomView_Form::create_controls() {
  // Stays false until the last step, since the Move below may raise Form_Resize, which
  // dereferences frames not yet made.
  controls_ready_ = false;
  set_Caption("Korvo Zoom View");
  set_BorderStyle(platform::vbSizable);
  Move(Left(), Top(), Window_Width, Window_Height);

  Zoom_View_zanZoom = platform::add_user_control<zanZoom>(*this, *this, "Zoom_View_zanZoom", {});
  Zoom_View_zanZoom->Move(Analysis_Width, 0, Client_Width - Analysis_Width, Client_Height);
  // The control is made and laid out even when another view was handed in, but then the window
  // talks to that one. view_ is null before this line first runs, so View() needs a loaded window.
  view_ = test_view_ != nullptr ? test_view_ : static_cast<zanZoom_Interface*>(&*Zoom_View_zanZoom);

  Create_Zoom_View_Frame();
  Create_Analysis_Frame();
  Create_Mode_Frames();
  Create_Analysis_Controls();
  Create_Information_Controls();
  Create_Mask_Controls();
  Create_Colour_Controls();
  Create_Mix_Controls();
  Create_Repair_Controls();
  Create_Curve_Controls();

  Design_Size_Frame = add<Frame>(*this, "Design_Size_Frame");
  Design_Size_Frame->set_BorderStyle(0);
  // A square of 120 twips, 8 pixels, in the top left corner; a click on its label restores the
  // design size.
  Design_Size_Frame->Move(0, 0, 120, 120);
  Design_Size_Label = add<platform::Label>(*Design_Size_Frame, "Design_Size_Label");
  Design_Size_Label->set_Caption("");
  Design_Size_Label->Move(0, 0, 120, 120);
  Design_Size_Label->set_ToolTipText("Restore the window's design size");

  Connect_Events();
  controls_ready_ = true;
}

void ZoomView_Form::Create_Zoom_View_Frame() {
  Zoom_View_Frame = add<Frame>(*this, "Zoom_View_Frame");
  Zoom_View_Frame->set_Caption("");
  Zoom_View_Frame->Move(0, Client_Height - Zoom_Frame_Height, Zoom_Frame_Width, Zoom_Frame_Height);
  Zoom_View_Frame->set_Visible(false);
  Frame& frame = *Zoom_View_Frame;

  View_Scripted_Check = add<platform::CheckBox>(frame, "View_Scripted_Check");
  View_Scripted_Check->set_Caption("Script");
  View_Scripted_Check->Move(90, 180, 1080, 300);
  View_Scripted_Check->set_ToolTipText("View with script applied");

  const Picture_Button buttons[] = {
      {&Zoom_In_Command, "Zoom_In_Command", "zoom_in", "Zoom in", 90, 600},
      {&Zoom_Out_Command, "Zoom_Out_Command", "zoom_out", "Zoom out", 690, 600},
      {&Rotate_90_Command, "Rotate_90_Command", "korvo_rotate_90ccw",
       "Rotate picture 90 degrees counterclockwise", 90, 1200},
      {&Rotate_270_Command, "Rotate_270_Command", "korvo_rotate_90cw",
       "Rotate picture 90 degrees clockwise", 690, 1200},
      {&Previous_Command, "Previous_Command", "list_previous", "Previous picture", 90, 1800},
      {&Next_Command, "Next_Command", "list_next", "Next picture", 690, 1800},
      {&Select_Command, "Select_Command", "slide_control_select", "Select picture", 90, 2400},
  };
  Add_Picture_Buttons(frame, buttons);
  Selected_Label = add<platform::Label>(frame, "Selected_Label");
  Selected_Label->set_Caption("");
  Selected_Label->set_BorderStyle(1);
  Selected_Label->set_BackStyle(1);
  Selected_Label->Move(690, 2400, Button, Button);
  Selected_Label->set_ToolTipText("Current picture selection status");

  Done_Command = add<CommandButton>(frame, "Done_Command");
  Done_Command->set_Caption("Done");
  Done_Command->Move(90, 3000, 1080, 420);
  Done_Command->set_ToolTipText("Exit zoom view");
}

void ZoomView_Form::Create_Analysis_Frame() {
  Picture_Analysis_Frame = add<Frame>(*this, "Picture_Analysis_Frame");
  Picture_Analysis_Frame->set_Caption("");
  Picture_Analysis_Frame->Move(0, 0, Analysis_Width, Client_Height);
  Picture_Analysis_Frame->set_Visible(false);
  Frame& panel = *Picture_Analysis_Frame;

  // Two invisible marks: where the mode's own frame and the selection tools go.
  Picture_Mode_Shape = add<platform::Shape>(panel, "Picture_Mode_Shape");
  // Enter adds these marks' Left and Top to the panel's, as the frames it places belong to the
  // window and not to the panel.
  Picture_Mode_Shape->Move(60, 180, Inner_Width, Mode_Height);
  Picture_Mode_Shape->set_Visible(false);
  Picture_Tools_Shape = add<platform::Shape>(panel, "Picture_Tools_Shape");
  Picture_Tools_Shape->Move(60, 3240, Inner_Width, 600);
  Picture_Tools_Shape->set_Visible(false);

  Picture_Tools_Frame = add<Frame>(panel, "Picture_Tools_Frame");
  Picture_Tools_Frame->set_Caption("");
  Picture_Tools_Frame->Move(60, 3900, Inner_Width, 1140);
  Picture_Tools_Frame->set_Visible(false);
  struct Tool {
    Ctl<CommandButton>* button;
    const char* name;
    const char* caption;
    const char* tooltip;
  };
  const Tool tools[] = {
      {&Undo_Command, "Undo_Command", "Undo", "Undo"},
      {&Redo_Command, "Redo_Command", "Redo", "Redo"},
      {&Text_Commit_Command, "Text_Commit_Command", "Commit", "Commit text to picture"},
      {&Save_Command, "Save_Command", "Save", "Save to original"},
      {&Save_As_Command, "Save_As_Command", "Save As", "Save as copy (prompt for file name)"},
      {&Save_Snapshot_Command, "Save_Snapshot_Command", "Snapshot",
       "Save original as snapshot, then save as original"},
  };
  // The tops are those of the design screen; loading scales them to this screen.
  for (std::size_t i = 0; i < std::size(tools); ++i) {
    Ctl<CommandButton> button = add<CommandButton>(*Picture_Tools_Frame, tools[i].name);
    button->set_Caption(tools[i].caption);
    button->set_ToolTipText(tools[i].tooltip);
    // Three to a row, 1110 apart: entry 4 (Save As) gets 90 + 1 * 1110 = 1200 as its left and 510
    // as its top.
    button->Move(90 + static_cast<float>(i % 3) * 1110, i < 3 ? 150.0f : 510.0f, 1050, 360);
    *tools[i].button = button;
  }
  // Commit belongs to text mode: Enter shows it for mode 11 and End_Mode hides it again.
  Text_Commit_Command->set_Visible(false);

  Picture_Information_Frame = add<Frame>(panel, "Picture_Information_Frame");
  Picture_Information_Frame->set_Caption("");
  Picture_Information_Frame->Move(60, 5160, Inner_Width, 2220);
  Picture_Information_Frame->set_Visible(false);

  Picture_Analysis_Bottom_Frame = add<Frame>(panel, "Picture_Analysis_Bottom_Frame");
  Picture_Analysis_Bottom_Frame->set_Caption("");
  Picture_Analysis_Bottom_Frame->Move(60, Client_Height - 780, Inner_Width, 720);
  Frame& bottom = *Picture_Analysis_Bottom_Frame;
  const Picture_Button buttons[] = {
      {&Previous_PA_Command, "Previous_PA_Command", "list_previous", "Previous picture", 90, 150},
      {&Next_PA_Command, "Next_PA_Command", "list_next", "Next picture", 600, 150},
      {&Rotate_90_PA_Command, "Rotate_90_PA_Command", "korvo_rotate_90ccw",
       "Rotate picture 90 degrees counterclockwise", 1110, 150},
      {&Rotate_270_PA_Command, "Rotate_270_PA_Command", "korvo_rotate_90cw",
       "Rotate picture 90 degrees clockwise", 1620, 150},
  };
  Add_Picture_Buttons(bottom, buttons);
  Help_Command = add<CommandButton>(bottom, "Help_Command");
  Help_Command->set_Caption("Help");
  Help_Command->set_ToolTipText("Help");
  Help_Command->Move(2160, 150, 600, Button);
  Done_PA_Command = add<CommandButton>(bottom, "Done_PA_Command");
  Done_PA_Command->set_Caption("Done");
  Done_PA_Command->set_ToolTipText("Exit dialog");
  Done_PA_Command->Move(2790, 150, 600, Button);
}

void ZoomView_Form::Create_Mode_Frames() {
  // The frames are children of the window, at one place and hidden; Enter moves those of its mode
  // onto the panel and shows them. The pointers let the loop fill the window's members.
  const std::pair<Ctl<Frame>*, const char*> frames[] = {
      {&Color_Component_Frame, "Color_Component_Frame"},
      {&Picture_Curves_Frame, "Picture_Curves_Frame"},
      {&Picture_Repair_Parameters_Frame, "Picture_Repair_Parameters_Frame"},
      {&Color_Pick_Frame, "Color_Pick_Frame"},
      {&Color_Fill_Frame, "Color_Fill_Frame"},
      {&Color_Mix_Frame, "Color_Mix_Frame"},
      {&Picture_Scale_Frame, "Picture_Scale_Frame"},
      {&Picture_Rotate_Frame, "Picture_Rotate_Frame"},
      {&Picture_Perspective_Frame, "Picture_Perspective_Frame"},
      {&Text_Frame, "Text_Frame"},
  };
  for (const auto& [frame, name] : frames) {
    *frame = add<Frame>(*this, name);
    (*frame)->set_Caption("");
    (*frame)->Move(60, 180, Inner_Width, Mode_Height);
    (*frame)->set_Visible(false);
  }
  // The histograms stand at the top of the component options' frame.
  Picture_Analysis_Histogram_Frame = add<Frame>(*Color_Component_Frame, "Picture_Analysis_Histogram_Frame");
  Picture_Analysis_Histogram_Frame->set_Caption("");
  Picture_Analysis_Histogram_Frame->set_BorderStyle(0);
  // Its container is the component frame, so it moves with that frame and Enter does not place it.
  // The height, 3000 - 615 = 2385, leaves the lower part to the options.
  Picture_Analysis_Histogram_Frame->Move(0, 0, Inner_Width, Mode_Height - 615);
  Picture_Selection_Tools_Frame = add<Frame>(*this, "Picture_Selection_Tools_Frame");
  Picture_Selection_Tools_Frame->set_Caption("");
  Picture_Selection_Tools_Frame->Move(60, 3240, Inner_Width, 600);
  Picture_Selection_Tools_Frame->set_Visible(false);
  struct Tool {
    Ctl<platform::CheckBox>* check;
    const char* name;
    const char* icon;
    const char* tooltip;
  };
  const Tool tools[] = {
      {&Rectangle_Check, "Rectangle_Check", "rectangle", "Select with rectangle"},
      {&Ellipse_Check, "Ellipse_Check", "ellipse", "Select with ellipse"},
      {&Polyline_Check, "Polyline_Check", "polyline", "Select with polyline"},
      {&Wand_Check, "Wand_Check", "wand", "Select with wand"},
      {&Alternate_Wand_Check, "Alternate_Wand_Check", "alternate_wand",
       "Select with alternate wand, left-click, then right-click"},
  };
  // Each check starts 510 after the last, its 480 and a gap of 30: 60, 570, 1080, 1590, 2100.
  float left = 60;
  for (const Tool& tool : tools) {
    *tool.check = add<platform::CheckBox>(*Picture_Selection_Tools_Frame, tool.name);
    (*tool.check)->set_Style(1);
    (*tool.check)->set_Caption("");
    (*tool.check)->set_Picture(Zoom_View_Tool_Icon(tool.icon));
    (*tool.check)->set_ToolTipText(tool.tooltip);
    (*tool.check)->Move(left, 60, Button, Button);
    left += Button + 30;
  }
  // Hidden by design; the mode's entry in the table decides in Enter whether Show_Wand_Checks
  // changes that.
  Wand_Check->set_Visible(false);
  Alternate_Wand_Check->set_Visible(false);
  Create_Scale_Panel();
  Create_Rotate_Panels();
  Create_Text_Panel();
}

void ZoomView_Form::Connect_Events() {
  Zoom_In_Command->Click.connect([this] {
    Zoom_Step(+1);
    // The focus goes back to the view, or the keys would stay with the button just clicked.
    Focus_Zoom_View();
  });
  Zoom_Out_Command->Click.connect([this] {
    Zoom_Step(-1);
    Focus_Zoom_View();
  });
  // Both left panels have their own copy of this command. The handlers capture only this, so they
  // do not depend on the loop variable.
  for (auto* turn : {&Rotate_90_Command, &Rotate_90_PA_Command}) {
    (*turn)->Click.connect([this] { Rotate_Quarter(90); });
  }
  for (auto* turn : {&Rotate_270_Command, &Rotate_270_PA_Command}) {
    (*turn)->Click.connect([this] { Rotate_Quarter(270); });
  }
  for (auto* next : {&Next_Command, &Next_PA_Command}) {
    (*next)->Click.connect([this] { Step_Picture(+1); });
  }
  for (auto* previous : {&Previous_Command, &Previous_PA_Command}) {
    (*previous)->Click.connect([this] { Step_Picture(-1); });
  }
  // Unload runs Form_QueryUnload first, so Done can be refused like any other closing.
  for (auto* done : {&Done_Command, &Done_PA_Command}) {
    (*done)->Click.connect([this] { Unload(); });
  }
  Select_Command->MouseUp.connect([this](int, int, float, float) { Select_Current_Picture(); });
  View_Scripted_Check->Click.connect([this] {
    Load_Current_Picture(true);
    Focus_Zoom_View();
  });
  Help_Command->Click.connect([this] { Show_Help(); });
  Design_Size_Label->Click.connect([this] { Restore_Design_Size(*this); });
  Undo_Command->Click.connect([this] { Undo_Redo(-1); });
  Redo_Command->Click.connect([this] { Undo_Redo(+1); });
  Save_Command->Click.connect([this] { Save_Result(false, false); });
  Save_As_Command->Click.connect([this] { Save_Result(true, false); });
  Save_Snapshot_Command->Click.connect([this] { Save_Result(false, true); });
  Connect_View_Events();
  Connect_Analysis_Events();
  Connect_Mask_Events();
  Connect_Colour_Events();
  Connect_Mix_Events();
  Connect_Repair_Events();
  Connect_Curve_Events();
  Connect_Text_Events();
}

// ---- Loading, sizing and closing ----

void ZoomView_Form::Form_Load() {
  Scale_Form_From_Design(*this);
  // The tops inside the tools and information frames were laid out for the design screen's
  // twips per pixel: one screen pixel in this window's twips, over the design's.
  const float twips_per_pixel = std::nearbyint(static_cast<float>(platform::Screen::TwipsPerPixelY()));
  // With 12 twips to a pixel against a design of 15 the factor is 0.8. A design value of 0 gives 1
  // instead of a division by zero.
  const float factor = Design_Twips_Per_Pixel() > 0 ? twips_per_pixel / Design_Twips_Per_Pixel() : 1;
  for (Frame* frame : {&*Picture_Tools_Frame, &*Picture_Information_Frame}) {
    // Only the first factor, that of the top, differs from 1; the other three leave what the form
    // scaling set.
    for (platform::Control* control : frame->children()) Scale_Control(*control, factor, 1, 1, 1);
  }
  Design_Size_Frame->ZOrder(0);
  Picture_Analysis_Frame->set_Left(Zoom_View_Frame->Left());
  Picture_Repair_Parameters_Frame->Move(0, 0);
  Picture_Analysis_Histogram_Frame->Move(0, 0);
  // The window deletes its bitmaps itself; a view that owned them would delete them a second time.
  View().set_ZoomViewOwnsHandles(false);
  // Lets the form see keys before the control with the focus, which its key handlers depend on.
  set_KeyPreview(true);
}

void ZoomView_Form::Form_Resize() {
  // Sizing the window while its controls are made is no resize of the person's.
  if (!controls_ready_) return;
  // The mode frames have no entry here, as Enter places them by the marks in the panel.
  const bool first = layout_.Resize(*this, [this](std::vector<Anchor_Entry>& entries) {
    Add_Anchor_Control(entries, *Zoom_View_Frame, 1, 0, 0, 0);
    Add_Anchor_Control(entries, *Picture_Analysis_Frame, 0, 0, 1, 0);
    Add_Anchor_Control(entries, *Picture_Analysis_Bottom_Frame, 1, 0, 0, 0);
    Add_Anchor_Control(entries, *Zoom_View_zanZoom, 0, 0, 1, 1);
  });
  Layout_Ready = true;
  // No repaint for the first layout, for a minimised window, or while Entry_Flag is set, since
  // Enter does its own repaint.
  if (first || WindowState() == platform::vbMinimized || Entry_Flag) return;
  Repaint_View(false);
  Update_Caption("");
}

void ZoomView_Form::Form_QueryUnload(bool& Cancel, int) {
  // The question comes before anything is given up, so a refusal leaves the mode, its locks and
  // its bitmaps as they were.
  if (!Confirm_Abandon_Work()) {
    Cancel = true;
    return;
  }
  // Only after the person has agreed, and while the view still holds the text objects; Form_Unload
  // comes after this and releases the view's pictures.
  if (Mode_Code == 11) Store_Text_On_Leave();
}

void ZoomView_Form::Form_Unload(bool&) {
  // The text panel's settings outlive its controls, which the next opening makes anew.
  if (Text_Panel_Ready) Remember_Text_Settings();
  Text_Panel_Ready = false;
  // The mode ends while the controls and the view still exist, for it hides the one and empties
  // the other; only then are the view's events cut.
  End_Mode();
  Disconnect_View_Events();
  layout_.Unload(*this);
  Layout_Ready = false;
  controls_ready_ = false;
}

bool ZoomView_Form::Close_Window() {
  // A window that is not loaded counts as closed. Otherwise Unload runs the question, and its
  // answer is passed on, false when the person keeps the window.
  if (!Loaded()) return true;
  return Unload();
}

void ZoomView_Form::End_Mode() {
  // The curve graph draws into this window's box only while the window is open.
  if (Mode_Code == 3) Set_Map_Picture({});
  // Mode_Frames answers by Mode_Code, so the code must still be that of the mode being ended.
  for (Frame* frame : Mode_Frames()) frame->set_Visible(false);
  if (Mode_Code == 11) Text_Commit_Command->set_Visible(false);
  // The view lets go first: it must never hold a bitmap that is gone.
  View().Release_All_Pictures();
  Delete_Picture_Bitmap();
  Delete_Result_Bitmap();
  Delete_Preview_Bitmap();
  // Code 0 means that no mode was started, so no pictures were locked and no activity was set.
  if (Mode_Code == 0) return;
  // Undoes Start_Mode in reverse order, with the same key list and lock value, so neither may
  // change while the mode is on.
  korvo_.Set_Form_Enabled_Pictures_Locked(true, false, Picture_Key_List,
                                          Zoom_View_Mode_Of(Mode_Code).Lock);
  korvo_.Set_Form_Active(Zoom_View_Activity_Bit, false);
}

// ---- Entries ----

void ZoomView_Form::Set_Picture_Keys(const Picture_Keys& keys) {
  Picture_Key_List = keys;
  Key_Count = static_cast<std::int32_t>(keys.size());
  // Positions count from 1, so the first key is current; an empty list also gets 1, with a count
  // of 0.
  Key_Index = 1;
}

void ZoomView_Form::Start_Mode(std::int32_t code) {
  Mode_Code = code;
  Picture_File_Name.clear();
  korvo_.Set_Form_Active(Zoom_View_Activity_Bit, true);
  // Needs the list set by Set_Picture_Keys; a list set after this call would leave the wrong
  // pictures locked.
  korvo_.Set_Form_Enabled_Pictures_Locked(false, true, Picture_Key_List,
                                          Zoom_View_Mode_Of(code).Lock);
}

platform::Frame& ZoomView_Form::Left_Panel() {
  return Mode_Code == 1 ? *Zoom_View_Frame : *Picture_Analysis_Frame;
}

std::vector<platform::Frame*> ZoomView_Form::Mode_Frames() {
  // Without a loaded window there are no controls to take addresses of.
  if (!Loaded()) return {};
  std::vector<Frame*> frames;
  switch (Mode_Code) {
    // Zoom view returns here and so goes without the information frame that modes 2 to 11 get at
    // the end; rotate (9), for one, yields its own frame, the tools and the information.
    case 1: return {&*Zoom_View_Frame};
    case 2:
      frames = {&*Picture_Analysis_Histogram_Frame, &*Color_Component_Frame,
                &*Picture_Selection_Tools_Frame};
      break;
    case 3: frames = {&*Picture_Curves_Frame, &*Picture_Tools_Frame}; break;
    case 4:
      frames = {&*Picture_Repair_Parameters_Frame, &*Picture_Selection_Tools_Frame,
                &*Picture_Tools_Frame};
      break;
    case 5: frames = {&*Color_Pick_Frame}; break;
    case 6:
      frames = {&*Color_Fill_Frame, &*Picture_Selection_Tools_Frame, &*Picture_Tools_Frame};
      break;
    case 7: frames = {&*Color_Mix_Frame, &*Picture_Tools_Frame}; break;
    case 8: frames = {&*Picture_Scale_Frame, &*Picture_Tools_Frame}; break;
    case 9: frames = {&*Picture_Rotate_Frame, &*Picture_Tools_Frame}; break;
    case 10: frames = {&*Picture_Perspective_Frame, &*Picture_Tools_Frame}; break;
    case 11: frames = {&*Text_Frame, &*Picture_Tools_Frame}; break;
    default: return {};
  }
  frames.push_back(&*Picture_Information_Frame);
  return frames;
}

void ZoomView_Form::Enter(std::int32_t code, const Picture_Keys& keys) {
  if (!Loaded()) Load();
  // Holds back Form_Resize's repaints while the window is being built.
  Entry_Flag = true;
  // The keys go first, as Start_Mode locks the pictures of this list; the presets then find the
  // mode set, and the first picture is loaded only in Setup_Mode.
  Set_Picture_Keys(keys);
  Start_Mode(code);
  Preset_Mode_Before_Loading();
  const Zoom_View_Mode& mode = Zoom_View_Mode_Of(code);

  // The view stands right of the left panel.
  Frame& panel = Left_Panel();
  zanZoom& view_control = *Zoom_View_zanZoom;
  // The right edge is kept and the left one follows the panel. In design units the view ends at
  // 11880, so zoom view's panel of 1260 gives it a width of 10620 and the analysis panel of 3600
  // gives 8280. A panel wider than the room left gives width 0, not a negative one.
  const float right = view_control.Left() + view_control.Width();
  const float left = panel.Left() + panel.Width();
  view_control.Move(left, view_control.Top(), std::max(0.0f, right - left), view_control.Height());
  View().set_ZoomViewAction(mode.Action);
  View().set_ZoomViewTool(mode.Tool);

  Setup_Mode();

  if (code != 1) {
    for (Frame* frame : Mode_Frames()) {
      // Frames inside another container, such as the histograms, the tools and the information,
      // move with it; only the window's own frames are placed.
      if (&frame->container() != static_cast<platform::Container*>(this)) continue;
      const bool tools = frame == &*Picture_Selection_Tools_Frame;
      const platform::Shape& place = tools ? *Picture_Tools_Shape : *Picture_Mode_Shape;
      // The marks are measured inside the panel, the frames inside the window, so the panel's own
      // offset is added.
      frame->Move(panel.Left() + place.Left(), panel.Top() + place.Top());
      // Panel and frames are siblings; without the front position the panel could cover the
      // frames.
      frame->ZOrder(0);
    }
    if (mode.Wand_Checks != Entry_Shows::Left_As_Designed) {
      Show_Wand_Checks(mode.Wand_Checks == Entry_Shows::Shown);
    }
    Preset_Mode_Panel();
    // Shown after the presets, so the panel appears with its values in place.
    for (Frame* frame : Mode_Frames()) frame->set_Visible(true);
    if (code == 11) Text_Commit_Command->set_Visible(true);
    if (mode.Undo_Redo != Entry_Shows::Left_As_Designed) {
      Show_Undo_Redo(mode.Undo_Redo == Entry_Shows::Shown);
    }
  } else {
    // Selecting needs at least two pictures: with one key the command is disabled.
    Select_Command->set_Enabled(Key_Count >= 2);
  }
  Update_Navigation();
  panel.set_Visible(true);

  // The colour pick changes nothing until its colour is saved: Esc closes it, as Done does.
  // The editing modes ask before work is abandoned and are closed by their Done only.
  set_closes_on_escape(code == 5);
  if (code == 5) {
    // Modal: the entry ends when the window closes. The picture is fitted before it shows.
    Entry_Flag = false;
    Repaint_View(true);
    Update_Caption("");
    Show(platform::vbModal);
    // The modal window is closed by now and its controls are gone, so the steps below must not
    // run.
    return;
  }
  Show(platform::vbModeless);
  // The growing happens while Entry_Flag is still set, so a resize it causes is not painted on its
  // own; the one fitted repaint below uses the final size.
  Grow_To_Design_Size(*this);
  Entry_Flag = false;
  Repaint_View(true);
  Update_Caption("");
}

}  // namespace korvo
