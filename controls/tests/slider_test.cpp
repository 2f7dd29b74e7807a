/*
 * Drives a zanSlider with mouse, keys and setters on a small form and checks its value, legend,
 * geometry, painted pixels and stored properties. Make puts a slider on the fixture's form from a
 * property bag, and Watch turns its Change events into one string that a test compares whole, so
 * the order and the number of events both count. Setting a value raises Change too, so Watch comes
 * after the set-up calls. The pixel positions follow from a slider of 150 x 40 pixels and a
 * pointer 7 pixels wide.
 */
#include "controls/slider.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/rt_convert.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo::slider_test {
namespace {

namespace rt = platform::rt;
using platform::PropertyBag;
using platform::test::backing_pixel;

const platform::COLORREF kDark = platform::GetSysColor(platform::COLOR_3DDKSHADOW);

class Slider_Host_Form : public platform::Form {
 public:
  Slider_Host_Form() : platform::Form("Slider_Host_Form") {}
};

class SliderTest : public platform::test::FormsTest {
 protected:
  // Width and Height are in twips even with the scale in pixels: at 15 twips a pixel the form is
  // 200 pixels wide. The scale mode does govern Move, which is why Make can give pixels.
  SliderTest() {
    form.Load();
    form.set_ScaleMode(platform::vbPixels);
    form.set_Width(3000);
    form.set_Height(2000);
  }
  // A legend font whose text is 13 pixels high, as in the worked layout.
  static platform::StdFont Font_13() {
    platform::StdFont font;
    font.Name = "DejaVu Sans";
    font.Size = 8;
    return font;
  }
  // A slider of 150 x 40 pixels at the form's top-left, made from a property bag.
  platform::Ctl<zanSlider> Make(const PropertyBag& bag = {}) {
    // The control reads the bag while it is being added, before Move gives it its size, so its
    // layout has to follow the later resize.
    auto slider = platform::add_user_control<zanSlider>(form, form, "Gamma_Slider", bag);
    slider->Move(0, 0, 150, 40);
    return slider;
  }
  // Records the Change events as "F4" (while dragging) and "T7" (final), with the value.
  std::string Watch(zanSlider& slider) {
    // The value is read when the event arrives, so a token shows what a host would see at that
    // moment. Each call connects one more handler; without a disconnect in between, a change would
    // be recorded twice.
    slider.Change.connect([this, &slider](bool final_answer) {
      if (!changes.empty()) changes += ' ';
      changes += (final_answer ? "T" : "F") + std::to_string(slider.Value());
    });
    return {};
  }
  void Press(zanSlider& s, int x, int y) {
    platform::test::mouse(s, QEvent::MouseButtonPress, QPoint(x, y), 1);
  }
  void Drag(zanSlider& s, int x, int y) {
    platform::test::mouse(s, QEvent::MouseMove, QPoint(x, y), 1);
  }
  void Release(zanSlider& s, int x, int y) {
    platform::test::mouse(s, QEvent::MouseButtonRelease, QPoint(x, y), 1);
  }

  Slider_Host_Form form;
  std::string changes;
};

TEST_F(SliderTest, ANewSliderShowsZeroWithItsPointerAtTheLeftAndTicksAbove) {
  auto slider = Make();
  EXPECT_EQ(slider->Legend().Caption(), "0");
  EXPECT_EQ(slider->Min(), 0);
  EXPECT_EQ(slider->Max(), 1);
  const zanScrollBar& bar = slider->ScrollBar();
  EXPECT_EQ(bar.Thumb_Rect().left, 0) << "the pointer at 3 spans 0..6";
  // Height is one less than the rows the bar covers, so Top + Height is its last row and not the
  // one after it.
  const int top = bar.Top(), bottom = bar.Top() + bar.Height();
  EXPECT_EQ(backing_pixel(*slider, 3, top), kDark) << "the tick at 0, above the groove";
  // With 150 columns and a pointer 7 wide, the pointer's centre runs from 3 to 149 - 3 = 146. Row
  // top + 3 is the last row of a tick of size 4.
  EXPECT_EQ(backing_pixel(*slider, 146, top + 3), kDark) << "the tick at 1";
  EXPECT_NE(backing_pixel(*slider, 146, bottom), kDark) << "none below";
  EXPECT_EQ(slider->TickStyle(), 1);
  EXPECT_EQ(slider->TickSize(), 4);
  EXPECT_EQ(slider->SliderPointerSize(), 7);
}

TEST_F(SliderTest, TheLayoutPutsTheLegendAboveOrBelowOrLeavesItOut) {
  auto slider = Make();
  slider->set_LegendFont(Font_13());
  ASSERT_EQ(slider->TextHeight("0"), 13) << "the legend font of the worked example";
  struct Case {
    std::string name;
    bool show;
    std::int32_t position;
    int label_top;
    std::vector<std::int32_t> bar;  // left, top, width, height
  };
  // Of 40 rows the text takes 13, two stay empty and Height counts one less than it covers: 40 -
  // 13 - 2 - 1 = 24. With the legend below, the bar ends on row 24 and the text starts on 27. The
  // -1 is not compared, since a hidden legend's position is not checked.
  const std::vector<Case> cases = {
      {"legend above", true, 0, 0, {0, 15, 150, 24}},
      {"legend below", true, 1, 27, {0, 0, 150, 24}},
      {"no legend", false, 0, -1, {0, 0, 150, 39}},
      {"any other position is above", true, 7, 0, {0, 15, 150, 24}},
  };
  for (const Case& c : cases) {
    slider->set_ShowLegend(c.show);
    slider->set_LegendPosition(c.position);
    const zanScrollBar& bar = slider->ScrollBar();
    EXPECT_EQ((std::vector<std::int32_t>{bar.Left(), bar.Top(), bar.Width(), bar.Height()}),
              c.bar)
        << c.name;
    EXPECT_EQ(slider->Legend().Visible(), c.show) << c.name;
    if (c.show) {
      EXPECT_EQ(slider->Legend().Top(), c.label_top) << c.name;
      EXPECT_EQ(slider->Legend().Height(), 13) << c.name;
      EXPECT_EQ(slider->Legend().Width(), 150) << c.name;
    }
  }
}

TEST_F(SliderTest, TheWorkedLayoutExamplePaintsItsRows) {
  auto slider = Make();
  slider->set_LegendFont(Font_13());
  slider->set_Max(10);
  slider->set_Value(5);
  // Rows down the pointer's column (75) and down a column of the groove (40).
  std::string pointer_column, groove_column;
  const platform::COLORREF back = platform::GetSysColor(platform::COLOR_BTNFACE);
  for (int y = 15; y <= 39; ++y) {
    pointer_column += backing_pixel(*slider, 75, y) == kDark ? 'D' : '.';
    // Column 40 lies between the places of 2 (at 32) and 3 (at 46), so no tick crosses it and just
    // the groove can differ from the back colour.
    const platform::COLORREF c = backing_pixel(*slider, 40, y);
    groove_column += c == back ? 'b' : 'x';
  }
  // The tick at 5 on rows 16 and 17 (the end ticks take 15..18), the apex on row 20.
  EXPECT_EQ(pointer_column.substr(0, 6), ".DD..D") << pointer_column;
  std::string end_tick;
  for (int y = 15; y <= 19; ++y) end_tick += backing_pixel(*slider, 3, y) == kDark ? 'D' : '.';
  EXPECT_EQ(end_tick, "DDDD.");
  // Back colour on 20..28 and 33..39 around the four groove lines 29..32.
  EXPECT_EQ(groove_column, "bbbbbbbbbbbbbbxxxxbbbbbbb");
}

TEST_F(SliderTest, DraggingThePointerReportsEachValueThenOneFinalChange) {
  auto slider = Make();
  slider->set_Max(10);
  slider->set_Value(3);
  Watch(*slider);
  // Values 3 to 7 stand at 46, 60, 75, 89 and 103; the bar's rows start at 15.
  Press(*slider, 46, 30);
  // A value covers 143 / 10 = 14.3 pixels, so 50 is still nearest to 3 and 80 to 5, and those two
  // moves raise nothing. The release reports 7 once more as the final change.
  for (int x : {50, 60, 75, 80, 89, 103}) Drag(*slider, x, 30);
  Release(*slider, 103, 30);
  EXPECT_EQ(changes, "F4 F5 F6 F7 T7");
  EXPECT_EQ(slider->Legend().Caption(), "7");
  changes.clear();
  Press(*slider, 140, 30);  // on the groove after the pointer: a page of 1
  Release(*slider, 140, 30);
  EXPECT_EQ(changes, "T8");
}

TEST_F(SliderTest, TheLegendHandsItsMouseToTheControlAtTheSamePoint) {
  auto slider = Make();
  slider->set_Max(10);
  slider->set_Value(5);
  slider->set_LegendPosition(1);  // legend on rows 27..39, bar on 0..24
  Watch(*slider);
  // Row 5 of the legend is row 27 + 5 = 32 of the control, under the bar's last row 24. If the
  // legend passed on its own coordinates unchanged, the click would land on the bar and give T4.
  platform::test::click(slider->Legend(), QPoint(5, 5));
  EXPECT_EQ(changes, "") << "a click below the bar changes nothing";
  // The same point on the bar itself is a page step.
  platform::test::click(*slider, QPoint(5, 5));
  EXPECT_EQ(changes, "T4");
}

TEST_F(SliderTest, KeysMoveTheValue) {
  auto slider = Make();
  slider->set_Max(10);
  slider->set_LargeChange(3);
  struct Case {
    std::string name;
    int key;
    std::int32_t from, to;
  };
  const std::vector<Case> cases = {
      {"Home", 36, 5, 0},      {"End", 35, 5, 10},      {"Page Up", 33, 5, 2},
      {"Page Down", 34, 5, 8}, {"Left", 37, 5, 4},      {"Up", 38, 5, 4},
      {"Right", 39, 5, 6},     {"Down", 40, 5, 6},      {"another key", 65, 5, 5},
      {"Page Down at the end", 34, 9, 10}, {"Right at the end", 39, 10, 10},
  };
  // The start value is set while nothing is connected, so its own Change stays out of the record,
  // and disconnecting at the end keeps handlers from piling up. Page Down from 9 would reach 12
  // and stops at 10; a step from 10 changes nothing and raises nothing.
  for (const Case& c : cases) {
    slider->set_Value(c.from);
    changes.clear();
    Watch(*slider);
    platform::test::key(*slider, c.key);
    EXPECT_EQ(slider->Value(), c.to) << c.name;
    EXPECT_EQ(changes, c.to == c.from ? "" : "T" + std::to_string(c.to)) << c.name;
    slider->Change.disconnect_all();
  }
}

TEST_F(SliderTest, TheHostsLegendTextShowsOnceTheFormIsShown) {
  auto slider = Make(PropertyBag{{"LegendText", std::string("Opacity ")}, {"Max", rt::Long{100}},
                                 {"Value", rt::Long{50}}});
  EXPECT_EQ(slider->Legend().Caption(), "Opacity 50");
  // Hosts connect after the control has read its property set.
  slider->RequestLegendValueString.connect(
      [&](std::string& text) { text = std::to_string(slider->Value()) + "%"; });
  EXPECT_EQ(slider->Legend().Caption(), "Opacity 50");
  // Connecting does not rebuild the legend; showing the form does, and only then is the late
  // handler asked. Its answer replaces the number alone, and LegendText stays in front of it.
  form.Show();
  EXPECT_EQ(slider->Legend().Caption(), "Opacity 50%");

  slider->RequestLegendValueString.disconnect_all();
  slider->set_LegendFormatString("0.0");
  slider->set_Value(5);
  EXPECT_EQ(slider->Legend().Caption(), "Opacity 5.0");
  slider->set_ShowLegend(false);
  EXPECT_EQ(slider->Legend().Caption(), "");
}

TEST_F(SliderTest, SettingThePresentValueRebuildsTheLegendAndRaisesNothing) {
  auto slider = Make();
  Watch(*slider);
  int requests = 0;
  slider->RequestLegendValueString.connect([&](std::string&) { ++requests; });
  // 0 is the value the slider already has. The call still asks for the legend text, so a host can
  // refresh the legend without a change of value.
  slider->set_Value(0);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(changes, "");
  slider->set_Value(1);
  EXPECT_EQ(changes, "T1");
  EXPECT_EQ(requests, 2);
}

TEST_F(SliderTest, AStoredSetIsReadSkippingWhatWillNotConvert) {
  // Value is not in the bag, and its default of 0 lies under the new minimum, so it is raised to
  // 50.
  auto wide = Make(PropertyBag{{"Min", rt::Long{50}}, {"Max", rt::Long{200}}});
  EXPECT_EQ(wide->Min(), 50) << "the maximum goes first, so neither clamps the other";
  EXPECT_EQ(wide->Max(), 200);
  EXPECT_EQ(wide->Value(), 50);

  auto bad = Make(PropertyBag{{"Max", std::string("lots")},
                              {"Value", rt::Long{1}},
                              {"LegendText", std::string("Gamma ")},
                              {"LegendAlignment", rt::Long{9}},
                              {"TickSize", rt::Long{6}}});
  EXPECT_EQ(bad->Max(), 1) << "skipped";
  EXPECT_EQ(bad->Value(), 1);
  EXPECT_EQ(bad->LegendAlignment(), 0) << "refused and skipped";
  EXPECT_EQ(bad->TickSize(), 6) << "reading went on";
  EXPECT_EQ(bad->Legend().Caption(), "Gamma 1");
}

TEST_F(SliderTest, ASavedSliderWritesWhatDiffersAndItsFontAndReadsBackEqual) {
  auto fresh = Make();
  const PropertyBag plain = fresh->save_properties();
  EXPECT_TRUE(plain.values().empty());
  ASSERT_EQ(plain.fonts().size(), 1u) << "the font is always written";

  platform::StdFont font;
  font.Name = "Arial";
  font.Size = 10;
  font.Bold = true;
  auto custom = Make();
  custom->set_Max(255);
  custom->set_Value(128);
  custom->set_LegendText("Opacity ");
  custom->set_LegendPosition(1);
  custom->set_BackColor(platform::RGB(10, 20, 30));
  custom->set_LegendFont(font);
  const PropertyBag saved = custom->save_properties();
  std::vector<std::string> names;
  // Sorting keeps the check independent of the order in which the bag lists its values. The font
  // is absent here because the bag holds fonts apart from values.
  for (const auto& [name, value] : saved.values()) names.push_back(name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"BackColor", "LegendPosition", "LegendText", "Max",
                                             "Value"}));

  auto again = Make(saved);
  EXPECT_EQ(again->Max(), 255);
  EXPECT_EQ(again->Value(), 128);
  EXPECT_EQ(again->LegendText(), "Opacity ");
  EXPECT_EQ(again->LegendPosition(), 1);
  EXPECT_EQ(again->BackColor(), platform::RGB(10, 20, 30));
  EXPECT_EQ(again->LegendFont(), font);
  EXPECT_EQ(again->Legend().Font(), font);
  EXPECT_EQ(again->save_properties().values().size(), saved.values().size());
}

TEST_F(SliderTest, InTheDesignerTheLegendAsksNoHostAndSettingsRedrawAtOnce) {
  // The mode is a static switch that a control takes up when it is made. It goes back at once so
  // that later tests run in user mode, while this slider stays a designed one.
  platform::UserControl::set_host_user_mode(false);
  auto slider = Make();
  platform::UserControl::set_host_user_mode(true);
  slider->RequestLegendValueString.connect([](std::string& text) { text = "asked"; });
  slider->set_Max(10);
  EXPECT_EQ(slider->Legend().Caption(), "0");
  const int top = slider->ScrollBar().Top();
  EXPECT_EQ(backing_pixel(*slider, 146, top), kDark) << "the tick at 10";
  slider->set_TickStyle(2);
  EXPECT_NE(backing_pixel(*slider, 146, top), kDark) << "the old ticks are cleared away";
  EXPECT_EQ(backing_pixel(*slider, 146, top + slider->ScrollBar().Height()), kDark);
}

TEST_F(SliderTest, ADisabledSliderIgnoresTheMouse) {
  auto slider = Make();
  slider->set_Max(10);
  slider->set_Enabled(false);
  Watch(*slider);
  Press(*slider, 140, 30);
  Release(*slider, 140, 30);
  EXPECT_EQ(changes, "");
  EXPECT_FALSE(slider->ScrollBar().Enabled());
  EXPECT_FALSE(slider->Legend().Enabled());
}

}  // namespace
}  // namespace korvo::slider_test
