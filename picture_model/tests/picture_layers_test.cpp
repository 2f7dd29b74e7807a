/*
 * Drives zanPicture's layer list with small bitmaps and checks who deletes each one, when layers
 * share pixels, and how sizes follow bitmaps, rotation and failed calls. Most tests walk a table
 * of cases and build a fresh picture for each. The fixture notes the bitmap count before a test
 * starts, and the tests compare against it afterwards, so a picture has to end, usually by leaving
 * an inner scope, before a final count means anything. Pixels come from a pattern computed from
 * their coordinates, so a test can tell where a copied or turned pixel came from.
 */
#include "picture_model/zan_picture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/testing/picture_host.h"
#include "picture_ops/wrappers.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"

namespace korvo {
namespace {

using test::Bitmap_Alive;
using test::Bitmap_Pixel;
using test::Make_Pattern_Bitmap;
using test::Pattern_Color;

// Ids come in list order, so a comparison checks the place of a layer as well as its presence.
std::vector<std::int32_t> Layer_Ids(const zanPicture& picture) {
  std::vector<std::int32_t> ids;
  for (const Layer_Entry& layer : picture.Layers()) ids.push_back(layer.Layer_ID);
  return ids;
}

// Looks a layer up without creating it. A missing id marks the test as failed but lets it run on.
// The tests take the reference after the calls that add or delete layers, because it points into
// the picture's own list.
const Layer_Entry& Layer(const zanPicture& picture, std::int32_t id) {
  for (const Layer_Entry& layer : picture.Layers())
    if (layer.Layer_ID == id) return layer;
  // Static, because the function returns a reference and a local entry would be gone by the time
  // the caller reads it.
  static const Layer_Entry none{};
  ADD_FAILURE() << "no layer " << id;
  return none;
}

// Draws one pixel into a bitmap, as the painting functions draw into a layer's.
void Draw_Pixel(platform::HBITMAP bitmap, int x, int y, platform::COLORREF color) {
  const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ old = platform::SelectObject(dc, bitmap);
  // SelectObject gives null when the bitmap cannot be selected; nothing is drawn then, and just
  // the DC is cleaned up.
  if (old) {
    platform::SetPixel(dc, x, y, color);
    // The earlier object goes back before the DC is deleted, so the bitmap is free again to be
    // selected elsewhere or deleted.
    platform::SelectObject(dc, old);
  }
  platform::DeleteDC(dc);
}

// A picture as the editing view makes it from a file: the picture (-2), its original (-5) and
// its undo layer (-4) copied from it, the source remembered.
void Make_Picture_As_Read(zanPicture& picture, int width = 30, int height = 20) {
  const platform::HBITMAP read = Make_Pattern_Bitmap(width, height);
  // Set before the handle goes in, so the picture owns the bitmap and the two copies below can
  // share it. Copies of a bitmap the picture does not own get pixels of their own.
  picture.set_PictureOwnsHandles(true);
  picture.set_ImageHandle(-2, read);
  picture.Copy_Layer(-2, -5);
  picture.Copy_Layer(-2, -4);
  Picture_Source source;
  // The tests look just at whether a reader is present, so this one gives no bitmap; an empty
  // function would look like no source at all.
  source.Read = [](std::int32_t) -> platform::HBITMAP { return nullptr; };
  picture.Remember_Pixels_Source(source, read);
}

class PictureLayersTest : public platform::test::FormsTest {
 protected:
  // Taken while the fixture is constructed, which googletest does anew for each test, before the
  // body runs. A later count above it means a leaked bitmap, one below it a bitmap deleted that
  // was not the test's.
  std::int32_t start_count_ = Get_Bitmap_Count();
};

// Six ways of letting a bitmap go, each tried with and without ownership, twelve runs in all. An
// owned bitmap has to be gone right after the step; one that is not owned has to survive it.
TEST_F(PictureLayersTest, OwnedBitmapsAreDeletedAndOthersLeftToTheirOwner) {
  struct Case {
    std::string name;
    // Takes the unique_ptr itself rather than the picture, so that one case can end the object.
    std::function<void(std::unique_ptr<zanPicture>&)> let_go;
  };
  const std::vector<Case> cases = {
      {"replaced by another bitmap",
       [](auto& p) { p->Set_Layer(-3, Make_Pattern_Bitmap(4, 4), true, 0, 0, -1, -1, 0); }},
      {"cleared", [](auto& p) { p->Clear_Layer(-3); }},
      {"deleted", [](auto& p) { p->Delete_Layer(-3); }},
      {"deleted with every layer", [](auto& p) { p->Delete_All_Layers(); }},
      {"set to no bitmap through ImageHandle", [](auto& p) { p->set_ImageHandle(-3, nullptr); }},
      {"the object ends", [](auto& p) { p.reset(); }},
  };
  for (const Case& c : cases) {
    for (const bool owned : {true, false}) {
      SCOPED_TRACE(c.name + (owned ? ", owned" : ", not owned"));
      const platform::HBITMAP bitmap = Make_Pattern_Bitmap(10, 8);
      auto picture = std::make_unique<zanPicture>();
      picture->Set_Layer(-3, bitmap, owned, 0, 0, -1, -1, 0);
      c.let_go(picture);
      // Checked while the picture still exists in all cases but the last, so the deletion must
      // come from the step itself and not from the destructor.
      EXPECT_EQ(Bitmap_Alive(bitmap), !owned);
      // Frees what the step left behind, such as the 4 x 4 replacement bitmap. After the case that
      // already ended the object this does nothing.
      picture.reset();
      if (!owned) {
        platform::HBITMAP mine = bitmap;
        // The picture has left this bitmap alone, so the test, as its owner, deletes it; otherwise
        // the count below would be one too high.
        Delete_Bitmap(mine);
      }
      EXPECT_EQ(Get_Bitmap_Count(), start_count_);
    }
  }
}

// Replacing a layer's bitmap deletes an owned old one. When old and new are the same handle that
// would destroy the bitmap being set, so the handle must survive while the ownership flag of the
// second call takes over.
TEST_F(PictureLayersTest, SettingTheSameHandleAgainKeepsItAndTakesTheNewFlag) {
  for (const bool second_flag : {true, false}) {
    SCOPED_TRACE(second_flag ? "owned the second time" : "not owned the second time");
    const platform::HBITMAP bitmap = Make_Pattern_Bitmap(10, 8);
    {
      zanPicture picture;
      // The first flag is the opposite of the second, so a flag left over from this call would
      // show in the checks below.
      picture.Set_Layer(-4, bitmap, !second_flag, 0, 0, -1, -1, 0);
      picture.Set_Layer(-4, bitmap, second_flag, 0, 0, -1, -1, 0);
      EXPECT_TRUE(Bitmap_Alive(bitmap));
      EXPECT_EQ(picture.ImageHandle(-4), bitmap);
      EXPECT_EQ(Layer(picture, -4).Picture_Owns_Handle, second_flag);
    }
    // The picture has ended, and the second flag alone decided whether the bitmap went with it.
    EXPECT_EQ(Bitmap_Alive(bitmap), !second_flag);
    platform::HBITMAP mine = bitmap;
    if (!second_flag) Delete_Bitmap(mine);
    EXPECT_EQ(Get_Bitmap_Count(), start_count_);
  }
}

// A size of -1 is filled in from the bitmap, or from the picture if no bitmap is taken; other
// values, 0 included, are recorded as given. The depth comes from a bitmap that is taken (24 bits
// give 3 bytes, 8 give 1) and otherwise from the argument. A 32-bit bitmap is refused, so its case
// ends like the one without a bitmap: 64 x 48 at 3 bytes.
TEST_F(PictureLayersTest, SetLayerTakesItsSizeFromTheArgumentsTheBitmapOrThePicture) {
  struct Case {
    std::string name;
    int bitmap_bits;  // 0: no bitmap
    std::int32_t width, height, depth_argument;
    std::int32_t expected_width, expected_height, expected_depth;
    bool keeps_bitmap;
  };
  const std::vector<Case> cases = {
      {"colour bitmap, sizes -1", 24, -1, -1, 0, 40, 30, 3, true},
      {"grey bitmap, sizes -1", 8, -1, -1, 0, 40, 30, 1, true},
      {"bitmap, larger sizes recorded", 24, 100, 80, 0, 100, 80, 3, true},
      {"bitmap, size 0 recorded", 24, 0, 0, 0, 0, 0, 3, true},
      {"no bitmap, sizes -1", 0, -1, -1, 3, 64, 48, 3, false},
      {"no bitmap, sizes given", 0, 7, 5, 1, 7, 5, 1, false},
      {"32-bit bitmap", 32, -1, -1, 3, 64, 48, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanPicture picture;
    // The picture's 64 x 48 differs from the bitmap's 40 x 30, so the result shows which of them
    // filled in a -1. The setters work here because layer -2 has no bitmap yet.
    picture.set_ImageWidth(64);
    picture.set_ImageHeight(48);
    const platform::HBITMAP bitmap = c.bitmap_bits ? Make_Pattern_Bitmap(40, 30, c.bitmap_bits) : nullptr;
    picture.Set_Layer(-3, bitmap, true, 5, 6, c.width, c.height, c.depth_argument);
    const Layer_Entry& layer = Layer(picture, -3);
    EXPECT_EQ(layer.Width, c.expected_width);
    EXPECT_EQ(layer.Height, c.expected_height);
    EXPECT_EQ(layer.Bytes_Per_Pixel, c.expected_depth);
    // Set_Layer was given 5 and 6 as the position, yet the entry records 0 for both.
    EXPECT_EQ(layer.Left, 0);
    EXPECT_EQ(layer.Top, 0);
    EXPECT_EQ(layer.Image_Handle != nullptr, c.keeps_bitmap);
    // Every case passes true for ownership; an entry that holds no bitmap still must not claim to
    // own one.
    EXPECT_EQ(layer.Picture_Owns_Handle, c.keeps_bitmap);
    if (bitmap && !c.keeps_bitmap) {
      // A handle the layer cannot take stays the caller's.
      EXPECT_TRUE(Bitmap_Alive(bitmap));
      platform::HBITMAP mine = bitmap;
      Delete_Bitmap(mine);
    }
  }
  EXPECT_EQ(Get_Bitmap_Count(), start_count_);
}

// A depth other than 1 or 3, or a size that is not positive, makes Create_Layer return false and
// leave the layer exactly as it was. On success the old owned bitmap is deleted and a black one
// takes its place.
TEST_F(PictureLayersTest, CreateLayerMakesOwnedBlankBitmapsOfOneOrThreeBytes) {
  struct Case {
    std::string name;
    std::int32_t depth, width, height;
    bool made;
  };
  const std::vector<Case> cases = {
      {"grey", 1, 10, 6, true},       {"colour", 3, 10, 6, true},
      {"four bytes", 4, 10, 6, false}, {"two bytes", 2, 10, 6, false},
      {"width 0", 3, 0, 6, false},     {"height 0", 3, 10, 0, false},
      {"negative width", 3, -5, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanPicture picture;
    const platform::HBITMAP before = Make_Pattern_Bitmap(3, 3);
    // An existing 3 x 3 layer lets the refused cases prove that nothing was replaced, and the
    // accepted ones that the old bitmap is not leaked.
    picture.Set_Layer(-1, before, true, 0, 0, -1, -1, 0);
    EXPECT_EQ(picture.Create_Layer(-1, c.depth, 0, 0, c.width, c.height), c.made);
    const Layer_Entry& layer = Layer(picture, -1);
    if (c.made) {
      EXPECT_FALSE(Bitmap_Alive(before));
      EXPECT_TRUE(layer.Picture_Owns_Handle);
      EXPECT_EQ(layer.Bytes_Per_Pixel, c.depth);
      EXPECT_EQ(layer.Width, c.width);
      // Reads the last pixel, so the bitmap must really reach the full width and height, and must
      // start out black.
      EXPECT_EQ(Bitmap_Pixel(layer.Image_Handle, c.width - 1, c.height - 1), platform::RGB(0, 0, 0));
    } else {
      EXPECT_EQ(layer.Image_Handle, before);
      EXPECT_EQ(layer.Width, 3);
    }
  }
  EXPECT_EQ(Get_Bitmap_Count(), start_count_);
}

// A destination of the source's size and depth keeps its handle and receives the pixels. Any other
// destination loses its bitmap, which is deleted, but keeps its place in the list; a missing one
// is appended.
TEST_F(PictureLayersTest, CopyLayerReusesAMatchingDestinationAndReplacesAnyOther) {
  struct Case {
    std::string name;
    int dest_bits;  // 0: no destination layer
    int dest_width;
    bool reused;
  };
  const std::vector<Case> cases = {
      {"same size and depth", 24, 30, true},
      {"another depth", 8, 30, false},
      {"another size", 24, 31, false},
      {"no destination yet", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      zanPicture picture;
      picture.Set_Layer(-2, Make_Pattern_Bitmap(30, 20), true, 0, 0, -1, -1, 0);
      platform::HBITMAP old_dest = nullptr;
      if (c.dest_bits) {
        old_dest = Make_Pattern_Bitmap(c.dest_width, 20, c.dest_bits);
        // Blank it, so that the copy shows.
        picture.Set_Layer(-3, old_dest, true, 0, 0, -1, -1, 0);
        // A scratch layer of black pixels is copied over a 24-bit destination and then dropped.
        // Without this the destination would already hold the same pattern as the source, and a
        // copy that did nothing would pass.
        picture.Create_Layer(-9, 3, 0, 0, c.dest_width, 20);
        if (c.dest_bits == 24) {
          picture.Copy_Layer_Data(-9, 0, 0, c.dest_width, 20, -3, 0, 0);
        }
        picture.Delete_Layer(-9);
      }
      picture.Set_Layer(-1, nullptr, false, 0, 0, 5, 5, 3);  // a later layer keeps its place
      picture.Copy_Layer(-2, -3);
      const Layer_Entry& dest = Layer(picture, -3);
      // Without a destination old_dest is null, so this also proves that the new layer holds some
      // bitmap.
      EXPECT_EQ(dest.Image_Handle == old_dest, c.reused);
      if (old_dest && !c.reused) {
        EXPECT_FALSE(Bitmap_Alive(old_dest));
      }
      EXPECT_EQ(dest.Width, 30);
      EXPECT_EQ(dest.Bytes_Per_Pixel, 3);
      EXPECT_EQ(Bitmap_Pixel(dest.Image_Handle, 29, 19), Pattern_Color(29, 19));
      EXPECT_EQ(Bitmap_Pixel(dest.Image_Handle, 7, 3), Pattern_Color(7, 3));
      // Layer -1 was added after -3 where -3 existed, so replacing in place gives -2, -3, -1. With
      // no destination, -3 comes into being last and gives -2, -1, -3.
      const std::vector<std::int32_t> order =
          c.dest_bits ? std::vector<std::int32_t>{-2, -3, -1} : std::vector<std::int32_t>{-2, -1, -3};
      EXPECT_EQ(Layer_Ids(picture), order);
    }
    EXPECT_EQ(Get_Bitmap_Count(), start_count_);
  }
}

// A layer may record a larger size than its bitmap has, so copying by the recorded size alone
// would read or write past the pixels. Copies have to be cut to the real bitmaps at both ends.
TEST_F(PictureLayersTest, CopiesStayInsideBitmapsThatAreSmallerThanTheirLayers) {
  zanPicture picture;
  // The layer records 100 x 100 pixels of a 20 x 12 bitmap.
  picture.Set_Layer(-3, Make_Pattern_Bitmap(20, 12), true, 0, 0, 100, 100, 0);
  picture.Copy_Layer(-3, -4);
  const Layer_Entry& copy = Layer(picture, -4);
  EXPECT_EQ(copy.Width, 100);
  EXPECT_EQ(Bitmap_Pixel(copy.Image_Handle, 19, 11), Pattern_Color(19, 11));
  // The source bitmap ends at column 19, so column 20 of the copy has nothing to take and stays
  // black.
  EXPECT_EQ(Bitmap_Pixel(copy.Image_Handle, 20, 11), platform::RGB(0, 0, 0));
  // Back the other way, and at offsets reaching past both edges.
  picture.Copy_Layer_Data(-4, 0, 0, 100, 100, -3, 0, 0);
  picture.Copy_Layer_Data(-3, -5, -5, 40, 40, -4, 90, 95);
  // The 5 x 5 source at (2, 1) and the destination at (0, 0) overlap, so this also runs a copy
  // over pixels it is still reading from.
  picture.Copy_Layer_Data(-3, 2, 1, 5, 5, -3, 0, 0);  // within one layer
  EXPECT_EQ(Bitmap_Pixel(picture.ImageHandle(-3), 0, 0), Pattern_Color(2, 1));
  EXPECT_EQ(Bitmap_Pixel(copy.Image_Handle, 95, 99), Pattern_Color(0, 0));
}

// Id 7 has no layer. Copies from it must leave layer -2's pixels alone, and asking for its handle
// gives null without adding an entry, which the list of ids confirms afterwards.
TEST_F(PictureLayersTest, LayerMembersOfAnUnknownIdDoNothing) {
  zanPicture picture;
  picture.Set_Layer(-2, Make_Pattern_Bitmap(8, 8), true, 0, 0, -1, -1, 0);
  picture.Clear_Layer(7);
  picture.Delete_Layer(7);
  picture.Copy_Layer(7, -2);
  picture.Copy_Layer_Data(7, 0, 0, 8, 8, -2, 0, 0);
  EXPECT_FALSE(picture.Layer_Exists(7));
  EXPECT_EQ(picture.ImageHandle(7), nullptr);
  EXPECT_EQ(Layer_Ids(picture), std::vector<std::int32_t>{-2});
  EXPECT_EQ(Bitmap_Pixel(picture.ImageHandle(-2), 3, 3), Pattern_Color(3, 3));
}

// Deleting closes the gap without reordering, and an id made again goes to the end: -2, -3, -4
// becomes -2, -4 and then -2, -4, -3.
TEST_F(PictureLayersTest, DeletingKeepsTheOrderOfTheOtherLayers) {
  zanPicture picture;
  for (const std::int32_t id : {-2, -3, -4}) picture.Create_Layer(id, 3, 0, 0, 4, 4);
  picture.Delete_Layer(-3);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(Layer_Ids(picture), (std::vector<std::int32_t>{-2, -4}));
  picture.Create_Layer(-3, 3, 0, 0, 4, 4);
  EXPECT_EQ(Layer_Ids(picture), (std::vector<std::int32_t>{-2, -4, -3}));
  // The list is now -2, -4, -3, so these calls remove the first entry, then the last, then the one
  // that remains.
  picture.Delete_Layer(-2);
  picture.Delete_Layer(-3);
  picture.Delete_Layer(-4);
  EXPECT_EQ(picture.Layer_Count(), 0);
  EXPECT_FALSE(picture.Layer_Exists(-4));
}

// Id -6 is an alias resolved at each call, to layer -2 at first and to whatever set_DefaultLayer
// names later. Reading and setting both go through it, and no layer with the id -6 comes into
// being.
TEST_F(PictureLayersTest, LayerMinusSixStandsForTheDefaultLayer) {
  zanPicture picture;
  picture.set_ImageHandle(-2, Make_Pattern_Bitmap(8, 6));
  picture.Create_Layer(-1, 3, 0, 0, 8, 6);
  EXPECT_EQ(picture.ImageHandle(-6), picture.ImageHandle(-2));
  picture.set_DefaultLayer(-1);  // a preview is shown
  EXPECT_EQ(picture.ImageHandle(-6), picture.ImageHandle(-1));
  // At 3 x 2 it differs from layer -2's 8 x 6, so a picture size wrongly taken from the preview
  // would show.
  const platform::HBITMAP preview = Make_Pattern_Bitmap(3, 2);
  picture.set_ImageHandle(-6, preview);
  EXPECT_EQ(picture.ImageHandle(-1), preview);
  EXPECT_FALSE(picture.Layer_Exists(-6));
  // A preview layer leaves the picture's size alone.
  EXPECT_EQ(picture.ImageWidth(), 8);
}

// The size setters count as long as layer -2 has no bitmap. Once it takes one, the bitmap's size
// wins and later setter calls are ignored.
TEST_F(PictureLayersTest, ThePictureSizeFollowsLayerMinusTwosBitmap) {
  zanPicture picture;
  picture.set_ImageWidth(50);
  picture.set_ImageHeight(40);
  EXPECT_EQ(picture.ImageWidth(), 50);
  picture.set_ImageHandle(-2, Make_Pattern_Bitmap(30, 20));
  EXPECT_EQ(picture.ImageWidth(), 30);
  EXPECT_EQ(picture.ImageHeight(), 20);
  picture.set_ImageWidth(99);
  picture.set_ImageHeight(99);
  EXPECT_EQ(picture.ImageWidth(), 30);
  EXPECT_EQ(picture.ImageHeight(), 20);
  // The square root of 30 * 30 + 20 * 20 = 1300.
  EXPECT_FLOAT_EQ(picture.ImageDiagonalLength(), 36.055513f);
  // A bitmap that cannot be taken clears the layer and leaves the size.
  picture.set_ImageHandle(-2, nullptr);
  EXPECT_EQ(picture.ImageHandle(-2), nullptr);
  // The size outlives the bitmap: 30 is still the width of the one just cleared.
  EXPECT_EQ(picture.ImageWidth(), 30);
}

// The centre (100, 50) of a 400 x 300 picture turned by 90 becomes (50, 400 - 100) = (50, 300),
// which is what the event sees. Afterwards the centre is kept half a view, 90 by 45, away from the
// edges. The turned picture is 300 wide, so x must lie in 90..210 and 50 becomes 90. For 270 the
// centre is (300 - 50, 100), and 250 becomes 210. For 180 it already lies within the limits.
TEST_F(PictureLayersTest, RotationTurnsOwnedLayersAndTheCentreBeforeTheZoomIsCorrected) {
  struct Case {
    std::int32_t angle;
    float event_x, event_y;         // the centre the event sees
    std::int32_t after_x, after_y;  // after correction in a 180 x 90 view at ratio 1
    std::int32_t width, height;
  };
  const std::vector<Case> cases = {
      {90, 50, 300, 90, 300, 300, 400},
      {180, 300, 250, 300, 250, 400, 300},
      {270, 250, 100, 210, 100, 300, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    {
      zanPicture picture;
      picture.set_ImageHandle(-2, Make_Pattern_Bitmap(400, 300));
      picture.Set_Layer(-3, Make_Pattern_Bitmap(400, 300), true, 0, 0, -1, -1, 0);
      const platform::HBITMAP foreign = Make_Pattern_Bitmap(400, 300);
      picture.Set_Layer(-5, foreign, false, 0, 0, -1, -1, 0);
      // Switched off after layer -2 took its bitmap, so that bitmap is still owned and gets
      // turned. The flag itself must come out of Rotate as it went in.
      picture.set_PictureOwnsHandles(false);
      picture.Move(0, 0, 180, 90);
      picture.set_ZoomCenterX(100);
      picture.set_ZoomCenterY(50);
      // With a 180 x 90 view these values are inside the allowed range. If they had been corrected
      // already, the expected numbers in the table would not apply.
      ASSERT_EQ(picture.ZoomCenterX(), 100);
      ASSERT_EQ(picture.ZoomCenterY(), 50);
      std::string seen;
      picture.RotatingPicture.connect([&](std::int32_t angle, std::int32_t w, std::int32_t h) {
        // Records the sizes passed by the event next to the picture's own. The event reports the
        // old 400 x 300 while the picture already has its turned size, so it must come after the
        // bitmap of layer -2 was replaced.
        seen = std::to_string(angle) + " " + std::to_string(w) + " " + std::to_string(h) + " " +
               std::to_string(picture.ImageWidth()) + "x" + std::to_string(picture.ImageHeight());
        // (90, 45) is the middle of the 180 x 90 view, so these calls give the centre as the
        // handler finds it, turned but not yet corrected.
        EXPECT_FLOAT_EQ(picture.ImageX(90), c.event_x);
        EXPECT_FLOAT_EQ(picture.ImageY(45), c.event_y);
      });
      picture.Rotate(c.angle, 400, 300);
      EXPECT_EQ(seen, std::to_string(c.angle) + " 400 300 " + std::to_string(c.width) + "x" +
                          std::to_string(c.height));
      EXPECT_EQ(picture.ZoomCenterX(), c.after_x);
      EXPECT_EQ(picture.ZoomCenterY(), c.after_y);
      EXPECT_EQ(Layer(picture, -3).Width, c.width);
      EXPECT_TRUE(Layer(picture, -3).Picture_Owns_Handle);
      EXPECT_FALSE(picture.PictureOwnsHandles());
      // The layer that does not own its bitmap is left for its owner.
      EXPECT_EQ(picture.ImageHandle(-5), foreign);
      EXPECT_EQ(Layer(picture, -5).Width, 400);
      // A quarter turn counter-clockwise brings the top-right pixel to the top left.
      if (c.angle == 90) {
        EXPECT_EQ(Bitmap_Pixel(picture.ImageHandle(-2), 0, 0), Pattern_Color(399, 0));
      }
      picture.Delete_Layer(-5);
      EXPECT_TRUE(Bitmap_Alive(foreign));
      platform::HBITMAP mine = foreign;
      Delete_Bitmap(mine);
    }
    EXPECT_EQ(Get_Bitmap_Count(), start_count_);
  }
}

// When a turn fails, the layers stay in the list without bitmaps, rather than some being turned
// and others not. The owned bitmaps are deleted and the picture keeps its old size.
TEST_F(PictureLayersTest, ALayerTheLibraryCannotTurnIsCleared) {
  {
    zanPicture picture;
    picture.set_ImageHandle(-2, Make_Pattern_Bitmap(40, 30));
    picture.Set_Layer(-3, Make_Pattern_Bitmap(40, 30), true, 0, 0, -1, -1, 0);
    picture.Rotate(45, 40, 30);  // no quarter turn
    EXPECT_TRUE(picture.Layer_Exists(-2));
    EXPECT_EQ(picture.ImageHandle(-2), nullptr);
    EXPECT_EQ(picture.ImageHandle(-3), nullptr);
    EXPECT_EQ(picture.ImageWidth(), 40);
  }
  EXPECT_EQ(Get_Bitmap_Count(), start_count_);
}

// Copying an owned bitmap to a new layer adds a holder, not pixels. Read_Only_ImageHandle leaves
// the sharing alone; ImageHandle hands out something to draw into and therefore splits the layer
// off first. The bitmap counts follow each step.
TEST_F(PictureLayersTest, CopiesOfAnOwnedBitmapShareItUntilALayerIsDrawnInto) {
  {
    zanPicture picture;
    Make_Picture_As_Read(picture);
    const platform::HBITMAP read = picture.Read_Only_ImageHandle(-2);
    EXPECT_EQ(picture.Read_Only_ImageHandle(-5), read);
    EXPECT_EQ(picture.Read_Only_ImageHandle(-4), read);
    EXPECT_EQ(Get_Bitmap_Count(), start_count_ + 1);
    // Renewing a layer that already shares the pixels changes nothing.
    picture.Copy_Layer(-2, -4);
    EXPECT_EQ(picture.Read_Only_ImageHandle(-4), read);

    // The layer asked for a bitmap to draw into gets a copy of its own; the others keep theirs.
    const platform::HBITMAP drawn = picture.ImageHandle(-2);
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn, read);
    // Layer -2 is now the single holder of its bitmap, so asking again makes no further copy.
    EXPECT_EQ(picture.ImageHandle(-2), drawn);
    Draw_Pixel(drawn, 3, 4, test::Marker);
    EXPECT_EQ(Bitmap_Pixel(drawn, 3, 4), test::Marker);
    EXPECT_EQ(Bitmap_Pixel(drawn, 29, 19), Pattern_Color(29, 19));
    for (const std::int32_t layer : {-5, -4}) {
      EXPECT_EQ(picture.Read_Only_ImageHandle(layer), read) << layer;
      EXPECT_EQ(Bitmap_Pixel(read, 3, 4), Pattern_Color(3, 4)) << layer;
    }
    EXPECT_EQ(Get_Bitmap_Count(), start_count_ + 2);

    // Pixels copied into a layer that shares its bitmap land in a copy of its own too.
    picture.Copy_Layer_Data(-2, 3, 4, 1, 1, -4, 0, 0);
    // Pixel (3, 4) of layer -2 was the marker and went to (0, 0) of layer -4. Layer -4 shared its
    // bitmap with -5 until then, so three bitmaps exist now, one for each layer.
    EXPECT_EQ(Bitmap_Pixel(picture.Read_Only_ImageHandle(-4), 0, 0), test::Marker);
    EXPECT_EQ(Bitmap_Pixel(picture.Read_Only_ImageHandle(-5), 0, 0), Pattern_Color(0, 0));
    EXPECT_EQ(picture.Read_Only_ImageHandle(-5), read);

    // Each bitmap goes with the last layer that holds it.
    picture.Copy_Layer(-5, -1);
    picture.Delete_Layer(-5);
    // Layer -1 was just made a holder of the same bitmap, so it outlives layer -5 and goes when -1
    // is cleared. The bitmaps of -2 and -4 remain, hence the count of two.
    EXPECT_TRUE(Bitmap_Alive(read));
    picture.Clear_Layer(-1);
    EXPECT_FALSE(Bitmap_Alive(read));
    EXPECT_EQ(Get_Bitmap_Count(), start_count_ + 2);
  }
  EXPECT_EQ(Get_Bitmap_Count(), start_count_);
}

// The picture does not decide how long a bitmap it does not own lives, so a copy of such a layer
// must not depend on it and gets its own bitmap.
TEST_F(PictureLayersTest, CopiesOfABitmapTheHostKeepsAreCopiesOfTheirOwn) {
  const platform::HBITMAP hosts = Make_Pattern_Bitmap(30, 20);
  {
    zanPicture picture;
    picture.Set_Layer(-2, hosts, false, 0, 0, -1, -1, 0);
    picture.Copy_Layer(-2, -5);
    const platform::HBITMAP copy = picture.Read_Only_ImageHandle(-5);
    EXPECT_NE(copy, hosts);
    EXPECT_EQ(Bitmap_Pixel(copy, 29, 19), Pattern_Color(29, 19));
    // Drawing into the host's bitmap is drawing where the host gave it.
    EXPECT_EQ(picture.ImageHandle(-2), hosts);
  }
  EXPECT_TRUE(Bitmap_Alive(hosts));
  platform::HBITMAP mine = hosts;
  Delete_Bitmap(mine);
  EXPECT_EQ(Get_Bitmap_Count(), start_count_);
}

TEST_F(PictureLayersTest, LayersSharingABitmapShareItTurned) {
  {
    zanPicture picture;
    Make_Picture_As_Read(picture, 40, 30);
    picture.Rotate(90, 40, 30);
    const platform::HBITMAP turned = picture.Read_Only_ImageHandle(-2);
    EXPECT_EQ(picture.Read_Only_ImageHandle(-5), turned);
    EXPECT_EQ(picture.Read_Only_ImageHandle(-4), turned);
    EXPECT_EQ(Bitmap_Pixel(turned, 0, 0), Pattern_Color(39, 0));
    // One bitmap for all three layers: turning each layer separately would leave three and lose
    // the sharing.
    EXPECT_EQ(Get_Bitmap_Count(), start_count_ + 1);
  }
  EXPECT_EQ(Get_Bitmap_Count(), start_count_);
}

// The pixels may go as long as the source would give the same ones again. Asking for ImageHandle
// counts as a change even if nothing is drawn, since the picture cannot see what the caller does
// with the handle.
TEST_F(PictureLayersTest, PixelsAsReadAreLetGoOnlyWhileNoLayerWasChanged) {
  struct Case {
    std::string name;
    std::function<void(zanPicture&)> change;
    bool let_go;
  };
  const std::vector<Case> cases = {
      {"nothing done", [](zanPicture&) {}, true},
      {"the undo layer renewed from the unchanged picture",
       [](zanPicture& p) { p.Copy_Layer(-2, -4); }, true},
      {"a stroke's starting layer taken and dropped",
       [](zanPicture& p) {
         // Layer -3 just joins the holders of the bitmap and leaves again, so the pixels still are
         // the ones that were read.
         p.Copy_Layer(-2, -3);
         p.Delete_Layer(-3);
       },
       true},
      {"the picture drawn into", [](zanPicture& p) { p.ImageHandle(-2); }, false},
      {"the original drawn into", [](zanPicture& p) { p.ImageHandle(-5); }, false},
      {"pixels copied within the picture",
       [](zanPicture& p) { p.Copy_Layer_Data(-2, 1, 1, 2, 2, -2, 0, 0); }, false},
      {"the last layer holding them drawn into",
       [](zanPicture& p) {
         // With -5 and -4 gone, layer -2 holds the bitmap alone and need not be copied before
         // drawing. Layers -2 and -4 share a bitmap again at the end, so sharing by itself does
         // not prove that the pixels are unchanged.
         p.Delete_Layer(-5);
         p.Delete_Layer(-4);
         p.ImageHandle(-2);
         p.Copy_Layer(-2, -4);
       },
       false},
      {"turned", [](zanPicture& p) { p.Rotate(180, 30, 20); }, false},
      {"the original set by the host",
       [](zanPicture& p) { p.Set_Layer(-5, Make_Pattern_Bitmap(30, 20), true, 0, 0, -1, -1, 0); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      zanPicture picture;
      Make_Picture_As_Read(picture);
      c.change(picture);
      EXPECT_EQ(picture.Let_Go_Of_Pixels(), c.let_go);
      // The source is handed out just after a successful release; in the other cases its reader
      // comes back empty.
      const Picture_Source again = picture.Source_To_Read_Again();
      EXPECT_EQ(static_cast<bool>(again.Read), c.let_go);
      if (c.let_go) {
        for (const std::int32_t layer : {-2, -5, -4}) EXPECT_FALSE(picture.Layer_Exists(layer));
        // The picture is still alive here, so the call itself must have freed the bitmap. The size
        // checked next stays known without any pixels.
        EXPECT_EQ(Get_Bitmap_Count(), start_count_);
        EXPECT_EQ(picture.ImageWidth(), 30);
        // Handed over once; a picture read anew is remembered anew.
        EXPECT_FALSE(picture.Source_To_Read_Again().Read);
      } else {
        EXPECT_TRUE(picture.Layer_Exists(-2));
      }
    }
    EXPECT_EQ(Get_Bitmap_Count(), start_count_);
  }
  // A picture set by its host, and not read, keeps its pixels.
  zanPicture picture;
  picture.Set_Layer(-2, Make_Pattern_Bitmap(30, 20), true, 0, 0, -1, -1, 0);
  picture.Copy_Layer(-2, -5);
  EXPECT_FALSE(picture.Let_Go_Of_Pixels());
}

}  // namespace
}  // namespace korvo
