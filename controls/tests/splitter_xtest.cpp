// The splitter bar as a user meets it on a real X server: a form whose two panes share a
// vertical bar, and the lower pane two stacked panes under a horizontal bar with a caption.
// Dragging a bar turns it grey and moves it alone; the release lays the panes out. Screenshots
// go to the screenshot folder for a person to look at.
#include <string>

#include <gtest/gtest.h>

#include "controls/splitter.h"
#include "platform/core/colors.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class Panes_Demo_Form : public platform::Form {
 public:
  Panes_Demo_Form() : platform::Form("Panes_Demo_Form") {}

  platform::Ctl<platform::PictureBox> Folder_Picture, Right_Picture, Top_Picture, Bottom_Picture;
  platform::Ctl<zanSplit> Main_Split, Right_Split;
  int after_splits = 0;

  void create_controls() override {
    set_Caption("Panes");
    set_ScaleMode(platform::vbPixels);
    set_Width(static_cast<float>((500 + 8) * 15));
    set_Height(static_cast<float>((320 + 26) * 15));
    Folder_Picture = add<platform::PictureBox>(*this, "Folder_Picture");
    Folder_Picture->set_BackColor(platform::RGB(230, 240, 255));
    Right_Picture = add<platform::PictureBox>(*this, "Right_Picture");
    Right_Picture->set_BackColor(platform::RGB(250, 250, 250));
    Right_Picture->set_ScaleMode(platform::vbPixels);  // the form's scale, which the bar uses
    Top_Picture = add<platform::PictureBox>(*Right_Picture, "Top_Picture");
    Top_Picture->set_BackColor(platform::RGB(255, 240, 220));
    Bottom_Picture = add<platform::PictureBox>(*Right_Picture, "Bottom_Picture");
    Bottom_Picture->set_BackColor(platform::RGB(225, 255, 225));
    Main_Split = platform::add_user_control<zanSplit>(*this, *this, "Main_Split", {});
    Main_Split->set_SplitterWidth(6);
    Main_Split->set_SplitRatio(0.35f);
    Main_Split->set_MinSplitRatio(0.1f);
    Main_Split->set_MaxSplitRatio(0.9f);
    Main_Split->AfterSplit.connect([this] {
      ++after_splits;
      Right_Split->Refresh();  // the right pane changed size
    });
    Right_Split = platform::add_user_control<zanSplit>(
        *this, *Right_Picture, "Right_Split",
        platform::PropertyBag{{"Caption", std::string("Details")},
                              {"SplitterWidth", platform::rt::Integer{16}}});
    Right_Split->set_Orientation(0);
    Right_Split->AfterSplit.connect([this] { ++after_splits; });
  }

  void Form_Load() override {
    Main_Split->Initialize(this, Folder_Picture.get(), Right_Picture.get(), true);
    Right_Split->Initialize(Right_Picture.get(), Top_Picture.get(), Bottom_Picture.get(), true);
  }
  void Form_Resize() override {
    if (Main_Split.loaded()) Main_Split->Refresh();
    if (Right_Split.loaded()) Right_Split->Refresh();
  }
};

class SplitterOnX : public platform::test::FormsTest {};

TEST_F(SplitterOnX, DraggedBarsTurnGreyAndLayThePanesOutOnRelease) {
  KORVO_REQUIRE_X();
  Panes_Demo_Form form;
  form.Show();
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(form.window_widget()));
  zanSplit& bar = *form.Main_Split;
  const int left_before = form.Folder_Picture->pixel_rect().width();
  EXPECT_EQ(bar.pixel_rect().left(), left_before);
  EXPECT_FALSE(XDriver::screenshot("splitter_panes", form.window_widget()).empty());

  // Press on the bar and move: the bar follows in grey, the panes wait.
  // Positions on the form's client area: the bar moves under the pointer.
  x.move(form.surface(), {left_before + 3, 150});
  x.press();
  for (int step = 1; step <= 8; ++step) x.move(form.surface(), {left_before + 3 + 10 * step, 150});
  EXPECT_TRUE(bar.Dragging());
  EXPECT_EQ(platform::test::backing_pixel(bar, 2, 100), platform::RGB(128, 128, 128));
  EXPECT_NEAR(bar.pixel_rect().left(), left_before + 80, 1);
  EXPECT_EQ(form.Folder_Picture->pixel_rect().width(), left_before);
  EXPECT_FALSE(XDriver::screenshot("splitter_dragging", form.window_widget()).empty());
  x.release();
  ASSERT_TRUE(eventually("the panes laid out after the release", [&] { return form.after_splits == 1; }));
  EXPECT_FALSE(bar.Dragging());
  EXPECT_NEAR(form.Folder_Picture->pixel_rect().width(), left_before + 80, 1);
  EXPECT_EQ(form.Right_Picture->pixel_rect().left(), bar.pixel_rect().right() + 1);
  EXPECT_EQ(form.Top_Picture->pixel_rect().width(), form.Right_Picture->client_width());

  // The horizontal bar in the right pane moves its panes up.
  zanSplit& across = *form.Right_Split;
  const int top_before = form.Top_Picture->pixel_rect().height();
  const int bar_top = across.pixel_rect().top();
  x.drag(form.Right_Picture->surface(), {40, bar_top + 8}, {40, bar_top - 52}, 1, 6);
  ASSERT_TRUE(eventually("the right pane laid out after the release",
                         [&] { return form.after_splits == 2; }));
  EXPECT_NEAR(form.Top_Picture->pixel_rect().height(), top_before - 60, 1);
  EXPECT_FALSE(XDriver::screenshot("splitter_dropped", form.window_widget()).empty());
}

}  // namespace
}  // namespace korvo
