// Pictures produced for output by key: the file or the working bitmap with the rotation, flips
// and every operation-script item applied, over small generated picture files.
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/xml.h"
#include "main_window/picture_interface.h"
#include "main_window/testing/picture_folder.h"
#include "main_window/testing/recording_host.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/script_items.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/forms_gtest.h"
#include "rich_text/rtf_writer.h"
#include "rich_text/text_records.h"

namespace korvo {
namespace {

using testing::Owned;
using testing::Pixel;
using testing::Recording_Host;

std::pair<std::int32_t, std::int32_t> Size(platform::HBITMAP bitmap) {
  std::int32_t w = 0, h = 0;
  Get_Bitmap_Dimensions(bitmap, w, h);
  return {w, h};
}

// True when both bitmaps have the same size and the same pixels in the rectangle of b
// starting at (dx, dy) of a.
bool Same_Pixels(platform::HBITMAP a, platform::HBITMAP b, std::int32_t dx = 0,
                 std::int32_t dy = 0) {
  const auto [w, h] = Size(b);
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      if (!(Pixel(a, x + dx, y + dy) == Pixel(b, x, y))) return false;
    }
  }
  return true;
}

// The box of the pixels inked at least a quarter of the way to black: left, top, right, bottom.
std::array<std::int32_t, 4> Ink_Box(platform::HBITMAP bitmap) {
  const auto [w, h] = Size(bitmap);
  std::array<std::int32_t, 4> box{w, h, -1, -1};
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const testing::RGB p = Pixel(bitmap, x, y);
      if (std::min({p.red, p.green, p.blue}) >= 192) continue;
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    }
  }
  return box;
}

// A Paragraph element with one line of black text 30 pixels high.
std::string Text_Element(const std::string& text, const std::string& attributes) {
  Text_Style style;
  style.Font_Type = 1;
  style.Font_Name = "Liberation Sans";
  style.Family = 32;
  style.Size = 30.0f;
  style.Weight = 400;
  style.Outline_Color = -1;
  std::vector<Text_Run> runs{{text, style}};
  return "<Paragraph " + attributes + ">" + XML_Escape(Write_RTF(runs, 1.0f)) + "</Paragraph>";
}

class PictureAdjusted : public platform::test::FormsTest {
 protected:
  PictureAdjusted() : folder(env().temp_dir() + "/adjusted/"), list(host), form(list, host) {
    list.Pick_Threads = 0;
    std::filesystem::create_directories(folder);
  }
  // Picks one generated TIFF (lossless, so pixels compare exactly) and returns its key.
  std::int32_t Add(const std::string& name, std::int32_t width, std::int32_t height,
                   bool white = false) {
    const std::string path = folder + name;
    if (white) {
      Owned bitmap(testing::Make_Solid(width, height, {255, 255, 255}));
      std::int32_t size = 0;
      EXPECT_TRUE(Save_Bitmap(bitmap.get(), path, Image_Type_TIFF, "", "", "", 72, 72, size, -1));
    } else {
      testing::Write_Picture(path, width, height, Image_Type_TIFF, "", "");
    }
    EXPECT_TRUE(list.Pick_Pictures({Pick_Entry{path, 45000.5, 7, 0, 0}}, true, false));
    return list.Picture_Records[list.Picture_Count].Picture_Key;
  }
  Picture_Record& Rec(std::int32_t key) {
    return list.Picture_Records[list.Picture_Key_To_Index(key)];
  }
  // The record's working bitmap, which the list's cache keeps (the tests stay within its budget).
  platform::HBITMAP Working(std::int32_t key) {
    return list.Pin_Working_Bitmap(list.Picture_Key_To_Index(key)).get();
  }
  // Gives the record a working bitmap read at the reduction, as a pick would have.
  void Use_Thumbnail_Divisor(std::int32_t key, std::int32_t divisor) {
    Rec(key).Thumbnail_Scale_Divisor = divisor;
    list.Replace_Working_Bitmap(list.Picture_Key_To_Index(key), form.Return_Picture(key, 0, divisor));
  }
  // Every call gives back what it made: only the records' working bitmaps stay alive.
  void TearDown() override {
    std::int32_t working = 0;
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
      working += list.Working_Bitmaps.Holds(list.Picture_Records[i].Picture_Key);
    }
    EXPECT_EQ(Get_Bitmap_Count() - working, start_count) << "bitmaps left alive";
  }

  std::string folder;
  Recording_Host host;
  Picture_List list;
  Picture_Interface form;
  std::int32_t start_count = Get_Bitmap_Count();
};

TEST_F(PictureAdjusted, WithoutItemsOrPreparedScriptItIsTheTurnedAndFlippedFile) {
  const std::int32_t key = Add("plain.tif", 64, 48);
  Rec(key).Picture_Flip = 1;
  struct Row { std::int32_t delta, divisor; };
  for (const Row row : {Row{0, 1}, Row{90, 2}, Row{-90, 4}, Row{180, 3}}) {
    SCOPED_TRACE(row.delta);
    const std::int32_t before = Get_Bitmap_Count();
    {
      Owned adjusted(form.Return_Picture_Adjusted(key, row.delta, row.divisor));
      Owned plain(form.Return_Picture(key, row.delta, row.divisor));
      ASSERT_NE(adjusted.get(), nullptr);
      EXPECT_EQ(Size(adjusted.get()), Size(plain.get()));
      EXPECT_TRUE(Same_Pixels(adjusted.get(), plain.get()));
    }
    EXPECT_EQ(Get_Bitmap_Count(), before);
  }
  const Pinned_Bitmap unchanged = form.Return_Thumbnail_Picture_Adjusted(key, 0);
  EXPECT_EQ(unchanged.get(), Working(key));
  EXPECT_FALSE(unchanged.is_copy());
}

TEST_F(PictureAdjusted, AnAbsentPictureOrAnUnreadableFileGivesNothing) {
  const std::int32_t key = Add("gone.tif", 64, 48);
  form.Set_Picture_All_Script_Items(key, "Crop(1,1,1,1)");
  EXPECT_EQ(form.Return_Picture_Adjusted(99, 0, 1), nullptr);
  EXPECT_EQ(form.Return_Thumbnail_Picture_Adjusted(99, 0).get(), nullptr);
  std::filesystem::remove(folder + "gone.tif");
  EXPECT_EQ(form.Return_Picture_Adjusted(key, 0, 1), nullptr);
  EXPECT_EQ(form.Return_Thumbnail_Picture_Adjusted(key, 90).get(), nullptr);
}

TEST_F(PictureAdjusted, CropMarginsFollowTheReductionInEachForm) {
  // 10 / 4 = 2.5 and 14 / 4 = 3.5: the nearest even whole numbers are 2 and 4; the working
  // bitmap's form drops the fraction, 2 and 3.
  const std::int32_t key = Add("crop.tif", 160, 120);
  form.Set_Picture_All_Script_Items(key, Build_Crop_Item(10, 0, 14, 0));
  Use_Thumbnail_Divisor(key, 4);
  {
    Owned adjusted(form.Return_Picture_Adjusted(key, 0, 4));
    Owned plain(form.Return_Picture(key, 0, 4));
    EXPECT_EQ(Size(adjusted.get()), std::make_pair(40 - 2 - 4, 30));
    EXPECT_TRUE(Same_Pixels(plain.get(), adjusted.get(), 2, 0));
  }
  const Pinned_Bitmap thumbnail = form.Return_Thumbnail_Picture_Adjusted(key, 0);
  EXPECT_TRUE(thumbnail.is_copy());
  EXPECT_EQ(Size(thumbnail.get()), std::make_pair(40 - 2 - 3, 30));
  EXPECT_TRUE(Same_Pixels(Working(key), thumbnail.get(), 2, 0));

  form.Set_Picture_All_Script_Items(key, Build_Crop_Item(10, 0, 10, 0));
  Owned even(form.Return_Picture_Adjusted(key, 0, 4));
  EXPECT_EQ(Size(even.get()), std::make_pair(40 - 2 - 2, 30));
  const Pinned_Bitmap thumbnail_even = form.Return_Thumbnail_Picture_Adjusted(key, 0);
  EXPECT_EQ(Size(thumbnail_even.get()), std::make_pair(40 - 2 - 2, 30));
}

TEST_F(PictureAdjusted, ACropThenAScaleEndsAtTheScaleItemsSizeEvenWhenReduced) {
  const std::int32_t key = Add("scale.tif", 160, 120);
  form.Set_Picture_All_Script_Items(
      key, Build_Crop_Item(10, 10, 10, 10) + ";" + Build_Scale_Item(50, 40, 1, 72, 72));
  for (const std::int32_t divisor : {1, 2}) {
    Owned adjusted(form.Return_Picture_Adjusted(key, 0, divisor));
    EXPECT_EQ(Size(adjusted.get()), std::make_pair(50, 40)) << divisor;
  }
}

TEST_F(PictureAdjusted, CropMarginsTurnWithAPictureRotatedByAQuarter) {
  // The left margin of the file lies at the bottom of the picture turned counter-clockwise.
  const std::int32_t key = Add("turned.tif", 400, 300);
  form.Set_Picture_All_Script_Items(key, Build_Crop_Item(100, 0, 0, 0));
  form.Rotate_Picture(key, 90);
  Owned plain(form.Return_Picture(key, 0, 2));
  ASSERT_EQ(Size(plain.get()), std::make_pair(150, 200));
  Owned adjusted(form.Return_Picture_Adjusted(key, 0, 2));
  EXPECT_EQ(Size(adjusted.get()), std::make_pair(150, 200 - 50));
  EXPECT_TRUE(Same_Pixels(plain.get(), adjusted.get(), 0, 0));
  // Asked for a further quarter turn, the margin lies on the right.
  Owned half(form.Return_Picture_Adjusted(key, 90, 2));
  EXPECT_EQ(Size(half.get()), std::make_pair(200 - 50, 150));
}

// A further turn asked by a caller (the print window's turned slots) turns the picture as the
// person sees it, cropped, flipped and turned: counter-clockwise for a positive angle whatever
// the flips, so a mirrored picture does not turn the other way on the page.
TEST_F(PictureAdjusted, AFurtherTurnTurnsThePictureAsShownWhateverTheFlips) {
  const std::int32_t key = Add("shown.tif", 64, 48);
  form.Set_Picture_All_Script_Items(key, Build_Crop_Item(4, 0, 12, 6));
  for (const std::int32_t flip : {0, 1, 2, 3}) {
    for (const std::int32_t rotate : {0, 90}) {
      Rec(key).Picture_Flip = flip;
      Rec(key).Picture_Rotate = rotate;
      Use_Thumbnail_Divisor(key, 1);
      Owned shown(form.Return_Picture_Adjusted(key, 0, 1));
      for (const std::int32_t delta : {90, 180, 270, -90}) {
        SCOPED_TRACE("flip " + std::to_string(flip) + ", turn " + std::to_string(rotate) +
                     ", further " + std::to_string(delta));
        const std::int32_t turn = Normalize_Rotation(delta);
        Owned expected(Create_Rectilinearly_Rotated_Bitmap(shown.get(), turn));
        Owned turned(form.Return_Picture_Adjusted(key, delta, 1));
        ASSERT_EQ(Size(turned.get()), Size(expected.get()));
        EXPECT_TRUE(Same_Pixels(turned.get(), expected.get()));
        Owned thumbnail_expected(Create_Rectilinearly_Rotated_Bitmap(Working(key),
                                                                     turn));
        const Pinned_Bitmap thumbnail = form.Return_Thumbnail_Picture(key, delta);
        EXPECT_TRUE(thumbnail.is_copy());
        ASSERT_EQ(Size(thumbnail.get()), Size(thumbnail_expected.get()));
        EXPECT_TRUE(Same_Pixels(thumbnail.get(), thumbnail_expected.get()));
      }
    }
  }
}

TEST_F(PictureAdjusted, SaturationAndValueScalesOutsideTheBoundsAreSkipped) {
  const std::int32_t key = Add("satval.tif", 64, 48);
  Owned plain(form.Return_Picture(key, 0, 1));
  struct Row { float saturation, value; bool applied; };
  for (const Row row : {Row{10.0f, 1.0f, false}, Row{9.9f, 1.0f, true}, Row{0.1f, 1.0f, true},
                        Row{0.09f, 1.0f, false}, Row{1.0f, 10.0f, false}, Row{1.0f, 9.9f, true}}) {
    SCOPED_TRACE(std::to_string(row.saturation) + " " + std::to_string(row.value));
    form.Set_Picture_All_Script_Items(key, Build_SatVal_Item(row.saturation, row.value));
    Owned adjusted(form.Return_Picture_Adjusted(key, 0, 1));
    EXPECT_EQ(!Same_Pixels(plain.get(), adjusted.get()), row.applied);
  }
}

TEST_F(PictureAdjusted, ItemsThatDoNotParseOrFailAreSkippedAndTheRestRun) {
  const std::int32_t key = Add("skip.tif", 64, 48);
  Owned plain(form.Return_Picture(key, 0, 1));
  // A crop larger than the picture fails, a ConOpt without a mode does not parse, an item of
  // no known type is dropped; the crop after them still runs.
  Rec(key).Script_Items = {Script_Item{}, Script_Item{Script_Item_Crop, "Crop(50,0,50,0)"},
                           Script_Item{Script_Item_ConOpt, "ConOpt(0.1)"},
                           Script_Item{0, "Whatever(1)"},
                           Script_Item{Script_Item_Crop, "Crop(4,0,0,0)"}};
  Rec(key).Script_Item_Count = 4;
  Owned adjusted(form.Return_Picture_Adjusted(key, 0, 1));
  EXPECT_EQ(Size(adjusted.get()), std::make_pair(60, 48));
  EXPECT_TRUE(Same_Pixels(plain.get(), adjusted.get(), 4, 0));
}

TEST_F(PictureAdjusted, TheWorkingBitmapFormKeepsTheRecordsBitmapWhenEveryItemFails) {
  const std::int32_t key = Add("thumb.tif", 64, 48);
  form.Set_Picture_All_Script_Items(
      key, Build_SatVal_Item(10.0f, 1.0f) + ";" + Build_Crop_Item(500, 500, 500, 500));
  const Pinned_Bitmap skipped = form.Return_Thumbnail_Picture_Adjusted(key, 0);
  EXPECT_EQ(skipped.get(), Working(key));
  EXPECT_FALSE(skipped.is_copy());
  // One applied item makes a new bitmap; the record's stays as it was.
  form.Set_Picture_All_Script_Items(key, Build_SatVal_Item(10.0f, 1.0f) + ";" +
                                             Build_ColBal_Item(0.5f, 1.0f, 1.0f) + ";" +
                                             Build_Crop_Item(500, 500, 500, 500));
  const testing::RGB corner = Pixel(Working(key), 0, 0);
  const Pinned_Bitmap adjusted = form.Return_Thumbnail_Picture_Adjusted(key, 0);
  EXPECT_TRUE(adjusted.is_copy());
  EXPECT_NE(adjusted.get(), Working(key));
  EXPECT_EQ(Pixel(Working(key), 0, 0), corner);
  EXPECT_LT(Pixel(adjusted.get(), 0, 0).red, corner.red);
}

TEST_F(PictureAdjusted, AChosenPreparedScriptServesPicturesWithoutItemsOfTheirOwn) {
  const std::int32_t key = Add("prepared.tif", 64, 48);
  list.Prepared_Scripts.resize(2);
  list.Prepared_Scripts[1].Name = "Trim";
  list.Prepared_Scripts[1].Script_Items = {Script_Item{}, {Script_Item_Crop, "Crop(4,4,4,4)"}};
  list.Prepared_Scripts[1].Script_Item_Count = 1;
  list.Prepared_Script_Count = 1;
  list.Prepared_Script_Index = 1;
  Owned prepared(form.Return_Picture_Adjusted(key, 0, 1));
  EXPECT_EQ(Size(prepared.get()), std::make_pair(56, 40));
  form.Set_Picture_All_Script_Items(key, "Crop(2,0,0,0)");
  Owned own(form.Return_Picture_Adjusted(key, 0, 1));
  EXPECT_EQ(Size(own.get()), std::make_pair(62, 48));
}

TEST_F(PictureAdjusted, TextIsDrawnAtTheReductionWhereTheFullSizeTextWouldBe) {
  struct Row { const char* what; std::string attributes; };
  const Row rows[] = {
      {"left-aligned, anchored at its top-left corner",
       "width='200' orgx='0.2' orgy='0.3' orgpx='0' orgpy='0' align='0' scalex='1'"},
      {"centred, anchored at its centre",
       "width='200' orgx='0.5' orgy='0.5' orgpx='0.5' orgpy='0.5' align='2' scalex='1'"},
  };
  std::int32_t n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::int32_t key = Add("text" + std::to_string(++n) + ".tif", 400, 300, true);
    form.Set_Picture_All_Script_Items(key, Build_Text_Item(Text_Element("Korvo", row.attributes)));
    Owned full(form.Return_Picture_Adjusted(key, 0, 1));
    Owned half(form.Return_Picture_Adjusted(key, 0, 2));
    ASSERT_EQ(Size(half.get()), std::make_pair(200, 150));
    const auto full_box = Ink_Box(full.get());
    const auto half_box = Ink_Box(half.get());
    ASSERT_GT(full_box[2], full_box[0]) << "no text drawn";
    for (int side = 0; side < 4; ++side) {
      EXPECT_NEAR(half_box[side], full_box[side] / 2, 2) << "side " << side;
    }
  }
}

TEST_F(PictureAdjusted, TextTurnsWithThePicture) {
  const std::int32_t key = Add("textturn.tif", 400, 300, true);
  form.Set_Picture_All_Script_Items(
      key, Build_Text_Item(Text_Element(
               "Korvo", "width='200' orgx='0.05' orgy='0.05' orgpx='0' orgpy='0' scalex='1'")));
  Owned upright(form.Return_Picture_Adjusted(key, 0, 1));
  const auto box = Ink_Box(upright.get());
  ASSERT_LT(box[3], 150) << "the text stands in the top half";
  // Turned counter-clockwise, the top-left corner of the file goes to the bottom-left, and the
  // text with it.
  Owned turned(form.Return_Picture_Adjusted(key, 90, 1));
  ASSERT_EQ(Size(turned.get()), std::make_pair(300, 400));
  const auto turned_box = Ink_Box(turned.get());
  EXPECT_LT(turned_box[2], 150);
  EXPECT_GT(turned_box[1], 200);
}

}  // namespace
}  // namespace korvo
