// The panes under the enlarged picture on a real X server, used with the real pointer and
// keys as a user does: a folder clicked in the tree, its pictures picked with the toolbar, a
// thumbnail clicked, then the enlarged picture clicked so that it fills the window. Keys typed
// then (arrows, Tab) move no folder in the hidden tree and list no other folder in the hidden
// file grid, so a later Copy or Move cannot act on a folder the user never saw chosen; a click
// brings the picture back below the tree with the folder as it was. With the panes shown, a
// click on the file grid hands the keys to it. Screenshots go to the screenshot folder for a
// person to look at.
#include <optional>
#include <string>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "main_window/commands/tests/folder_fixture.h"
#include "platform/forms/surface.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class CoveredPanesOnX : public testing::Folder_Test {
 protected:
  // The middle of the tree's highlighted row: blue while the tree holds the focus, grey when
  // it does not; nothing while no row shows that colour.
  static std::optional<QPoint> Highlighted_Row(QWidget* tree, QRgb colour) {
    const QImage image = tree->grab().toImage();
    int top = -1, bottom = -1, right = -1;
    for (int y = 0; y < image.height(); ++y) {
      int count = 0, last = -1;
      for (int x = 0; x < image.width(); ++x) {
        if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
          ++count;
          last = x;
        }
      }
      if (count < 5) continue;
      if (top < 0) top = y;
      bottom = y;
      right = std::max(right, last);
    }
    if (top < 0) return std::nullopt;
    return QPoint(right - 4, (top + bottom) / 2);
  }
  static constexpr QRgb kFocused = qRgb(10, 36, 106);
  static constexpr QRgb kUnfocused = qRgb(191, 191, 191);

  // A point in the middle of a toolbar button.
  QPoint Toolbar_Button(std::int32_t id) {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    form().Korvo_zanButtonPanel->Get_Button_Rectangle(id, left, top, right, bottom);
    return {(left + right) / 2, (top + bottom) / 2};
  }

  XDriver x_;
};

TEST_F(CoveredPanesOnX, KeysTypedOverTheFullWindowPictureReachNoHiddenPane) {
  KORVO_REQUIRE_X();
  Open();
  Show(Path("A"));
  ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
  QWidget* tree = Tree_Widget();
  ASSERT_NE(tree, nullptr);

  // A click on the folder in the tree: the tree takes the focus and the grid lists A.
  std::optional<QPoint> row;
  ASSERT_TRUE(eventually("folder A highlighted in the tree", [&] {
    row = Highlighted_Row(tree, kUnfocused);
    if (!row) row = Highlighted_Row(tree, kFocused);
    return row.has_value();
  }));
  x_.click(tree, *row);
  ASSERT_TRUE(eventually("the tree holding the focus",
                         [&] { return Highlighted_Row(tree, kFocused).has_value(); }));
  ASSERT_EQ(Current_Folder(), Path("A"));
  ASSERT_EQ(form().Picture_Path_zanGrid->Rows(), 2) << "a1.jpg and a2.jpg";

  x_.click(form().Korvo_zanButtonPanel->surface(), Toolbar_Button(1));
  ASSERT_TRUE(eventually("the pictures picked", [&] { return form().List().Picture_Count > 0; }));
  // A click on the first thumbnail shows it enlarged below the tree; a click on that fills
  // the window with it.
  platform::PictureBox& view = *form().Magnify_Picture;
  x_.click(form().Thumbnail_Picture->surface(), {60, 60});
  ASSERT_TRUE(eventually("the picture enlarged below the tree", [&] { return view.Visible(); }));
  x_.click(view.surface(), {view.surface()->width() / 2, view.surface()->height() / 2});
  ASSERT_TRUE(eventually("the picture filling the window", [&] {
    return form().Blowup_Full_Window && view.Visible() &&
           view.surface()->width() >= form().surface()->width();
  }));
  XDriver::screenshot("covered_panes_full_window", form().window_widget());

  x_.key("Down");
  x_.key("Down");
  x_.key("Down");
  x_.key("Tab");
  x_.key("Down");
  x_.key("End");
  XDriver::let_timers_run(100);
  EXPECT_EQ(Current_Folder(), Path("A")) << "no key moved the hidden tree";
  EXPECT_EQ(form().Picture_Path_zanGrid->Rows(), 2) << "the hidden grid still lists A";

  // A click brings the picture back below the tree, with the panes as they were.
  x_.click(view.surface(), {view.surface()->width() / 2, view.surface()->height() / 2});
  ASSERT_TRUE(eventually("the picture back below the tree",
                         [&] { return !form().Blowup_Full_Window && view.Visible(); }));
  XDriver::screenshot("covered_panes_back", form().window_widget());
  EXPECT_EQ(Current_Folder(), Path("A"));
  EXPECT_EQ(form().Picture_Path_zanGrid->Rows(), 2);
  EXPECT_EQ(form().ActiveControl(), &view) << "the focus is where the click left it";

  // The panes take keys again: a click on the tree, then Down moves to the next folder.
  row = Highlighted_Row(tree, kUnfocused);
  if (!row) row = Highlighted_Row(tree, kFocused);
  ASSERT_TRUE(row.has_value());
  x_.click(tree, *row);
  x_.key("Down");
  EXPECT_TRUE(eventually("the tree moved on by the key",
                         [&] { return Current_Folder() != Path("A"); }))
      << Current_Folder();
}

TEST_F(CoveredPanesOnX, AClickOnTheFileGridGivesItsEditorBoxTheKeysThatMoveItsActiveRow) {
  KORVO_REQUIRE_X();
  Open();
  Show(Path("A"));
  ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
  zanGrid& grid = *form().Picture_Path_zanGrid;
  ASSERT_EQ(grid.Rows(), 2) << "a1.jpg and a2.jpg";
  ASSERT_EQ(grid.ActiveRow(), 1) << "a listing starts on its first row";
  platform::TextBox& pattern = *form().Picture_Path_Pattern_Text;
  const std::string pattern_before = pattern.Text();
  ASSERT_TRUE(pattern.SetFocus());
  const auto centre = [&](zanGrid::Long position) {
    return QPoint((grid.CellGeometry(1, position, 3) + grid.CellGeometry(1, position, 4)) / 2,
                  (grid.CellGeometry(1, position, 1) + grid.CellGeometry(1, position, 2)) / 2);
  };
  // The click chooses the second file and hands the keyboard to the grid's editor box.
  x_.click(grid.surface(), centre(2));
  const zanGrid::Long second = grid.Return_Domain_Row(2, 0);
  ASSERT_TRUE(eventually("the second file chosen", [&] {
    return grid.SelectedRowsCount() == 1 && grid.SelectionReturn(1) == second;
  }));
  EXPECT_TRUE(eventually("the editor box holding the keys",
                         [&] { return QApplication::focusWidget() == grid.zanCell_Text->widget(); }));
  // A list of several chosen rows that edits nothing: Down and Up move its active row and
  // leave the files chosen as the mouse chose them.
  x_.key("Down");
  EXPECT_TRUE(eventually("the active row moved down", [&] { return grid.ActiveRow() == 2; }));
  x_.key("Up");
  EXPECT_TRUE(eventually("the active row moved up", [&] { return grid.ActiveRow() == 1; }));
  EXPECT_EQ(grid.SelectedRowsCount(), 1);
  EXPECT_EQ(grid.SelectionReturn(1), second);
  EXPECT_EQ(pattern.Text(), pattern_before) << "no key reached the pattern box";
  EXPECT_EQ(Current_Folder(), Path("A"));
  XDriver::screenshot("file_grid_keys", form().window_widget());
}

}  // namespace
}  // namespace korvo
