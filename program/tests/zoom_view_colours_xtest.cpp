// The Zoom View window's colour modes on a real X server with the real pointer and keys: the
// background colour picked from a photo through Options > "Set Background Color..." (the
// pixel under the pointer, the one the readouts name, at zoom 1 and zoomed in; Esc leaves it;
// and on a picture whose colours tell their place, the pixel the screen shows under the
// pointer at zooms and scroll positions where the picture's origin falls between screen
// pixels), a sky selected by wand clicks and painted in masked paint, and a channel mix typed,
// mixed, undone, mixed again and saved over the picture after a real Yes. Screenshots go to
// the screenshot folder for a person to look at.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QScreen>

#include "main_window/saving/saving_commands.h"
#include "picture_model/testing/picture_host.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"
#include "platform/xtest/message_box_answer.h"
#include "program/tests/zoom_view_x_fixture.h"
#include "zoom_view/zoom_view_readouts.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class ColoursOnX : public testing::Zoom_View_On_X {
 protected:
  void Replace_Text(platform::TextBox& box, const std::string& text) {
    Click(box);
    x_.key("ctrl+a");
    x_.type(text);
  }
  // Options > "Set Background Color..." with real clicks on the menu bar and the item.
  void Choose_Set_Background_Color() {
    QMenuBar* bar = form().window_widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* options = x_.open_menu(bar, form().find_menu("Options_Menu")->action());
    ASSERT_NE(options, nullptr);
    x_.choose(options, form().Menu_Item("Options_Menu_Item", 701)->action());
  }
};

TEST_F(ColoursOnX, TheBackgroundColourIsPickedFromThePhotoWithTheRealPointer) {
  KORVO_REQUIRE_X();
  Open_Three("pick", "c.jpg", Image_Type_JPEG);
  Register_Windows();
  form().List().Set_Index_Selected(1, true);
  form().Update_Picture_Status();

  std::array<std::int32_t, 3> picked{-1, -1, -1};
  script().on_modal<ZoomView_Form>([&](ZoomView_Form& pick) {
    ASSERT_TRUE(eventually("the colour pick shown", [&] { return Shown(pick); }));
    ASSERT_TRUE(x_.bring_to_front(pick.window_widget()));
    // The six boxes and the swatch show the colour averaged around the clicked pixel.
    const auto shows_colour_at = [&](std::int32_t x, std::int32_t y) {
      std::int32_t r = 0, g = 0, b = 0, h = 0, s = 0, v = 0;
      Compute_Area_Average_RGB_HSV(pick.Picture_Bitmap, x, y, pick.Selected_Average_Range(), r,
                                   g, b, h, s, v);
      const bool shown = eventually("the colour under the pointer picked", [&] {
        return pick.Pick_Red_Text->Text() == std::to_string(r) &&
               pick.Pick_Green_Text->Text() == std::to_string(g) &&
               pick.Pick_Blue_Text->Text() == std::to_string(b) &&
               pick.Pick_Hue_Text->Text() == std::to_string(h) &&
               pick.Pick_Saturation_Text->Text() == std::to_string(s) &&
               pick.Pick_Value_Text->Text() == std::to_string(v) &&
               pick.Pick_Sample_Label->BackColor() ==
                   static_cast<platform::OLE_COLOR>(r + 256 * g + 65536 * b);
      });
      EXPECT_EQ(pick.Picked_Color, (std::array<std::int32_t, 3>{r, g, b}));
      return shown;
    };
    Click_Picture(40, 30);
    EXPECT_TRUE(shows_colour_at(40, 30)) << "a first click";
    Click_Picture(120, 80);
    EXPECT_TRUE(shows_colour_at(120, 80)) << "a second click elsewhere";
    x_.double_click(pick.Zoom_View_zanZoom->surface(), Surface_Point(100, 20));
    EXPECT_TRUE(shows_colour_at(100, 20)) << "a double click";
    picked = pick.Picked_Color;
    Click(*pick.Save_Picked_Color_Command);
    EXPECT_TRUE(eventually("the colour saved", [&] {
      return form().Public().Background_Red == picked[0] &&
             form().Public().Background_Green == picked[1] &&
             form().Public().Background_Blue == picked[2];
    }));
    XDriver::screenshot("colour_pick", pick.window_widget());
    Click(*pick.Done_PA_Command);
    EXPECT_TRUE(eventually("the colour pick closed", [&] { return !pick.Loaded(); }));
  });
  Choose_Set_Background_Color();
  EXPECT_TRUE(eventually("the colour pick come and gone", [&] {
    return picked[0] >= 0 && !Zoom().Loaded();
  }));
  EXPECT_EQ(form().Public().Background_Green, picked[1]);
}

TEST_F(ColoursOnX, TheColourPickTakesThePixelUnderThePointerAtEveryZoomAndEscLeavesIt) {
  KORVO_REQUIRE_X();
  Open_Three("pixel", "c.jpg", Image_Type_JPEG);
  Register_Windows();
  form().List().Set_Index_Selected(1, true);
  form().Update_Picture_Status();
  const std::int32_t red = form().Public().Background_Red;

  script().on_modal<ZoomView_Form>([&](ZoomView_Form& pick) {
    // The pick takes the keyboard as it opens.
    ASSERT_TRUE(eventually("the colour pick shown with the keyboard",
                           [&] { return Shown(pick) && pick.window_widget()->isActiveWindow(); }));
    // The pixel clicked is the one picked and the one the position readout names. Odd
    // coordinates too: the point tool marks the centre of the pixel clicked, which rounding
    // took to the next pixel.
    const auto picks = [&](std::int32_t x, std::int32_t y) {
      Click_Picture(x, y);
      std::int32_t r = 0, g = 0, b = 0, h = 0, s = 0, v = 0;
      Compute_Area_Average_RGB_HSV(pick.Picture_Bitmap, x, y, pick.Selected_Average_Range(), r, g,
                                   b, h, s, v);
      return eventually("the pixel clicked picked", [&] {
        return pick.Picked_Color == std::array<std::int32_t, 3>{r, g, b} &&
               pick.Picture_Position_Label->Caption() == Position_Text(x, y);
      });
    };
    const std::array<std::array<std::int32_t, 2>, 4> pixels = {
        {{79, 59}, {81, 61}, {80, 57}, {75, 64}}};
    for (const auto& [x, y] : pixels) {
      EXPECT_TRUE(picks(x, y)) << "at zoom 1: " << x << ", " << y << " gave "
                               << pick.Picture_Position_Label->Caption();
    }
    const float fitted = pick.Zoom_View_zanZoom->ZoomRatio();
    pick.Zoom_View_zanZoom->ZoomIn();
    pick.Zoom_View_zanZoom->ZoomIn();
    ASSERT_NE(pick.Zoom_View_zanZoom->ZoomRatio(), fitted);
    XDriver::screenshot("colour_pick_zoomed", pick.window_widget());
    for (const auto& [x, y] : pixels) {
      EXPECT_TRUE(picks(x, y)) << "zoomed in: " << x << ", " << y << " gave "
                               << pick.Picture_Position_Label->Caption();
    }
    x_.key("Escape");
    EXPECT_TRUE(eventually("the colour pick closed by Esc", [&] { return !pick.Loaded(); }));
  });
  Choose_Set_Background_Color();
  EXPECT_TRUE(eventually("the colour pick come and gone", [&] { return !Zoom().Loaded(); }));
  EXPECT_EQ(form().Public().Background_Red, red) << "Esc saves no colour";
}

TEST_F(ColoursOnX, AClickNamesThePixelTheViewDrawsUnderThePointerAtEveryZoomAndScroll) {
  KORVO_REQUIRE_X();
  // A 640 x 480 picture stored without loss, every pixel's colour telling its place, so the
  // screen says which pixel the view drew under the pointer.
  Open_Folder("drawn", 1, [](const std::string& folder) {
    const testing::Owned bitmap(
        testing::Make_Bitmap(640, 480, 3, [](std::int32_t x, std::int32_t y) {
          const platform::COLORREF c = test::Pattern_Color(x, y);
          return testing::RGB{platform::GetRValue(c), platform::GetGValue(c),
                              platform::GetBValue(c)};
        }));
    std::int32_t size = 0;
    if (!Save_Bitmap(bitmap.handle, folder + "drawn.tif", Image_Type_TIFF, "", "", "", 72, 72, size,
                     -1))
      throw std::runtime_error("could not write the picture");
  });
  Register_Windows();
  form().List().Set_Index_Selected(1, true);
  form().Update_Picture_Status();

  script().on_modal<ZoomView_Form>([&](ZoomView_Form& pick) {
    ASSERT_TRUE(eventually("the colour pick shown with the keyboard",
                           [&] { return Shown(pick) && pick.window_widget()->isActiveWindow(); }));
    zanZoom& view = *pick.Zoom_View_zanZoom;
    QWidget* surface = view.surface();
    // As it opens (the picture fitted, 86 %), then zoomed and scrolled to places where the
    // picture's origin falls between screen pixels.
    const struct {
      float ratio;
      std::int32_t center_x, center_y;
    } zooms[] = {{0, 0, 0},     {1.0f / 3, 320, 240}, {0.86f, 320, 240}, {1, 200, 150},
                 {1, 451, 333}, {1.5f, 320, 240},     {1.5f, 101, 77},   {1.5f, 523, 399},
                 {2, 333, 101}, {3, 57, 431},         {3, 320, 240}};
    EXPECT_NEAR(view.ZoomRatio(), 0.86f, 0.005f) << "the zoom the colour pick opens at";
    for (const auto& zoom : zooms) {
      if (zoom.ratio > 0) {
        view.set_ZoomRatio(zoom.ratio);
        view.set_ZoomCenterX(zoom.center_x);
        view.set_ZoomCenterY(zoom.center_y);
        view.Refresh();
      }
      const std::string setting = "at " + std::to_string(view.ZoomRatio()) + " around " +
                                  std::to_string(view.ZoomCenterX()) + ", " +
                                  std::to_string(view.ZoomCenterY());
      SCOPED_TRACE(setting);
      // What the screen shows, read before a click marks the picture.
      XDriver::catch_up();
      const QPoint origin = XDriver::to_screen(surface, {0, 0});
      const QImage screen =
          QGuiApplication::primaryScreen()
              ->grabWindow(0, origin.x(), origin.y(), surface->width(), surface->height())
              .toImage()
              .convertToFormat(QImage::Format_RGB32);
      if (zoom.ratio == 0.86f) XDriver::screenshot("colour_pick_drawn_86", pick.window_widget());
      int clicked = 0;
      // A spread of places over the picture shown, away from the scroll bars.
      const double left = std::max(0.0f, view.ControlX(0));
      const double top = std::max(0.0f, view.ControlY(0));
      const double right = std::min<double>(surface->width() - 16, view.ControlX(640));
      const double bottom = std::min<double>(surface->height() - 16, view.ControlY(480));
      for (const double fx : {0.13, 0.37, 0.52, 0.71, 0.89}) {
        for (const double fy : {0.17, 0.48, 0.83}) {
          const QPoint at(static_cast<int>(left + fx * (right - left)),
                          static_cast<int>(top + fy * (bottom - top)));
          const QRgb shown = screen.pixel(at);
          int px = 0, py = 0;
          const platform::COLORREF colour = platform::RGB(static_cast<std::uint8_t>(qRed(shown)),
                                                          static_cast<std::uint8_t>(qGreen(shown)),
                                                          static_cast<std::uint8_t>(qBlue(shown)));
          if (!test::Pattern_Pixel(colour, 640, 480, px, py)) continue;  // beside the picture
          ++clicked;
          x_.click(surface, at);
          std::int32_t r = 0, g = 0, b = 0, h = 0, s = 0, v = 0;
          Compute_Area_Average_RGB_HSV(pick.Picture_Bitmap, px, py, pick.Selected_Average_Range(),
                                       r, g, b, h, s, v);
          EXPECT_TRUE(eventually("the pixel drawn under the pointer named and picked",
                                 [&] {
                                   return pick.Picture_Position_Label->Caption() ==
                                              Position_Text(px, py) &&
                                          pick.Picked_Color == std::array<std::int32_t, 3>{r, g, b};
                                 }))
              << "screen " << at.x() << ", " << at.y() << " shows " << px << ", " << py
              << "; the readout says " << pick.Picture_Position_Label->Caption();
        }
      }
      EXPECT_EQ(clicked, 15);
    }
    x_.key("Escape");
    EXPECT_TRUE(eventually("the colour pick closed by Esc", [&] { return !pick.Loaded(); }));
  });
  Choose_Set_Background_Color();
  EXPECT_TRUE(eventually("the colour pick come and gone", [&] { return !Zoom().Loaded(); }));
}

TEST_F(ColoursOnX, ASkySelectedByWandClicksIsPaintedAndAChannelMixIsSavedAfterUndo) {
  KORVO_REQUIRE_X();
  Open_Three("paint", "c.jpg", Image_Type_JPEG);
  const auto saving = std::make_unique<Saving_Commands>(commands_, form());
  Register_Windows();
  ZoomView_Form& window = Zoom();

  // Masked paint: its entry, as nothing in the program calls it.
  window.Picture_Masked_Paint_Dialog({form().List().Picture_Records[1].Picture_Key});
  ASSERT_TRUE(eventually("masked paint shown", [&] { return Shown(window); }));
  ASSERT_TRUE(x_.bring_to_front(window.window_widget()));
  Click(*window.Wand_Check);
  ASSERT_TRUE(eventually("the wand", [&] { return window.View().ZoomViewTool() == 10; }));
  // The generated photo's top band is a smooth sky: two clicks add to the selection.
  Click_Picture(80, 5);
  ASSERT_TRUE(eventually("the first wand click", [&] { return window.Selection_History.State_Count == 2; }));
  Click_Picture(140, 10);
  ASSERT_TRUE(eventually("the second wand click", [&] { return window.Selection_History.State_Count == 3; }));
  EXPECT_NE(window.Selection_Mask[5 * 160 + 80] & 1, 0);
  XDriver::screenshot("masked_paint_selection", window.window_widget());

  window.Paint_Color = {250, 200, 0, 48, 255, 250};
  Click(*window.Masked_Paint_Command);
  ASSERT_TRUE(eventually("the sky painted", [&] { return window.Result_Bitmap != nullptr; }));
  const testing::RGB painted = testing::Pixel(window.Result_Bitmap, 80, 5);
  EXPECT_GT(painted.red, 200);
  EXPECT_LT(painted.blue, 60);
  XDriver::screenshot("masked_paint_painted", window.window_widget());
  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbYes);
  Click(*window.Done_PA_Command);
  ASSERT_TRUE(eventually("masked paint closed", [&] { return !window.Loaded(); }));

  // Colour mix: red takes the green channel.
  window.Picture_Color_Mix_Dialog({form().List().Picture_Records[1].Picture_Key});
  ASSERT_TRUE(eventually("colour mix shown", [&] { return Shown(window); }));
  ASSERT_TRUE(x_.bring_to_front(window.window_widget()));
  Replace_Text(*window.Mix_Boxes.Mix_Red_Text[1], "0");
  Replace_Text(*window.Mix_Boxes.Mix_Green_Text[1], "100");
  ASSERT_TRUE(eventually("the mix typed", [&] {
    return window.Mix_Boxes.Mix_Red_Text[1]->Text() == "0" && window.Mix_Boxes.Mix_Green_Text[1]->Text() == "100";
  }));
  Click(*window.Color_Mix_Command);
  ASSERT_TRUE(eventually("mixed", [&] { return window.Result_Bitmap != nullptr; }));
  Click(*window.Undo_Command);
  ASSERT_TRUE(eventually("undone", [&] {
    return window.View().BitmapHandle(Image_Layer_ID) == window.Picture_Bitmap &&
           window.Mix_Boxes.Mix_Red_Text[1]->Text() == "100";
  }));
  Click(*window.Redo_Command);
  ASSERT_TRUE(eventually("mixed again", [&] {
    return window.View().BitmapHandle(Image_Layer_ID) == window.Result_Bitmap &&
           window.Mix_Boxes.Mix_Green_Text[1]->Text() == "100";
  }));
  const testing::RGB mixed = testing::Pixel(window.Result_Bitmap, 10, 100);
  XDriver::screenshot("colour_mix", window.window_widget());

  platform::xtest::Real_Message_Boxes real_boxes;
  platform::xtest::Message_Box_Answer yes(x_, "Yes", "colour_mix_save_question");
  Click(*window.Save_Command);
  EXPECT_TRUE(eventually("the question answered Yes", [&] { return yes.answered(); }));
  testing::Owned written{nullptr};
  EXPECT_TRUE(eventually("the picture's file holds the mix", [&] {
    Delete_Bitmap(written.handle);
    written.handle = Load_Bitmap(folder_ + "a.jpg", Image_Type_JPEG, 1, 0);
    return written.handle != nullptr &&
           std::abs(testing::Pixel(written.handle, 10, 100).red - mixed.red) < 24;
  }));
}

TEST_F(ColoursOnX, ARectangleDraggedWithTheRealPointerTakesTheRedOut) {
  KORVO_REQUIRE_X();
  Open_Three("repair", "c.jpg", Image_Type_JPEG);
  Register_Windows();
  ZoomView_Form& window = Zoom();
  // Repairs: their entry, as nothing in the program calls it. The photo's top right is red.
  window.Picture_Redeye_Blemish_Noise_Dialog({form().List().Picture_Records[1].Picture_Key});
  ASSERT_TRUE(eventually("repairs shown", [&] { return Shown(window); }));
  ASSERT_TRUE(x_.bring_to_front(window.window_widget()));
  EXPECT_EQ(window.Program_Selection_Combo->Text(), "Red Eye");
  Click(*window.Rectangle_Check);
  ASSERT_TRUE(eventually("the rectangle tool", [&] { return window.View().ZoomViewTool() == 6; }));
  const testing::RGB before = testing::Pixel(window.Picture_Bitmap, 145, 12);
  x_.drag(window.Zoom_View_zanZoom->surface(), Surface_Point(130, 4), Surface_Point(155, 25), 1, 8);
  ASSERT_TRUE(eventually("the red taken out", [&] { return window.Result_Bitmap != nullptr; }));
  const testing::RGB after = testing::Pixel(window.Result_Bitmap, 145, 12);
  EXPECT_LT(after.red, before.red - 40);
  EXPECT_EQ(testing::Pixel(window.Result_Bitmap, 10, 100), testing::Pixel(window.Picture_Bitmap, 10, 100));
  XDriver::screenshot("red_eye_repaired", window.window_widget());
  Click(*window.Undo_Command);
  EXPECT_TRUE(eventually("the repair undone", [&] {
    return testing::Pixel(window.Result_Bitmap, 145, 12) == before;
  }));
}

}  // namespace
}  // namespace korvo
