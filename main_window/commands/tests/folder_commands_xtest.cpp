// The folder pane and the searches on a real X server, used with the real pointer and keys: a
// folder dragged onto another in the tree is copied there and the picked pictures follow it; a
// folder moved with Shift held leaves the picked list as it was (the release that ends the drag
// is no Shift-click), and the file grid lists it at its new place; a Shift release that a box
// took leaves no Shift behind, so a plain click on a folder after it picks nothing; a box a
// folder's drop opens takes a click on its button; and a search answered in its prompt fills
// the file grid.
// Screenshots go to the screenshot folder for a person to look at.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QImage>
#include <gtest/gtest.h>

#include "main_window/commands/tests/folder_fixture.h"
#include "platform/core/prompter.h"
#include "platform/forms/input.h"
#include "platform/runtime/rt_convert.h"
#include "platform/xtest/message_box_answer.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using platform::xtest::eventually;
using platform::xtest::XDriver;
using testing::Write_Picture;

class FoldersOnX : public testing::Folder_Test {
 protected:
  void Bring_Up() { ASSERT_TRUE(x_.bring_to_front(form().window_widget())); }
  // Points on the text of the two rows whose drawing changes when the tree's selection moves
  // from one folder to the other (the text and the icon of each), the upper row first: a few
  // pixels inside the right end of each run of changed pixels, where the text ends.
  std::pair<QPoint, QPoint> Rows_Of(const std::string& first, const std::string& second) {
    QWidget* tree = Tree_Widget();
    // Both rows in view first, so that the two pictures show the same rows.
    form().f_zanExplorer->set_Path(second);
    form().f_zanExplorer->set_Path(first);
    XDriver::catch_up();
    const QImage one = tree->grab().toImage();
    form().f_zanExplorer->set_Path(second);
    struct Run {
      int top = -1, bottom = -1, right = -1;
    };
    std::vector<Run> runs;
    const auto changed_rows = [&] {
      const QImage two = tree->grab().toImage();
      runs.clear();
      for (int y = 0; y < std::min(one.height(), two.height()); ++y) {
        int right = -1;
        for (int x = 0; x < std::min(one.width(), two.width()); ++x) {
          if (one.pixel(x, y) != two.pixel(x, y)) right = x;
        }
        if (right < 0) continue;
        // A row's text and icon leave a few unchanged lines between their changes.
        if (runs.empty() || runs.back().bottom < y - 6) runs.push_back({y, y, right});
        runs.back().bottom = y;
        runs.back().right = std::max(runs.back().right, right);
      }
      return runs.size() == 2;
    };
    if (!eventually("the tree's selection drawn on another row", changed_rows)) {
      ADD_FAILURE() << runs.size() << " rows changed";
      return {};
    }
    const auto point = [](const Run& r) { return QPoint(r.right - 3, (r.top + r.bottom) / 2); };
    return {point(runs[0]), point(runs[1])};
  }

  // The tree with Z shown first, a folder below the others, which keeps AB off the tree's last
  // row, where a drag scrolls the tree; the points of A's and AB's rows, A above.
  std::pair<QPoint, QPoint> Tree_With_A_And_AB() {
    // A open, its subfolders between its row and AB's, so the two rows' changes stand apart.
    Show(Path("A/X"));
    fs::create_directories(Path("Z"));
    form().f_zanExplorer->RefreshTree(pics_);
    Bring_Up();
    Show(Path("Z"));
    const auto rows = Rows_Of(Path("A"), Path("AB"));
    EXPECT_LT(rows.first.y(), rows.second.y()) << "A is listed above AB";
    return rows;
  }

  XDriver x_;
};

TEST_F(FoldersOnX, AFolderDraggedOntoAnotherInTheTreeIsCopiedThere) {
  KORVO_REQUIRE_X();
  Open();
  Pick(Path("A/X"), false);
  const auto [a, ab] = Tree_With_A_And_AB();
  XDriver::screenshot("folders_before_drag", form().window_widget());
  x_.drag(Tree_Widget(), a, ab);
  ASSERT_TRUE(eventually("A copied into AB", [&] { return fs::exists(Path("AB/A/X/x1.jpg")); }));
  EXPECT_TRUE(fs::exists(Path("A/X/x1.jpg"))) << "without Shift the folder is copied";
  EXPECT_TRUE(eventually("the copy shown", [&] { return Current_Folder() == Path("AB/A"); }));
  EXPECT_EQ(Record_Folders(), (std::vector<std::string>{"AB/A/X/"}));
  XDriver::screenshot("folders_after_drag", form().window_widget());
}

TEST_F(FoldersOnX, AFolderMovedWithShiftInTheTreeLeavesThePickedListAsItWas) {
  KORVO_REQUIRE_X();
  Open();
  Pick(Path("A"), false);
  ASSERT_EQ(Record_Folders(), (std::vector<std::string>{"A/", "A/"}));
  const auto [a, ab] = Tree_With_A_And_AB();
  // AB dragged onto A with Shift held: moved, and the release that ends the drag is no
  // Shift-click, which would pick the files listed then in place of A's.
  x_.key_down("shift");
  x_.drag(Tree_Widget(), ab, a);
  x_.key_up("shift");
  ASSERT_TRUE(eventually("AB moved into A", [&] { return fs::exists(Path("A/AB/b1.jpg")); }));
  EXPECT_FALSE(fs::exists(Path("AB"))) << "with Shift a move";
  XDriver::catch_up();
  EXPECT_EQ(Record_Folders(), (std::vector<std::string>{"A/", "A/"}));
  XDriver::screenshot("folders_after_shift_drag", form().window_widget());

  // The press that began the drag chose AB, whose picture the file grid listed: the grid lists
  // it at its new place, and a pick of it reads it there.
  zanGrid& grid = *form().Picture_Path_zanGrid;
  EXPECT_TRUE(eventually("the folder moved listed at its new place", [&] {
    return Current_Folder() == Path("A/AB") && grid.Rows() == 1 &&
           platform::rt::CStr(grid.CellValue(5, 1)) == Path("A/AB/b1.jpg");
  }));
  grid.set_SelectRow(0);
  Button(1);
  EXPECT_EQ(Record_Folders(), (std::vector<std::string>{"A/AB/"}));
}

TEST_F(FoldersOnX, ABoxAFolderDropOpensTakesAClickOnItsButton) {
  KORVO_REQUIRE_X();
  Open();
  // A folder of A's name in AB already: the drop of A onto AB is refused with a box.
  fs::create_directories(Path("AB/A"));
  const auto [a, ab] = Tree_With_A_And_AB();
  const std::vector<std::string> before = Tree();
  platform::xtest::Real_Message_Boxes real_boxes;
  // The drag ends before the box opens: the tree holds the pointer no longer, so the click on
  // OK reaches the box.
  platform::xtest::Message_Box_Answer ok(x_, "OK", "folders_drop_refused");
  x_.drag(Tree_Widget(), a, ab);
  EXPECT_TRUE(eventually("the box answered by the click on its OK", [&] { return ok.answered(); }));
  EXPECT_NE(ok.text(), "") << "the refusal was told";
  EXPECT_EQ(Tree(), before) << "nothing copied";
}

TEST_F(FoldersOnX, AShiftReleaseABoxTookLeavesNoShiftSoAPlainClickInTheTreePicksNothing) {
  KORVO_REQUIRE_X();
  Open();
  Pick(Path("AB"), false);
  ASSERT_EQ(Record_Folders(), (std::vector<std::string>{"AB/"}));
  const auto [a, ab] = Tree_With_A_And_AB();

  // Shift goes down in the main window; a box opens while it is held and, once it has the
  // keyboard, takes Shift's release; then its OK closes it.
  x_.key_down("shift");
  {
    platform::xtest::Real_Message_Boxes real_boxes;
    const auto ok_shown = [] {
      QAbstractButton* ok = platform::xtest::Message_Box_Button("OK");
      return ok != nullptr && ok->window()->isActiveWindow() && XDriver::wait_placed(ok->window(), 0);
    };
    platform::xtest::When_Ready in_the_box(ok_shown, [this] {
      x_.key_up("shift");
      XDriver::screenshot("folders_box_took_shift_release");
      QAbstractButton* ok = platform::xtest::Message_Box_Button("OK");
      x_.click_and_go_on(ok, ok->rect().center());
    });
    platform::MsgBox("Shift is let go while this box is open.", platform::vbOKOnly);
    EXPECT_TRUE(in_the_box.done());
  }
  XDriver::catch_up();
  EXPECT_EQ(platform::GetAsyncKeyState(platform::VK_SHIFT) & 0x8000, 0) << "no Shift is left behind";

  // A plain click on A shows A, a plain click: no Shift-click's pick of A's pictures.
  std::vector<int> masks;
  const auto connection = form().f_zanExplorer->TreeMouseUp.connect(
      [&masks](int, int shift, float, float) { masks.push_back(shift); });
  x_.click(Tree_Widget(), a);
  form().f_zanExplorer->TreeMouseUp.disconnect(connection);
  EXPECT_TRUE(eventually("A shown", [&] { return Current_Folder() == Path("A"); }));
  EXPECT_EQ(masks, std::vector<int>{0}) << "the click's keys";
  EXPECT_EQ(Record_Folders(), (std::vector<std::string>{"AB/"}));
}

TEST_F(FoldersOnX, ASearchResultFillsTheFileGrid) {
  KORVO_REQUIRE_X();
  Open();
  Write_Picture(Path("C/sunset.jpg"), 32, 24, Image_Type_JPEG, "Evening", "");
  Bring_Up();
  script().expect_inputbox("Search for files in folder: ", "*.jpg");
  // Toolbar button 4 pressed with the real pointer.
  zanButtonPanel& panel = *form().Korvo_zanButtonPanel;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  panel.Get_Button_Rectangle(4, left, top, right, bottom);
  x_.click(panel.surface(), {(left + right) / 2, (top + bottom) / 2});
  // a1, a2, x1, b1 and sunset; C/A holds no picture.
  EXPECT_TRUE(eventually("the search's five pictures listed",
                         [&] { return form().Picture_Path_zanGrid->Rows() == 5; }))
      << form().Picture_Path_zanGrid->Rows();
  const std::string shot = XDriver::screenshot("folders_search_result", form().window_widget());
  EXPECT_FALSE(shot.empty());
}

}  // namespace
}  // namespace korvo
