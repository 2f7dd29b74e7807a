/*
 * Paints real panels and checks single pixels of the result: faces, pictures, arrows, frame and
 * focus mark. A test makes a panel, sets its state and compares Pixel with named colours; Pixel
 * reads the panel's own drawing without the labels lying on it, so what covers the drawing is
 * checked on a grabbed image. Many positions come from one layout: the first button covers 1 to 25
 * both ways, the next starts at 27, and the picture area is the 20 pixels from 3 to 22. A change
 * of button size, gap or rim therefore shifts many numbers at once.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QRect>

#include "controls/button_panel.h"
#include "controls/tests/bar_host.h"
#include "controls/tests/panel_host.h"
#include "platform/forms/testing/focus_marks.h"

namespace korvo::test {
namespace {

using platform::COLORREF;

TEST_F(PanelTest, ThePictureAreaOfAButtonMovesInWhileHeldOrDown) {
  struct Case {
    std::string name;
    std::int32_t state;
    bool enabled;
    int picture_at;       // the area's first pixel, both ways
    COLORREF inside_rim;  // the pixel at (3, 3), or the one just before the area
    COLORREF area_colour;
  };
  // The area runs from 3 to 22, and from 4 to 23 while held or down. Its first and last pixel must
  // carry the picture, and the ones just outside on the diagonal must not.
  const std::vector<Case> cases = {
      {"up", 0, true, 3, kFace, kBlue},
      {"held", 1, true, 4, kFace, kBlue},
      {"down, with the light-tone face", 2, true, 4, kLightTone, kBlue},
      {"down and disabled, with a plain face and the picture embossed", 2, false, 4, kFace,
       kShadow},
  };
  for (const Case& c : cases) {
    auto panel = Make();
    panel->Add_Button(1, "Blue", Solid_Picture(20, 20, kBlue));
    panel->set_Enabled(1, c.enabled);
    panel->set_ButtonState(1, c.state);
    const int a = c.picture_at;
    EXPECT_EQ(Pixel(*panel, a, a), c.area_colour) << c.name;
    EXPECT_EQ(Pixel(*panel, a + 19, a + 19), c.area_colour) << c.name;
    EXPECT_NE(Pixel(*panel, a - 1, a - 1), c.area_colour) << c.name;
    EXPECT_NE(Pixel(*panel, a + 20, a + 20), c.area_colour) << c.name;
    // Only a moved area leaves (3, 3) free of the picture, which shows whether the face under it
    // is plain or light.
    if (a == 4) {
      EXPECT_EQ(Pixel(*panel, 3, 3), c.inside_rim) << c.name;
    }
  }
}

TEST_F(PanelTest, FacesOfTheFourStatesAndTheFlatLooks) {
  auto panel = Make({{"ButtonWidth", platform::rt::Long{9}},
                     {"ButtonHeight", platform::rt::Long{9}}});
  for (std::int32_t id = 1; id <= 4; ++id) panel->Add_Button(id, "");
  panel->set_ButtonState(2, 1);
  panel->set_ButtonState(3, 2);
  panel->set_ButtonState(4, 2);
  panel->set_Enabled(4, false);
  // Up, held, down, down and disabled; every button 9 pixels wide with a gap of 1.
  Expect_Golden(Pixel_Map(*panel, 0, 0, 41, 10), "button_panel_faces.txt");

  // The flat look with its selection frame: two outlines, then the face.
  panel->set_DisplayStyle(1);
  panel->Refresh();
  // Button 3 covers 21 to 29, and its frame is two pixels deep, so the face begins at 23.
  EXPECT_EQ(Pixel(*panel, 21, 1), kSelection);
  EXPECT_EQ(Pixel(*panel, 22, 2), kSelection);
  EXPECT_EQ(Pixel(*panel, 29, 9), kSelection);
  EXPECT_EQ(Pixel(*panel, 23, 3), kFace);
  EXPECT_EQ(Pixel(*panel, 1, 1), kFace) << "an up button is flat";
}

TEST_F(PanelTest, HotTrackingRaisesOnlyTheButtonUnderThePointer) {
  auto panel = Make({}, 100, 40);
  for (std::int32_t id = 1; id <= 3; ++id) panel->Add_Button(id, "");
  panel->set_DisplayStyle(2);
  panel->set_ButtonState(3, 2);
  EXPECT_EQ(Pixel(*panel, 1, 1), kFace);
  EXPECT_EQ(Pixel(*panel, 27, 1), kFace);
  // x = 40 lies in button 2, columns 27 to 51; the later point (90, 35) is right of button 3,
  // which ends at 77, and below the row.
  platform::test::mouse_surface(*panel, QEvent::MouseMove, QPoint(40, 10), 0);
  EXPECT_EQ(panel->Engine().Hover_Index, 2);
  EXPECT_EQ(Pixel(*panel, 27, 1), kHighlight) << "raised under the pointer";
  EXPECT_EQ(Pixel(*panel, 51, 25), kDark);
  EXPECT_EQ(Pixel(*panel, 1, 1), kFace) << "the others stay flat";
  EXPECT_EQ(Pixel(*panel, 53, 1), kFace) << "a down button away from the pointer: a plain face";
  EXPECT_EQ(Pixel(*panel, 77, 25), kFace);
  platform::test::mouse_surface(*panel, QEvent::MouseMove, QPoint(90, 35), 0);
  EXPECT_EQ(Pixel(*panel, 27, 1), kFace) << "flat again once the pointer left it";
}

TEST_F(PanelTest, PicturesAreStretchedCroppedOrCentredIntoTheirArea) {
  struct Probe {
    int x, y;
    COLORREF colour;
  };
  struct Case {
    std::string name;
    bool stretch, crop;
    std::shared_ptr<platform::Picture> picture;
    std::vector<Probe> probes;
  };
  // Stretching 40 x 20 into 20 x 20 halves it to 20 x 10, centred by (20 - 10) / 2 = 5: rows 8 to
  // 17. Cropping 40 x 30 fits the height instead, so 30 of the 40 columns show and 5 are lost on
  // either side. Without stretching, 16 pixels sit 2 further in, at 5 to 20, while 24 are cut to
  // columns 1 to 20.
  const std::vector<Case> cases = {
      {"40 x 20 stretched: 20 x 10 at y + 5",
       true,
       false,
       Solid_Picture(40, 20, kBlue),
       {{3, 7, kFace}, {3, 8, kBlue}, {22, 17, kBlue}, {22, 18, kFace}}},
      {"40 x 30 cropped: columns 5 to 34 fill the area",
       true,
       true,
       Column_Picture(40, 30),
       {{3, 3, Column_Colour(5)}, {22, 22, Column_Colour(34)}}},
      {"16 x 16 centred at + 2",
       false,
       false,
       Solid_Picture(16, 16, kBlue),
       {{4, 4, kFace}, {5, 5, kBlue}, {20, 20, kBlue}, {21, 21, kFace}}},
      {"24 x 24 cropped from column 1",
       false,
       false,
       Column_Picture(24, 24),
       {{3, 3, Column_Colour(1)}, {22, 3, Column_Colour(20)}, {23, 3, kFace}}},
      {"an icon's transparent pixels show the face",
       false,
       false,
       Half_Transparent_Icon(),
       {{3, 3, kFace}, {12, 3, kFace}, {13, 3, kBlue}, {22, 22, kBlue}}},
  };
  for (const Case& c : cases) {
    auto panel = Make();
    panel->set_StretchPictures(c.stretch);
    panel->set_CropPictures(c.crop);
    panel->Add_Button(1, "", c.picture);
    panel->Refresh();
    for (const Probe& p : c.probes) {
      EXPECT_EQ(Pixel(*panel, p.x, p.y), p.colour) << c.name << " at " << p.x << ", " << p.y;
    }
  }
}

TEST_F(PanelTest, ADisabledButtonIsEmbossedUnlessItHasADisabledPicture) {
  auto panel = Make();
  panel->Add_Button(1, "", Solid_Picture(16, 16, platform::RGB(0, 0, 0)));
  panel->Add_Button(2, "", Solid_Picture(16, 16, platform::RGB(0, 0, 0)),
                    Solid_Picture(16, 16, platform::RGB(255, 0, 0)));
  // ID -2 reaches both buttons. The 16-pixel picture covers 5 to 20 in the first, so the copy
  // shows at 21; in the second it starts at 27 + 2 + 2 = 31.
  panel->set_Enabled(-2, false);
  // Embossed: the dark pixels in shadow, their copy one pixel right and down in highlight.
  EXPECT_EQ(Pixel(*panel, 5, 5), kShadow);
  EXPECT_EQ(Pixel(*panel, 20, 20), kShadow);
  EXPECT_EQ(Pixel(*panel, 21, 21), kHighlight);
  EXPECT_EQ(Pixel(*panel, 31, 5), platform::RGB(255, 0, 0)) << "its own picture, drawn plainly";
}

TEST_F(PanelTest, APageArrowOfARowHasTwoHeadsAtItsLeftEdge) {
  auto panel = Make({{"ScrollState", platform::rt::Long{1}}}, 200, 30);
  // Nothing before the first button: the back arrows are disabled and drawn in shadow.
  const std::vector<std::pair<int, int>> head = {{2, 0},  {3, -1}, {3, 1},  {4, -2},
                                                  {4, 2}, {5, -3}, {5, 3}};
  // The arrow runs from 1 to 25 with its middle at 13, and the tips lie 4 above and below that.
  // Each head opens by one row per column, from its tip at x = 2 to 3 rows either side at x = 5.
  for (int tip : {9, 17}) {
    for (const auto& [x, dy] : head) {
      EXPECT_EQ(Pixel(*panel, x, tip + dy), kShadow) << "head at " << tip;
    }
    EXPECT_EQ(Pixel(*panel, 1, tip), kFace);
    EXPECT_EQ(Pixel(*panel, 6, tip), kFace);
  }
  EXPECT_EQ(Pixel(*panel, 2, 13), kFace) << "between the heads";
}

TEST_F(PanelTest, TheFrameOfStyleOneBreaksForItsCaptionTenPixelsFromTheLeft) {
  auto panel = Make({{"BorderStyle", platform::rt::Long{1}},
                     {"FrameCaption", std::string("Edit")}},
                    120, 60);
  platform::Label& caption = panel->Frame_Caption_Label();
  ASSERT_TRUE(caption.Visible());
  EXPECT_EQ(caption.Caption(), "Edit");
  EXPECT_EQ(caption.Left(), 10);
  EXPECT_EQ(caption.Top(), 0);
  // The top line runs through the middle of the caption; nearbyint takes a half to the even
  // number, so a height of 13 would give 6.
  const int t = static_cast<int>(std::nearbyint(caption.Height() / 2.0));
  EXPECT_EQ(Pixel(*panel, 5, t), kShadow) << "the etched top line";
  EXPECT_EQ(Pixel(*panel, 5, t + 1), kHighlight);
  EXPECT_EQ(Pixel(*panel, 0, 59), kHighlight);
  EXPECT_EQ(Pixel(*panel, 119, t), kHighlight);
  EXPECT_EQ(Pixel(*panel, 118, 58), kShadow);
  const QImage shown = platform::test::grab(*panel);
  // The label is 3 pixels wider than its text: its last column is background.
  const int behind = static_cast<int>(caption.Left() + caption.Width()) - 2;
  EXPECT_EQ(Pixel(*panel, behind, t), kShadow);
  // The mask drops the alpha. Red and blue lie the other way round in COLORREF and QImage, which
  // makes no difference for a grey.
  EXPECT_EQ(shown.pixel(behind, t) & 0xFFFFFFu, kFace & 0xFFFFFFu) << "the caption covers the line";
  EXPECT_EQ(shown.pixel(behind + 2, t) & 0xFFFFFFu, 0x808080u) << "the line goes on after it";
  EXPECT_EQ(panel->Engine().Top_Edge(), 1 + static_cast<int>(std::nearbyint(caption.Height())));
}

TEST_F(PanelTest, StyleTwoIsTheWindowsBorderAndDrawsASunkenBorderForADesigner) {
  // A switch shared by all controls: off before the panel is made, so that it takes itself for one
  // in a designer, and on again at once so that later tests are not affected.
  platform::UserControl::set_host_user_mode(false);
  auto panel = Make({{"BorderStyle", platform::rt::Long{2}}}, 60, 40);
  platform::UserControl::set_host_user_mode(true);
  EXPECT_EQ(panel->UserControl::BorderStyle(), 1) << "the window's single border";
  panel->Refresh();
  // The window's border may take room from the 60 by 40, so the corners are worked out from the
  // drawing area's size.
  const int W = static_cast<int>(panel->ScaleWidth()), H = static_cast<int>(panel->ScaleHeight());
  EXPECT_EQ(Pixel(*panel, 0, 0), kDark);
  EXPECT_EQ(Pixel(*panel, 1, 1), kShadow);
  EXPECT_EQ(Pixel(*panel, W - 2, 1), kLightTone);
  EXPECT_EQ(Pixel(*panel, 1, H - 2), kLightTone);
  EXPECT_EQ(Pixel(*panel, W - 1, 0), kHighlight);
  EXPECT_EQ(Pixel(*panel, 0, H - 1), kHighlight);
}

TEST_F(PanelTest, WhileItHoldsTheFocusThePanelMarksTheRoomItsButtonsLieIn) {
  form.Show();
  // Somewhere to put the focus while the tested panel is pictured without its mark. At x = 200 it
  // is clear of the 120-pixel panels.
  auto rest = Make({}, 40, 40);
  rest->Move(200, 0);
  struct Case {
    const char* name;
    std::function<void(zanButtonPanel&)> set_up;
    std::function<void(zanButtonPanel&, const QRect&)> expect;
  };
  const Case cases[] = {
      {"a plain panel, inside its edges", [](zanButtonPanel&) {},
       [](zanButtonPanel&, const QRect& ring) {
         EXPECT_TRUE(QRect(0, 0, 120, 60).contains(ring));
         EXPECT_GT(ring.width(), 110);
         EXPECT_GT(ring.height(), 50);
       }},
      {"a framed panel, inside its frame below the caption",
       [](zanButtonPanel& panel) {
         panel.set_BorderStyle(1);
         panel.set_FrameCaption("Tools");
       },
       [](zanButtonPanel& panel, const QRect& ring) {
         EXPECT_GT(ring.top(), panel.Frame_Caption_Label().pixel_rect().center().y());
         EXPECT_GT(ring.left(), 0);
         EXPECT_LT(ring.right(), 119);
         EXPECT_LT(ring.bottom(), 59);
       }},
      {"a panel scrolled by arrows, between them",
       [](zanButtonPanel& panel) { panel.set_ScrollState(1); },
       [](zanButtonPanel& panel, const QRect& ring) {
         const Button_Panel_Engine& engine = panel.Engine();
         int arrows = 0;
         for (std::int32_t i = 1; i <= engine.Button_Count(); ++i) {
           const Button_Record& arrow = engine.Button(i);
           if (arrow.Arrow_Kind == 0 || !arrow.Shown) continue;
           ++arrows;
           EXPECT_TRUE(arrow.Right < ring.left() || arrow.Left > ring.right())
               << "arrow " << arrow.Arrow_Kind << " at " << arrow.Left << ".." << arrow.Right;
         }
         // Without the count, the loop above would also pass with no arrow shown at all.
         EXPECT_EQ(arrows, 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto panel = Make({}, 120, 60);
    for (std::int32_t id = 1; id <= 3; ++id) {
      panel->Add_Button(id, "Blue", Solid_Picture(20, 20, kBlue));
    }
    c.set_up(*panel);
    panel->Refresh();
    // Must come before the plain picture, which is compared with the focused one to find the mark.
    ASSERT_TRUE(rest->SetFocus());
    const QImage plain = platform::test::shown(*panel->surface());
    ASSERT_TRUE(panel->SetFocus());
    const std::optional<QRect> ring =
        platform::test::dotted_focus_rect(plain, platform::test::shown(*panel->surface()));
    ASSERT_TRUE(ring.has_value()) << "no dotted focus rectangle";
    c.expect(*panel, *ring);
    const Button_Panel_Engine& engine = panel->Engine();
    for (std::int32_t i = 1; i <= engine.Button_Count(); ++i) {
      const Button_Record& b = engine.Button(i);
      // Arrows, hidden records and buttons scrolled out of view need not lie inside the mark.
      if (b.Arrow_Kind != 0 || !b.Shown || !b.In_View) continue;
      // Right and Bottom are one past the button, but QRect counts both corners as inside, so this
      // asks for one more pixel of room.
      EXPECT_TRUE(ring->contains(QRect(QPoint(b.Left, b.Top), QPoint(b.Right, b.Bottom))))
          << "button " << b.ID << " lies outside the mark";
    }
    ASSERT_TRUE(rest->SetFocus());
    EXPECT_EQ(platform::test::shown(*panel->surface()), plain) << "the mark goes with the focus";
    panel->set_Visible(false);
  }
}

}  // namespace
}  // namespace korvo::test
