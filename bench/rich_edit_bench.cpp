// One character typed into the middle of a 100 KB styled paragraph (the paragraph layout
// benchmark's text, wrapped at 1,500 pixels), from KeyPress to the end of the repaint:
// `Type/Shown_Picture` on a 3000 x 2000 picture shown at ratio 1 in a 1600 x 1000 view and
// drawn straight onto it (method 1), with the caret's line in the middle of the view;
// `Type/No_Picture` the same edit step with nothing to paint (the layout, the step's copies
// and the undo snapshot); and `Layout_Alone` the layout of the same runs at the same text
// scale, so the cost of the copies, the snapshot and the redraw shows beside it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/picture_scene.h"
#include "bench/styled_text.h"
#include "foundation/xml.h"
#include "rich_text/layout/caret_places.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/object/rich_edit.h"
#include "rich_text/rtf_writer.h"

namespace {
namespace rich_edit_bench {

constexpr std::size_t kTextBytes = 100000;

// A text object whose benchmark can place its caret.
class Bench_Edit : public korvo::zanRichEdit {
 public:
  using korvo::zanRichEdit::Set_Selection;
};

// The paragraph's element: sizes in the RTF are pixels at the picture's size.
std::string Paragraph_Element() {
  std::vector<korvo::Text_Run> runs = bench::Styled_Text(kTextBytes);
  return "<Paragraph width='1500' scalex='1'>" + korvo::XML_Escape(korvo::Write_RTF(runs, 1.0f)) +
         "</Paragraph>";
}

// The caret before the 50th character of the middle run.
void Caret_To_Middle(Bench_Edit& object) {
  const std::int32_t middle = object.State().Run_Count() / 2;
  object.Set_Selection({middle, 50, false}, {middle, 50, false});
}

void Type_Characters(benchmark::State& state, Bench_Edit& object) {
  for (auto _ : state) {
    int code = 'x';
    object.KeyPress(code);
    benchmark::DoNotOptimize(code);
  }
  state.counters["runs"] = static_cast<double>(object.State().Run_Count());
  state.counters["lines"] = static_cast<double>(object.State().Line_Count());
}

// The paragraph on a 3000 x 2000 picture shown at ratio 1 in a 1600 x 1000 view.
struct Shown_Paragraph {
  bench::Scene scene{1600, 1000, 1.0f, 3000, 2000};
  Bench_Edit object;
  Shown_Paragraph() {
    // The object holds its picture shared; the scene keeps this one.
    object.set_Picture(std::shared_ptr<korvo::zanPicture>(&scene.picture, [](korvo::zanPicture*) {}));
    object.set_XML(Paragraph_Element());
  }
};

void BM_Type_Shown_Picture(benchmark::State& state) {
  Shown_Paragraph shown;
  Bench_Edit& object = shown.object;
  Caret_To_Middle(object);
  // The caret's line in the middle of the view.
  const std::int32_t line = korvo::Find_Line_Of_Position(object.State().Runs, object.State().Lines,
                                                         object.State().Caret);
  const std::int32_t line_y = object.State().Lines[static_cast<std::size_t>(line - 1)].Y;
  const korvo::Paragraph_Attributes& a = object.State().Attributes;
  object.Move(static_cast<std::int32_t>(a.orgx) + 800,
              static_cast<std::int32_t>(a.orgy) + 1000 - line_y, 0.0f, 0.0f);
  shown.scene.picture.Refresh(korvo::Default_Layer_ID);
  object.Refresh();
  object.ClearUndo();
  Type_Characters(state, object);
}
BENCHMARK(BM_Type_Shown_Picture)->Name("Type/Shown_Picture")->Unit(benchmark::kMillisecond);

void BM_Type_No_Picture(benchmark::State& state) {
  Bench_Edit object;
  object.set_XML(Paragraph_Element());
  Caret_To_Middle(object);
  object.ClearUndo();
  Type_Characters(state, object);
}
BENCHMARK(BM_Type_No_Picture)->Name("Type/No_Picture")->Unit(benchmark::kMillisecond);

void BM_Layout_Alone(benchmark::State& state) {
  Shown_Paragraph shown;
  const std::vector<korvo::Text_Run> runs = shown.object.State().Runs;
  const float scale = shown.object.Text_Scale();
  std::vector<korvo::Text_Line> lines;
  for (auto _ : state) {
    korvo::Paragraph_Attributes attributes = shown.object.State().Attributes;
    korvo::Layout_Paragraph(runs, attributes, scale, lines, true);
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_Layout_Alone)->Unit(benchmark::kMillisecond);

}  // namespace rich_edit_bench
}  // namespace
