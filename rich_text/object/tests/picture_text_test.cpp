/*
 * Checks that stored text elements are drawn onto bitmaps, turned along with a picture, and turned
 * inside a list of script items. The drawing tests render into a White_Bitmap and then count inked
 * pixels, compare whole pixel buffers or compare the boxes around the ink. The turning tests read
 * the rewritten element back into a text object through Read_On, or compare it with the result of
 * a direct Rotate_Text_Objects_XML call. Expected values thus come largely from a second route
 * through the same code rather than from stored images.
 */
#include "rich_text/object/picture_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/zan_picture.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "platform/gdi/objects.h"
#include "rich_text/object/rich_edit.h"
#include "rich_text/object/testing/rich_edit_host.h"
#include "rich_text/text_style.h"

namespace korvo {
namespace {

using test::Element;

// A white 24-bit picture of the size whose pixels the test reads, rows from the top.
class White_Bitmap {
 public:
  White_Bitmap(int width, int height) : width_(width), height_(height) {
    platform::BITMAPINFO info{};
    // The negative height asks for rows from the top down, so row 0 of bits_ is the top row and y
    // needs no turning over.
    info.bmiHeader = platform::BITMAPINFOHEADER{40, width, -height, 1, 24, platform::BI_RGB,
                                                0, 0, 0, 0, 0};
    void* bits = nullptr;
    // Created through Count_New_Bitmap and released through Delete_Bitmap, because the tests
    // compare Get_Bitmap_Count around each drawing.
    handle_ = Count_New_Bitmap(
        platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits));
    bits_ = static_cast<std::uint8_t*>(bits);
    // Fills the padding at the row ends as well, so Pixels can compare whole buffers without
    // meeting unset bytes.
    std::memset(bits_, 255, static_cast<std::size_t>(Stride()) * height);
  }
  ~White_Bitmap() { Delete_Bitmap(handle_); }
  // A copy would delete the same handle a second time, so copying is ruled out; Reduced hands its
  // result over in a unique_ptr instead.
  White_Bitmap(const White_Bitmap&) = delete;
  White_Bitmap& operator=(const White_Bitmap&) = delete;

  platform::HBITMAP handle() const { return handle_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The darkest channel of the pixel, 0 to 255.
  int Darkest(int x, int y) const {
    const std::uint8_t* p = bits_ + static_cast<std::ptrdiff_t>(y) * Stride() + 3 * x;
    // Taking the darkest channel makes coloured ink count as ink, not just grey.
    return std::min({p[0], p[1], p[2]});
  }
  std::vector<std::uint8_t> Pixels() const {
    return {bits_, bits_ + static_cast<std::size_t>(Stride()) * height_};
  }
  // The average of each d x d block, as a reduced picture does it.
  std::unique_ptr<White_Bitmap> Reduced(int d) const {
    // Columns and rows left over after the division are dropped; the sizes used here, 512 x 384 by
    // 2, 4 and 8, divide evenly.
    auto reduced = std::make_unique<White_Bitmap>(width_ / d, height_ / d);
    for (int y = 0; y < reduced->height_; ++y) {
      for (int x = 0; x < reduced->width_; ++x) {
        for (int c = 0; c < 3; ++c) {
          int sum = 0;
          for (int dy = 0; dy < d; ++dy)
            for (int dx = 0; dx < d; ++dx)
              sum += bits_[static_cast<std::ptrdiff_t>(y * d + dy) * Stride() + 3 * (x * d + dx) + c];
          // The average is cut down to a whole number: one black pixel in a white 2 x 2 block
          // gives 765 / 4 = 191, which just passes as ink under the limit of 192.
          reduced->bits_[static_cast<std::ptrdiff_t>(y) * reduced->Stride() + 3 * x + c] =
              static_cast<std::uint8_t>(sum / (d * d));
        }
      }
    }
    return reduced;
  }
  // Pixels inked at least a quarter of the way to black in the rectangle.
  int Ink(int left, int top, int right, int bottom) const {
    int count = 0;
    // The rectangle is clipped to the picture, and its right and bottom edges are not included.
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y)
      for (int x = std::max(left, 0); x < std::min(right, width_); ++x) count += Darkest(x, y) < 192;
    return count;
  }
  // The box of the inked pixels; left > right when there are none.
  std::array<int, 4> Ink_Box() const {
    // Starts inside out, so the first inked pixel sets all four sides, and a blank 512 x 384
    // picture gives {512, 384, -1, -1}.
    std::array<int, 4> box{width_, height_, -1, -1};
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (Darkest(x, y) >= 192) continue;
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
      }
    }
    return box;
  }

 private:
  // Rows of a DIB are padded to a multiple of 4 bytes: 50 pixels need 150 bytes and take (150 + 3)
  // & ~3 = 152.
  int Stride() const { return (width_ * 3 + 3) & ~3; }
  int width_, height_;
  platform::HBITMAP handle_ = nullptr;
  // Points into the memory of the bitmap section, so it is valid only as long as handle_ is.
  std::uint8_t* bits_ = nullptr;
};

// Counts per kind rather than one sum, so a leaked font cannot be hidden by a pen released too
// often.
std::array<std::size_t, 6> Live_Objects() {
  using platform::ObjectKind;
  return {platform::live_objects(ObjectKind::Pen),    platform::live_objects(ObjectKind::Brush),
          platform::live_objects(ObjectKind::Region), platform::live_objects(ObjectKind::Font),
          platform::live_objects(ObjectKind::DC),     platform::live_objects(ObjectKind::Bitmap)};
}

// "Top" near the top of a 400 x 300 picture and "Low" near its bottom, 30 pixels high.
std::string Top() {
  return Element({{"Top", test::Plain_Style(30.0f)}}, "width='200' orgx='0.1' orgy='0.1' scalex='1'");
}
std::string Low() {
  // Anchored at 0.7 * 300 = row 210, and Top at row 30, so the two fall on either side of row 150,
  // where the test divides the picture.
  return Element({{"Low", test::Plain_Style(30.0f)}}, "width='200' orgx='0.1' orgy='0.7' scalex='1'");
}

class PictureTextTest : public platform::test::FormsTest {};

TEST_F(PictureTextTest, EveryWholeElementIsDrawnAndNothingElse) {
  std::string upper = Top();
  // The counts are the lengths of the tags: 10 characters for the opening name with its bracket
  // and 12 for the end tag.
  upper.replace(0, 10, "<PARAGRAPH");
  upper.replace(upper.size() - 12, 12, "</paragraph>");
  struct Row {
    const char* what;
    std::string xml;
    bool top, low;
  };
  const Row rows[] = {
      {"two elements back to back", Top() + Low(), true, true},
      {"names in any letter case", upper + Low(), true, true},
      {"text between elements is ignored", "junk <b>" + Top() + " more <i>junk</i> " + Low() + " end",
       true, true},
      {"an element without an end tag is not drawn", Top() + "<Paragraph width='200' orgx='0.1' "
       "orgy='0.7'>{\\rtf1 Low}", true, false},
      {"no element", "just text", false, false},
  };
  {
    // The first drawing makes the platform's stock objects, which live for the whole run.
    White_Bitmap first(400, 300);
    Render_Text_Objects_To_Bitmap(Top(), first.handle(), 1.0f);
  }
  std::vector<std::uint8_t> both;
  for (const Row& row : rows) {
    White_Bitmap bitmap(400, 300);
    // Taken after the row's own bitmap exists, so any difference afterwards comes from the drawing
    // alone.
    const std::int32_t bitmaps = Get_Bitmap_Count();
    const auto objects = Live_Objects();
    Render_Text_Objects_To_Bitmap(row.xml, bitmap.handle(), 1.0f);
    EXPECT_EQ(Get_Bitmap_Count(), bitmaps) << row.what;
    EXPECT_EQ(Live_Objects(), objects) << row.what;
    EXPECT_EQ(bitmap.Ink(0, 0, 400, 150) > 50, row.top) << row.what;
    EXPECT_EQ(bitmap.Ink(0, 150, 400, 300) > 50, row.low) << row.what;
    // The first row with both texts becomes the reference. Later ones must match it pixel for
    // pixel, which shows that letter case and surrounding text have no effect on the drawing.
    if (row.top && row.low) {
      if (both.empty()) both = bitmap.Pixels();
      EXPECT_EQ(bitmap.Pixels(), both) << row.what;
    }
  }
  const std::int32_t bitmaps = Get_Bitmap_Count();
  // Without a bitmap to draw on, the call must return and leave no bitmap behind.
  Render_Text_Objects_To_Bitmap(Top(), nullptr, 1.0f);
  EXPECT_EQ(Get_Bitmap_Count(), bitmaps);
}

// The anchor and escapement of the first element read onto a picture of the size.
struct Placed {
  float x, y;
  std::int32_t escape;
  std::int32_t cell;  // the first line's height
};

Placed Read_On(const std::string& xml, std::int32_t width, std::int32_t height) {
  auto picture = std::make_shared<zanPicture>();
  picture->set_ImageWidth(width);
  picture->set_ImageHeight(height);
  zanRichEdit text;
  // The picture has to be set before the XML, because set_XML multiplies the stored fractions by
  // the picture's size.
  text.set_Picture(picture);
  text.set_XML(xml);
  const Paragraph_Attributes& a = text.State().Attributes;
  // Takes the first line without a check, so the element passed in must contain text that gets
  // laid out.
  const Text_Line& line = text.State().Lines.front();
  return {a.orgx, a.orgy, a.escape, line.Ascent + line.Descent};
}

TEST_F(PictureTextTest, TurningKeepsTheTextOnThePictureContent) {
  // Anchored at (100, 200) on a 4000 x 3000 picture.
  const std::string xml =
      Element({{"Caption", test::Plain_Style(80.0f)}}, "width='900' orgx='0.025' orgy='0.0666667' scalex='1'");
  // The reference for the turns: 0.025 * 4000 = 100 and 0.0666667 * 3000 = 200.
  const Placed before = Read_On(xml, 4000, 3000);
  ASSERT_NEAR(before.x, 100, 0.01);
  ASSERT_NEAR(before.y, 200, 0.01);

  // A quarter turn swaps the sides. The new x is the old y, 200, and the new y is 4000 - 100 =
  // 3900. Escapement is in tenths of a degree, so -2700 is the same direction as 900.
  const Placed quarter = Read_On(Rotate_Text_Objects_XML(xml, 90, 4000, 3000, 3000, 4000), 3000, 4000);
  EXPECT_NEAR(quarter.x, 200, 0.05);
  EXPECT_NEAR(quarter.y, 3900, 0.05);
  EXPECT_EQ(quarter.escape, -2700);
  // The cell stays the same because text scales with the diagonal, which is 5000 for both 4000 x
  // 3000 and 3000 x 4000.
  EXPECT_EQ(quarter.cell, before.cell);

  struct Round_Trip {
    std::int32_t first, second;
    std::int32_t width_between, height_between;
  };
  // Each pair adds up to a full turn, so the text must come back to where it was. The half turn
  // keeps the picture's sides in between, and the turn by 270 swaps them.
  for (const Round_Trip& trip : {Round_Trip{180, 180, 4000, 3000}, Round_Trip{270, 90, 3000, 4000}}) {
    SCOPED_TRACE(trip.first);
    const std::string once =
        Rotate_Text_Objects_XML(xml, trip.first, 4000, 3000, trip.width_between, trip.height_between);
    const Placed back = Read_On(
        Rotate_Text_Objects_XML(once, trip.second, trip.width_between, trip.height_between, 4000, 3000),
        4000, 3000);
    EXPECT_NEAR(back.x, 100, 0.05);
    EXPECT_NEAR(back.y, 200, 0.05);
    // Compared after normalizing, as two turns may leave the angle a whole circle away from the
    // one it began with.
    EXPECT_EQ(Normalize_Escapement(back.escape), Normalize_Escapement(before.escape));
  }

  const std::string framed = "before " + xml + " between " + xml + " after";
  // For a turn by nothing, a full circle, a negative angle or one that is no quarter turn, the
  // text comes back whole, including what stands around the elements.
  for (const std::int32_t degrees : {0, 45, -90, 360}) {
    EXPECT_EQ(Rotate_Text_Objects_XML(framed, degrees, 4000, 3000, 3000, 4000), framed) << degrees;
  }
  // An actual turn returns just the elements, so the words before, between and after them must be
  // gone.
  const std::string turned = Rotate_Text_Objects_XML(framed, 90, 4000, 3000, 3000, 4000);
  EXPECT_EQ(turned.find("before"), std::string::npos);
  EXPECT_EQ(turned.find("between"), std::string::npos);
  EXPECT_EQ(turned.find("after"), std::string::npos);
  // Searching backwards from position 0 can match only at the very front, so this tests what the
  // text begins with.
  EXPECT_EQ(turned.rfind("<Paragraph", 0), 0u);
  std::string_view element;
  std::size_t next = 0;
  ASSERT_TRUE(Next_Paragraph_Element(turned, 0, element, next));
  // If one element is exactly half of the text, the second fills the rest and there is no room for
  // anything between them.
  EXPECT_EQ(element.size() * 2, turned.size()) << "two equal elements, nothing else";
}

TEST_F(PictureTextTest, TextItemsTurnWithThePictureAsItIsTurnedNow) {
  const std::string xml = Element("Note", "width='300' orgx='0.025' orgy='0.05' scalex='1'");
  // On a 4000 x 3000 picture shown turned by 90, the text stands on a 3000 x 4000 picture.
  std::string sideways = xml;
  // The first angle is how the picture stands now and the second is the turn to add. Already
  // turned by 90, it measures 3000 x 4000, and the added turn brings it back to 4000 x 3000.
  Rotate_Text_Item(4000, 3000, 90, 90, sideways);
  EXPECT_EQ(sideways, Rotate_Text_Objects_XML(xml, 90, 3000, 4000, 4000, 3000));
  std::string upright = xml;
  Rotate_Text_Item(4000, 3000, 0, 90, upright);
  EXPECT_EQ(upright, Rotate_Text_Objects_XML(xml, 90, 4000, 3000, 3000, 4000));
  std::string half = xml;
  // A current turn of 270 also swaps the sides, but adding 180 keeps them, so the size before and
  // after is 3000 x 4000.
  Rotate_Text_Item(4000, 3000, 270, 180, half);
  EXPECT_EQ(half, Rotate_Text_Objects_XML(xml, 180, 3000, 4000, 3000, 4000));

  // The list is used from index 1, so slot 0 stays at its default and six slots hold five items.
  Script_Item_List items(6);
  items[1] = {Script_Item_Text, Build_Text_Item(xml)};
  items[2] = {Script_Item_Text, Build_Text_Item("")};
  items[3] = {Script_Item_None + 1, "Kept(1)"};
  items[4] = {Script_Item_Text, "Text(unclosed"};
  items[5] = {Script_Item_Text, Build_Text_Item(xml)};
  const Script_Item_List before = items;
  // Stops the call before item 5, which holds the same text as item 1 and would be turned if the
  // count were ignored.
  std::int32_t count = 4;
  Rotate_Script_Text_Items(4000, 3000, 0, 90, items, count);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(items[1].Text, Build_Text_Item(upright));
  // Unchanged are the unused slot 0, the item with empty text, the one that is no text call, the
  // one without a closing bracket, and the one beyond the count.
  for (const int kept : {0, 2, 3, 4, 5}) EXPECT_EQ(items[kept], before[kept]) << kept;
}

TEST_F(PictureTextTest, TextDrawnAtAReductionLandsWhereTheFullSizeTextLands) {
  // Cells of 64 pixels on a 512 x 384 picture, wrapped onto two lines.
  struct Placement {
    const char* what;
    const char* attributes;
  };
  const Placement placements[] = {
      {"left, anchored top-left", "width='260' orgx='0.1' orgy='0.15' align='0'"},
      {"centred, anchored in the middle", "width='260' orgx='0.5' orgy='0.5' orgpx='0.5' orgpy='0.5' align='2'"},
      {"right, anchored bottom-right", "width='260' orgx='0.9' orgy='0.85' orgpx='1' orgpy='1' align='1'"},
      {"centred and turned", "width='260' orgx='0.5' orgy='0.5' orgpx='0.5' orgpy='0.5' align='2' escape='-300'"},
      {"right, turned, anchored top-left", "width='260' orgx='0.3' orgy='0.2' align='1' escape='-3300'"},
  };
  for (const Placement& p : placements) {
    const std::string xml =
        Element({{"Harbour at dusk", test::Plain_Style(64.0f)}}, std::string(p.attributes) + " scalex='1'");
    White_Bitmap full(512, 384);
    Render_Text_Objects_To_Bitmap(xml, full.handle(), 1.0f);
    const std::array<int, 4> drawn = full.Ink_Box();
    // Makes sure there is ink to compare: a blank drawing gives left 512 and right -1 and stops
    // the test here.
    ASSERT_LT(drawn[0], drawn[2]) << p.what;
    for (const int d : {2, 4, 8}) {
      SCOPED_TRACE(::testing::Message() << p.what << " at 1/" << d);
      // The expected box comes from shrinking the full-size drawing, while the other is drawn
      // straight onto a small bitmap with the divisor. At 1/8 that bitmap is 64 x 48 and the text
      // cells are about 8 pixels high.
      const std::array<int, 4> expected = full.Reduced(d)->Ink_Box();
      White_Bitmap reduced(512 / d, 384 / d);
      Render_Text_Objects_To_Bitmap(xml, reduced.handle(), static_cast<float>(d));
      const std::array<int, 4> got = reduced.Ink_Box();
      // Two pixels of play on each side, since small text is drawn afresh and its edges need not
      // fall exactly where averaged ones do.
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)], 2) << i;
    }
  }
}

TEST_F(PictureTextTest, ADivisorOfOneOrLessScalesNothing) {
  White_Bitmap once(200, 150);
  Render_Text_Objects_To_Bitmap(Element("Same", "width='150' orgx='0.1' orgy='0.2' align='2' scalex='1'"),
                                once.handle(), 1.0f);
  // These would enlarge the text, divide by zero or mirror it if they were used as they stand; the
  // pixels must equal those drawn with divisor 1.
  for (const float divisor : {0.5f, 0.0f, -4.0f}) {
    White_Bitmap again(200, 150);
    Render_Text_Objects_To_Bitmap(Element("Same", "width='150' orgx='0.1' orgy='0.2' align='2' scalex='1'"),
                                  again.handle(), divisor);
    EXPECT_EQ(again.Pixels(), once.Pixels()) << divisor;
  }
}

}  // namespace
}  // namespace korvo
