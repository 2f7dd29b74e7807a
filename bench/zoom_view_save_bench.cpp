// Speed of saving the Zoom View window's result over its picture through the main window's real
// saver, beside libjpeg's own encoder on the same pixels:
//   ZoomViewSave/Save/24MP   the Save command to the renamed file of a 24-megapixel JPEG (6000 x
//                            4000): the question (answered Yes by script), the encode of the
//                            result with the file's camera block and times, the safe write and
//                            rename, and the list brought up to date (the picture's working
//                            bitmap read again)
//   ZoomViewSave/Save/12MP   the same over a 12-megapixel picture (4000 x 3000) with a camera
//                            photo for its result (bench/camera_photos.h), so that the file
//                            written is as large as a camera's
//   ZoomViewSave/cjpeg/24MP  cjpeg -quality 90 of the same pixels as a PPM file (a process)
// Each save also reports read_MB, what the process read meanwhile per save (/proc/self/io's
// rchar, every byte a read call returned, from the page cache or not), and file_MB, the size of
// the file written. The pictures are made once under the temporary folder. Nothing passes or
// fails; the figures are for reading.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/camera_photos.h"
#include "main_window/saving/picture_saver.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "platform/core/testing/file_test_support.h"
#include "platform/forms/testing/test_support.h"
#include "zoom_view/zoom_view_form.h"

namespace {
namespace zoom_view_save_bench {

namespace fs = std::filesystem;

// The result's pixels as a binary PPM, for the encoder beside.
void Write_Ppm(platform::HBITMAP handle, const std::string& path) {
  auto bitmap = platform::find_object<platform::Bitmap>(handle);
  if (!bitmap) throw std::runtime_error("no result bitmap");
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << bitmap->width() << " " << bitmap->height() << "\n255\n";
  std::string row(static_cast<std::size_t>(bitmap->width()) * 3, '\0');
  for (int y = 0; y < bitmap->height(); ++y) {
    const std::uint8_t* bgr = bitmap->row(y);
    for (int x = 0; x < bitmap->width(); ++x) {
      row[3 * x] = static_cast<char>(bgr[3 * x + 2]);
      row[3 * x + 1] = static_cast<char>(bgr[3 * x + 1]);
      row[3 * x + 2] = static_cast<char>(bgr[3 * x]);
    }
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
}

struct Scene;
Scene& The_Scene();

struct Scene {
  // A picture of width x height whose result is the picture turned by 180; with photo, a
  // 12-megapixel camera photo (camera_photos.h) instead, whose file is as large as a camera's.
  // The first scene makes the forms' test environment, which the others share.
  Scene(int width, int height, bool photo = false) {
    if (!photo) {
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
      environment = std::make_unique<platform::test::Environment>(
          platform::test::EnvironmentOptions{.fake_clock = false});
    }
    root = fs::temp_directory_path() /
           ("korvo-zoom-view-save-bench-" + std::to_string(width) + "x" + std::to_string(height));
    fs::remove_all(root);
    fs::create_directories(root);
    program = std::make_unique<korvo::testing::Window_Test_Host>(
        root.string(), std::vector<korvo::testing::Test_Picture>{
                           {.name = "garden.jpg", .width = width, .height = height}});
    saver = std::make_unique<korvo::Picture_Saver>(
        program->list, program->host,
        []() -> korvo::zanExplorer_Form& { throw std::logic_error("no file chooser"); });
    program->form.Set_Picture_Writer(saver.get());
    window = platform::New<korvo::ZoomView_Form>(program->form, []() -> korvo::zanExplorer_Form& {
      throw std::logic_error("no file chooser");
    });
    window->Picture_Perspective_Correct_Dialog(program->Keys());
    if (photo) {
      const std::vector<std::string> photos =
          korvo_bench::Camera_Photos((fs::temp_directory_path() / "korvo-camera-photos").string(), 1);
      if (photos.empty()) throw std::runtime_error("the photo could not be made");
      window->Result_Bitmap = korvo::Load_Bitmap(photos[0], korvo::Image_Type_JPEG, 1, 0);
    } else {
      window->Result_Bitmap =
          korvo::Create_Rectilinearly_Rotated_Bitmap(window->Picture_Bitmap, 180);
    }
    if (window->Result_Bitmap == nullptr) throw std::runtime_error("no result");
    Write_Ppm(window->Result_Bitmap, (root / "result.ppm").string());
  }
  ~Scene() {
    window->Close_Window();
    program->form.Set_Picture_Writer(nullptr);
  }
  std::unique_ptr<platform::test::Environment> environment;
  fs::path root;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  std::unique_ptr<korvo::Picture_Saver> saver;
  platform::FormPtr<korvo::ZoomView_Form> window;
};

Scene& The_Scene() {
  static Scene scene(6000, 4000);
  return scene;
}

void Run_Saves(benchmark::State& state, Scene& scene) {
  bool saved = true;
  std::uint64_t read = 0;
  for (auto _ : state) {
    The_Scene().environment->script().expect_msgbox("This will overwrite", platform::vbYes);
    const std::uint64_t before = platform::test::bytes_read_so_far();
    saved = scene.window->Save_Result(false, false) && saved;
    read += platform::test::bytes_read_so_far() - before;
  }
  if (!saved) state.SkipWithError("a save failed");
  state.counters["read_MB"] =
      static_cast<double>(read) / 1e6 / static_cast<double>(state.iterations());
  state.counters["file_MB"] =
      static_cast<double>(fs::file_size(scene.program->paths[0])) / 1e6;
}

// The camera photo's scene is made for each run, beside the 24-megapixel one, whose
// environment it shares.
void Save_Photo(benchmark::State& state) {
  The_Scene();
  Scene scene(4000, 3000, true);
  Run_Saves(state, scene);
}
BENCHMARK(Save_Photo)->Name("ZoomViewSave/Save/12MP")->Unit(benchmark::kMillisecond);

void Save(benchmark::State& state) { Run_Saves(state, The_Scene()); }
BENCHMARK(Save)->Name("ZoomViewSave/Save/24MP")->Unit(benchmark::kMillisecond);

void Cjpeg(benchmark::State& state) {
  const fs::path& root = The_Scene().root;
  const std::string command = "cjpeg -quality 90 -outfile '" + (root / "cjpeg.jpg").string() +
                              "' '" + (root / "result.ppm").string() + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("cjpeg is not available");
      return;
    }
  }
}
BENCHMARK(Cjpeg)->Name("ZoomViewSave/cjpeg/24MP")->Unit(benchmark::kMillisecond);

}  // namespace zoom_view_save_bench
}  // namespace
