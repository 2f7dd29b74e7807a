// Buttons in the graphical style show their picture centred above the caption. Command buttons
// are raised, pressed in only while held. Check boxes and option buttons draw as toggle buttons:
// raised while off, pressed in on a stippled lighter back while on, with no check box or circle
// of their own; clicks toggle them as before.
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/core/colors.h"
#include "platform/core/picture.h"
#include "platform/core/testing/test_bitmaps.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"

namespace platform {
namespace {

using test::FormsTest;

// Fully opaque, because pixels read from a Format_RGB32 image come back with alpha 0xFF and are
// compared with this value as a whole.
constexpr QRgb kRed = 0xFFFF0000u;
constexpr int kFace = 40;     // pixels on a side
constexpr int kPicture = 16;  // pixels on a side

// COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels are taken apart
// and put together again. qRgb also sets alpha to 0xFF, as the grabbed pixels have it.
QRgb sys_rgb(int index) {
  const COLORREF c = GetSysColor(index);
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A picture of one colour, as the windows make their tool pictures.
std::shared_ptr<Picture> solid_picture(int side, QRgb color) {
  // The same change of byte order the other way: 0xFFFF0000 becomes the COLORREF 0x000000FF.
  const COLORREF c = RGB(qRed(color), qGreen(color), qBlue(color));
  return OleCreatePictureIndirect(
      {PICTYPE_BITMAP, test::make_bitmap(side, side, [c](int, int) { return c; }), nullptr}, true);
}

// Draws the button into an image in one fixed format, so that pixels can be compared by value and
// two grabs with ==.
QImage face_of(ButtonControl& button) {
  return button.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// With a 40-pixel face and a 16-pixel picture the corner is at (40 - 16) / 2 = 12, so the picture
// covers pixels 12 to 27 both ways. A shift of {1, 1}, used for a pressed face, makes that 13 to
// 28.
QRect picture_rect(QPoint shift) {
  const int at = (kFace - kPicture) / 2;
  return QRect(QPoint(at, at) + shift, QSize(kPicture, kPicture));
}

// The colours inside the two-pixel edge, outside the picture.
std::set<QRgb> back_colors(const QImage& face, const QRect& picture) {
  // A set lets a test name exactly the colours it allows: one stray pixel of another colour adds
  // an entry and fails the comparison.
  std::set<QRgb> colors;
  for (int y = 2; y < kFace - 2; ++y) {
    for (int x = 2; x < kFace - 2; ++x) {
      if (!picture.contains(x, y)) colors.insert(face.pixel(x, y));
    }
  }
  return colors;
}

// QRect's bottom() and right() are the last row and column inside it, hence <= in both loops.
bool all_of_color(const QImage& face, const QRect& r, QRgb color) {
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (face.pixel(x, y) != color) return false;
    }
  }
  return true;
}

class GraphicalButtonTest : public FormsTest {
 protected:
  // Sizes for Move are in twips, 15 to a pixel, so the form is 400 by 300 pixels.
  GraphicalButtonTest() {
    form.set_BorderStyle(vbBSNone);
    form.Load();
    form.Move(0, 0, 400 * 15, 300 * 15);
  }

  // Makes a button of the given type in the graphical style, with its left edge given in pixels.
  // The raw pointer is used after the local handle is gone, so it relies on the form keeping the
  // control and must not outlive the form.
  template <class Button>
  Button* graphical(const char* name, int left) {
    auto b = form.add<Button>(form, name);
    b->set_Style(1);
    // Without a caption the picture is centred down the face as well as across, where picture_rect
    // expects it, and no text pixels get into back_colors.
    b->set_Caption("");
    b->set_Picture(solid_picture(kPicture, kRed));
    b->Move(static_cast<float>(left * 15), 0, kFace * 15, kFace * 15);
    return b.get();
  }

  Form form{"Tool_Form"};
};

TEST_F(GraphicalButtonTest, ShowsItsPictureRaisedWhileOffAndPressedInOnALighterBackWhileOn) {
  CheckBox* check = graphical<CheckBox>("Rectangle_Check", 0);
  OptionButton* add = graphical<OptionButton>("Add_To_Mask_Option", 50);
  OptionButton* subtract = graphical<OptionButton>("Subtract_From_Mask_Option", 100);
  // Each case brings its own way to turn the button on and off and to ask its state, so one set of
  // pixel checks serves clicks, code and a choice among options.
  struct Case {
    const char* name;
    ButtonControl* button;
    std::function<void()> turn_on, turn_off;
    std::function<bool()> on;
  };
  // The cases run in order on shared controls, so each must leave its button off: the second check
  // box case starts from where the first ended. The option button goes off by choosing its
  // neighbour on the same form.
  const Case cases[] = {
      {"check box clicked twice", check, [&] { test::click(*check); },
       [&] { test::click(*check); }, [&] { return check->Value() == vbChecked; }},
      {"check box set from code", check, [&] { check->set_Value(vbChecked); },
       [&] { check->set_Value(vbUnchecked); }, [&] { return check->Value() == vbChecked; }},
      {"option clicked, then another one chosen", add, [&] { test::click(*add); },
       [&] { test::click(*subtract); }, [&] { return add->Value(); }},
  };
  const QRgb face = sys_rgb(COLOR_BTNFACE);
  const QRgb highlight = sys_rgb(COLOR_3DHIGHLIGHT);
  const QRgb shadow = sys_rgb(COLOR_3DSHADOW);
  const QRgb dark_shadow = sys_rgb(COLOR_3DDKSHADOW);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept until the end of the case, where the button turned off again must match it pixel for
    // pixel.
    const QImage off = face_of(*c.button);
    ASSERT_EQ(off.size(), QSize(kFace, kFace));
    EXPECT_TRUE(all_of_color(off, picture_rect({0, 0}), kRed)) << "the picture, centred";
    EXPECT_EQ(back_colors(off, picture_rect({0, 0})), std::set<QRgb>{face})
        << "a plain face around the picture: no box, circle or mark of Qt's own";
    EXPECT_EQ(off.pixel(0, 0), highlight) << "raised: light on the top left";
    EXPECT_EQ(off.pixel(kFace - 1, kFace - 1), dark_shadow) << "raised: dark on the bottom right";

    c.turn_on();
    ASSERT_TRUE(c.on());
    const QImage on = face_of(*c.button);
    EXPECT_TRUE(all_of_color(on, picture_rect({1, 1}), kRed)) << "the picture moves in with the face";
    // Both colours must occur, so a back filled evenly with either one fails. A picture that had
    // not moved would also leave red pixels in row and column 12, outside the shifted rectangle.
    EXPECT_EQ(back_colors(on, picture_rect({1, 1})), (std::set<QRgb>{face, highlight}))
        << "a stippled lighter back";
    EXPECT_EQ(on.pixel(0, 0), shadow) << "sunken: dark on the top left";
    EXPECT_EQ(on.pixel(kFace - 1, kFace - 1), highlight) << "sunken: light on the bottom right";

    c.turn_off();
    ASSERT_FALSE(c.on());
    EXPECT_EQ(face_of(*c.button), off) << "back to the raised look";
  }
}

TEST_F(GraphicalButtonTest, ACommandButtonShowsItsPictureRaisedAndPressedInOnlyWhileHeld) {
  CommandButton* command = graphical<CommandButton>("Help_Command", 0);
  int clicks = 0;
  command->Click.connect([&] { ++clicks; });
  const QRgb face = sys_rgb(COLOR_BTNFACE);
  const QImage rest = face_of(*command);
  ASSERT_EQ(rest.size(), QSize(kFace, kFace));
  EXPECT_TRUE(all_of_color(rest, picture_rect({0, 0}), kRed)) << "the picture, centred";
  EXPECT_EQ(back_colors(rest, picture_rect({0, 0})), std::set<QRgb>{face});
  EXPECT_EQ(rest.pixel(0, 0), sys_rgb(COLOR_3DHIGHLIGHT)) << "raised: light on the top left";
  EXPECT_EQ(rest.pixel(kFace - 1, kFace - 1), sys_rgb(COLOR_3DDKSHADOW))
      << "raised: dark on the bottom right";

  const QPoint centre(kFace / 2, kFace / 2);
  // Only the press is sent, so the face can be grabbed while the button is down. The click count
  // must still be 0 then, as Click comes with the release.
  test::mouse(*command, QEvent::MouseButtonPress, centre, 1);
  const QImage held = face_of(*command);
  EXPECT_TRUE(all_of_color(held, picture_rect({1, 1}), kRed)) << "the picture moves in with the face";
  EXPECT_EQ(back_colors(held, picture_rect({1, 1})), std::set<QRgb>{face})
      << "a plain face: a command button never stays in";
  EXPECT_EQ(held.pixel(0, 0), sys_rgb(COLOR_3DSHADOW)) << "sunken: dark on the top left";
  EXPECT_EQ(clicks, 0);

  test::mouse(*command, QEvent::MouseButtonRelease, centre, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(face_of(*command), rest) << "out again once let go";
}

TEST_F(GraphicalButtonTest, ThePictureStandsCentredAboveTheCaption) {
  struct Case {
    const char* name;
    ButtonControl* button;
  };
  const Case cases[] = {
      {"command button", graphical<CommandButton>("Scale_Command", 0)},
      {"check box", graphical<CheckBox>("Eye_Check", 50)},
      {"option button", graphical<OptionButton>("Eye_Option", 100)},
  };
  // The caption is black text, smoothed: its pixels are the dark grey ones.
  const auto is_text = [](QRgb pixel) { return pixel != kRed && qGray(pixel) < 0x60; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.button->set_Caption("Eye");
    const QImage face = face_of(*c.button);
    // Both start empty, and uniting an empty QRect with a pixel gives that pixel, so they grow
    // into the bounding boxes of the red and the dark pixels.
    QRect picture, caption;
    for (int y = 2; y < kFace - 2; ++y) {
      for (int x = 2; x < kFace - 2; ++x) {
        if (face.pixel(x, y) == kRed) picture |= QRect(x, y, 1, 1);
        if (is_text(face.pixel(x, y))) caption |= QRect(x, y, 1, 1);
      }
    }
    ASSERT_EQ(picture.size(), QSize(kPicture, kPicture)) << "the whole picture is drawn";
    ASSERT_FALSE(caption.isEmpty()) << "the caption is drawn";
    EXPECT_EQ(picture.left(), (kFace - kPicture) / 2) << "the picture, centred across";
    EXPECT_GT(caption.top(), picture.bottom()) << "the caption under the picture";
    // The middle of the text may lie from 18 to 22 on the 40-pixel face, since the drawn shapes of
    // the letters need not fill their width evenly.
    EXPECT_LE(std::abs(caption.center().x() - kFace / 2), 2) << "the caption, centred across";
  }
}

}  // namespace
}  // namespace platform
