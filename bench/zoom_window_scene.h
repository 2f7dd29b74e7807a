// For the Zoom View window's benchmarks: the offscreen forms environment, a real picture list
// of generated pictures in a fresh folder under the temporary folder, and the window over it,
// opened in a mode by that mode's entry.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/test_support.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo_bench {

struct Zoom_Window_Scene {
  Zoom_Window_Scene(const std::string& folder_name,
                    const std::vector<korvo::testing::Test_Picture>& pictures) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    const std::filesystem::path root = std::filesystem::temp_directory_path() / folder_name;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    program = std::make_unique<korvo::testing::Window_Test_Host>(root.string(), pictures);
    window = platform::New<korvo::ZoomView_Form>(program->form, []() -> korvo::zanExplorer_Form& {
      throw std::logic_error("no file chooser");
    });
  }
  // Opens the window by the entry of mode 1 .. 11 on every picture, unless it is on in that
  // mode already.
  void Open(std::int32_t mode) {
    if (window->Loaded() && window->Mode_Code == mode) return;
    if (window->Loaded()) window->Close_Window();
    korvo::ZoomView_Form& w = *window;
    const korvo::Picture_Keys keys = program->Keys();
    switch (mode) {
      case 1: w.Zoom_View_Dialog(keys); break;
      case 2: w.Picture_Analysis_Dialog(keys); break;
      case 3: w.Picture_Color_Correct_Dialog(keys); break;
      case 4: w.Picture_Redeye_Blemish_Noise_Dialog(keys); break;
      case 5: w.Picture_Color_Pick_Dialog(keys); break;
      case 6: w.Picture_Masked_Paint_Dialog(keys); break;
      case 7: w.Picture_Color_Mix_Dialog(keys); break;
      case 8: w.Picture_Scale_Dialog(keys); break;
      case 9: w.Picture_Rotate_Dialog(keys); break;
      case 10: w.Picture_Perspective_Correct_Dialog(keys); break;
      case 11: w.Text_Dialog(keys); break;
      default: break;
    }
  }

  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  platform::FormPtr<korvo::ZoomView_Form> window;
};

}  // namespace korvo_bench
