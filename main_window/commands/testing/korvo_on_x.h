// For the real-X tests of the main window's commands: the program started with its commands
// over three pictures picked from a folder of the test (a.jpg 160 x 120 described "Beach",
// b.jpg 120 x 160 and a third of the caller's name and type), or over pictures the test
// writes, the window brought to the front for the real pointer.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "main_window/commands/korvo_commands.h"
#include "main_window/testing/korvo_start.h"
#include "platform/xtest/xdriver.h"

namespace korvo::testing {

class Korvo_On_X : public KorvoTest {
 protected:
  ~Korvo_On_X() override {
    // The window outlives these commands: it goes back to its own.
    if (program_ && program_->Main_Window() != nullptr) {
      program_->Main_Window()->Set_Commands(nullptr);
    }
  }
  void Open_Three(const std::string& folder_name, const std::string& third, std::int32_t type) {
    Open_Folder(folder_name, 3, [&](const std::string& folder) {
      Write_Picture(folder + "a.jpg", 160, 120, Image_Type_JPEG, "Beach", "");
      Write_Picture(folder + "b.jpg", 120, 160, Image_Type_JPEG, "", "");
      Write_Picture(folder + third, 140, 100, type, "", "");
    });
  }
  // The same over a folder of the test that write fills (given its path, ending with "/")
  // with count pictures.
  void Open_Folder(const std::string& folder_name, std::int32_t count,
                   const std::function<void(const std::string&)>& write) {
    namespace fs = std::filesystem;
    folder_ = (fs::path(env().temp_dir()) / folder_name).string() + "/";
    fs::create_directories(folder_);
    write(folder_);
    program_ = std::make_unique<Korvo_Program>();
    ASSERT_TRUE(program_->Start("", &commands_)) << program_->Error();
    Pick_Folder(folder_);
    ASSERT_EQ(form().List().Picture_Count, count);
    ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
  }

  Korvo_Commands commands_;
  platform::xtest::XDriver x_;
  std::string folder_;  // ends with "/"
};

}  // namespace korvo::testing
