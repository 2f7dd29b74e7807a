// wand_scene.h: the ground the Wand window's benchmarks stand on.
//
// Wand_Bench_Host is the offscreen forms environment on the system clock, the windows laid out
// for the 800 x 600 design size, and the main window's stand-in over generated pictures: they
// are written under the folder an environment variable names, if it is given and set (kept
// after the run for a comparison script), or else under the environment's temporary folder.
// Wand_Photo_Scene adds the Wand window shown over the 24-megapixel benchmark picture
// (bench/wand_bench_picture.h), handed to the view as the first picture's, with the whole
// picture selected and the effect preview on.
//
// Both suit korvo::bench::Kept_Scene (bench/kept_scene.h), which keeps the window to the
// program's end and removes the pictures unless `keep` says otherwise. Throws what
// Window_Test_Host throws when the pictures cannot be written or picked.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/wand_bench_picture.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/test_support.h"
#include "wand/testing/wand_photo_view.h"
#include "wand/wand_form.h"

namespace bench {

struct Wand_Bench_Host {
  explicit Wand_Bench_Host(const std::vector<korvo::testing::Test_Picture>& pictures =
                               korvo::testing::Standard_Test_Pictures(),
                           const char* kept_folder_variable = nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    korvo::Set_Design_Size(800, 600, 12);
    const char* kept = kept_folder_variable ? std::getenv(kept_folder_variable) : nullptr;
    keep = kept != nullptr && *kept != '\0';
    program = std::make_unique<korvo::testing::Window_Test_Host>(
        keep ? std::string(kept) : environment->temp_dir(), pictures);
  }

  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  bool keep = false;
};

struct Wand_Photo_Scene : Wand_Bench_Host {
  Wand_Photo_Scene() {
    form = platform::New<korvo::Wand_Form>(program->form);
    korvo::test::Open_On_Photo(*form, 1, program->Key(1), Make_Wand_Bench_Picture());
    form->Preview_zanZoom->SelectAll();
    form->tools.Mask_Preview_zanButtonPanel->set_ButtonState(2, 2);
    form->tools.Apply_Mask_Preview_Mode();
    platform::test::process_events();
  }

  platform::FormPtr<korvo::Wand_Form> form;
};

}  // namespace bench
