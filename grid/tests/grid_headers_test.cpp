// The two header bands, offscreen: sorting by clicks on the column headers, the resize pointer,
// resizing a column by dragging its edge and where that drag may end, and a row made active
// and selected by a click on its header.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/zan_grid.h"
#include "platform/forms/dragdrop.h"
#include "platform/forms/drag_steps.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {
namespace {

using Long = rt::Long;
using platform::test::click;
using platform::test::DragKind;
using platform::test::mouse;

constexpr int kCtrl = 2;

class Header_Form : public platform::Form {
 public:
  Header_Form() : platform::Form("Header_Form") {}
  platform::Ctl<zanGrid> Data_Grid;
  platform::Ctl<platform::TextBox> Name_Text;
  std::vector<std::string> events;
  void create_controls() override {
    set_ScaleMode(platform::vbPixels);
    Move(0, 0, 9000, 6000);
    Name_Text = add<platform::TextBox>(*this, "Name_Text");
    Name_Text->Move(420, 10, 100, 20);
    Data_Grid = platform::add_user_control<zanGrid>(*this, *this, "Data_Grid", {});
    Data_Grid->Move(0, 0, 400, 300);
    zanGrid& g = *Data_Grid;
    const auto log = [this](std::string s) { events.push_back(std::move(s)); };
    g.ColumnHeaderClick.connect([=](Long c) { log("ColumnHeaderClick " + std::to_string(c)); });
    g.ColumnHeaderDblClick.connect([=](Long c) { log("ColumnHeaderDblClick " + std::to_string(c)); });
    g.ColumnSort.connect([=](Long c) { log("ColumnSort " + std::to_string(c)); });
    g.ColumnConfigure.connect([=] { log("ColumnConfigure"); });
    g.ColumnHeaderMouseUp.connect([=](int& b, int&, float&, float&) { log("ColumnHeaderMouseUp " + std::to_string(b)); });
    g.RowHeaderClick.connect([=](Long r) { log("RowHeaderClick " + std::to_string(r)); });
    g.RowHeaderMouseUp.connect([=](int& b, int&, float&, float&) { log("RowHeaderMouseUp " + std::to_string(b)); });
    g.SelChange.connect([=] { log("SelChange"); });
  }
};

// Five columns 70 wide from client x 18 (borders at 88, 158, 228, ...), six rows 18 high from
// y 17. Column 3 holds 2 1 2 1 3 3 and column 5 holds 6 5 4 3 2 1, so a sort by 3 alone leaves
// ties that only a second key by 5 orders.
class GridHeaders : public platform::test::FormsTest {
 protected:
  GridHeaders() {
    form.Load();
    grid = form.Data_Grid.get();
    grid->set_AutoPaint(false);
    grid->set_Columns(5);
    grid->set_Rows(6);
    grid->set_ColumnWidth(-1, 70);
    const Long third[] = {2, 1, 2, 1, 3, 3};
    for (Long r = 1; r <= 6; ++r) {
      grid->set_CellValue(1, r, "row " + std::to_string(r));
      grid->set_CellValue(3, r, third[r - 1]);
      grid->set_CellValue(5, r, Long{7 - r});
    }
    grid->set_AutoPaint(true);
    form.events.clear();
  }
  // A point of the column-header label at client x.
  QPoint Header_At(int client_x) const {
    return QPoint(client_x - grid->Column_Header_Label->pixel_rect().left(), 8);
  }
  void Click_Header(Long c, int button = 1, int shift = 0) {
    click(*grid->Column_Header_Label, Header_At(18 + 70 * static_cast<int>(c - 1) + 35), button,
          shift);
  }
  void Press_Then_Move(int press_x, int move_x, int button = 1) {
    mouse(*grid->Column_Header_Label, QEvent::MouseButtonPress, Header_At(press_x), button);
    mouse(*grid->Column_Header_Label, QEvent::MouseMove, Header_At(move_x), button);
  }
  std::vector<Long> Shown_Rows() const {
    std::vector<Long> rows;
    for (Long p = 1; p <= grid->Rows(); ++p) rows.push_back(grid->Return_Domain_Row(p, 0));
    return rows;
  }
  void TearDown() override {
    if (platform::forms_detail::control_drag_active()) {
      platform::forms_detail::control_drag_drop(nullptr, QPointF());
    }
  }
  Header_Form form;
  zanGrid* grid = nullptr;
};

TEST_F(GridHeaders, LeftClicksSortFlipAndCtrlAddsAKey) {
  grid->set_AllowColumnSort(true);
  struct Step {
    const char* name;
    Long column;
    int shift;
    std::vector<Long> third;          // column 3 in display order
    std::vector<Long> rows;           // data rows in display order, where ties are broken
    Long order_of_3;
  };
  const Step steps[] = {
      {"first click sorts by 3 alone", 3, 0, {1, 1, 2, 2, 3, 3}, {}, 1},
      {"second click flips 3 and sorts again", 3, 0, {3, 3, 2, 2, 1, 1}, {}, -1},
      {"ctrl click appends 5 as a minor key", 5, kCtrl, {3, 3, 2, 2, 1, 1}, {6, 5, 3, 1, 4, 2}, -1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    form.events.clear();
    Click_Header(s.column, 1, s.shift);
    std::vector<Long> third;
    for (Long d : Shown_Rows()) third.push_back(rt::CLng(grid->CellValue(3, d)));
    EXPECT_EQ(third, s.third);
    if (!s.rows.empty()) {
      EXPECT_EQ(Shown_Rows(), s.rows);
    }
    EXPECT_EQ(grid->ColumnSortOrder(3), s.order_of_3);
    EXPECT_EQ(grid->ColumnInitialSort(), s.column);
    const std::string c = std::to_string(s.column);
    EXPECT_EQ(form.events, (std::vector<std::string>{"ColumnHeaderClick " + c, "ColumnSort " + c,
                                                     "ColumnHeaderMouseUp 1"}));
  }
}

TEST_F(GridHeaders, ClicksThatDoNotSort) {
  // A right button never sorts; a column whose order is 0 keeps it however often it is hit.
  grid->set_AllowColumnSort(true);
  Click_Header(3, 2);
  EXPECT_EQ(Shown_Rows(), (std::vector<Long>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(form.events,
            (std::vector<std::string>{"ColumnHeaderClick 3", "ColumnHeaderMouseUp 2"}));

  grid->set_ColumnSortOrder(3, 0);
  Click_Header(3);
  Click_Header(3);
  EXPECT_EQ(grid->ColumnSortOrder(3), 0);

  // With sorting off the click is only reported, and a double click names the column.
  grid->set_AllowColumnSort(false);
  form.events.clear();
  platform::test::double_click(*grid->Column_Header_Label, Header_At(18 + 35));
  EXPECT_EQ(std::count(form.events.begin(), form.events.end(), "ColumnHeaderDblClick 1"), 1);
  EXPECT_EQ(std::count(form.events.begin(), form.events.end(), "ColumnSort 1"), 0);
}

TEST_F(GridHeaders, ResizePointerShowsOnlyOverASizableEdge) {
  struct Case {
    const char* name;
    bool sizing;
    int x;
    int pointer;
  };
  const Case cases[] = {
      {"right edge of column 2", true, 157, 99},
      {"left edge of column 3", true, 160, 99},
      {"middle of column 2", true, 123, 0},
      {"edge with sizing off", false, 158, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->set_AllowColumnSizing(c.sizing);
    grid->Column_Header_Label->set_MousePointer(0);
    mouse(*grid->Column_Header_Label, QEvent::MouseMove, Header_At(c.x), 0);
    EXPECT_EQ(grid->Column_Header_Label->MousePointer(), c.pointer);
  }
  // The header's tooltip is the column's heading.
  grid->set_ToolTipEnabled(true);
  grid->set_CellValue(2, 0, "Size");
  mouse(*grid->Column_Header_Label, QEvent::MouseMove, Header_At(123), 0);
  EXPECT_EQ(grid->Column_Header_Label->ToolTipText(), "Size");
}

TEST_F(GridHeaders, DraggingAnEdgeResizesTheColumnAtTheDrop) {
  grid->set_AllowColumnSizing(true);
  // A press in the middle of column 2 only hovers.
  Press_Then_Move(123, 127);
  EXPECT_EQ(grid->Sizing_Column(), -1);
  EXPECT_FALSE(platform::forms_detail::control_drag_active());
  mouse(*grid->Column_Header_Label, QEvent::MouseButtonRelease, Header_At(127), 1);

  // Two pixels left of the border between 2 and 3, then four pixels on.
  Press_Then_Move(156, 160);
  EXPECT_EQ(grid->Sizing_Column(), 2);
  ASSERT_TRUE(platform::forms_detail::control_drag_active());
  form.events.clear();
  // Dropped 3 pixels right of the column's left edge: it counts as a drop 7 pixels right of
  // it, which caps the laid-out width at 7; the base width is that drag converted back and
  // rounded half up, 8.
  platform::forms_detail::control_drag_drop(grid->Column_Header_Label.get(), Header_At(88 + 3));
  EXPECT_EQ(grid->storage().Column(2).LayoutWidth, 7);
  EXPECT_EQ(grid->ColumnWidth(2), 8);
  EXPECT_EQ(grid->Sizing_Column(), -1);
  EXPECT_EQ(form.events, std::vector<std::string>{"ColumnConfigure"});

  // A wider drop on the cells, inside the header band.
  Press_Then_Move(93, 97);
  ASSERT_EQ(grid->Sizing_Column(), 2);
  grid->set_ColumnWidth(2, 70);
  platform::forms_detail::control_drag_drop(grid->zanGrid_ToolTip_Label.get(), QPoint(88 + 50, 5));
  EXPECT_EQ(grid->ColumnWidth(2), 50);
}

TEST_F(GridHeaders, NoResizeWithSizingOff) {
  Press_Then_Move(156, 160);
  EXPECT_EQ(grid->Sizing_Column(), -1);
  EXPECT_FALSE(platform::forms_detail::control_drag_active());
  EXPECT_EQ(grid->Column_Header_Label->MousePointer(), 0);
}

TEST_F(GridHeaders, HostThatClearsTheButtonKeepsTheEarlierPress) {
  grid->set_AllowColumnSizing(true);
  bool clear = false;
  grid->ColumnHeaderMouseDown.connect([&](int& b, int&, float&, float&) {
    if (clear) b = 0;
  });
  mouse(*grid->Column_Header_Label, QEvent::MouseButtonPress, Header_At(156), 1);
  clear = true;
  // Pressed again mid-column, but the host took that press away: the move still resizes
  // from the edge pressed first.
  Press_Then_Move(123, 127);
  EXPECT_EQ(grid->Sizing_Column(), 2);
  EXPECT_TRUE(platform::forms_detail::control_drag_active());
}

TEST_F(GridHeaders, OnlyTheGridsOwnResizeDragResizes) {
  grid->set_AllowColumnSizing(true);
  struct Drop {
    const char* name;
    std::function<platform::Control&()> target;
    QPoint at;
  };
  const Drop drops[] = {
      {"horizontal bar", [&]() -> platform::Control& { return *grid->zanGrid_HScroll; }, QPoint(40, 5)},
      {"cells below the header band", [&]() -> platform::Control& { return *grid->zanGrid_ToolTip_Label; },
       QPoint(120, 60)},
  };
  for (const Drop& d : drops) {
    SCOPED_TRACE(d.name);
    Press_Then_Move(156, 160);
    ASSERT_TRUE(platform::forms_detail::control_drag_active());
    platform::forms_detail::control_drag_drop(&d.target(), d.at);
    EXPECT_EQ(grid->ColumnWidth(2), 70);
    mouse(*grid->Column_Header_Label, QEvent::MouseButtonRelease, Header_At(160), 1);

    // Another object dropped on the header afterwards is not a resize.
    form.events.clear();
    platform::test::drag(*form.Name_Text, {Header_At(120)}, *grid->Column_Header_Label,
                         DragKind::Control);
    EXPECT_EQ(grid->ColumnWidth(2), 70);
    EXPECT_EQ(form.events, std::vector<std::string>{});
  }
}

TEST_F(GridHeaders, RowHeaderReleaseActivatesAndSelects) {
  platform::Label& rows = *grid->Row_Header_Label;
  const int top = rows.pixel_rect().top();
  click(rows, QPoint(9, 17 + 18 * 2 + 9 - top));
  EXPECT_EQ(grid->ActiveRow(), 3);
  EXPECT_TRUE(grid->SelectedRowTest(3));
  EXPECT_EQ(grid->SelectedRowsCount(), 1);
  EXPECT_EQ(form.events, (std::vector<std::string>{"RowHeaderClick 3", "SelChange",
                                                   "RowHeaderMouseUp 1"}));

  // Rows 5 and 6 deleted while the grid is not laid out again: the label still reaches below
  // the last row.
  grid->set_AutoPaint(false);
  grid->DeleteRows(5, 2);
  form.events.clear();
  const QPoint below(9, 17 + 18 * 5 + 9 - top);
  mouse(rows, QEvent::MouseButtonPress, below, 1);
  mouse(rows, QEvent::MouseButtonRelease, below, 1);
  EXPECT_EQ(grid->ActiveRow(), 3);
  EXPECT_EQ(form.events, std::vector<std::string>{"RowHeaderMouseUp 1"});
}

}  // namespace
}  // namespace korvo
