// The program's windows registered as main.cpp registers them, for the windows' command and
// saving tests: With_Registered_Windows adds them to a fixture that starts the program its own
// way (offscreen or on a real X server, over its own pictures), and Registered_Windows_Test is
// the real main window started over a generated folder of pictures (a.jpg and b.jpg unless the
// test names its own) with saving commands in place and the windows registered: the ground the
// windows' command tests open their window from, through the menus and toolbar as a person does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/commands/korvo_commands.h"
#include "main_window/saving/testing/saving_fixture.h"
#include "main_window/slides/slide_show.h"
#include "main_window/testing/picture_folder.h"
#include "platform/forms/menu.h"
#include "program/program_windows.h"

namespace korvo::testing {

// `Base` starts the program and has its `commands_` and `form()`. Register_Windows once the
// main window stands; the windows go before Base takes the program down. A test that leaves a
// window open (with questions to answer) closes it in its own destructor, which runs first.
template <class Base>
class With_Registered_Windows : public Base {
 protected:
  ~With_Registered_Windows() override { windows_.reset(); }
  void Register_Windows() {
    windows_ = std::make_unique<Program_Windows>(this->commands_, this->form().Interface());
  }

  std::unique_ptr<Program_Windows> windows_;
};

class Registered_Windows_Test : public With_Registered_Windows<SavingTest> {
 protected:
  // Writes `pictures` into `folder_name` under the test's temporary folder (kept in folder_,
  // ending in '/'), starts the program and picks the folder.
  explicit Registered_Windows_Test(const std::string& folder_name,
                                   const std::vector<Test_Picture>& pictures = {{.name = "a.jpg"},
                                                                                {.name = "b.jpg"}}) {
    folder_ = (std::filesystem::path(env().temp_dir()) / folder_name).string() + "/";
    Write_Pictures(folder_, pictures);
    Start_Program();
    Register_Windows();
    Pick_Folder(folder_);
  }
  ~Registered_Windows_Test() override {
    windows_.reset();
    if (program_ && program_->Main_Window() != nullptr) {
      program_->Main_Window()->Set_Describe_Dialog(nullptr);
    }
  }
  // Selects only the picture at `picture` and clicks the menu item, as a person would.
  void Choose(const std::string& array, std::int32_t index, std::int32_t picture = 1) {
    commands_.Select_None();
    list().Set_Index_Selected(picture, true);
    platform::Menu* item = form().Menu_Item(array, index);
    ASSERT_NE(item, nullptr) << array << " " << index;
    item->Click(index);
  }

  Slide_Show shows_{commands_};
};

}  // namespace korvo::testing
