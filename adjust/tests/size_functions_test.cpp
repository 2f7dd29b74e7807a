// Crop and Scale in the Adjust window, offscreen on the main window's real picture list and
// interface: margins typed, drawn and read back, the proportion, the preview and its
// rectangle, commits, stored items at the 32-bit ends; the filters, the proportional coupling
// of the size boxes, the Scale command with its resolutions and what it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adjust/adjust_form.h"
#include "adjust/crop_function.h"
#include "adjust/scale_function.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/bitmap_pixels.h"
#include "main_window/testing/window_test_host.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using platform::HBITMAP;
using testing::Bitmap_Pixels;

class SizeFunctions : public platform::test::FormsTest {
 protected:
  SizeFunctions() { Set_Design_Size(800, 600, 12); }
  ~SizeFunctions() override {
    if (form && form->Loaded()) {
      if (form->Held_Pictures().Modified_Picture_Count() > 0) {
        script().expect_msgbox("abandon adjustments", platform::vbYes);
      }
      form->Unload();
    }
    // Every bitmap the window made is freed (the main window keeps its thumbnails).
    if (form) {
      EXPECT_EQ(Get_Bitmap_Count(), start_count);
    }
    form.reset();
  }
  // The window on one picture of that size (with that script), opened on the function.
  void Open(std::int32_t function, std::int32_t width, std::int32_t height,
            const std::string& script = "") {
    program = std::make_unique<testing::Window_Test_Host>(
        env().temp_dir(), std::vector<testing::Test_Picture>{
                              {.name = "a.jpg", .width = width, .height = height, .script = script}});
    form.reset();
    start_count = Get_Bitmap_Count();
    form = std::make_unique<Adjust_Form>(program->form);
    form->Adjust_Dialog(function, program->Keys());
  }
  Crop_Function& crop() { return dynamic_cast<Crop_Function&>(*form->Functions().Function(3)); }
  Scale_Function& scale() { return dynamic_cast<Scale_Function&>(*form->Functions().Function(4)); }
  zanZoom& view() { return *form->Preview_zanZoom; }
  HBITMAP Adjusted() { return form->Held_Pictures().Adjusted(); }
  std::vector<std::int32_t> Margins() {
    return {crop().Crop_Left, crop().Crop_Top, crop().Crop_Right, crop().Crop_Bottom};
  }
  void Type_Margins(const char* left, const char* top, const char* right, const char* bottom) {
    crop().Crop_Left_Text->set_Text(left);
    crop().Crop_Top_Text->set_Text(top);
    crop().Crop_Right_Text->set_Text(right);
    crop().Crop_Bottom_Text->set_Text(bottom);
  }
  // The view's rectangle as its selection box (pixels inside it); empty without a rectangle.
  std::vector<float> Rectangle() {
    const auto selection = view().zanZoomView_Selection();
    std::vector<std::int32_t> points;
    if (!selection || selection->ReturnSelectionPoints(points) < 1) return {};
    float l = 0, t = 0, r = 0, b = 0;
    selection->GetSelectionBoundingBox(l, t, r, b);
    return {l, t, r, b};
  }
  // The picture's dimensions as its value labels show them.
  void Press_Scale() { platform::test::click(*scale().Scale_Command); }
  void Answer_Close() {
    if (form->Held_Pictures().Modified_Picture_Count() > 0) {
      script().expect_msgbox("abandon adjustments", platform::vbYes);
    }
  }
  std::vector<std::string> Crop_Labels() {
    return {crop().Original_Width_In_Pixels_Value_Label->Caption(),
            crop().Original_Height_In_Pixels_Value_Label->Caption(),
            crop().Cropped_Width_In_Pixels_Value_Label->Caption(),
            crop().Cropped_Height_In_Pixels_Value_Label->Caption()};
  }

  std::int32_t start_count = 0;
  std::unique_ptr<testing::Window_Test_Host> program;
  std::unique_ptr<Adjust_Form> form;
};

// ---- Crop ----

TEST_F(SizeFunctions, TypedMarginsCropTheSourceRegionAndDrawTheRectangle) {
  Open(3, 640, 480);
  EXPECT_EQ(form->Caption(), "Korvo Crop - a.jpg");
  EXPECT_EQ(form->Preview_zanButtonPanel->ButtonState(1), 2) << "the original is shown";
  Type_Margins("10", "20", "30", "40");
  EXPECT_EQ(Margins(), (std::vector<std::int32_t>{10, 20, 30, 40}));
  EXPECT_EQ(form->Functions().Current_Script_Item(3), "Crop(10,20,30,40)");
  EXPECT_EQ(Rectangle(), (std::vector<float>{10, 20, 609, 439}));
  EXPECT_EQ(Crop_Labels(), (std::vector<std::string>{"640", "480", "600", "420"}));

  const std::vector<std::int32_t> source = Bitmap_Pixels(form->Held_Pictures().Original());
  std::vector<std::int32_t> region{600};
  for (int y = 20; y < 440; ++y) {
    for (int x = 10; x < 610; ++x) region.push_back(source[1 + static_cast<std::size_t>(y * 640 + x)]);
  }
  EXPECT_EQ(Bitmap_Pixels(Adjusted()), region);
  EXPECT_TRUE(form->Held_Pictures().Picture_Is_Modified());

  // The adjusted picture shows without the rectangle; the original brings it back.
  form->Preview_ButtonPressed(2);
  EXPECT_TRUE(Rectangle().empty());
  EXPECT_EQ(view().BitmapHandle(Image_Layer_ID), Adjusted());
  form->Preview_ButtonPressed(1);
  EXPECT_EQ(Rectangle(), (std::vector<float>{10, 20, 609, 439}));
  EXPECT_EQ(view().BitmapHandle(Image_Layer_ID), form->Held_Pictures().Original());

  // A commit makes the crop the picture and starts from no margins.
  form->Save_Undo_ButtonPressed(8);
  EXPECT_EQ(Margins(), (std::vector<std::int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(Crop_Labels(), (std::vector<std::string>{"600", "420", "600", "420"}));
  EXPECT_EQ(Rectangle(), (std::vector<float>{0, 0, 599, 419}));
  EXPECT_EQ(form->History().Depth(), 1);
}

TEST_F(SizeFunctions, TypedMarginsAreLimitedAndOddTextsIgnored) {
  Open(3, 640, 480);
  Type_Margins("10", "0", "0", "0");
  struct Row {
    const char* typed;
    std::int32_t right;
  };
  const Row rows[] = {{"700", 629}, {"x", 629}, {"", 629}, {"12.5", 12}, {"13.5", 14},
                      {"-5", 0},    {"99999999999", 0}};
  for (const Row& row : rows) {
    crop().Crop_Right_Text->set_Text(row.typed);
    EXPECT_EQ(crop().Crop_Right, row.right) << row.typed;
    EXPECT_EQ(crop().Crop_Left, 10) << row.typed;
  }
  // The typed margins wait for the next state: Enter after typing pushes nothing.
  const std::int32_t depth = form->History().Depth();
  platform::test::key(*form, platform::VK_RETURN);
  EXPECT_EQ(form->History().Depth(), depth);
}

TEST_F(SizeFunctions, TheProportionSetsTheOtherDimensionCentred) {
  Open(3, 640, 480);
  crop().Crop_Width_Text->set_Text("3");
  crop().Crop_Height_Text->set_Text("2");
  crop().Crop_Proportional_Check->set_Value(platform::vbChecked);
  EXPECT_TRUE(view().DrawProportional());
  EXPECT_EQ(view().DrawProportionalWidth(), 3.0f);
  EXPECT_EQ(view().DrawProportionalHeight(), 2.0f);
  // Checking keeps the width (pw >= ph): 640 wide gives 427 high, centred.
  EXPECT_EQ(Margins(), (std::vector<std::int32_t>{0, 26, 0, 27}));

  struct Row {
    const char* left;
    std::int32_t top, bottom;
  };
  // Width 300 gives 200; width 301 gives 201, the odd pixel of the remainder at the bottom.
  for (const Row& row : {Row{"340", 140, 140}, Row{"339", 139, 140}}) {
    crop().Crop_Left_Text->set_Text(row.left);
    EXPECT_EQ(crop().Crop_Top, row.top) << row.left;
    EXPECT_EQ(crop().Crop_Bottom, row.bottom) << row.left;
    EXPECT_EQ(crop().Crop_Top_Text->Text(), std::to_string(row.top));
  }
  std::int32_t w = 0, h = 0, bytes = 0;
  Get_DIB_Format(Adjusted(), w, h, bytes);
  EXPECT_EQ(w, 301);
  EXPECT_EQ(h, 201);

  // A new height number keeps the width (301 x 301); a new width number keeps the height.
  crop().Crop_Height_Text->set_Text("3");
  EXPECT_EQ(Margins(), (std::vector<std::int32_t>{339, 89, 0, 90}));
  crop().Crop_Width_Text->set_Text("6");
  EXPECT_EQ(Margins(), (std::vector<std::int32_t>{19, 89, 19, 90}));
  // A proportion that needs more height than the picture has leaves no top or bottom margin.
  crop().Crop_Height_Text->set_Text("20");
  EXPECT_EQ(crop().Crop_Top, 0);
  EXPECT_EQ(crop().Crop_Bottom, 0);
  // Unchecked, nothing is kept.
  crop().Crop_Proportional_Check->set_Value(platform::vbUnchecked);
  EXPECT_FALSE(view().DrawProportional());
}

TEST_F(SizeFunctions, ARectangleTheWindowSetReadsBackAsItsMargins) {
  Open(3, 640, 480);
  const std::vector<std::int32_t> rows[] = {{0, 0, 0, 0},     {10, 20, 30, 40}, {1, 1, 1, 1},
                                            {639, 0, 0, 479}, {0, 479, 639, 0}, {300, 200, 17, 3}};
  for (const std::vector<std::int32_t>& margins : rows) {
    Type_Margins("0", "0", "0", "0");
    Type_Margins(std::to_string(margins[0]).c_str(), std::to_string(margins[1]).c_str(),
                 std::to_string(margins[2]).c_str(), std::to_string(margins[3]).c_str());
    ASSERT_EQ(Margins(), margins);
    // The view tells of its rectangle, untouched, while a drag goes on and when it ends.
    const std::int32_t depth = form->History().Depth();
    view().zanZoom_Interface::PolyLineEdited.raise(1, 0, false);
    EXPECT_EQ(Margins(), margins);
    EXPECT_EQ(form->History().Depth(), depth);
    view().zanZoom_Interface::PolyLineEdited.raise(1, 0, true);
    EXPECT_EQ(Margins(), margins);
    EXPECT_EQ(form->History().Depth(), depth + 1) << "a finished rectangle pushes one state";
    platform::test::key(*form, platform::VK_RETURN);
    EXPECT_EQ(form->History().Depth(), depth + 1) << "Enter after it pushes nothing more";
  }
}

TEST_F(SizeFunctions, ARectangleDrawnInTheViewSetsTheMarginsAndUndoRestoresThem) {
  Open(3, 640, 480);
  const HBITMAP uncropped = Adjusted();
  // Drawn from pixel border (100, 50) to (400, 300): the pixels 100 .. 399 and 50 .. 299.
  ASSERT_TRUE(view().SetRectangle(100, 50, 400, 300));
  view().zanZoom_Interface::PolyLineEdited.raise(1, 0, false);
  EXPECT_EQ(Margins(), (std::vector<std::int32_t>{100, 50, 240, 180}));
  EXPECT_EQ(crop().Crop_Right_Text->Text(), "240");
  EXPECT_EQ(Adjusted(), uncropped) << "no preview while the drag goes on";
  view().zanZoom_Interface::PolyLineEdited.raise(1, 0, true);
  std::int32_t w = 0, h = 0, bytes = 0;
  Get_DIB_Format(Adjusted(), w, h, bytes);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 250);
  form->Save_Undo_ButtonPressed(6);
  EXPECT_EQ(Margins(), (std::vector<std::int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(Rectangle(), (std::vector<float>{0, 0, 639, 479}));
  form->Save_Undo_ButtonPressed(7);
  EXPECT_EQ(Margins(), (std::vector<std::int32_t>{100, 50, 240, 180}));
}

TEST_F(SizeFunctions, StoredMarginsAtThe32BitEndsGiveNoPreview) {
  for (const char* item : {"Crop(2147483647,0,2147483647,0)", "Crop(0,2147483647,0,2147483647)",
                           "Crop(-2147483648,0,-2147483648,0)", "Crop(2147483647,-2147483648,0,0)"}) {
    SCOPED_TRACE(item);
    Open(3, 64, 48, item);
    EXPECT_EQ(Adjusted(), nullptr);
    Answer_Close();
    ASSERT_TRUE(form->Close_Window());
  }
}

// ---- Scale ----

TEST_F(SizeFunctions, TheComboOffersSevenFiltersWithLanczos2Chosen) {
  Open(4, 64, 48);
  EXPECT_EQ(form->Caption(), "Korvo Scale - a.jpg");
  platform::ComboBox& combo = *scale().Interpolation_Method_Combo;
  const std::vector<std::string> names{"Triangle", "Bell",     "Hermite", "B-Spline",
                                       "Lanczos2", "Lanczos3", "Mitchell"};
  ASSERT_EQ(combo.ListCount(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(combo.List(i), names[static_cast<std::size_t>(i)]);
    EXPECT_EQ(combo.ItemData(i), i + 2);
  }
  EXPECT_EQ(combo.ListIndex(), 4);
  EXPECT_EQ(scale().New_Picture_Width_Text->Text(), "64");
  EXPECT_EQ(scale().Picture_Height_Value_Label->Caption(), "48");
}

TEST_F(SizeFunctions, TypingOneSizeCouplesTheOtherIn64Bits) {
  Open(4, 3000, 2000, "Scale(1000,1000,Lanczos2,72,72)");
  Scale_Function& f = scale();
  // The window's own writes do not couple.
  EXPECT_EQ(f.New_Picture_Width_Text->Text(), "1000");
  EXPECT_EQ(f.New_Picture_Height_Text->Text(), "1000");
  struct Row {
    bool width;
    const char* typed;
    const char* other;
  };
  const Row rows[] = {{true, "1024", "683"},   {false, "683", "1025"},      {true, "-1024", "683"},
                      {true, "x", "0"},        {true, "3000000", "2000000"}, {false, "2000000000", "3000000000"}};
  for (const Row& row : rows) {
    (row.width ? f.New_Picture_Width_Text : f.New_Picture_Height_Text)->set_Text(row.typed);
    EXPECT_EQ((row.width ? f.New_Picture_Height_Text : f.New_Picture_Width_Text)->Text(), row.other)
        << row.typed;
  }
  // Undo and redo write the boxes without coupling.
  f.New_Picture_Width_Text->set_Text("1500");
  Press_Scale();
  form->Save_Undo_ButtonPressed(6);
  EXPECT_EQ(f.New_Picture_Width_Text->Text(), "1000");
  EXPECT_EQ(f.New_Picture_Height_Text->Text(), "1000");
  form->Save_Undo_ButtonPressed(7);
  EXPECT_EQ(f.New_Picture_Width_Text->Text(), "1500");
  EXPECT_EQ(f.New_Picture_Height_Text->Text(), "1000");
  // Unchecked, the boxes are independent.
  f.Proportional_Check->set_Value(platform::vbUnchecked);
  f.New_Picture_Width_Text->set_Text("10");
  EXPECT_EQ(f.New_Picture_Height_Text->Text(), "1000");
}

TEST_F(SizeFunctions, WithoutAPictureNothingCouples) {
  Open(4, 30, 20);
  ASSERT_TRUE(form->Close_Window());
  std::filesystem::remove(program->paths[0]);
  form->Adjust_Dialog(4, program->Keys());
  ASSERT_EQ(form->Held_Pictures().Original(), nullptr);
  scale().New_Picture_Height_Text->set_Text("7");
  scale().New_Picture_Width_Text->set_Text("1024");
  EXPECT_EQ(scale().New_Picture_Height_Text->Text(), "7");
}

TEST_F(SizeFunctions, TheScaleCommandStoresTheResolutionsAndCountsEvenWithoutResampling) {
  Open(4, 300, 200);
  Scale_Function& f = scale();
  const std::int32_t key = program->Key(1);
  const HBITMAP first = Adjusted();
  ASSERT_NE(first, nullptr) << "the first preview is a resampled copy of the same size";

  // The same size with another filter: nothing computed or pushed, the rest done.
  f.Interpolation_Method_Combo->set_ListIndex(5);
  f.Horizontal_Resolution_Text->set_Text("");
  f.Vertical_Resolution_Text->set_Text("70000");
  Press_Scale();
  EXPECT_EQ(Adjusted(), first);
  EXPECT_EQ(form->History().Depth(), 1);
  EXPECT_EQ(form->Held_Pictures().Preview_Count(), 1);
  EXPECT_EQ(program->form.Return_Picture_Horz_Resolution(key), -1);
  EXPECT_EQ(program->form.Return_Picture_Vert_Resolution(key), 65535);
  EXPECT_EQ(f.Scale_Filter, 7) << "the filter is kept for the next item";
  EXPECT_EQ(f.Build_Item(), "Scale(300,200,Lanczos3,-1,65535)");

  // A new size is resampled with the filter and pushed.
  f.New_Picture_Width_Text->set_Text("150");
  Press_Scale();
  std::int32_t w = 0, h = 0, bytes = 0;
  Get_DIB_Format(Adjusted(), w, h, bytes);
  EXPECT_EQ(w, 150);
  EXPECT_EQ(h, 100);
  EXPECT_EQ(form->History().Depth(), 2);
  EXPECT_EQ(f.Horizontal_Resolution_Text->Text(), "") << "shown empty again";

  // A size of 0 or below keeps the preview; a size that is no number does nothing at all.
  const HBITMAP scaled = Adjusted();
  for (const char* width : {"0", "-20"}) {
    f.Proportional_Check->set_Value(platform::vbUnchecked);
    f.New_Picture_Width_Text->set_Text(width);
    Press_Scale();
    EXPECT_EQ(Adjusted(), scaled) << width;
  }
  const std::int32_t depth = form->History().Depth();
  const std::int32_t previews = form->Held_Pictures().Preview_Count();
  f.Horizontal_Resolution_Text->set_Text("300");
  for (const char* width : {"x", "", "99999999999"}) {
    f.New_Picture_Width_Text->set_Text(width);
    Press_Scale();
    EXPECT_EQ(form->History().Depth(), depth) << width;
    EXPECT_EQ(form->Held_Pictures().Preview_Count(), previews) << width;
    EXPECT_EQ(program->form.Return_Picture_Horz_Resolution(key), -1) << width;
  }
}

TEST_F(SizeFunctions, AStoredBoxItemStillScalesWithBoxAndAnUnknownFilterWithLanczos2) {
  struct Row {
    const char* item;
    std::int32_t filter;
  };
  for (const Row& row : {Row{"Scale(30,20,Box,72,72)", 1}, Row{"Scale(30,20,Wobble,72,72)", 6}}) {
    SCOPED_TRACE(row.item);
    Open(4, 60, 40, row.item);
    EXPECT_EQ(scale().Interpolation_Method_Combo->ListIndex(), -1);
    scale().New_Picture_Width_Text->set_Text("20");
    Press_Scale();
    EXPECT_EQ(scale().Scale_Filter, row.filter);
    Answer_Close();
    ASSERT_TRUE(form->Close_Window());
  }
}

}  // namespace
}  // namespace korvo
