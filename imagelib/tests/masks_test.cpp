/*
 * Exercises selection masks that hold one byte per pixel, where bit 0 is the current selection and
 * the higher bits are its earlier states. The same bytes are reached in two ways: through
 * Mask_Buffer, which attaches to the caller's memory or allocates its own, and through the _CPP
 * functions, which take a raw pointer with a width and height. Most cases write a small mask by
 * hand, run one call and compare the whole buffer, so a stray write to a neighbouring element
 * shows up as well. The rest cover size limits, rotation and the conversion to a one-bit bitmap.
 */
#include "imagelib/masks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "imagelib/bitmap.h"
#include "imagelib/exports/pelorix.h"
#include "platform/core/bitmap.h"

namespace pelorix::masks_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Deletes the bitmap handle when the test ends, also when an ASSERT returns early. Copying is
// disabled because two owners would delete the same handle twice.
struct Owned {
  HBITMAP handle = nullptr;
  explicit Owned(HBITMAP h) : handle(h) {}
  ~Owned() {
    if (handle != nullptr) platform::DeleteObject(handle);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};

// A w x h mask whose element i holds the value i + 1 (so every element is distinct).
Bytes Numbered(int w, int h) {
  Bytes mask(static_cast<std::size_t>(w * h));
  // The byte counter wraps from 255 to 0, so a 16 x 16 mask holds each byte value once, ending in
  // 0, and a larger mask repeats the sequence.
  std::iota(mask.begin(), mask.end(), std::uint8_t{1});
  return mask;
}

// Invert and push shift a byte left, dropping bit 7; undo and redo rotate it, losing nothing.
// Inverting 0x81 shifts out the top bit to give 0x02, and the new bit 0 is the opposite of the old
// 1, so it stays 0. Pushing the same byte while keeping the current bit gives 0x02 + 1 = 0x03.
TEST(MaskHistory, SelectionChangesShiftAndUndoRotates) {
  enum Step { kInvert, kUndo, kRedo, kCycle0, kCycle2, kPushKeep, kPushClear };
  const struct {
    const char* name;
    Step step;
    std::uint8_t before, after;
  } cases[] = {
      {"invert_moves_the_selection_into_history", kInvert, 0x01, 0x02},
      {"invert_selects_an_unselected_pixel", kInvert, 0x00, 0x01},
      {"invert_loses_the_oldest_state", kInvert, 0x81, 0x02},
      {"undo_brings_back_the_previous_state", kUndo, 0x02, 0x01},
      {"undo_moves_the_current_state_to_the_oldest", kUndo, 0x01, 0x80},
      {"redo_brings_back_the_oldest_state", kRedo, 0x80, 0x01},
      {"direction_0_changes_nothing", kCycle0, 0x5A, 0x5A},
      {"direction_2_changes_nothing", kCycle2, 0x5A, 0x5A},
      {"push_keeping_the_current_bit", kPushKeep, 0x81, 0x03},
      {"push_clearing_the_current_bit", kPushClear, 0x81, 0x02},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two equal bytes make the comparison fail if a call stops after the first element.
    Bytes bytes{c.before, c.before};
    switch (c.step) {
      case kInvert: Invert_Mask_CPP(bytes.data(), 2, 1); break;
      case kUndo: Cycle_Flag_Mask_State_CPP(bytes.data(), 1, 2, -1); break;
      case kRedo: Cycle_Flag_Mask_State_CPP(bytes.data(), 1, 2, 1); break;
      case kCycle0: Cycle_Flag_Mask_State_CPP(bytes.data(), 2, 1, 0); break;
      case kCycle2: Cycle_Flag_Mask_State_CPP(bytes.data(), 2, 1, 2); break;
      case kPushKeep:
      case kPushClear: {
        Mask_Buffer mask;
        // The buffer works directly on the attached bytes, which is why the comparison after the
        // switch sees the push.
        ASSERT_TRUE(mask.Attach(bytes, 2, 1));
        mask.Push_History(c.step == kPushKeep);
        break;
      }
    }
    EXPECT_EQ(bytes, (Bytes{c.after, c.after}));
  }
}

TEST(MaskHistory, EightStepsEitherWayRestoreEveryByte) {
  Bytes all(256);
  std::iota(all.begin(), all.end(), std::uint8_t{0});
  for (const int direction : {-1, 1}) {
    Bytes bytes = all;
    for (int i = 0; i < 8; ++i) {
      Cycle_Flag_Mask_State_CPP(bytes.data(), 16, 16, direction);
      // Only the eighth step may restore the mask. A byte such as 0x01 needs all eight rotations
      // to come back, so an earlier match would mean that the step is wider than one bit.
      if (i < 7) {
        EXPECT_NE(bytes, all) << "step " << i;
      }
    }
    EXPECT_EQ(bytes, all) << "direction " << direction;
  }
}

TEST(MaskHistory, UndoThenRedoReturnsToTheState) {
  // 256 elements cover every byte value, so the round trip is checked for each possible history.
  Bytes bytes = Numbered(16, 16);
  const Bytes before = bytes;
  Cycle_Flag_Mask_State_CPP(bytes.data(), 16, 16, -1);
  Cycle_Flag_Mask_State_CPP(bytes.data(), 16, 16, 1);
  EXPECT_EQ(bytes, before);
}

// The expected fields are, in order: whether the push keeps the current bit, whether the action is
// confined to the existing selection, and what happens to bit 0. Code 1 alone clears the bit
// first, which is how a new selection replaces the old one. Unknown codes still decode to a
// keeping push, with no action.
TEST(FlagMaskOperation, CodesDecodeIntoPushReachAndAction) {
  const struct {
    const char* name;
    std::int32_t code;
    Flag_Operation expected;
  } cases[] = {
      {"new_selection_clears_the_current_bit", 1, {false, false, Mask_Action::set}},
      {"add", 2, {true, false, Mask_Action::set}},
      {"subtract", 3, {true, false, Mask_Action::clear}},
      {"subtract_within_the_selection", 4, {true, true, Mask_Action::clear}},
      {"toggle", 5, {true, false, Mask_Action::toggle}},
      {"zero_changes_nothing", 0, {true, false, Mask_Action::none}},
      {"six_changes_nothing", 6, {true, false, Mask_Action::none}},
      {"negative_changes_nothing", -1, {true, false, Mask_Action::none}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode_Flag_Mask_Operation(c.code), c.expected);
  }
}

TEST(MaskBuffer, SpansActOnBitZeroInsideTheMaskOnly) {
  Bytes bytes(8, 0xF0);
  Mask_Buffer mask;
  ASSERT_TRUE(mask.Attach(bytes, 4, 2));
  // Both ends of a span are included and cut to the mask: -5 to 1 on row 1 touches elements 4 and
  // 5, and 3 to 100 on row 0 touches element 3 alone.
  mask.Apply_Span(-5, 1, 1, Mask_Action::set);
  mask.Apply_Span(3, 100, 0, Mask_Action::toggle);
  mask.Apply_Span(2, 1, 0, Mask_Action::set);    // empty: x2 < x1
  mask.Apply_Span(0, 3, 2, Mask_Action::set);    // row below the mask
  mask.Apply_Span(0, 3, -1, Mask_Action::set);   // row above the mask
  EXPECT_EQ(bytes, (Bytes{0xF0, 0xF0, 0xF0, 0xF1, 0xF1, 0xF1, 0xF0, 0xF0}));
  // Clearing row 1 turns 0xF1 back into 0xF0: the history bits survive, and element 3 in row 0
  // stays selected.
  mask.Apply_Span(0, 3, 1, Mask_Action::clear);
  EXPECT_EQ(bytes, (Bytes{0xF0, 0xF0, 0xF0, 0xF1, 0xF0, 0xF0, 0xF0, 0xF0}));
}

TEST(MaskBuffer, FlagToValueKeepsOnlySelectedPixels) {
  Bytes bytes{0x00, 0x01, 0xFE, 0xFF};
  Mask_Buffer mask;
  ASSERT_TRUE(mask.Attach(bytes, 2, 2));
  // Bit 0 alone decides: 0xFE has a full history but is unselected and becomes 0, while 0x01 and
  // 0xFF become 200.
  mask.Flag_To_Value(200);
  EXPECT_EQ(bytes, (Bytes{0, 200, 0, 200}));
}

// The limit is 65536 x 65536 = 2^32 elements. A width of 2^32 with one row has that same count,
// yet is refused because the width itself must fit 32 bits; cut to 32 bits it would be 0 and pass
// as an empty mask.
TEST(MaskBuffer, SizesAreCheckedBeforeUse) {
  const struct {
    const char* name;
    std::int64_t width, height;
    bool accepted;
  } cases[] = {
      {"empty", 0, 5, true},
      {"one_pixel", 1, 1, true},
      {"negative_width", -1, 5, false},
      {"negative_height", 5, -1, false},
      {"exactly_the_section_limit", 65536, 65536, true},
      {"one_row_past_the_limit", 65536, 65537, false},
      {"width_past_32_bits", std::int64_t{1} << 32, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Mask_Elements(c.width, c.height).has_value(), c.accepted);
  }

  Bytes bytes(6);
  Mask_Buffer mask;
  // A 4 x 2 mask needs 8 bytes and the span has 6. The refused buffer reports no data and last
  // indices of -1, so a loop up to the last column or row runs zero times.
  EXPECT_FALSE(mask.Attach(bytes, 4, 2)) << "span shorter than the mask";
  EXPECT_EQ(mask.Data(), nullptr);
  EXPECT_EQ(mask.Last_Column(), -1);
  EXPECT_EQ(mask.Last_Row(), -1);
  EXPECT_TRUE(mask.Attach(bytes, 3, 2));
  EXPECT_FALSE(mask.Owns());
  EXPECT_EQ(mask.Last_Column(), 2);
  EXPECT_EQ(mask.Last_Row(), 1);

  Mask_Buffer owned;
  ASSERT_TRUE(owned.Allocate(5, 3));
  EXPECT_TRUE(owned.Owns());
  EXPECT_EQ(Bytes(owned.Data(), owned.Data() + 15), Bytes(15, 0));
  owned.Release();
  EXPECT_FALSE(owned.Owns());
  EXPECT_EQ(owned.Width(), 0);
  EXPECT_FALSE(owned.Allocate(-1, 3));
}

TEST(MaskExports, RefuseSizesThatWouldReachPastTheMask) {
  Bytes bytes(4, 0x01);
  Invert_Mask_CPP(bytes.data(), -2, 2);
  Invert_Mask_CPP(nullptr, 2, 2);
  // 70000 x 70000 is 4.9 billion elements, above the 2^32 limit, so the call returns before
  // touching the four bytes.
  Clear_Mask_CPP(bytes.data(), 70000, 70000);
  Cycle_Flag_Mask_State_CPP(bytes.data(), 2, -2, 1);
  EXPECT_EQ(bytes, Bytes(4, 0x01));
  // Rotation reports a refusal as 0 and an accepted call as -1.
  EXPECT_EQ(Rectilinearly_Rotate_Mask_CPP(bytes.data(), -2, 2, 90), 0);
  EXPECT_EQ(Create_Monochrome_Bitmap_From_Flag_Mask_CPP(nullptr, 2, 2), nullptr);
}

// Element index is y x 3 + x. Without the column check, (3, 0) would read element 3, the 0x01 that
// starts the next row, instead of giving 0.
TEST(MaskPointValue, WholeByteInsideAndZeroOutside) {
  Bytes bytes{0x00, 0x83, 0x02, 0x01, 0xFF, 0x10};
  const struct {
    const char* name;
    std::int32_t x, y;
    std::int32_t expected;
  } cases[] = {
      {"all_eight_bits", 1, 0, 0x83},
      {"last_element", 2, 1, 0x10},
      {"history_only", 2, 0, 0x02},
      {"left_of_the_mask", -1, 0, 0},
      {"at_the_width", 3, 0, 0},
      {"at_the_height", 0, 2, 0},
      {"above_the_mask", 0, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Get_Mask_Point_Value_CPP(c.x, c.y, bytes.data(), 3, 2), c.expected);
  }
  Mask_Buffer mask;
  ASSERT_TRUE(mask.Attach(bytes, 3, 2));
  // The inner function tells a point outside the mask from a byte that is 0; the exported one
  // returns 0 for both.
  EXPECT_EQ(Get_Mask_Point_Value(mask, 3, 0), std::nullopt);
  EXPECT_EQ(Get_Mask_Point_Value(mask, 0, 1), 0x01);
}

TEST(MaskClearAndCopy, WholeMasksAndOverlappingCopies) {
  // The seventh element lies just past the 3 x 2 mask and must keep its value.
  std::vector<std::uint16_t> effect(7, 0xABCD);
  Clear_Effect_Mask_CPP(effect.data(), 3, 2);
  EXPECT_EQ(effect, (std::vector<std::uint16_t>{0, 0, 0, 0, 0, 0, 0xABCD}))
      << "3 x 2 clears 12 bytes";

  Bytes bytes{1, 2, 3, 4, 5, 6, 7};
  Clear_Mask_CPP(bytes.data(), 3, 2);
  EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0, 0, 0, 7}));

  Bytes overlap{1, 2, 3, 4, 5, 6};
  // The target starts two bytes into the source. Copying forward byte by byte would reread bytes
  // already overwritten and give 1, 2, 1, 2, 1, 2.
  Copy_Mask_CPP(overlap.data(), overlap.data() + 2, 2, 2);
  EXPECT_EQ(overlap, (Bytes{1, 2, 1, 2, 3, 4}));
}

TEST(MaskRotation, QuarterAndHalfTurnsCounterClockwise) {
  // Rows (a, b, c) and (d, e, f).
  const Bytes abcdef{'a', 'b', 'c', 'd', 'e', 'f'};
  const struct {
    const char* name;
    std::int32_t angle;
    std::string expected;  // rows of the turned mask, top first
  } cases[] = {
      {"quarter_turn_gives_rows_cf_be_ad", 90, "cfbead"},
      {"three_quarter_turn_gives_rows_da_eb_fc", 270, "daebfc"},
      {"half_turn_gives_rows_fed_cba", 180, "fedcba"},
      {"other_angles_change_nothing", 45, "abcdef"},
      {"full_turn_changes_nothing", 360, "abcdef"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes mask = abcdef;
    // Angles that turn nothing also return -1, so the return value does not tell whether the mask
    // changed.
    EXPECT_EQ(Rectilinearly_Rotate_Mask_CPP(mask.data(), 3, 2, c.angle), -1);
    EXPECT_EQ(std::string(mask.begin(), mask.end()), c.expected);
  }
}

TEST(MaskRotation, TurnsOfLargeMasksComposeLikeTheAngles) {
  // Larger than one tile in both directions and not a multiple of it.
  const int w = 131, h = 70;
  const Bytes original = Numbered(w, h);
  Bytes once = original;
  ASSERT_EQ(Rectilinearly_Rotate_Mask_CPP(once.data(), w, h, 90), -1);
  // Element (x, y) went to (y, w - 1 - x) of the h-wide result.
  for (int y = 0; y < h; y += 13) {
    for (int x = 0; x < w; x += 7) {
      // The result is h wide, so its row w - 1 - x starts at (w - 1 - x) * h. Element (0, 0) lands
      // at 130 * 70 = 9100, the start of the last row.
      ASSERT_EQ(once[static_cast<std::size_t>((w - 1 - x) * h + y)], original[y * w + x]);
    }
  }
  Bytes back = once;
  // Width and height are swapped here because the first turn left a mask h wide and w high.
  ASSERT_EQ(Rectilinearly_Rotate_Mask_CPP(back.data(), h, w, 270), -1);
  EXPECT_EQ(back, original) << "270 undoes 90";

  Bytes twice = once;
  ASSERT_EQ(Rectilinearly_Rotate_Mask_CPP(twice.data(), h, w, 90), -1);
  Bytes half = original;
  ASSERT_EQ(Rectilinearly_Rotate_Mask_CPP(half.data(), w, h, 180), -1);
  EXPECT_EQ(twice, half) << "two quarter turns make a half turn";
}

TEST(MonochromeMask, SelectedPixelsAreBlackWithRowsBottomUp) {
  Bytes mask(20, 0);
  mask[0] = 0x01;   // row 0, x 0
  mask[9] = 0x03;   // row 0, x 9
  mask[12] = 0x02;  // row 1: history only, not selected
  mask[15] = 0xFF;  // row 1, x 5
  Owned bitmap(Create_Monochrome_Bitmap_From_Flag_Mask_CPP(mask.data(), 10, 2));
  ASSERT_NE(bitmap.handle, nullptr);
  const Bitmap_Object object(bitmap.handle);
  ASSERT_TRUE(object.Is_Bilevel());
  EXPECT_EQ(object.Width(), 10);
  EXPECT_EQ(object.Height(), 2);
  // Ten pixels need two bytes, and rows are padded to a multiple of four.
  ASSERT_EQ(object.Stride(), 4u);
  // Memory row 1 is the top picture row, because the rows are stored bottom up.
  const std::uint8_t* top = object.Memory_Row(1);
  const std::uint8_t* bottom = object.Memory_Row(0);
  // The leftmost pixel is the highest bit: x 0 gives 0x80, x 9 gives bit 6 of the second byte,
  // 0x40, and x 5 in the other row gives 0x04.
  EXPECT_EQ(Bytes(top, top + 4), (Bytes{0x80, 0x40, 0, 0}));
  EXPECT_EQ(Bytes(bottom, bottom + 4), (Bytes{0x04, 0x00, 0, 0}));
  EXPECT_EQ(object.Palette()[1].rgbRed, 0) << "1 is black";
  EXPECT_EQ(object.Palette()[0].rgbRed, 255) << "0 is white";

  // An empty mask yields a null handle, not an empty bitmap.
  EXPECT_EQ(Create_Monochrome_Bitmap_From_Flag_Mask_CPP(mask.data(), 0, 2), nullptr);
}

}  // namespace
}  // namespace pelorix::masks_test
