// The real main window started over a generated folder of pictures (a.jpg and b.jpg unless the
// test names its own), with the program's windows registered as main.cpp registers them and
// saving commands in place: the ground the windows' command tests open their window from,
// through the menus and toolbar as a person does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/commands/korvo_commands.h"
#include "main_window/program/program_windows.h"
#include "main_window/saving/saving_commands.h"
#include "main_window/slides/slide_show.h"
#include "main_window/testing/picture_folder.h"
#include "main_window/tests/korvo_start.h"
#include "platform/forms/menu.h"

namespace korvo::testing {

class Registered_Windows_Test : public KorvoTest {
 protected:
  // Writes `pictures` into `folder_name` under the test's temporary folder (kept in folder_,
  // ending in '/'), starts the program and picks the folder.
  explicit Registered_Windows_Test(const std::string& folder_name,
                                   const std::vector<Test_Picture>& pictures = {{.name = "a.jpg"},
                                                                                {.name = "b.jpg"}}) {
    folder_ = (std::filesystem::path(env().temp_dir()) / folder_name).string() + "/";
    Write_Pictures(folder_, pictures);
    program_ = std::make_unique<Korvo_Program>();
    EXPECT_TRUE(program_->Start("", &commands_)) << program_->Error();
    saving_ = std::make_unique<Saving_Commands>(commands_, form());
    windows_ = std::make_unique<Program_Windows>(commands_, form().Interface());
    Pick_Folder(folder_);
  }
  ~Registered_Windows_Test() override {
    windows_.reset();
    saving_.reset();
    if (program_ && program_->Main_Window() != nullptr) {
      program_->Main_Window()->Set_Commands(nullptr);
      program_->Main_Window()->Set_Describe_Dialog(nullptr);
    }
  }
  Picture_List& list() { return form().List(); }
  // Selects only the picture at `picture` and clicks the menu item, as a person would.
  void Choose(const std::string& array, std::int32_t index, std::int32_t picture = 1) {
    commands_.Select_None();
    list().Set_Index_Selected(picture, true);
    platform::Menu* item = form().Menu_Item(array, index);
    ASSERT_NE(item, nullptr) << array << " " << index;
    item->Click(index);
  }

  std::string folder_;
  Korvo_Commands commands_;
  Slide_Show shows_{commands_};
  std::unique_ptr<Saving_Commands> saving_;
  std::unique_ptr<Program_Windows> windows_;
};

}  // namespace korvo::testing
