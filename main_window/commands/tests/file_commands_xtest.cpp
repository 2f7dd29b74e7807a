// The main window's drags and its thumbnail popup menu on a real X server, with the real
// pointer: a thumbnail dragged out onto another program's window arrives there as the
// picture's path in a text/uri-list with the copy action only, and dragged back onto the view
// it moves there; a thumbnail dragged inside the
// view with the right button shows the red insertion bar and moves there; the popup menu opens
// over a thumbnail and its camera information answers. Screenshots of the bar and of the open
// menu go to the screenshot folder for a person to look at.
#include <string>

#include <QMenu>
#include <gtest/gtest.h>

#include "main_window/commands/tests/korvo_on_x.h"
#include "main_window/thumbnail_drag.h"
#include "platform/core/prompter.h"
#include "platform/forms/surface.h"
#include "platform/xtest/other_program.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class KorvoDragOnX : public testing::Korvo_On_X {
 protected:
  void Open() { Open_Three("drags", "c.jpg", Image_Type_JPEG); }
  QWidget* Box() { return form().Thumbnail_Picture->surface(); }
  // A point inside picture index's cell, in the box's pixels.
  QPoint Cell(std::int32_t index, int dx = 60, int dy = 60) {
    const Thumbnail_Layout& layout = form().View().Layout();
    const std::int32_t count = form().List().Picture_Count;
    const std::int32_t pos = layout.Position_Of(index);
    platform::PictureBox& box = *form().Thumbnail_Picture;
    return QPoint(static_cast<int>(box.x_to_px(layout.Return_Thumbnail_Left(pos, count, true))) + dx,
                  static_cast<int>(box.y_to_px(layout.Return_Thumbnail_Top(pos, count, true))) + dy);
  }
  std::string Names() {
    std::string names;
    for (std::int32_t i = 1; i <= form().List().Picture_Count; ++i) {
      names += form().List().Picture_Records[i].Picture_File_Name + " ";
    }
    return names;
  }
};

TEST_F(KorvoDragOnX, AThumbnailDraggedOutArrivesAsACopyOfItsFile) {
  KORVO_REQUIRE_X();
  Open();
  platform::xtest::FileDropProgram other;
  const QPoint beside = XDriver::to_screen(form().window_widget(), {0, 0}) + QPoint(20, 20);
  ASSERT_TRUE(other.start(beside + QPoint(0, form().window_widget()->height() + 40)));
  // Over the other program each move waits for its answer, and the release comes only once
  // the answer to the last one has reached this program: a release before it drops nothing.
  ASSERT_TRUE(x_.drag_through({XDriver::to_screen(Box(), Cell(2)),
                               XDriver::to_screen(Box(), Cell(2, 70, 60)),
                               XDriver::to_screen(Box(), Cell(2, 90, 60)),
                               other.stop_at(other.grip() + QPoint(-10, 0)),
                               other.stop_at(other.grip())}));
  EXPECT_EQ(other.wait_for_drop(), "copy " + folder_ + "b.jpg\t");
  EXPECT_EQ(Names(), "a.jpg b.jpg c.jpg ");
  EXPECT_EQ(form().List().Drag_Source, 0);
  XDriver::screenshot("drag_out_dropped", nullptr);

  // The same drag ending on the view itself moves the picture to the place under the pointer.
  ASSERT_TRUE(x_.drag_through({XDriver::to_screen(Box(), Cell(3)),
                               XDriver::to_screen(Box(), Cell(3, 70, 60)),
                               XDriver::to_screen(Box(), Cell(2, 60, 60)),
                               XDriver::to_screen(Box(), Cell(1, 20, 60))}));
  EXPECT_TRUE(eventually("c.jpg moved to the front", [&] { return Names() == "c.jpg a.jpg b.jpg "; }))
      << Names();
  EXPECT_EQ(form().Drag().Drop_Index, -1);
}

TEST_F(KorvoDragOnX, ARightDragInsideTheViewShowsTheBarAndMovesThePicture) {
  KORVO_REQUIRE_X();
  Open();
  x_.move(Box(), Cell(1));
  x_.press(3);
  x_.move(Box(), Cell(1, 70, 60));
  x_.move(Box(), Cell(1, 100, 70));
  x_.move(Box(), Cell(3, 10, 60));
  ASSERT_TRUE(eventually("the drop place before the third picture",
                         [&] { return form().Drag().Drop_Index == 3; }))
      << form().Drag().Drop_Index;
  XDriver::screenshot("drag_red_bar", form().window_widget());
  x_.release(3);
  EXPECT_TRUE(eventually("a.jpg moved to the second place", [&] { return Names() == "b.jpg a.jpg c.jpg "; }))
      << Names();
  EXPECT_EQ(form().Drag().Drop_Index, -1);
}

// Answers message and input boxes from the test's script but leaves popup menus to the real
// prompter, so that the menu really opens.
class Boxes_Only final : public platform::Prompter {
 public:
  explicit Boxes_Only(platform::Prompter& script) : script_(script) {}
  int msg_box(std::string_view prompt, int style, std::string_view title) override {
    return script_.msg_box(prompt, style, title);
  }
  std::string input_box(std::string_view prompt, std::string_view title,
                        std::string_view default_text) override {
    return script_.input_box(prompt, title, default_text);
  }

 private:
  platform::Prompter& script_;
};

TEST_F(KorvoDragOnX, ThePopupMenuOpensOverAThumbnailAndShowsCameraInformation) {
  KORVO_REQUIRE_X();
  Open();
  Boxes_Only boxes(script());
  platform::Prompter* previous = platform::set_prompter(&boxes);
  script().expect_msgbox("No camera information available", platform::vbOK);
  bool shown = false;
  // The menu runs its own loop: look at it and choose from inside that loop once it stands.
  platform::xtest::When_Ready choose([] { return XDriver::shown_popup_menu() != nullptr; }, [&] {
    QMenu* menu = XDriver::shown_popup_menu();
    for (QAction* action : menu->actions()) {
      if (action->text() != "Camera Information...") continue;
      shown = true;
      XDriver::screenshot("popup_menu", nullptr);
      x_.choose(menu, action);
      return;
    }
    menu->close();
  });
  x_.click(Box(), Cell(2), 3);
  EXPECT_TRUE(eventually("Camera Information chosen from the popup menu and its message",
                         [&] { return shown && script().unmet().empty(); }));
  platform::set_prompter(previous);
  EXPECT_EQ(form().List().Selected_Count, 1);
  EXPECT_EQ(form().List().Selected_Indexes[1], 2);
}

}  // namespace
}  // namespace korvo
