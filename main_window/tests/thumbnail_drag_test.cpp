// Dragging in the main window the program starts, over generated pictures: moving the
// selection as a block (the order and selection table, the current picture following), the
// start of a drag (the margin, which pictures a left or right drag takes), the red insertion
// bar's pixels, the file list a drag out carries, files dropped from another program, the file
// grid's double click and drag, and a drop during a running pick.
#include <algorithm>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/picture_order.h"
#include "main_window/testing/korvo_start.h"
#include "main_window/testing/recording_host.h"
#include "main_window/thumbnail_drag.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/cursors.h"
#include "platform/forms/dragdrop.h"
#include "platform/forms/testing/test_support.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using testing::KorvoTest;
using testing::Write_Picture;

// ---- The block move, over records in memory ----

class PictureOrder : public platform::test::FormsTest {
 protected:
  PictureOrder() : list(host) {}
  void Fill(std::int32_t n) {
    list.Picture_Records.assign(1, Picture_Record{});
    for (std::int32_t i = 1; i <= n; ++i) {
      Picture_Record r;
      r.Picture_Key = i;
      list.Picture_Records.push_back(r);
    }
    list.Picture_Count = n;
  }
  std::vector<std::int32_t> Keys() const {
    std::vector<std::int32_t> keys;
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
      keys.push_back(list.Picture_Records[i].Picture_Key);
    }
    return keys;
  }
  std::vector<std::int32_t> Selection() const {
    return {list.Selected_Indexes.begin() + 1,
            list.Selected_Indexes.begin() + 1 + list.Selected_Count};
  }
  testing::Recording_Host host;
  Picture_List list;
};

TEST_F(PictureOrder, TheSelectionMovesAsABlockInSelectionOrder) {
  const struct {
    const char* what;
    std::vector<std::int32_t> selection;
    std::int32_t drop;
    std::int32_t moved;
    std::vector<std::int32_t> order;
    std::vector<std::int32_t> selection_after;
  } cases[] = {
      {"5 then 2 before 4", {5, 2}, 4, 2, {1, 3, 5, 2, 4, 6}, {3, 4}},
      {"5 then 2 after the last", {5, 2}, 7, 2, {1, 3, 4, 6, 5, 2}, {5, 6}},
      {"2 then 5 before 1", {2, 5}, 1, 2, {2, 5, 1, 3, 4, 6}, {1, 2}},
      {"one picture before itself", {3}, 3, 1, {1, 2, 3, 4, 5, 6}, {3}},
      {"one picture just after itself", {3}, 4, 1, {1, 2, 3, 4, 5, 6}, {3}},
      {"no valid position", {3}, 8, 0, {1, 2, 3, 4, 5, 6}, {3}},
      {"position 0", {3}, 0, 0, {1, 2, 3, 4, 5, 6}, {3}},
      {"nothing selected", {}, 2, 0, {1, 2, 3, 4, 5, 6}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(6);
    list.Selected_Count = 0;
    for (std::int32_t i : c.selection) list.Set_Index_Selected(i, true);
    std::vector<std::int32_t> new_index;
    EXPECT_EQ(Move_Selected_Pictures(list, c.drop, &new_index), c.moved);
    EXPECT_EQ(Keys(), c.order);
    EXPECT_EQ(Selection(), c.selection_after);
    if (c.moved > 0) {
      for (std::int32_t old = 1; old <= 6; ++old) {
        EXPECT_EQ(list.Picture_Records[new_index[old]].Picture_Key, old) << "old index " << old;
      }
    }
  }
}

TEST(DropBar, StandsBeforeACellOrAfterTheLastCellOnScreenAndNowhereElse) {
  // Three cells a row, two rows on screen; 15 twips a pixel, so the gap is 150 twips.
  Thumbnail_Layout layout;
  layout.Thumbnails_Per_Row = 3;
  layout.Thumbnail_Rows_Visible = 2;
  const float pitch = static_cast<float>(layout.Pitch());
  const float left1 = static_cast<float>(layout.Return_Thumbnail_Left(1, 9, true));
  const float top1 = static_cast<float>(layout.Return_Thumbnail_Top(1, 9, true));
  const struct {
    const char* what;
    std::int32_t top_row, position;
    std::optional<float> x, y;  // the bar's right edge and the cell's top
  } cases[] = {
      {"before the first cell", 0, 1, left1 - 75, top1},
      {"before the fifth: second row, middle", 0, 5, left1 + pitch - 75, top1 + pitch},
      {"just after the last cell on screen", 0, 7, left1 + 2 * pitch + 1920 + 75, top1 + pitch},
      {"below the screen", 0, 8, std::nullopt, std::nullopt},
      {"above the screen", 1, 3, std::nullopt, std::nullopt},
      {"scrolled: position 4 heads the view", 1, 4, left1 - 75, top1},
      {"scrolled: after the last cell on screen", 1, 10, left1 + 2 * pitch + 1920 + 75,
       top1 + pitch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    layout.Thumbnail_Top_Row = c.top_row;
    const std::optional<Drop_Bar> bar = Drop_Bar_Rectangle(layout, c.position, 9);
    ASSERT_EQ(bar.has_value(), c.x.has_value());
    if (!bar) continue;
    // Two pixels wide, from three pixels above the cell to the frame's bottom line.
    EXPECT_FLOAT_EQ(bar->x1, *c.x);
    EXPECT_FLOAT_EQ(bar->x2, *c.x - 15);
    EXPECT_FLOAT_EQ(bar->y1, *c.y - 45);
    EXPECT_FLOAT_EQ(bar->y2, *c.y - 45 + 1920 + 75);
  }
}

// ---- Drags in the window ----

class KorvoDrag : public KorvoTest {
 protected:
  // n pictures a.jpg, b.jpg, ... in list order.
  void Open(int n) {
    folder_ = (fs::path(env().temp_dir()) / "drag").string() + "/";
    fs::create_directories(folder_);
    for (int k = 0; k < n; ++k) {
      Write_Picture(folder_ + std::string(1, static_cast<char>('a' + k)) + ".jpg", 120 + 4 * k, 90,
                    Image_Type_JPEG, "", "");
    }
    Start();
    Pick_Folder(folder_);
    ASSERT_EQ(list().Picture_Count, n);
    drag().Begin_Data_Drag = [this] { ++data_drags_; };
  }
  Picture_List& list() { return form().List(); }
  Thumbnail_Drag& drag() { return form().Drag(); }
  platform::PictureBox& box() { return *form().Thumbnail_Picture; }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (std::int32_t i = 1; i <= list().Picture_Count; ++i) {
      names.push_back(list().Picture_Records[i].Picture_File_Name);
    }
    return names;
  }
  std::vector<std::int32_t> Selected() {
    return {list().Selected_Indexes.begin() + 1,
            list().Selected_Indexes.begin() + 1 + list().Selected_Count};
  }
  void Select(std::initializer_list<std::int32_t> indexes) {
    list().Clear_Selection();
    for (std::int32_t i : indexes) list().Set_Index_Selected(i, true);
  }
  // A pixel of the box inside picture index's cell, offset from its top-left corner.
  QPoint Cell(std::int32_t index, int dx = 30, int dy = 30) {
    const Thumbnail_Layout& layout = form().View().Layout();
    const std::int32_t pos = layout.Position_Of(index);
    const std::int32_t count = list().Picture_Count;
    return QPoint(static_cast<int>(box().x_to_px(layout.Return_Thumbnail_Left(pos, count, true))) + dx,
                  static_cast<int>(box().y_to_px(layout.Return_Thumbnail_Top(pos, count, true))) + dy);
  }
  // A point of the file grid's overlay on a data row (the grid lists the folder by name).
  QPoint Grid_Row(std::int32_t row) {
    zanGrid& grid = *form().Picture_Path_zanGrid;
    for (int y = 0; y < 400; ++y) {
      if (grid.ReturnRowHit(static_cast<float>(y * 15)) == row) return QPoint(40, y + 4);
    }
    ADD_FAILURE() << "no pixel of row " << row;
    return QPoint(40, 0);
  }
  void Press_Move(int button, QPoint from, QPoint to) {
    platform::test::mouse(box(), QEvent::MouseButtonPress, from, button);
    platform::test::mouse(box(), QEvent::MouseMove, to, button);
  }

  std::string folder_;
  int data_drags_ = 0;
};

TEST_F(KorvoDrag, AShortMoveIsAClickAndALongOneDragsWhatTheButtonTakes) {
  Open(6);
  // Under four pixels in both directions: no drag; the release is a click.
  Select({1, 2});
  Press_Move(1, Cell(4), Cell(4, 33, 33));
  platform::test::mouse(box(), QEvent::MouseButtonRelease, Cell(4, 33, 33), 1);
  EXPECT_EQ(data_drags_, 0);
  EXPECT_EQ(Selected(), (std::vector<std::int32_t>{4}));
  EXPECT_EQ(list().Drag_Source, 0);

  // A left drag of an unselected picture drags it alone.
  Select({1, 2});
  Press_Move(1, Cell(5), Cell(5, 30, 34));
  EXPECT_EQ(data_drags_, 1);
  EXPECT_EQ(Selected(), (std::vector<std::int32_t>{5}));
  EXPECT_EQ(form().Current_Picture, 5);
  EXPECT_EQ(list().Drag_Source, 1);
  list().Reset_Drag_State();

  // A left drag of a selected picture takes the whole selection.
  Select({1, 2});
  Press_Move(1, Cell(2), Cell(2, 40, 30));
  EXPECT_EQ(data_drags_, 2);
  EXPECT_EQ(Selected(), (std::vector<std::int32_t>{1, 2}));
  list().Reset_Drag_State();

  // A right drag keeps a selection even from an unselected picture, as a plain drag.
  Select({1, 2});
  Press_Move(2, Cell(5), Cell(5, 40, 30));
  EXPECT_EQ(data_drags_, 2);
  EXPECT_TRUE(platform::drag_in_progress());
  EXPECT_EQ(Selected(), (std::vector<std::int32_t>{1, 2}));
  form().Drag_Label->Drag(platform::vbDragCancel);
  list().Reset_Drag_State();
}

TEST_F(KorvoDrag, TheRedBarStandsInTheGapBeforeACellAndAfterTheLastOnScreen) {
  Open(6);
  const Thumbnail_Layout& layout = form().View().Layout();
  const std::int32_t on_screen = layout.Thumbnails_Per_Row * layout.Thumbnail_Rows_Visible;
  ASSERT_GE(on_screen, 6) << "every picture on screen";
  const platform::COLORREF red = platform::RGB(255, 0, 0);
  // A plain drag of the thumbnails over picture 3's cell: the bar before picture 3 stands in
  // the two pixel columns five and six left of its cell, from three pixels above the cell down
  // to the selection frame's bottom line.
  list().Drag_Source = 1;
  form().Drag_Label->DragOver.connect([](platform::Control*, float, float, int) {});
  const QPoint corner = Cell(3, 0, 0);
  box().DragOver.raise(form().Drag_Label.get(), static_cast<float>(box().px_to_x(corner.x() + 20)),
                       static_cast<float>(box().px_to_y(corner.y() + 20)), platform::vbOver);
  EXPECT_EQ(drag().Drop_Index, 3);
  for (int dx : {-6, -5}) {
    for (int dy : {-3, 60, 129}) {
      EXPECT_EQ(platform::test::backing_pixel(box(), corner.x() + dx, corner.y() + dy), red)
          << dx << "," << dy;
    }
  }
  EXPECT_NE(platform::test::backing_pixel(box(), corner.x() - 7, corner.y() + 60), red);
  EXPECT_NE(platform::test::backing_pixel(box(), corner.x() - 4, corner.y() + 60), red);
  // After the last picture: in the gap before the free place that follows it.
  drag().Show_Drop_Marker(7);
  EXPECT_NE(platform::test::backing_pixel(box(), corner.x() - 5, corner.y() + 60), red)
      << "the old bar is erased";
  const QPoint after = Cell(7, 0, 0);
  EXPECT_EQ(platform::test::backing_pixel(box(), after.x() - 5, after.y() + 60), red);
  EXPECT_EQ(platform::test::backing_pixel(box(), after.x() - 6, after.y() + 60), red);
  // The pointer leaving the box takes the bar away.
  box().OLEDragOver.raise(*std::make_unique<platform::DataObject>(), *std::make_unique<int>(1), 1,
                          0, 0.0f, 0.0f, platform::vbLeave);
  EXPECT_NE(platform::test::backing_pixel(box(), after.x() - 5, after.y() + 60), red);
  EXPECT_EQ(drag().Drop_Index, -1);
}

TEST_F(KorvoDrag, ADragInsideTheViewMovesTheSelectionAndTheCurrentPictureFollows) {
  Open(6);
  Select({5, 2});
  form().Set_Current_Picture(5);
  // A data drag of the selection from the box onto picture 4's cell.
  platform::test::drag(box(), {Cell(1), Cell(4)}, box());
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "c.jpg", "e.jpg", "b.jpg", "d.jpg",
                                               "f.jpg"}));
  EXPECT_EQ(Selected(), (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(form().Current_Picture, 3) << "e.jpg is now the third";
  EXPECT_EQ(list().Drag_Source, 0);
  EXPECT_EQ(drag().Drop_Index, -1);

  // A plain drag (the right button's) of the same selection to the end.
  list().Drag_Source = 1;
  platform::test::drag(*form().Drag_Label, {Cell(7)}, box(), platform::test::DragKind::Control,
                       2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "c.jpg", "d.jpg", "f.jpg", "e.jpg",
                                               "b.jpg"}));
  EXPECT_EQ(Selected(), (std::vector<std::int32_t>{5, 6}));
}

// Takes data drops and records their files and effect.
class Drop_Probe : public platform::Form {
 public:
  Drop_Probe() : platform::Form("Drop_Probe") {}
  platform::Ctl<platform::PictureBox> Target;
  std::vector<std::string> files;
  int effect = -1;
  void create_controls() override {
    Target = add<platform::PictureBox>(*this, "Target");
    Target->Move(0, 0, 1500, 1500);
    Target->set_OLEDropMode(platform::vbOLEDropManual);
    Target->OLEDragDrop.connect([this](platform::DataObject& data, int& e, int, int, float, float) {
      files = data.Files().names();
      effect = e;
    });
  }
};

TEST_F(KorvoDrag, PointsOverTheFrameAndTheSplashLabelCountAsBoxPoints) {
  Open(4);
  platform::DataObject data;
  int effect = platform::vbDropEffectCopy;
  // A point of picture 3's cell, in twips of the box, of the frame around it and of the label.
  const QPoint cell = Cell(3);
  const float x = static_cast<float>(box().px_to_x(cell.x()));
  const float y = static_cast<float>(box().px_to_y(cell.y()));
  form().Picture_Frame->OLEDragOver.raise(data, effect, 1, 0, x + box().Left(), y + box().Top(),
                                          platform::vbOver);
  EXPECT_EQ(drag().Drop_Index, 3);
  platform::Label& label = *form().Splash_Label;
  const QPoint cell2 = Cell(2);
  label.OLEDragOver.raise(data, effect, 1, 0,
                          static_cast<float>(box().px_to_x(cell2.x())) + box().Left() - label.Left(),
                          static_cast<float>(box().px_to_y(cell2.y())) + box().Top() - label.Top(),
                          platform::vbOver);
  EXPECT_EQ(drag().Drop_Index, 2);
  form().Picture_Frame->OLEDragOver.raise(data, effect, 1, 0, 0, 0, platform::vbLeave);
  EXPECT_EQ(drag().Drop_Index, -1);
}

TEST_F(KorvoDrag, TheDragOutPointerIsTheProgramsOwnOrTheNoDropPointer) {
  Open(1);
  const struct {
    int effect;
    bool default_cursors;
    int pointer;
  } cases[] = {
      {platform::vbDropEffectNone, false, platform::vbNoDrop},
      {platform::vbDropEffectCopy, false, platform::vbCustom},
      {platform::vbDropEffectMove, false, platform::vbCustom},
      {platform::vbDropEffectCopy | platform::vbDropEffectScroll, false, platform::vbCustom},
      {platform::vbDropEffectMove | platform::vbDropEffectScroll, false, platform::vbCustom},
      {4, true, platform::vbDefault},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect);
    platform::Screen::set_MousePointer(platform::vbDefault);
    bool default_cursors = true;
    drag().Picture_OLE_Give_Feedback(c.effect, default_cursors);
    EXPECT_EQ(default_cursors, c.default_cursors);
    EXPECT_EQ(platform::Screen::MousePointer(), c.pointer);
    if (c.pointer == platform::vbCustom) {
      EXPECT_NE(platform::Screen::MouseIcon(), nullptr);
    }
  }
  drag().Picture_OLE_Complete_Drag();
  EXPECT_EQ(platform::Screen::MousePointer(), platform::vbDefault);
}

TEST_F(KorvoDrag, ADragOutOffersACopyOfTheSelectedFilesInSelectionOrder) {
  Open(4);
  Select({3, 1});
  Drop_Probe probe;
  probe.Show();
  platform::test::drag(box(), {QPoint(10, 10)}, *probe.Target);
  EXPECT_EQ(probe.files, (std::vector<std::string>{folder_ + "c.jpg", folder_ + "a.jpg"}));
  EXPECT_EQ(probe.effect, platform::vbDropEffectCopy);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
  EXPECT_EQ(list().Drag_Source, 0) << "the end of the drag resets the state";
  probe.Unload();
}

TEST_F(KorvoDrag, FilesFromOtherProgramsAndTheFileGridAreAppended) {
  Open(3);
  const std::string other = env().temp_dir() + "/other/";
  fs::create_directories(other + "a folder");
  Write_Picture(other + "x.jpg", 100, 80, Image_Type_JPEG, "", "");
  Write_Picture(other + "y.jpg", 80, 100, Image_Type_JPEG, "", "");
  list().Slide_Show_File = "/shows/s.kvs";
  Select({2});
  // Dropped over the first cell: appended at the end whatever the bar showed; a folder and a
  // file that is gone are left out.
  EXPECT_TRUE(platform::test::drop_from_outside(
      box(), {Cell(1)}, {other + "y.jpg", other + "a folder", other + "gone.jpg", other + "x.jpg"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "y.jpg", "x.jpg"}));
  EXPECT_TRUE(list().Slide_Show_Modified);
  EXPECT_EQ(drag().Drop_Index, -1);

  // A double click in the file grid appends the file clicked (b.jpg, the grid's second row).
  zanGrid& grid = *form().Picture_Path_zanGrid;
  platform::test::double_click(*grid.zanGrid_ToolTip_Label, Grid_Row(2));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "y.jpg", "x.jpg",
                                               "b.jpg"}));

  // Rows dragged from the grid: pressing on an unselected row selects it alone, and the drop on
  // the thumbnails appends the selected rows.
  grid.set_SelectRow(0);
  grid.set_SelectRow(1);
  platform::Label& overlay = *grid.zanGrid_ToolTip_Label;
  platform::test::mouse(overlay, QEvent::MouseButtonPress, Grid_Row(3), 1);
  platform::test::mouse(overlay, QEvent::MouseMove, Grid_Row(3) + QPoint(0, 6), 1);
  EXPECT_EQ(list().Drag_Source, 2);
  EXPECT_EQ(grid.SelectedRowsCount(), 1);
  EXPECT_TRUE(grid.SelectedRowTest(3));
  form().Drag_Label->Drag(platform::vbDragCancel);
  platform::test::drag(*form().Drag_Label, {Cell(1)}, box(), platform::test::DragKind::Control);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "y.jpg", "x.jpg",
                                               "b.jpg", "c.jpg"}));
  EXPECT_EQ(drag().Drop_Index, -1) << "a drag of grid files shows no bar";
}

TEST_F(KorvoDrag, ADropDuringAPickChangesNothing) {
  Open(3);
  const std::string other = env().temp_dir() + "/other/";
  fs::create_directories(other);
  Write_Picture(other + "x.jpg", 100, 80, Image_Type_JPEG, "", "");
  Select({3, 1});
  Picture_List::Loop_Guard running(list());
  platform::test::drop_from_outside(box(), {Cell(1)}, {other + "x.jpg"});
  platform::test::drag(box(), {Cell(1), Cell(2)}, box());
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
  Press_Move(1, Cell(2), Cell(2, 60, 60));
  EXPECT_EQ(data_drags_, 0);
  EXPECT_EQ(Selected(), (std::vector<std::int32_t>{3, 1}));
}

}  // namespace
}  // namespace korvo
