/*
 * Turns the design tables into a working print window and keeps it in step with its size. Creation
 * makes the controls and menus and gives the window a starting size; loading then scales the left
 * column, builds the toolbars and shifts the preview area, in that order, because each step uses
 * sizes or colours the one before it left behind. Resizing does nothing until loading has
 * finished, and unloading shuts that gate again. Checked options pass through the shared window
 * state, so they outlast the controls. The remaining methods hand film strip and selection calls
 * on to the two controls that do the work.
 */
#include "print/print_preview_form.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "controls/film_strip.h"
#include "edit_view/zan_zoom.h"
#include "foundation/numbers.h"
#include "foundation/windows/anchor_layout.h"
#include "foundation/windows/form_scaling.h"
#include "platform/core/colors.h"
#include "platform/forms/application.h"
#include "platform/forms/user_control.h"
#include "print/print_icons.h"
#include "print/print_window_design.h"

namespace korvo {

namespace {

// Pairs a control's design name with the address of the member that will hold it. An
// initializer_list does not own its elements, so a table must be a named local that lives as long
// as its lookups.
template <class T>
using Slots = std::initializer_list<std::pair<std::string_view, platform::Ctl<T>*>>;

// Returns the address of the holder, not the control in it, so that the caller can fill an empty
// holder. An unknown name gives null.
template <class T>
platform::Ctl<T>* Find_Slot(Slots<T> table, std::string_view name) {
  for (const auto& [slot_name, slot] : table) {
    if (slot_name == name) return slot;
  }
  return nullptr;
}

// The one menu whose check marks outlast an unload: Form_Unload stores them and Create_Menus puts
// them back.
constexpr std::string_view Options_Menu_Name = "Options_Menu_Item";

// Menu entries of one hundred belong together; a separator stands between the groups.
constexpr std::int32_t Group_Of(std::int32_t number) { return number / 100; }

}  // namespace

// The state and the main window are kept by reference, so both must outlive this form; the needs
// are moved in and owned.
Print_Preview_Form::Print_Preview_Form(Print_Window_State& state,
                                       Korvo_Form_Interface& main_window,
                                       Print_Preview_Needs needs)
    : Form("Print_Preview_Form"), state_(state), main_(main_window), needs_(std::move(needs)) {}

// Defined here because the header only forward-declares zanZoom, whose full type is known in this
// file.
Print_Preview_Form::~Print_Preview_Form() = default;

void Print_Preview_Form::create_controls() {
  set_Caption("Print Preview");
  set_BorderStyle(platform::vbSizable);
  // The window's design size is the program's design screen, not its own first size.
  set_Design_From_Form(false);
  // Fills the control members, which are empty until now; whatever reaches for a control has to
  // come after this.
  Create_Design_Controls();
  Create_Menus();
  Size_To_Design_Controls();
  Connect_Handlers();
}

// The window starts just large enough for its controls as designed, in design twips. Opening
// then grows it to the design size, and the anchors carry the bottom row down and the preview
// area out by as much: on a screen with more twips per pixel than the design the scaled left
// column's bottom row would otherwise cover the frames above it, and the preview area would
// stop short of the window's right and bottom edges.
void Print_Preview_Form::Size_To_Design_Controls() {
  // The farthest right and bottom edges found among the controls that stand directly on the form.
  float right = 0, bottom = 0;
  for (const Design_Control& design : Print_Window_Controls_Design()) {
    // A control inside a frame is placed relative to that frame, so its numbers can't be compared
    // with the form's; the frame's own row counts instead.
    if (!design.Container.empty()) continue;
    right = std::max(right, static_cast<float>(design.Left + design.Width));
    bottom = std::max(bottom, static_cast<float>(design.Top + design.Height));
  }
  // Move sets the outer size, so borders, caption and menu bar are added to the inner size. With a
  // border of 4 pixels at 15 twips per pixel the width gains 2 * 4 * 15 = 120 twips.
  const auto frame_x = static_cast<float>(2 * border_px() * platform::Screen::TwipsPerPixelX());
  const auto frame_y = static_cast<float>((2 * border_px() + caption_px() + menu_px()) *
                                          platform::Screen::TwipsPerPixelY());
  Move(Left(), Top(), right + frame_x, bottom + frame_y);
}

// Makes one control for each design row whose name has a member here. A new control needs both a
// row in the design table and an entry in the table of its kind below; the command button and the
// preview have one member each and need no table.
void Print_Preview_Form::Create_Design_Controls() {
  const Slots<platform::Shape> shapes = {{"Apply_To_Shape", &Apply_To_Shape},
                                         {"Preview_Shape", &Preview_Shape}};
  const Slots<platform::Label> labels = {
      {"Design_Size_Label", &Design_Size_Label},
      {"Binding_Margin_Label", &Binding_Margin_Label},
      {"Header_Footer_Position_Label", &Header_Footer_Position_Label},
      {"File_Data_Position_Label", &File_Data_Position_Label},
      {"Page_of_Pages_Label", &Page_of_Pages_Label}};
  const Slots<platform::Frame> frames = {
      {"Page_Template_Frame", &Page_Template_Frame},
      {"Page_Option_Positions_Frame", &Page_Option_Positions_Frame},
      {"File_Data_Frame", &File_Data_Frame},
      {"Page_of_Pages_Frame", &Page_of_Pages_Frame}};
  const Slots<platform::ComboBox> lists = {
      {"Pictures_Per_Page_Combo", &Pictures_Per_Page_Combo},
      {"Pictures_Per_Page_Template_Combo", &Pictures_Per_Page_Template_Combo},
      {"Binding_Margin_Combo", &Binding_Margin_Combo},
      {"Header_Footer_Position_Combo", &Header_Footer_Position_Combo},
      {"File_Data_Position_Combo", &File_Data_Position_Combo},
      {"File_Data_Formula_Combo", &File_Data_Formula_Combo}};
  const Slots<zanButtonPanel> panels = {
      {"Apply_To_zanButtonPanel", &Apply_To_zanButtonPanel},
      {"Edit_zanButtonPanel", &Edit_zanButtonPanel},
      {"Orient_zanButtonPanel", &Orient_zanButtonPanel},
      {"Optimize_Rotation_zanButtonPanel", &Optimize_Rotation_zanButtonPanel},
      {"Layout_Order_zanButtonPanel", &Layout_Order_zanButtonPanel},
      {"Insert_zanButtonPanel", &Insert_zanButtonPanel},
      {"Copy_Cut_Paste_zanButtonPanel", &Copy_Cut_Paste_zanButtonPanel},
      {"Print_zanButtonPanel", &Print_zanButtonPanel},
      {"Navigate_zanButtonPanel", &Navigate_zanButtonPanel},
      {"FilmStrip_zanButtonPanel", &FilmStrip_zanButtonPanel}};

  // Rows are worked through in table order, so a frame's row must stand before the rows of the
  // controls inside it: the frame is their parent and has to exist by then.
  for (const Design_Control& design : Print_Window_Controls_Design()) {
    platform::Container* parent = this;
    // An empty container name, or one that is no known frame, leaves the form itself as the
    // parent.
    if (!design.Container.empty()) {
      if (platform::Ctl<platform::Frame>* frame = Find_Slot(frames, design.Container)) {
        parent = frame->get();
      }
    }
    const std::string name(design.Name);
    // Stays null when the row's name has no member, and the row is then passed over without
    // creating anything.
    platform::Control* made = nullptr;
    switch (design.Kind) {
      case Design_Kind::Shape:
        if (auto* slot = Find_Slot(shapes, design.Name)) made = (*slot = add<platform::Shape>(*parent, name)).get();
        break;
      case Design_Kind::Label:
        if (auto* slot = Find_Slot(labels, design.Name)) {
          *slot = add<platform::Label>(*parent, name);
          (*slot)->set_Caption(std::string(design.Caption));
          made = slot->get();
        }
        break;
      case Design_Kind::Frame:
        if (auto* slot = Find_Slot(frames, design.Name)) {
          *slot = add<platform::Frame>(*parent, name);
          (*slot)->set_Caption(std::string(design.Caption));
          made = slot->get();
        }
        break;
      case Design_Kind::Drop_Down_List:
        // Style 2 is the pure drop-down list: a person picks an entry and can't type one.
        if (auto* slot = Find_Slot(lists, design.Name)) {
          *slot = add<platform::ComboBox>(*parent, name);
          (*slot)->set_Style(2);
          made = slot->get();
        }
        break;
      case Design_Kind::Command_Button:
        Apply_Template_Command = add<platform::CommandButton>(*parent, name);
        Apply_Template_Command->set_Caption(std::string(design.Caption));
        made = Apply_Template_Command.get();
        break;
      case Design_Kind::Button_Panel:
        if (auto* slot = Find_Slot(panels, design.Name)) {
          *slot = platform::add_user_control<zanButtonPanel>(*this, *parent, name, {});
          made = slot->get();
        }
        break;
      case Design_Kind::Editing_View:
        Preview_zanZoom = platform::add_user_control<zanZoom>(*this, *parent, name, {});
        made = Preview_zanZoom.get();
        break;
    }
    if (!made) continue;
    if (!design.Tooltip.empty()) made->set_ToolTipText(std::string(design.Tooltip));
    // Still unscaled design twips, relative to the parent; Form_Load does the scaling later.
    made->Move(static_cast<float>(design.Left), static_cast<float>(design.Top),
               static_cast<float>(design.Width), static_cast<float>(design.Height));
  }
  // Alignment 2 centres the text.
  Page_of_Pages_Label->set_Alignment(2);
}

// Gives each menu its entries in table order. The entries of one group must be neighbours in the
// table, since a separator goes in wherever the group changes from one entry to the next.
void Print_Preview_Form::Create_Menus() {
  for (const Menu_Design& design : Print_Menus_Design()) {
    platform::Menu& menu = add_menu(std::string(design.Name) + "_Top", std::string(design.Caption));
    // No group yet, so the first entry gets no separator above it.
    std::int32_t group = -1;
    for (const Menu_Entry_Design& entry : Print_Menu_Entries_Design()) {
      if (entry.Menu != design.Name) continue;
      // Entries 702 and 801 are in groups 7 and 8, so a separator numbered 800 goes between them.
      // A real entry should therefore not use a round hundred that a separator takes.
      if (group >= 0 && Group_Of(entry.Number) != group) {
        menu.add(std::string(design.Name), "-", Group_Of(entry.Number) * 100);
      }
      group = Group_Of(entry.Number);
      platform::Menu& item =
          menu.add(std::string(design.Name), std::string(entry.Caption), entry.Number);
      if (design.Name == Options_Menu_Name) {
        // Only checked entries are kept in the state, so one that is not found there stays as it
        // was created.
        if (const auto kept = state_.Options_Checked.find(entry.Number);
            kept != state_.Options_Checked.end()) {
          item.set_Checked(kept->second);
        }
      }
    }
  }
}

// Asks the top menus in turn and returns the first match. The entry still belongs to the form, so
// don't hold the pointer past an unload.
platform::Menu* Print_Preview_Form::Menu_Entry(std::string_view menu, std::int32_t number) const {
  for (const auto& top : menus()) {
    if (platform::Menu* found = top->item(menu, number)) return found;
  }
  return nullptr;
}

// Build_Toolbars finds its panels through this list, so a panel missing here would be created but
// never get its buttons.
zanButtonPanel* Print_Preview_Form::Panel(std::string_view name) const {
  for (const platform::Ctl<zanButtonPanel>* panel :
       {&Apply_To_zanButtonPanel, &Edit_zanButtonPanel, &Orient_zanButtonPanel,
        &Optimize_Rotation_zanButtonPanel, &Layout_Order_zanButtonPanel, &Insert_zanButtonPanel,
        &Copy_Cut_Paste_zanButtonPanel, &Print_zanButtonPanel, &Navigate_zanButtonPanel,
        &FilmStrip_zanButtonPanel}) {
    // The loaded test comes first because an empty holder has no control to ask for its name.
    if (panel->loaded() && (*panel)->Name() == name) return panel->get();
  }
  return nullptr;
}

// The order matters: Scale_Left_Column sets the colour Build_Toolbars reads and the growth
// Set_Up_Preview_Area shifts by.
void Print_Preview_Form::Form_Load() {
  Scale_Form_From_Design(*this);
  // The design measures are copied to the shared state as whole numbers; a fraction is cut off,
  // not rounded.
  state_.Design_Form_Width = static_cast<std::int32_t>(Design_Form_Width());
  state_.Design_Form_Height = static_cast<std::int32_t>(Design_Form_Height());
  state_.Design_Twips_Per_Pixel = static_cast<std::int32_t>(Design_Twips_Per_Pixel());
  Scale_Left_Column();
  Build_Toolbars();
  Set_Up_Preview_Area();
  // Set last, so that Form_Resize starts placing controls only when they have their scaled sizes
  // to start from.
  face_ready_ = true;
}

// The left column grows with the screen's twips per pixel; the preview area gives way by as
// much as the column grew, G.
void Print_Preview_Form::Scale_Left_Column() {
  // The twips in one pixel on this screen, rounded to a whole number. Against a design of 12, a
  // screen with 15 gives f = 15 / 12 = 1.25, and one with 12 gives 1, which leaves the column as
  // designed.
  const float t = std::round(ScaleX(1, platform::vbPixels, ScaleMode()));
  const float f = t / static_cast<float>(Design_Twips_Per_Pixel());
  Scale_Control(*Design_Size_Label, 1, 1, f, f);
  // Taken before the scaling, as the growth is measured on the shape itself and not worked out
  // from f. A width going from 3000 to 3750 gives a growth of 750.
  const float before = Apply_To_Shape->Width();
  Scale_Control(*Apply_To_Shape, 1, 1, 1, f);
  column_growth_ = static_cast<std::int32_t>(std::round(Apply_To_Shape->Width() - before));
  // Solid fill and no outline: the shape shows as a plain area of colour, halfway between the
  // button face and the highlight. Build_Toolbars gives the same colour to the panels that ask for
  // it.
  Apply_To_Shape->set_FillStyle(0);
  Apply_To_Shape->set_BorderStyle(0);
  Apply_To_Shape->set_FillColor(static_cast<platform::OLE_COLOR>(
      Average_Colors(static_cast<std::int32_t>(platform::vbButtonFace),
                     static_cast<std::int32_t>(platform::vb3DHighlight))));
  // The list's type is spelled out because the pointers are of different control types and have
  // only the base class in common. Print and Navigate are left out, as they need the extra step
  // below.
  for (platform::Control* control :
       std::initializer_list<platform::Control*>{
           Apply_To_zanButtonPanel.get(), Edit_zanButtonPanel.get(), Page_Template_Frame.get(),
           Pictures_Per_Page_Combo.get(), Apply_Template_Command.get(),
           Pictures_Per_Page_Template_Combo.get(), Page_Option_Positions_Frame.get(),
           Binding_Margin_Label.get(), Binding_Margin_Combo.get(),
           Header_Footer_Position_Label.get(), Header_Footer_Position_Combo.get(),
           File_Data_Frame.get(), File_Data_Position_Label.get(), File_Data_Position_Combo.get(),
           File_Data_Formula_Combo.get(), Orient_zanButtonPanel.get(),
           Optimize_Rotation_zanButtonPanel.get(), Layout_Order_zanButtonPanel.get(),
           Insert_zanButtonPanel.get(), Copy_Cut_Paste_zanButtonPanel.get()}) {
    Scale_Control(*control, 1, f, 1, f);
  }
  // The bottom row keeps its bottom edge.
  for (zanButtonPanel* panel : {Print_zanButtonPanel.get(), Navigate_zanButtonPanel.get()}) {
    // The height before scaling. A panel that grows from 400 to 500 is then moved by 400 - 500 =
    // -100, that is, up by what it gained.
    const float height = std::round(panel->Height());
    Scale_Control(*panel, 1, f, f, f);
    panel->Move(panel->Left(), panel->Top() + (height - panel->Height()), panel->Width(),
                panel->Height());
  }
}

// Sets up the panels from their design rows, with painting off until a panel is complete. Old
// buttons are cleared first, so running it again would not double them.
void Print_Preview_Form::Build_Toolbars() {
  const platform::OLE_COLOR shape_colour = Apply_To_Shape->FillColor();
  for (const Button_Panel_Design& design : Print_Button_Panels_Design()) {
    zanButtonPanel* panel = Panel(design.Panel);
    if (!panel) continue;
    panel->set_AutoPaint(false);
    panel->Clear_Buttons();
    if (!design.Frame_Caption.empty()) panel->set_FrameCaption(std::string(design.Frame_Caption));
    // Keep_Design_Value marks a property the row does not set; the panel keeps what it has.
    if (design.Border_Style != Keep_Design_Value) panel->set_BorderStyle(design.Border_Style);
    panel->set_ButtonMode(design.Button_Mode);
    panel->set_DisplayStyle(design.Display_Style);
    panel->set_ButtonWidth(design.Button_Width);
    panel->set_ButtonHeight(design.Button_Height);
    panel->set_HorizontalSpacing(design.Horizontal_Spacing);
    if (design.Horizontal_Spacer_Width != Keep_Design_Value) {
      panel->set_HorizontalSpacerWidth(design.Horizontal_Spacer_Width);
    }
    panel->set_PanelColor(design.Colour == Panel_Colour::Shape_Colour ? shape_colour : BackColor());
    // A framed panel keeps its scaled size and centres its buttons in it; the others shrink or
    // grow to fit their buttons further down.
    if (design.Framed) {
      panel->set_HorizontalOffset(0);
      panel->set_CenterButtonsHorizontal(true);
      panel->set_CenterButtonsVertical(true);
    }
    // Buttons are added in the order of their rows, which is the order they get on the panel.
    for (const Panel_Button_Design& button : Print_Panel_Buttons_Design()) {
      if (button.Panel != design.Panel) continue;
      // A spacer only takes up room, so it has no number, tooltip or picture.
      if (button.Initial_State == Button_Spacer) {
        panel->Add_Button(0, "", {}, {}, {}, {}, Button_Spacer);
      } else {
        panel->Add_Button(button.ID, std::string(button.Tooltip), Print_Icon_Picture(button.Icon),
                          {}, {}, {}, button.Initial_State);
      }
    }
    if (!design.Framed) {
      // Sized to their buttons, the bottom row still ends where the column's bottom is.
      const float bottom = panel->Top() + panel->Height();
      // Autosize may change the height, so the bottom edge was noted before it. If 500 becomes
      // 460, the panel moves down by 40 and ends where it did.
      panel->Autosize();
      panel->Move(panel->Left(), bottom - panel->Height(), panel->Width(), panel->Height());
    }
    // Has to wait until here: the label is placed from the button rectangles and the panel's
    // position, and both are final only after the sizing and the move.
    if (panel == Navigate_zanButtonPanel.get()) Place_Page_Label();
    panel->set_AutoPaint(true);
  }
}

// The page label fills the spacer between Previous and Next.
void Print_Preview_Form::Place_Page_Label() {
  zanButtonPanel& navigate = *Navigate_zanButtonPanel;
  std::int32_t left1 = 0, top1 = 0, right1 = 0, bottom1 = 0;
  std::int32_t left2 = 0, top2 = 0, right2 = 0, bottom2 = 0;
  navigate.Get_Button_Rectangle(1, left1, top1, right1, bottom1);
  navigate.Get_Button_Rectangle(2, left2, top2, right2, bottom2);
  // The gap in pixels within the panel. If the first button ends at 40 and the second starts at
  // 101, the label begins at 41 and is 101 - 41 = 60 wide.
  const std::int32_t x0 = right1 + 1;
  const std::int32_t w = left2 - x0;
  platform::Frame& frame = *Page_of_Pages_Frame;
  frame.set_BorderStyle(0);
  // The pixels are turned into the form's units before the panel's own left edge is added, since
  // the frame is placed on the form and not in the panel.
  frame.Move(navigate.Left() + Pixels_To_Units_X(static_cast<float>(x0)), navigate.Top(),
             Pixels_To_Units_X(static_cast<float>(w)), navigate.Height());
  Page_of_Pages_Label->Move(0, 0, frame.Width(), frame.Height());
  // Brings the frame to the front; it lies over the Navigate panel, which could otherwise hide it.
  frame.ZOrder(0);
}

// Moves the left edges right by the column's growth and takes the same amount off the widths, so
// the right edges stay put. With a growth of 750, a left of 3000 and a width of 9000 become 3750
// and 8250, and both end at 12000.
void Print_Preview_Form::Set_Up_Preview_Area() {
  const auto g = static_cast<float>(column_growth_);
  Preview_Shape->Move(Preview_Shape->Left() + g, Preview_Shape->Top(), Preview_Shape->Width() - g,
                      Preview_Shape->Height());
  Preview_Shape->set_BorderStyle(0);
  zanZoom& view = *Preview_zanZoom;
  view.Move(view.Left() + g, view.Top(), view.Width() - g, view.Height());
  view.set_ZoomViewAction(3);
  view.set_ZoomViewTool(1);
  if (const auto selection = view.zanZoomView_Selection()) selection->set_AllowRotation(false);
  // Zero means no Shift or Ctrl held; Form_KeyUp passes the live key state to the same call.
  view.SetMouseIcon(0);
  zanButtonPanel& strip = *FilmStrip_zanButtonPanel;
  strip.set_AutoPaint(false);
  strip.Move(strip.Left() + g, strip.Top(), strip.Width() - g, strip.Height());
  // Without a drag pointer function the strip is given a null picture.
  Set_Up_Film_Strip(strip, needs_.drag_pointer ? needs_.drag_pointer() : nullptr);
  // Switched off again so that the offsets are set without painting, whatever Set_Up_Film_Strip
  // left it at.
  strip.set_AutoPaint(false);
  strip.set_HorizontalOffset(Print_Film_Strip_Design.Horizontal_Offset);
  strip.set_VerticalOffset(Print_Film_Strip_Design.Vertical_Offset);
  strip.set_AutoPaint(true);
}

void Print_Preview_Form::Form_Resize() {
  // The window sizes itself while its controls are made, before its face is set up.
  if (!face_ready_) return;
  // The callback lists the controls that follow the window's edges. The page label's frame needs
  // the same values as the Navigate panel, or the two would drift apart. The preview view and the
  // film strip have no entry here.
  const bool first = layout_.Resize(*this, [this](std::vector<Anchor_Entry>& entries) {
    Add_Anchor_Control(entries, *Print_zanButtonPanel, 1, 0, 0, 0);
    Add_Anchor_Control(entries, *Navigate_zanButtonPanel, 1, 0, 0, 0);
    Add_Anchor_Control(entries, *Page_of_Pages_Frame, 1, 0, 0, 0);
    Add_Anchor_Control(entries, *Preview_Shape, 0, 0, 1, 1);
  });
  state_.Anchors_Registered = layout_.Placement_Restored();
  // The call that registers the anchors places nothing further, and a minimized window has no
  // useful size to lay out.
  if (first || WindowState() == platform::vbMinimized) return;
  // Refreshing is held back while the controls move, and one refresh at the end draws the page at
  // its final size.
  state_.Preview_Refresh_Enabled = false;
  Place_Preview_Controls();
  state_.Preview_Refresh_Enabled = true;
  Preview_zanZoom->Refresh();
}

// The parameter has no name because this handler never cancels the unload.
void Print_Preview_Form::Form_Unload(bool&) {
  // Runs while the controls still exist, so the closing steps can read them.
  if (On_Unload) On_Unload();
  for (const Menu_Entry_Design& entry : Print_Menu_Entries_Design()) {
    if (entry.Menu != Options_Menu_Name) continue;
    // Only checked entries are stored. An unchecked or absent one is erased, so that an earlier
    // check does not return the next time the window opens.
    if (const platform::Menu* item = Menu_Entry(entry.Menu, entry.Number); item && item->Checked()) {
      state_.Options_Checked[entry.Number] = true;
    } else {
      state_.Options_Checked.erase(entry.Number);
    }
  }
  layout_.Unload(*this);
  state_.Anchors_Registered = false;
  // Controls made for a later load cause resizes again, and these must be ignored until Form_Load
  // has run.
  face_ready_ = false;
}

void Print_Preview_Form::Add_Button(std::int32_t id, std::string_view tooltip,
                                    const Pinned_Bitmap& picture, std::int32_t index) {
  // The button holds the picture's bitmap pinned while it shows it.
  zanButtonPanel& strip = *FilmStrip_zanButtonPanel;
  // The caller's index is a position, which is translated to the strip's own index before the
  // button goes in.
  strip.Add_Button(id, std::string(tooltip), picture.To_Picture(), {}, {}, {}, Button_Up, true,
                   Strip_Index_Of_Position(strip, index));
}

std::int32_t Print_Preview_Form::Get_ID_List(std::vector<std::int32_t>& ids) {
  return FilmStrip_zanButtonPanel->Get_ID_List(ids);
}

void Print_Preview_Form::set_AutoPaint(bool on) { FilmStrip_zanButtonPanel->set_AutoPaint(on); }

void Print_Preview_Form::Clear_Buttons() { FilmStrip_zanButtonPanel->Clear_Buttons(); }

// Zero means no cell is chosen: it is the answer without a selection object and also the number
// ClearSelection leaves.
std::int32_t Print_Preview_Form::SelectionID() {
  const auto selection = Preview_zanZoom->zanZoomView_Selection();
  return selection ? selection->SelectionID() : 0;
}

void Print_Preview_Form::set_SelectionID(std::int32_t id) {
  if (const auto selection = Preview_zanZoom->zanZoomView_Selection()) {
    selection->set_SelectionID(id);
  }
}

void Print_Preview_Form::GetSelectionBoundingBox(float& left, float& top, float& right,
                                                 float& bottom) {
  // Zeroed first, so the caller gets an empty box and not stale values when there is no selection.
  left = top = right = bottom = 0;
  if (const auto selection = Preview_zanZoom->zanZoomView_Selection()) {
    selection->GetSelectionBoundingBox(left, top, right, bottom);
  }
}

// A cleared shape stands for no cell: the selection keeps its number otherwise, and Delete, a
// move or a resize would then reach a cell the person no longer sees chosen, on another page too.
void Print_Preview_Form::ClearSelection(bool suppress_events) {
  if (const auto selection = Preview_zanZoom->zanZoomView_Selection()) {
    selection->ClearSelection(suppress_events);
    selection->set_SelectionID(0);
  }
}

// The handler gets the key code by value, so it can act on a key but can't swallow it by setting
// the code to zero.
void Print_Preview_Form::Form_KeyDown(int& KeyCode, int Shift) {
  if (On_Key_Down) On_Key_Down(KeyCode, Shift);
}

// Releasing Shift or Ctrl shows the view's pointer for the keys still held.
void Print_Preview_Form::Form_KeyUp(int& KeyCode, int Shift) {
  // 16 and 17 are the key codes of Shift and Ctrl. Letting go of Ctrl with Shift still down passes
  // 1, the bit for Shift; with neither down it passes 0.
  if ((KeyCode == 16 || KeyCode == 17) && Preview_zanZoom.loaded()) {
    Preview_zanZoom->SetMouseIcon(static_cast<std::int16_t>(Shift));
  }
}

// Valid only while the controls exist; the reference must not be kept across an unload.
zanZoom_Interface& Print_Preview_Form::View() const { return *Preview_zanZoom; }

void Print_Preview_Form::Design_Size_Label_Click() { Restore_Design_Size(*this); }

void Print_Preview_Form::Show_Modeless() {
  // Comes first because showing loads the form, and the scaled design size to compare with is
  // known only after loading.
  Show();
  Grow_To_Design_Size(*this);
}

// Converts to the form's current scale: with twips at 15 to a pixel, 60 pixels become 900.
float Print_Preview_Form::Pixels_To_Units_X(float pixels) {
  return ScaleX(pixels, platform::vbPixels, ScaleMode());
}

float Print_Preview_Form::Pixels_To_Units_Y(float pixels) {
  return ScaleY(pixels, platform::vbPixels, ScaleMode());
}

}  // namespace korvo
