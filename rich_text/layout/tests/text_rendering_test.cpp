/*
 * Checks paragraph rendering by comparing pixels before and after a call, first on an in-memory
 * canvas and then in the layers of a picture. Laid_Out turns styled runs into lines, Render draws
 * them and gathers what the call hands back, and Changed lists the pixels that moved, which the
 * tests hold against line offsets, bounds or colours. The smoothing tests read whole layers back
 * through Layer_Pixels, and one of them rebuilds the result in a single pass as a reference.
 * Around all of this the fixture counts live drawing objects, so a test that leaks one fails even
 * when its pixels are right.
 */
#include "rich_text/layout/text_rendering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "platform/core/colors.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/layout/tests/canvas.h"
#include "rich_text/text_model.h"
#include "rich_text/text_style.h"

namespace korvo::text_rendering_test {
namespace {

using platform::HRGN;
using platform::ObjectKind;
using test::Canvas;

// Doubles as the 24-bit mask when a pixel's complement is worked out.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kRed = 0x0000FF;   // as a run's colour: 0x00bbggrr
constexpr std::int32_t kBlue = 0xFF0000;

// The defaults give black text with no outline colour (-1) and no outline width, so a test names
// just the properties it is about.
Text_Run Styled_Run(std::string text, float size = 30.0f, std::int32_t color = 0,
                    std::int32_t outline_color = -1, float outline_width = 0.0f) {
  Text_Run run;
  run.Text = std::move(text);
  run.Style.Font_Name = "Liberation Sans";
  run.Style.Size = size;
  run.Style.Weight = 400;
  run.Style.Color = color;
  run.Style.Outline_Color = outline_color;
  run.Style.Outline_Width = outline_width;
  return run;
}

// Keeps runs, attributes and lines together because rendering takes the runs and lines as a pair:
// the lines are valid for the runs they were laid out from.
struct Paragraph {
  std::vector<Text_Run> runs;
  Paragraph_Attributes attributes;
  std::vector<Text_Line> lines;
  Caret_Position start() const { return {1, 1, false}; }
  // Run numbers and character positions count from 1, and true places the caret after the
  // character. Runs "WW" and "ll" give {2, 2, true}. There must be at least one run, since back()
  // on an empty vector is undefined.
  Caret_Position end() const {
    return {static_cast<std::int32_t>(runs.size()), Text_Length(runs.back().Text), true};
  }
};

// The escape is in tenths of a degree. text_scale multiplies the run sizes during layout: it stays
// 1 for sizes given in pixels and is the picture's diagonal for sizes stored as a fraction of it.
Paragraph Laid_Out(std::vector<Text_Run> runs, float orgx = 20, float orgy = 30,
                   std::int32_t escape = 0, std::int32_t width = 1000, float text_scale = 1.0f) {
  Paragraph p;
  p.runs = std::move(runs);
  p.attributes.width = width;
  p.attributes.scalex = 1.0f;
  p.attributes.orgx = orgx;
  p.attributes.orgy = orgy;
  p.attributes.escape = escape;
  Layout_Paragraph(p.runs, p.attributes, text_scale, p.lines, true);
  return p;
}

struct Rendered {
  HRGN region = nullptr;
  Text_Bounds bounds;
  // A value that no line width can have, so a test that reads 0 knows the call wrote it.
  std::int32_t widest = -5;
};

// Draws with a size factor of 1, so run sizes count as pixels before the transform. The paragraph
// is not const because rendering writes the offsets it measured back into the lines. A region
// handed back belongs to the caller.
Rendered Render(platform::HDC dc, Paragraph& p, std::int32_t mode, Caret_Position a,
                Caret_Position b, const std::vector<Transform_Entry>& transform = {},
                bool region_only = false) {
  Rendered r;
  Render_Paragraph(dc, transform, 1.0f, mode, p.runs, p.lines, a, b, 1.0f, region_only,
                   r.region, true, r.bounds, r.widest);
  return r;
}

// The pixels that differ between two pictures of a canvas.
std::vector<std::array<int, 2>> Changed(const Canvas& canvas, const std::vector<std::uint32_t>& before) {
  // Goes row by row with the index y * width + x, so on a canvas 240 wide the pixel (5, 2) is
  // entry 485. The earlier picture must come from a canvas of the same size.
  std::vector<std::array<int, 2>> changed;
  const std::vector<std::uint32_t> after = canvas.pixels();
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * canvas.width() + x;
      if (after[i] != before[i]) changed.push_back({x, y});
    }
  }
  return changed;
}

// One count for each kind of object, in a fixed order, so that two snapshots compare with a single
// ==.
std::array<std::size_t, 6> Live_Objects() {
  return {platform::live_objects(ObjectKind::Pen),    platform::live_objects(ObjectKind::Brush),
          platform::live_objects(ObjectKind::Region), platform::live_objects(ObjectKind::Font),
          platform::live_objects(ObjectKind::DC),     platform::live_objects(ObjectKind::Bitmap)};
}

class TextRenderingTest : public ::testing::Test {
 protected:
  TextRenderingTest() {
    // The first DC makes the stock system font, which lives for the whole run.
    // The first DC makes the stock system font, and the stock brush and pen are made on first
    // use; they live for the whole run.
    platform::DeleteDC(platform::CreateCompatibleDC(nullptr));
    platform::GetStockObject(platform::HOLLOW_BRUSH);
    platform::GetStockObject(platform::NULL_PEN);
    // Taken after the stock objects exist; otherwise the first test to use one would seem to leak
    // it.
    objects_ = Live_Objects();
  }
  // Runs after the test body, when the canvases and pictures local to it are gone. Whatever is
  // still counted above the starting level was left behind by the rendering or by the test.
  ~TextRenderingTest() override { EXPECT_EQ(Live_Objects(), objects_); }

 private:
  std::array<std::size_t, 6> objects_{};
};

TEST_F(TextRenderingTest, ACaretIsABarTwoPixelsWideAndTwoTallerThanTheLine) {
  Paragraph p = Laid_Out({Styled_Run("Hello")});
  Canvas canvas;
  const std::vector<std::uint32_t> before = canvas.pixels();
  const Caret_Position caret{1, 3, false};
  const Rendered r = Render(canvas.dc(), p, Render_Highlight, caret, caret);
  EXPECT_EQ(r.region, nullptr);
  const std::vector<std::array<int, 2>> changed = Changed(canvas, before);
  const Text_Line& line = p.lines[0];
  // Character 3 counts from 1 and the offsets start with 0, so the caret before it stands at entry
  // 2, the width of "He".
  const std::int32_t x = line.X + line.Position_X[2];
  std::set<int> columns, rows;
  for (const auto& [cx, cy] : changed) {
    columns.insert(cx);
    rows.insert(cy);
    // The complement also sets the top byte, which the mask clears: 0x112233 becomes 0xFFEEDDCC
    // and then 0xEEDDCC.
    EXPECT_EQ(canvas.pixel(cx, cy), ~before[static_cast<std::size_t>(cy) * canvas.width() + cx] & kWhite);
  }
  EXPECT_EQ(columns, (std::set<int>{x - 1, x}));
  // With a baseline at 50, an ascent of 20 and a descent of 5 the bar runs from row 29 to row 55,
  // which is 27 rows or 20 + 5 + 2.
  EXPECT_EQ(static_cast<std::int32_t>(rows.size()), line.Ascent + line.Descent + 2);
  EXPECT_EQ(*rows.begin(), line.Y - line.Ascent - 1);
  // Two changed pixels for each row, together with the two columns above, prove a solid bar
  // without gaps.
  EXPECT_EQ(changed.size(), 2 * rows.size());
  // The bounds reach further than the ink on the right and at the bottom: the last inverted column
  // is x and the last row is Y + Descent, and both bounds lie 2 beyond.
  EXPECT_EQ(r.bounds, (Text_Bounds{x - 1, line.Y - line.Ascent - 1, x + 2, line.Y + line.Descent + 2}));

  // Inverting twice gives the first picture back, which is how callers take a caret or highlight
  // away.
  Render(canvas.dc(), p, Render_Highlight, caret, caret);
  EXPECT_EQ(canvas.pixels(), before);
}

TEST_F(TextRenderingTest, AHighlightOverTwoTurnedLinesInvertsAQuadrilateralAlongEach) {
  Paragraph p = Laid_Out({Styled_Run("First line\rSecond one", 24.0f)}, 60, 40, -450);
  Canvas canvas;
  const std::vector<std::uint32_t> before = canvas.pixels();
  const Caret_Position from{1, 3, false}, to{1, 16, true};  // "rst line" and "Second"
  Render(canvas.dc(), p, Render_Highlight, from, to);
  const std::vector<std::array<int, 2>> changed = Changed(canvas, before);
  ASSERT_FALSE(changed.empty());

  // A point along a line's baseline, `along` pixels from its start and `up` above it: the
  // lines turn by -450, a clockwise eighth of a turn.
  auto along_line = [&](const Text_Line& line, double along, double up) {
    // In a canvas whose y grows downwards, (cos, sin) runs along the baseline and (sin, -cos)
    // points away from it towards the ascent. At 45 degrees, 100 along and 10 up gives about 78 to
    // the right and 64 down.
    const double angle = Escapement_To_Radians(line.Escapement);
    const double x = line.X + along * std::cos(angle) + up * std::sin(angle);
    const double y = line.Y + along * std::sin(angle) - up * std::cos(angle);
    return std::array<int, 2>{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
  };
  // Indexes the saved pixels directly, so the point must lie on the canvas.
  auto inverted = [&](std::array<int, 2> at) {
    return canvas.pixel(at[0], at[1]) != before[static_cast<std::size_t>(at[1]) * canvas.width() + at[0]];
  };
  const Text_Line& first = p.lines[0];
  const Text_Line& second = p.lines[1];
  // The first line is covered from its third character to its end, so the probe goes halfway
  // between those two offsets.
  const double middle_first = (first.Position_X[2] + first.Position_X.back()) / 2.0;
  // The carriage return is character 11, which makes character 12 the first of the second line.
  // The range ends after character 16, the fifth there, at offset 5.
  const double middle_second = second.Position_X[5] / 2.0;
  EXPECT_TRUE(inverted(along_line(first, middle_first, first.Ascent / 2.0)));
  EXPECT_TRUE(inverted(along_line(second, middle_second, second.Ascent / 2.0)));
  // Outside the range on each line, and between the lines' boxes, nothing changes.
  EXPECT_FALSE(inverted(along_line(first, first.Position_X[1] / 2.0, first.Ascent / 2.0)));
  EXPECT_FALSE(inverted(along_line(second, second.Position_X.back() - 3.0, second.Ascent / 2.0)));
  // Six pixels above the ascent is past the one-pixel margin of the highlight, so this catches a
  // quadrilateral that is too tall or placed wrongly.
  EXPECT_FALSE(inverted(along_line(first, middle_first, first.Ascent + 6.0)));
  // The inverted area is about the two quadrilaterals' area.
  const double area = (first.Position_X.back() - first.Position_X[2]) * (first.Ascent + first.Descent + 2.0) +
                      second.Position_X[5] * (second.Ascent + second.Descent + 2.0);
  // A tenth of the area is allowed because slanted edges cut through pixels, and whether such a
  // pixel counts depends on the region's rounding.
  EXPECT_NEAR(static_cast<double>(changed.size()), area, area * 0.1);

  Render(canvas.dc(), p, Render_Highlight, from, to);
  EXPECT_EQ(canvas.pixels(), before);
}

TEST_F(TextRenderingTest, TheRunsPensAndBrushesFollowItsColours) {
  struct Case {
    std::string name;
    std::int32_t color, outline_color;
    float outline_width;
    // The exact set of colours expected among the changed pixels. A blended edge pixel would add
    // another colour, so the comparison also shows that unsmoothed text has hard edges.
    std::set<std::uint32_t> ink;
  };
  // Red and blue change places between the two notations: a run's 0x0000FF is red and reads back
  // from the canvas as 0xFF0000.
  const std::uint32_t red = 0xFF0000, blue = 0x0000FF;  // as the canvas holds them
  const std::vector<Case> cases = {
      {"fill and outline", kRed, kBlue, 2.0f, {red, blue}},
      {"fill, outline in the fill colour", kRed, -1, 2.0f, {red}},
      {"outline only", -1, kBlue, 2.0f, {blue}},
      {"neither", -1, -1, 2.0f, {}},
      {"fill, no outline width", kRed, kBlue, 0.0f, {red}},
  };
  std::size_t filled_only = 0, filled_and_outlined_alike = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paragraph p = Laid_Out({Styled_Run("HOH", 48.0f, c.color, c.outline_color, c.outline_width)});
    Canvas canvas(240, 120, kWhite);
    const std::vector<std::uint32_t> before = canvas.pixels();
    Render(canvas.dc(), p, Render_Text, p.start(), p.end());
    std::set<std::uint32_t> ink;
    const auto changed = Changed(canvas, before);
    for (const auto& [x, y] : changed) ink.insert(canvas.pixel(x, y));
    EXPECT_EQ(ink, c.ink);
    // The case names serve as keys here. If this one were renamed in the table alone, filled_only
    // would stay 0 and the final comparison would pass without comparing anything.
    if (c.name == "fill, no outline width") filled_only = changed.size();
    if (c.name == "fill, outline in the fill colour") filled_and_outlined_alike = changed.size();
  }
  // An outline in the fill colour widens the ink.
  EXPECT_GT(filled_and_outlined_alike, filled_only);
}

TEST_F(TextRenderingTest, ARunWithoutInkStillAdvancesTheNext) {
  Paragraph p = Laid_Out({Styled_Run("WW", 40.0f, -1, -1, 1.0f), Styled_Run("ll", 40.0f, 0)});
  Canvas canvas(240, 120, kWhite);
  const std::vector<std::uint32_t> before = canvas.pixels();
  Render(canvas.dc(), p, Render_Text, p.start(), p.end());
  const auto changed = Changed(canvas, before);
  ASSERT_FALSE(changed.empty());
  int leftmost = canvas.width();
  for (const auto& [x, y] : changed) leftmost = std::min(leftmost, x);
  const Text_Line& line = p.lines[0];
  // Entry 2 is the offset after both letters of the first run. Had that run been skipped without
  // its advance, the ink would begin near line.X instead; the 8 pixels allowed below leave room
  // for the blank strip before the first "l".
  EXPECT_GE(leftmost, line.X + line.Position_X[2]);
  EXPECT_LT(leftmost, line.X + line.Position_X[2] + 8);
}

TEST_F(TextRenderingTest, BoundsHoldTheInkInPictureCoordinatesAndGrowByThePen) {
  const std::vector<Transform_Entry> zoom2 = {{Transform_Scale, 0, 0, 2, 2, 0}};
  struct Case {
    std::string name;
    float outline_width;
    std::vector<Transform_Entry> transform;
    std::int32_t pen;  // device pixels
  };
  // The case without an outline has to stay first, because the cases after it are compared with
  // the bounds it leaves in plain. The pen is the outline width times the zoom, at least 1 when
  // there is an outline: 0.2 gives 1, and 1.5 at zoom 2 gives 3.
  const std::vector<Case> cases = {
      {"no outline at zoom 1", 0.0f, {}, 0},
      {"an outline of 0.2 draws with a 1-pixel pen", 0.2f, {}, 1},
      {"an outline of 3", 3.0f, {}, 3},
      {"an outline of 1.5 at zoom 2", 1.5f, zoom2, 3},
  };
  Text_Bounds plain;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paragraph p = Laid_Out({Styled_Run("Bq", 30.0f, kRed, kBlue, c.outline_width)}, 10, 40);
    Canvas canvas(240, 200, kWhite);
    const std::vector<std::uint32_t> before = canvas.pixels();
    const Rendered r = Render(canvas.dc(), p, Render_Text, p.start(), p.end(), c.transform);
    // Bounds are in picture coordinates while changed pixels are in device pixels, so the pixel at
    // 41 under zoom 2 is tested as 20.5.
    const float scale = c.transform.empty() ? 1.0f : 2.0f;
    const auto changed = Changed(canvas, before);
    ASSERT_FALSE(changed.empty());
    for (const auto& [x, y] : changed) {
      ASSERT_GE(x / scale, r.bounds.Left);
      ASSERT_LE(x / scale, r.bounds.Right);
      ASSERT_GE(y / scale, r.bounds.Top);
      ASSERT_LE(y / scale, r.bounds.Bottom);
    }
    if (c.pen == 0) plain = r.bounds;
    // The zoomed case is checked for containment alone, since its glyphs are drawn with a larger
    // font and its box need not match the one measured at zoom 1.
    if (c.transform.empty() && c.pen > 0) {
      EXPECT_EQ(r.bounds.Left, plain.Left - c.pen);
      EXPECT_EQ(r.bounds.Top, plain.Top - c.pen);
      EXPECT_EQ(r.bounds.Right, plain.Right + c.pen);
      EXPECT_EQ(r.bounds.Bottom, plain.Bottom + c.pen);
    }
  }
}

TEST_F(TextRenderingTest, DrawingStoresTheOffsetsAsDrawnAndTheWidestLine) {
  Paragraph p = Laid_Out({Styled_Run("short\ra longer line\rmid one", 25.0f)});
  std::int32_t longest = 0;
  // The last offset of a line is its full width. At zoom 1 the drawing has to arrive at the same
  // widths as the layout did.
  for (const Text_Line& line : p.lines) longest = std::max(longest, line.Position_X.back());
  Canvas canvas;
  Rendered r = Render(canvas.dc(), p, Render_Text, p.start(), p.end());
  EXPECT_EQ(r.widest, longest);

  // At zoom 2 the runs are measured with a font twice as tall and the offsets stored halved.
  const std::vector<Transform_Entry> zoom2 = {{Transform_Scale, 0, 0, 2, 2, 0}};
  r = Render(canvas.dc(), p, Render_Text, p.start(), p.end(), zoom2);
  std::vector<platform::LOGFONT> fonts;
  // Uses the same transform and factors as the drawing call, so the extents measured below come
  // from the font the text was drawn with.
  Build_Run_Fonts(p.runs, fonts, zoom2, 1.0f, 1.0f, 0);
  std::vector<std::int32_t> extents;
  platform::SIZE size{};
  std::int32_t ascent = 0, descent = 0;
  ASSERT_TRUE(Measure_Run_Text(nullptr, "a longer line", fonts[0], extents, size, ascent, descent));
  const Text_Line& second = p.lines[1];
  // The stored offsets begin with an extra 0 for the start of the line, so entry k + 1 belongs to
  // the extent of character k.
  ASSERT_EQ(second.Position_X.size(), extents.size() + 1);
  EXPECT_EQ(second.Position_X[0], 0);
  for (std::size_t k = 0; k < extents.size(); ++k) {
    // In the default rounding mode nearbyint takes halves to the even neighbour: an extent of 25
    // is stored as 12 and one of 27 as 14. Integer division would give 13 for the latter.
    EXPECT_EQ(second.Position_X[k + 1], static_cast<std::int32_t>(std::nearbyint(extents[k] / 2.0))) << k;
  }
  EXPECT_EQ(r.widest, second.Position_X.back());
}

TEST_F(TextRenderingTest, RegionOnlyPaintsNothingAndCoversTheFilledText) {
  Paragraph filled = Laid_Out({Styled_Run("Region", 40.0f, kRed)});
  Canvas canvas(240, 120, kWhite);
  const std::vector<std::uint32_t> before = canvas.pixels();
  Render(canvas.dc(), filled, Render_Text, filled.start(), filled.end());
  const auto ink = Changed(canvas, before);
  ASSERT_FALSE(ink.empty());

  // The same text with an outline, so its region has to contain at least the ink of the plain fill
  // drawn above.
  Paragraph outlined = Laid_Out({Styled_Run("Region", 40.0f, kRed, kBlue, 2.0f)});
  Canvas clean(240, 120, kWhite);
  const Rendered r = Render(clean.dc(), outlined, Render_Text, outlined.start(), outlined.end(), {}, true);
  ASSERT_NE(r.region, nullptr);
  // Both canvases start white and have the same size, so the snapshot of the first serves for the
  // second.
  EXPECT_EQ(clean.pixels(), before);
  for (const auto& [x, y] : ink) ASSERT_TRUE(platform::PtInRegion(r.region, x, y)) << x << ", " << y;
  // The region was handed over by the call; without this the fixture's count of regions would not
  // come back to its start.
  platform::DeleteObject(r.region);

  // A highlight as a region is not inverted either.
  const Rendered highlight =
      Render(clean.dc(), outlined, Render_Highlight, outlined.start(), outlined.end(), {}, true);
  ASSERT_NE(highlight.region, nullptr);
  EXPECT_EQ(clean.pixels(), before);
  platform::DeleteObject(highlight.region);
}

TEST_F(TextRenderingTest, NothingIsDrawnWithoutADcRunsLinesOrAKnownMode) {
  Paragraph p = Laid_Out({Styled_Run("abc")});
  Canvas canvas;
  const std::vector<std::uint32_t> before = canvas.pixels();
  // Values on either side of the modes in use. Both must leave empty bounds, no ink and a widest
  // line of 0.
  for (const std::int32_t mode : {0, 3}) {
    const Rendered r = Render(canvas.dc(), p, mode, p.start(), p.end());
    EXPECT_EQ(r.bounds, Text_Bounds{});
    // Zero rather than the starting -5 shows that the output is reset even when nothing is drawn.
    EXPECT_EQ(r.widest, 0);
  }
  Rendered r = Render(nullptr, p, Render_Text, p.start(), p.end());
  EXPECT_EQ(r.bounds, Text_Bounds{});
  // A range whose ends lie outside the runs takes no place.
  r = Render(canvas.dc(), p, Render_Highlight, {0, 1, false}, {1, 2, true});
  EXPECT_EQ(r.bounds, Text_Bounds{});
  EXPECT_EQ(canvas.pixels(), before);
}

// ---- Smoothed rendering into a picture layer ---------------------------------------------------

// A grey picture of 200 x 120 in layer -2.
void Make_Picture(zanPicture& picture, int width = 200, int height = 120) {
  picture.set_ImageWidth(width);
  picture.set_ImageHeight(height);
  picture.Create_Layer(Image_Layer_ID, 3, 0, 0, width, height);
  const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ old = platform::SelectObject(dc, picture.ImageHandle(Image_Layer_ID));
  const platform::HBRUSH grey = platform::CreateSolidBrush(platform::RGB(200, 200, 200));
  // FillRect leaves out the right and bottom edges, so the full width and height cover the layer
  // exactly. The grey 200, 200, 200 reads back as 0xC8C8C8.
  const platform::RECT all{0, 0, width, height};
  platform::FillRect(dc, &all, grey);
  platform::DeleteObject(grey);
  // Puts the first bitmap back before the context goes, because a bitmap can be selected into one
  // context at a time and the layer's is needed again later.
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
}

// The pixels of a layer (every `step`th of every `step`th row), as 0x00rrggbb, read through a
// 32-bit copy of the whole layer.
std::vector<std::uint32_t> Layer_Pixels(const zanPicture& picture, std::int32_t layer,
                                        int step = 1) {
  const Canvas copy(picture.ImageWidth(), picture.ImageHeight(), 0);
  const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ old = platform::SelectObject(dc, picture.Read_Only_ImageHandle(layer));
  platform::BitBlt(copy.dc(), 0, 0, copy.width(), copy.height(), dc, 0, 0, platform::SRCCOPY);
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  std::vector<std::uint32_t> pixels;
  // With a step of 1 the pixel (x, y) is entry y * width + x, which the tests rely on. A step of 2
  // on 200 x 120 would give 100 x 60 entries.
  for (int y = 0; y < copy.height(); y += step) {
    for (int x = 0; x < copy.width(); x += step) pixels.push_back(copy.pixel(x, y));
  }
  return pixels;
}

// A paragraph on the picture: its sizes are kept divided by the picture's diagonal, so that a
// run of `pixels` is that tall on it.
Paragraph On_Picture(const zanPicture& picture, std::vector<Text_Run> runs, float orgx, float orgy,
                     std::int32_t escape = 0) {
  const float diagonal = picture.ImageDiagonalLength();
  // The runs come in by value, so the caller's sizes stay as they were and can be used for another
  // picture. On 200 x 120 the diagonal is about 233.2, so a size of 40 is kept as about 0.17 and
  // the layout multiplies it back.
  for (Text_Run& run : runs) run.Style.Size /= diagonal;
  return Laid_Out(std::move(runs), orgx, orgy, escape, 100000, diagonal);
}

// new_bounds is the box of the text just drawn; union_bounds also takes in the old box that was
// restored.
struct Smoothed {
  Text_Bounds new_bounds, union_bounds;
  std::int32_t widest = 0;
};

// Default bounds mean that no earlier text has to be removed. The lines of the paragraph are
// written to, as in Render.
Smoothed Smooth(zanPicture& picture, Paragraph& p, std::int32_t factor,
                Text_Bounds old_bounds = {}, std::int32_t destination = 1) {
  Smoothed s;
  Render_Paragraph_Antialiased(&picture, Image_Layer_ID, destination, factor, p.runs, p.lines,
                               old_bounds, s.new_bounds, s.union_bounds, 1.0f, s.widest);
  return s;
}

// Both edges belong to the box, so one with Right less than Left contains no pixel.
bool Inside(const Text_Bounds& b, int x, int y) {
  return x >= b.Left && x <= b.Right && y >= b.Top && y <= b.Bottom;
}

TEST_F(TextRenderingTest, SmoothingGivesIntermediateEdgesInsideTheTextBoxOnly) {
  // Counted before the picture exists and compared after the inner block has destroyed it, so the
  // layers themselves do not show up as leaks.
  const std::int32_t bitmaps = Get_Bitmap_Count();
  {
    zanPicture picture;
    Make_Picture(picture);
    Paragraph p = On_Picture(picture, {Styled_Run("Smooth", 40.0f, 0)}, 20, 30);
    const std::vector<std::uint32_t> source = Layer_Pixels(picture, Image_Layer_ID);
    ASSERT_FALSE(picture.Layer_Exists(1));
    const Smoothed s = Smooth(picture, p, 4);
    ASSERT_TRUE(picture.Layer_Exists(1));
    EXPECT_EQ(s.union_bounds, s.new_bounds);
    EXPECT_EQ(s.widest, p.lines[0].Position_X.back());
    const std::vector<std::uint32_t> smoothed = Layer_Pixels(picture, 1);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 120; ++y) {
      for (int x = 0; x < 200; ++x) {
        const std::uint32_t c = smoothed[static_cast<std::size_t>(y) * 200 + x];
        // Equality outside the box holds just when layer 1, which did not exist before, was
        // started as a copy of the source layer.
        if (!Inside(s.new_bounds, x, y)) {
          ASSERT_EQ(c, source[static_cast<std::size_t>(y) * 200 + x]) << x << ", " << y;
        } else {
          colours.insert(c);
        }
      }
    }
    EXPECT_TRUE(colours.count(0));         // full ink
    EXPECT_TRUE(colours.count(0xC8C8C8));  // the picture
    // More than six colours means at least five shades besides black and the picture's grey.
    EXPECT_GT(colours.size(), 6u);          // and greys between them on the edges
    // The source layer must stay clean, because later redraws take the background from it.
    EXPECT_EQ(Layer_Pixels(picture, Image_Layer_ID), source);
  }
  EXPECT_EQ(Get_Bitmap_Count(), bitmaps);
}

TEST_F(TextRenderingTest, FactorsAreHeldToOneThroughSixteen) {
  // Starts from a fresh picture and paragraph on each call, so the results can differ through the
  // factor alone. The turned and outlined run gives slanted edges on which a change of factor
  // shows.
  auto render = [](std::int32_t factor) {
    zanPicture picture;
    Make_Picture(picture);
    Paragraph p = On_Picture(picture, {Styled_Run("Ag", 36.0f, kRed, 0, 1.0f)}, 20, 30, -300);
    Smooth(picture, p, factor);
    return Layer_Pixels(picture, 1);
  };
  EXPECT_EQ(render(0), render(1));
  EXPECT_EQ(render(20), render(16));
  // Without this the two checks above would also pass if the factor were ignored.
  EXPECT_NE(render(1), render(16));
}

TEST_F(TextRenderingTest, AMovedTextLeavesNoTraceAndEmptyBoundsTouchNothing) {
  zanPicture picture;
  Make_Picture(picture);
  const std::vector<std::uint32_t> source = Layer_Pixels(picture, Image_Layer_ID);
  Paragraph p = On_Picture(picture, {Styled_Run("Move", 30.0f, 0)}, 10, 30);
  const Smoothed first = Smooth(picture, p, 2);
  Paragraph moved = On_Picture(picture, {Styled_Run("Move", 30.0f, 0)}, 110, 80);
  // Passing the first box as the old bounds is what removes the first text from layer 1.
  const Smoothed second = Smooth(picture, moved, 2, first.new_bounds);
  // The second text lies to the right of and below the first, so the union takes its left and top
  // from the first box and its right and bottom from the second.
  EXPECT_EQ(second.union_bounds,
            (Text_Bounds{first.new_bounds.Left, first.new_bounds.Top, second.new_bounds.Right,
                         second.new_bounds.Bottom}));
  const std::vector<std::uint32_t> now = Layer_Pixels(picture, 1);
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 200; ++x) {
      // The new box is left out, and the remaining pixels, including those where the first text
      // stood, must equal the source.
      if (Inside(second.new_bounds, x, y)) continue;
      ASSERT_EQ(now[static_cast<std::size_t>(y) * 200 + x], source[static_cast<std::size_t>(y) * 200 + x])
          << x << ", " << y;
    }
  }

  // With no text and no old bounds nothing is restored or drawn.
  Paragraph empty;
  const Smoothed none = Smooth(picture, empty, 4, Text_Bounds{});
  EXPECT_EQ(Layer_Pixels(picture, 1), now);
  // A box whose right lies before its left, which holds no pixel and yet differs from the default
  // bounds.
  EXPECT_EQ(none.new_bounds, (Text_Bounds{0, 0, -1, -1}));
  EXPECT_EQ(none.union_bounds, Text_Bounds{});
  // With no text the old bounds are restored.
  Smooth(picture, empty, 4, second.new_bounds);
  EXPECT_EQ(Layer_Pixels(picture, 1), source);
}

TEST_F(TextRenderingTest, ATextPartlyOutsideThePictureIsSmoothedInsideIt) {
  zanPicture picture;
  Make_Picture(picture);
  Paragraph p = On_Picture(picture, {Styled_Run("Edge", 60.0f, 0)}, 150, 40);
  const Smoothed s = Smooth(picture, p, 4);
  // The bounds are not cut to the picture, whose last column is 199; that is why the loops below
  // clamp them before indexing.
  EXPECT_GT(s.new_bounds.Right, 199);
  const std::vector<std::uint32_t> pixels = Layer_Pixels(picture, 1);
  std::set<std::uint32_t> colours;
  for (int y = std::max(0, s.new_bounds.Top); y <= std::min(119, s.new_bounds.Bottom); ++y) {
    for (int x = std::max(0, s.new_bounds.Left); x < 200; ++x) {
      colours.insert(pixels[static_cast<std::size_t>(y) * 200 + x]);
    }
  }
  EXPECT_GT(colours.size(), 6u);
  // Entirely outside: nothing drawn, nothing written.
  Paragraph away = On_Picture(picture, {Styled_Run("Far", 30.0f, 0)}, 900, 900);
  // Layer 1 still holds the text drawn above, because the next call gets no old bounds and so has
  // nothing to restore.
  const std::vector<std::uint32_t> before = Layer_Pixels(picture, 1);
  Smooth(picture, away, 4);
  EXPECT_EQ(Layer_Pixels(picture, 1), before);
}

// A picture whose every pixel differs from its neighbours, so that a band copied from or
// written to the wrong rows shows.
void Make_Patterned_Picture(zanPicture& picture, int width, int height) {
  // Called first for the layer itself; the copy below then replaces its grey.
  Make_Picture(picture, width, height);
  const Canvas pattern(width, height);
  const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ old = platform::SelectObject(dc, picture.ImageHandle(Image_Layer_ID));
  platform::BitBlt(dc, 0, 0, width, height, pattern.dc(), 0, 0, platform::SRCCOPY);
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
}

// The two bitmaps must be different ones and must not be selected elsewhere, since each is
// selected into a context of its own here. Neither is taken over: the caller still has to delete
// them.
void Copy_Pixels(platform::HBITMAP to, int to_x, int to_y, platform::HBITMAP from, int from_x,
                 int from_y, int width, int height) {
  const platform::HDC target = platform::CreateCompatibleDC(nullptr);
  const platform::HDC source = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ old_target = platform::SelectObject(target, to);
  const platform::HGDIOBJ old_source = platform::SelectObject(source, from);
  platform::BitBlt(target, to_x, to_y, width, height, source, from_x, from_y, platform::SRCCOPY);
  platform::SelectObject(source, old_source);
  platform::SelectObject(target, old_target);
  platform::DeleteDC(source);
  platform::DeleteDC(target);
}

// The text smoothed by enlarging the part of `box` inside the picture all at once, drawing the
// text on it and reducing it into layer 1: what smoothing band by band has to reproduce.
void Smooth_Whole_Box(zanPicture& picture, Paragraph& p, std::int32_t factor,
                      const Text_Bounds& box) {
  // Comes before the early return, so that a box wholly outside the picture still leaves layer 1
  // equal to the source.
  picture.Copy_Layer(Image_Layer_ID, 1);
  const int left = std::max(box.Left, 0), top = std::max(box.Top, 0);
  const int right = std::min(box.Right, picture.ImageWidth() - 1);
  const int bottom = std::min(box.Bottom, picture.ImageHeight() - 1);
  if (right < left || bottom < top) return;
  // The edges are inclusive, hence the + 1: a box from -4 to 30 is cut to 0 to 30 and is 31 wide.
  const int w = right - left + 1, h = bottom - top + 1;
  platform::HBITMAP patch = Create_Empty_Bitmap(w, h, 3);
  Copy_Pixels(patch, 0, 0, picture.ImageHandle(Image_Layer_ID), left, top, w, h);
  platform::HBITMAP enlarged = Create_Integrally_Scaled_Bitmap(patch, factor, true);
  Delete_Bitmap(patch);
  ASSERT_NE(enlarged, nullptr);
  const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ old = platform::SelectObject(dc, enlarged);
  const auto n = static_cast<float>(factor);
  // The move has to come before the scaling. With left at 10 and a factor of 4, picture column 12
  // lands on (12 - 10) * 4 = 8 of the enlarged patch; the other order would give 38.
  const std::vector<Transform_Entry> into_box = {
      {Transform_Translate, 0, 0, -static_cast<float>(left), -static_cast<float>(top), 0},
      {Transform_Scale, 0, 0, n, n, 0}};
  HRGN region = nullptr;
  Text_Bounds unused;
  std::int32_t widest = 0;
  // The run sizes are fractions of the diagonal, so it is passed to bring them back to pixels. The
  // call also rewrites the offsets in p.lines, which the band test compares afterwards.
  Render_Paragraph(dc, into_box, picture.ImageDiagonalLength(), Render_Text, p.runs, p.lines,
                   p.start(), p.end(), 1.0f, false, region, false, unused, widest);
  // The enlarged bitmap must leave the context before it is reduced and deleted.
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  platform::HBITMAP reduced = Create_Integrally_Scaled_Bitmap(enlarged, factor, false);
  Delete_Bitmap(enlarged);
  Copy_Pixels(picture.ImageHandle(1), left, top, reduced, 0, 0, w, h);
  Delete_Bitmap(reduced);
}

// Copies the offsets out, because the paragraphs they come from end with their loop pass while the
// comparison comes later.
std::vector<std::vector<std::int32_t>> Offsets(const Paragraph& p) {
  std::vector<std::vector<std::int32_t>> offsets;
  for (const Text_Line& line : p.lines) offsets.push_back(line.Position_X);
  return offsets;
}

TEST_F(TextRenderingTest, SmoothingBandByBandGivesThePixelsOfEnlargingTheWholeBoxAtOnce) {
  const std::int32_t bitmaps = Get_Bitmap_Count();
  struct Text_Case {
    std::string name;
    std::vector<Text_Run> runs;
    float x, y;
  };
  const std::vector<Text_Case> texts = {
      {"one line", {Styled_Run("Ag", 18.0f, kRed)}, 30, 30},
      {"two runs, one outlined, over two lines, cut by the left edge",
       {Styled_Run("Wq\r", 12.0f, kBlue, 0, 1.5f), Styled_Run("jy", 16.0f, 0)}, -4, 26},
      {"lines below the picture", {Styled_Run("Tip\rMid\rEnd", 16.0f, 0)}, 6, 44},
  };
  for (const Text_Case& text : texts) {
    for (const std::int32_t escape : {0, 300, 900}) {
      for (const std::int32_t factor : {1, 2, 4, 16}) {
        SCOPED_TRACE(text.name + ", turned " + std::to_string(escape / 10) + " degrees, factor " +
                     std::to_string(factor));
        std::vector<std::vector<std::uint32_t>> banded;
        std::vector<std::vector<std::vector<std::int32_t>>> offsets;
        // Carries the box from one band height to the next, and finally to the reference, so that
        // both methods smooth the same rectangle.
        Text_Bounds box;
        // One row, a prime number of rows, and more rows than the box has.
        for (const std::int32_t rows : {1, 7, 100000}) {
          zanPicture picture;
          Make_Patterned_Picture(picture, 72, 56);
          Paragraph p = On_Picture(picture, text.runs, text.x, text.y, escape);
          Smoothed s;
          // Called directly rather than through Smooth, because the band height is the last
          // argument and Smooth leaves it at its default.
          Render_Paragraph_Antialiased(&picture, Image_Layer_ID, 1, factor, p.runs, p.lines,
                                       Text_Bounds{}, s.new_bounds, s.union_bounds, 1.0f,
                                       s.widest, rows);
          // The first pass has no earlier box to compare with; the later ones show that the bounds
          // do not depend on the band height.
          if (!banded.empty()) {
            EXPECT_EQ(s.new_bounds, box) << rows << " rows";
          }
          box = s.new_bounds;
          banded.push_back(Layer_Pixels(picture, 1));
          offsets.push_back(Offsets(p));
        }
        zanPicture picture;
        Make_Patterned_Picture(picture, 72, 56);
        Paragraph whole = On_Picture(picture, text.runs, text.x, text.y, escape);
        Smooth_Whole_Box(picture, whole, factor, box);
        const std::vector<std::uint32_t> expected = Layer_Pixels(picture, 1);
        // Guards against an empty success: if no text were drawn, both methods would return the
        // source and agree.
        ASSERT_NE(expected, Layer_Pixels(picture, Image_Layer_ID)) << "the text shows";
        EXPECT_EQ(banded[0], expected) << "bands of one row";
        EXPECT_EQ(banded[1], expected) << "bands of 7 rows";
        EXPECT_EQ(banded[2], expected) << "one band";
        // The offsets kept for hit tests are those measured as drawn.
        for (const auto& drawn : offsets) EXPECT_EQ(drawn, Offsets(whole));
      }
    }
  }
  EXPECT_EQ(Get_Bitmap_Count(), bitmaps);
}

TEST_F(TextRenderingTest, NothingHappensWithoutAPicture) {
  Paragraph p = Laid_Out({Styled_Run("abc")});
  // Recognisable values in place of the defaults, so that a write of empty bounds would be
  // noticed: a null picture must leave both outputs untouched.
  Text_Bounds new_bounds{5, 5, 5, 5}, union_bounds{6, 6, 6, 6};
  std::int32_t widest = 3;
  Render_Paragraph_Antialiased(nullptr, Image_Layer_ID, 1, 4, p.runs, p.lines, Text_Bounds{},
                               new_bounds, union_bounds, 1.0f, widest);
  EXPECT_EQ(new_bounds, (Text_Bounds{5, 5, 5, 5}));
  EXPECT_EQ(union_bounds, (Text_Bounds{6, 6, 6, 6}));
}

}  // namespace
}  // namespace korvo::text_rendering_test
