// What every toolbar button and menu item of the main window does in the program as main.cpp
// puts it together (the commands with the slide shows, the saving commands and the windows of
// Program_Windows): open a registered window, answer "Feature Not Implemented" because its
// window is not part of the program, or run an operation of its own. Registering a window
// moves its commands' rows from Not_Implemented to Opens (a modeless window) or Asks (a modal
// dialog, which the script cancels).
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/commands/korvo_commands.h"
#include "main_window/saving/saving_commands.h"
#include "main_window/slides/slide_show.h"
#include "main_window/testing/korvo_start.h"
#include "platform/forms/menu.h"
#include "program/program_windows.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;

enum class State {
  Runs,             // an operation of the main window or its commands
  Opens,            // a registered window; window names its activity bit
  Asks,             // a registered modal dialog, cancelled by the script
  Not_Implemented,  // "Feature Not Implemented": its window is not part of the program
};

struct Command {
  std::string array;  // a menu item's array, or "Toolbar" for a button
  std::int32_t index = 0;  // the item's Index or the button's ID
  State state = State::Runs;
  std::int32_t window = 0;  // Opens: the window's activity bit
  bool modal = false;       // Opens: the window is shown modal and closes before the answer
};

std::string Name(const Command& c) { return c.array + " " + std::to_string(c.index); }

constexpr State R = State::Runs;
constexpr State N = State::Not_Implemented;
constexpr State A = State::Asks;
constexpr State O = State::Opens;

// The windows' activity bits.
constexpr std::int32_t Adjust = 2;
constexpr std::int32_t Print = 4;
constexpr std::int32_t Wand = 16;

// Each row as the person meets it with one picture selected. The thumbnails' popup menu acts
// on the selection too. A prepared script's item (Prepared_Script_Menu_Item) always runs.
const std::vector<Command>& Commands() {
  static const std::vector<Command> table = [] {
    std::vector<Command> t = {
        {"Toolbar", 1, R},  {"Toolbar", 2, R},  {"Toolbar", 3, R},  {"Toolbar", 4, R},
        {"Toolbar", 5, R},  {"Toolbar", 6, R},
        {"Toolbar", 7, A},  // copy/rename: the rename dialog
        {"Toolbar", 8, R},  {"Toolbar", 9, R},  {"Toolbar", 10, R},
        {"Toolbar", 11, A},  // rename: the rename dialog
        {"Toolbar", 12, A},  // describe
        {"Toolbar", 13, R}, {"Toolbar", 14, R},
        {"Toolbar", 15, O, 32},  // the Zoom View window
        {"Toolbar", 16, O, 32},  // picture analysis: the Zoom View window
        {"Toolbar", 17, R},
        {"Toolbar", 18, O, Print},  // the print preview
        {"File_Menu_Item", 101, R}, {"File_Menu_Item", 102, R}, {"File_Menu_Item", 103, R},
        {"File_Menu_Item", 104, R},
        {"File_Menu_Item", 201, A},  // copy/rename: the rename dialog
        {"File_Menu_Item", 202, R}, {"File_Menu_Item", 203, R}, {"File_Menu_Item", 204, R},
        {"File_Menu_Item", 205, R}, {"File_Menu_Item", 301, R}, {"File_Menu_Item", 302, R},
        {"File_Menu_Item", 303, R}, {"File_Menu_Item", 304, R}, {"File_Menu_Item", 801, R},
        {"File_Menu_Item", 802, O, Print},  // the print preview
        {"File_Menu_Item", 901, R}, {"File_Menu_Item", 902, R}, {"File_Menu_Item", 903, R},
        {"File_Menu_Item", 999, R},
        // The Zoom View window's functions.
        {"Edit_Menu_Item", 104, O, 32}, {"Edit_Menu_Item", 201, O, 32},
        {"Edit_Menu_Item", 202, O, 32}, {"Edit_Menu_Item", 203, O, 32},
        {"Edit_Menu_Item", 204, O, 32},
        {"Search_Menu_Item", 101, R}, {"Search_Menu_Item", 102, R},
        // The rename-and-describe window: the rename pattern and formula editors, the rename
        // dialog (copy/rename and rename) and the describe dialog.
        {"Rename_Menu_Item", 101, A}, {"Rename_Menu_Item", 102, A},
        {"Rename_Menu_Item", 201, A}, {"Rename_Menu_Item", 202, A},
        {"Rename_Menu_Item", 301, A},
        {"Select_Menu_Item", 101, R}, {"Select_Menu_Item", 102, R}, {"Select_Menu_Item", 103, R},
        {"Rotate_Menu_Item", 101, R}, {"Rotate_Menu_Item", 102, R}, {"Rotate_Menu_Item", 103, R},
        {"Rotate_Menu_Item", 201, O, 32},  // turning by any angle: the Zoom View window
        {"Rotate_Menu_Item", 301, R}, {"Rotate_Menu_Item", 302, R}, {"Rotate_Menu_Item", 401, R},
        {"Rotate_Menu_Item", 402, R},
        {"Script_Menu_Item", 101, R}, {"Script_Menu_Item", 102, R}, {"Script_Menu_Item", 201, R},
        {"Script_Menu_Item", 202, R}, {"Script_Menu_Item", 203, R}, {"Script_Menu_Item", 204, R},
        {"Script_Menu_Item", 205, R}, {"Script_Menu_Item", 301, R}, {"Script_Menu_Item", 401, R},
        {"Script_Menu_Item", 402, R},
        {"Options_Menu_Item", 101, R}, {"Options_Menu_Item", 102, R},
        {"Options_Menu_Item", 201, O, 32},  // the Zoom View window
        {"Options_Menu_Item", 301, R}, {"Options_Menu_Item", 302, R},
        {"Options_Menu_Item", 303, O, 32},  // picture analysis: the Zoom View window
        {"Options_Menu_Item", 401, R}, {"Options_Menu_Item", 501, R},
        {"Options_Menu_Item", 502, R}, {"Options_Menu_Item", 503, R},
        {"Options_Menu_Item", 601, R}, {"Options_Menu_Item", 602, R},
        {"Options_Menu_Item", 603, R},
        // With a selection the colour is picked from a picture in the Zoom View window,
        // shown modal.
        {"Options_Menu_Item", 701, O, 32, true},
        {"Slides_Menu_Item", 101, R}, {"Slides_Menu_Item", 102, R},
        {"Slides_Menu_Item", 103, A},  // slide times: the rename-and-describe window
        {"Slides_Menu_Item", 201, R}, {"Slides_Menu_Item", 202, R}, {"Slides_Menu_Item", 203, R},
        {"Slides_Menu_Item", 204, R}, {"Slides_Menu_Item", 301, R}, {"Slides_Menu_Item", 302, R},
        {"Slides_Menu_Item", 303, R}, {"Slides_Menu_Item", 401, R}, {"Slides_Menu_Item", 402, R},
        {"ThumbnailPopup_Menu_Item", 101, R}, {"ThumbnailPopup_Menu_Item", 102, R},
        {"ThumbnailPopup_Menu_Item", 201, State::Opens, 8},  // the Retouch window
        {"ThumbnailPopup_Menu_Item", 202, O, Adjust},
        {"ThumbnailPopup_Menu_Item", 203, O, Wand},
        {"ThumbnailPopup_Menu_Item", 204, O, 32},  // text: the Zoom View window
        {"ThumbnailPopup_Menu_Item", 301, R},
        {"ThumbnailPopup_Menu_Item", 302, O, 32},  // the Zoom View window
        {"ThumbnailPopup_Menu_Item", 303, R},
    };
    // The Retouch, Adjust and Wand windows' functions.
    for (std::int32_t i = 101; i <= 114; ++i) {
      t.push_back({"Retouch_Menu_Item", i, State::Opens, 8});
    }
    for (std::int32_t i = 101; i <= 108; ++i) t.push_back({"Adjust_Menu_Item", i, O, Adjust});
    for (std::int32_t i = 101; i <= 110; ++i) t.push_back({"Wand_Menu_Item", i, O, Wand});
    return t;
  }();
  return table;
}

// Every item of the menu and its submenus that has no submenu of its own, separators left out.
void Collect_Items(const platform::Menu& menu, std::set<std::pair<std::string, std::int32_t>>& out) {
  for (const auto& item : menu.items()) {
    if (item->Caption() == "-") continue;
    if (item->items().empty()) {
      out.insert({item->Name(), item->Index()});
    } else {
      Collect_Items(*item, out);
    }
  }
}

class CommandTable : public testing::KorvoTest {
 protected:
  CommandTable() {
    const std::string folder = (fs::path(env().temp_dir()) / "table").string() + "/";
    testing::Write_Pictures(folder, {{.name = "a.jpg"}, {.name = "b.jpg"}, {.name = "c.jpg"}});
    program_ = std::make_unique<Korvo_Program>();
    EXPECT_TRUE(program_->Start("", &commands_)) << program_->Error();
    saving_ = std::make_unique<Saving_Commands>(commands_, form());
    windows_ = std::make_unique<Program_Windows>(commands_, form().Interface());
    Pick_Folder(folder);
  }
  ~CommandTable() override {
    windows_.reset();
    saving_.reset();
    if (program_ && program_->Main_Window() != nullptr) {
      program_->Main_Window()->Set_Commands(nullptr);
      program_->Main_Window()->Set_Describe_Dialog(nullptr);
    }
  }
  Picture_List& list() { return form().List(); }
  std::vector<std::int32_t> Selected() {
    return {list().Selected_Indexes.begin() + 1,
            list().Selected_Indexes.begin() + 1 + list().Selected_Count};
  }
  void Run(const Command& c) {
    if (c.array == "Toolbar") {
      form().Toolbar_ButtonPressed(1, 0, 0, c.index);
      return;
    }
    platform::Menu* item = form().Menu_Item(c.array, c.index);
    ASSERT_NE(item, nullptr);
    item->Click(c.index);
  }

  Korvo_Commands commands_;
  Slide_Show shows_{commands_};
  std::unique_ptr<Saving_Commands> saving_;
  std::unique_ptr<Program_Windows> windows_;
};

TEST_F(CommandTable, ListsEveryToolbarButtonAndMenuItemOnce) {
  std::set<std::pair<std::string, std::int32_t>> listed;
  for (const Command& c : Commands()) {
    EXPECT_TRUE(listed.insert({c.array, c.index}).second) << Name(c) << " listed twice";
  }
  std::set<std::pair<std::string, std::int32_t>> present;
  for (const auto& menu : form().menus()) Collect_Items(*menu, present);
  for (std::int32_t id = 1; id <= 40; ++id) {
    if (!form().Korvo_zanButtonPanel->Tooltip(id).empty()) present.insert({"Toolbar", id});
  }
  std::erase_if(present, [](const auto& item) { return item.first == "Prepared_Script_Menu_Item"; });
  EXPECT_EQ(listed, present);
}

TEST_F(CommandTable, EachCommandOpensItsWindowOrAnswersFeatureNotImplemented) {
  ASSERT_EQ(list().Picture_Count, 3);
  for (const Command& c : Commands()) {
    if (c.state == State::Runs) continue;
    SCOPED_TRACE(Name(c));
    commands_.Select_None();
    list().Set_Index_Selected(2, true);
    const std::size_t shown = script().prompts().size();
    if (c.state == State::Not_Implemented) {
      script().expect_msgbox("Feature Not Implemented", platform::vbOK);
      Run(c);
      ASSERT_EQ(script().prompts().size(), shown + 1);
      EXPECT_EQ(script().prompts().back().text, "Feature Not Implemented");
    } else if (c.state == State::Asks) {
      bool asked = false;
      script().on_modal<platform::Form>([&](platform::Form& dialog) {
        asked = true;
        dialog.Hide();
      });
      Run(c);
      EXPECT_TRUE(asked) << "the dialog is shown";
      EXPECT_EQ(script().prompts().size(), shown) << "no Feature Not Implemented";
    } else if (c.modal) {
      bool opened = false;
      script().on_modal<platform::Form>([&](platform::Form& window) {
        opened = (list().Active_Form_Bits & c.window) != 0;
        window.Unload();
      });
      Run(c);
      EXPECT_TRUE(opened) << "the window was open";
      EXPECT_EQ(list().Active_Form_Bits & c.window, 0);
    } else {
      Run(c);
      EXPECT_EQ(script().prompts().size(), shown) << "no Feature Not Implemented";
      EXPECT_NE(list().Active_Form_Bits & c.window, 0) << "the window is open";
      EXPECT_FALSE(commands_.Editing_Windows_Refuse_Close());
    }
    EXPECT_EQ(list().Picture_Count, 3);
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{2}));
  }
}

}  // namespace
}  // namespace korvo
