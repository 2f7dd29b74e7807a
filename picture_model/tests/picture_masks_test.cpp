/*
 * Checks the selection and the blocking mask of zanPicture: how the selecting calls change them,
 * how far back the history goes, and how both follow the picture's size and rotation. A selection
 * byte holds the present state in bit 0 and the one before it in bit 1, and CycleMask moves
 * between such states. Mask_Picture wraps a picture that is not shown, counts MaskChanged and
 * prints the selection as text, so whole selections compare as strings. The last test puts a
 * picture on a host form instead, to record the order of mask events and repaints.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/testing/picture_host.h"
#include "picture_model/zan_picture.h"

namespace korvo {
namespace {

using platform::HDC;

// Width and height differ, so a test notices when the two are mixed up in an index or after a
// turn.
constexpr int Picture_Width = 12;
constexpr int Picture_Height = 10;

// A picture of the fixture's size, unseen: the masks alone.
struct Mask_Picture {
  zanPicture picture;
  int events = 0;
  explicit Mask_Picture(int width = Picture_Width, int height = Picture_Height) {
    picture.set_ImageHandle(Image_Layer_ID, test::Make_Pattern_Bitmap(width, height));
    // Connected after the bitmap is set, so the counter starts with the test's own calls. The
    // handler holds this object's address, so a Mask_Picture has to stay where it was built.
    picture.MaskChanged.connect([this] { ++events; });
  }
  // The selection now, a row of '#' (selected) and '.' per picture row.
  std::string Selected() {
    std::string rows;
    for (int y = 0; y < picture.ImageHeight(); ++y) {
      for (int x = 0; x < picture.ImageWidth(); ++x) rows += picture.PointInSelection(x, y) ? '#' : '.';
      // The line end makes a row one character longer than the picture is wide: pixel (x, y)
      // stands at y * (width + 1) + x.
      rows += '\n';
    }
    return rows;
  }
  // Points are x, y pairs in one flat list, so the count passed on is half the number of values.
  void Shape(std::vector<std::int32_t> points, std::int32_t operation = 1) {
    picture.Select_Shape(points, static_cast<std::int32_t>(points.size() / 2), operation);
  }
  // A closed rectangle polygon around the pixels [left, right] x [top, bottom].
  void Rectangle(int left, int top, int right, int bottom, std::int32_t operation = 1) {
    // The first corner is repeated at the end because a polygon that is not closed selects
    // nothing. Edges belong to the selection: 2 to 5 in both directions gives 4 x 4 pixels.
    Shape({left, top, right, top, right, bottom, left, bottom, left, top}, operation);
  }
};

// Gives the text that Selected() returns when all pixels have the same state.
std::string Rows(char fill, int width = Picture_Width, int height = Picture_Height) {
  std::string rows;
  for (int y = 0; y < height; ++y) rows += std::string(width, fill) + '\n';
  return rows;
}

// Eight states are kept, the present one and seven before it, and stepping back past the oldest
// wraps round to the newest. Select_None is the exception among the changes tested here: it wipes
// the earlier states as well.
TEST(PictureMasksTest, SelectAllAndNoneAndTheHistoryOfSevenSteps) {
  {
    SCOPED_TRACE("all on a fresh picture, back and forward again");
    Mask_Picture m;
    EXPECT_FALSE(m.picture.Selection_Present());
    m.picture.Select_All();
    EXPECT_TRUE(m.picture.Selection_Present());
    EXPECT_EQ(m.Selected(), Rows('#'));
    m.picture.CycleMask(-1);
    EXPECT_EQ(m.Selected(), Rows('.'));
    m.picture.CycleMask(1);
    EXPECT_EQ(m.Selected(), Rows('#'));
    m.picture.CycleMask(3);  // no such step: nothing changes
    EXPECT_EQ(m.Selected(), Rows('#'));
  }
  {
    SCOPED_TRACE("eight changes: the state before the first is lost");
    Mask_Picture m;
    std::vector<std::string> after;
    for (int k = 1; k <= 8; ++k) {
      // Each square covers one more row and column than the last, up to 9 x 9 pixels for k = 8,
      // which still fits into 12 x 10.
      m.Rectangle(0, 0, k, k);
      after.push_back(m.Selected());
    }
    // If two neighbouring states were equal, a step back that did nothing could pass the checks
    // below.
    for (int k = 1; k < 8; ++k) ASSERT_NE(after[k], after[k - 1]) << "change " << k;
    for (int back = 1; back <= 7; ++back) {
      m.picture.CycleMask(-1);
      // Index 7 is the eighth change. One step back gives after[6], and seven steps give after[0],
      // the state after the first change.
      EXPECT_EQ(m.Selected(), after[7 - back]) << back << " steps back";
    }
    // One step more wraps round to the newest state: the empty start is gone.
    m.picture.CycleMask(-1);
    EXPECT_EQ(m.Selected(), after[7]);
  }
  {
    SCOPED_TRACE("none clears the history too");
    Mask_Picture m;
    m.picture.Select_All();
    m.picture.Select_None();
    EXPECT_EQ(m.Selected(), Rows('.'));
    // Had the history survived, this step would bring back the full selection.
    m.picture.CycleMask(-1);
    EXPECT_EQ(m.Selected(), Rows('.'));
  }
  {
    SCOPED_TRACE("inverse");
    Mask_Picture m;
    m.Rectangle(2, 2, 6, 6);
    const std::string inside = m.Selected();
    m.picture.Select_Inverse();
    const std::string outside = m.Selected();
    for (std::size_t i = 0; i < inside.size(); ++i) {
      // Line ends are the same in both texts; every other character must have changed.
      if (inside[i] == '\n') continue;
      EXPECT_NE(inside[i], outside[i]) << i;
    }
    m.picture.CycleMask(-1);
    // Inverting counts as a step in the history, so one step back restores the square.
    EXPECT_EQ(m.Selected(), inside);
  }
}

// The slanted edge from (8, 1) to (1, 8) runs along x + y = 9, so row y is selected from column 1
// to column 9 - y: eight pixels in row 1 and one in row 8.
TEST(PictureMasksTest, ShapesSelectOnlyClosedPolygonsOfThreePointsOrMore) {
  // The inside with the edges, corners included.
  const std::string triangle =
      "............\n"
      ".########...\n"
      ".#######....\n"
      ".######.....\n"
      ".#####......\n"
      ".####.......\n"
      ".###........\n"
      ".##.........\n"
      ".#..........\n"
      "............\n";
  struct Case {
    std::string name;
    std::vector<std::int32_t> points;
    // Given separately from the points so that it can claim more than there are: a count of 5 with
    // four values still means two points.
    std::int32_t count;
    bool present;   // the selection was sized
    int events;
    std::string selected;
  };
  const std::vector<Case> cases = {
      {"two points do nothing", {1, 1, 8, 8}, 2, false, 0, Rows('.')},
      {"a count beyond the points reads only the points", {1, 1, 8, 8}, 5, false, 0, Rows('.')},
      {"an open polyline selects nothing", {1, 1, 8, 1, 1, 8}, 3, true, 1, Rows('.')},
      {"a closed triangle selects its inside", {1, 1, 8, 1, 1, 8, 1, 1}, 4, true, 1, triangle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mask_Picture m;
    m.picture.Select_Shape(c.points, c.count, 1);
    // Present means that a mask exists, not that a pixel is selected. The open polyline creates
    // the mask and raises the event, yet leaves every pixel unselected.
    EXPECT_EQ(m.picture.Selection_Present(), c.present);
    EXPECT_EQ(m.events, c.events);
    EXPECT_EQ(m.Selected(), c.selected);
  }
}

// A call that cannot run, because its point lies outside the picture or its layer has no bitmap of
// the picture's size, must leave the selection alone and raise no event.
TEST(PictureMasksTest, WandIslandsAndBucketChangeTheSelectionOnlyWhereTheyRun) {
  // The fixture's pixels all differ, so a wand without tolerance takes its own pixel only.
  struct Case {
    std::string name;
    std::function<void(Mask_Picture&)> act;
    bool changes;
  };
  const std::vector<Case> cases = {
      {"a wand inside the picture",
       [](Mask_Picture& m) { m.picture.Select_Wand(3, 4, true, 0, 0, 0, 0, 1, true, -6); }, true},
      {"a wand in HSV",
       [](Mask_Picture& m) { m.picture.Select_Wand(3, 4, false, 0, 0, 0, 0, 1, true, -2); }, true},
      {"a wand left of the picture",
       [](Mask_Picture& m) { m.picture.Select_Wand(-1, 4, true, 0, 0, 0, 0, 1, true, -6); }, false},
      {"a wand at the picture's width",
       [](Mask_Picture& m) {
         // Columns run from 0 to 11, so 12 is the first one outside.
         m.picture.Select_Wand(Picture_Width, 0, true, 0, 0, 0, 0, 1, true, -6);
       },
       false},
      {"a wand on a layer of another size than the picture",
       [](Mask_Picture& m) {
         // Its pixels do not match the 12 x 10 mask one to one, so the wand declines, although (3,
         // 4) lies inside both.
         m.picture.Set_Layer(-3, test::Make_Pattern_Bitmap(40, 40), true, 0, 0, -1, -1, 0);
         m.picture.Select_Wand(3, 4, true, 0, 0, 0, 0, 1, true, -3);
       },
       false},
      {"a wand on a layer without bitmap",
       [](Mask_Picture& m) { m.picture.Select_Wand(3, 4, true, 0, 0, 0, 0, 1, true, -9); }, false},
      {"a bucket outside the picture",
       [](Mask_Picture& m) { m.picture.Select_Bucket(0, Picture_Height); }, false},
      {"islands outside the picture",
       [](Mask_Picture& m) { m.picture.Select_Toggle_Islands(-5, 0, -1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mask_Picture m;
    c.act(m);
    EXPECT_EQ(m.events, c.changes ? 1 : 0);
    std::string expected = Rows('.');
    // Pixel (3, 4) in the text: 4 rows of 13 characters and 3 more make index 55.
    if (c.changes) expected[4 * (Picture_Width + 1) + 3] = '#';
    EXPECT_EQ(m.Selected(), expected);
  }
  {
    SCOPED_TRACE("the bucket flips the area of the clicked pixel's state");
    Mask_Picture m;
    m.Rectangle(2, 2, 5, 5);
    m.picture.Select_Bucket(0, 0);
    // The click at (0, 0) hits the unselected surroundings and selects them, which together with
    // the square makes everything selected. The next click then finds one single area and clears
    // it all.
    EXPECT_EQ(m.Selected(), Rows('#'));
    m.picture.Select_Bucket(3, 3);
    EXPECT_EQ(m.Selected(), Rows('.'));
  }
}

// The clicked point (0, 0) lies in the area around the island, and the island is what flips. The
// limit is inclusive: 16 pixels pass a limit of 16 and fail one of 15.
TEST(PictureMasksTest, IslandsFlipUpToTheirSizeAndWithoutLimitForANegativeSize) {
  struct Case {
    std::string name;
    std::int32_t max_size;
    bool flipped;
  };
  // The island is the selected square of 4 x 4 pixels.
  const std::vector<Case> cases = {
      {"no limit", -1, true},
      {"its own size", 16, true},
      {"one pixel less", 15, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mask_Picture m;
    m.Rectangle(2, 2, 5, 5);
    const std::string island = m.Selected();
    // The limits in the table rest on this size, so the test stops if the rectangle covers
    // anything else.
    ASSERT_EQ(std::count(island.begin(), island.end(), '#'), 16);
    m.picture.Select_Toggle_Islands(0, 0, c.max_size);
    EXPECT_EQ(m.Selected(), c.flipped ? Rows('.') : island);
  }
}

// Two fills that stop at each other's mask: Select_Block spreads over unselected pixels and marks
// them blocked, Select_Expose spreads over pixels that are not blocked and selects them.
TEST(PictureMasksTest, BlockingStopsTheExposeFillAndSelectedPixelsStopTheBlockFill) {
  Mask_Picture m;
  // A selected wall down column 5 keeps the block fill on its left.
  m.Rectangle(5, -1, 5, Picture_Height);
  // The wall runs from row -1 to row 10, past both edges of the picture, so the fill finds no gap
  // to slip round it.
  m.picture.Select_Block(0, 0);
  const auto blocked = [&](int x, int y) {
    // The mask is stored row by row with one byte per pixel, and bit 0 tells whether the pixel is
    // blocked now.
    return (m.picture.Blocking_Mask()[static_cast<std::size_t>(y * Picture_Width + x)] & 1) != 0;
  };
  EXPECT_TRUE(blocked(0, 0));
  EXPECT_TRUE(blocked(4, 9));
  // The wall itself is selected, not blocked, and so stops the fill without becoming part of it.
  EXPECT_FALSE(blocked(5, 0));
  EXPECT_FALSE(blocked(6, 0));
  // Exposing from the right fills up to the blocked pixels.
  m.picture.Select_None();
  // The selection was emptied first, so the wall no longer plays a part and just the blocked
  // columns 0 to 4 can stop this fill. It therefore takes column 5 and ends there.
  m.picture.Select_Expose(Picture_Width - 1, 0);
  EXPECT_TRUE(m.picture.PointInSelection(5, 3));
  EXPECT_TRUE(m.picture.PointInSelection(Picture_Width - 1, Picture_Height - 1));
  EXPECT_FALSE(m.picture.PointInSelection(4, 3));
  // Clearing the blocking lets the fill reach everything.
  m.picture.Select_Clear_Blocking_Mask();
  m.picture.Select_None();
  m.picture.Select_Expose(Picture_Width - 1, 0);
  EXPECT_EQ(m.Selected(), Rows('#'));
}

TEST(PictureMasksTest, ReadingAndSettingTheMaskKeepToThePicturesSize) {
  Mask_Picture m;
  // The value 7 is a marker: it must still be there after a call that is refused.
  std::vector<std::uint8_t> mask{7};
  std::int32_t width = 1, height = 0;
  EXPECT_FALSE(m.picture.GetSelectionMask(mask, width, height)) << "no selection yet";
  m.picture.Select_All();
  EXPECT_FALSE(m.picture.PointInSelection(Picture_Width, 0));
  EXPECT_FALSE(m.picture.PointInSelection(0, Picture_Height));
  EXPECT_FALSE(m.picture.PointInSelection(-1, 0));
  EXPECT_TRUE(m.picture.PointInSelection(Picture_Width - 1, Picture_Height - 1));

  // The width is read as well as written. With 0 on entry the call returns false and leaves both
  // mask and width as they were; with 1 it fills them in, although height is still 0.
  width = 0;
  EXPECT_FALSE(m.picture.GetSelectionMask(mask, width, height));
  EXPECT_EQ(mask, std::vector<std::uint8_t>{7});
  EXPECT_EQ(width, 0);
  width = 1;
  ASSERT_TRUE(m.picture.GetSelectionMask(mask, width, height));
  EXPECT_EQ(width, Picture_Width);
  EXPECT_EQ(height, Picture_Height);
  // Every pixel selected now (bit 0) and not before (bit 1).
  EXPECT_EQ(mask, std::vector<std::uint8_t>(Picture_Width * Picture_Height, 1));

  struct Case {
    std::string name;
    std::size_t bytes;
    std::int32_t width, height;
    bool taken;
  };
  // Width and height must match the picture's exactly, but the bytes may be more than needed: of
  // 119, 120 and 125 bytes for 12 x 10 pixels, just 119 is refused.
  const std::vector<Case> cases = {
      {"another width", Picture_Width * Picture_Height, Picture_Width - 1, Picture_Height, false},
      {"another height", Picture_Width * Picture_Height, Picture_Width, Picture_Height + 1, false},
      {"too few bytes", Picture_Width * Picture_Height - 1, Picture_Width, Picture_Height, false},
      {"the picture's size", Picture_Width * Picture_Height, Picture_Width, Picture_Height, true},
      {"more bytes than needed", Picture_Width * Picture_Height + 5, Picture_Width, Picture_Height, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mask_Picture n;
    // Pixel (1, 0) selected with an earlier state in which (2, 0) was.
    std::vector<std::uint8_t> source(c.bytes, 0);
    // Index 1 is pixel (1, 0) with bit 0 set, selected now; index 2 is pixel (2, 0) with bit 1
    // set, selected one step earlier.
    source[1] = 1;
    source[2] = 2;
    EXPECT_EQ(n.picture.SetSelectionMask(source, c.width, c.height), c.taken);
    EXPECT_EQ(n.events, c.taken ? 1 : 0);
    EXPECT_EQ(n.picture.PointInSelection(1, 0), c.taken);
    if (!c.taken) continue;
    // A step back turns bit 1 into the present state, so the two pixels swap roles. This proves
    // that the whole byte was taken over, history included.
    n.picture.CycleMask(-1);
    EXPECT_FALSE(n.picture.PointInSelection(1, 0));
    EXPECT_TRUE(n.picture.PointInSelection(2, 0));
  }
}

TEST(PictureMasksTest, AfterDeletingTheSelectionNothingIsSelectedUntilTheNextSelection) {
  Mask_Picture m;
  m.picture.Select_All();
  m.picture.Delete_Selection();
  EXPECT_EQ(m.events, 1) << "deleting raises nothing";
  EXPECT_FALSE(m.picture.Selection_Present());
  EXPECT_FALSE(m.picture.PointInSelection(0, 0));
  std::vector<std::uint8_t> mask;
  // The width is 1 on entry, so the refusal below comes from the missing selection and not from a
  // width of 0.
  std::int32_t width = 1, height = 1;
  EXPECT_FALSE(m.picture.GetSelectionMask(mask, width, height));
  EXPECT_FALSE(m.picture.Get_Weight_Mask(mask, width, height, 0));
  m.picture.CycleMask(-1);
  // Stepping through a deleted history raises no event: the count is still the one from
  // Select_All.
  EXPECT_EQ(m.events, 1);
  EXPECT_FALSE(m.picture.PointInSelection(0, 0));
  // The next selection starts from nothing: adding a square leaves the rest, (0, 0) too,
  // unselected.
  m.Rectangle(3, 3, 5, 5, 2);
  // Operation 2 adds to what is there. If the deleted mask had come back, the full selection would
  // still be under the square and the two corners below would be selected.
  EXPECT_TRUE(m.picture.PointInSelection(4, 4));
  EXPECT_FALSE(m.picture.PointInSelection(0, 0));
  EXPECT_FALSE(m.picture.PointInSelection(Picture_Width - 1, Picture_Height - 1));
}

TEST(PictureMasksTest, TheWeightMaskIsFullInsideAndFeatheredAtTheEdge) {
  Mask_Picture m(30, 30);
  std::vector<std::uint8_t> weights;
  std::int32_t width = 0, height = 0;
  EXPECT_FALSE(m.picture.Get_Weight_Mask(weights, width, height, 2)) << "no selection yet";
  m.Rectangle(5, 5, 24, 24);
  const std::string before = m.Selected();
  // Unlike GetSelectionMask, this call works with a width of 0 on entry. The last argument sets
  // how wide the feathering is, and 0 turns it off.
  ASSERT_TRUE(m.picture.Get_Weight_Mask(weights, width, height, 3));
  EXPECT_EQ(m.Selected(), before) << "the selection is not changed";
  ASSERT_EQ(width, 30);
  ASSERT_EQ(height, 30);
  ASSERT_EQ(weights.size(), 900u);
  const auto at = [&](int x, int y) { return weights[static_cast<std::size_t>(y * 30 + x)]; };
  EXPECT_EQ(at(15, 15), 255);
  EXPECT_EQ(at(0, 0), 0);
  // The square ends at column 24, so this pixel lies five columns outside it, beyond the reach of
  // the feathering.
  EXPECT_EQ(at(29, 15), 0);
  // Across the left edge the weights fall from full to nothing without rising.
  bool feathered = false;
  for (int x = 1; x < 15; ++x) {
    EXPECT_LE(at(x - 1, 15), at(x, 15)) << x;
    // A hard step from 0 to 255 would also pass the check above, so at least one value strictly
    // between them is required.
    feathered |= at(x, 15) > 0 && at(x, 15) < 255;
  }
  EXPECT_TRUE(feathered);
  // Without feathering the weights are the selection's.
  ASSERT_TRUE(m.picture.Get_Weight_Mask(weights, width, height, 0));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
      ASSERT_EQ(at(x, y), m.picture.PointInSelection(x, y) ? 255 : 0) << x << "," << y;
}

// A quarter turn of 90 takes pixel (x, y) of the 12 x 10 picture to (y, 11 - x). The block's
// corner (0, 0) goes to (0, 11) and its opposite corner (2, 1) to (1, 9). Both masks have to turn
// along with the pixels.
TEST(PictureMasksTest, MasksFollowAChangeOfPictureSizeAndRotation) {
  Mask_Picture m;
  m.Rectangle(0, 0, 2, 1);  // a 3 x 2 block at the top-left of the 12 x 10 picture
  // The fill starts in the opposite corner and reaches everything except the selected block, so
  // the blocking mask is the selection's exact reverse.
  m.picture.Select_Block(Picture_Width - 1, Picture_Height - 1);
  const std::string selected = m.Selected();
  // The rectangle has already raised an event; from here just the one of the rotation counts.
  m.events = 0;
  // Turned 90 degrees counter-clockwise the top-left corner goes to the bottom-left.
  m.picture.Rotate(90, Picture_Width, Picture_Height);
  EXPECT_EQ(m.events, 1);
  ASSERT_EQ(m.picture.ImageWidth(), Picture_Height);
  ASSERT_EQ(m.picture.ImageHeight(), Picture_Width);
  EXPECT_TRUE(m.picture.PointInSelection(0, Picture_Width - 1));
  EXPECT_TRUE(m.picture.PointInSelection(1, Picture_Width - 3));
  EXPECT_FALSE(m.picture.PointInSelection(0, 0));
  EXPECT_FALSE(m.picture.PointInSelection(2, Picture_Width - 1));
  // The blocked area turned with it: all but the selected block, now at the bottom-left.
  const auto blocked = [&](int x, int y) {
    // The turned picture is as wide as the old one was high, so a row of the mask is
    // Picture_Height bytes long.
    return m.picture.Blocking_Mask()[static_cast<std::size_t>(y * Picture_Height + x)] & 1;
  };
  EXPECT_EQ(blocked(Picture_Height - 1, 0), 1);
  EXPECT_EQ(blocked(0, Picture_Width - 1), 0);
  EXPECT_EQ(blocked(1, Picture_Width - 3), 0);
  EXPECT_EQ(blocked(2, Picture_Width - 1), 1);
  // 90 and 270 make a full turn, so the selection must come back exactly. The sizes are passed the
  // other way round, as the picture now stands.
  m.picture.Rotate(270, Picture_Height, Picture_Width);
  EXPECT_EQ(m.Selected(), selected);

  // The blocking mask turns also when the selection was deleted.
  m.picture.Delete_Selection();
  m.picture.Rotate(90, Picture_Width, Picture_Height);
  // The picture was back in its first position before this turn, so the blocked pixels are the
  // same as after the first one.
  EXPECT_EQ(blocked(0, Picture_Width - 1), 0);
  EXPECT_EQ(blocked(2, Picture_Width - 1), 1);

  // A new picture of another size: the masks take its size on their next use.
  Mask_Picture n;
  n.picture.Select_All();
  n.picture.set_ImageHandle(Image_Layer_ID, test::Make_Pattern_Bitmap(20, 3));
  EXPECT_TRUE(n.picture.PointInSelection(19, 2));
  // 20 x 3 pixels at one byte each. The mask was made for 12 x 10 and took the new size when the
  // point above was asked for.
  EXPECT_EQ(n.picture.Selection_Mask().size(), 60u);
  std::vector<std::uint8_t> weights;
  std::int32_t width = 0, height = 0;
  ASSERT_TRUE(n.picture.Get_Weight_Mask(weights, width, height, 0));
  EXPECT_EQ(weights.size(), 60u);
}

// MaskChanged comes before the repaint; the blocking members raise none.
class PictureMaskEventsTest : public platform::test::FormsTest {
 protected:
  PictureMaskEventsTest() { host_.Load(); }
  test::Picture_Host host_;
};

TEST_F(PictureMaskEventsTest, MaskChangedIsRaisedBeforeTheRepaintAndOnlyForTheSelection) {
  struct Case {
    std::string name;
    std::function<void(zanPicture&)> act;
    // Names in the order in which they are raised, so the comparison finds a wrong order as well
    // as a missing or repeated event. An empty text means that the call neither changed the
    // selection nor repainted.
    std::string events;
  };
  const std::vector<Case> cases = {
      {"all", [](zanPicture& p) { p.Select_All(); }, "mask paint "},
      {"none", [](zanPicture& p) { p.Select_None(); }, "mask paint "},
      {"cycle", [](zanPicture& p) { p.CycleMask(-1); }, "mask paint "},
      {"expose", [](zanPicture& p) { p.Select_Expose(3, 3); }, "mask paint "},
      {"bucket", [](zanPicture& p) { p.Select_Bucket(3, 3); }, "mask paint "},
      {"block", [](zanPicture& p) { p.Select_Block(3, 3); }, "paint "},
      {"clear blocking", [](zanPicture& p) { p.Select_Clear_Blocking_Mask(); }, "paint "},
      {"expose outside", [](zanPicture& p) { p.Select_Expose(-3, 3); }, ""},
      {"block outside", [](zanPicture& p) { p.Select_Block(3, 300); }, ""},
      {"wand outside", [](zanPicture& p) { p.Select_Wand(300, 3, true, 0, 9, 9, 9, 1, true, -6); }, ""},
      {"two points", [](zanPicture& p) { p.Select_Shape(std::vector<std::int32_t>{0, 0, 5, 5}, 2, 1); }, ""},
      {"the same mask set", [](zanPicture& p) {
         // These are the values that Select_All has already set, so the case shows that setting an
         // equal mask still raises the event and repaints.
         std::vector<std::uint8_t> mask(Picture_Width * Picture_Height, 1);
         p.SetSelectionMask(mask, Picture_Width, Picture_Height);
       }, "mask paint "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Shown_Picture shown(host_, Picture_Width, Picture_Height, 0, 0, 60, 50);
    zanPicture& picture = shown.picture;
    // Gives the cases a selection to clear or step back from. No handler is connected yet, so this
    // change is not recorded.
    picture.Select_All();
    std::string events;
    picture.MaskChanged.connect([&] { events += "mask "; });
    picture.RefreshCallback.connect([&](HDC) { events += "paint "; });
    picture.set_AutoPaint(true);
    // Switching on AutoPaint may already repaint, so the record is emptied here, right before the
    // call under test.
    events.clear();
    c.act(picture);
    EXPECT_EQ(events, c.events);
  }
}

}  // namespace
}  // namespace korvo
