/*
 * Puts a zanSplit bar and two picture boxes into a form and checks layout, drags, events, stored
 * properties and painting, largely by pixel rectangles. Split_Host_Form plays the host: Make
 * builds the controls and connects the events, Initialize then gives the splitter its container
 * and panes, and host_ratio and host_cancels decide how the host answers BeforeSplit. Properties
 * set between Make and Initialize cause no layout, as there is no container yet. With 400 pixels
 * free across, one hundredth of the ratio is 4 pixels; with 300 down it is 3.
 */
#include "controls/splitter.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/colors.h"
#include "platform/forms/controls.h"
#include "platform/forms/cursors.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {
namespace {

namespace rt = platform::rt;
using platform::PropertyBag;
using platform::test::backing_pixel;

// The bar's default colour, 0x8000000F, refers to this same system colour 15, so a pixel of a
// default bar that differs from it belongs to something drawn on top.
const platform::COLORREF kButtonFace = platform::GetSysColor(15);

enum class Holder { Form_Pixels, Form_Twips, Frame, Picture_Box };

// A form with two panes and a splitter inside a form, frame or picture box. Every holder
// shares out an inside of 405 x 305 pixels; a bar of 5 pixels then leaves 400 across (200
// each) or 300 down (150 each).
class Split_Host_Form : public platform::Form {
 public:
  explicit Split_Host_Form(Holder holder) : platform::Form("Split_Host_Form"), holder_(holder) {}

  platform::Container* Holder_Container = nullptr;
  platform::Ctl<platform::PictureBox> Left_Picture, Right_Picture;
  platform::Ctl<zanSplit> Panes_Split;
  // Each ratio the splitter offered, as it came, before the host's answer replaced it.
  std::vector<float> offered;
  // Empty means that the host accepts the offered ratio.
  std::optional<float> host_ratio;
  bool host_cancels = false;
  int after_splits = 0;

  void Make(const PropertyBag& bag = {}) {
    Load();
    set_ScaleMode(holder_ == Holder::Form_Pixels ? platform::vbPixels : platform::vbTwips);
    // Large enough for a frame or picture box that starts 10 pixels in and is 405 x 305 inside. A
    // form that is its own holder is then sized down to that.
    Client(700, 500);
    Holder_Container = this;
    if (holder_ == Holder::Form_Pixels || holder_ == Holder::Form_Twips) {
      Client(405, 305);
    } else if (holder_ == Holder::Frame) {
      auto frame = add<platform::Frame>(*this, "Panes_Frame");
      frame->Move(150, 150, 405 * 15, 305 * 15);
      Holder_Container = frame.get();
    } else {
      auto box = add<platform::PictureBox>(*this, "Panes_Picture");
      box->Move(150, 150, 405 * 15, 305 * 15);
      // Its border lies round the inside.
      const int border = box->pixel_rect().width() - box->client_width();
      // The first Move only served to measure the border. The box now grows by it, so that the
      // inside and not the outside is 405 x 305.
      box->Move(150, 150, static_cast<float>((405 + border) * 15),
                static_cast<float>((305 + border) * 15));
      Holder_Container = box.get();
    }
    Left_Picture = add<platform::PictureBox>(*Holder_Container, "Left_Picture");
    Right_Picture = add<platform::PictureBox>(*Holder_Container, "Right_Picture");
    Panes_Split = platform::add_user_control<zanSplit>(*this, *Holder_Container, "Panes_Split", bag);
    // The offer is recorded before host_ratio overwrites it through the reference. cancel is
    // written on each event, so host_cancels may change between two drags.
    Panes_Split->BeforeSplit.connect([this](float& ratio, bool& cancel) {
      offered.push_back(ratio);
      if (host_ratio) ratio = *host_ratio;
      cancel = host_cancels;
    });
    Panes_Split->AfterSplit.connect([this] { ++after_splits; });
  }

  void Initialize(bool execute = true) {
    Panes_Split->Initialize(Holder_Container, Left_Picture.get(), Right_Picture.get(), execute);
  }

  // Sizes the client area in pixels whatever the scale.
  void Client(int width, int height) {
    // Width and Height are outer sizes in twips: both borders add to each, the caption to the
    // height alone, and 15 twips make a pixel. A width of 405 with a border of 4 would give 413 *
    // 15 = 6195.
    set_Width(static_cast<float>((width + 2 * border_px()) * 15));
    set_Height(static_cast<float>((height + 2 * border_px() + caption_px()) * 15));
  }

  void Mouse(QEvent::Type type, int x, int y, int button = 1) {
    platform::test::mouse(*Panes_Split, type, QPoint(x, y), button);
  }
  // Drags the bar by (dx, dy) pixels from a point on it.
  void Drag(int dx, int dy) {
    // Pixel 2 is the middle column of a bar 5 wide. The release repeats the point of the move, so
    // the drop adds no distance of its own.
    Mouse(QEvent::MouseButtonPress, 2, 2);
    Mouse(QEvent::MouseMove, 2 + dx, 2 + dy);
    Mouse(QEvent::MouseButtonRelease, 2 + dx, 2 + dy);
  }

 private:
  Holder holder_;
};

class SplitterTest : public platform::test::FormsTest {
 protected:
  // Forms are held by pointer, so the returned reference stays valid when a later call makes the
  // vector grow, and each form lives to the end of its test. The tests rely on this when they keep
  // just a reference to the splitter.
  Split_Host_Form& Host(Holder holder = Holder::Form_Pixels, const PropertyBag& bag = {}) {
    hosts.push_back(std::make_unique<Split_Host_Form>(holder));
    hosts.back()->Make(bag);
    return *hosts.back();
  }
  std::vector<std::unique_ptr<Split_Host_Form>> hosts;
};

TEST_F(SplitterTest, StartsWithItsDefaults) {
  zanSplit& s = *Host().Panes_Split;
  EXPECT_EQ(s.Appearance(), 0);
  EXPECT_EQ(s.BackColor(), 0x8000000Fu);
  EXPECT_EQ(s.BackStyle(), 1);
  EXPECT_EQ(s.BorderStyle(), 0);
  EXPECT_EQ(s.Caption(), "");
  EXPECT_TRUE(s.Enabled());
  EXPECT_EQ(s.Orientation(), 1);
  EXPECT_EQ(s.MousePointer(), platform::vbSizeWE);
  EXPECT_TRUE(s.ResizeToAxisLT());
  EXPECT_TRUE(s.ResizeToAxisRB());
  EXPECT_TRUE(s.ResizeSplitterAxis());
  EXPECT_EQ(s.MarginLeft() + s.MarginTop() + s.MarginRight() + s.MarginBottom(), 0);
  EXPECT_EQ(s.MinSplitRatio(), 0.0f);
  EXPECT_EQ(s.MaxSplitRatio(), 1.0f);
  EXPECT_EQ(s.SplitRatio(), 0.5f);
  EXPECT_EQ(s.SplitterWidth(), 5);
  // -1 stands for a container that has not been measured, since Initialize has not run.
  EXPECT_EQ(s.Container_Width(), -1);
  EXPECT_EQ(s.Container_ScaleMode(), platform::vbTwips);
  EXPECT_FALSE(s.Dragging());
}

TEST_F(SplitterTest, LaysOutInEveryKindOfContainerBothWays) {
  struct Case {
    const char* what;
    Holder holder;
    std::int32_t orientation;
    std::int32_t scale_mode;
    std::int32_t width, height;  // the inside as the splitter measures it
  };
  // In twips the bar is 5 * 15 = 75, and 6075 - 75 leaves 6000, or 3000 a pane, which is again 200
  // pixels. That is why one set of rectangles serves both scales.
  const Case cases[] = {
      {"form in pixels, vertical", Holder::Form_Pixels, 1, platform::vbPixels, 405, 305},
      {"form in pixels, horizontal", Holder::Form_Pixels, 0, platform::vbPixels, 405, 305},
      {"form in twips, vertical", Holder::Form_Twips, 1, platform::vbTwips, 6075, 4575},
      {"form in twips, horizontal", Holder::Form_Twips, 0, platform::vbTwips, 6075, 4575},
      {"frame, vertical", Holder::Frame, 1, platform::vbTwips, 6075, 4575},
      {"frame, horizontal", Holder::Frame, 0, platform::vbTwips, 6075, 4575},
      {"picture box, vertical", Holder::Picture_Box, 1, platform::vbTwips, 6075, 4575},
      {"picture box, horizontal", Holder::Picture_Box, 0, platform::vbTwips, 6075, 4575},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Split_Host_Form& host = Host(c.holder);
    zanSplit& s = *host.Panes_Split;
    s.set_Orientation(c.orientation);
    host.Initialize();
    EXPECT_EQ(s.Container_ScaleMode(), c.scale_mode);
    EXPECT_EQ(s.Container_Width(), c.width);
    EXPECT_EQ(s.Container_Height(), c.height);
    if (c.orientation == 1) {
      EXPECT_EQ(host.Left_Picture->pixel_rect(), QRect(0, 0, 200, 305));
      EXPECT_EQ(s.pixel_rect(), QRect(200, 0, 5, 305));
      EXPECT_EQ(host.Right_Picture->pixel_rect(), QRect(205, 0, 200, 305));
    } else {
      EXPECT_EQ(host.Left_Picture->pixel_rect(), QRect(0, 0, 405, 150));
      EXPECT_EQ(s.pixel_rect(), QRect(0, 150, 405, 5));
      EXPECT_EQ(host.Right_Picture->pixel_rect(), QRect(0, 155, 405, 150));
    }
    EXPECT_EQ(host.Holder_Container->children().front(), &s) << "the bar goes to the back";
  }
}

// The container 10,075 twips wide, 15 twips a pixel: the bar is 75 and each pane 5,000,
// which the panes' whole pixels show as 333 | 5 | 333.
TEST_F(SplitterTest, SharesOutAHostRectangleInTwips) {
  Split_Host_Form& host = Host(Holder::Form_Twips);
  zanSplit& s = *host.Panes_Split;
  // The host's rectangle takes the place of a container here, so it may be wider than the form's
  // inside of 405 pixels. The panes go in first without a layout, and the call with the rectangle
  // then lays out once, with everything known.
  s.InitializeContentControls(host.Left_Picture.get(), host.Right_Picture.get(), false);
  s.InitializeContainerBound(0, 0, 10075, 3000, true);
  EXPECT_EQ(s.Container_ScaleMode(), platform::vbTwips);
  EXPECT_EQ(host.Left_Picture->pixel_rect(), QRect(0, 0, 333, 200));
  EXPECT_EQ(s.pixel_rect(), QRect(333, 0, 5, 200));
  EXPECT_EQ(host.Right_Picture->pixel_rect(), QRect(338, 0, 333, 200));
  EXPECT_FLOAT_EQ(s.ComputeSplitRatio(5000, true), 0.5f);
  EXPECT_FLOAT_EQ(s.ComputeSplitRatio(5075, false), 0.5f);
}

TEST_F(SplitterTest, RatiosAreHeldToTheirBounds) {
  struct Case {
    const char* what;
    float minimum, maximum;
    bool unbound;
    float set, expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"above 1", 0, 1, false, 1.5f, 1},
      {"above 1, unbound", 0, 1, true, 1.5f, 1},
      {"above the maximum", 0, 0.9f, false, 0.95f, 0.9f},
      {"above the maximum, unbound", 0, 0.9f, true, 0.95f, 0.95f},
      {"below the minimum", 0.2f, 1, false, 0.1f, 0.2f},
      {"below the minimum, unbound", 0.2f, 1, true, 0.1f, 0.1f},
      {"below 0, unbound", 0.2f, 1, true, -0.5f, 0},
      {"not a number", 0.2f, 1, false, nan, 0.2f},
  };
  Split_Host_Form& host = Host();
  zanSplit& s = *host.Panes_Split;
  host.Initialize();
  for (const Case& c : cases) {
    // One splitter serves all the cases. The bounds go back to 0 and 1 first, or the minimum of
    // 0.2 from one case would still act on the next.
    s.set_MinSplitRatio(0);
    s.set_MaxSplitRatio(1);
    s.set_MinSplitRatio(c.minimum);
    s.set_MaxSplitRatio(c.maximum);
    if (c.unbound) {
      // This setter passes over the minimum and maximum but still holds the ratio between 0 and 1:
      // 0.95 stays above a maximum of 0.9, while -0.5 becomes 0.
      s.set_SplitRatioUnbound(c.set);
    } else {
      s.set_SplitRatio(c.set);
    }
    EXPECT_EQ(s.SplitRatio(), c.expected) << c.what;
    // Either way the panes follow at once.
    const int lw = static_cast<int>(std::nearbyint(c.expected * 400));
    EXPECT_EQ(host.Left_Picture->pixel_rect().width(), lw) << c.what;
  }
}

TEST_F(SplitterTest, ABoundMovesTheRatioAtOnceButLaysOutOnlyLater) {
  Split_Host_Form& host = Host();
  zanSplit& s = *host.Panes_Split;
  host.Initialize();
  // The bound lifts the ratio from 0.5 to 0.7, but the pane stays at 200 until Refresh makes it
  // 0.7 * 400 = 280. Several bounds can thus be set without a layout for each.
  s.set_MinSplitRatio(0.7f);
  EXPECT_EQ(s.SplitRatio(), 0.7f);
  EXPECT_EQ(host.Left_Picture->pixel_rect().width(), 200);
  s.Refresh();
  EXPECT_EQ(host.Left_Picture->pixel_rect().width(), 280);
  s.set_MaxSplitRatio(0.6f);  // below the minimum: the maximum wins
  EXPECT_EQ(s.SplitRatio(), 0.6f);
}

TEST_F(SplitterTest, WithoutContainerOrRectangleNothingIsLaidOut) {
  Split_Host_Form& host = Host();
  zanSplit& s = *host.Panes_Split;
  s.Move(17, 23, 5, 40);
  // Panes alone are not enough: this call, Refresh and the ratio's setter each ask for a layout
  // and none takes place, so the bar stays where Move put it.
  s.InitializeContentControls(host.Left_Picture.get(), host.Right_Picture.get(), true);
  s.Refresh();
  s.set_SplitRatio(0.3f);
  EXPECT_EQ(s.pixel_rect(), QRect(17, 23, 5, 40));
  EXPECT_EQ(s.ComputeSplitRatio(100, true), 0.0f);
  EXPECT_EQ(s.Container_Width(), -1);
  // A rectangle with a negative corner is no rectangle either.
  s.InitializeContainerBound(-1, 0, 3000, 3000, true);
  EXPECT_EQ(s.pixel_rect(), QRect(17, 23, 5, 40));
  EXPECT_EQ(s.ComputeSplitRatio(100, true), 0.0f);
}

TEST_F(SplitterTest, DragTurnsTheBarGreyAndBringsItToTheFrontUntilTheRelease) {
  Split_Host_Form& host = Host();
  zanSplit& s = *host.Panes_Split;
  host.Initialize();
  EXPECT_EQ(backing_pixel(s, 2, 100), kButtonFace);
  host.Mouse(QEvent::MouseButtonPress, 2, 100);
  EXPECT_TRUE(s.Dragging());
  EXPECT_EQ(backing_pixel(s, 2, 100), platform::RGB(128, 128, 128));
  // The last child is the frontmost one. The bar has to pass over the panes, which keep their size
  // during the drag.
  EXPECT_EQ(host.children().back(), &s);
  host.Mouse(QEvent::MouseMove, 42, 100);
  EXPECT_EQ(s.pixel_rect().left(), 240) << "the bar follows the pointer";
  EXPECT_EQ(host.Left_Picture->pixel_rect().width(), 200) << "the panes wait for the drop";
  host.Mouse(QEvent::MouseButtonRelease, 42, 100);
  EXPECT_FALSE(s.Dragging());
  EXPECT_EQ(backing_pixel(s, 2, 100), kButtonFace);
  EXPECT_EQ(host.children().front(), &s);
  ASSERT_EQ(host.offered.size(), 1u);
  // 240 of the 400 free pixels lie before the bar, and the right pane gets the other 160, from 245
  // to 405.
  EXPECT_FLOAT_EQ(host.offered[0], 0.6f);
  EXPECT_FLOAT_EQ(s.SplitRatio(), 0.6f);
  EXPECT_EQ(host.Left_Picture->pixel_rect(), QRect(0, 0, 240, 305));
  EXPECT_EQ(host.Right_Picture->pixel_rect(), QRect(245, 0, 160, 305));
  EXPECT_EQ(host.after_splits, 1);
  // The second release of a double click follows no press and offers nothing.
  host.Mouse(QEvent::MouseButtonRelease, 2, 100);
  EXPECT_EQ(host.offered.size(), 1u);
}

TEST_F(SplitterTest, TheHostMayCancelOrChangeTheDrop) {
  struct Case {
    const char* what;
    bool cancel;
    std::optional<float> host_ratio;
    float ratio;
    int left_width;
    int after_splits;
  };
  const Case cases[] = {
      {"cancelled: the bar jumps back", true, {}, 0.5f, 200, 0},
      {"the host's ratio is taken", false, 0.25f, 0.25f, 100, 1},
      {"the host's ratio is clamped", false, 1.7f, 0.8f, 320, 1},
      {"the host cancels its own change", true, 0.25f, 0.5f, 200, 0},
  };
  for (const Case& c : cases) {
    Split_Host_Form& host = Host();
    zanSplit& s = *host.Panes_Split;
    s.set_MaxSplitRatio(0.8f);
    host.Initialize();
    host.host_cancels = c.cancel;
    host.host_ratio = c.host_ratio;
    host.Drag(-60, 0);
    ASSERT_EQ(host.offered.size(), 1u) << c.what;
    // The drag leaves the bar at 200 - 60 = 140, and 140 / 400 is 0.35. The offer is the same in
    // each case, because the host answers only after it is made.
    EXPECT_FLOAT_EQ(host.offered[0], 0.35f) << c.what;
    EXPECT_FLOAT_EQ(s.SplitRatio(), c.ratio) << c.what;
    EXPECT_EQ(host.Left_Picture->pixel_rect().width(), c.left_width) << c.what;
    EXPECT_EQ(s.pixel_rect().left(), c.left_width) << c.what;
    EXPECT_EQ(host.after_splits, c.after_splits) << c.what;
  }
}

// The ratio offered at the drop is ComputeSplitRatio of the bar's new left or top, clamped;
// a drop that did not move offers the present ratio to within a unit of the layout.
TEST_F(SplitterTest, TheOfferedRatioIsTheRatioOfTheBarsNewPlace) {
  struct Case {
    const char* what;
    Holder holder;
    std::int32_t orientation;
    std::int32_t margin;
    int dx, dy;
  };
  const Case cases[] = {
      {"vertical", Holder::Form_Pixels, 1, 0, 37, 0},
      {"vertical with margins", Holder::Form_Pixels, 1, 12, -51, 0},
      {"vertical, no move", Holder::Form_Twips, 1, 90, 0, 0},
      {"horizontal in a frame", Holder::Frame, 0, 0, 0, 41},
      {"horizontal with margins in a picture box", Holder::Picture_Box, 0, 150, 0, -33},
      {"horizontal, no move, with margins", Holder::Frame, 0, 105, 0, 0},
      {"horizontal past the edge", Holder::Form_Pixels, 0, 0, 0, -400},
  };
  for (const Case& c : cases) {
    Split_Host_Form& host = Host(c.holder);
    zanSplit& s = *host.Panes_Split;
    s.set_Orientation(c.orientation);
    s.set_Margin(c.margin);
    s.set_SplitRatio(0.45f);
    host.Initialize();
    // No clamped ratio is -1, so the comparison fails if the handler did not run.
    float computed = -1;
    // The handler runs while the bar still stands where it was dropped; the layout that follows
    // the event may move it. ComputeSplitRatio takes whole units, hence the rounding.
    s.BeforeSplit.connect([&](float&, bool&) {
      const float at = c.orientation == 1 ? s.Left() : s.Top();
      const float r = s.ComputeSplitRatio(static_cast<std::int32_t>(std::nearbyint(at)), true);
      computed = std::min(std::max(r, 0.0f), 1.0f);
    });
    host.Drag(c.dx, c.dy);
    ASSERT_EQ(host.offered.size(), 1u) << c.what;
    EXPECT_FLOAT_EQ(host.offered[0], computed) << c.what;
    if (c.dx == 0 && c.dy == 0) {
      // The bar's 5 pixels in the container's unit; a fifth of it is one pixel, 1 or 15 units. For
      // the vertical case in twips with margins of 90, 6075 - 180 - 75 = 5820 are free, 0.45 of
      // that is 2619, and the bar belongs at 2709, or 180.6 pixels. It cannot stand there exactly,
      // so the ratio read back may be off by up to 15 / 5820 = 0.0026.
      const float bar = s.Container_ScaleMode() == platform::vbPixels ? 5.0f : 75.0f;
      const float free = c.orientation == 1 ? s.Container_Width() - 2.0f * c.margin - bar
                                            : s.Container_Height() - 2.0f * c.margin - bar;
      // The bar stands on whole pixels: within a pixel's units of the ratio.
      EXPECT_NEAR(host.offered[0], 0.45f, bar / 5.0f / free) << c.what;
    }
  }
}

TEST_F(SplitterTest, SettersReachTheSurfaceAndMarkSavedValuesChanged) {
  Split_Host_Form& host = Host();
  zanSplit& s = *host.Panes_Split;
  host.Initialize();
  s.set_Orientation(0);
  EXPECT_EQ(s.MousePointer(), platform::vbSizeNS);
  s.set_Orientation(1);
  EXPECT_EQ(s.MousePointer(), platform::vbSizeWE);
  s.set_BackColor(platform::RGB(10, 200, 30));
  EXPECT_EQ(backing_pixel(s, 1, 1), platform::RGB(10, 200, 30));
  s.set_Enabled(false);
  // The qualified call reads the base control's own state, which shows that the setter passed the
  // value on and did not just store it.
  EXPECT_FALSE(s.UserControl::Enabled());
  s.set_BorderStyle(1);
  EXPECT_EQ(s.UserControl::BorderStyle(), 1);
  EXPECT_EQ(s.client_width(), 3) << "the border takes a pixel each side of the 5";
  EXPECT_THROW(s.set_BorderStyle(2), rt::RuntimeError);
  EXPECT_EQ(s.BorderStyle(), 1);
  s.set_BackStyle(0);
  EXPECT_EQ(s.BackStyle(), 0);
  s.set_Appearance(1);
  s.set_Caption("Files");
  s.set_MarginLeft(1);
  s.set_MarginTop(1);
  s.set_MarginRight(1);
  s.set_MarginBottom(1);
  s.set_MinSplitRatio(0.1f);
  s.set_MaxSplitRatio(0.9f);
  s.set_SplitRatio(0.5f);
  s.set_SplitterWidth(6);
  const std::vector<std::string> saved = {"Appearance", "BackColor", "BackStyle", "BorderStyle",
                                          "Caption", "Enabled", "MarginLeft", "MarginTop",
                                          "MarginRight", "MarginBottom", "MinSplitRatio",
                                          "MaxSplitRatio", "SplitRatio", "SplitterWidth"};
  for (const std::string& name : saved) {
    EXPECT_NE(std::find(s.changed_properties().begin(), s.changed_properties().end(), name),
              s.changed_properties().end())
        << name;
  }
  // Each name in the list was found, so an equal count also shows that none is recorded twice and
  // that nothing else was added.
  EXPECT_EQ(s.changed_properties().size(), saved.size()) << "Orientation is not saved";
}

TEST_F(SplitterTest, AHorizontalBarShowsItsCaptionAtTheTop) {
  Split_Host_Form& host = Host();
  zanSplit& s = *host.Panes_Split;
  s.set_Orientation(0);
  s.set_SplitterWidth(16);
  host.Initialize();
  // Counts the pixels that are not bare bar. The size is read anew on each call, because the last
  // count is taken after the bar has turned vertical.
  const auto drawn = [&] {
    int n = 0;
    for (int y = 0; y < s.client_height(); ++y) {
      for (int x = 0; x < s.client_width(); ++x) {
        if (backing_pixel(s, x, y) != kButtonFace) ++n;
      }
    }
    return n;
  };
  EXPECT_EQ(drawn(), 0);
  s.set_Caption("Pictures");
  EXPECT_GT(drawn(), 20);
  // Centred: as much bare bar left of the text as right of it, to within a pixel.
  int first = s.client_width(), last = -1;
  // first starts past the right edge and last before the left one, so the first drawn pixel sets
  // both. Afterwards first is the number of bare columns on the left, and width - 1 - last the
  // number on the right.
  for (int x = 0; x < s.client_width(); ++x) {
    for (int y = 0; y < s.client_height(); ++y) {
      if (backing_pixel(s, x, y) != kButtonFace) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  EXPECT_NEAR(first, s.client_width() - 1 - last, 3);
  s.set_Orientation(1);
  s.Refresh();
  EXPECT_EQ(drawn(), 0) << "a vertical bar shows no caption";
}

TEST_F(SplitterTest, PropertySetReadsThroughTheSettersAndWritesOnlyWhatDiffers) {
  // Defaults write nothing.
  EXPECT_TRUE(Host().Panes_Split->save_properties().empty());

  // The ratio is a double, its bounds are singles and the margins are integers, so reading has to
  // convert each value to its property's type. MarginTop and BackStyle are not in the set; they
  // keep their defaults and so are not written back.
  const PropertyBag stored{{"Appearance", rt::Long{1}},
                           {"BackColor", rt::Long{0x00FF00}},
                           {"BorderStyle", rt::Long{1}},
                           {"Caption", std::string("Folders")},
                           {"Enabled", false},
                           {"MarginLeft", rt::Integer{15}},
                           {"MarginBottom", rt::Integer{30}},
                           {"MinSplitRatio", rt::Single{0.25f}},
                           {"MaxSplitRatio", rt::Single{0.75f}},
                           {"SplitRatio", 0.9},
                           {"SplitterWidth", rt::Integer{8}}};
  zanSplit& s = *Host(Holder::Form_Pixels, stored).Panes_Split;
  EXPECT_EQ(s.Appearance(), 1);
  EXPECT_EQ(s.BackColor(), 0x00FF00u);
  EXPECT_EQ(s.UserControl::BorderStyle(), 1);
  EXPECT_EQ(s.Caption(), "Folders");
  EXPECT_FALSE(s.UserControl::Enabled());
  EXPECT_EQ(s.MarginLeft(), 15);
  EXPECT_EQ(s.MarginBottom(), 30);
  EXPECT_FLOAT_EQ(s.SplitRatio(), 0.75f) << "read through the setter, so clamped";
  EXPECT_EQ(s.SplitterWidth(), 8);
  const PropertyBag written = s.save_properties();
  for (const char* name : {"Appearance", "BackColor", "BorderStyle", "Caption", "Enabled",
                           "MarginLeft", "MarginBottom", "MinSplitRatio", "MaxSplitRatio",
                           "SplitRatio", "SplitterWidth"}) {
    EXPECT_TRUE(written.contains(name)) << name;
  }
  EXPECT_FALSE(written.contains("MarginTop"));
  EXPECT_FALSE(written.contains("BackStyle"));
  // CDbl takes the ratio in whichever numeric type it was written. What is saved is the clamped
  // 0.75, not the 0.9 that was read.
  EXPECT_FLOAT_EQ(static_cast<float>(rt::CDbl(written.ReadProperty("SplitRatio", 0.5))), 0.75f);
  EXPECT_EQ(rt::CLng(written.ReadProperty("BackColor", rt::Long{0})), 0x00FF00);
}

TEST_F(SplitterTest, ReadingSkipsValuesThatWillNotConvertAndFollowsTheBarsShape) {
  struct Case {
    const char* what;
    QSize shape;
    std::int32_t orientation;
  };
  const Case cases[] = {
      {"wider than high", QSize(80, 5), 0},
      {"higher than wide", QSize(5, 80), 1},
  };
  for (const Case& c : cases) {
    Split_Host_Form& host = Host();
    const PropertyBag stored{{"MarginLeft", std::string("wide")},
                             {"BorderStyle", rt::Long{7}},
                             {"Caption", std::string("Pane")},
                             {"SplitterWidth", rt::Integer{9}}};
    // A new bar of that shape reads the set as it starts.
    auto s = host.add<zanSplit>(host, "Read_Split");
    // The shape has to be there before start, because the orientation is not stored and is worked
    // out from width and height when the set is read. add_user_control would start the control
    // before it could be moved.
    s->Move(0, 0, static_cast<float>(c.shape.width()), static_cast<float>(c.shape.height()));
    s->start(stored);
    EXPECT_EQ(s->MarginLeft(), 0) << c.what << ": kept its default";
    EXPECT_EQ(s->BorderStyle(), 0) << c.what << ": 7 is refused";
    EXPECT_EQ(s->Caption(), "Pane") << c.what << ": reading went on";
    EXPECT_EQ(s->SplitterWidth(), 9) << c.what;
    EXPECT_EQ(s->Orientation(), c.orientation) << c.what;
  }
  // A square bar keeps its orientation.
  Split_Host_Form& host = Host();
  auto square = platform::add_user_control<zanSplit>(
      host, host, "Square_Split", PropertyBag{{"Caption", std::string("x")}});
  EXPECT_EQ(square->Orientation(), 1);
}

TEST_F(SplitterTest, WhileDesignedNothingIsLaidOut) {
  // The mode is a static switch that counts when the splitter is made. It is off only around Host,
  // so this one splitter stays a designed one and later tests are not affected.
  platform::UserControl::set_host_user_mode(false);
  Split_Host_Form& host = Host();
  platform::UserControl::set_host_user_mode(true);
  zanSplit& s = *host.Panes_Split;
  const QRect before = s.pixel_rect();
  host.Initialize();
  EXPECT_EQ(s.pixel_rect(), before);
  EXPECT_EQ(s.ComputeSplitRatio(100, true), 0.0f);
  s.set_BorderStyle(1);
  EXPECT_EQ(s.BorderStyle(), 1);
  EXPECT_EQ(s.UserControl::BorderStyle(), 0) << "the designer's surface keeps its look";
}

TEST_F(SplitterTest, APaneTheHostDestroyedIsLeftAlone) {
  Split_Host_Form& host = Host();
  zanSplit& s = *host.Panes_Split;
  host.Initialize();
  // From here on Left_Picture must not be used. The splitter still leaves room for the lost pane:
  // 0.25 of 400 puts the bar at 100 and the right pane at 105, 300 wide.
  host.destroy_control(host.Left_Picture.get());
  s.set_SplitRatio(0.25f);
  EXPECT_EQ(host.Right_Picture->pixel_rect(), QRect(105, 0, 300, 305));
  EXPECT_EQ(s.pixel_rect().left(), 100);
}

TEST_F(SplitterTest, AContainerSmallerThanItsMarginsGivesEmptyPanes) {
  Split_Host_Form& host = Host();
  zanSplit& s = *host.Panes_Split;
  // Two margins of 300 and the bar leave 405 - 605 = -200 pixels across, and a negative length
  // becomes an empty pane. Down, 305 - 600 is negative as well.
  s.set_Margin(300);
  host.Initialize();
  EXPECT_EQ(host.Left_Picture->pixel_rect().width(), 0);
  EXPECT_EQ(host.Right_Picture->pixel_rect().width(), 0);
  EXPECT_EQ(host.Left_Picture->pixel_rect().height(), 0);
}

}  // namespace
}  // namespace korvo
