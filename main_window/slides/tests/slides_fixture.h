// For tests of slide shows in the window the program starts: the window's commands with the
// slide shows registered, a folder of small numbered pictures picked into the list, and
// helpers that run a show while its modal bar is open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/commands/korvo_commands.h"
#include "main_window/slides/slide_show.h"
#include "main_window/testing/korvo_start.h"

namespace korvo::testing {

// The window's commands and the slide shows; a base of the fixture listed before the window's
// own fixture, so that they outlive the window.
struct Show_Commands {
  Korvo_Commands korvo_commands;
  Slide_Show shows{korvo_commands};
};

class SlidesTest : public Show_Commands, public KorvoTest {
 protected:
  // The program's start-up with the real commands and slide shows.
  Korvo_Form& Start_Program(const std::string& command_line = "") {
    program_ = std::make_unique<Korvo_Program>();
    EXPECT_TRUE(program_->Start(command_line, &korvo_commands)) << program_->Error();
    return *program_->Main_Window();
  }

  // count JPEGs p1.jpg ... in folder (made once per folder), each 40 + i pixels wide.
  static std::vector<std::string> Make_Pictures(const std::string& folder, int count) {
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) {
      const std::string path = folder + "/p" + std::to_string(i) + ".jpg";
      if (!std::filesystem::exists(path)) {
        Write_Picture(path, 40 + i, 30, Image_Type_JPEG, "", "");
      }
      paths.push_back(path);
    }
    return paths;
  }

  // Starts the program and picks count pictures from a folder of the test's own.
  Korvo_Form& Start_With_Pictures(int count) {
    Korvo_Form& form = Start_Program();
    pictures = Make_Pictures(env().temp_dir() + "/pics", count);
    std::vector<Pick_Entry> entries;
    for (const std::string& path : pictures) entries.push_back({path, 40000, 1, 0, 0});
    form.List().Pick_Pictures(entries, false, false);
    return form;
  }

  // Selects the pictures at these list positions, in this order.
  void Select(const std::vector<std::int32_t>& indexes) {
    form().List().Clear_Selection();
    for (std::int32_t index : indexes) form().List().Set_Index_Selected(index, true);
  }
  std::vector<std::int32_t> Selection() {
    const Picture_List& list = form().List();
    return {list.Selected_Indexes.begin() + 1,
            list.Selected_Indexes.begin() + 1 + list.Selected_Count};
  }
  std::vector<std::int32_t> Slides() {
    return {shows.Show_Slides.begin() + 1,
            shows.Show_Slides.begin() + 1 + shows.Show_Slide_Count()};
  }

  // Starts a show (play or paused); while its bar is open, during runs and then, unless the
  // show has ended, the bar is closed as with its close box.
  void Run_Show(bool play, const std::function<void(Slide_Show_Control_Form&)>& during) {
    script().on_modal<Slide_Show_Control_Form>([&](Slide_Show_Control_Form& bar) {
      during(bar);
      if (bar.Loaded()) bar.Unload(platform::vbFormControlMenu);
    });
    shows.Start_Slide_Show(play);
  }

  std::vector<std::string> pictures;
};

}  // namespace korvo::testing
