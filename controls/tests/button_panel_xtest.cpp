// The button panels as a user meets them on a real X server: a raised toolbar with a spacer and
// a disabled button, a hot-tracking toolbar, an option group in a framed caption, a film strip
// of thumbnails with its scroll arrows and a wrapping panel with its scroll bar. The pointer
// moved over the hot-tracking toolbar raises the button under it; a held scroll arrow steps
// at the press and then every 200 ms; the selected pictures of a film strip are dragged to a
// new place in it (the red bar showing in the gap) or onto a tray panel, and files dragged from
// another program land on the tray where its host takes them. Screenshots go to the screenshot
// folder for a person to look at.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <QWidget>

#include <gtest/gtest.h>

#include "controls/button_panel.h"
#include "controls/tests/panel_host.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/dragdrop.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/surface.h"
#include "platform/xtest/other_program.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::PropertyBag;
using platform::xtest::eventually;
using platform::xtest::XDriver;
namespace rt = platform::rt;

// A small drawing: a disc of one colour on another.
std::shared_ptr<platform::Picture> Disc(int size, platform::COLORREF disc,
                                        platform::COLORREF back) {
  const double r = size / 2.0 - 1;
  return test::Make_Picture(size, size, [=](int x, int y) {
    const double dx = x - size / 2.0 + 0.5, dy = y - size / 2.0 + 0.5;
    return std::sqrt(dx * dx + dy * dy) <= r ? disc : back;
  });
}

// A landscape thumbnail: sky above, a field below, a sun whose place follows n.
std::shared_ptr<platform::Picture> Thumbnail(int n) {
  return test::Make_Picture(64, 48, [n](int x, int y) {
    const int sx = 8 + (n * 11) % 48, sy = 12;
    if ((x - sx) * (x - sx) + (y - sy) * (y - sy) < 36) return platform::RGB(255, 220, 40);
    return y < 30 ? platform::RGB(110, 170, 230) : platform::RGB(60, 150 - (n * 9) % 60, 50);
  });
}

class Panels_Demo_Form : public platform::Form {
 public:
  Panels_Demo_Form() : platform::Form("Panels_Demo_Form") {}

  platform::Ctl<zanButtonPanel> Tool_Panel, Hot_Panel, Option_Panel, Film_Strip, Wrap_Panel;

  void create_controls() override {
    set_Caption("Button panels");
    set_ScaleMode(platform::vbPixels);
    set_Width(static_cast<float>((520 + 8) * 15));
    set_Height(static_cast<float>((330 + 26) * 15));

    Tool_Panel = platform::add_user_control<zanButtonPanel>(*this, *this, "Tool_Panel", {});
    Tool_Panel->Move(10, 10, 240, 27);
    const platform::COLORREF face = platform::RGB(192, 192, 192);
    Tool_Panel->Add_Button(1, "Red", Disc(18, platform::RGB(220, 40, 40), face));
    Tool_Panel->Add_Button(2, "Green", Disc(18, platform::RGB(40, 180, 60), face));
    Tool_Panel->Add_Button(3, "", {}, {}, {}, {}, Spacer_Horizontal);
    Tool_Panel->Add_Button(4, "Blue (disabled)", Disc(18, platform::RGB(30, 60, 200), face), {}, {},
                           {}, 0, false);
    Tool_Panel->Add_Button(5, "Black", Disc(12, platform::RGB(0, 0, 0), face));

    Hot_Panel = platform::add_user_control<zanButtonPanel>(
        *this, *this, "Hot_Panel", PropertyBag{{"DisplayStyle", rt::Long{2}}});
    Hot_Panel->Move(270, 10, 240, 27);
    for (std::int32_t id = 1; id <= 5; ++id) {
      Hot_Panel->Add_Button(id, "Hot " + std::to_string(id),
                            Disc(10 + 2 * id, platform::RGB(40 * id, 90, 160), face));
    }

    Option_Panel = platform::add_user_control<zanButtonPanel>(
        *this, *this, "Option_Panel",
        PropertyBag{{"DisplayStyle", rt::Long{1}},
                    {"ButtonMode", rt::Long{3}},
                    {"BorderStyle", rt::Long{1}},
                    {"FrameCaption", std::string("Options")},
                    {"HorizontalOffset", rt::Long{4}},
                    {"VerticalOffset", rt::Long{3}},
                    {"HorizontalSpacing", rt::Long{3}}});
    Option_Panel->Move(10, 50, 180, 50);
    for (std::int32_t id = 1; id <= 4; ++id) {
      Option_Panel->Add_Button(id, "Option " + std::to_string(id),
                               Disc(16, platform::RGB(60 * id, 60, 255 - 50 * id), face));
    }
    Option_Panel->set_ButtonState(2, Button_Down);

    Film_Strip = platform::add_user_control<zanButtonPanel>(
        *this, *this, "Film_Strip",
        PropertyBag{{"ScrollState", rt::Long{1}},
                    {"ButtonWidth", rt::Long{69}},
                    {"ButtonHeight", rt::Long{53}},
                    {"BorderStyle", rt::Long{2}}});
    Film_Strip->Move(10, 115, 500, 60);
    for (std::int32_t id = 1; id <= 12; ++id) {
      Film_Strip->Add_Button(id, "Picture " + std::to_string(id), Thumbnail(id));
    }
    Film_Strip->set_ButtonMode(6);
    Film_Strip->set_ButtonState(3, Button_Down);
    Film_Strip->Refresh();

    Wrap_Panel = platform::add_user_control<zanButtonPanel>(
        *this, *this, "Wrap_Panel",
        PropertyBag{{"ScrollState", rt::Long{3}}, {"StretchPictures", true}});
    Wrap_Panel->Move(10, 190, 250, 130);
    for (std::int32_t id = 1; id <= 40; ++id) {
      Wrap_Panel->Add_Button(id, "Thumbnail " + std::to_string(id), Thumbnail(id));
    }
    Wrap_Panel->Refresh();
  }
};

class ButtonPanelOnX : public ::testing::Test {
 protected:
  platform::test::Environment env{platform::test::EnvironmentOptions{.fake_clock = false}};
};

TEST_F(ButtonPanelOnX, PanelsShowTheirButtonsAndHotTrackingFollowsThePointer) {
  KORVO_REQUIRE_X();
  Panels_Demo_Form form;
  form.Show();
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(form.window_widget()));
  XDriver::screenshot("button_panels_shown", form.window_widget());

  EXPECT_TRUE(form.Film_Strip->Engine().Button(Arrow_Page_Forward).Enabled)
      << "twelve thumbnails do not fit the strip";
  ASSERT_NE(form.Wrap_Panel->Scroll_Bar(), nullptr);
  EXPECT_GT(form.Wrap_Panel->Scroll_Bar()->Max(), 1) << "forty thumbnails need several pages";

  // The pointer over the third hot button raises it; moving on lowers it again.
  QWidget* hot = form.Hot_Panel->surface();
  x.move(hot, {53 + 12, 12});
  EXPECT_TRUE(eventually("the third hot button raised under the pointer",
                         [&] { return form.Hot_Panel->Engine().Hover_Index == 3; }));
  EXPECT_EQ(platform::test::backing_pixel(*form.Hot_Panel, 53, 1), test::kHighlight);
  EXPECT_EQ(form.Hot_Panel->Tooltip_Overlay().ToolTipText(), "Hot 3");
  XDriver::screenshot("button_panels_hot", form.window_widget());
  x.move(hot, {27 + 12, 12});
  EXPECT_TRUE(eventually("the second hot button raised under the pointer",
                         [&] { return form.Hot_Panel->Engine().Hover_Index == 2; }));
  EXPECT_EQ(platform::test::backing_pixel(*form.Hot_Panel, 53, 1), test::kFace);
  form.Unload();
}

// A film strip of lettered thumbnails that the user rearranges, and a tray below it whose host
// takes the strip's pictures and files from other programs, logging what reaches it. The
// strip's host takes only the program's own drags.
class Strip_And_Tray_Form : public platform::Form {
 public:
  Strip_And_Tray_Form() : platform::Form("Strip_And_Tray_Form") {}

  platform::Ctl<zanButtonPanel> Film_Strip, Tray_Panel;
  std::string tray_log;
  std::string tray_files;
  int order_changes = 0;
  int strip_pressed = 0;
  std::vector<std::string> pointers_at_tray_drop;

  // Enough that a held arrow, stepping every 200 ms however slowly the test looks, never runs
  // the strip to its end before the test has seen the steps it waits for.
  static constexpr int Pictures = 300;

  void create_controls() override {
    set_Caption("Film strip and tray");
    set_ScaleMode(platform::vbPixels);
    set_Width(static_cast<float>((520 + 8) * 15));
    set_Height(static_cast<float>((170 + 26) * 15));

    Film_Strip = platform::add_user_control<zanButtonPanel>(
        *this, *this, "Film_Strip",
        PropertyBag{{"ScrollState", rt::Long{1}},
                    {"ButtonWidth", rt::Long{69}},
                    {"ButtonHeight", rt::Long{53}},
                    {"ButtonMode", rt::Long{6}},
                    {"AllowRearrange", true},
                    {"BorderStyle", rt::Long{2}}});
    Film_Strip->Move(10, 10, 500, 60);
    for (std::int32_t id = 1; id <= Pictures; ++id) {
      Film_Strip->Add_Button(id, std::string(1, Letter(id)), Thumbnail(id));
    }
    Film_Strip->set_ButtonDragIcon(Disc(24, platform::RGB(200, 30, 30), platform::RGB(255, 255, 255)));
    Film_Strip->ButtonOrderChanged.connect([this] { ++order_changes; });
    Film_Strip->ButtonPressed.connect([this](int, int, std::int32_t, std::int32_t) { ++strip_pressed; });
    Film_Strip->QueryAcceptDrag.connect([](bool, std::int32_t, bool& accept, bool& show) {
      accept = Own_Drag();
      show = true;
    });

    Tray_Panel = platform::add_user_control<zanButtonPanel>(
        *this, *this, "Tray_Panel",
        PropertyBag{{"ButtonWidth", rt::Long{69}},
                    {"ButtonHeight", rt::Long{53}},
                    {"BorderStyle", rt::Long{1}},
                    {"FrameCaption", std::string("Tray")}});
    Tray_Panel->Move(10, 90, 500, 75);
    Tray_Panel->Add_Button(101, "Kept 1", Thumbnail(40));
    Tray_Panel->Add_Button(102, "Kept 2", Thumbnail(41));
    Tray_Panel->QueryAcceptDrag.connect([](bool, std::int32_t, bool& accept, bool& show) {
      const std::vector<std::string> formats = platform::drag_formats();
      accept = Own_Drag() ||
               std::find(formats.begin(), formats.end(), "text/uri-list") != formats.end();
      show = true;
    });
    Tray_Panel->ExternalDragDrop.connect([this](bool ole, std::int32_t effect, std::int32_t index) {
      const auto pointer = platform::drag_pointer();
      pointers_at_tray_drop.push_back(pointer ? std::to_string(*pointer) : "default");
      tray_log += "ExternalDragDrop(" + std::string(ole ? "True" : "False") + ", " +
                  std::to_string(effect) + ", " + std::to_string(index) + ") ";
      // The host puts the strip's selected pictures where they were dropped.
      if (!Own_Drag()) return;
      std::vector<std::int32_t> ids;
      Film_Strip->Get_Selected_ID_List(ids);
      for (std::int32_t id : ids) {
        Tray_Panel->Add_Button(id, std::string(1, Letter(id)), Thumbnail(id), {}, {}, {}, 0, true,
                               index++);
      }
      Tray_Panel->Refresh();
    });
    Tray_Panel->Tooltip_Overlay().OLEDragDrop.connect(
        [this](platform::DataObject& data, int&, int, int, float, float) {
          tray_files = platform::test::files_text(data);
        });
    Film_Strip->Refresh();
    Tray_Panel->Refresh();
  }

  static char Letter(std::int32_t id) { return static_cast<char>('A' + (id - 1) % 26); }
  static bool Own_Drag() {
    const std::vector<std::string> formats = platform::drag_formats();
    return std::find(formats.begin(), formats.end(), platform::kInternalDragMime) != formats.end();
  }
  // The letters of the strip's first n pictures, in order.
  std::string Strip_Order(std::int32_t n) const {
    std::string s;
    const Button_Panel_Engine& e = Film_Strip->Engine();
    for (std::int32_t i = e.Arrow_Count + 1; i <= e.Button_Count() && n > 0; ++i, --n) {
      s += Letter(e.Button(i).ID);
    }
    return s;
  }
  std::string Tray_IDs() const {
    std::vector<std::int32_t> ids;
    Tray_Panel->Get_ID_List(ids);
    std::string s;
    for (std::int32_t id : ids) s += std::to_string(id) + " ";
    return s;
  }
  // The middle of a record, or of its left or right part, in the panel's pixels.
  static QPoint Centre(const zanButtonPanel& panel, std::int32_t index, int dx = 0) {
    const Button_Record& b = panel.Engine().Button(index);
    return {(b.Left + b.Right) / 2 + dx, (b.Top + b.Bottom) / 2};
  }
  QPoint Picture_At(std::int32_t id, int dx = 0) const {
    return Centre(*Film_Strip, Film_Strip->Engine().Index_Of_ID(id), dx);
  }
  static std::int32_t Arrow_Index(const zanButtonPanel& panel, std::int32_t kind) {
    for (std::int32_t i = 1; i <= panel.Engine().Arrow_Count; ++i) {
      if (panel.Engine().Button(i).Arrow_Kind == kind) return i;
    }
    return 0;
  }
};

// The strip and the tray shown in front, for a test to drive with real input.
class StripAndTrayOnX : public ButtonPanelOnX {
 protected:
  void SetUp() override {
    KORVO_REQUIRE_X();
    form.Show();
    shown = true;
    ASSERT_TRUE(x.bring_to_front(form.window_widget()));
  }
  void TearDown() override {
    if (shown) form.Unload();
  }

  Strip_And_Tray_Form form;
  XDriver x;
  bool shown = false;
};

TEST_F(StripAndTrayOnX, DraggingTheSelectedPicturesOfAFilmStripMovesThemWhereTheRedBarStands) {
  zanButtonPanel& strip = *form.Film_Strip;
  QWidget* surface = strip.surface();

  // B, then D with Ctrl: both down.
  x.click(surface, form.Picture_At(2));
  x.key_down("ctrl");
  x.click(surface, form.Picture_At(4));
  x.key_up("ctrl");
  ASSERT_TRUE(eventually("B and D selected",
                         [&] { return strip.Get_Selected_Button_ID() == (2 | 4); }));
  ASSERT_EQ(form.strip_pressed, 2);

  // B dragged onto the left half of A: the red bar stands left of A during the drag.
  platform::COLORREF bar_colour = 0;
  platform::COLORREF after_bar = 0;
  std::int32_t bar_x1 = 0, bar_y1 = 0, bar_x2 = 0, bar_y2 = 0;
  std::string pointer_during;
  bool looked = false;
  const QPoint b = form.Picture_At(2), a_left = form.Picture_At(1, -25);
  // The drag waits over A's left half until the strip shows its drop place, and is looked at
  // there with the button still held.
  const XDriver::Stop drop_place(
      XDriver::to_screen(surface, a_left), "the strip's drop place left of A",
      [&] { return strip.Engine().Drop_Index != 0; },
      [&] {
        looked = strip.Engine().Drop_Marker_Rectangle(bar_x1, bar_y1, bar_x2, bar_y2);
        bar_colour = platform::test::backing_pixel(strip, bar_x1, (bar_y1 + bar_y2) / 2);
        const auto pointer = platform::drag_pointer();
        pointer_during = pointer ? std::to_string(*pointer) : "default";
        XDriver::screenshot("button_panel_rearranging", form.window_widget());
      });
  ASSERT_TRUE(x.drag_through({XDriver::to_screen(surface, b),
                              XDriver::to_screen(surface, b + QPoint(-20, 0)),
                              XDriver::to_screen(surface, b + QPoint(-50, 0)),
                              XDriver::to_screen(surface, a_left + QPoint(5, 0)), drop_place}));
  ASSERT_TRUE(eventually("the strip's new order", [&] { return form.order_changes == 1; }))
      << form.Strip_Order(6);
  ASSERT_TRUE(looked) << "the drop place has a marker";
  EXPECT_EQ(bar_colour, platform::RGB(255, 0, 0)) << "the bar in ButtonDropColor";
  EXPECT_EQ(pointer_during, std::to_string(platform::vbCustom)) << "the drag icon over the strip";
  EXPECT_EQ(form.Strip_Order(6), "BDACEF");
  EXPECT_EQ(strip.Get_Selected_Button_ID(), 2 | 4) << "the moved pictures stay selected";
  after_bar = platform::test::backing_pixel(strip, bar_x1, (bar_y1 + bar_y2) / 2);
  EXPECT_NE(after_bar, platform::RGB(255, 0, 0)) << "the bar is gone after the drop";
  EXPECT_FALSE(platform::drag_in_progress());
  EXPECT_EQ(platform::Screen::MousePointer(), platform::vbDefault);
  XDriver::screenshot("button_panel_rearranged", form.window_widget());

  // The strip and the other controls take clicks as before the drag.
  const int pressed_before = form.strip_pressed;
  x.click(surface, form.Picture_At(5));
  EXPECT_TRUE(eventually("the press on E", [&] { return form.strip_pressed == pressed_before + 1; }));
  EXPECT_EQ(strip.Get_Selected_Button_ID(), 5);
}

TEST_F(StripAndTrayOnX, PicturesDraggedFromTheStripLandOnTheTrayWhereTheyAreDropped) {
  zanButtonPanel& strip = *form.Film_Strip;
  zanButtonPanel& tray = *form.Tray_Panel;

  x.click(strip.surface(), form.Picture_At(3));
  ASSERT_TRUE(eventually("C selected", [&] { return strip.Get_Selected_Button_ID() == 3; }));
  bool shot = false;
  // C, dragged down onto the right half of the tray's last picture: the drag waits there until
  // the tray shows its drop place, and the screenshot is taken with the button still held.
  const QPoint c = form.Picture_At(3);
  const QPoint last = Strip_And_Tray_Form::Centre(tray, tray.Engine().Button_Count(), 20);
  const XDriver::Stop drop_place(
      XDriver::to_screen(tray.surface(), last), "the tray's drop place",
      [&] { return tray.Engine().Drop_Index != 0; },
      [&] { shot = !XDriver::screenshot("button_panel_onto_tray", form.window_widget()).empty(); });
  ASSERT_TRUE(x.drag_through({XDriver::to_screen(strip.surface(), c),
                              XDriver::to_screen(strip.surface(), c + QPoint(0, 20)),
                              XDriver::to_screen(strip.surface(), c + QPoint(0, 45)),
                              XDriver::to_screen(tray.surface(), last + QPoint(-10, 0)),
                              drop_place}));
  ASSERT_TRUE(eventually("the drop on the tray", [&] { return !form.tray_log.empty(); }));
  EXPECT_TRUE(shot);
  EXPECT_EQ(form.tray_log, "ExternalDragDrop(True, 1, 3) ");
  EXPECT_EQ(form.Tray_IDs(), "101 102 3 ");
  EXPECT_EQ(form.pointers_at_tray_drop, std::vector<std::string>{std::to_string(platform::vbCustom)})
      << "the strip's drag icon where the tray takes the drop";
  EXPECT_EQ(form.Strip_Order(5), "ABCDE") << "the strip keeps its order";
  EXPECT_EQ(form.order_changes, 0);
  EXPECT_FALSE(strip.Engine().Internal_Drag);
  EXPECT_EQ(platform::Screen::MousePointer(), platform::vbDefault);
  XDriver::screenshot("button_panel_tray_filled", form.window_widget());

  // After the drag the mouse belongs to no control: a click on the tray reaches the tray.
  EXPECT_EQ(platform::GetCapture(), nullptr);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  std::vector<std::int32_t> tray_pressed;
  tray.ButtonPressed.connect(
      [&](int, int, std::int32_t, std::int32_t id) { tray_pressed.push_back(id); });
  x.click(tray.surface(), Strip_And_Tray_Form::Centre(tray, 2));
  EXPECT_TRUE(eventually("the press on the tray", [&] { return !tray_pressed.empty(); }));
  EXPECT_EQ(tray_pressed, std::vector<std::int32_t>{102});
}

TEST_F(StripAndTrayOnX, FilesFromAnotherProgramLandOnTheTrayAndTheStripRefusesThem) {
  zanButtonPanel& strip = *form.Film_Strip;
  zanButtonPanel& tray = *form.Tray_Panel;
  platform::xtest::FileDragProgram files;
  ASSERT_TRUE(files.start(XDriver::to_screen(form.window_widget(), {0, 240}),
                          {"/home/ann/Pictures/beach.jpg", "/home/ann/Pictures/dunes 2.jpg"}));

  // Onto the left half of the tray's first picture: dropped at the front.
  bool shot = false;
  const QPoint first = Strip_And_Tray_Form::Centre(tray, 1, -20);
  // The other program's drag answers each move only after the tray answered the last one, so
  // each move over the tray waits until the tray was told of it; the release comes last. At
  // the last stop the drag also waits for the tray's drop place, and the screenshot is taken
  // there.
  XDriver::Stop drop_place = XDriver::told_here(XDriver::to_screen(tray.surface(), first));
  drop_place.taken = [&, told = drop_place.taken] {
    return told() && tray.Engine().Drop_Index != 0;
  };
  drop_place.waited_for += " and the tray's drop place";
  drop_place.there = [&] {
    shot = !XDriver::screenshot("button_panel_files_over_tray").empty();
  };
  ASSERT_TRUE(x.drag_through({files.grip(), files.grip() + QPoint(10, 0),
                              XDriver::told_here(XDriver::to_screen(tray.surface(), first + QPoint(10, 0))),
                              drop_place}));
  EXPECT_EQ(files.wait_for_drop(), "copy");
  EXPECT_TRUE(shot);
  // The other program may hear the answer before this program's loop has handled the drop.
  EXPECT_TRUE(eventually("the tray handled the drop", [&] { return !form.tray_log.empty(); }));
  EXPECT_EQ(form.tray_log, "ExternalDragDrop(True, 3, 1) ") << "copy or move offered";
  EXPECT_EQ(form.tray_files, "2 files: /home/ann/Pictures/beach.jpg /home/ann/Pictures/dunes 2.jpg");

  // The strip's host takes only the program's own drags: the other program hears "none".
  form.tray_log.clear();
  const QPoint on_strip = form.Picture_At(2);
  ASSERT_TRUE(x.drag_through({files.grip(), files.grip() + QPoint(10, 0),
                              XDriver::told_here(XDriver::to_screen(strip.surface(), on_strip + QPoint(5, 0))),
                              XDriver::told_here(XDriver::to_screen(strip.surface(), on_strip))}));
  EXPECT_EQ(files.wait_for_drop(), "none");
  EXPECT_EQ(form.Strip_Order(5), "ABCDE");
  EXPECT_EQ(form.order_changes, 0);
  EXPECT_EQ(form.tray_log, "");
}

TEST_F(StripAndTrayOnX, AHeldScrollArrowStepsAtThePressAndThenEvery200Milliseconds) {
  zanButtonPanel& strip = *form.Film_Strip;
  QWidget* surface = strip.surface();
  const std::int32_t arrow = Strip_And_Tray_Form::Arrow_Index(strip, Arrow_Step_Forward);
  ASSERT_NE(arrow, 0);
  const QPoint on_arrow = Strip_And_Tray_Form::Centre(strip, arrow);
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> steps;
  std::int32_t seen = strip.Engine().First_Shown;
  // Notes the steps of the strip taken since it last looked (each moves it on by one picture).
  const auto note = [&] {
    for (; seen < strip.Engine().First_Shown; ++seen) steps.push_back(Clock::now());
  };

  x.move(surface, on_arrow);
  const Clock::time_point before_press = Clock::now();
  x.press();
  ASSERT_TRUE(eventually("one step at the press, then three repeats", [&] {
    note();
    return steps.size() >= 4;
  }));
  const std::size_t held = steps.size();
  const long held_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before_press).count();
  EXPECT_LE(held, static_cast<std::size_t>(1 + held_ms / 180)) << "held " << held_ms << " ms";
  // The repeat keeps a 200 ms cadence from the press: the k-th repeat never comes before
  // k x 200 ms (less the timer's slack). Steps are noted when the test looks, which may be
  // late, so gaps between them are not measured.
  for (std::size_t k = 1; k < held; ++k) {
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(steps[k] - before_press).count(),
              static_cast<long>(180 * k))
        << "repeat " << k;
  }
  EXPECT_EQ(strip.Engine().Button(arrow).State, Button_Held);
  XDriver::screenshot("button_panel_arrow_held", form.window_widget());

  // Off the arrow the repeat stops: while the timers run past three of its beats, no step.
  // Back on it, a step at once and the repeat again.
  x.move(surface, on_arrow + QPoint(0, 40));
  const std::int32_t off_at = strip.Engine().First_Shown;
  XDriver::let_timers_run(600);
  EXPECT_EQ(strip.Engine().First_Shown, off_at) << "no step while the pointer is off the arrow";
  EXPECT_EQ(strip.Engine().Button(arrow).State, Button_Up);
  x.move(surface, on_arrow);
  EXPECT_TRUE(eventually("a step on coming back, then the repeat",
                         [&] { return strip.Engine().First_Shown >= off_at + 2; }));

  // The release raises nothing and leaves the arrow up; no step follows.
  x.release();
  const std::int32_t at_release = strip.Engine().First_Shown;
  XDriver::let_timers_run(500);
  EXPECT_EQ(strip.Engine().First_Shown, at_release);
  EXPECT_EQ(strip.Engine().Button(arrow).State, Button_Up);
  EXPECT_EQ(form.strip_pressed, 0);
  EXPECT_FALSE(strip.Engine().Timer_Running);
}

}  // namespace
}  // namespace korvo
