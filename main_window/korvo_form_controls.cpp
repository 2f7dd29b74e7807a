// The main window's controls and menus as its design holds them, and the events that connect
// them to the window's procedures.
#include <algorithm>
#include <cmath>

#include "foundation/windows/entry_fields.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/korvo_help.h"
#include "main_window/korvo_form.h"
#include "main_window/main_icons.h"
#include "main_window/thumbnail_drag.h"
#include "platform/forms/application.h"
#include "platform/forms/user_control.h"

namespace korvo {

namespace {

using platform::Ctl;

// 0xC0 is 192 in each of the three colour bytes, so the blue-green-red byte order of an OLE_COLOR
// makes no difference here.
constexpr platform::OLE_COLOR Grey_192 = 0xC0C0C0;

// One line of a menu table. The hundreds of the index give the item's group and the rest its place
// in that group, so 203 is the third item of group 2.
struct Menu_Entry {
  int index;
  // Holds a pointer and no copy, so the text must outlive the table. The string literals used
  // below last for the whole run.
  const char* caption;
};

// A menu array: the items in order, with a separator (indexed by the group's hundred) before
// each item that starts a new group of hundreds.
void Add_Items(platform::Menu& menu, const std::string& array,
               std::initializer_list<Menu_Entry> items) {
  // -1 means no item has been added yet, which keeps a separator from appearing above the first
  // item. It relies on indexes not being negative.
  int group = -1;
  for (const Menu_Entry& item : items) {
    // Integer division finds the group: after 104 (group 1), item 201 gives 2, so a separator with
    // index 200 goes in first. A skipped group makes no extra line: 304 followed by 801 adds the
    // single separator 800. Keep a group's items together and give no item a round hundred, or
    // indexes will clash with those of separators.
    if (group >= 0 && item.index / 100 != group) {
      menu.add(array, "-", item.index / 100 * 100);
    }
    group = item.index / 100;
    menu.add(array, item.caption, item.index);
  }
}

}  // namespace

// The order matters. The window gets its size before the toolbar, panes and status bar are laid
// out, because they read ScaleWidth and ScaleHeight. Connect_Events comes last, since it walks the
// finished menus and dereferences the controls made by the steps before it.
void Korvo_Form::create_controls() {
  set_Caption(Return_Program_Title());
  set_BorderStyle(platform::vbSizable);
  Create_Menus();
  // The design: a window of 800 x 600 pixels.
  const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
  const float tppy = static_cast<float>(platform::Screen::TwipsPerPixelY());
  // Move takes twips, so pixels are multiplied by the twips per pixel of each axis: at 15 twips
  // per pixel this is 12000 x 9000. Left and Top are passed back unchanged, so the window stays
  // where it is.
  Move(Left(), Top(), 800 * tpp, 600 * tppy);
  Create_Toolbar();
  Create_Panes();
  Create_Status_Bar();
  Create_Views();
  Connect_Events();
}

// Builds the menus from tables. An item's array name and index are what Connect_Events later
// passes to the commands, so changing either one here changes which command a click asks for,
// while a caption can change freely.
void Korvo_Form::Create_Menus() {
  platform::Menu& file = add_menu("File_Menu", "File");
  Add_Items(file, "File_Menu_Item",
            {{101, "Pick Selected"}, {102, "Pick/Append Selected"}, {103, "Discard Selected"},
             {104, "Discard All"}, {201, "Copy/Rename Selected to Folder..."},
             {202, "Copy Selected to Folder"}, {203, "Move Selected to Folder"},
             {204, "Delete Selected from Folder"}, {205, "Save Selected As..."},
             {301, "New Folder..."}, {302, "Rename Folder..."}, {303, "Copy Folders..."},
             {304, "Refresh Folders/Files"}, {801, "Print Setup..."}, {802, "Preview/Print..."},
             {901, "Open Configuration File..."}, {902, "Save Configuration File..."},
             {903, "Save Configuration On Exit"}, {999, "Exit"}});

  platform::Menu& edit = add_menu("Edit_Menu", "Edit");
  Add_Items(edit, "Edit_Menu_Item",
            {{101, "Retouch Selected"}, {102, "Adjust Selected"}, {103, "Wand Selected"},
             {104, "Text Selected..."}, {201, "Analyze..."},
             {202, "Rotate Selected Arbitrarily..."}, {203, "Perspective Correct Selected..."},
             {204, "Color Correct Selected..."}});
  // Hangs a submenu below an item of the Edit menu. That item must already have been added,
  // because the lookup's result is dereferenced at once. Use a single array name for a submenu:
  // Connect_Events takes the name from its first item and connects no other.
  Add_Items(*edit.item("Edit_Menu_Item", 101), "Retouch_Menu_Item",
            {{101, "Retouch..."}, {102, "Clone..."}, {103, "Stamp..."}, {104, "Redeye..."},
             {105, "Blemish..."}, {106, "Noise Reduce..."}, {107, "Contrast..."},
             {108, "Saturation..."}, {109, "Color Shift..."}, {110, "Color Mix..."},
             {111, "Burn..."}, {112, "Dodge..."}, {113, "Blur..."}, {114, "Sharpen..."}});
  Add_Items(*edit.item("Edit_Menu_Item", 102), "Adjust_Menu_Item",
            {{101, "Contrast Optimize..."}, {102, "Gamma..."}, {103, "Crop..."},
             {104, "Scale..."}, {105, "Saturation..."}, {106, "Color Balance..."},
             {107, "Blur..."}, {108, "Sharpen..."}});
  Add_Items(*edit.item("Edit_Menu_Item", 103), "Wand_Menu_Item",
            {{101, "Masked Paint..."}, {102, "Contrast..."}, {103, "Saturation..."},
             {104, "Color Shift..."}, {105, "Noise Reduce..."}, {106, "Color Mix..."},
             {107, "Burn..."}, {108, "Dodge..."}, {109, "Blur..."}, {110, "Sharpen..."}});

  Add_Items(add_menu("Search_Menu", "Search"), "Search_Menu_Item",
            {{101, "File Names Like (subdirectories)..."},
             {102, "Descriptions Like (subdirectories)..."}});
  Add_Items(add_menu("Rename_Menu", "Rename"), "Rename_Menu_Item",
            {{101, "Define Rename Pattern..."}, {102, "Define Rename Formula..."},
             {201, "Copy/Rename Selected..."}, {202, "Rename Selected..."},
             {301, "Describe Selected..."}});
  Add_Items(add_menu("Select_Menu", "Select"), "Select_Menu_Item",
            {{101, "Select None"}, {102, "Select All"}, {103, "Invert Selection"}});
  // The bytes C2 B0 are the degree sign in UTF-8. The space after them also ends the hex escape; a
  // letter from A to F directly behind it would be read as part of the number.
  Add_Items(add_menu("Rotate_Menu", "Rotate"), "Rotate_Menu_Item",
            {{101, "Rotate Selected 90\xC2\xB0 Clockwise"},
             {102, "Rotate Selected 90\xC2\xB0 Counterclockwise"},
             {103, "Rotate Selected 180\xC2\xB0"}, {201, "Rotate Selected Arbitrarily..."},
             {301, "Flip Selected Horizontal"}, {302, "Flip Selected Vertical"},
             {401, "Save Selected Rotations/Flips"}, {402, "Save All Rotations/Flips"}});
  platform::Menu& script = add_menu("Script_Menu", "Script");
  Add_Items(script, "Script_Menu_Item",
            {{101, "Clear Selected Scripts"}, {102, "Clear All Scripts"},
             {201, "Copy Selected Script"}, {202, "Paste Copied Script Into Selected"},
             {203, "Paste Copied Script Into All"}, {204, "Paste Prepared Script Into Selected"},
             {205, "Paste Prepared Script Into All"},
             {301, "Delete Script Items From Selected..."}, {401, "Save Selected Scripts"},
             {402, "Save All Scripts"}});
  // The four paste items start disabled. The loop looks up each index from 202 to 205 and
  // dereferences the result, so the table above must keep all four.
  for (int index = 202; index <= 205; ++index) {
    script.item("Script_Menu_Item", index)->set_Enabled(false);
  }
  Add_Items(add_menu("Options_Menu", "Options"), "Options_Menu_Item",
            {{101, "Rotate Blowup 90\xC2\xB0 Clockwise"},
             {102, "Rotate Blowup 90\xC2\xB0 Counterclockwise"}, {201, "Zoom View"},
             {301, "Camera Information..."}, {302, "Picture Histogram..."},
             {303, "Picture Analysis..."}, {401, "Thumbnail List..."},
             {501, "Save Clipboard Image To File..."},
             {502, "Convert Grayscale Image To RGB File..."},
             {503, "Create Empty Image File..."}, {601, "Load Snapshots Of Selected"},
             {602, "Save Selected As Snapshots"}, {603, "Restore From Selected Snapshot"},
             {701, "Set Background Color..."}});
  platform::Menu& slides = add_menu("Slides_Menu", "Slides");
  Add_Items(slides, "Slides_Menu_Item",
            {{101, "Open Slide Show..."}, {102, "Append Slide Show..."},
             {103, "Set Slide Times..."}, {201, "Save Slide Show (all)..."},
             {202, "Save Slide Show (selected)..."}, {203, "Copy Slide Show (all)..."},
             {204, "Copy Slide Show (selected)..."}, {301, "Display Interval..."},
             {302, "Display Full Window"}, {303, "Continuous Display"},
             {401, "Start Slide Show"}, {402, "Stop Slide Show"}});
  // The full window display starts out ticked.
  slides.item("Slides_Menu_Item", 302)->set_Checked(true);
  // The popup is made with add_menu like the others, so it also turns up in menus(), and
  // Connect_Events has to pick it out by this name.
  platform::Menu& popup = add_menu("ThumbnailPopup_Menu", "ThumbnailPopup");
  popup.set_Visible(false);  // shown only as the thumbnails' popup
  Add_Items(popup, "ThumbnailPopup_Menu_Item",
            {{101, "Discard"}, {102, "Delete"}, {201, "Retouch..."}, {202, "Adjust..."},
             {203, "Wand..."}, {204, "Text..."}, {301, "Camera Information..."},
             {302, "Zoom View..."}, {303, "Histogram..."}});
}

void Korvo_Form::Create_Toolbar() {
  const float width = ScaleWidth();
  Korvo_zanButtonPanel =
      platform::add_user_control<zanButtonPanel>(*this, *this, "Korvo_zanButtonPanel", {});
  // The height is a fixed number of twips, not scaled by the pixel size: 630 is 42 pixels at 15
  // twips per pixel. Create_Panes starts its panes at the same 630, so change both together.
  Korvo_zanButtonPanel->Move(0, 0, width, 630);
  // The progress label and both shapes are children of this frame, so hiding or showing the frame
  // does the same to them. None of them gets a position here.
  Pick_Progress_Frame = add<platform::Frame>(*this, "Pick_Progress_Frame");
  Pick_Progress_Frame->set_Caption("");
  Pick_Progress_Frame->set_Visible(false);
  Pick_Progress_Label = add<platform::Label>(*Pick_Progress_Frame, "Pick_Progress_Label");
  Pick_Progress_Label->set_BackStyle(0);
  Pick_Shape = add<platform::Shape>(*Pick_Progress_Frame, "Pick_Shape");
  Pick_Count_Shape = add<platform::Shape>(*Pick_Progress_Frame, "Pick_Count_Shape");
  Pick_Count_Shape->set_FillStyle(0);
  // An OLE_COLOR holds blue in its high byte, so 0x800000 is blue 128 with no green or red.
  Pick_Count_Shape->set_FillColor(0x800000);  // dark blue
  Pick_Count_Shape->set_BorderStyle(0);
  Pick_Count_Shape->set_BackStyle(1);
  Pick_Count_Shape->set_BackColor(0x800000);
}

// Places the two outer parts, the picture frame and the scroll bar beside it. The controls inside
// the frame are created without a position.
void Korvo_Form::Create_Panes() {
  const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
  const float width = ScaleWidth(), height = ScaleHeight();
  // The status height of 21 pixels must agree with Create_Status_Bar, or the panes would overlap
  // the bar or leave a gap above it.
  const float toolbar = 630, status = 21 * tpp, bar = 17 * tpp;
  Picture_Frame = add<platform::Frame>(*this, "Picture_Frame");
  Picture_Frame->set_Caption("");
  // The frame and the scroll bar share one top and height and together fill the width. With a
  // client height of 9000 twips at 15 twips per pixel, the height is 9000 - 630 - 315 = 8055.
  Picture_Frame->Move(0, toolbar, width - bar, height - toolbar - status);
  Thumbnail_VScroll = add<platform::VScrollBar>(*this, "Thumbnail_VScroll");
  Thumbnail_VScroll->Move(width - bar, toolbar, bar, height - toolbar - status);
  File_Frame = add<platform::Frame>(*Picture_Frame, "File_Frame");
  File_Frame->set_Caption("");
  Picture_Path_ZAN_DirTree = add<platform::PictureBox>(*File_Frame, "Picture_Path_ZAN_DirTree");
  Picture_Path_ZAN_DirTree->set_BorderStyle(0);
  Picture_Path_zanGrid =
      platform::add_user_control<zanGrid>(*this, *File_Frame, "Picture_Path_zanGrid", {});
  File_zanSplit = platform::add_user_control<zanSplit>(*this, *File_Frame, "File_zanSplit", {});
  File_zanSplit->set_Orientation(0);
  Thumbnail_Picture = add<platform::PictureBox>(*Picture_Frame, "Thumbnail_Picture");
  Thumbnail_Picture->set_BorderStyle(0);
  Thumbnail_Picture->set_BackColor(Grey_192);
  Thumbnail_Picture->set_AutoRedraw(true);
  Picture_zanSplit =
      platform::add_user_control<zanSplit>(*this, *Picture_Frame, "Picture_zanSplit", {});
  Picture_zanSplit->set_Orientation(1);
  // A sibling of the thumbnail picture in the same frame, not its child, so its visibility is
  // switched separately; the Paint handler in Connect_Events hides it.
  Splash_Label = add<platform::Label>(*Picture_Frame, "Splash_Label");
  Splash_Label->set_Alignment(platform::vbCenter);
  Splash_Label->set_Visible(false);
}

// Lays the bar along the bottom edge, with the Help button taking a fixed 60 pixels at the right
// and the status frame the rest.
void Korvo_Form::Create_Status_Bar() {
  const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
  const float width = ScaleWidth(), height = ScaleHeight();
  const float status = 21 * tpp, help = 60 * tpp;
  Status_Frame = add<platform::Frame>(*this, "Status_Frame");
  Status_Frame->set_Caption("");
  Status_Frame->Move(0, height - status, width - help, status);
  Help_Command = add<platform::CommandButton>(*this, "Help_Command");
  Help_Command->set_Caption("Help");
  Help_Command->Move(width - help, height - status, help, status);
  File_Status_Frame = add<platform::Frame>(*Status_Frame, "File_Status_Frame");
  File_Status_Frame->set_Caption("");
  // Positions are relative to Status_Frame. With a client width of 12000 twips and a Help button
  // of 900, the frame is 11100 wide: 3330 go to the file part and 7770 to the picture part.
  File_Status_Frame->Move(0, 0, (width - help) * 0.3f, status);
  Picture_Path_Pattern_Text =
      add<platform::TextBox>(*File_Status_Frame, "Picture_Path_Pattern_Text");
  Picture_Path_Pattern_Text->set_ToolTipText("File type pattern");
  File_Status_zanSplit =
      platform::add_user_control<zanSplit>(*this, *File_Status_Frame, "File_Status_zanSplit", {});
  File_Status_Label = add<platform::Label>(*File_Status_Frame, "File_Status_Label");
  File_Status_Label->set_BorderStyle(1);
  Picture_Status_Frame = add<platform::Frame>(*Status_Frame, "Picture_Status_Frame");
  Picture_Status_Frame->set_Caption("");
  // Starts where the file part ends. The two shares, 0.3 and 0.7, must add up to 1 to fill the
  // status frame.
  Picture_Status_Frame->Move((width - help) * 0.3f, 0, (width - help) * 0.7f, status);
  Picture_Status_zanSplit = platform::add_user_control<zanSplit>(
      *this, *Picture_Status_Frame, "Picture_Status_zanSplit", {});
  Picture_Status_Label = add<platform::Label>(*Picture_Status_Frame, "Picture_Status_Label");
  Picture_Status_Label->set_BorderStyle(1);
  Current_Picture_Label = add<platform::Label>(*Picture_Status_Frame, "Current_Picture_Label");
  Current_Picture_Label->set_BorderStyle(1);
  // The loop borrows plain pointers; the members keep ownership of the splits.
  for (zanSplit* split : {File_Status_zanSplit.get(), Picture_Status_zanSplit.get()}) {
    split->set_Orientation(1);
  }
}

// These controls sit directly on the form, outside Picture_Frame, so their positions are in the
// form's coordinates. The blowup, the list grid and the drag label start hidden.
void Korvo_Form::Create_Views() {
  Magnify_Picture = add<platform::PictureBox>(*this, "Magnify_Picture");
  Magnify_Picture->set_BorderStyle(0);
  Magnify_Picture->set_BackColor(Grey_192);
  Magnify_Picture->set_AutoRedraw(true);
  Magnify_Picture->set_Visible(false);
  Picture_List_zanGrid =
      platform::add_user_control<zanGrid>(*this, *this, "Picture_List_zanGrid", {});
  Picture_List_zanGrid->set_Visible(false);
  Drag_Label = add<platform::Label>(*this, "Drag_Label");
  Drag_Label->set_Visible(false);
  // With no caption and a transparent background, this label is an unseen click area of 8 x 8
  // pixels in the top right corner.
  Design_Size_Label = add<platform::Label>(*this, "Design_Size_Label");
  Design_Size_Label->set_Caption("");
  Design_Size_Label->set_BackStyle(0);
  const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
  Design_Size_Label->Move(ScaleWidth() - 8 * tpp, 0, 8 * tpp, 8 * tpp);
}

// Must run after all controls and menus exist. The handlers capture the form itself, so it has to
// outlive any event they can receive. commands_ is read when a menu handler or the histogram click
// runs, not while connecting, so it must be set before the first such event.
void Korvo_Form::Connect_Events() {
  // Every item of the menu bar reaches the commands by its array and Index; the prepared
  // scripts' items are loaded later and reach them too.
  for (const auto& menu : menus()) {
    // The popup has one array and its own command procedure, which needs the index alone. The
    // continue keeps its items from being connected to Menu_Click as well.
    if (menu->Name() == "ThumbnailPopup_Menu") {
      menu->on_items("ThumbnailPopup_Menu_Item",
                     [this](int index) { commands_->Thumbnail_Popup_Click(index); });
      continue;
    }
    // Collects the different array names of the menu's top level. Items and separators of one
    // array share a name, so without the search the same array would be connected once per item.
    std::vector<std::string> arrays;
    for (const auto& item : menu->items()) {
      if (std::find(arrays.begin(), arrays.end(), item->Name()) == arrays.end()) {
        arrays.push_back(item->Name());
      }
      // The submenu is connected on its parent item under the name of its first entry. The name is
      // captured by value because the local string is gone by the time of a click.
      if (!item->items().empty()) {
        const std::string sub = item->items().front()->Name();
        item->on_items(sub, [this, sub](int index) { commands_->Menu_Click(sub, index); });
      }
    }
    // The prepared scripts have no items yet, so the walk above cannot find their array and its
    // name is added by hand.
    if (menu->Name() == "Script_Menu") arrays.push_back("Prepared_Script_Menu_Item");
    for (const std::string& array : arrays) {
      // The name travels with the index because indexes repeat between arrays: 103 is Wand
      // Selected in Edit_Menu_Item but Stamp in Retouch_Menu_Item.
      menu->on_items(array, [this, array](int index) { commands_->Menu_Click(array, index); });
    }
  }
  // The view must be made first, since the mouse and drag objects below are given a reference to
  // it. All three work on the same list_.
  view_ = std::make_unique<Thumbnail_View>(*Thumbnail_Picture, *Thumbnail_VScroll, list_);
  view_->Show_Splash = [this] { Set_Splash_Text(); };
  mouse_ = std::make_unique<Thumbnail_Mouse>(*Thumbnail_Picture, *view_, list_, *this);
  drag_ = std::make_unique<Thumbnail_Drag>(
      Thumbnail_Drag_Parts{*Thumbnail_Picture, *Splash_Label, *Picture_Frame, *File_Frame,
                           *Drag_Label, *Picture_Path_zanGrid, Current_Picture},
      *view_, list_, *this);
  // After the view's own work: the splash text shows only where no thumbnails are, centred.
  Thumbnail_Picture->Resize.connect([this] { Place_Splash_Label(); });
  // Painting a visible thumbnail picture hides the splash text. While the picture is hidden, the
  // label is left as it is.
  Thumbnail_Picture->Paint.connect([this] {
    if (Thumbnail_Picture->Visible()) Splash_Label->set_Visible(false);
  });
  Korvo_zanButtonPanel->ButtonPressed.connect(
      [this](int button, int shift, std::int32_t state, std::int32_t id) {
        Toolbar_ButtonPressed(button, shift, state, id);
      });
  // This split resizes the area holding the file panes, so the inner split is refreshed before the
  // blowup and the status bar are arranged.
  Picture_zanSplit->AfterSplit.connect([this] {
    File_zanSplit->Refresh();
    Arrange_Blowup(false);
    Arrange_Status_Bar();
  });
  // Moving the inner split leaves the status bar alone, so only the blowup is arranged again.
  File_zanSplit->AfterSplit.connect([this] { Arrange_Blowup(false); });
  // Focus goes back to the thumbnails before the help opens, so the button does not keep it.
  Help_Command->Click.connect([this] {
    Focus_Thumbnails();
    Show_Help_Topic(1000);
  });
  Magnify_Picture->Paint.connect([this] { Draw_Blowup(); });
  // Button 1 is the left and 2 the right one; other buttons do nothing.
  Magnify_Picture->MouseDown.connect([this](int button, int, float x, float y) {
    if (button == 1) {
      Arrange_Blowup(true);
      Update_Picture_Status();
    } else if (button == 2) {
      // The event gives x and y relative to the blowup, and adding its Left and Top turns them
      // into form coordinates: x 200 in a blowup at 3000 becomes 3200.
      commands_->Show_Quick_Histogram(Current_Picture, Magnify_Picture->Left() + x,
                                      Magnify_Picture->Top() + y);
    }
  });
  Picture_Status_Label->Click.connect([this] {
    Show_Blowup(true);
    Draw_Blowup();
  });
  File_Status_Label->Click.connect([this] { Show_Blowup(false); });
  Current_Picture_Label->Click.connect([this] { Show_Picture_List_Grid(); });
  Picture_List_zanGrid->MouseUp.connect(
      [this](int&, int&, float&, float&) { Leave_Picture_List_Grid(); });
  // Records the change and does nothing more; the flag is not cleared in this function. Leaving
  // the grid is left to MouseUp above.
  Picture_List_zanGrid->SelChange.connect([this] { List_Grid_Selection_Changed = true; });
  // 13 is the Enter key. The key code arrives by reference and is passed on unchanged.
  Picture_Path_Pattern_Text->KeyPress.connect([this](int& ascii) {
    if (ascii == 13) Apply_File_Pattern();
  });
  Picture_Path_Pattern_Text->GotFocus.connect([this] {
    Show_Blowup(false);
    Set_Entry_Color(*Picture_Path_Pattern_Text, 1);
  });
  // Leaving the box applies the pattern too, so pressing Enter and then leaving runs
  // Apply_File_Pattern twice for the same text. The colour call undoes the one made in GotFocus,
  // so keep the two as a pair.
  Picture_Path_Pattern_Text->LostFocus.connect([this] {
    Apply_File_Pattern();
    Set_Entry_Color(*Picture_Path_Pattern_Text, 0);
  });
  Design_Size_Label->Click.connect([this] { Design_Size_Label_Click(); });
}

}  // namespace korvo
