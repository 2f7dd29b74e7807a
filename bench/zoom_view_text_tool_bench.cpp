// Speed of the Zoom View window's text mode over a camera-sized JPEG of 24 megapixels
// (6000 x 4000), in a window shown offscreen on a real picture list:
//   Text/Commit10/24MP        Commit clicked with ten one-line text objects of 150 pixels in
//                             the view: their XML kept, rendered into the picture, deleted, and
//                             the view repainted (putting the objects back is not timed)
//   Text/ShowWith50/24MP      the picture shown again in text mode with 50 stored text objects:
//                             loaded, its Text item recalled and parsed, the objects added
//   Text/ShowWithout/24MP     the same picture shown again without a Text item
// The ten texts and their places are written to KORVO_TEXT_TOOL_BENCH_LAYOUT when it is set, for
// bench/compare_zoom_text.sh to hand ImageMagick's -annotate. Nothing passes or fails; the
// figures are for reading.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/kept_scene.h"
#include "bench/zoom_window_scene.h"
#include "edit_view/zan_zoom.h"
#include "picture_ops/script_items.h"
#include "platform/forms/testing/test_support.h"

namespace {
namespace zoom_view_text_tool_bench {

constexpr std::int32_t Width = 6000, Height = 4000, Pixels = 150;

struct Placed_Text {
  float x, y;
  std::string text;
};

std::vector<Placed_Text> Ten_Texts() {
  std::vector<Placed_Text> texts;
  for (int i = 0; i < 10; ++i) {
    texts.push_back({200.0f + 550.0f * static_cast<float>(i % 2 ? i : 9 - i),
                     150.0f + 380.0f * static_cast<float>(i), "Text object " + std::to_string(i + 1)});
  }
  return texts;
}

struct Scene : korvo_bench::Zoom_Window_Scene {
  Scene()
      : Zoom_Window_Scene("korvo-zoom-text-bench",
                          {{.name = "photo.jpg", .width = Width, .height = Height}}) {
    Open(11);
    korvo::zanZoom& view = *window->Zoom_View_zanZoom;
    for (const Placed_Text& placed : Ten_Texts()) {
      const std::int32_t id = view.Create_Text_Object(placed.x, placed.y, placed.x, placed.y, true);
      view.Make_Text_Object_Current(id, false);
      view.set_FontName("Liberation Sans");
      view.set_FontSize(Pixels);
      for (const char c : placed.text) {
        int key = static_cast<unsigned char>(c);
        view.KeyPress(key);
      }
    }
    ten_xml = view.GetTextObjectsAsXML();
    view.DeleteAllCurrentRichEdits();
    for (int i = 0; i < 5; ++i) fifty_xml += ten_xml;
    if (const char* layout = std::getenv("KORVO_TEXT_TOOL_BENCH_LAYOUT"); layout && *layout) {
      std::ofstream out(layout);
      for (const Placed_Text& placed : Ten_Texts()) {
        out << placed.x << ' ' << placed.y << ' ' << Pixels << ' ' << placed.text << '\n';
      }
    }
  }
  void Store_Item(const std::string& xml) {
    program->form.Set_Picture_Script_Item(program->Key(1), xml.empty() ? "" : korvo::Build_Text_Item(xml),
                                          std::vector<std::int32_t>{korvo::Script_Item_Text}, 0);
  }

  std::string ten_xml, fifty_xml;
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

void Commit_Ten(benchmark::State& state) {
  Scene& scene = The_Scene();
  korvo::ZoomView_Form& window = *scene.window;
  korvo::zanZoom& view = *window.Zoom_View_zanZoom;
  for (auto _ : state) {
    state.PauseTiming();
    view.AddTextObjectsFromXML(scene.ten_xml);
    window.Committed_Text_XML.clear();
    state.ResumeTiming();
    platform::test::click(*window.Text_Commit_Command);
  }
  state.SetLabel(window.Committed_Text_XML.size() == 1 && view.Text_Object_Count() == 0
                     ? "committed"
                     : "not committed");
  window.Text_Committed = false;
}
BENCHMARK(Commit_Ten)->Name("Text/Commit10/24MP")->Unit(benchmark::kMillisecond);

void Show_Again(benchmark::State& state, bool with_text) {
  Scene& scene = The_Scene();
  korvo::ZoomView_Form& window = *scene.window;
  scene.Store_Item(with_text ? scene.fifty_xml : "");
  for (auto _ : state) {
    window.Key_Index = 1;
    window.Setup_Mode();
  }
  state.SetLabel(std::to_string(window.Zoom_View_zanZoom->Text_Object_Count()) + " objects");
  scene.Store_Item("");
}
BENCHMARK_CAPTURE(Show_Again, with, true)->Name("Text/ShowWith50/24MP")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Show_Again, without, false)->Name("Text/ShowWithout/24MP")->Unit(benchmark::kMillisecond);

}  // namespace zoom_view_text_tool_bench
}  // namespace
