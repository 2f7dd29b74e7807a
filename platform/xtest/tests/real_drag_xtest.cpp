// Data drags on a real X server: a drag started from a control with the real pointer goes
// through the windowing system's drag (which runs its own event loop until the release) and
// raises the same events, in the same order, as the replayed drag of the offscreen tests; that
// loop makes what was judged before it stale; files dragged from another program arrive in the
// drop's file list.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/shell.h"
#include "platform/core/testing/shell_test_support.h"
#include "platform/core/write_gate.h"
#include "platform/forms/controls.h"
#include "platform/forms/cursors.h"
#include "platform/forms/dragdrop.h"
#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/other_program.h"
#include "platform/xtest/xdriver_gtest.h"

namespace platform {
namespace {

using xtest::XDriver;

// Pictures dragged out of a picture box as a file list onto a frame, every event logged.
class DragProbe : public Form {
 public:
  DragProbe() : Form("Drag_Probe") {}
  std::string log;
  std::vector<std::string> formats_during_drop;
  Ctl<PictureBox> Thumbnail_Picture;
  Ctl<PictureBox> Drop_Picture;
  bool dragging = false;
  // Runs the drag (the pressed pointer moved) inside what the test does around it.
  std::function<void(const std::function<void()>& drag)> around_drag;
  std::function<void()> on_drop;

  void create_controls() override {
    set_Caption("Drag probe");
    set_ScaleMode(vbPixels);
    Move(0, 0, 6000, 3300);
    Thumbnail_Picture = add<PictureBox>(*this, "Thumbnail_Picture");
    Thumbnail_Picture->Move(10, 10, 150, 150);
    Thumbnail_Picture->set_BackColor(RGB(120, 170, 230));
    Drop_Picture = add<PictureBox>(*this, "Drop_Picture");
    Drop_Picture->Move(200, 10, 150, 150);
    Drop_Picture->set_BackColor(RGB(230, 200, 120));
    Drop_Picture->set_ScaleMode(vbPixels);

    // The drag begins once the pressed pointer moves, as a program's own drags do.
    Thumbnail_Picture->MouseMove.connect([this](int button, int, float, float) {
      if (button != vbLeftButton || dragging) return;
      dragging = true;
      const auto drag = [this] { Thumbnail_Picture->OLEDrag(); };
      if (around_drag) {
        around_drag(drag);
      } else {
        drag();
      }
      dragging = false;
    });
    Thumbnail_Picture->OLEStartDrag.connect([this](DataObject& data, int& effects) {
      log += "start ";
      data.Clear();
      data.Files().Clear();
      data.SetData(std::nullopt, vbCFFiles);
      effects = vbDropEffectCopy;
    });
    Thumbnail_Picture->OLESetData.connect([this](DataObject& data, int& format) {
      log += "setdata(" + std::to_string(format) + ") ";
      data.Files().Add("/photos/a b.jpg");
      data.Files().Add("/photos/c.jpg");
    });
    Thumbnail_Picture->OLEGiveFeedback.connect(
        [this](int& effect, bool&) { log += "feedback(" + std::to_string(effect) + ") "; });
    Thumbnail_Picture->OLECompleteDrag.connect(
        [this](int& effect) { log += "complete(" + std::to_string(effect) + ")"; });
    Drop_Picture->OLEDragOver.connect(
        [this](DataObject&, int& effect, int, int, float, float, int state) {
          log += "over(" + std::to_string(state) + "," + std::to_string(effect) + ") ";
        });
    Drop_Picture->OLEDragDrop.connect(
        [this](DataObject& data, int& effect, int, int, float x, float y) {
          formats_during_drop = drag_formats();
          if (on_drop) on_drop();
          log += "drop(" + std::to_string(effect) + "," + std::to_string(static_cast<int>(x)) +
                 "," + std::to_string(static_cast<int>(y)) + ": " + test::files_text(data) + ") ";
        });
    Drop_Picture->set_OLEDropMode(vbOLEDropManual);
  }
};

// The log with each run of repeated moves written once: how many moves the pointer makes
// between two places is up to the X server, what is raised for each of them is not.
std::string without_repeats(const std::string& log) {
  std::vector<std::string> words;
  std::string word;
  for (char c : log + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  // A move over the target with the source's feedback to it, when the drag began here.
  std::string out;
  std::string last_move;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string event = words[i];
    if (event.rfind("over(", 0) == 0 && i + 1 < words.size() &&
        words[i + 1].rfind("feedback(", 0) == 0) {
      event += " " + words[++i];
    }
    const bool move = event.rfind("over(2,", 0) == 0;
    if (move && event == last_move) continue;
    last_move = move ? event : "";
    out += event + " ";
  }
  if (!out.empty()) out.pop_back();
  return out;
}

class RealDrag : public test::FormsTest {};

TEST_F(RealDrag, ADataDragFromControlToControlRaisesWhatTheReplayedDragRaises) {
  KORVO_REQUIRE_X();
  DragProbe probe;
  probe.Show();
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(probe.window_widget()));

  // The replay takes the box's outer pixels, the pointer its client area inside the border.
  QWidget* from = probe.Thumbnail_Picture->widget();
  QWidget* to = probe.Drop_Picture->surface();
  const auto outer = [&](QPoint client) { return to->mapTo(probe.Drop_Picture->widget(), client); };
  test::drag(*probe.Thumbnail_Picture, {outer({20, 30}), outer({40, 50})}, *probe.Drop_Picture);
  const std::string replayed = probe.log;
  ASSERT_NE(replayed.find("drop(1,40,50: 2 files"), std::string::npos) << replayed;
  probe.log.clear();

  ASSERT_TRUE(x.drag_through({XDriver::to_screen(from, {70, 70}), XDriver::to_screen(from, {90, 70}),
                              XDriver::to_screen(from, {140, 70}), XDriver::to_screen(to, {20, 30}),
                              XDriver::to_screen(to, {30, 40}), XDriver::to_screen(to, {40, 50})}));
  ASSERT_TRUE(xtest::eventually("the drag's completion",
                                [&] { return probe.log.find("complete(") != std::string::npos; }))
      << probe.log;
  EXPECT_EQ(without_repeats(probe.log), without_repeats(replayed)) << probe.log;
  EXPECT_NE(std::find(probe.formats_during_drop.begin(), probe.formats_during_drop.end(),
                      kInternalDragMime),
            probe.formats_during_drop.end())
      << "the program's own drag";
  EXPECT_FALSE(drag_in_progress());
  EXPECT_FALSE(XDriver::screenshot("real_drag_probe", probe.window_widget()).empty());
}

// A move judged before a drag and carried out after it, while another program made the source a
// link to the target as the drop came in: the drag's own loop ran between, so the move judges
// again and is refused, and the target keeps its picture (carried out on the plan judged before
// the drag, the link would take the target's place, a link to itself).
TEST_F(RealDrag, TheDragsLoopMakesAJudgementMadeBeforeItStale) {
  KORVO_REQUIRE_X();
  shell::testing::TempDir tmp;
  shell::testing::RecordingUi ui;
  const std::string source = tmp / "pics/a.jpg", target = tmp / "t/a.jpg";
  shell::testing::write_file(source, "picture");
  shell::testing::write_file(target, "target");
  DragProbe probe;
  std::optional<bool> moved;
  probe.around_drag = [&](const std::function<void()>& drag) {
    Write_Gate::Command command;
    if (!shell::May_Copy_Or_Move(source, target, true)) return;
    drag();
    moved = shell::Move(source, target, shell::Target::Exact_Name);
  };
  probe.on_drop = [&] {
    std::filesystem::rename(source, tmp / "aside.jpg");
    std::filesystem::create_symlink(target, source);
  };
  probe.Show();
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(probe.window_widget()));
  QWidget* from = probe.Thumbnail_Picture->widget();
  QWidget* to = probe.Drop_Picture->surface();
  ASSERT_TRUE(x.drag_through({XDriver::to_screen(from, {70, 70}), XDriver::to_screen(from, {90, 70}),
                              XDriver::to_screen(from, {140, 70}), XDriver::to_screen(to, {20, 30}),
                              XDriver::to_screen(to, {40, 50})}));
  ASSERT_TRUE(xtest::eventually("the move after the drag", [&] { return moved.has_value(); }))
      << probe.log;
  EXPECT_NE(probe.log.find("drop("), std::string::npos) << probe.log;
  EXPECT_FALSE(*moved);
  EXPECT_EQ(ui.errors, (std::vector<std::string>{
                           "Cannot move 'a.jpg': The source and the destination are the same "
                           "file."}));
  EXPECT_FALSE(std::filesystem::is_symlink(target));
  EXPECT_EQ(shell::testing::read_file(target), "target");
}

TEST_F(RealDrag, FilesDraggedFromAnotherProgramArriveInTheDropsFileList) {
  KORVO_REQUIRE_X();
  DragProbe probe;
  probe.Show();
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(probe.window_widget()));
  xtest::FileDragProgram other;
  const QPoint below = XDriver::to_screen(probe.window_widget(), {0, 260});
  ASSERT_TRUE(other.start(below, {"/photos/a b.jpg", "/photos/c.jpg"}));

  // The other program's drag answers each move only after the frame answered the last one, so
  // each move over the frame waits until the frame was told of it; the release comes last.
  QWidget* to = probe.Drop_Picture->surface();
  ASSERT_TRUE(x.drag_through({other.grip(), other.grip() + QPoint(10, 0),
                              XDriver::told_here(XDriver::to_screen(to, {20, 30})),
                              XDriver::told_here(XDriver::to_screen(to, {40, 50}))}));
  // The other program allows a copy or a move and proposes a copy, which the frame leaves open.
  EXPECT_EQ(other.wait_for_drop(), "copy");
  // The other program's drag ends as it sends the drop, which the frame may take in later.
  EXPECT_TRUE(xtest::eventually("the frame took the drop",
                                [&] { return probe.log.find("drop(") != std::string::npos; }))
      << probe.log;
  EXPECT_EQ(without_repeats(probe.log),
            "over(0,3) over(2,3) drop(3,40,50: 2 files: /photos/a b.jpg /photos/c.jpg)");
  const auto has = [&](const char* mime) {
    return std::find(probe.formats_during_drop.begin(), probe.formats_during_drop.end(), mime) !=
           probe.formats_during_drop.end();
  };
  EXPECT_TRUE(has("text/uri-list"));
  EXPECT_FALSE(has(kInternalDragMime)) << "not a drag of this program";
  EXPECT_FALSE(XDriver::screenshot("real_drag_from_other_program").empty());
}

}  // namespace
}  // namespace platform
