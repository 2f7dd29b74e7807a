// The describe and slide-time dialogs over the test host's pictures, and the thumbnail of the
// active row: values in and out in the caller's order whatever the grid's sort, the slide
// times a cell can give, and where the thumbnail lands in the picture box.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "main_window/testing/window_test_host.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/test_support.h"
#include "platform/runtime/rt_convert.h"
#include "rename_describe/dialog_values.h"
#include "rename_describe/rename_describe_dialogs.h"
#include "rename_describe/rename_describe_form.h"

namespace korvo {
namespace {

using platform::rt::Variant;
using Form_Fn = std::function<void(Rename_Describe_Form&)>;

Variant Text(const char* text) { return Variant(std::string(text)); }

class PictureDialogs : public platform::test::FormsTest {
 protected:
  void Modal(Form_Fn fn) { script().on_modal<Rename_Describe_Form>(std::move(fn)); }
  static std::vector<std::string> Column(Rename_Describe_Form& f, std::int32_t column) {
    std::vector<std::string> cells;
    zanGrid& g = *f.Rename_Describe_zanGrid;
    for (std::int32_t r = 1; r <= g.Rows(); ++r) cells.push_back(g.CellText(column, r));
    return cells;
  }
  // Sorts the shown rows by the name column, descending, as a click on its heading can.
  static void Sort_Names_Descending(Rename_Describe_Form& f) {
    f.Rename_Describe_zanGrid->SortColumn(1, -1);
  }

  testing::Window_Test_Host program{env().temp_dir()};
  Rename_Describe_Dialogs dialogs{program.form};
};

TEST_F(PictureDialogs, DescriptionsStartAsTheyAreAndComeBackInTheCallersOrderAfterASort) {
  // The caller's order differs from the list's: grey.jpg (no description), camera.jpg, tower.tif.
  const std::vector<std::int32_t> keys = {program.Key(3), program.Key(1), program.Key(2)};
  Modal([&](Rename_Describe_Form& f) {
    EXPECT_EQ(Column(f, 1), (std::vector<std::string>{"grey.jpg", "camera.jpg", "tower.tif"}));
    EXPECT_EQ(Column(f, 2), (std::vector<std::string>{"", "Beach", "Tower"}));
    Sort_Names_Descending(f);
    zanGrid& g = *f.Rename_Describe_zanGrid;
    ASSERT_NE(g.Return_Domain_Row(1, 0), 1) << "the sort changed the rows shown";
    g.set_CellValue(2, 2, Text("Sea at noon"));  // camera.jpg's row
    platform::test::click(*f.Execute_Command);
  });
  std::vector<std::string> descriptions;
  ASSERT_TRUE(dialogs.Describe_Dialog(keys, descriptions));
  EXPECT_EQ(descriptions, (std::vector<std::string>{"", "Sea at noon", "Tower"}));
}

TEST_F(PictureDialogs, SlideTimesShowOnlyOwnIntervalsAndKeepEachWithItsPictureAfterASort) {
  program.list.Picture_Records[2].Picture_Interval_In_Seconds = 4.5f;
  Modal([&](Rename_Describe_Form& f) {
    EXPECT_EQ(Column(f, 2)[0], "") << "no interval of its own: an empty cell";
    EXPECT_FLOAT_EQ(static_cast<float>(platform::rt::CDbl(f.Rename_Describe_zanGrid->CellValue(2, 2))), 4.5f);
    Sort_Names_Descending(f);
    f.Rename_Describe_zanGrid->set_CellValue(2, 3, Text("2.5"));
    platform::test::click(*f.Execute_Command);
  });
  std::vector<float> times;
  float default_time = 7.0f;
  ASSERT_TRUE(dialogs.Slide_Time_Dialog(program.Keys(), times, default_time));
  EXPECT_EQ(times, (std::vector<float>{0.0f, 4.5f, 2.5f}));
  EXPECT_EQ(default_time, 7.0f) << "the default time is not the dialog's";
}

TEST_F(PictureDialogs, ASlideTimeIsANumberAboveZeroUpToAnHourAndAnythingElseGivesNone) {
  const struct {
    Variant cell;
    float seconds;
  } cases[] = {
      {Text("2.5"), 2.5f},  {Text("3600"), 3600.0f}, {Variant(0.25f), 0.25f},
      {Variant(), 0.0f},     {Text(""), 0.0f},        {Text("abc"), 0.0f},
      {Text("0"), 0.0f},     {Text("-5"), 0.0f},      {Text("3601"), 0.0f},
      {Text("1e39"), 0.0f},  {Variant(1e300), 0.0f},  {Variant(std::nan("")), 0.0f},
      {Variant(platform::rt::Null{}), 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell.is_empty() ? std::string("Empty") : c.cell.is_null() ? std::string("Null") : platform::rt::CStr(c.cell));
    EXPECT_EQ(Slide_Time_From_Cell(c.cell), c.seconds);
  }
  // Through the dialog, as typed: a cell that gives no time says so at Set Times and brings
  // the dialog back as the person left it; 0, an empty cell and a time go through silently.
  const struct {
    std::int32_t row;
    const char* typed;
    const char* refusal;  // nullptr: Set Times takes every cell
  } typing[] = {
      {1, "1e39", "Slide times not set: '1e39' for camera.jpg is no number of seconds from 0 to 3600."},
      {1, "0", "'-5' for tower.tif"},
      {2, "abc", "'abc' for tower.tif"},
      {2, "", nullptr},
  };
  for (const auto& t : typing) {
    Modal([&](Rename_Describe_Form& f) {
      zanGrid& g = *f.Rename_Describe_zanGrid;
      if (&t == &typing[0]) {
        g.set_CellValue(2, 2, Text("-5"));
        g.set_CellValue(2, 3, Text("3600"));
      }
      EXPECT_EQ(platform::rt::CStr(g.CellValue(2, 3)), "3600") << "as the person left it";
      g.set_CellValue(2, t.row, *t.typed ? Text(t.typed) : Variant());
      platform::test::click(*f.Execute_Command);
    });
    if (t.refusal) script().expect_msgbox(t.refusal, platform::vbOK);
  }
  std::vector<float> times;
  float default_time = 2.0f;
  ASSERT_TRUE(dialogs.Slide_Time_Dialog(program.Keys(), times, default_time));
  EXPECT_EQ(times, (std::vector<float>{0.0f, 0.0f, 3600.0f}));
  EXPECT_TRUE(script().finished());
  EXPECT_EQ(script().prompts().size(), 3u);
}

// The real list's members, but the thumbnail handed out as a new copy, as another main window
// may.
class Copying_Thumbnails final : public Picture_Interface {
 public:
  using Picture_Interface::Picture_Interface;
  Pinned_Bitmap Return_Thumbnail_Picture(std::int32_t key, std::int32_t rotate_delta) override {
    const Pinned_Bitmap lent = Picture_Interface::Return_Thumbnail_Picture(key, rotate_delta);
    if (!lent) return {};
    return Pinned_Bitmap::Own(Create_Bitmap_Copy(lent.get()));
  }
};

struct Drawn {
  int left = -1, top = -1, width = 0, height = 0;
  friend bool operator==(const Drawn&, const Drawn&) = default;
};

// The red rectangle on the picture box's backing image.
Drawn Red_Rectangle(platform::PictureBox& box, int box_width, int box_height) {
  Drawn d;
  int right = -1, bottom = -1;
  for (int y = 0; y < box_height; ++y) {
    for (int x = 0; x < box_width; ++x) {
      if (platform::test::backing_pixel(box, x, y) != 0x0000FF) continue;
      if (d.left < 0 || x < d.left) d.left = x;
      if (d.top < 0) d.top = y;
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  if (d.left >= 0) d.width = right - d.left + 1, d.height = bottom - d.top + 1;
  return d;
}

TEST_F(PictureDialogs, TheThumbnailFillsTheBoxAtItsProportionCentredAtMost375Times) {
  const struct {
    const char* name;
    int box_width, box_height, bitmap_width, bitmap_height;
    Drawn drawn;
  } cases[] = {
      {"box wider than the picture", 200, 100, 40, 40, {50, 0, 100, 100}},
      {"box taller than the picture", 100, 200, 40, 20, {0, 75, 100, 50}},
      {"equal proportions", 120, 120, 30, 30, {0, 0, 120, 120}},
      {"a tiny picture", 400, 390, 1, 1, {12, 7, 375, 375}},
  };
  Picture_Record& record = program.list.Picture_Records[1];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    program.list.Working_Bitmaps.Put(
        record.Picture_Key,
        testing::Make_Solid(c.bitmap_width, c.bitmap_height, testing::RGB{255, 0, 0}));
    const std::int32_t before = Get_Bitmap_Count();
    Modal([&](Rename_Describe_Form& f) {
      platform::PictureBox& box = *f.Rename_Describe_Picture;
      box.set_BorderStyle(0);
      box.Move(0, 0, static_cast<float>(c.box_width * 15), static_cast<float>(c.box_height * 15));
      f.Rename_Describe_zanGrid->set_ActiveRow(1);  // the row of the picture: its thumbnail
      EXPECT_EQ(Red_Rectangle(box, c.box_width, c.box_height), c.drawn);
      platform::test::click(*f.Cancel_Command);
    });
    std::vector<std::string> descriptions;
    dialogs.Describe_Dialog({program.Key(1)}, descriptions);
    EXPECT_EQ(Get_Bitmap_Count(), before) << "a lent thumbnail is kept";
    EXPECT_TRUE(program.list.Working_Bitmaps.Holds(record.Picture_Key));
  }
}

// A thumbnail read again from its file, within a budget of one bitmap, draws what it drew held.
TEST_F(PictureDialogs, AThumbnailReadAgainDrawsWhatItDrewHeld) {
  std::vector<QImage> drawn;
  const auto draw_first = [&](Rename_Describe_Form& f) {
    f.Rename_Describe_zanGrid->set_ActiveRow(1);
    EXPECT_TRUE(f.Draw_Picture_Thumbnail());
    platform::test::process_events();
    drawn.push_back(platform::test::grab(*f.Rename_Describe_Picture));
    platform::test::click(*f.Cancel_Command);
  };
  std::vector<std::string> descriptions;
  Modal(draw_first);
  dialogs.Describe_Dialog({program.Key(1)}, descriptions);
  program.Keep_Few_Working_Bitmaps(1);
  program.list.Working_Bitmaps.Forget(program.Key(1));
  Modal(draw_first);
  dialogs.Describe_Dialog({program.Key(1)}, descriptions);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1], drawn[0]);
}

TEST_F(PictureDialogs, ACopiedThumbnailIsDeletedAfterDrawingAndACollapsedBoxDrawsNothing) {
  Copying_Thumbnails copying(program.list, program.host);
  Rename_Describe_Dialogs over_copies(copying);
  const std::int32_t before = Get_Bitmap_Count();
  Modal([&](Rename_Describe_Form& f) {
    f.Rename_Describe_zanGrid->set_ActiveRow(1);
    EXPECT_EQ(over_copies.State().Current_Picture_Key, program.Key(1));
    EXPECT_EQ(Get_Bitmap_Count(), before) << "the copy drawn is deleted";
    EXPECT_TRUE(f.Draw_Picture_Thumbnail());
    EXPECT_EQ(Get_Bitmap_Count(), before);
    // A box the splitter or a minimised window collapsed.
    f.Rename_Describe_Picture->Move(0, 0, 1500, 0);
    EXPECT_FALSE(f.Draw_Picture_Thumbnail());
    EXPECT_EQ(Get_Bitmap_Count(), before);
    platform::test::click(*f.Cancel_Command);
  });
  std::vector<std::string> descriptions;
  over_copies.Describe_Dialog(program.Keys(), descriptions);
}

}  // namespace
}  // namespace korvo
