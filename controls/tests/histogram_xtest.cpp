// The histogram display and the quick histogram window as a user meets them on a real X
// server: four histograms of a colour ramp (luminance, red, green, blue) with their marks, the
// tooltip under a resting pointer, a mark taken with a real press and dragged, and the quick
// histogram window shown and refreshed. Screenshots go to the screenshot folder for a person
// to look at.
#include <string>
#include <vector>

#include <QApplication>
#include <QToolTip>
#include <gtest/gtest.h>

#include "controls/histogram.h"
#include "controls/quick_histogram_form.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

// A colour ramp: red rises left to right, green falls, blue climbs twice as fast and wraps.
platform::HBITMAP Colour_Ramp() {
  return testing::Make_Bitmap(256, 64, 3, [](std::int32_t x, std::int32_t y) {
    return testing::RGB{x, 255 - x, (2 * x + y) % 256};
  });
}

// Four histograms stacked as the zoom view shows them, each 256 columns wide, with clip and
// gamma marks the user can drag.
class Histograms_Demo_Form : public platform::Form {
 public:
  Histograms_Demo_Form() : platform::Form("Histograms_Demo_Form") {}

  std::vector<platform::Ctl<zanHistogram>> Histograms;
  platform::Ctl<platform::Label> Status_Label;
  std::vector<std::string> reports;

  void create_controls() override {
    set_Caption("Histograms");
    set_ScaleMode(platform::vbPixels);
    set_Width(static_cast<float>((276 + 8) * 15));
    set_Height(static_cast<float>((4 * 80 + 40 + 26) * 15));
    const char* names[] = {"Luminance_Histogram", "Red_Histogram", "Green_Histogram",
                           "Blue_Histogram"};
    for (int i = 0; i < 4; ++i) {
      auto h = platform::add_user_control<zanHistogram>(*this, *this, names[i], {});
      h->Move(10, static_cast<float>(10 + 80 * i), 256, 70);
      h->MouseDownHistogram.connect([this, i](std::int16_t, std::int16_t, std::int32_t mark,
                                              std::int32_t low, std::int32_t, std::int32_t,
                                              float) { Pressed(i, mark, low); });
      h->MouseMoveHistogram.connect([this, i](std::int16_t b, std::int16_t, std::int32_t,
                                              std::int32_t low, std::int32_t, std::int32_t,
                                              float) {
        if (b != 0) Dragged(i, low);
      });
      h->MouseUpHistogram.connect([this, i](std::int16_t, std::int16_t, std::int32_t mark,
                                            std::int32_t low, std::int32_t, std::int32_t,
                                            float) {
        reports.push_back("up " + std::to_string(i) + " mark " + std::to_string(mark) + " at " +
                          std::to_string(low));
        held_ = 0;
      });
      Histograms.push_back(h);
    }
    Status_Label = add<platform::Label>(*this, "Status_Label");
    Status_Label->Move(10, 335, 256, 20);
  }

  void Fill(platform::HBITMAP picture) {
    const std::int32_t components[] = {7, 1, 2, 4};
    for (int i = 0; i < 4; ++i) {
      zanHistogram& h = *Histograms[i];
      h.SetImage(picture, components[i]);
      h.set_LuminanceScale(i == 0);
      h.set_ShadowClip(20);
      h.set_GammaProxy(128);
      h.set_HighlightClip(235);
      h.Refresh();
    }
  }

 private:
  void Pressed(int i, std::int32_t mark, std::int32_t level) {
    held_ = mark;
    reports.push_back("down " + std::to_string(i) + " mark " + std::to_string(mark) + " at " +
                      std::to_string(level));
  }
  // The host moves the held mark to the level under the pointer, as the adjust window does.
  void Dragged(int i, std::int32_t level) {
    zanHistogram& h = *Histograms[i];
    if (held_ == 1) h.set_ShadowClip(level);
    if (held_ == 2) h.set_GammaProxy(level);
    if (held_ == 3) h.set_HighlightClip(level);
    if (held_ != 0) h.Refresh();
    Status_Label->set_Caption("mark " + std::to_string(held_) + " at " + std::to_string(level));
  }
  std::int32_t held_ = 0;
};

class HistogramOnX : public platform::test::FormsTest {};

TEST_F(HistogramOnX, FourHistogramsShowMarksTooltipsAndTakeAMarkByTheMouse) {
  KORVO_REQUIRE_X();
  testing::Owned ramp(Colour_Ramp());
  Histograms_Demo_Form form;
  form.Show();
  form.Fill(ramp.get());
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(form.window_widget()));
  EXPECT_FALSE(XDriver::screenshot("histograms_four", form.window_widget()).empty());

  // A resting pointer over column 100 of the red histogram shows its tooltip.
  zanHistogram& red = *form.Histograms[1];
  x.move(red.surface(), {100, 35});
  EXPECT_TRUE(eventually("the red histogram's tooltip text",
                         [&] { return !red.Tooltip_Label().ToolTipText().empty(); }));
  EXPECT_EQ(red.Tooltip_Label().ToolTipText(), "100, 64, 39.45%, 60.55%");
  EXPECT_TRUE(eventually("the tooltip shown", [] { return QToolTip::isVisible(); }));
  EXPECT_FALSE(XDriver::screenshot("histograms_tooltip", nullptr).empty());

  // A press low on the luminance histogram near its highlight mark takes that mark; dragging
  // moves it, and the release reports it.
  zanHistogram& luminance = *form.Histograms[0];
  x.drag(luminance.surface(), {230, 55}, {180, 55}, 1, 10);
  ASSERT_TRUE(eventually("the press and the release reported", [&] { return form.reports.size() >= 2; }));
  EXPECT_EQ(form.reports.front(), "down 0 mark 3 at 230");
  EXPECT_EQ(form.reports.back(), "up 0 mark 3 at 180");
  EXPECT_EQ(luminance.HighlightClip(), 180);
  EXPECT_FALSE(XDriver::screenshot("histograms_mark_dragged", form.window_widget()).empty());

  // A press in the top third takes the gamma mark wherever it is.
  form.reports.clear();
  x.click(form.Histograms[2]->surface(), {30, 5});
  ASSERT_TRUE(eventually("the click reported", [&] { return form.reports.size() >= 2; }));
  EXPECT_EQ(form.reports.front(), "down 2 mark 2 at 30");
}

TEST_F(HistogramOnX, QuickHistogramWindowShowsAndRefreshesAPicture) {
  KORVO_REQUIRE_X();
  testing::Owned ramp(Colour_Ramp());
  auto form = platform::New<Quick_Histogram_Form>();
  ASSERT_TRUE(form->SetImage(ramp.get(), 7));
  form->SetCaption("ramp.tif");
  form->Move(3000, 3000);
  form->Show();
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(form->window_widget()));
  zanHistogram& h = *form->Quick_zanHistogram;
  const auto bars_in_row = [&](int y) {
    int n = 0;
    for (int c = 0; c < 208; ++c) n += platform::test::backing_pixel(h, c, y) == platform::RGB(128, 128, 128);
    return n;
  };
  EXPECT_TRUE(eventually("the ramp's bars drawn", [&] { return bars_in_row(58) > 30; }))
      << bars_in_row(58);
  EXPECT_FALSE(XDriver::screenshot("quick_histogram_ramp", form->window_widget()).empty());

  // The main window fills the shown window again and refreshes it.
  testing::Owned grey(testing::Make_Bitmap(64, 64, 3, [](std::int32_t x, std::int32_t y) {
    const int v = 60 + (x + y) % 40;
    return testing::RGB{v, v, v};
  }));
  ASSERT_TRUE(form->SetImage(grey.get(), 7));
  form->SetCaption("grey.jpg");
  form->HistogramRefresh();
  // Levels 60 to 99 only: columns 49 to 81.
  EXPECT_TRUE(eventually("the grey picture's bars drawn", [&] {
    return platform::test::backing_pixel(h, 65, 58) == platform::RGB(128, 128, 128) &&
           platform::test::backing_pixel(h, 122, 58) == platform::RGB(192, 192, 192);
  }));
  EXPECT_EQ(platform::test::backing_pixel(h, 65, 58), platform::RGB(128, 128, 128));
  EXPECT_EQ(platform::test::backing_pixel(h, 122, 58), platform::RGB(192, 192, 192));
  x.move(h.surface(), {60, 30});
  EXPECT_TRUE(eventually("the quick histogram's tooltip text",
                         [&] { return !h.Tooltip_Label().ToolTipText().empty(); }));
  EXPECT_TRUE(eventually("the tooltip shown", [] { return QToolTip::isVisible(); }));
  EXPECT_FALSE(XDriver::screenshot("quick_histogram_refreshed", nullptr).empty());
}

}  // namespace
}  // namespace korvo
