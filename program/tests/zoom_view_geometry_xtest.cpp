// The Zoom View window's geometry modes on a real X server, opened from the main window's menus
// with real clicks and used with the real pointer and keys: Rotate › "Rotate Selected
// Arbitrarily..." on a photo of a tilted horizon, a line clicked along the horizon, Rotate and
// Undo clicked; Edit › "Perspective Correct Selected..." on a photo of a building, two corners
// of the trapezoid dragged onto its converging sides, "Expand Picture" and Perspective clicked,
// and the widened result saved as a copy named in the real file chooser; a corner dragged and
// Perspective clicked once right after; and a scale with a width typed with real keys.
// Screenshots go to the screenshot folder for a person to look at.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "main_window/saving/testing/saving_x_fixture.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"
#include "platform/xtest/xdriver_gtest.h"
#include "program/tests/registered_windows_fixture.h"
#include "program/tests/zoom_view_x_fixture.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

constexpr std::int32_t Photo_Width = 480, Photo_Height = 360;
// The horizon falls 6 pixels in 60 to the right (a tilt of about 5.7 degrees).
constexpr float Horizon_Top = 150, Horizon_Slope = 0.1f;
// The building's sides converge: its bottom spans x 100 to 379, its top x 160 to 319.
constexpr std::int32_t Roof_Y = 40, Roof_Left = 160, Roof_Right = 319;

class ZoomViewGeometryOnX : public testing::With_Registered_Windows<testing::SavingOnX> {
 protected:
  ~ZoomViewGeometryOnX() override {
    if (windows_) testing::Close_Abandoning_Work(Zoom(), script());
  }
  ZoomView_Form& Zoom() { return dynamic_cast<ZoomView_Form&>(*commands_.Windows().Zoom_View); }
  // Writes the fixtures, starts the program on them and selects the one at index.
  void Start_On(std::int32_t index) {
    const auto write = [&](const std::string& name,
                           const std::function<testing::RGB(int, int)>& fill) {
      platform::HBITMAP bitmap = testing::Make_Bitmap(Photo_Width, Photo_Height, 3, fill);
      std::int32_t size = 0;
      ASSERT_TRUE(Save_Bitmap(bitmap, Folder() + name, Image_Type_JPEG, "", "", "", 72, 72, size, 92));
      Delete_Bitmap(bitmap);
    };
    write("building.jpg", [](int x, int y) {
      const float t =
          static_cast<float>(y - Roof_Y) / static_cast<float>(Photo_Height - 1 - Roof_Y);
      const float left = Roof_Left + (100 - Roof_Left) * t;
      const float right = Roof_Right + (379 - Roof_Right) * t;
      if (y < Roof_Y || x < left || x > right) return testing::RGB{120, 170, 230};
      const bool window = (x / 20) % 2 == 0 && (y / 30) % 2 == 1;
      return window ? testing::RGB{40, 50, 70} : testing::RGB{190, 180, 160};
    });
    write("horizon.jpg", [](int x, int y) {
      if (y < Horizon_Top + Horizon_Slope * static_cast<float>(x)) return testing::RGB{140, 190, 240};
      return testing::RGB{60, 120 + (x % 40), 50};
    });
    Start_And_Pick(2);
    Register_Windows();
    list().Set_Index_Selected(index, true);
    form().Update_Picture_Status();  // as a click on the thumbnail does: the menu items enable
    ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
  }
  bool Wait_Shown() {
    return eventually("the Zoom View window shown", [&] {
      return Zoom().Loaded() && Zoom().Visible() && XDriver::wait_placed(Zoom().window_widget(), 0);
    }) && x_.bring_to_front(Zoom().window_widget());
  }
  // Where a pixel of the picture lies on the view's surface.
  QPoint On_View(float x, float y) {
    zanZoom& view = *Zoom().Zoom_View_zanZoom;
    return {static_cast<int>(view.ControlX(x)), static_cast<int>(view.ControlY(y))};
  }
  void Click(platform::Control& control) {
    QWidget* widget = control.widget();
    x_.click(widget, {widget->width() / 2, widget->height() / 2});
  }
  static std::pair<std::int32_t, std::int32_t> Size_Of(platform::HBITMAP bitmap) {
    std::int32_t width = 0, height = 0, bytes = 0;
    Get_DIB_Format(bitmap, width, height, bytes);
    return {width, height};
  }
};

TEST_F(ZoomViewGeometryOnX, ALineAlongATiltedHorizonGivesTheAngleThatRotateStraightens) {
  KORVO_REQUIRE_X();
  Start_On(2);
  ASSERT_TRUE(Choose("Rotate_Menu", "Rotate_Menu_Item", 201));
  ASSERT_TRUE(Wait_Shown());
  ASSERT_EQ(Zoom().Picture_File_Name, "horizon.jpg");
  EXPECT_EQ(Zoom().Caption().rfind("Korvo Picture Rotate", 0), 0u) << Zoom().Caption();

  // The line tool takes a click at each end.
  QWidget* surface = Zoom().Zoom_View_zanZoom->surface();
  const QPoint start = On_View(40, Horizon_Top + Horizon_Slope * 40);
  const QPoint end = On_View(440, Horizon_Top + Horizon_Slope * 440);
  x_.move(surface, start);
  x_.click(surface, start);
  x_.move(surface, (start + end) / 2);
  x_.move(surface, end);
  x_.click(surface, end);
  ASSERT_TRUE(eventually("the line's angle written", [&] {
    return !Zoom().Rotation_Angle_Text->Text().empty();
  }));
  const float angle = std::stof(Zoom().Rotation_Angle_Text->Text());
  EXPECT_NEAR(angle, 5.7f, 1.0f) << "a clockwise tilt of 5.7 degrees turned back";
  XDriver::screenshot("zoom_view_rotate_line", Zoom().window_widget());

  Click(*Zoom().Rotate_Command);
  ASSERT_TRUE(eventually("the picture turned", [&] { return Zoom().Result_Bitmap != nullptr; }));
  EXPECT_EQ(Zoom().View().BitmapHandle(Image_Layer_ID), Zoom().Result_Bitmap);
  EXPECT_GT(Size_Of(Zoom().Result_Bitmap).first, Photo_Width);
  // The horizon is level now: the ground begins at one height a third and two thirds across.
  const auto ground_top = [&](std::int32_t x) {
    for (std::int32_t y = 0; y < Size_Of(Zoom().Result_Bitmap).second; ++y) {
      const testing::RGB pixel = testing::Pixel(Zoom().Result_Bitmap, x, y);
      if (pixel.green > pixel.blue + 40) return y;
    }
    return -1;
  };
  const std::int32_t turned_width = Size_Of(Zoom().Result_Bitmap).first;
  EXPECT_NEAR(ground_top(turned_width / 3), ground_top(turned_width * 2 / 3), 3);
  XDriver::screenshot("zoom_view_rotated", Zoom().window_widget());

  ASSERT_TRUE(eventually("Undo enabled", [&] { return Zoom().Undo_Command->Enabled(); }));
  Click(*Zoom().Undo_Command);
  EXPECT_TRUE(eventually("the turn undone", [&] { return Zoom().Result_Bitmap == nullptr; }));
  EXPECT_EQ(Zoom().View().BitmapHandle(Image_Layer_ID), Zoom().Picture_Bitmap);
}

TEST_F(ZoomViewGeometryOnX, ATrapezoidFittedToABuildingIsExpandedAndSavedAsACopy) {
  KORVO_REQUIRE_X();
  Start_On(1);
  ASSERT_TRUE(Choose("Edit_Menu", "Edit_Menu_Item", 203));
  ASSERT_TRUE(Wait_Shown());
  ASSERT_EQ(Zoom().Picture_File_Name, "building.jpg");
  XDriver::screenshot("zoom_view_perspective_opened", Zoom().window_widget());

  // The top corners dragged in along the roof onto the building's sides.
  QWidget* surface = Zoom().Zoom_View_zanZoom->surface();
  const auto drag_corner = [&](QPoint from, QPoint to) {
    x_.move(surface, from + QPoint(2, 0));
    x_.move(surface, from);
    XDriver::catch_up();
    x_.drag(surface, from, to);
  };
  drag_corner(On_View(0, 0) + QPoint(1, 1), On_View(Roof_Left, 0) + QPoint(1, 1));
  drag_corner(On_View(Photo_Width - 1, 0) + QPoint(-1, 1), On_View(Roof_Right, 0) + QPoint(-1, 1));
  ASSERT_TRUE(eventually("the trapezoid reported", [&] {
    const auto& corners = Zoom().Trapezoid_Corner_X;
    return corners[0] > Roof_Left - 12 && corners[1] < Roof_Right + 12 && corners[2] >= 0;
  })) << Zoom().Trapezoid_Corner_X[0] << " " << Zoom().Trapezoid_Corner_X[1];
  XDriver::screenshot("zoom_view_perspective_trapezoid", Zoom().window_widget());

  Click(*Zoom().Picture_Expand_Option[1]);
  ASSERT_TRUE(eventually("Expand Picture chosen", [&] { return Zoom().Picture_Expand_Option[1]->Value(); }));
  Click(*Zoom().Perspective_Command);
  ASSERT_TRUE(eventually("the picture corrected", [&] { return Zoom().Result_Bitmap != nullptr; }));
  const auto corrected = Size_Of(Zoom().Result_Bitmap);
  EXPECT_GT(corrected.first, Photo_Width + 100);
  EXPECT_EQ(corrected.second, Photo_Height);
  XDriver::screenshot("zoom_view_perspective_expanded", Zoom().window_widget());

  // Save As: the name typed into the real chooser with real keys, OK clicked.
  script().on_modal<zanExplorer_Form>([this](zanExplorer_Form& chooser) {
    ASSERT_TRUE(x_.bring_to_front(chooser.window_widget()));
    Click(*chooser.Explorer_FileName_Text);
    x_.key("ctrl+a");
    x_.type("building-straight.jpg");
    EXPECT_TRUE(eventually("the name typed", [&] {
      return chooser.Explorer_FileName_Text->Text() == "building-straight.jpg";
    }));
    XDriver::screenshot("zoom_view_perspective_save_as", chooser.window_widget());
    Click(*chooser.OK_Command);
    EXPECT_TRUE(eventually("the chooser closed by OK", [&] { return !chooser.Visible(); }));
  });
  Click(*Zoom().Save_As_Command);
  testing::Owned written{nullptr};
  ASSERT_TRUE(eventually("the copy written", [&] {
    if (written.handle == nullptr) {
      written.handle = Load_Bitmap(Folder() + "building-straight.jpg", Image_Type_JPEG, 1, 0);
    }
    return written.handle != nullptr;
  }));
  EXPECT_EQ(Size_Of(written.handle), corrected);
}

// As a person does it: the pointer goes to the corner, drags it down and in, goes straight to
// Perspective and clicks it once. The trapezoid keeps its top and bottom level on their rows,
// so the corner moves along the top edge only.
TEST_F(ZoomViewGeometryOnX, OneClickOnPerspectiveRightAfterACornerDragCorrectsThePicture) {
  KORVO_REQUIRE_X();
  Start_On(1);
  ASSERT_TRUE(Choose("Edit_Menu", "Edit_Menu_Item", 203));
  ASSERT_TRUE(Wait_Shown());
  QWidget* surface = Zoom().Zoom_View_zanZoom->surface();
  const QPoint corner = On_View(0, 0) + QPoint(1, 1);
  x_.move(surface, corner + QPoint(6, 6));
  x_.move(surface, corner);
  XDriver::catch_up();
  x_.drag(surface, corner, On_View(Roof_Left, 60));
  Click(*Zoom().Perspective_Command);
  ASSERT_TRUE(eventually("the picture corrected by the first click", [&] {
    return Zoom().Result_Bitmap != nullptr;
  })) << Zoom().Trapezoid_Corner_X[0];
  EXPECT_NEAR(Zoom().Trapezoid_Corner_X[0], Roof_Left, 12);
  EXPECT_EQ(Zoom().Trapezoid_Corner_X[1], Photo_Width - 1);
  std::vector<std::int32_t> points;
  ASSERT_GE(Zoom().View().zanZoomView_Selection()->ReturnSelectionPoints(points), 4);
  EXPECT_EQ(points[1], 0) << "the top edge stays on the picture's top row";
  EXPECT_EQ(Size_Of(Zoom().Result_Bitmap), std::make_pair(Photo_Width, Photo_Height));
  XDriver::screenshot("zoom_view_perspective_one_click", Zoom().window_widget());
}

TEST_F(ZoomViewGeometryOnX, AWidthTypedWithRealKeysScalesThePicture) {
  KORVO_REQUIRE_X();
  Start_On(1);
  Zoom().Picture_Scale_Dialog({Key(1)});
  ASSERT_TRUE(Wait_Shown());
  EXPECT_EQ(Zoom().New_Picture_Width_Text->Text(), "480");

  Click(*Zoom().New_Picture_Width_Text);
  x_.key("ctrl+a");
  x_.type("240");
  ASSERT_TRUE(eventually("the height kept in proportion", [&] {
    return Zoom().New_Picture_Height_Text->Text() == "180";
  }));
  XDriver::screenshot("zoom_view_scale_typed", Zoom().window_widget());
  Click(*Zoom().Scale_Command);
  ASSERT_TRUE(eventually("the picture scaled", [&] { return Zoom().Result_Bitmap != nullptr; }));
  EXPECT_EQ(Size_Of(Zoom().Result_Bitmap), std::make_pair(240, 180));
  EXPECT_EQ(Zoom().New_Picture_Width_Text->Text(), "480");
  XDriver::screenshot("zoom_view_scaled", Zoom().window_widget());
}

}  // namespace
}  // namespace korvo
