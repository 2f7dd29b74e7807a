/*
 * Tests the colour pick dialog by opening it modal and acting as its user from inside the call.
 * Pick() queues a driver function, then calls Color_Pick_Dialog, which runs the driver while the
 * window is shown and returns once it has closed; checks on the boxes, lists, markers and pictures
 * therefore sit in the driver, and checks on the answer and the four arguments follow it. A driver
 * has to end by closing the dialog through OK, Cancel, Esc or the close box. The fixture's small
 * helpers turn typing, pasting, deleting and list choices into control events, and several tests
 * run a table of cases through one such driver.
 */
#include "controls/dialogs/color_pick_form.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QRect>

#include <gtest/gtest.h>

#include "foundation/windows/form_scaling.h"
#include "foundation/windows/korvo_help.h"
#include "foundation/system_wrappers.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/reference_ranges.h"
#include "picture_ops/wrappers.h"
#include "platform/core/handles.h"
#include "platform/forms/clipboard.h"
#include "platform/forms/help_window.h"
#include "platform/forms/input.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/core/testing/build_tree.h"

namespace korvo {
namespace {

using platform::TextBox;
using Boxes = std::array<std::string, 6>;
using Box = platform::Ctl<TextBox> Color_Pick_Form::*;

// The high bit marks an OLE_COLOR as the index of a system colour instead of a red, green and blue
// value. The focus test compares BackColor() with these codes as they stand, not with the colour
// they resolve to.
constexpr platform::OLE_COLOR Window_Color = 0x80000005u;
constexpr platform::OLE_COLOR Button_Face = 0x8000000Fu;

// The dialog's four in-and-out arguments in one value, so a single comparison covers the colour
// and the reference index together. An index of -1 means that no reference colour was chosen.
struct Color {
  std::int32_t red, green, blue, index;
  friend bool operator==(const Color&, const Color&) = default;
};
// GoogleTest finds this operator by the namespace of Color and uses it in failure messages;
// without it a mismatch would be printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const Color& c) {
  return out << "(" << c.red << ", " << c.green << ", " << c.blue << ", index " << c.index << ")";
}

class ColorPickForm : public platform::test::FormsTest {
 protected:
  // Each test makes its own window rather than using instance(), so the lists, sample and index
  // left by one test cannot reach the next.
  ColorPickForm() : form_(platform::New<Color_Pick_Form>()) { Set_Design_Size(800, 600, 12); }
  // Unloads the window even when a failed assertion ended a driver early, and does so before the
  // base fixture is torn down.
  ~ColorPickForm() override { form_->Unload(); }

  // Opens the dialog with `start`, lets `drive` act as the user while it is shown, and returns
  // what the call answered; `start` receives the arguments as the call left them.
  bool Pick(Color& start, std::function<void(Color_Pick_Form&)> drive) {
    // The driver has to be queued first: the next call does not return until the dialog has
    // closed, so nothing after it could act on the open window.
    script().on_modal<Color_Pick_Form>(std::move(drive));
    return form_->Color_Pick_Dialog(start.red, start.green, start.blue, start.index);
  }

  // The order is red, green, blue, hue, saturation, value. Every expected Boxes in the tests is
  // written in this order.
  static Boxes Shown(Color_Pick_Form& f) {
    return {f.Pick_Red_Text->Text(),        f.Pick_Green_Text->Text(),
            f.Pick_Blue_Text->Text(),       f.Pick_Hue_Text->Text(),
            f.Pick_Saturation_Text->Text(), f.Pick_Value_Text->Text()};
  }
  // The flag is only there because the event takes it by reference; callers judge the result by
  // the dialog's answer or by Loaded().
  static void Close_Box(Color_Pick_Form& f) {
    bool accept = false;
    f.close_requested(accept);
  }
  // What a user does to replace a box's text: select it all, then type or paste.
  static void Type_Over(TextBox& box, const std::string& text) {
    // The first typed character replaces the selection and the rest follow one by one, so the
    // dialog sees each prefix: "300" passes through 3 and 30 before it is limited. size() counts
    // bytes, which equals characters for the digits the boxes hold.
    box.set_SelStart(0);
    box.set_SelLength(static_cast<int>(box.Text().size()));
    platform::test::type(box, text);
  }
  static void Paste_Over(TextBox& box, const std::string& text) {
    // Pasting delivers the whole text as one change, so "-5" or " 12.5 " is read complete and
    // never as a prefix. The clipboard keeps the text afterwards.
    platform::Clipboard::SetText(text);
    box.set_SelStart(0);
    box.set_SelLength(static_cast<int>(box.Text().size()));
    platform::test::key(box, 'V', platform::vbCtrlMask);
  }
  // Leaves the box with no text at all for a moment, which neither Type_Over nor Paste_Over does
  // with the texts used here.
  static void Clear(TextBox& box) {
    box.set_SelStart(0);
    box.set_SelLength(static_cast<int>(box.Text().size()));
    platform::test::key(box, platform::VK_DELETE);
  }
  // Selects by text so that the tests do not depend on entry positions; the first match wins.
  // Setting ListIndex has to act like a user's choice, since the tests expect the colour to follow
  // at once.
  static void Choose(platform::ComboBox& list, const std::string& entry) {
    for (int i = 0; i < list.ListCount(); ++i) {
      if (list.List(i) == entry) {
        list.set_ListIndex(i);
        return;
      }
    }
    // ADD_FAILURE records the failure but does not stop the test, so the driver still goes on to
    // close the dialog.
    ADD_FAILURE() << "no entry " << entry;
  }

  platform::FormPtr<Color_Pick_Form> form_;
};

// One bad component discards the whole colour instead of being limited by itself: (10, 20, -1)
// opens as 255, 255, 255, not as 10, 20, 0. Typed entries are treated differently, as the next
// test shows.
TEST_F(ColorPickForm, OpensWithTheGivenColourOrWhiteWhenAComponentIsOutOfRange) {
  struct Case {
    const char* name;
    Color start;
    Boxes shown;
  };
  // The incoming index is 9 in each case, so the -1 expected after OK proves that the caller's old
  // index is not handed back.
  const Case cases[] = {
      {"red above 255: white, with the hue grey gives", {300, 0, 0, 9}, {"255", "255", "255", "0", "0", "255"}},
      {"a negative blue: white", {10, 20, -1, 9}, {"255", "255", "255", "0", "0", "255"}},
      {"pure red", {255, 0, 0, 9}, {"255", "0", "0", "0", "255", "255"}},
      {"black", {0, 0, 0, 9}, {"0", "0", "0", "0", "0", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Color color = c.start;
    const bool confirmed = Pick(color, [&](Color_Pick_Form& f) {
      EXPECT_EQ(f.Caption(), "Korvo - Color Pick");
      EXPECT_EQ(Shown(f), c.shown);
      EXPECT_EQ(f.Select_Hue_Name_Combo->List(f.Select_Hue_Name_Combo->ListIndex()), "Hue By Name");
      EXPECT_EQ(f.Select_Object_Color_Combo->List(f.Select_Object_Color_Combo->ListIndex()),
                "Color By Object");
      const std::int32_t r = std::stoi(c.shown[0]), g = std::stoi(c.shown[1]),
                         b = std::stoi(c.shown[2]);
      EXPECT_EQ(f.Pick_Sample_Label->BackColor(),
                platform::RGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)));
      platform::test::click(*f.OK_Command);
    });
    EXPECT_TRUE(confirmed);
    // Built from the boxes' expected texts, so what OK returns must agree with what was shown,
    // including the white that replaced a bad start.
    const Color expected{std::stoi(c.shown[0]), std::stoi(c.shown[1]), std::stoi(c.shown[2]), -1};
    EXPECT_EQ(color, expected) << "OK returns the colour shown and no reference";
  }
}

// Red, green, blue, saturation and value are limited to 0 to 255, while hue goes round the circle
// of 360 degrees. Each entry also recalculates the boxes of the other colour model.
TEST_F(ColorPickForm, EntriesOutOfRangeOrNotNumbersShowTheLimitedValueAtOnce) {
  struct Case {
    const char* name;
    Box box;
    std::function<void(TextBox&, const std::string&)> enter;
    const char* text;
    Boxes shown;  // starting from (10, 20, 30)
  };
  using F = Color_Pick_Form;
  // From (10, 20, 30) the hue is 210, the saturation 20 / 30 x 255 = 170 and the value 30. Typing
  // 300 in red gives (255, 20, 30): the spread is 235, so the hue is 60 x (20 - 30) / 235 = -2.6,
  // taken round to 357. In the last case the colour turns black, yet hue 210 and saturation 170
  // stay in their boxes.
  const Case cases[] = {
      {"300 typed in red", &F::Pick_Red_Text, Type_Over, "300", {"255", "20", "30", "357", "235", "255"}},
      {"-5 pasted into green leaves red", &F::Pick_Green_Text, Paste_Over, "-5", {"10", "0", "30", "260", "255", "30"}},
      {"letters pasted into blue read as 0", &F::Pick_Blue_Text, Paste_Over, "blue", {"10", "20", "0", "90", "255", "20"}},
      {"a fraction rounds half to even", &F::Pick_Red_Text, Paste_Over, " 12.5 ", {"12", "20", "30", "213", "153", "30"}},
      {"a number too large for 32 bits reads as 0", &F::Pick_Red_Text, Paste_Over, "99999999999", {"0", "20", "30", "200", "255", "30"}},
      {"400 typed in hue goes round to 40", &F::Pick_Hue_Text, Type_Over, "400", {"30", "23", "10", "40", "170", "30"}},
      {"-30 pasted in hue goes round to 330", &F::Pick_Hue_Text, Paste_Over, "-30", {"30", "10", "20", "330", "170", "30"}},
      {"300 typed in saturation", &F::Pick_Saturation_Text, Type_Over, "300", {"0", "15", "30", "210", "255", "30"}},
      {"a cleared value box", &F::Pick_Value_Text, [](TextBox& b, const std::string&) { Clear(b); }, "", {"0", "0", "0", "210", "170", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Color color{10, 20, 30, 5};
    Pick(color, [&](Color_Pick_Form& f) {
      // The case holds a pointer to a member, so the box is looked up in the form being shown; the
      // outer star then goes from the control holder to the text box itself.
      c.enter(*(f.*c.box), c.text);
      EXPECT_EQ(Shown(f), c.shown);
      Close_Box(f);
    });
  }
}

// The strip is 325 pixels wide at 15 twips a pixel; less 4 pixels it spans 4,815 twips of hue,
// so its pixel 107 lies at 120 degrees exactly.
TEST_F(ColorPickForm, AClickOnTheHueStripOverBlackGivesThatHueAtFullSaturationAndValue) {
  // Black has saturation and value 0, so a click that changed only the hue would still show black.
  // The expected 255 in both boxes shows that the click raises them.
  Color color{0, 0, 0, -1};
  ASSERT_TRUE(Pick(color, [](Color_Pick_Form& f) {
    // The pixel positions used below hold only for this width, so the test stops here if the
    // layout differs.
    ASSERT_EQ(f.Hue_Pick_Image->pixel_rect().width(), 325);
    platform::test::click(*f.Hue_Pick_Image, QPoint(107, 10));
    EXPECT_EQ(Shown(f), (Boxes{"0", "255", "0", "120", "255", "255"}));
    using platform::test::mouse;
    // Pixel 0 would give hue 0 if the click counted, so an unchanged 120 is real evidence. The
    // same holds for the two-button move below.
    platform::test::click(*f.Hue_Pick_Image, QPoint(0, 10), platform::vbRightButton);
    EXPECT_EQ(f.Pick_Hue_Text->Text(), "120") << "the right button does nothing";
    mouse(*f.Hue_Pick_Image, QEvent::MouseButtonPress, QPoint(107, 10), platform::vbLeftButton);
    // The right button joins the left one while the mouse moves to the strip's start.
    QWidget* surface = f.surface();
    const QPoint start = f.Hue_Pick_Image->pixel_rect().topLeft() + QPoint(0, 10);
    // Built by hand because the event must report both buttons as held, while the mouse() calls
    // here name a single one. The position is in the surface's coordinates, hence the strip's own
    // corner added above.
    QMouseEvent both(QEvent::MouseMove, QPointF(start), QPointF(surface->mapToGlobal(start)),
                     Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &both);
    EXPECT_EQ(f.Pick_Hue_Text->Text(), "120") << "only the left button alone counts";
    // Released over pixel 107 again, so the drag ends on hue 120 and OK returns pure green.
    mouse(*f.Hue_Pick_Image, QEvent::MouseButtonRelease, QPoint(107, 10), platform::vbLeftButton);
    platform::test::click(*f.OK_Command);
  }));
  EXPECT_EQ(color, (Color{0, 255, 0, -1}));
}

// The two ends differ on purpose of the expectations: positions past the right are taken modulo
// 360, positions left of the start are held at 0.
TEST_F(ColorPickForm, DraggingTheHueWrapsPastTheRightEndAndStopsAtZeroPastTheLeft) {
  using platform::test::mouse;
  Color color{255, 0, 0, -1};
  Pick(color, [](Color_Pick_Form& f) {
    platform::Image& strip = *f.Hue_Pick_Image;
    const auto field_picture = [&] { return f.Saturation_Value_Pick_Image->Picture(); };
    // Held, so that a field drawn anew can never be given the old one's address.
    const std::shared_ptr<platform::Picture> before = field_picture();
    // Pointers are compared to tell whether the field was redrawn, so there must be a picture to
    // begin with.
    ASSERT_NE(before, nullptr);
    mouse(strip, QEvent::MouseButtonPress, QPoint(107, 10), platform::vbLeftButton);
    EXPECT_EQ(f.Pick_Hue_Text->Text(), "120");
    // 400 pixels are 6,000 twips: 448.6 degrees, taken round to 89.
    mouse(strip, QEvent::MouseMove, QPoint(400, 10), platform::vbLeftButton);
    EXPECT_EQ(f.Pick_Hue_Text->Text(), "89");
    // 50 pixels to the left would be -56 degrees; going round would show 304, but 0 is expected.
    mouse(strip, QEvent::MouseMove, QPoint(-50, 10), platform::vbLeftButton);
    EXPECT_EQ(f.Pick_Hue_Text->Text(), "0");
    // 214 x 15 = 3,210 twips, and 3,210 / 4,815 x 360 = 240 degrees.
    mouse(strip, QEvent::MouseMove, QPoint(214, 10), platform::vbLeftButton);
    EXPECT_EQ(f.Pick_Hue_Text->Text(), "240");
    EXPECT_EQ(field_picture(), before) << "the field keeps its hue while the hue is dragged";
    mouse(strip, QEvent::MouseButtonRelease, QPoint(214, 10), platform::vbLeftButton);
    EXPECT_NE(field_picture(), before) << "the release draws the field of the new hue";
    EXPECT_EQ(Shown(f), (Boxes{"0", "0", "255", "240", "255", "255"}));
    Close_Box(f);
  });
}

// Saturation grows from left to right and value falls from top to bottom. A drag beyond the field
// is held at its edge.
TEST_F(ColorPickForm, TheSaturationValueFieldSetsBothFromThePointKeepingTheHue) {
  using platform::test::mouse;
  Color color{0, 0, 255, -1};
  Pick(color, [](Color_Pick_Form& f) {
    platform::Image& field = *f.Saturation_Value_Pick_Image;
    // The sums below rest on this size: less 4 pixels, 321 x 15 = 4,815 twips across and 237 x 15
    // = 3,555 down.
    ASSERT_EQ(field.pixel_rect().size(), QSize(325, 241));
    const std::shared_ptr<platform::Picture> picture = field.Picture();
    // The top-left corner is grey at full value; past the bottom-right corner, full colour
    // at value 0.
    mouse(field, QEvent::MouseButtonPress, QPoint(0, 0), platform::vbLeftButton);
    // White has no hue of its own, yet 240 stays in the box; the next points rely on that to come
    // back to a blue.
    EXPECT_EQ(Shown(f), (Boxes{"255", "255", "255", "240", "0", "255"}));
    mouse(field, QEvent::MouseMove, QPoint(400, 300), platform::vbLeftButton);
    EXPECT_EQ(Shown(f), (Boxes{"0", "0", "0", "240", "255", "0"}));
    // 160 x 15 x 255 / 4,815 = 127.1 and 120 x 15 x 255 / 3,555 = 129.1.
    mouse(field, QEvent::MouseButtonRelease, QPoint(160, 120), platform::vbLeftButton);
    EXPECT_EQ(f.Pick_Saturation_Text->Text(), "127");
    // Value counts from the bottom, so 129 down from the top leaves 255 - 129 = 126.
    EXPECT_EQ(f.Pick_Value_Text->Text(), "126");
    EXPECT_EQ(f.Pick_Hue_Text->Text(), "240");
    EXPECT_EQ(field.Picture(), picture) << "the hue did not change";
    Close_Box(f);
  });
}

// Marker rectangles in client pixels: the strip and the field start at pixel 146 across, the
// strip at 50 down and the field at 72; each marker is 5 pixels, cut where it meets an end.
TEST_F(ColorPickForm, MarkersStandAtTheHueSaturationAndValue) {
  struct Case {
    const char* name;
    Boxes entered;  // hue, saturation, value pasted in that order
    QRect hue_marker, field_marker;
    platform::COLORREF outline;
  };
  // The outline is the opposite hue at full strength, whatever colour is shown: the first case is
  // white but its outline is cyan. Hue 359 gives 179, whose blue part is 255 x 59 / 60 = 250.75,
  // so 251. Cut markers stop 2 pixels inside the picture: the left edge is 148, not 146, and the
  // last pixel across is 468, not 470.
  const Case cases[] = {
      {"hue 0, grey at full value: both cut at the top-left", {"", "", "", "0", "0", "255"},
       QRect(148, 50, 2, 20), QRect(148, 74, 2, 2), platform::RGB(0, 255, 255)},
      {"hue 180 in the middle", {"", "", "", "180", "128", "128"}, QRect(306, 50, 5, 20),
       QRect(306, 189, 5, 5), platform::RGB(255, 0, 0)},
      {"hue 359 and full saturation at value 0: cut at the right and the bottom",
       {"", "", "", "359", "255", "0"}, QRect(465, 50, 4, 20), QRect(466, 308, 3, 3),
       platform::RGB(0, 255, 251)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Color color{0, 0, 0, -1};
    Pick(color, [&](Color_Pick_Form& f) {
      // The start is black, so the hue and then the saturation are entered while the value is
      // still 0. The expected markers require the dialog to keep both instead of working them out
      // again from black.
      Paste_Over(*f.Pick_Hue_Text, c.entered[3]);
      Paste_Over(*f.Pick_Saturation_Text, c.entered[4]);
      Paste_Over(*f.Pick_Value_Text, c.entered[5]);
      EXPECT_EQ(f.Hue_Pick_Shape->pixel_rect(), c.hue_marker);
      EXPECT_EQ(f.Saturation_Value_Pick_Shape->pixel_rect(), c.field_marker);
      EXPECT_EQ(f.Hue_Pick_Shape->BorderColor(), c.outline) << "the complementary colour";
      EXPECT_EQ(f.Saturation_Value_Pick_Shape->BorderColor(), c.outline);
      Close_Box(f);
    });
  }
}

// The index records the last reference chosen, not whether the colour still matches it. Typing a
// number or choosing a hue name changes the colour and resets the list, but OK still returns 14.
TEST_F(ColorPickForm, AReferenceColourSetsTheMiddleOfItsRangeAndItsIndexOutlivesLaterEdits) {
  Color color{0, 0, 0, -1};
  ASSERT_TRUE(Pick(color, [](Color_Pick_Form& f) {
    Choose(*f.Select_Object_Color_Combo, "Spring Leaves (highlight)");
    // The middle of hues 73-80, saturations 205-255 and values 134-157.
    std::int32_t r = 0, g = 0, b = 0;
    // Middles that fall on a half go up: (73 + 80) / 2 = 76.5 becomes 77 and (134 + 157) / 2 =
    // 145.5 becomes 146. The expected red, green and blue come from HSV_To_RGB, so this checks the
    // choice within the range, not the conversion.
    HSV_To_RGB(77, 230, 146, r, g, b);
    EXPECT_EQ(Shown(f), (Boxes{std::to_string(r), std::to_string(g), std::to_string(b), "77",
                               "230", "146"}));
    const std::shared_ptr<platform::Picture> spread = f.Color_Sample_Image->Picture();
    ASSERT_NE(spread, nullptr);
    // A picture gives its width in himetric units, so it is converted before being compared with
    // pixels.
    EXPECT_EQ(platform::himetric_to_pixels(spread->Width()), 128) << "the range's sample bar";
    EXPECT_EQ(f.Pick_Sample_Label->BackColor(),
              platform::RGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)));

    Type_Over(*f.Pick_Red_Text, "200");
    // Entry 0 is the heading, which makes a later choice of the same reference a real change of
    // the list.
    EXPECT_EQ(f.Select_Object_Color_Combo->ListIndex(), 0) << "an edit resets the lists";
    EXPECT_EQ(f.Color_Sample_Image->Picture(), spread) << "the sample keeps the spread";
    Choose(*f.Select_Hue_Name_Combo, "Blue");
    EXPECT_EQ(Shown(f), (Boxes{"0", "0", "255", "240", "255", "255"}));
    EXPECT_EQ(f.Select_Object_Color_Combo->ListIndex(), 0);
    platform::test::click(*f.OK_Command);
  }));
  EXPECT_EQ(color, (Color{0, 0, 255, 14}));
}

// Choosing a heading must leave the colour, the sample and the remembered index alone. Each
// heading is chosen after a real choice, so there is something it could wrongly undo.
TEST_F(ColorPickForm, HeadingEntriesChangeNothing) {
  Color color{0, 0, 0, -1};
  ASSERT_TRUE(Pick(color, [](Color_Pick_Form& f) {
    Choose(*f.Select_Object_Color_Combo, "Caucasian lips (no makeup)");
    Choose(*f.Select_Hue_Name_Combo, "Cyan");
    const Boxes cyan = Shown(f);
    // Held for the comparison at the end: choosing the lips again makes a new picture even though
    // the range is the same.
    const std::shared_ptr<platform::Picture> sample = f.Color_Sample_Image->Picture();
    Choose(*f.Select_Hue_Name_Combo, "Hue By Name");
    Choose(*f.Select_Object_Color_Combo, "Caucasian lips (no makeup)");
    Choose(*f.Select_Object_Color_Combo, "Color By Object");
    EXPECT_NE(Shown(f), cyan) << "the lips colour was chosen in between";
    const Boxes lips = Shown(f);
    Choose(*f.Select_Hue_Name_Combo, "Hue By Name");
    EXPECT_EQ(Shown(f), lips);
    EXPECT_NE(f.Color_Sample_Image->Picture(), sample) << "the second choice drew its spread anew";
    platform::test::click(*f.OK_Command);
  }));
  // The heading's item number is -1; the 12 of the lips entry shows that this number does not
  // replace the index.
  EXPECT_EQ(color.index, 12);
}

// The driver first changes both the colour and the reference, so an answer written back on leaving
// would show in the arguments.
TEST_F(ColorPickForm, CancelEscAndTheCloseBoxAnswerFalseAndLeaveAllFourArguments) {
  struct Case {
    const char* name;
    std::function<void(Color_Pick_Form&)> leave;
  };
  const Case cases[] = {
      {"Cancel", [](Color_Pick_Form& f) { platform::test::click(*f.Cancel_Command); }},
      {"Esc", [](Color_Pick_Form& f) { platform::test::key(*f.Pick_Red_Text, platform::VK_ESCAPE); }},
      {"close box", Close_Box},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Color color{1, 2, 3, 7};
    EXPECT_FALSE(Pick(color, [&](Color_Pick_Form& f) {
      Choose(*f.Select_Object_Color_Combo, "Asian skin (highlight)");
      Type_Over(*f.Pick_Blue_Text, "99");
      c.leave(f);
      // Checked inside the driver, so each way out must have unloaded the window by the time its
      // event returns.
      EXPECT_FALSE(f.Loaded());
    }));
    EXPECT_EQ(color, (Color{1, 2, 3, 7}));
  }
}

TEST_F(ColorPickForm, ListsHoldTheHueNamesAndTheReferenceRangesWithTheirNumbers) {
  Color color{0, 0, 0, -1};
  Pick(color, [](Color_Pick_Form& f) {
    platform::ComboBox& hues = *f.Select_Hue_Name_Combo;
    // The item number is the hue in degrees that the entry sets, with -1 for the heading.
    const std::pair<const char*, std::int32_t> hue_names[] = {
        {"Hue By Name", -1}, {"Red", 0}, {"Yellow", 60}, {"Green", 120},
        {"Cyan", 180},       {"Blue", 240}, {"Magenta", 300}};
    ASSERT_EQ(hues.ListCount(), 7);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(hues.List(i), hue_names[i].first);
      EXPECT_EQ(hues.ItemData(i), hue_names[i].second);
    }
    platform::ComboBox& objects = *f.Select_Object_Color_Combo;
    ASSERT_EQ(objects.ListCount(), 15);
    EXPECT_EQ(objects.List(0), "Color By Object");
    EXPECT_EQ(objects.ItemData(0), -1);
    // List positions, item numbers and positions in the range table all agree from 1 to 14. The
    // index the dialog returns follows this numbering, so reordering the table would change what
    // callers get.
    for (int i = 1; i <= 14; ++i) {
      EXPECT_EQ(objects.List(i), Reference_Color_Ranges()[std::size_t(i)].Name);
      EXPECT_EQ(objects.ItemData(i), i);
    }
    // A literal name is needed as well, because the loop above would also pass if the names were
    // empty on both sides.
    EXPECT_EQ(objects.List(1), "African skin, light (highlight)")
        << "the window's creation filled the ranges";
    Close_Box(f);
  });
}

// The position is stored when the window closes and restored at the next opening, while the size
// goes back to the design size after every resize.
TEST_F(ColorPickForm, TheSecondOpeningComesBackWhereTheFirstWasLeftAtTheFixedSize) {
  Color color{0, 0, 0, -1};
  float design_width = 0, design_height = 0;
  Pick(color, [&](Color_Pick_Form& f) {
    design_width = f.Design_Form_Width();
    design_height = f.Design_Form_Height();
    // 7,104 / 15 = 473.6 and 4,716 / 15 = 314.4, each rounded to the nearest pixel.
    EXPECT_EQ(f.client_width(), 474);  // 7,104 twips
    EXPECT_EQ(f.client_height(), 314);  // 4,716 twips
    EXPECT_EQ(f.Width(), design_width);
    // Moves and enlarges in one call: the new position must hold although the new size does not.
    f.Move(1500, 1200, design_width + 1500, design_height + 900);
    EXPECT_EQ(f.Width(), design_width) << "a resize springs back";
    EXPECT_EQ(f.Height(), design_height);
    platform::test::click(*f.Cancel_Command);
  });
  // The stored text has the left and top after WOR and the width and height after WSZ, in whole
  // twips; the size is the design size, not the one asked for.
  EXPECT_EQ(Read_Registry_Value(Program_Registry_Key, "Korvo-Color-Pick"),
            "WOR:1500:1200,WSZ:" + std::to_string(int(design_width)) + ":" +
                std::to_string(int(design_height)));
  // Moves the closed window away, so 1500 and 1200 at the second opening can only come from the
  // stored position.
  form_->Move(0, 0);
  Pick(color, [&](Color_Pick_Form& f) {
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.Top(), 1200);
    EXPECT_EQ(f.Width(), design_width);
    EXPECT_EQ(f.Height(), design_height);
    Close_Box(f);
  });
}

TEST_F(ColorPickForm, EntriesShowTheWindowColourWhileFocusedAndTheButtonFaceOtherwise) {
  Color color{0, 0, 0, -1};
  Pick(color, [](Color_Pick_Form& f) {
    for (platform::Control* entry : std::initializer_list<platform::Control*>{
             f.Pick_Red_Text.get(), f.Pick_Green_Text.get(),
          f.Pick_Blue_Text.get(), f.Pick_Hue_Text.get(), f.Pick_Saturation_Text.get(),
          f.Pick_Value_Text.get(), f.Select_Hue_Name_Combo.get(),
          f.Select_Object_Color_Combo.get()}) {
      // Whichever entry has the focus at opening already shows the window colour, so it is left
      // out here.
      if (entry->widget()->hasFocus()) continue;
      EXPECT_EQ(entry->BackColor(), Button_Face) << entry->Name() << " starts with the button face";
    }
    ASSERT_TRUE(f.Pick_Green_Text->SetFocus());
    // Focus changes reach the controls through the event queue, so it has to be emptied before the
    // colours are compared.
    platform::test::process_events();
    EXPECT_EQ(f.Pick_Green_Text->BackColor(), Window_Color);
    ASSERT_TRUE(f.Select_Hue_Name_Combo->SetFocus());
    platform::test::process_events();
    EXPECT_EQ(f.Pick_Green_Text->BackColor(), Button_Face);
    EXPECT_EQ(f.Select_Hue_Name_Combo->BackColor(), Window_Color);
    ASSERT_TRUE(f.Pick_Value_Text->SetFocus());
    platform::test::process_events();
    EXPECT_EQ(f.Select_Hue_Name_Combo->BackColor(), Button_Face);
    // The focus is still in the value box, so the window colour must come from the drop-down event
    // itself.
    f.Select_Object_Color_Combo->about_to_drop_down();
    EXPECT_EQ(f.Select_Object_Color_Combo->BackColor(), Window_Color) << "an opened drop-down";
    Close_Box(f);
  });
}

TEST_F(ColorPickForm, HelpShowsTheColourPickTopicAndKeepsTheDialogOpen) {
  // The folder is set before Init_Help and the click, so the topic is looked up among the help
  // pages of the source tree.
  platform::set_help_folder((std::filesystem::path(platform::test::source_path()) / "resources" / "help").string());
  Init_Help(nullptr);
  Color color{0, 0, 0, -1};
  Pick(color, [](Color_Pick_Form& f) {
    ASSERT_NE(f.Help_Command->Picture(), nullptr) << "a picture button";
    EXPECT_EQ(f.Help_Command->Style(), 1);
    platform::test::click(*f.Help_Command);
    EXPECT_EQ(std::filesystem::path(platform::help_page()).filename(), "8060.html");
    EXPECT_TRUE(f.Visible());
    Close_Box(f);
  });
  // The help window and folder are shared by the whole process, so both are put back before
  // another test runs; the events are run so that the closing can finish.
  Close_Help();
  platform::test::process_events();
  platform::set_help_folder("");
}

TEST_F(ColorPickForm, EveryPictureMadeDuringARunIsReleasedWhenTheWindowUnloads) {
  // Both counts are taken after the fixture made the window, so only pictures from this run
  // matter. One is the program's own count of bitmaps, the other the platform's count of live
  // objects.
  const std::int32_t counted = Get_Bitmap_Count();
  const std::size_t live = platform::live_objects(platform::ObjectKind::Bitmap);
  Color color{40, 80, 120, -1};
  Pick(color, [&](Color_Pick_Form& f) {
    Type_Over(*f.Pick_Red_Text, "90");  // swatches
    Choose(*f.Select_Object_Color_Combo, "Medium Leaves (shadow)");  // a range and a field
    Choose(*f.Select_Hue_Name_Combo, "Magenta");  // another field
    platform::test::click(*f.Hue_Pick_Image, QPoint(30, 10));
    EXPECT_EQ(Get_Bitmap_Count(), counted) << "every bitmap was handed to its picture";
    platform::test::click(*f.OK_Command);
  });
  // Lets releases that wait in the event queue happen before the final counts.
  platform::test::process_events();
  EXPECT_EQ(Get_Bitmap_Count(), counted);
  EXPECT_EQ(platform::live_objects(platform::ObjectKind::Bitmap), live);
  EXPECT_EQ(color.index, 13);
}

// Needs no fixture, since it looks at the shared window without showing it. The first line makes
// that window, which the second relies on: the range names are filled at its creation, up to the
// last entry, 14.
TEST(ColorPickWindow, OneWindowObjectServesTheWholeRun) {
  EXPECT_EQ(&Color_Pick_Form::instance(), &Color_Pick_Form::instance());
  EXPECT_FALSE(Reference_Color_Ranges()[14].Name.empty()) << "filled when the window was made";
}

}  // namespace
}  // namespace korvo
