// For tests of the main window as the program starts it: Ferngate registered in the test's
// own settings store, the start-up run with recording commands, a folder of pictures, and
// helpers that pick pictures and close the window as the user does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/system_wrappers.h"
#include "main_window/korvo_form.h"
#include "main_window/korvo_form_commands.h"
#include "main_window/start_up.h"
#include "main_window/testing/picture_folder.h"
#include "platform/forms/application.h"
#include "platform/forms/components.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/core/testing/build_tree.h"

namespace korvo::testing {

class Recording_Commands : public Korvo_Form_Commands {
 public:
  std::vector<std::string> log;
  bool keep_show = false;
  std::int32_t slides = 0;
  void Update_Menu_States() override { log.push_back("MenuStates"); }
  void Show_Quick_Histogram(std::int32_t index, float, float) override {
    log.push_back("Histogram " + std::to_string(index));
  }
  void Open_Slide_Show(const std::string& path, bool append) override {
    log.push_back("OpenShow " + path + (append ? " append" : ""));
  }
  void Start_Slide_Show(bool play) override { log.push_back(play ? "Play" : "Paused"); }
  void Stop_Slide_Show() override { log.push_back("StopShow"); }
  std::int32_t Show_Slide_Count() override { return slides; }
  bool Slide_Show_Keep_Modifications() override {
    log.push_back("KeepShow?");
    return keep_show;
  }
  void Toolbar_Button(std::int32_t, std::int32_t, std::int32_t id) override {
    log.push_back("Button " + std::to_string(id));
  }
  void Discard_Selected_Pictures() override { log.push_back("Discard"); }
  bool logged(const std::string& entry) const {
    for (const auto& l : log) {
      if (l == entry) return true;
    }
    return false;
  }
};

class KorvoTest : public platform::test::FormsTest {
 protected:
  KorvoTest() {
    platform::register_component_library(platform::test::build_path(KORVO_FERNGATE_LIBRARY));
    platform::App::set_Title("Korvo");
  }
  ~KorvoTest() override {
    if (program_ && program_->Main_Window() != nullptr && program_->Main_Window()->Loaded()) {
      // Whatever a test left open goes without questions.
      Korvo_Form& form = *program_->Main_Window();
      form.Form_Busy = false;
      form.List().Pick_In_Progress = false;
      for (std::int32_t i = 1; i <= form.List().Picture_Count; ++i) {
        form.List().Picture_Records[i].Scripts_Modified = false;
        form.List().Picture_Records[i].Description_Modified = false;
      }
      while (form.Loaded() && !form.Unload(platform::vbFormControlMenu)) {
      }
    }
  }

  // Runs the start-up; the window it shows.
  Korvo_Form& Start(const std::string& command_line = "") {
    program_ = std::make_unique<Korvo_Program>();
    EXPECT_TRUE(program_->Start(command_line, &commands)) << program_->Error();
    return *program_->Main_Window();
  }
  Korvo_Form& form() { return *program_->Main_Window(); }
  // The user's close request; true when the window went.
  bool Close() { return form().Unload(platform::vbFormControlMenu); }
  static std::string Stored(std::string_view name) {
    return Read_Registry_Value(Program_Registry_Key, name);
  }
  static void Store(std::string_view name, const std::string& text) {
    Create_Registry_Key(Program_Registry_Key);
    Write_Registry_Value(Program_Registry_Key, name, text);
  }
  // Opens a folder in the explorer and picks every listed file.
  void Pick_Folder(const std::string& folder) {
    form().f_zanExplorer->set_Path(folder);
    form().List().Refresh_File_Grid(true);
    form().Picture_Path_zanGrid->set_SelectRow(0);
    form().Toolbar_ButtonPressed(1, 0, 0, 1);
  }

  Recording_Commands commands;
  std::unique_ptr<Korvo_Program> program_;
};

}  // namespace korvo::testing
