/*
 * Checks the conversion between pixels and HIMETRIC units, and who deletes the GDI object behind a
 * picture. The ownership tests put a bitmap or icon handle into a picture, owning or borrowing,
 * then drop references or delete the handle and look at what is left. Live objects are counted for
 * the whole process, so a test compares counts taken before and after instead of expecting a fixed
 * number.
 */
#include "platform/core/picture.h"

#include <cstring>

#include <gtest/gtest.h>

#include "platform/core/bitmap.h"

namespace platform {
namespace {

// A null device context is enough here: 24-bit pixels carry their own colours, so no palette is
// needed. The caller must delete the bitmap or hand it to an owning picture.
HBITMAP make_section(LONG width, LONG height) {
  BITMAPINFO bmi{};
  bmi.bmiHeader = {40, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  return CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, nullptr);
}

// Icons are built by the drawing layer; this one has only a size.
class TestIcon : public Object {
 public:
  ObjectKind kind() const override { return ObjectKind::Icon; }
  // At 96 dpi this gives 32 * 2540 / 96 = 846.67, the 847 units the icon test expects.
  std::optional<PixelSize> pixel_size() const override { return PixelSize{32, 32}; }
};

// With no buffer GetObject copies nothing, so the result only tells whether the handle still names
// an object.
bool alive(HBITMAP h) { return GetObject(h, 0, nullptr) != 0; }

// An inch is 2540 units, so 1 pixel at 96 dpi gives 2540 / 96 = 26.46, rounded to 26. A result
// beyond 32 bits is clamped, and a dpi of 0 gives 0 instead of a division by zero.
TEST(PictureSize, HimetricRoundsHalfToEven) {
  const struct {
    const char* name;
    std::int64_t pixels;
    int dpi;
    std::int32_t himetric;
  } cases[] = {
      {"one pixel", 1, 96, 26},
      {"three pixels round down", 3, 96, 79},
      {"12 pixels: 317.5 goes to the even 318", 12, 96, 318},
      {"36 pixels: 952.5 goes to the even 952", 36, 96, 952},
      {"an inch", 96, 96, 2540},
      {"zero", 0, 96, 0},
      {"too large clamps", std::int64_t{1} << 40, 96, std::numeric_limits<std::int32_t>::max()},
      {"no resolution", 10, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pixels_to_himetric(c.pixels, c.dpi), c.himetric) << c.name;

  // At 127 dpi a pixel is exactly 20 units, so 30 units make 1.5 pixels. At 96 dpi no whole number
  // of units falls on a half, which is why the tie cases use 127.
  const struct {
    const char* name;
    std::int64_t himetric;
    int dpi;
    std::int32_t pixels;
  } back[] = {
      {"an inch", 2540, 96, 96},
      {"one pixel's worth", 26, 96, 1},
      {"under half a pixel", 13, 96, 0},
      {"0.5 goes to the even 0", 10, 127, 0},
      {"1.5 goes to the even 2", 30, 127, 2},
      {"2.5 goes to the even 2", 50, 127, 2},
      {"negative -1.5 goes to the even -2", -30, 127, -2},
  };
  for (const auto& c : back)
    EXPECT_EQ(himetric_to_pixels(c.himetric, c.dpi), c.pixels) << c.name;
}

TEST(PictureOwnership, OwningPictureDeletesItsBitmapWithTheLastReference) {
  const std::size_t before = live_objects(ObjectKind::Bitmap);
  const HBITMAP bm = make_section(12, 36);
  ASSERT_NE(bm, nullptr);
  std::shared_ptr<Picture> picture = OleCreatePictureIndirect({PICTYPE_BITMAP, bm, nullptr}, true);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Type(), PICTYPE_BITMAP);
  EXPECT_EQ(picture->Handle(), handle_value(bm));
  EXPECT_EQ(picture->bitmap(), bm);
  EXPECT_EQ(picture->icon(), nullptr);
  EXPECT_EQ(picture->Width(), 318);
  EXPECT_EQ(picture->Height(), 952);
  EXPECT_TRUE(picture->owns_handle());

  std::shared_ptr<Picture> shared = picture;
  picture.reset();
  EXPECT_TRUE(alive(bm)) << "a reference is left";
  shared.reset();
  EXPECT_FALSE(alive(bm));
  EXPECT_EQ(live_objects(ObjectKind::Bitmap), before);
}

TEST(PictureOwnership, BorrowingPictureLeavesTheBitmapAndNoticesItsDeletion) {
  const HBITMAP bm = make_section(4, 4);
  std::shared_ptr<Picture> picture = OleCreatePictureIndirect({PICTYPE_BITMAP, bm, nullptr}, false);
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->owns_handle());
  {
    // This picture dies at the closing brace, while the first one still borrows the same bitmap.
    auto other = OleCreatePictureIndirect({PICTYPE_BITMAP, bm, nullptr}, false);
  }
  EXPECT_TRUE(alive(bm)) << "releasing a borrowing picture deletes nothing";

  ASSERT_TRUE(DeleteObject(bm));
  // The picture must look the handle up again at each call; a stored value would still name the
  // deleted bitmap.
  EXPECT_EQ(picture->Handle(), 0u);
  EXPECT_EQ(picture->bitmap(), nullptr);
  EXPECT_EQ(picture->Type(), PICTYPE_BITMAP);
  EXPECT_EQ(picture->Width(), 106) << "the size stays as made";
}

TEST(PictureOwnership, IconPictureOwnsOrBorrowsTheIcon) {
  const std::size_t before = live_objects(ObjectKind::Icon);
  const HICON icon = add_object<HICON>(std::make_shared<TestIcon>());
  ASSERT_NE(icon, nullptr);

  auto borrowed = OleCreatePictureIndirect({PICTYPE_ICON, nullptr, icon}, false);
  auto owning = OleCreatePictureIndirect({PICTYPE_ICON, nullptr, icon}, true);
  ASSERT_TRUE(borrowed && owning);
  EXPECT_EQ(owning->Type(), PICTYPE_ICON);
  EXPECT_EQ(owning->icon(), icon);
  EXPECT_EQ(owning->bitmap(), nullptr);
  EXPECT_EQ(owning->Width(), 847);
  EXPECT_EQ(owning->Height(), 847);

  owning.reset();
  // The count was taken before the icon was added, so equality means the owning picture removed
  // it, although a borrower still exists.
  EXPECT_EQ(live_objects(ObjectKind::Icon), before);
  EXPECT_EQ(borrowed->Handle(), 0u);
}

TEST(PictureOwnership, NoPictureForAHandleThatCannotBeShown) {
  const HBITMAP deleted = make_section(2, 2);
  ASSERT_TRUE(DeleteObject(deleted));
  const HBITMAP bm = make_section(2, 2);
  // Counted after the first bitmap is gone, so only the live one matters below.
  const std::size_t bitmaps = live_objects(ObjectKind::Bitmap);
  const struct {
    const char* name;
    PICTDESC desc;
  } cases[] = {
      {"null bitmap", {PICTYPE_BITMAP, nullptr, nullptr}},
      {"deleted bitmap", {PICTYPE_BITMAP, deleted, nullptr}},
      {"bitmap handle given as an icon", {PICTYPE_ICON, nullptr,
                                          handle_from_value<HICON>(handle_value(bm))}},
      {"icon type without an icon", {PICTYPE_ICON, bm, nullptr}},
      {"metafile type", {2, bm, nullptr}},
  };
  for (const auto& c : cases) {
    // Ownership is asked for on purpose: a failed creation must not take the handle over, or the
    // caller's bitmap would vanish with it.
    EXPECT_EQ(OleCreatePictureIndirect(c.desc, true), nullptr) << c.name;
    EXPECT_EQ(live_objects(ObjectKind::Bitmap), bitmaps) << c.name << ": the handle stays";
  }
  EXPECT_TRUE(DeleteObject(bm));
}

TEST(PictureOwnership, EmptyPictureHasNoHandleAndNoSize) {
  const auto picture = OleCreatePictureIndirect({}, true);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Type(), PICTYPE_NONE);
  EXPECT_EQ(picture->Handle(), 0u);
  EXPECT_EQ(picture->Width(), 0);
  EXPECT_EQ(picture->Height(), 0);
}

}  // namespace
}  // namespace platform
