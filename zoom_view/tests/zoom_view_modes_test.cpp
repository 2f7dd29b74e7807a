// The Zoom View window's plain rules: its caption, the wrapping of the picture position, the
// enabling of the previous and next commands, and its table of modes.
#include <gtest/gtest.h>

#include "zoom_view/zoom_view_modes.h"

namespace korvo {
namespace {

TEST(ZoomViewCaption, ShowsThePercentAndThePositionOnlyWithSeveralPictures) {
  struct Case {
    const char* title;
    std::int32_t index, count;
    float ratio;
    const char* file;
    const char* caption;
  };
  const Case cases[] = {
      {"Korvo Picture Analysis", 1, 1, 0.5f, "garden.jpg", "Korvo Picture Analysis (50%) garden.jpg"},
      {"Korvo Zoom View", 2, 7, 0.33f, "garden.jpg", "Korvo Zoom View (2 of 7, 33%) garden.jpg"},
      {"Korvo Zoom View", 1, 1, 0.25f, "beach.jpg", "Korvo Zoom View (25%) beach.jpg"},
      // A ratio of 0 leaves the percent out, in both forms.
      {"Korvo Zoom View", 1, 1, 0.0f, "beach.jpg", "Korvo Zoom View beach.jpg"},
      {"Korvo Zoom View", 3, 12, 0.0f, "beach.jpg", "Korvo Zoom View (3 of 12) beach.jpg"},
      // Rounded to a whole percent, halves to even; large ratios keep every digit.
      {"Korvo Text", 1, 0, 0.125f, "a.tif", "Korvo Text (12%) a.tif"},
      {"Korvo Text", 10, 10, 16.0f, "a.tif", "Korvo Text (10 of 10, 1600%) a.tif"},
      {"Korvo Text", 1, 1, 0.004f, "", "Korvo Text (0%) "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Zoom_View_Caption(c.title, c.index, c.count, c.ratio, c.file), c.caption);
  }
}

TEST(ZoomViewNavigation, WrapsThePositionButEnablesNeitherEndsCommandAcrossTheEnd) {
  struct Case {
    std::int32_t count, index;
    std::int32_t wrapped;
    bool previous, next;
  };
  const Case cases[] = {
      {1, 1, 1, false, false}, {1, 0, 1, false, false}, {1, 2, 1, false, false},
      {2, 1, 1, false, true},  {2, 2, 2, true, false},  {2, 0, 2, true, false},
      {2, 3, 1, false, true},  {7, 1, 1, false, true},  {7, 7, 7, true, false},
      {7, 4, 4, true, true},   {7, 0, 7, true, false},  {7, 8, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.count));
    const std::int32_t wrapped = Wrapped_Key_Index(c.index, c.count);
    EXPECT_EQ(wrapped, c.wrapped);
    const Zoom_View_Navigation navigation = Navigation_For(wrapped, c.count);
    EXPECT_EQ(navigation.Previous, c.previous);
    EXPECT_EQ(navigation.Next, c.next);
  }
}

TEST(ZoomViewModes, LockViewingModesWithTheirOwnBitAndEditingModesWithTheOther) {
  for (std::int32_t code = 1; code <= Zoom_View_Mode_Count; ++code) {
    const Zoom_View_Mode& mode = Zoom_View_Mode_Of(code);
    EXPECT_EQ(mode.Code, code);
    EXPECT_EQ(mode.Lock, code <= 2 ? 8192 : 2048) << mode.Title;
  }
  EXPECT_STREQ(Zoom_View_Mode_Of(0).Title, "Korvo Zoom View");
  EXPECT_STREQ(Zoom_View_Mode_Of(12).Title, "Korvo Zoom View");
}

}  // namespace
}  // namespace korvo
