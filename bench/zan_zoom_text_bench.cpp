// Making one of ten text objects the edited one in the editing view on a 6000 x 4000
// (24-megapixel) picture in a 1920 x 1080 view: layer -2 copied to the preview layer -1, the
// nine others rendered smoothed into it, and the view repainted. Beside it the plain copy of
// the picture's layer -2 into -1, the part no text work can avoid.
#include <string>

#include <benchmark/benchmark.h>

#include "bench/picture_scene.h"
#include "bench/zoom_bench_host.h"
#include "edit_view/zan_zoom.h"

namespace {
namespace zan_zoom_text_bench {

constexpr int View_Width = 1920, View_Height = 1080;

// Ten objects of one line each, 150 pixels high, spread over the picture, under the text
// action at the fit ratio; their ids.
struct Text_Scene {
  bench::Zoom_Bench_Host host{View_Width, View_Height};
  korvo::zanZoom* view = nullptr;
  std::vector<std::int32_t> ids;
  Text_Scene() {
    bench::Ensure_Application();
    host.Load();
    view = host.Zoom_View.get();
    view->Set_Picture(1, bench::Make_Layer_Bitmap(6000, 4000));
    view->set_AutoPaint(true);
    view->Switch_To_Picture(1);
    view->ZoomToFit();
    view->set_ZoomViewAction(14);
    for (int i = 0; i < 10; ++i) {
      const float x = 200.0f + 550.0f * static_cast<float>(i % 2 ? i : 9 - i);
      const float y = 150.0f + 380.0f * static_cast<float>(i);
      const std::int32_t id = view->Create_Text_Object(x, y, x, y, true);
      view->Make_Text_Object_Current(id, false);
      view->set_FontName("Liberation Sans");
      view->set_FontSize(150);
      for (char c : "Text object " + std::to_string(i + 1)) {
        int key = static_cast<unsigned char>(c);
        view->KeyPress(key);
      }
      ids.push_back(id);
    }
  }
  ~Text_Scene() { host.Unload(); }
};

void BM_Make_Text_Object_Current(benchmark::State& state) {
  Text_Scene scene;
  std::size_t next = 0;
  for (auto _ : state) {
    scene.view->Make_Text_Object_Current(scene.ids[next], false);
    next = (next + 1) % scene.ids.size();
  }
}

void BM_Copy_Layer_To_Preview(benchmark::State& state) {
  Text_Scene scene;
  korvo::zanPicture& picture = *scene.view->Current_Picture();
  for (auto _ : state) picture.Copy_Layer(korvo::Image_Layer_ID, korvo::Preview_Layer_ID);
}

BENCHMARK(BM_Make_Text_Object_Current)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy_Layer_To_Preview)->Unit(benchmark::kMillisecond);

}  // namespace zan_zoom_text_bench
}  // namespace
