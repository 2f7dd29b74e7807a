/*
 * Checks how a picture list places, replaces, shares and releases bitmaps that it loads by
 * resource name. The fixture registers four small bitmaps once for the whole suite, and the tests
 * add them by name to a fresh list and read the slots back. A picture is recognised by its pixel
 * width alone, so the widths must stay distinct. The last test compares live bitmap counts before,
 * during and after a list's lifetime to show who owns the pictures.
 */
#include "controls/image_list.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "picture_ops/wrappers.h"
#include "platform/core/handles.h"
#include "platform/gdi/resources.h"
#include "platform/runtime/rt_error.h"

namespace korvo {
namespace {

namespace resources = platform::resources;

// Small bitmaps under made-up names; each name's width tells the pictures apart.
class ImageListTest : public ::testing::Test {
 protected:
  // The widths follow the order of the names: PLAIN 2, MARKED 3, LOCKED 4, FLAG 5. Every expected
  // width below depends on this order, so a new name belongs at the end.
  static void SetUpTestSuite() {
    int width = 2;
    for (const char* name : {"IDB_CELL_PLAIN", "IDB_CELL_MARKED", "IDB_CELL_LOCKED", "IDB_CELL_FLAG"}) {
      resources::DecodedImage image;
      image.width = width;
      image.height = 3;
      // Four bytes a pixel and three rows: the 2-pixel picture takes 2 * 3 * 4 = 24 bytes.
      image.bgra.assign(static_cast<std::size_t>(width) * 3 * 4, 0x80);
      ASSERT_TRUE(resources::add_image(resources::Kind::Bitmap, name, std::move(image)));
      ++width;
    }
  }

  // The width in pixels of the slot's picture, or nothing for an empty slot.
  static std::optional<int> Width_Of(const zanImage& list, std::int32_t slot) {
    // A slot outside the list raises an error here instead of giving nothing, so callers keep
    // below Count.
    const auto picture = list.zanImage_Return_Image(slot);
    if (!picture) return std::nullopt;
    return platform::himetric_to_pixels(picture->Width());
  }

  // Tests compare this with a count taken earlier, not with zero, since other bitmaps may be
  // alive.
  static std::size_t Live_Bitmaps() { return platform::live_objects(platform::ObjectKind::Bitmap); }
};

TEST_F(ImageListTest, AddingBeyondTheEndGrowsTheListWithEmptySlots) {
  zanImage list;
  EXPECT_EQ(list.Count(), 0);
  list.zanImage_Add_Image(5, "IDB_CELL_MARKED");
  EXPECT_EQ(list.Count(), 6);
  for (std::int32_t slot = 0; slot < 5; ++slot) EXPECT_EQ(Width_Of(list, slot), std::nullopt) << slot;
  EXPECT_EQ(Width_Of(list, 5), 3);
  const auto picture = list.zanImage_Return_Image(5);
  EXPECT_EQ(picture->Type(), platform::PICTYPE_BITMAP);
  EXPECT_TRUE(picture->owns_handle());
  EXPECT_EQ(list.zanImage_Return_Image(5), picture) << "shared, not copied";
}

// Slot 1 starts as an empty gap and slot 3 as a width of 2; both are filled in place, so Count
// stays one past the highest slot used.
TEST_F(ImageListTest, ReplacingASlotBelowCountKeepsCount) {
  zanImage list;
  list.zanImage_Add_Image(3, "IDB_CELL_PLAIN");
  list.zanImage_Add_Image(1, "IDB_CELL_LOCKED");
  list.zanImage_Add_Image(3, "IDB_CELL_FLAG");
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(Width_Of(list, 1), 4);
  EXPECT_EQ(Width_Of(list, 3), 5);
}

TEST_F(ImageListTest, GroupsFillConsecutiveSlotsFromTheOffset) {
  struct Case {
    const char* what;
    std::int16_t offset;
    std::int16_t group;
    const char *a, *b, *c;
    std::int16_t count;
    std::vector<std::optional<int>> widths;  // every slot, in order
  };
  // The first slot is (group - offset) * the number of names given. Two names at group 3 with
  // offset 1 start at (3 - 1) * 2 = 4 and fill slots 4 and 5, which makes Count 6.
  const Case cases[] = {
      {"A alone at group 1", 1, 1, "IDB_CELL_PLAIN", "", "", 1, {2}},
      {"three names at group 1", 1, 1, "IDB_CELL_PLAIN", "IDB_CELL_MARKED", "IDB_CELL_LOCKED", 3,
       {2, 3, 4}},
      {"three names at group 2", 1, 2, "IDB_CELL_PLAIN", "IDB_CELL_MARKED", "IDB_CELL_LOCKED", 6,
       {std::nullopt, std::nullopt, std::nullopt, 2, 3, 4}},
      {"two names at group 3", 1, 3, "IDB_CELL_FLAG", "IDB_CELL_PLAIN", "", 6,
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 5, 2}},
      {"groups numbered from 0", 0, 1, "IDB_CELL_LOCKED", "", "", 2, {std::nullopt, 4}},
  };
  for (const Case& c : cases) {
    zanImage list;
    // The offset has to be set before the group is added, because a later change does not move
    // pictures already placed.
    list.set_zanImage_Images_Offset(c.offset);
    list.zanImage_Add_Image_Group(c.group, c.a, c.b, c.c);
    // Stops the test on a wrong count, as reading a slot past the end would throw in the loop
    // below.
    ASSERT_EQ(list.Count(), c.count) << c.what;
    for (std::int32_t slot = 0; slot < c.count; ++slot) {
      EXPECT_EQ(Width_Of(list, slot), c.widths[slot]) << c.what << ", slot " << slot;
    }
  }
}

TEST_F(ImageListTest, OffsetAndModulusAreKeptWithoutTouchingTheSlots) {
  zanImage list;
  EXPECT_EQ(list.zanImage_Images_Offset(), 1);
  EXPECT_EQ(list.zanImage_Images_Modulus(), 3);
  list.zanImage_Add_Image_Group(2, "IDB_CELL_PLAIN", "", "");
  list.set_zanImage_Images_Offset(0);
  list.set_zanImage_Images_Modulus(2);
  EXPECT_EQ(list.zanImage_Images_Offset(), 0);
  EXPECT_EQ(list.zanImage_Images_Modulus(), 2);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(Width_Of(list, 1), 2);
}

TEST_F(ImageListTest, SlotsOutsideTheListRaiseSubscriptOutOfRange) {
  zanImage list;
  list.zanImage_Add_Image(2, "IDB_CELL_PLAIN");
  // Gives the runtime error's number, or 0 when the call succeeds.
  const auto error_of = [](auto&& f) -> int {
    try {
      f();
    } catch (const platform::rt::RuntimeError& e) {
      return e.Number;
    }
    return 0;
  };
  EXPECT_EQ(error_of([&] { list.zanImage_Return_Image(3); }), 9) << "a read at Count";
  EXPECT_EQ(error_of([&] { list.zanImage_Return_Image(-1); }), 9);
  EXPECT_EQ(error_of([&] { list.zanImage_Add_Image(-1, "IDB_CELL_PLAIN"); }), 9);
  // With the default offset of 1, group 0 works out to slot -1.
  EXPECT_EQ(error_of([&] { list.zanImage_Add_Image_Group(0, "IDB_CELL_PLAIN", "", ""); }), 9)
      << "a group below the offset";
  // Slot 32767 would need a Count of 32768, one more than a signed 16-bit number holds, hence
  // overflow (6) and not subscript out of range (9).
  EXPECT_EQ(error_of([&] { list.zanImage_Add_Image(32767, "IDB_CELL_PLAIN"); }), 6)
      << "past 32,767 slots";
  EXPECT_EQ(list.Count(), 3) << "a refused call changes nothing";
  EXPECT_EQ(error_of([&] { list.zanImage_Return_Image(2); }), 0);
}

TEST_F(ImageListTest, ANameThatNamesNoBitmapLeavesItsSlotEmpty) {
  zanImage list;
  list.zanImage_Add_Image(0, "IDB_CELL_PLAIN");
  list.zanImage_Add_Image(0, "IDB_NO_SUCH_CELL");
  // The unknown middle name still uses up its position: slot 1 stays empty and the third name
  // lands in slot 2, not in slot 1.
  list.zanImage_Add_Image_Group(1, "IDB_CELL_MARKED", "IDB_NO_SUCH_CELL", "IDB_CELL_FLAG");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(Width_Of(list, 0), 3);
  EXPECT_EQ(Width_Of(list, 1), std::nullopt);
  EXPECT_EQ(Width_Of(list, 2), 5);
}

TEST_F(ImageListTest, PicturesOwnTheirBitmapsAndFreeThemWithTheLastReference) {
  const std::size_t live_before = Live_Bitmaps();
  const std::int32_t counted_before = Get_Bitmap_Count();
  std::shared_ptr<platform::Picture> kept;
  platform::HBITMAP kept_bitmap = nullptr;
  {
    zanImage list;
    list.zanImage_Add_Image_Group(1, "IDB_CELL_PLAIN", "IDB_CELL_MARKED", "IDB_CELL_LOCKED");
    list.zanImage_Add_Image(4, "IDB_CELL_FLAG");
    list.zanImage_Add_Image(0, "IDB_CELL_FLAG");  // the replaced picture goes at once
    // Three from the group and one in slot 4 make four; replacing slot 0 adds one bitmap and frees
    // another.
    EXPECT_EQ(Live_Bitmaps(), live_before + 4);
    kept = list.zanImage_Return_Image(2);
    // The bare handle holds no reference, so it can be checked after the picture is gone without
    // keeping the bitmap alive.
    kept_bitmap = kept->bitmap();
  }
  EXPECT_EQ(Live_Bitmaps(), live_before + 1) << "a caller's picture outlives the list";
  EXPECT_EQ(platform::GetObjectType(kept_bitmap), platform::OBJ_BITMAP);
  kept.reset();
  EXPECT_EQ(Live_Bitmaps(), live_before);
  // GetObjectType gives 0 for a handle that no longer names an object, which shows that dropping
  // the last reference deleted this very bitmap.
  EXPECT_EQ(platform::GetObjectType(kept_bitmap), 0u);
  EXPECT_EQ(Get_Bitmap_Count(), counted_before) << "resource bitmaps are not counted";
}

}  // namespace
}  // namespace korvo
