// Where the keyboard is, offscreen: every control that takes the focus shows it as the runtime
// draws it, read from what the window shows: the dotted focus rectangle inside a command button
// (graphical or not), around a check box's caption, around an option button's box when it has
// no caption, inside a drop-down list's field, on a list's focused item, on a scroll bar's
// thumb, just inside a picture box or user control, and wherever a control that keeps the
// focus for a part of its own names; a window hosted in a picture box shows the focus its own
// way; a text box entered with Tab shows its text selected. The mark is the only change, and
// goes with the focus.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QFontMetrics>
#include <QListWidget>
#include <QStyle>
#include <QWidget>

#include "platform/core/picture.h"
#include "platform/core/testing/test_bitmaps.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/raw_window.h"
#include "platform/forms/testing/focus_marks.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/user_control.h"

namespace platform {
namespace {

using test::dotted_focus_rect;
using test::shown;

// A control that keeps the keyboard for the whole of it in a box of its own, parked out of
// sight, and names the part that has the focus, as a grid does with its cells.
class Focus_Cells final : public UserControl {
 public:
  using UserControl::UserControl;
  Ctl<TextBox> Cell_Text;
  QRect part{8, 6, 40, 18};
  bool focus_held_inside() const override { return true; }
  std::optional<QRect> focus_rect() const override { return part; }

 protected:
  void create_controls() override { Cell_Text = add<TextBox>(*this, "Cell_Text"); }
};

class Probe_Window final : public RawWindow {};

class Focus_Probe : public Form {
 public:
  Focus_Probe() : Form("Focus_Probe") {}

  Ctl<TextBox> Rest_Text;  // where the focus waits while another control is looked at
  Ctl<CommandButton> OK_Command;
  Ctl<CommandButton> Picture_Command;
  Ctl<CheckBox> Keep_Check;
  Ctl<OptionButton> Point_Option;
  Ctl<ComboBox> Size_Combo;
  Ctl<ListBox> Names_List;
  Ctl<HScrollBar> Step_Scroll;
  Ctl<TextBox> Name_Text;
  Ctl<PictureBox> Photo_Picture;
  Ctl<UserControl> Plain_Control;
  Ctl<Focus_Cells> Cells;
  Ctl<PictureBox> Tree_Picture;
  Probe_Window tree;

  void create_controls() override {
    Move(0, 0, 6000, 5400);
    Rest_Text = add<TextBox>(*this, "Rest_Text");
    Rest_Text->Move(150, 150, 1500, 315);
    OK_Command = add<CommandButton>(*this, "OK_Command");
    OK_Command->Move(150, 600, 1200, 375);
    OK_Command->set_Caption("OK");
    Picture_Command = add<CommandButton>(*this, "Picture_Command");
    Picture_Command->Move(1500, 600, 600, 600);
    Picture_Command->set_Style(1);
    Picture_Command->set_Picture(OleCreatePictureIndirect(
        {PICTYPE_BITMAP, test::make_bitmap(16, 16, [](int, int) { return RGB(200, 0, 0); }),
         nullptr},
        true));
    Keep_Check = add<CheckBox>(*this, "Keep_Check");
    Keep_Check->Move(2250, 600, 1200, 300);
    Keep_Check->set_Caption("Keep");
    Point_Option = add<OptionButton>(*this, "Point_Option");
    Point_Option->Move(3600, 600, 300, 300);
    Size_Combo = add<ComboBox>(*this, "Size_Combo");
    Size_Combo->Move(150, 1350, 1500, 315);
    Size_Combo->set_Style(2);
    Size_Combo->AddItem("Small");
    Size_Combo->AddItem("Large");
    Size_Combo->set_ListIndex(0);
    Names_List = add<ListBox>(*this, "Names_List");
    Names_List->Move(1800, 1350, 1500, 900);
    Names_List->AddItem("beach");
    Names_List->AddItem("harbour");
    Step_Scroll = add<HScrollBar>(*this, "Step_Scroll");
    Step_Scroll->Move(3450, 1350, 1800, 255);
    Step_Scroll->set_Max(10);
    Step_Scroll->set_Value(5);
    Name_Text = add<TextBox>(*this, "Name_Text");
    Name_Text->Move(3450, 1800, 1500, 315);
    Name_Text->set_Text("beach");
    Photo_Picture = add<PictureBox>(*this, "Photo_Picture");
    Photo_Picture->Move(150, 2400, 1500, 900);
    Plain_Control = add<UserControl>(*this, "Plain_Control");
    Plain_Control->Move(1800, 2400, 1200, 900);
    Plain_Control->start(PropertyBag{});
    Cells = add<Focus_Cells>(*this, "Cells");
    Cells->Move(3150, 2400, 1500, 900);
    Cells->start(PropertyBag{});
    Cells->Cell_Text->Move(Cells->ScaleWidth(), Cells->ScaleHeight(), 600, 315);
    Tree_Picture = add<PictureBox>(*this, "Tree_Picture");
    Tree_Picture->Move(150, 3450, 1500, 900);
  }
  void Form_Load() override { tree.Create(Tree_Picture->hWnd(), RECT{0, 0, 96, 56}); }
};

// Whether every pixel that differs between the two pictures lies on the outline of `ring`.
bool only_on_outline(const QImage& a, const QImage& b, const QRect& ring) {
  const QRect inside = ring.adjusted(1, 1, -1, -1);
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      if (!ring.contains(x, y) || inside.contains(x, y)) return false;
    }
  }
  return true;
}

class FocusMarksTest : public test::FormsTest {
 protected:
  FocusMarksTest() : form_(New<Focus_Probe>()) {
    form_->Show();
    test::process_events();
  }
  ~FocusMarksTest() override { form_->Unload(); }

  FormPtr<Focus_Probe> form_;
};

TEST_F(FocusMarksTest, EveryControlShowsTheFocusWhereTheRuntimeDrawsItAndTheMarkGoesWithIt) {
  Focus_Probe& f = *form_;
  struct Case {
    const char* name;
    Control* control;  // the control given the focus
    QWidget* widget;   // where its mark is looked for
    std::function<void(const std::optional<QRect>&)> expect;
  };
  const auto exactly = [](QRect expected) {
    return [expected](const std::optional<QRect>& ring) {
      ASSERT_TRUE(ring.has_value()) << "no dotted focus rectangle";
      EXPECT_EQ(*ring, expected);
    };
  };
  QWidget* const ok = f.OK_Command->widget();
  QWidget* const picture_button = f.Picture_Command->widget();
  QWidget* const check = f.Keep_Check->widget();
  QWidget* const option = f.Point_Option->widget();
  QWidget* const combo = f.Size_Combo->widget();
  QListWidget* const list = f.Names_List->list();
  QWidget* const bar = f.Step_Scroll->widget();
  const QRect first_item(
      list->viewport()->mapTo(list, list->visualRect(list->model()->index(0, 0)).topLeft()),
      list->visualRect(list->model()->index(0, 0)).size());
  const Case cases[] = {
      {"a command button, three pixels inside its edge", &*f.OK_Command, ok,
       exactly(ok->rect().adjusted(3, 3, -3, -3))},
      {"a graphical command button, likewise", &*f.Picture_Command, picture_button,
       exactly(picture_button->rect().adjusted(3, 3, -3, -3))},
      {"a check box, around its caption beside the box", &*f.Keep_Check, check,
       [check](const std::optional<QRect>& ring) {
         ASSERT_TRUE(ring.has_value()) << "no dotted focus rectangle";
         EXPECT_GE(ring->left(), check->style()->pixelMetric(QStyle::PM_IndicatorWidth));
         EXPECT_GE(ring->width(), QFontMetrics(check->font()).horizontalAdvance("Keep"));
       }},
      {"an option button without a caption, around its round box", &*f.Point_Option, option,
       [option](const std::optional<QRect>& ring) {
         ASSERT_TRUE(ring.has_value()) << "no dotted focus rectangle";
         EXPECT_LE(ring->right(),
                   option->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 2);
         EXPECT_GE(ring->width(), 4);
       }},
      {"a drop-down list, inside its field left of the arrow", &*f.Size_Combo, combo,
       [combo](const std::optional<QRect>& ring) {
         ASSERT_TRUE(ring.has_value()) << "no dotted focus rectangle";
         EXPECT_GT(ring->left(), 0);
         EXPECT_LT(ring->right(), combo->width() - 12);
         EXPECT_GE(ring->height(), combo->height() / 2);
       }},
      {"a list, on its focused item", &*f.Names_List, list, exactly(first_item)},
      {"a scroll bar, on its thumb between the arrows", &*f.Step_Scroll, bar,
       [bar](const std::optional<QRect>& ring) {
         ASSERT_TRUE(ring.has_value()) << "no dotted focus rectangle";
         EXPECT_GT(ring->left(), bar->height());
         EXPECT_LT(ring->right(), bar->width() - bar->height());
         EXPECT_LT(ring->width(), bar->width() / 2);
       }},
      {"a picture box, just inside its border", &*f.Photo_Picture, f.Photo_Picture->widget(),
       exactly(f.Photo_Picture->widget()->rect().adjusted(2, 2, -2, -2))},
      {"a user control, around its whole inside", &*f.Plain_Control, f.Plain_Control->widget(),
       exactly(f.Plain_Control->widget()->rect())},
      {"a control that keeps the focus in a box of its own, on the part it names",
       &*f.Cells->Cell_Text, f.Cells->widget(), exactly(f.Cells->part)},
      {"a picture box hosting a window: the window shows the focus its own way", &*f.Tree_Picture,
       f.Tree_Picture->widget(),
       [](const std::optional<QRect>& ring) { EXPECT_FALSE(ring.has_value()); }},
  };
  // A picture in the picture box: the mark shows over dark and light alike.
  f.Photo_Picture->Line(0, 0, f.Photo_Picture->ScaleWidth() / 2, f.Photo_Picture->ScaleHeight(), 0,
                        Container::kBoxFill);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(f.Rest_Text->SetFocus());
    const QImage plain = shown(*c.widget);
    ASSERT_TRUE(c.control->SetFocus());
    const QImage marked = shown(*c.widget);
    const std::optional<QRect> ring = dotted_focus_rect(plain, marked);
    c.expect(ring);
    if (ring) {
      EXPECT_TRUE(only_on_outline(plain, marked, *ring)) << "the mark is the only change";
    }
    ASSERT_TRUE(f.Rest_Text->SetFocus());
    EXPECT_EQ(shown(*c.widget), plain) << "the mark goes with the focus";
  }
}

TEST_F(FocusMarksTest, TheMarkFollowsThePartAControlNamesAndStaysOverItsOwnDrawing) {
  Focus_Probe& f = *form_;
  Focus_Cells& cells = *f.Cells;
  ASSERT_TRUE(f.Rest_Text->SetFocus());
  const QImage plain = shown(*cells.widget());
  ASSERT_TRUE(cells.Cell_Text->SetFocus());
  EXPECT_EQ(dotted_focus_rect(plain, shown(*cells.widget())), cells.part);

  cells.part = QRect(30, 20, 50, 24);
  cells.focus_rect_moved();
  const QImage moved = shown(*cells.widget());
  EXPECT_EQ(dotted_focus_rect(plain, moved), cells.part);
  EXPECT_TRUE(only_on_outline(plain, moved, cells.part)) << "nothing is left where the mark was";

  // The control draws itself anew: the mark is drawn over what it drew.
  cells.set_BackColor(0x00808080);
  cells.Cls();
  const QImage drawn = shown(*cells.widget());
  ASSERT_TRUE(f.Rest_Text->SetFocus());
  EXPECT_EQ(dotted_focus_rect(shown(*cells.widget()), drawn), cells.part);
}

TEST_F(FocusMarksTest, TabIntoATextBoxShowsItsTextSelected) {
  Focus_Probe& f = *form_;
  ASSERT_TRUE(f.Step_Scroll->SetFocus());
  ASSERT_TRUE(f.move_focus(true));
  ASSERT_EQ(f.ActiveControl(), &*f.Name_Text);
  EXPECT_EQ(f.Name_Text->SelStart(), 0);
  EXPECT_EQ(f.Name_Text->SelLength(), 5);
}

}  // namespace
}  // namespace platform
