// The Zoom View window against a recording view: what it asks of its view for the keys and the
// zoom commands, and that the view never holds a bitmap the window has deleted (each hand-over,
// repaint and release checks the bitmap shown until then), with every bitmap gone after closing.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "edit_view/testing/fake_zoom.h"
#include "edit_view/zan_zoom.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/forms_gtest.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo {
namespace {

constexpr std::int32_t Page_Down_Key = 34;
constexpr std::int32_t Left = 37, Up = 38, Right = 39, Down = 40;

// A view that notes each time it would draw, take or let go of a bitmap while the one it shows
// has already been deleted.
class Watching_View final : public test::Fake_Zoom {
 public:
  std::vector<std::string> faults;
  platform::HBITMAP shown = nullptr;

  void set_BitmapHandle(std::int32_t layer, platform::HBITMAP bitmap) override {
    Check("a hand-over");
    if (layer == -2) shown = bitmap;
    Fake_Zoom::set_BitmapHandle(layer, bitmap);
  }
  void Release_All_Pictures() override {
    Check("the release");
    shown = nullptr;
    Fake_Zoom::Release_All_Pictures();
  }
  void Refresh() override {
    Check("a refresh");
    Fake_Zoom::Refresh();
  }
  void ZoomToFit() override {
    Check("a fit");
    Fake_Zoom::ZoomToFit();
  }
  void RotatePicture(std::int32_t angle, std::int32_t width, std::int32_t height) override {
    Check("a turn");
    Fake_Zoom::RotatePicture(angle, width, height);
  }

 private:
  void Check(const char* when) {
    if (shown != nullptr && platform::GetObjectType(shown) == 0) {
      faults.push_back(std::string("a deleted bitmap was on show at ") + when);
    }
  }
};

class ZoomViewWithFakeView : public platform::test::FormsTest {
 protected:
  ZoomViewWithFakeView() {
    window = platform::New<ZoomView_Form>(
        program.form, []() -> zanExplorer_Form& { throw std::logic_error("no file chooser"); },
        &view);
  }
  ~ZoomViewWithFakeView() override {
    if (window->Loaded()) window->Unload();
  }
  std::vector<std::string> Last(const char* member) { return view.Last_Arguments(member); }
  // A key pressed or released on its own. Qt on X gives with a key event the modifiers held
  // before it, as the window system does; the forms layer adds or removes the key's own.
  void Key_Event(QEvent::Type type, int qt_key, Qt::KeyboardModifiers before) {
    QKeyEvent event(type, qt_key, before);
    QCoreApplication::sendEvent(window->window_widget(), &event);
  }
  std::vector<std::string> Icons_Given() {
    std::vector<std::string> given;
    for (const auto& call : view.Calls_Of("SetMouseIcon")) given.push_back(call.Arguments.at(0));
    return given;
  }

  testing::Window_Test_Host program{env().temp_dir()};
  Watching_View view;
  platform::FormPtr<ZoomView_Form> window;
};

TEST_F(ZoomViewWithFakeView, TheWindowTakesOverItsBitmapsAndSetsTheModesActionAndTool) {
  window->Picture_Perspective_Correct_Dialog(program.Keys());
  EXPECT_FALSE(view.ZoomViewOwnsHandles());
  EXPECT_EQ(view.ZoomViewAction(), 3);
  EXPECT_EQ(view.ZoomViewTool(), 9);
  window->Close_Window();
  window->Text_Dialog(program.Keys());
  EXPECT_EQ(view.ZoomViewAction(), 14);
  EXPECT_EQ(view.ZoomViewTool(), 1);
}

TEST_F(ZoomViewWithFakeView, ArrowKeysScrollByTwoAndPlusAndMinusZoomAndUpdateTheCaption) {
  window->Zoom_View_Dialog(program.Keys());
  const struct {
    int key;
    std::vector<std::string> scroll;
  } arrows[] = {{Left, {"-2", "0"}}, {Right, {"2", "0"}}, {Up, {"0", "-2"}}, {Down, {"0", "2"}}};
  for (const auto& arrow : arrows) {
    view.Clear_Calls();
    platform::test::key(*window, arrow.key);
    EXPECT_EQ(view.Calls_Of("Scroll").size(), 1u);
    EXPECT_EQ(Last("Scroll"), arrow.scroll);
  }

  view.Answer("ZoomRatio", 0.5f);
  view.Clear_Calls();
  platform::test::type(*window->Zoom_View_zanZoom, "+");
  EXPECT_EQ(view.Calls_Of("ZoomIn").size(), 1u);
  EXPECT_EQ(window->Caption(), "Korvo Zoom View (1 of 3, 50%) camera.jpg");
  view.Answer("ZoomRatio", 0.25f);
  platform::test::type(*window->Zoom_View_zanZoom, "-");
  EXPECT_EQ(view.Calls_Of("ZoomOut").size(), 1u);
  EXPECT_EQ(window->Caption(), "Korvo Zoom View (1 of 3, 25%) camera.jpg");
  // The commands do the same.
  view.Answer("ZoomRatio", 2.0f);
  platform::test::click(*window->Zoom_In_Command);
  EXPECT_EQ(view.Calls_Of("ZoomIn").size(), 2u);
  EXPECT_EQ(window->Caption(), "Korvo Zoom View (1 of 3, 200%) camera.jpg");

  // The view's own zoom tells the caption too.
  view.Answer("ZoomRatio", 0.75f);
  view.ZoomView.raise();
  EXPECT_EQ(window->Caption(), "Korvo Zoom View (1 of 3, 75%) camera.jpg");
}

// The view reports the modifier state last given to SetMouseIcon as the Shift of a sample area,
// so the window hands every change on; in text mode Alt and the other keys are the text's.
TEST_F(ZoomViewWithFakeView, ModifierKeysReachTheViewsMouseIconAndTextModeKeepsTheOthers) {
  const struct {
    const char* name;
    int qt_key;
    Qt::KeyboardModifier modifier;
    const char* state;
  } modifiers[] = {{"Shift", Qt::Key_Shift, Qt::ShiftModifier, "1"},
                   {"Ctrl", Qt::Key_Control, Qt::ControlModifier, "2"},
                   {"Alt", Qt::Key_Alt, Qt::AltModifier, "4"}};
  window->Picture_Color_Correct_Dialog(program.Keys());
  for (const auto& m : modifiers) {
    SCOPED_TRACE(m.name);
    view.Clear_Calls();
    Key_Event(QEvent::KeyPress, m.qt_key, Qt::NoModifier);
    Key_Event(QEvent::KeyRelease, m.qt_key, m.modifier);
    EXPECT_EQ(Icons_Given(), (std::vector<std::string>{m.state, "0"}));
    EXPECT_TRUE(view.Calls_Of("KeyDown").empty());
  }
  // Alt pressed while Shift is held, then both released: the state that remains each time.
  view.Clear_Calls();
  Key_Event(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  Key_Event(QEvent::KeyPress, Qt::Key_Alt, Qt::ShiftModifier);
  Key_Event(QEvent::KeyRelease, Qt::Key_Alt, Qt::ShiftModifier | Qt::AltModifier);
  Key_Event(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(Icons_Given(), (std::vector<std::string>{"1", "5", "1", "0"}));
  EXPECT_TRUE(window->Close_Window());

  window->Text_Dialog(program.Keys());
  view.Clear_Calls();
  Key_Event(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
  Key_Event(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
  Key_Event(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
  platform::test::key(*window, Right);
  std::vector<std::string> keys;
  for (const auto& call : view.Calls_Of("KeyDown")) keys.push_back(call.Arguments.at(0));
  EXPECT_EQ(Icons_Given(), (std::vector<std::string>{"2", "0"}));
  EXPECT_EQ(keys, (std::vector<std::string>{"18", std::to_string(Right)}));
  EXPECT_TRUE(view.Calls_Of("Scroll").empty()) << "text mode keeps the arrows for the text";
}

TEST_F(ZoomViewWithFakeView, TheSpaceBarDoesNothingInZoomView) {
  window->Zoom_View_Dialog(program.Keys());
  view.Clear_Calls();
  platform::test::type(*window->Zoom_View_zanZoom, " ");
  EXPECT_TRUE(view.Calls().empty()) << view.Calls().front().Member;
  EXPECT_EQ(window->Current_Key, program.Key(1));
}

TEST_F(ZoomViewWithFakeView, NoDeletedBitmapIsEverOnShowAndClosingDeletesThemAll) {
  const std::int32_t live_before = Get_Bitmap_Count();
  // The second picture cannot be read: its load fails.
  std::filesystem::remove(program.paths[1]);
  window->Zoom_View_Dialog(program.Keys());
  platform::test::click(*window->Rotate_90_Command);
  platform::test::key(*window, Page_Down_Key);
  EXPECT_EQ(view.shown, nullptr) << "the failed load shows nothing";
  platform::test::key(*window, Page_Down_Key);
  platform::test::click(*window->View_Scripted_Check);
  platform::test::key(*window, Page_Down_Key);
  EXPECT_TRUE(window->Close_Window());

  // The other modes replace results and turn their own pictures.
  window->Picture_Analysis_Dialog(program.Keys());
  window->Component_Code = 8;
  window->Load_Current_Picture(false);
  EXPECT_NE(window->Result_Bitmap, nullptr);
  EXPECT_EQ(view.shown, window->Result_Bitmap);
  platform::test::click(*window->Rotate_270_PA_Command);
  platform::test::click(*window->Next_PA_Command);
  platform::test::click(*window->Next_PA_Command);
  EXPECT_TRUE(window->Close_Window());
  window->Text_Dialog({program.Key(3)});
  platform::test::click(*window->Rotate_90_PA_Command);
  EXPECT_EQ(Last("RotatePicture"), (std::vector<std::string>{"90", "64", "48"}));
  EXPECT_EQ(window->Picture_Rotation, 90);
  EXPECT_EQ(window->Picture_Width, 48);
  EXPECT_TRUE(window->Close_Window());

  EXPECT_TRUE(view.faults.empty()) << view.faults.front();
  EXPECT_EQ(Get_Bitmap_Count(), live_before);
}

}  // namespace
}  // namespace korvo
