/*
 * Checks an undo and redo history of picture patches against real bitmaps. A rectangle inverted in
 * a copy of a small pattern stands for a stroke, and the pictures before and after it are recorded
 * as one step. Applying that step to a third bitmap must then give the expected picture pixel for
 * pixel. In the table tests each case has its own bitmaps and history, so no step carries over to
 * the next case.
 */
#include "picture_model/zan_patch.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/testing/picture_host.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/gdi/blit.h"

namespace korvo::zan_patch_test {
namespace {

using test::Bitmap_Pixel;
using test::Make_Pattern_Bitmap;

// The sides differ, so a quarter turn makes the picture 8 x 12 and a missing turn shows as a size
// mismatch.
constexpr int Picture_Width = 12;
constexpr int Picture_Height = 8;

// Owns counted bitmaps for one test and releases them at its end.
class Bitmaps {
public:
  ~Bitmaps() {
    for (platform::HBITMAP &b : owned_)
      Delete_Bitmap(b);
  }
  platform::HBITMAP Keep(platform::HBITMAP b) {
    owned_.push_back(b);
    return b;
  }
  // The pattern picture as a bitmap turned counter-clockwise by the angle.
  platform::HBITMAP Picture(int angle, int bits = 24) {
    return Turned(
        Keep(Make_Pattern_Bitmap(Picture_Width, Picture_Height, bits)), angle);
  }
  platform::HBITMAP Turned(platform::HBITMAP b, int angle) {
    // The remainder keeps the sign, so 360 is added before the second one: -90 gives 270, and 450
    // gives 90.
    angle = ((angle % 360) + 360) % 360;
    // Angle 0 still makes a copy, so inverting the result leaves the bitmap passed in unchanged.
    return Keep(angle == 0 ? Create_Bitmap_Copy(b)
                           : Create_Rectilinearly_Rotated_Bitmap(b, angle));
  }

private:
  std::vector<platform::HBITMAP> owned_;
};

// A stroke: the rectangle's pixels inverted.
void Invert(platform::HBITMAP bitmap, int left, int top, int width,
            int height) {
  const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ old = platform::SelectObject(dc, bitmap);
  // DSTINVERT flips every bit, so each pixel touched differs from before whatever its colour.
  platform::PatBlt(dc, left, top, width, height, platform::DSTINVERT);
  // GDI does not delete a bitmap that is still selected into a device context, so the old object
  // goes back first.
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
}

// The pixels that differ between two bitmaps of one size, as "x,y" texts.
std::vector<std::string> Differences(platform::HBITMAP a, platform::HBITMAP b) {
  std::int32_t aw = 0, ah = 0, bw = 0, bh = 0;
  Get_Bitmap_Dimensions(a, aw, ah);
  Get_Bitmap_Dimensions(b, bw, bh);
  // One entry is enough to fail a comparison with an empty list, and the loops below never read
  // past a smaller bitmap.
  if (aw != bw || ah != bh)
    return {"sizes differ"};
  std::vector<std::string> out;
  for (int y = 0; y < ah; ++y)
    for (int x = 0; x < aw; ++x)
      if (Bitmap_Pixel(a, x, y) != Bitmap_Pixel(b, x, y))
        out.push_back(std::to_string(x) + "," + std::to_string(y));
  return out;
}

// Records a 3 x 2 stroke at (1, 1) on an upright 24-bit picture. The rotation goes only into the
// record; the bitmaps are not turned by it.
void Stroke(zanPatch &patches, Bitmaps &bitmaps, int rotation = 0) {
  const platform::HBITMAP before = bitmaps.Picture(0);
  const platform::HBITMAP after = bitmaps.Picture(0);
  Invert(after, 1, 1, 3, 2);
  patches.New_Patch(before, after, rotation, Picture_Width, Picture_Height, 3,
                    1, 1, 3, 2);
}

TEST(PatchHistory, StepsIndexAndRecordsFollowStrokesUndoAndRedo) {
  // The index is the last step applied and the count the highest that can be redone; records is
  // the list's size, unused entries included.
  struct Case {
    std::string name;
    std::function<void(zanPatch &, Bitmaps &)> run;
    std::int32_t index;
    std::int32_t count;
    std::size_t records;
  };
  const auto strokes = [](int n) {
    return [n](zanPatch &p, Bitmaps &b) {
      for (int i = 0; i < n; ++i)
        Stroke(p, b);
    };
  };
  const std::vector<Case> cases = {
      {"a fresh history", [](zanPatch &, Bitmaps &) {}, 0, 0, 10},
      {"ten strokes fit the first records", strokes(10), 10, 10, 10},
      {"the eleventh stroke grows the records to twenty", strokes(11), 11, 11,
       20},
      {"a new stroke after two undos drops the step that could be redone",
       [&](zanPatch &p, Bitmaps &b) {
         // The index goes from 3 to 2 to 1. The new stroke becomes step 2 and sets the count to 2,
         // so the request for 3 is refused and the index stays 2.
         strokes(3)(p, b);
         p.Set_PatchIndex(2);
         p.Set_PatchIndex(1);
         Stroke(p, b);
         p.Set_PatchIndex(3); // the dropped step cannot be redone
       },
       2, 2, 10},
      {"undo to nothing and redo one",
       [&](zanPatch &p, Bitmaps &b) {
         strokes(2)(p, b);
         p.Set_PatchIndex(0);
         p.Set_PatchIndex(1);
       },
       1, 2, 10},
      {"an index below nothing is not stored",
       [&](zanPatch &p, Bitmaps &b) {
         strokes(2)(p, b);
         p.Set_PatchIndex(-1);
       },
       2, 2, 10},
      {"an index past the recorded steps is not stored",
       [&](zanPatch &p, Bitmaps &b) {
         // With two steps recorded, 3 is just past the count and 11 is past the ten allocated
         // records too; both leave the index at 1.
         strokes(2)(p, b);
         p.Set_PatchIndex(1);
         p.Set_PatchIndex(3);
         p.Set_PatchIndex(11);
       },
       1, 2, 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Bitmaps bitmaps;
    zanPatch patches;
    c.run(patches, bitmaps);
    EXPECT_EQ(patches.Return_PatchIndex(), c.index);
    EXPECT_EQ(patches.Return_PatchCount(), c.count);
    EXPECT_EQ(patches.Patches().size(), c.records);
  }
}

TEST(PatchHistory, SettingTheIndexAlwaysAnswersFalse) {
  Bitmaps bitmaps;
  zanPatch patches;
  Stroke(patches, bitmaps);
  // With one step recorded, 0 and 1 are stored while -1 and 2 are refused. The answer is the same,
  // so a caller has to read the index back to learn which happened.
  for (std::int32_t index : {0, 1, -1, 2})
    EXPECT_FALSE(patches.Set_PatchIndex(index)) << index;
}

TEST(PatchHistory, UndoAndRedoWriteTheStrokesPixelsBackAndForth) {
  Bitmaps bitmaps;
  zanPatch patches;
  const platform::HBITMAP original = bitmaps.Picture(0);
  const platform::HBITMAP stroked = bitmaps.Picture(0);
  Invert(stroked, 2, 3, 4, 2);
  // Starts in the stroked state as a bitmap of its own, so that the recorded pair stays untouched
  // for the comparisons.
  const platform::HBITMAP shown = bitmaps.Picture(0);
  Invert(shown, 2, 3, 4, 2);
  patches.New_Patch(original, stroked, 0, Picture_Width, Picture_Height, 3, 2,
                    3, 4, 2);

  EXPECT_TRUE(patches.Apply_Old_Patch(0, shown));
  EXPECT_EQ(Differences(shown, original), std::vector<std::string>{});
  EXPECT_TRUE(patches.Apply_New_Patch(0, shown));
  EXPECT_EQ(Differences(shown, stroked), std::vector<std::string>{});
}

TEST(PatchHistory, PatchesLandOnTheSamePicturePixelsAtAnyRotation) {
  struct Case {
    std::string name;
    int taken_at;
    int applied_at;
  };
  // The patch is turned by applied_at minus taken_at, brought into 0 to 359: 0 - 90 gives 270, 90
  // - 270 gives 180, and 270 - (-90) = 360 gives 0.
  const std::vector<Case> cases = {
      {"taken at 90, applied at 0 (turned by 270)", 90, 0},
      {"taken and applied at 90 (not turned)", 90, 90},
      {"taken at 0, applied at 90", 0, 90},
      {"taken at 270, applied at 90 (turned by 180)", 270, 90},
      {"taken at -90, applied at 270 (the same rotation)", -90, 270},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Bitmaps bitmaps;
    zanPatch patches;
    const platform::HBITMAP before = bitmaps.Picture(c.taken_at);
    const platform::HBITMAP after = bitmaps.Picture(c.taken_at);
    std::int32_t width = 0, height = 0;
    // Read from the bitmap because a picture taken at 90 or 270 is 8 wide and 12 high.
    Get_Bitmap_Dimensions(before, width, height);
    // Three by two at the source's top-left area: a turn that swapped the axes
    // would show.
    Invert(after, 1, 2, 3, 2);
    patches.New_Patch(before, after, c.taken_at, width, height, 3, 1, 2, 3, 2);

    const platform::HBITMAP destination = bitmaps.Picture(c.applied_at);
    EXPECT_TRUE(patches.Apply_New_Patch(c.applied_at, destination));
    // Built without the history: the stroked bitmap is turned upright, then to the target. From
    // 270 to 90 that is 90 and another 90.
    const platform::HBITMAP expected =
        bitmaps.Turned(bitmaps.Turned(after, 360 - c.taken_at), c.applied_at);
    EXPECT_EQ(Differences(destination, expected), std::vector<std::string>{});
  }
}

TEST(PatchHistory, RotationIsStoredWithinAFullTurn) {
  struct Case {
    std::string name;
    std::int32_t given;
    std::int32_t stored;
  };
  // Worked remainders: -450 leaves -90, stored as 270; -2147483648 leaves -128, stored as 232.
  const std::vector<Case> cases = {
      {"a quarter turn back", -90, 270},
      {"a full turn", 360, 0},
      {"more than a turn back", -450, 270},
      {"far past a turn", 3690, 90},
      {"the most negative value", std::numeric_limits<std::int32_t>::min(),
       232},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Bitmaps bitmaps;
    zanPatch patches;
    Stroke(patches, bitmaps, c.given);
    EXPECT_EQ(patches.Patches()[0].Rotation, c.stored);
  }
}

TEST(PatchHistory, ApplyingAStepThatWasNeverRecordedWritesNothing) {
  struct Case {
    std::string name;
    std::function<void(zanPatch &, Bitmaps &)> run;
  };
  const std::vector<Case> cases = {
      {"no step yet", [](zanPatch &, Bitmaps &) {}},
      {"every step undone",
       [](zanPatch &p, Bitmaps &b) {
         Stroke(p, b);
         p.Set_PatchIndex(0);
       }},
      {"an index set past the steps",
       [](zanPatch &p, Bitmaps &b) {
         Stroke(p, b);
         p.Set_PatchIndex(0);
         // The count is 1, so 5 is refused and the index stays 0.
         p.Set_PatchIndex(5);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Bitmaps bitmaps;
    zanPatch patches;
    c.run(patches, bitmaps);
    const platform::HBITMAP shown = bitmaps.Picture(0);
    // Inverted all over, so the stroke's old pixels, which are not inverted, would show if they
    // were pasted.
    Invert(shown, 0, 0, Picture_Width, Picture_Height);
    const platform::HBITMAP unchanged = bitmaps.Picture(0);
    Invert(unchanged, 0, 0, Picture_Width, Picture_Height);
    EXPECT_FALSE(patches.Apply_Old_Patch(0, shown));
    EXPECT_FALSE(patches.Apply_New_Patch(0, shown));
    EXPECT_EQ(Differences(shown, unchanged), std::vector<std::string>{});
  }
}

TEST(PatchHistory, RectanglesAreCutToTheBitmapAndEmptyOnesWriteNothing) {
  struct Case {
    std::string name;
    int left, top, width, height;
    int bits;
    int pix_bytes;
    bool writes;
  };
  // The first rectangle starts at (10, 5), so only 2 x 3 of its 6 x 7 pixels lie inside. The
  // second is recorded as 2 x 2 at (0, 0), from 5 - 3 and 4 - 2. The last claims one byte per
  // pixel for a 24-bit bitmap, so neither the copy nor the paste runs.
  const std::vector<Case> cases = {
      {"past the right and bottom edges", Picture_Width - 2, Picture_Height - 3,
       6, 7, 24, 3, true},
      {"before the left and top edges", -3, -2, 5, 4, 24, 3, true},
      {"a grey picture past the right edge", Picture_Width - 2, 1, 5, 3, 8, 1,
       true},
      {"no width", 2, 2, 0, 3, 24, 3, false},
      {"a negative height", 2, 2, 3, -4, 24, 3, false},
      {"a depth the bitmap does not have", 2, 2, 3, 3, 24, 1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Bitmaps bitmaps;
    zanPatch patches;
    const platform::HBITMAP original = bitmaps.Picture(0, c.bits);
    const platform::HBITMAP stroked = bitmaps.Picture(0, c.bits);
    Invert(stroked, c.left, c.top, c.width, c.height);
    patches.New_Patch(original, stroked, 0, Picture_Width, Picture_Height,
                      c.pix_bytes, c.left, c.top, c.width, c.height);
    EXPECT_EQ(patches.Return_PatchIndex(), 1);

    const platform::HBITMAP shown = bitmaps.Picture(0, c.bits);
    // True means that a current step exists, not that pixels were written, so the cases without
    // pixels expect it too.
    EXPECT_TRUE(patches.Apply_New_Patch(0, shown));
    EXPECT_EQ(Differences(shown, c.writes ? stroked : original),
              std::vector<std::string>{});
    EXPECT_TRUE(patches.Apply_Old_Patch(0, shown));
    EXPECT_EQ(Differences(shown, original), std::vector<std::string>{});
  }
}

TEST(PatchHistory, EndingTheHistoryLeavesTheCallersBitmapsAlive) {
  const std::int32_t start = Get_Bitmap_Count();
  {
    Bitmaps bitmaps;
    const platform::HBITMAP shown = bitmaps.Picture(0);
    {
      zanPatch patches;
      Stroke(patches, bitmaps);
      patches.Apply_Old_Patch(0, shown);
    }
    // The history has ended while the helper still owns the bitmap, so a handle deleted by the
    // history would be noticed here.
    EXPECT_TRUE(test::Bitmap_Alive(shown));
  }
  EXPECT_EQ(Get_Bitmap_Count(), start);
}

} // namespace
}  // namespace korvo::zan_patch_test
