// The captions and the layout of a 36-cell album page (the editing windows' test host for the
// pictures, the recording printer for the measurements), offscreen:
//   Captions/NewInterpreterEach/36   Return_File_Data_Caption for every slot: a new formula
//                                    interpreter compiles and runs the formula each time
//   Captions/OneInterpreter/36       the same formula compiled once and run 36 times over the
//                                    same host variables: the floor of the captions
//   Geometry/Page/36                 Compute_Printed_Page_Geometry of the page with those
//                                    captions below the pictures
// It reports and does not pass or fail.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "formulas/zan_evaluate.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/printer.h"
#include "platform/forms/testing/printing.h"
#include "platform/forms/testing/test_support.h"
#include "print/page_geometry.h"
#include "print/page_texts.h"

namespace {
namespace page_texts_bench {

using platform::rt::Variant;

// Three benchmarks share one lazily built scene, so the cost of creating the host, the printer and
// the page stays outside their timed loops. Captions() walks the page's slots and is itself the
// timed work in the first benchmark, but only preparation in the geometry one. The second bypasses
// it and drives a single evaluator directly. The difference between the first two therefore also
// includes looking up file data and building the vector of strings.
const std::string kFormula =
    "UCase(Left(FileName, 3)) & \"-\" & Mid(FileName, 4) & \".\" & LCase(FileExt) & "
    "IIf(Len(FileDescr) > 0, \" \" & FileDescr, \"\")";

// The members are destroyed in reverse order of declaration, so the host goes before the
// environment whose temporary folder it was given.
struct Text_Scene {
  Text_Scene() {
    // The final 0 keeps a platform already set by the caller. This precedes the environment and
    // the host because Qt reads the variable when its application object is created.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    program = std::make_unique<korvo::testing::Window_Test_Host>(environment->temp_dir());
    recording = std::make_unique<platform::test::RecordingPrinter>();
    // Captions() passes 1 for the formula, which is the second row here, counting from 0.
    formulas = {{"(none)", ""}, {"Caption", kFormula}};
    korvo::Page_Template grid;
    korvo::Build_Grid_Template(grid, 6, 6);
    page.Cells = grid.Cells;
    page.Slots.resize(page.Cells.size());
    const std::vector<std::int32_t> keys = program->Keys();
    // Keys repeat when there are fewer pictures than slots: with 10 keys, slot 10 takes keys[0]
    // again. The host must supply at least one key, since the remainder divides by their count.
    for (std::size_t i = 0; i < page.Slots.size(); ++i) {
      page.Slots[i].Picture_Key = keys[i % keys.size()];
    }
  }

  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  std::unique_ptr<platform::test::RecordingPrinter> recording;
  korvo::Name_Table formulas;
  korvo::Album_Page page;
};

// The scene is built on the first call, so each benchmark calls this before its loop starts.
Text_Scene& Scene() {
  static Text_Scene scene;
  return scene;
}

// Captions are added in slot order, so captions[i] belongs to Slots[i].
std::vector<std::string> Captions(Text_Scene& scene) {
  std::vector<std::string> captions;
  for (const korvo::Page_Slot& slot : scene.page.Slots) {
    captions.push_back(korvo::Slot_Caption_Text(
        korvo::Return_File_Data_Caption(1, slot.Picture_Key, scene.program->form,
                                        scene.formulas),
        slot.Gamma));
  }
  return captions;
}

void BM_New_Interpreter_Each(benchmark::State& bench) {
  Text_Scene& scene = Scene();
  for (auto _ : bench) benchmark::DoNotOptimize(Captions(scene));
}

void BM_One_Interpreter(benchmark::State& bench) {
  Text_Scene& scene = Scene();
  korvo::zanEvaluate evaluate;
  evaluate.Expression(kFormula);
  // The formula reads the first three names; FilePath is set but does not enter the result. With
  // "camera" everywhere the text is "CAM-era.camera camera".
  for (const char* name : {"FileName", "FileExt", "FileDescr", "FilePath"}) {
    evaluate.set_Variable(Variant(std::string(name)), Variant(std::string("camera")));
  }
  for (auto _ : bench) {
    // One iteration covers a whole page, which makes its time comparable with a Captions() call.
    for (std::size_t i = 0; i < scene.page.Slots.size(); ++i) {
      benchmark::DoNotOptimize(evaluate.Value(""));
    }
  }
}

void BM_Geometry(benchmark::State& bench) {
  Text_Scene& scene = Scene();
  const std::vector<std::string> captions = Captions(scene);
  platform::Printer& printer = platform::printer();
  korvo::Printer_Page_Metrics metrics(printer);
  korvo::Page_Layout_Options options{.Binding_Side = 1,
                                     .Header_Footer_Position = 3,
                                     .Caption_Position = 4,
                                     .Captions_On = true,
                                     .Page_Feed_Offset = 0.125f,
                                     .Additional_Margin = 0.125f,
                                     .Binding_Margin = 0.75f,
                                     .Picture_Margin = 0.125f,
                                     .Header_Footer_Texts = {"Holiday", "", "Page 2 of 5", "",
                                                             "05-Mar-26", ""}};
  options.Orientation = printer.Orientation();
  const std::string font = printer.FontName();
  const float size = printer.FontSize();
  for (auto _ : bench) {
    // The callback ignores its index and gives the same 4 by 3 size for every picture.
    benchmark::DoNotOptimize(korvo::Compute_Printed_Page_Geometry(
        metrics, scene.page, options, captions,
        [](std::size_t) { return std::array<float, 2>{4, 3}; }));
    // Puts back the font read before the loop, so every pass starts from the same one even if the
    // layout changed it; this is part of the measured time.
    printer.set_FontName(font);
    printer.set_FontSize(size);
  }
}

// Times are per page, not per caption: 720 microseconds would mean 20 for each of the 36.
BENCHMARK(BM_New_Interpreter_Each)
    ->Name("Captions/NewInterpreterEach/36")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_One_Interpreter)->Name("Captions/OneInterpreter/36")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Geometry)->Name("Geometry/Page/36")->Unit(benchmark::kMicrosecond);

}  // namespace page_texts_bench
}  // namespace
