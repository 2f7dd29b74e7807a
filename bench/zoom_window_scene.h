// For the Zoom View window's benchmarks: the offscreen forms environment, a real picture list
// of generated pictures in a fresh folder under the temporary folder, and the window over it,
// opened in a mode by that mode's entry.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "main_window/testing/window_test_host.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/test_support.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo_bench {

// An RGB bitmap as a binary PPM file, for the outside tools a benchmark compares with.
inline void Write_Picture_PPM(platform::HBITMAP bitmap, const std::string& path) {
  std::int32_t width = 0, height = 0, bytes_per_pixel = 0;
  korvo::Get_DIB_Format(bitmap, width, height, bytes_per_pixel);
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  for (std::int32_t y = 0; y < height; ++y) {
    korvo::Copy_Patch_From_Bitmap(bitmap, row.data(), 0, y, width, 1);
    // The patch holds blue, green, red: the file wants red first.
    for (std::size_t i = 0; i < row.size(); i += 3) std::swap(row[i], row[i + 2]);
    out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
  }
}

struct Zoom_Window_Scene {
  // The pictures are written to a fresh folder: a name under the temporary folder, or a whole
  // path where an outside tool reads them too.
  Zoom_Window_Scene(const std::string& folder,
                    const std::vector<korvo::testing::Test_Picture>& pictures) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    root = std::filesystem::path(folder).is_absolute()
               ? std::filesystem::path(folder)
               : std::filesystem::temp_directory_path() / folder;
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
    Close();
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
  // A mode that made a result (a paint, a colour mix, a stretch, turn or expansion) leaves it
  // unsaved: closing asks whether to abandon it, answered Yes (unanswered, the question would
  // end the run with a failure).
  void Close() {
    if (!window->Loaded()) return;
    if (window->Result_Unsaved && window->Result_Bitmap != nullptr) {
      environment->script().expect_msgbox("abandon edits?", platform::vbYes);
    }
    window->Close_Window();
  }

  std::filesystem::path root;
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  platform::FormPtr<korvo::ZoomView_Form> window;
};

}  // namespace korvo_bench
