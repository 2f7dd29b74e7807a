// The Wand window on a real X server, opened from the main window's Edit › Wand Selected ›
// Contrast... with real clicks on three photographs: the picture clicked with the wand, the
// effect preview turned on, the contrast committed, Page Down answered No and then Yes in the
// real abandon question, a strip thumbnail carried onto the picture, and the window closed
// with its Exit button. Screenshots of the window as opened (tool column and a strip of three
// thumbnails), of the picture before and after the effect and of the question go to the
// screenshot folder for a person to look at. And Next onto a photograph larger than the view,
// pressed with the real pointer: the picture shown before the whole of it is read, then a
// wand selection, an effect committed and saved with the snapshot, all on the whole picture;
// and Previous back onto the large photograph left unedited, which the window shows again
// from a reduced read and then whole, with the file's pixels. Burn committed over the whole
// picture, on one picture and on two with steps between them, is saved as a copy that holds
// what the view shows.
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "main_window/file_chooser/explorer_form.h"
#include "main_window/saving/testing/saving_x_fixture.h"
#include "main_window/testing/bitmap_pixels.h"
#include "picture_ops/dib_access.h"
#include "platform/xtest/message_box_answer.h"
#include "platform/xtest/xdriver_gtest.h"
#include "program/program_windows.h"
#include "wand/wand_window_entry.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;
using testing::Bitmap_Pixels;

class WandOnX : public testing::SavingOnX {
 protected:
  ~WandOnX() override {
    if (Wand_Form* opened = Opened(); opened && opened->Loaded()) {
      if (opened->saving.Return_Picture_Edited()) {
        script().expect_msgbox("abandon edits?", platform::vbYes);
      }
      opened->Unload();
    }
    windows_.reset();
  }
  Wand_Form* Opened() {
    if (!windows_ || commands_.Windows().Wand == nullptr) return nullptr;
    return dynamic_cast<Wand_Window_Entry&>(*commands_.Windows().Wand).Window();
  }
  Wand_Form& window() { return *Opened(); }
  static QPoint Button_Middle(zanButtonPanel& panel, std::int32_t id) {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    panel.Get_Button_Rectangle(id, left, top, right, bottom);
    return {(left + right) / 2, (top + bottom) / 2};
  }
  void Click_Button(zanButtonPanel& panel, std::int32_t id) {
    x_.click(panel.surface(), Button_Middle(panel, id));
  }
  // Whether the whole picture shown is in the view, no reduced read standing in for it.
  bool Whole_Picture_In() {
    std::int32_t width = 0, height = 0, bytes = 0;
    return !window().Preview_zanZoom->Awaited_Picture_Format(width, height, bytes);
  }
  // Writes photographs of the size under the names, picks them, selects them all from the
  // Select menu and opens the Wand window on them with Edit > Wand Selected > Contrast... (or
  // the item of the Wand Selected menu given).
  void Open_On_Photos(std::initializer_list<const char*> names, int width, int height,
                      int wand_item = 102) {
    for (const char* name : names) {
      testing::Write_Picture(Folder() + name, width, height, Image_Type_JPEG, "Photo", "");
    }
    const auto count = static_cast<std::int32_t>(names.size());
    Start_And_Pick(names.size());
    windows_ = std::make_unique<Program_Windows>(commands_, form().Interface());
    ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
    ASSERT_TRUE(Choose("Select_Menu", "Select_Menu_Item", 102));
    ASSERT_TRUE(eventually("the pictures selected",
                           [&] { return list().Selected_Count == count; }));
    ASSERT_TRUE(Choose("Edit_Menu", "Edit_Menu_Item", 103, "Wand_Menu_Item", wand_item));
    ASSERT_TRUE(eventually("the Wand window open",
                           [&] { return Opened() && window().Loaded() && window().Visible(); }));
    ASSERT_TRUE(x_.bring_to_front(window().window_widget()));
  }

  std::unique_ptr<Program_Windows> windows_;
};

TEST_F(WandOnX, ContrastChosenFromTheMenuIsCommittedAndTheWindowStepsAndCloses) {
  KORVO_REQUIRE_X();
  ASSERT_NO_FATAL_FAILURE(Open_On_Photos({"a.jpg", "b.jpg", "c.jpg"}, 480, 360));
  EXPECT_EQ(window().Current_Function(), 2);
  EXPECT_EQ(window().Caption(), "Korvo Contrast (1 of 3) - a.jpg");
  std::vector<std::int32_t> strip_keys;
  window().FilmStrip_zanButtonPanel->Get_ID_List(strip_keys);
  EXPECT_EQ(strip_keys, (std::vector<std::int32_t>{Key(1), Key(2), Key(3)}));
  XDriver::screenshot("wand_opened", window().window_widget());

  // The wand clicked in the picture's upper right selects the colours near the clicked one.
  zanZoom& view = *window().Preview_zanZoom;
  QWidget* surface = view.surface();
  x_.click(surface, {surface->width() * 3 / 4, surface->height() / 3});
  ASSERT_TRUE(eventually("a selection made", [&] { return window().saving.Mask_Changed(); }));
  // The effect shown through it, made strong enough to see.
  Click_Button(*window().tools.Mask_Preview_zanButtonPanel, 2);
  ASSERT_TRUE(eventually("the effect previewed", [&] { return view.PreviewMaskAction(); }));
  const std::vector<std::int32_t> before = Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID));
  XDriver::screenshot("wand_before_effect", window().window_widget());
  window().tone.Contrast_Saturation_zanSlider->set_Value(90);
  XDriver::screenshot("wand_effect_previewed", window().window_widget());
  Click_Button(*window().saving.Save_Undo_zanButtonPanel, 7);
  ASSERT_TRUE(eventually("the effect committed",
                         [&] { return window().saving.Return_Picture_Edited(); }));
  EXPECT_NE(Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID)), before);
  XDriver::screenshot("wand_after_effect", window().window_widget());

  {
    platform::xtest::Real_Message_Boxes real_boxes;
    platform::xtest::Message_Box_Answer no(x_, "No", "wand_abandon_question");
    x_.key("Next");
    ASSERT_TRUE(eventually("the abandon question answered No", [&] { return no.answered(); }));
  }
  EXPECT_EQ(window().Picture_Index(), 1);
  EXPECT_TRUE(window().saving.Return_Picture_Edited());

  {
    platform::xtest::Real_Message_Boxes real_boxes;
    platform::xtest::Message_Box_Answer yes(x_, "Yes", "wand_abandon_yes");
    x_.key("Next");
    ASSERT_TRUE(eventually("the abandon question answered Yes", [&] { return yes.answered(); }));
  }
  ASSERT_TRUE(eventually("the second picture shown", [&] { return window().Picture_Index() == 2; }));

  // The third thumbnail carried from the strip onto the picture.
  zanButtonPanel& strip = *window().FilmStrip_zanButtonPanel;
  const std::int32_t third = Key(3);
  const QPoint from = Button_Middle(strip, third);
  const QPoint onto(surface->width() / 2, surface->height() / 2);
  ASSERT_TRUE(x_.drag_through({XDriver::to_screen(strip.surface(), from),
                               XDriver::to_screen(strip.surface(), from + QPoint(12, -8)),
                               XDriver::to_screen(strip.surface(), from + QPoint(20, -30)),
                               XDriver::to_screen(surface, onto + QPoint(-10, 0)),
                               XDriver::to_screen(surface, onto)}));
  ASSERT_TRUE(eventually("the dragged picture shown",
                         [&] { return window().Current_Picture_Key() == third; }));
  EXPECT_EQ(window().Caption(), "Korvo Contrast (3 of 3) - c.jpg");
  XDriver::screenshot("wand_dragged", window().window_widget());

  Click_Button(*window().Navigate_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("the window closed", [&] { return !window().Loaded(); }));
  EXPECT_EQ(list().Active_Form_Bits & 16, 0);
}

TEST_F(WandOnX, NextOntoALargePhotoShowsItAtOnceAndTheEditAndTheSaveUseTheWholePicture) {
  KORVO_REQUIRE_X();
  ASSERT_NO_FATAL_FAILURE(Open_On_Photos({"a.jpg", "b.jpg"}, 2400, 1800));
  zanZoom& view = *window().Preview_zanZoom;
  const auto whole_in = [this] { return Whole_Picture_In(); };

  Click_Button(*window().Navigate_zanButtonPanel, 3);
  ASSERT_TRUE(eventually("the second picture shown", [&] { return window().Picture_Index() == 2; }));
  XDriver::screenshot("wand_next_large_shown", window().window_widget());
  EXPECT_EQ(window().Picture_Width(), 2400);
  ASSERT_TRUE(eventually("the whole picture in the view", whole_in));
  XDriver::screenshot("wand_next_large_whole", window().window_widget());

  QWidget* surface = view.surface();
  x_.click(surface, {surface->width() / 2, surface->height() / 2});
  ASSERT_TRUE(eventually("a selection made", [&] { return window().saving.Mask_Changed(); }));
  Click_Button(*window().tools.Mask_Preview_zanButtonPanel, 2);
  ASSERT_TRUE(eventually("the effect previewed", [&] { return view.PreviewMaskAction(); }));
  window().tone.Contrast_Saturation_zanSlider->set_Value(90);
  Click_Button(*window().saving.Save_Undo_zanButtonPanel, 7);
  ASSERT_TRUE(eventually("the effect committed",
                         [&] { return window().saving.Return_Picture_Edited(); }));
  std::int32_t width = 0, height = 0, bytes = 0;
  ASSERT_TRUE(Get_DIB_Format(view.BitmapHandle(Image_Layer_ID), width, height, bytes));
  EXPECT_EQ(width, 2400);
  EXPECT_EQ(height, 1800);
  XDriver::screenshot("wand_next_large_edited", window().window_widget());

  // Saved with a snapshot of the file first: the file holds the whole edited picture.
  Click_Button(*window().saving.Save_Undo_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("the picture saved",
                         [&] { return !window().saving.Return_Picture_Edited(); }));
  EXPECT_EQ(Record(2).Picture_Horz_Pixels, 2400);
  EXPECT_EQ(Record(2).Picture_Vert_Pixels, 1800);

  Click_Button(*window().Navigate_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("the window closed", [&] { return !window().Loaded(); }));
}

TEST_F(WandOnX, PreviousOntoALargePhotoLeftUneditedShowsItAgainWhole) {
  KORVO_REQUIRE_X();
  ASSERT_NO_FATAL_FAILURE(Open_On_Photos({"a.jpg", "b.jpg"}, 2400, 1800));
  zanZoom& view = *window().Preview_zanZoom;
  const auto whole_in = [this] { return Whole_Picture_In(); };
  ASSERT_TRUE(eventually("the first picture whole", whole_in));
  const std::vector<std::int32_t> first =
      Bitmap_Pixels(view.Read_Only_BitmapHandle(Original_Layer_ID));

  Click_Button(*window().Navigate_zanButtonPanel, 3);
  ASSERT_TRUE(eventually("the second picture shown", [&] { return window().Picture_Index() == 2; }));
  ASSERT_TRUE(eventually("the second picture whole", whole_in));
  Click_Button(*window().Navigate_zanButtonPanel, 2);
  ASSERT_TRUE(eventually("the first picture shown again",
                         [&] { return window().Picture_Index() == 1; }));
  ASSERT_TRUE(eventually("the first picture whole again", whole_in));
  XDriver::screenshot("wand_previous_large_whole", window().window_widget());
  EXPECT_EQ(window().Picture_Width(), 2400);
  EXPECT_EQ(Bitmap_Pixels(view.Read_Only_BitmapHandle(Image_Layer_ID)), first);
  EXPECT_EQ(Bitmap_Pixels(view.Read_Only_BitmapHandle(Undo_Layer_ID)), first);

  Click_Button(*window().Navigate_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("the window closed", [&] { return !window().Loaded(); }));
}

// The mean of the absolute differences of two pictures' red, green and blue levels (each
// width first); -1 when their sizes differ.
double Mean_Difference(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b) {
  if (a.size() != b.size() || a.size() < 2 || a[0] != b[0]) return -1;
  double sum = 0;
  for (std::size_t i = 1; i < a.size(); ++i) {
    for (const int shift : {16, 8, 0}) {
      sum += std::abs(((a[i] >> shift) & 0xFF) - ((b[i] >> shift) & 0xFF));
    }
  }
  return sum / (3.0 * static_cast<double>(a.size() - 1));
}

// The Wand's steps a person takes to burn a whole picture and save a copy, with real clicks.
class WandBurnOnX : public WandOnX {
 protected:
  // "Select entire picture" and "Commit retouches"; the view's pixels then.
  std::vector<std::int32_t> Burn_Whole_Picture() {
    const std::int32_t key = window().Current_Picture_Key();
    Click_Button(*window().tools.Mask_Tool_zanButtonPanel, 3);
    EXPECT_TRUE(
        eventually("the whole picture selected", [&] { return window().saving.Mask_Changed(); }));
    Click_Button(*window().saving.Save_Undo_zanButtonPanel, 7);
    EXPECT_TRUE(
        eventually("the burn committed", [&] { return window().saving.Return_Picture_Edited(); }));
    EXPECT_EQ(window().Current_Picture_Key(), key);
    return Shown();
  }
  std::vector<std::int32_t> Shown() {
    return Bitmap_Pixels(window().Preview_zanZoom->Read_Only_BitmapHandle(Default_Layer_ID));
  }
  // Navigate's Next (3) or Previous (2) clicked, the real abandon question answered Yes.
  void Step_Abandoning(std::int32_t button, std::int32_t index, const char* shot) {
    platform::xtest::Real_Message_Boxes real_boxes;
    platform::xtest::Message_Box_Answer yes(x_, "Yes", shot);
    Click_Button(*window().Navigate_zanButtonPanel, button);
    ASSERT_TRUE(eventually("the abandon question answered Yes", [&] { return yes.answered(); }));
    ASSERT_TRUE(
        eventually("the picture stepped to", [&] { return window().Picture_Index() == index; }));
  }
  // "Save as copy", the proposed name taken with OK in the real chooser: the copy's pixels.
  std::vector<std::int32_t> Save_Copy() {
    std::string name;
    script().on_modal<zanExplorer_Form>([&](zanExplorer_Form& chooser) {
      ASSERT_TRUE(x_.bring_to_front(chooser.window_widget()));
      name = chooser.Explorer_FileName_Text->Text();
      QWidget* ok = chooser.OK_Command->widget();
      x_.click(ok, {ok->width() / 2, ok->height() / 2});
      EXPECT_TRUE(eventually("the chooser closed by OK", [&] { return !chooser.Visible(); }));
    });
    Click_Button(*window().saving.Save_Undo_zanButtonPanel, 4);
    std::vector<std::int32_t> saved;
    EXPECT_TRUE(eventually("the copy written", [&] {
      if (!name.empty()) saved = testing::File_Pixels(Folder() + name, Image_Type_JPEG);
      return !saved.empty();
    })) << name;
    return saved;
  }
  // The copy holds what the view showed, burned once: only the JPEG round trip tells them
  // apart; and the save changed nothing in the view.
  void Expect_Copy_As_Shown(const std::vector<std::int32_t>& saved,
                            const std::vector<std::int32_t>& shown) {
    const double off_view = Mean_Difference(saved, shown);
    EXPECT_GE(off_view, 0) << "the copy has the picture's size";
    EXPECT_LT(off_view, 2) << "the copy differs from the view by more than the JPEG round trip";
    EXPECT_EQ(Shown(), shown) << "the save changed the view";
  }
};

// Edit > Wand Selected > Burn..., "Select entire picture", "Commit retouches" and "Save as copy"
// with real clicks: the copy holds the burned picture the view shows.
TEST_F(WandBurnOnX, BurnCommittedOverTheWholePictureIsSavedAsTheViewShowsIt) {
  KORVO_REQUIRE_X();
  ASSERT_NO_FATAL_FAILURE(Open_On_Photos({"a.jpg"}, 480, 360, 107));
  EXPECT_EQ(window().Current_Function(), 7);
  const std::vector<std::int32_t> as_read =
      Bitmap_Pixels(window().Preview_zanZoom->Read_Only_BitmapHandle(Original_Layer_ID));
  const std::vector<std::int32_t> shown = Burn_Whole_Picture();
  ASSERT_GT(Mean_Difference(shown, as_read), 5) << "the burn shows";
  XDriver::screenshot("wand_burn_committed", window().window_widget());
  const std::vector<std::int32_t> saved = Save_Copy();
  XDriver::screenshot("wand_burn_saved", window().window_widget());
  Expect_Copy_As_Shown(saved, shown);
}

// The same with the effect previewed over two photographs: burned and committed on a, Next
// (abandoning), burned and committed on b, Previous (abandoning): the view shows a burned once,
// and its copy holds that.
TEST_F(WandBurnOnX, BurnCommittedOnTwoPicturesIsSavedAsTheViewShowsTheOneReturnedTo) {
  KORVO_REQUIRE_X();
  ASSERT_NO_FATAL_FAILURE(Open_On_Photos({"a.jpg", "b.jpg"}, 480, 360, 107));
  Click_Button(*window().tools.Mask_Preview_zanButtonPanel, 2);
  ASSERT_TRUE(eventually("the effect previewed",
                         [&] { return window().Preview_zanZoom->PreviewMaskAction(); }));
  const std::vector<std::int32_t> a_burned = Burn_Whole_Picture();
  ASSERT_NO_FATAL_FAILURE(Step_Abandoning(3, 2, "wand_burn_abandon_a"));
  Burn_Whole_Picture();
  ASSERT_NO_FATAL_FAILURE(Step_Abandoning(2, 1, "wand_burn_abandon_b"));
  const std::vector<std::int32_t> shown = Shown();
  EXPECT_EQ(shown, a_burned) << "a as committed";
  XDriver::screenshot("wand_burn_returned", window().window_widget());
  Expect_Copy_As_Shown(Save_Copy(), shown);
}

}  // namespace
}  // namespace korvo
