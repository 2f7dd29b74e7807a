// The view's cursors built from the program's cursor resources: every name loads, the pointer
// and modifier merge as the masks say, mirroring turns the image and the hotspot, and the
// drawn I-beam has the bar, crossbars and angle asked for.
#include "edit_view/icon_utilities.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/cursor_resources.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/resources.h"

namespace korvo::test {
namespace {

namespace icons = Korvo_Icon_Utilities;
using platform::gdi::IconImage;

class CursorImages : public platform::test::FormsTest {
 protected:
  // The fixture is constructed anew for each test, so the resources are registered before the test
  // body loads its first cursor.
  CursorImages() { Register_Program_Resources(); }

  // A handle that is not found gives a default image, so a failed load shows up in the checks of
  // the image and not as a crash.
  static IconImage Image_Of(platform::HICON icon) {
    const auto found = platform::gdi::find_icon(icon);
    return found ? found->image() : IconImage{};
  }
  // Build_Composite_Cursor may return no picture, so a null pointer is turned into a default image
  // as well.
  static IconImage Image_Of(const std::shared_ptr<platform::Picture>& picture) {
    return picture ? Image_Of(picture->icon()) : IconImage{};
  }
  static IconImage Resource(std::string_view name) {
    const platform::HICON cursor = platform::LoadCursor(nullptr, name);
    // The image is copied before the cursor is destroyed; the handle is no longer valid after the
    // next line.
    IconImage image = Image_Of(cursor);
    platform::DestroyCursor(cursor);
    return image;
  }
};

// What one pixel of a cursor does: its mask bit and its image.
std::pair<int, std::uint32_t> Pixel_Of(const IconImage& image, int x, int y) {
  const std::size_t k = static_cast<std::size_t>(y) * image.width + x;
  // A monochrome cursor yields its XOR bit, a colour one its colour without the top byte. In a
  // monochrome cursor (0, 0) is black, (0, 1) white, (1, 0) leaves the screen as it is and (1, 1)
  // inverts it.
  return {image.and_mask[k], image.monochrome ? image.xor_mask[k] : image.color[k] & 0xFFFFFFu};
}

// A mask bit of 0 means that the cursor covers the screen at this pixel; with 1 the screen shows
// through, plain or inverted.
bool Opaque(const IconImage& image, int x, int y) { return Pixel_Of(image, x, y).first == 0; }

struct Pointer_Case {
  std::int32_t code;
  std::string name;
  int hot_x, hot_y;
  bool monochrome;
};

// The expected name, hotspot and colour kind for each pointer code. Only the zoom and sample
// pointers are in colour, so they follow the other branch of Pixel_Of.
const std::vector<Pointer_Case> Pointers = {
    {1, "IDC_POINTER_ZOOM", 10, 10, false},  {2, "IDC_POINTER_DRAW", 9, 9, true},
    {3, "IDC_POINTER_DRAW_INSIDE", 9, 9, true}, {4, "IDC_POINTER_SAMPLE", 7, 7, false},
    {5, "IDC_POINTER_WAND", 7, 7, true},     {6, "IDC_POINTER_WAND_INSIDE", 7, 7, true},
};

// Collects the names by trying the codes 0 to 30 and skipping those that have none. The trapezoid
// is added by hand; if a code in that range also gave it, the check for distinct names would fail.
std::vector<std::string> Modifier_Names() {
  std::vector<std::string> names;
  for (std::int32_t code = 0; code <= 30; ++code)
    if (!icons::Modifier_Resource(code).empty())
      names.emplace_back(icons::Modifier_Resource(code));
  names.emplace_back("IDC_MODIFIER_TRAPEZOID");
  return names;
}

TEST_F(CursorImages, EveryCursorNameLoadsAt32By32) {
  for (const Pointer_Case& p : Pointers) {
    EXPECT_EQ(icons::Pointer_Resource(p.code), p.name);
    const IconImage image = Resource(p.name);
    ASSERT_EQ(image.width, 32) << p.name;
    ASSERT_EQ(image.height, 32) << p.name;
    EXPECT_FALSE(image.is_icon) << p.name;
    EXPECT_EQ(image.monochrome, p.monochrome) << p.name;
    EXPECT_EQ(image.hotspot.x, p.hot_x) << p.name;
    EXPECT_EQ(image.hotspot.y, p.hot_y) << p.name;
    // The pair (1, 0) is a pixel that shows nothing, so this makes sure that the pointer draws
    // something at its own hotspot.
    EXPECT_NE(Pixel_Of(image, p.hot_x, p.hot_y), std::make_pair(1, 0u)) << p.name << " shows its tip";
  }
  const std::vector<std::string> modifiers = Modifier_Names();
  EXPECT_EQ(modifiers.size(), 24u);
  // A set drops duplicates, so its size equals the list's only if no two codes share a resource.
  EXPECT_EQ(std::set<std::string>(modifiers.begin(), modifiers.end()).size(), 24u);
  for (const std::string& name : modifiers) {
    const IconImage image = Resource(name);
    ASSERT_EQ(image.width, 32) << name;
    ASSERT_EQ(image.height, 32) << name;
    EXPECT_TRUE(image.monochrome) << name;
    int opaque = 0;
    // Each opaque pixel adds 1, as the bool converts to int. The check after the loop keeps a
    // blank image of the right size from passing.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) opaque += Opaque(image, x, y);
    EXPECT_GT(opaque, 8) << name << " shows something";
    // No modifier covers a pointer's tip or the pixels around it.
    for (const Pointer_Case& p : Pointers)
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          EXPECT_EQ(Pixel_Of(image, p.hot_x + dx, p.hot_y + dy), std::make_pair(1, 0u))
              << name << " over the tip of " << p.name;
  }
}

TEST_F(CursorImages, CodesWithoutAModifierGiveThePlainPointerUnmirrored) {
  const IconImage draw = Resource("IDC_POINTER_DRAW");
  // Neither code has a modifier. Both mirror flags are set to show that they are ignored then: the
  // hotspot stays at 9 and does not move to 24.
  for (std::int32_t modifier : {0, 8}) {
    const IconImage built = Image_Of(icons::Build_Composite_Cursor(2, modifier, true, true));
    EXPECT_EQ(built.and_mask, draw.and_mask) << modifier;
    EXPECT_EQ(built.xor_mask, draw.xor_mask) << modifier;
    EXPECT_EQ(built.hotspot.x, 9);
    EXPECT_EQ(built.hotspot.y, 9);
  }
  const IconImage stamp = Resource("IDC_MODIFIER_STAMP");
  // The codes 0 and 7 lie on either side of the pointers 1 to 6. With no pointer the modifier
  // stands alone, unmirrored in spite of the flag, and with its own hotspot (0, 0).
  for (std::int32_t pointer : {0, 7}) {
    const IconImage built = Image_Of(icons::Build_Composite_Cursor(pointer, 13, true, false));
    EXPECT_EQ(built.and_mask, stamp.and_mask) << pointer;
    EXPECT_EQ(built.xor_mask, stamp.xor_mask) << pointer;
    EXPECT_EQ(built.hotspot.x, 0);
    EXPECT_EQ(built.hotspot.y, 0);
  }
  // With neither a pointer nor a modifier there is nothing to show, and callers get a null picture
  // that they must check for.
  EXPECT_EQ(icons::Build_Composite_Cursor(0, 0, false, false), nullptr);
}

struct Merge_Case {
  std::string name;
  std::int32_t pointer, modifier;
  std::string pointer_name, modifier_name;
};

// CursorImages is not a parameterised fixture, so the parameter interface is added as a second
// base to give GetParam().
class CursorMerge : public CursorImages, public ::testing::WithParamInterface<Merge_Case> {};

TEST_P(CursorMerge, ModifierWinsWhereOpaqueAndPointerElsewhere) {
  const Merge_Case& c = GetParam();
  const IconImage pointer = Resource(c.pointer_name), modifier = Resource(c.modifier_name);
  // No mirroring is asked for, so all three images can be compared at the same coordinates.
  const IconImage merged = Image_Of(icons::Build_Composite_Cursor(c.pointer, c.modifier, false, false));
  ASSERT_EQ(merged.width, 32);
  EXPECT_EQ(merged.hotspot.x, pointer.hotspot.x);
  EXPECT_EQ(merged.hotspot.y, pointer.hotspot.y);
  // Counts the pixels decided by the modifier; without it the test would also pass if the modifier
  // were blank and the result just the pointer.
  int from_modifier = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The expected pixel comes whole, mask bit and image together, from one of the two sources;
      // they are never mixed within a pixel.
      const auto want = Opaque(modifier, x, y) ? Pixel_Of(modifier, x, y) : Pixel_Of(pointer, x, y);
      auto got = Pixel_Of(merged, x, y);
      // In a merged colour cursor the modifier's white is stored as 0xFFFFFF, while the modifier
      // itself holds an XOR bit of 1. It is brought back to 1 for the comparison; black is 0 in
      // both forms.
      if (!merged.monochrome && Opaque(modifier, x, y))
        got.second = got.second == 0xFFFFFFu ? 1u : got.second;  // a colour white is the XOR bit
      EXPECT_EQ(got, want) << c.name << " at " << x << "," << y;
      from_modifier += Opaque(modifier, x, y);
    }
  EXPECT_GT(from_modifier, 8);
  // As a display cursor the merged pixels show the modifier's black and white.
  const auto shown = platform::gdi::cursor_image(
      icons::Build_Composite_Cursor(c.pointer, c.modifier, false, false)->icon());
  ASSERT_TRUE(shown);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (Opaque(modifier, x, y)) {
        const std::uint32_t argb = shown->argb[static_cast<std::size_t>(y) * 32 + x];
        // Under a mask bit of 0 the XOR bit alone picks the colour, 1 for white and 0 for black.
        // The leading FF of both values means full opacity on the display.
        EXPECT_EQ(argb, Pixel_Of(modifier, x, y).second ? 0xFFFFFFFFu : 0xFF000000u)
            << c.name << " shows at " << x << "," << y;
      }
}

// The first two pointers are monochrome and the third is in colour, so both kinds of merged image
// are tested. The codes and the resource names of a case must match, since the names supply the
// expected pixels.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CursorMerge,
    ::testing::Values(
        Merge_Case{"draw_with_move", 2, 10, "IDC_POINTER_DRAW", "IDC_MODIFIER_MOVE"},
        Merge_Case{"wand_with_islands", 5, 14, "IDC_POINTER_WAND", "IDC_MODIFIER_ISLANDS"},
        Merge_Case{"colour_sample_with_stamp", 4, 13, "IDC_POINTER_SAMPLE", "IDC_MODIFIER_STAMP"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CursorImages, MirroringTurnsTheMergedImageAndTheHotspot) {
  // The unmirrored merge is the reference, so this test checks only the turning and relies on
  // CursorMerge for the merge itself.
  const IconImage plain = Image_Of(icons::Build_Composite_Cursor(2, 10, false, false));
  struct Case {
    bool left_right, top_bottom;
    int hot_x, hot_y;
  };
  // A hotspot coordinate turns to 33 less itself, so 9 becomes 24, while a pixel column x is
  // compared with column 31 - x. Each flag acts on its own axis only, as the first two cases show.
  for (const Case& m : {Case{true, false, 24, 9}, Case{false, true, 9, 24}, Case{true, true, 24, 24}}) {
    const IconImage mirrored = Image_Of(icons::Build_Composite_Cursor(2, 10, m.left_right, m.top_bottom));
    EXPECT_EQ(mirrored.hotspot.x, m.hot_x);
    EXPECT_EQ(mirrored.hotspot.y, m.hot_y);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(Pixel_Of(mirrored, x, y),
                  Pixel_Of(plain, m.left_right ? 31 - x : x, m.top_bottom ? 31 - y : y))
            << m.left_right << m.top_bottom << " at " << x << "," << y;
  }
}

TEST_F(CursorImages, MirroredHotspotStaysOnTheCursor) {
  // The stamp modifier's hotspot (0, 0) would mirror to 33: it is kept at the last pixel.
  const platform::HICON stamp = platform::LoadCursor(nullptr, "IDC_MODIFIER_STAMP");
  const platform::HICON point = platform::LoadCursor(nullptr, "IDC_MODIFIER_POINT");
  // The first argument is the modifier and the second the pointer whose hotspot is turned. The
  // stamp is therefore passed as the pointer, to get a hotspot of (0, 0).
  const platform::HICON merged = icons::Merge_Cursors(point, stamp, true, true);
  const IconImage image = Image_Of(merged);
  EXPECT_EQ(image.hotspot.x, 31);
  EXPECT_EQ(image.hotspot.y, 31);
  // These are bare handles owned by the test, unlike the pictures from Build_Composite_Cursor, so
  // they must be destroyed here once the image has been copied.
  for (platform::HICON c : {stamp, point, merged}) platform::DestroyCursor(c);
}

TEST_F(CursorImages, InvertingPixelsShowBlackWithAWhiteEdgeOnTheDisplay) {
  const auto draw = icons::Build_Composite_Cursor(2, 0, false, false);
  const IconImage image = Image_Of(draw);
  const auto shown = platform::gdi::cursor_image(draw->icon());
  ASSERT_TRUE(shown);
  int inverting = 0;
  // The outermost pixels are left out so that the neighbours one step away in each direction still
  // lie inside the 32 x 32 image.
  for (int y = 1; y < 31; ++y)
    for (int x = 1; x < 31; ++x) {
      // Only pixels with mask bit 1 and XOR bit 1 are of interest here, the ones that would invert
      // the screen.
      if (Pixel_Of(image, x, y) != std::make_pair(1, 1u)) continue;
      ++inverting;
      EXPECT_EQ(shown->argb[static_cast<std::size_t>(y) * 32 + x], 0xFF000000u) << x << "," << y;
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        // White is expected only on neighbours that would otherwise show nothing. A neighbour that
        // is opaque or inverting has a colour of its own and gets no edge.
        if (Pixel_Of(image, x + dx, y + dy) == std::make_pair(1, 0u)) {
          EXPECT_EQ(shown->argb[static_cast<std::size_t>(y + dy) * 32 + x + dx], 0xFFFFFFFFu);
        }
      }
    }
  // Makes sure that the pointer really has inverting pixels, as the checks in the loop would
  // otherwise never run.
  EXPECT_GT(inverting, 4);
}

TEST_F(CursorImages, MergeWithoutAModifierGivesThePointerAsItIs) {
  const platform::HICON draw = platform::LoadCursor(nullptr, "IDC_POINTER_DRAW");
  // Both mirror flags are set, yet without a modifier they have no effect: the masks match the
  // original and the hotspot stays at 9.
  const platform::HICON merged = icons::Merge_Cursors(nullptr, draw, true, true);
  const IconImage copy = Image_Of(merged), original = Image_Of(draw);
  EXPECT_EQ(copy.and_mask, original.and_mask);
  EXPECT_EQ(copy.xor_mask, original.xor_mask);
  EXPECT_EQ(copy.hotspot.x, 9);
  // The reverse does not hold: a modifier without a pointer gives no cursor here, whereas
  // Build_Composite_Cursor shows the modifier alone.
  EXPECT_EQ(icons::Merge_Cursors(draw, nullptr, false, false), nullptr);
  std::int32_t w = -1, h = -1;
  EXPECT_FALSE(icons::Get_Bitmap_Info(nullptr, w, h));
  platform::DestroyCursor(merged);
  platform::DestroyCursor(draw);
}

// The XOR pixels of an upright I-beam whose crossbars lie h rows above and below the centre;
// turned a quarter, x and y exchange.
std::set<std::pair<int, int>> IBeam_Pixels(int h, bool quarter_turn) {
  std::set<std::pair<int, int>> pixels;
  // The quarter turn is made by exchanging x and y for each pixel as it is added, so one
  // description of the shape serves both directions.
  const auto add = [&](int x, int y) { pixels.insert(quarter_turn ? std::pair{y, x} : std::pair{x, y}); };
  // The bar stops one row short of each crossbar: for h = 3 it fills rows 14 to 18 of column 16.
  for (int y = 16 - h + 1; y <= 16 + h - 1; ++y) add(16, y);
  // Each crossbar is three pixels on either side of column 16, which itself stays unlit in those
  // rows. For h = 3 they lie in rows 13 and 19 and bring the shape to 5 + 12 = 17 pixels.
  for (int x = 13; x <= 19; ++x)
    if (x != 16) {
      add(x, 16 - h);
      add(x, 16 + h);
    }
  return pixels;
}

TEST_F(CursorImages, IBeamHasItsBarLengthAndAngleAndInvertsTheScreen) {
  struct Case {
    std::int32_t length, escapement;
    int h;
    bool quarter;
  };
  // The lengths 15 and 7 give half, rounded down: 7 and 3. Length 3 shows the lower limit, as h is
  // 3 and not 1, and length 40 the upper one, 14 and not 20. The escapement is in tenths of a
  // degree, so 900 is a quarter turn and 3600 a full one that must look upright again.
  for (const Case& c : {Case{3, 0, 3, false}, Case{40, 0, 14, false}, Case{15, 900, 7, true},
                        Case{7, 3600, 3, false}}) {
    const IconImage beam = Image_Of(icons::Build_Direction_Cursor(c.escapement, c.length));
    ASSERT_EQ(beam.width, 32);
    ASSERT_TRUE(beam.monochrome);
    EXPECT_FALSE(beam.is_icon);
    EXPECT_EQ(beam.hotspot.x, 16);
    EXPECT_EQ(beam.hotspot.y, 16);
    std::set<std::pair<int, int>> lit;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const auto [mask, image] = Pixel_Of(beam, x, y);
        EXPECT_EQ(mask, 1);  // every pixel lets the screen through, inverted where lit
        if (image) lit.insert({x, y});
      }
    // Whole sets are compared, so a stray lit pixel fails the test as surely as a lacking one.
    EXPECT_EQ(lit, IBeam_Pixels(c.h, c.quarter)) << c.length << " at " << c.escapement;
  }
}

}  // namespace
}  // namespace korvo::test
