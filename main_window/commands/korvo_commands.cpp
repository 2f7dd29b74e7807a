// Registration, the toolbar dispatch, the dispatch of the menu bar to its menus and the
// enabling rules of the menu items.
#include "main_window/commands/korvo_commands.h"

#include "foundation/numbers.h"
#include "main_window/commands/folder_commands.h"
#include "main_window/commands/searches.h"
#include "main_window/file_chooser/explorer_form.h"

namespace korvo {

// No window is attached yet, so registering must not use form_; the actions run later, from
// Menu_Click and Toolbar_Button.
Korvo_Commands::Korvo_Commands() {
  Register_File_Commands();
  Register_Folder_Commands();
}
// Defined here because the header only declares Folder_Commands and Korvo_Searches, and a
// unique_ptr needs the complete type to delete its object.
Korvo_Commands::~Korvo_Commands() = default;

void Korvo_Commands::Set_Rename_Describe(Rename_Describe_Window* window) {
  windows_.Rename_Describe = window;
  if (form_ != nullptr) form_->Set_Describe_Dialog(window);
}

void Korvo_Commands::Attach(Korvo_Form& form) {
  form_ = &form;
  // The folder commands act on the window they were made for.
  folders_.reset();
  searches_.reset();
  if (slide_shows_ != nullptr) slide_shows_->Attach(form);
}

// Together with Attach this lets the two calls come in either order: whichever is second attaches
// the shows to the window. The pointer is not owned, so the shows must outlive their registration.
void Korvo_Commands::Set_Slide_Shows(Korvo_Form_Commands* shows) {
  slide_shows_ = shows;
  if (slide_shows_ != nullptr && form_ != nullptr) slide_shows_->Attach(*form_);
}

void Korvo_Commands::Open_Slide_Show(const std::string& path, bool append) {
  if (slide_shows_ != nullptr) slide_shows_->Open_Slide_Show(path, append);
}

void Korvo_Commands::Start_Slide_Show(bool play) {
  if (slide_shows_ != nullptr) slide_shows_->Start_Slide_Show(play);
}

void Korvo_Commands::Stop_Slide_Show() {
  if (slide_shows_ != nullptr) slide_shows_->Stop_Slide_Show();
}

// Without registered shows the window's calls do nothing, the count is 0 and no modifications are
// reported as kept.
std::int32_t Korvo_Commands::Show_Slide_Count() {
  return slide_shows_ != nullptr ? slide_shows_->Show_Slide_Count() : 0;
}

bool Korvo_Commands::Slide_Show_Keep_Modifications() {
  return slide_shows_ != nullptr && slide_shows_->Slide_Show_Keep_Modifications();
}

// True means that a window refused. The first refusal ends the round: if Retouch refuses,
// Zoom_View and Adjust have already agreed to close, while Wand and Print_Preview are not asked.
// Unregistered windows are skipped.
bool Korvo_Commands::Editing_Windows_Refuse_Close() {
  Closing_Window* const in_order[] = {windows_.Zoom_View, windows_.Adjust, windows_.Retouch,
                                      windows_.Wand, windows_.Print_Preview};
  for (Closing_Window* window : in_order) {
    if (window != nullptr && !window->Close_Window()) return true;
  }
  return false;
}

// A second registration for the same array and index replaces the first. Menu_Click looks here
// before its own branches, so a registered action also takes the place of a built-in one.
void Korvo_Commands::Register_Menu_Action(const std::string& array, std::int32_t index,
                                          std::function<void()> action) {
  menu_actions_[{array, index}] = std::move(action);
}

void Korvo_Commands::Register_Toolbar_Action(std::int32_t id,
                                             std::function<void(int, int)> action) {
  toolbar_actions_[id] = std::move(action);
}

void Korvo_Commands::Toolbar_Button(std::int32_t button, std::int32_t shift, std::int32_t id) {
  if (form_ == nullptr) return;
  Picture_List& list = form_->List();
  // Only Stop may reach a running pick; the window runs Stop, Pick and Pick/Append itself.
  if (list.Loop_Running()) return;
  // Only bit 1 counts: a shift of 3 is held, a shift of 2 is not.
  const bool shift_held = (shift & 1) != 0;
  switch (id) {
    case 3:
      if (shift_held) {
        list.Discard_All_Pictures();
        return;
      }
      // Without Shift, button 3 goes on to its registered action.
      break;
    case 12:
      Describe_Selected_Pictures();
      return;
    case 15:
      // Another mouse button does nothing here, and does not reach the registered actions either.
      if (button == 1) Open_Zoom_View();
      return;
    case 16:
      if (button == 1) Open_Analysis();
      return;
    case 18:
      Open_Print_Preview();
      return;
    default:
      break;
  }
  const auto action = toolbar_actions_.find(id);
  if (action != toolbar_actions_.end()) {
    // Without an action, ids 3 to 18 answer with the message, while an id outside that range, such
    // as 2 or 19, is ignored silently.
    action->second(button, shift);
  } else if (id >= 3 && id <= 18) {
    Feature_Not_Implemented();
  }
}

void Korvo_Commands::Menu_Click(const std::string& array, std::int32_t index) {
  if (form_ == nullptr) return;
  // A command from inside a pick would change the records the pick is filling.
  if (form_->List().Loop_Running()) return;
  // This comes after the loop check because it already changes what the window shows, which an
  // ignored command must not do.
  form_->Return_To_Thumbnails();
  const auto action = menu_actions_.find({array, index});
  if (action != menu_actions_.end()) {
    action->second();
    return;
  }
  // Stays false for an array without a branch below, such as Slides_Menu_Item; its items work only
  // through registered actions and otherwise end in the message.
  bool done = false;
  if (array == "File_Menu_Item") {
    done = File_Menu(index);
  } else if (array == "Edit_Menu_Item" || array == "Retouch_Menu_Item" ||
             array == "Adjust_Menu_Item" || array == "Wand_Menu_Item") {
    // The Edit menu and its submenus ignore an item without an operation.
    Edit_Menu(array, index);
    return;
  } else if (array == "Rename_Menu_Item") {
    done = Rename_Menu(index);
  } else if (array == "Select_Menu_Item") {
    done = true;
    if (index == 101) {
      Select_None();
    } else if (index == 102) {
      Select_All();
    } else if (index == 103) {
      Invert_Selection();
    } else {
      done = false;
    }
  } else if (array == "Rotate_Menu_Item") {
    // Only item 201 is built in; the other rotate items depend on registered actions.
    done = index == 201;
    if (done) Open_Rotate_Arbitrarily();
  } else if (array == "Script_Menu_Item") {
    done = Script_Menu(index);
  } else if (array == "Prepared_Script_Menu_Item") {
    Prepared_Script_Click(index);
    return;
  } else if (array == "Options_Menu_Item") {
    done = Options_Menu(index);
  }
  if (!done) Feature_Not_Implemented();
}

// An item the form does not have is passed over. form_ itself is not checked, so the caller must
// have done that.
void Korvo_Commands::Set_Item_Enabled(const char* array, std::int32_t index, bool enabled) {
  if (platform::Menu* item = form_->Menu_Item(array, index)) item->set_Enabled(enabled);
}

void Korvo_Commands::Update_Menu_States() {
  if (form_ == nullptr) return;
  const Picture_List& list = form_->List();
  const bool selected = list.Selected_Count > 0;
  for (std::int32_t index : {101, 102, 103, 104, 202, 203, 204}) {
    Set_Item_Enabled("Edit_Menu_Item", index, selected);
  }
  // This item depends on there being pictures at all, so it stays enabled when none is selected.
  Set_Item_Enabled("Edit_Menu_Item", 201, list.Picture_Count > 0);
  for (std::int32_t index : {201, 202, 301}) Set_Item_Enabled("Rename_Menu_Item", index, selected);
  for (std::int32_t index : {101, 102, 103, 201, 301, 302, 401}) {
    Set_Item_Enabled("Rotate_Menu_Item", index, selected);
  }
  for (std::int32_t index : {101, 201, 301, 401}) {
    Set_Item_Enabled("Script_Menu_Item", index, selected);
  }
  // These two need more than a selection: with two pictures selected but no copied script items,
  // 202 stays disabled, and 204 does so while the prepared script index is below 1.
  Set_Item_Enabled("Script_Menu_Item", 202, selected && list.Copied_Script_Item_Count > 0);
  Set_Item_Enabled("Script_Menu_Item", 204, selected && list.Prepared_Script_Index >= 1);
  for (std::int32_t index : {502, 601, 602, 603}) {
    Set_Item_Enabled("Options_Menu_Item", index, selected);
  }
  for (std::int32_t index : {202, 204}) Set_Item_Enabled("Slides_Menu_Item", index, selected);
}

// The first call needs an attached window, since form_ is used unchecked. Later calls return the
// same chooser.
zanExplorer_Form& Korvo_Commands::Chooser() {
  if (!chooser_) chooser_ = platform::New<zanExplorer_Form>(form_->Interface());
  return *chooser_;
}

}  // namespace korvo
