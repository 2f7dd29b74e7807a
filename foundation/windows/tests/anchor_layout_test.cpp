/*
 * Checks how anchored controls follow a form's size change, using a form with two controls at
 * known places. A test loads the form at a chosen dpi, notes its size, puts controls into anchor
 * groups, changes the size and applies the list, then compares the places. The size must be noted
 * before the change, since the list works from the difference between the noted size and the
 * form's present one. Applying the list also updates the noted size, so a second step in the same
 * test starts from the first step's result.
 */
#include "foundation/windows/anchor_layout.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "foundation/windows/tests/boxes.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using platform::Screen;

// The places set here are the starting values for the expected boxes below; a change to one of
// them changes the expected numbers too.
class Anchored_Form : public platform::Form {
 public:
  Anchored_Form() : Form("Anchored_Form") {}
  platform::Ctl<platform::PictureBox> View_Picture;
  platform::Ctl<platform::CommandButton> Close_Command;

  void create_controls() override {
    Move(0, 0, 6000, 4500);
    View_Picture = add<platform::PictureBox>(*this, "View_Picture");
    View_Picture->Move(600, 600, 3000, 2000);
    Close_Command = add<platform::CommandButton>(*this, "Close_Command");
    Close_Command->Move(1500, 3000, 1200, 400);
  }
};

using test::Box;
using test::Box_Of;

class AnchorLayout : public platform::test::FormsTest {
 protected:
  // At 10 twips per pixel 1,000 twips are whole pixels, and half a pixel is 5 twips.
  void Load_At(int dpi) {
    Screen::set_dpi(dpi);
    form_.Load();
    last_width_ = static_cast<std::int32_t>(form_.Width());
    last_height_ = static_cast<std::int32_t>(form_.Height());
  }
  // The list lets go of its controls before the form that made them unloads.
  ~AnchorLayout() override {
    Erase_Anchor_List(groups_);
    form_.Unload();
  }
  // One group over the whole window that follows it fully, as the windows use it.
  std::vector<Anchor_Entry>& Whole_Window_Group() {
    // The returned reference points into the vector's last group, so it must be used before
    // another group is added.
    groups_.push_back(Anchor_Group{0, 0, 1, 1});
    return groups_.back().Anchor_Entries;
  }

  Anchored_Form form_;
  std::vector<Anchor_Group> groups_;
  std::int32_t last_width_ = 0;
  std::int32_t last_height_ = 0;
};

TEST_F(AnchorLayout, ControlsFollowTheirShareOfTheSizeChange) {
  struct Case {
    const char* name;
    // The order is that of Add_Anchor_Control's arguments, top before left and height before
    // width, while a Box has left before top and width before height.
    float top, left, height, width;  // the entry's factors
    Box moved;                       // after the window grew 1,000 wide and 500 high
  };
  // In the last case, half of 1,000 takes left from 1500 to 2000, and half of 500 takes top from
  // 3000 to 3250.
  const Case cases[] = {
      {"stays at the top left", 0, 0, 0, 0, {1500, 3000, 1200, 400}},
      {"keeps to the right edge", 0, 1, 0, 0, {2500, 3000, 1200, 400}},
      {"keeps to the bottom edge", 1, 0, 0, 0, {1500, 3500, 1200, 400}},
      {"stretches both ways", 0, 0, 1, 1, {1500, 3000, 2200, 900}},
      {"half of each change", 0.5f, 0.5f, 0, 0, {2000, 3250, 1200, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no groups and a freshly loaded form, so no move from the case before
    // is carried over.
    groups_.clear();
    form_.Unload();
    Load_At(144);
    Add_Anchor_Control(Whole_Window_Group(), *form_.Close_Command, c.top, c.left, c.height,
                       c.width);
    form_.Move(0, 0, form_.Width() + 1000, form_.Height() + 500);
    Apply_Anchor_List(form_, last_width_, last_height_, groups_);
    EXPECT_EQ(Box_Of(*form_.Close_Command), c.moved);
    EXPECT_EQ(last_width_, 7000);
    EXPECT_EQ(last_height_, 5000);
  }
}

// In the first step the form grows from 6000 x 4500 to 7000 x 5000, so the picture grows from 3000
// x 2000 to 4000 x 2500.
TEST_F(AnchorLayout, AGroupStretchedWithItsEntryAddsBothChanges) {
  Load_At(144);
  groups_.push_back(Anchor_Group{0, 0, 1, 1});
  Add_Anchor_Control(groups_.back().Anchor_Entries, *form_.View_Picture, 0, 0, 1, 1);
  form_.Move(0, 0, 7000, 5000);
  Apply_Anchor_List(form_, last_width_, last_height_, groups_);
  EXPECT_EQ(Box_Of(*form_.View_Picture), (Box{600, 600, 4000, 2500}));

  // A group that follows the right edge carries an entry that also follows its group's width.
  groups_.clear();
  groups_.push_back(Anchor_Group{0, 1, 0, 1});
  Add_Anchor_Control(groups_.back().Anchor_Entries, *form_.View_Picture, 0, 1, 0, 0);
  // Only the width changes, by 1,000 from the stored 7000. The group shifts by 1,000 and widens by
  // 1,000, and the entry's left factor of 1 adds that widening: 600 + 1000 + 1000 = 2600.
  form_.Move(0, 0, 8000, 5000);
  Apply_Anchor_List(form_, last_width_, last_height_, groups_);
  EXPECT_EQ(Box_Of(*form_.View_Picture), (Box{2600, 600, 4000, 2500}))
      << "moved by the group's shift and by the entry's share of the group's width change";
}

TEST_F(AnchorLayout, ChangesOfHalfAPixelOrLessMoveNothingAndTheNextResizeStartsAfresh) {
  struct Case {
    int dpi;
    std::int32_t change;  // twips the window seems to have grown since the last size
    float moved;          // how far a control on the right edge moves
  };
  // The threshold is the twips per pixel halved and truncated: 5 at 144 dpi, 7 at 96.
  const Case cases[] = {{144, 5, 0}, {144, 6, 10}, {96, 5, 0}, {96, 7, 0}, {96, 8, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.change << " twips");
    groups_.clear();
    form_.Unload();
    Load_At(c.dpi);
    Add_Anchor_Control(Whole_Window_Group(), *form_.Close_Command, 0, 1, 0, 0);
    const float left = form_.Close_Command->Left();
    // The form itself keeps its size; lowering the noted width makes it look as if it had grown. A
    // change of 6 at 10 twips per pixel passes the threshold of 5 and moves the control one whole
    // pixel, 10 twips.
    last_width_ -= c.change;
    Apply_Anchor_List(form_, last_width_, last_height_, groups_);
    EXPECT_EQ(form_.Close_Command->Left() - left, c.moved);
    EXPECT_EQ(last_width_, static_cast<std::int32_t>(form_.Width()))
        << "the last size is stored whether or not anything moved";
    // Nothing changed since: the next call moves nothing.
    const float now = form_.Close_Command->Left();
    Apply_Anchor_List(form_, last_width_, last_height_, groups_);
    EXPECT_EQ(form_.Close_Command->Left(), now);
  }
}

TEST_F(AnchorLayout, ShrinkingBelowAControlsSizeKeepsThatSizeAndMovesTheRest) {
  Load_At(144);
  std::vector<Anchor_Entry>& entries = Whole_Window_Group();
  Add_Anchor_Control(entries, *form_.View_Picture, 0, 0, 1, 1);
  Add_Anchor_Control(entries, *form_.Close_Command, 1, 0, 0, 0);
  // The form loses 4,000 in width and 3,000 in height. The picture would become -1000 by -1000, so
  // it keeps its size, while the button's top goes from 3000 to exactly 0. The picture comes first
  // in the list, which shows that a refused size does not stop later entries.
  form_.Move(0, 0, 2000, 1500);
  Apply_Anchor_List(form_, last_width_, last_height_, groups_);
  EXPECT_EQ(Box_Of(*form_.View_Picture), (Box{600, 600, 3000, 2000}))
      << "a width or height below 0 is refused and the control keeps it";
  EXPECT_EQ(Box_Of(*form_.Close_Command), (Box{1500, 0, 1200, 400}));
}

TEST_F(AnchorLayout, EntriesStartAtOneAndErasingReleasesTheControls) {
  Load_At(144);
  std::vector<Anchor_Entry> entries;  // without its empty slot
  Add_Anchor_Control(entries, *form_.Close_Command, 0, 1, 0, 0);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Control, nullptr);
  EXPECT_EQ(entries[1].Control, form_.Close_Command.get());
  // The group gets its own copy of the entries, and erasing works on that copy.
  groups_.push_back(Anchor_Group{0, 0, 1, 1, entries});
  Erase_Anchor_List(groups_);
  EXPECT_TRUE(groups_[0].Anchor_Entries.size() <= 1) << "no control is held";
  form_.Move(0, 0, 7000, 4500);
  Apply_Anchor_List(form_, last_width_, last_height_, groups_);
  // A control still held would have followed the right edge to 2500.
  EXPECT_EQ(form_.Close_Command->Left(), 1500);
}

// The entry belongs to the button of the first load. The second load makes the button anew at
// 1500, and it stays there because no entry names it, yet the new form width is still stored.
TEST_F(AnchorLayout, AControlUnloadedBeforeTheListIsErasedIsPassedOver) {
  Load_At(144);
  Add_Anchor_Control(Whole_Window_Group(), *form_.Close_Command, 0, 1, 0, 0);
  form_.Unload();
  form_.Load();
  form_.Move(0, 0, 7000, 4500);
  Apply_Anchor_List(form_, last_width_, last_height_, groups_);  // must not touch freed memory
  EXPECT_EQ(form_.Close_Command->Left(), 1500);
  EXPECT_EQ(last_width_, 7000);
}

}  // namespace
}  // namespace korvo
