// The Adjust and Retouch windows saving a copy through the real main window and its real
// writer, offscreen, over a TIFF the test writes (so the file keeps every pixel): the copy
// holds exactly the picture the view shows, after a change, after a commit and a change more,
// after an undo, and after a save while the view showed the original, which first shows the
// edited picture again. Over two pictures, with edits, commits and saves on each and steps
// between them, a copy and a save over the file shown both hold what the view shows.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adjust/adjust_form.h"
#include "adjust/saturation_value.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/message_response_form.h"
#include "main_window/saving/testing/saving_test_support.h"
#include "main_window/testing/bitmap_pixels.h"
#include "picture_model/geometric_selection.h"
#include "platform/forms/testing/test_support.h"
#include "program/tests/registered_windows_fixture.h"
#include "retouch/retouch_form.h"

namespace korvo {
namespace {

using testing::Bitmap_Pixels;

// A row of a table of steps between pictures, named for the messages.
struct Sequence {
  const char* what;
  std::function<void()> act;
};

class SavedAsShown : public testing::With_Registered_Windows<testing::SavingTest> {
 protected:
  // a.tif, and b.tif of another size for the cases that open both.
  SavedAsShown() {
    testing::Write_Picture(Folder() + "a.tif", 64, 48, Image_Type_TIFF, "", "");
    testing::Write_Picture(Folder() + "b.tif", 56, 40, Image_Type_TIFF, "", "");
    Start_And_Pick(2);
    Register_Windows();
  }
  // What the view shows of the picture: the layer it paints.
  static std::vector<std::int32_t> Shown(zanZoom& view) {
    view.Refresh();
    return Bitmap_Pixels(view.Read_Only_BitmapHandle(Default_Layer_ID));
  }
  void Open(const std::string& array, std::int32_t item,
            std::initializer_list<std::int32_t> pictures = {1}) {
    Select(pictures);
    Menu(array, item);
  }
  // Saturation / Value in Adjust, opened on the pictures; null when it did not open.
  Adjust_Form* Open_Adjust(std::initializer_list<std::int32_t> pictures = {1}) {
    Open("Adjust_Menu_Item", 105, pictures);
    auto* adjust = dynamic_cast<Adjust_Form*>(commands_.Windows().Adjust);
    return adjust != nullptr && adjust->Loaded() ? adjust : nullptr;
  }
  static void Set_Saturation(Adjust_Form& adjust, std::int32_t position) {
    auto* function = dynamic_cast<Saturation_Value_Function*>(adjust.Functions().Function(5));
    ASSERT_NE(function, nullptr);
    function->SatVal_Saturation_zanSlider->set_Value(position);
  }
  // Closed, abandoning what was not saved.
  void Close(Adjust_Form& adjust) {
    if (adjust.Held_Pictures().Modified_Picture_Count() > 0) {
      script().expect_msgbox("abandon adjustments", platform::vbYes);
    }
    EXPECT_TRUE(adjust.Close_Window());
  }
  // The stamp in Retouch, opened on the pictures; null when it did not open.
  Retouch_Form* Open_Retouch(std::initializer_list<std::int32_t> pictures = {1}) {
    Open("Retouch_Menu_Item", 103, pictures);
    auto* retouch = dynamic_cast<Retouch_Form*>(commands_.Windows().Retouch);
    return retouch != nullptr && retouch->Loaded() ? retouch : nullptr;
  }
  // A stamp of the square at (2, 2) set down dx pixels to the right.
  static void Stamp(Retouch_Form& retouch, float dx) {
    zanZoom& view = *retouch.Preview_zanZoom;
    view.SetRectangle(2, 2, 12, 12);
    retouch.Stamp_Operation_ButtonPressed(1);
    view.zanZoomView_Selection()->Displace_Selection(dx, 10);
    retouch.Stamp_Operation_ButtonPressed(2);
  }
  void Close(Retouch_Form& retouch) {
    if (retouch.Picture_Is_Modified()) script().expect_msgbox("abandon edits?", platform::vbYes);
    EXPECT_TRUE(retouch.Close_Window());
  }
  std::vector<std::int32_t> Copy_Pixels(const std::string& name) {
    return testing::File_Pixels(Folder() + name, Image_Type_TIFF);
  }

  struct Row {
    const char* what;
    std::function<void()> act;
    bool original_shown;  // the view shows the original when Save is pressed
  };
  // Does the row's action in the view, then saves a copy under `name` with `save`. The copy
  // holds what the view shows after the save, and, unless the view showed the original, what
  // it showed before it: the save itself changes nothing in the view.
  void Expect_Copy_As_Shown(const Row& row, zanZoom& view, const std::string& name,
                            const std::function<void()>& save) {
    const std::vector<std::int32_t> as_read = Shown(view);
    row.act();
    const std::vector<std::int32_t> shown = Shown(view);
    EXPECT_EQ(shown == as_read, row.original_shown);

    Answer_Chooser(name);
    save();
    EXPECT_EQ(Copy_Pixels(name), Shown(view));
    if (!row.original_shown) {
      EXPECT_EQ(Copy_Pixels(name), shown) << "the save changed nothing in the view";
    }
  }
  // The view shows a.tif: a copy saved under `name` with `save_copy`, then a.tif saved over
  // with `save_over` (its question answered Yes), each hold what the view shows.
  void Expect_Saves_Of_A_As_Shown(zanZoom& view, const std::string& name,
                                  const std::function<void()>& save_copy,
                                  const std::function<void()>& save_over) {
    const std::vector<std::int32_t> shown = Shown(view);
    Answer_Chooser(name);
    save_copy();
    EXPECT_EQ(Copy_Pixels(name), shown) << "the copy";
    EXPECT_EQ(Shown(view), shown) << "the copy's save changed nothing in the view";
    script().expect_msgbox("This will overwrite (modify) your original(s)", platform::vbYes);
    save_over();
    EXPECT_EQ(Copy_Pixels("a.tif"), shown) << "the picture's own file";
    EXPECT_EQ(Shown(view), shown) << "the save over the file changed nothing in the view";
  }
};

TEST_F(SavedAsShown, AdjustSavesThePictureItsViewShows) {
  Adjust_Form* adjust = nullptr;
  const auto saturation = [&](std::int32_t position) { Set_Saturation(*adjust, position); };
  const Row rows[] = {
      {"saturation raised", [&] { saturation(60); }, false},
      {"raised, committed and raised again",
       [&] {
         saturation(60);
         adjust->Save_Undo_ButtonPressed(8);
         saturation(30);
       },
       false},
      {"raised twice and the second undone",
       [&] {
         saturation(60);
         saturation(90);
         adjust->Save_Undo_ButtonPressed(6);
       },
       false},
      {"raised, then the original shown",
       [&] {
         saturation(60);
         adjust->Preview_ButtonPressed(1);
       },
       true},
  };
  int copy = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    adjust = Open_Adjust();
    ASSERT_NE(adjust, nullptr);
    Expect_Copy_As_Shown(row, *adjust->Preview_zanZoom,
                         "adjusted" + std::to_string(++copy) + ".tif",
                         [&] { adjust->Save_Undo_ButtonPressed(5); });
    Close(*adjust);
  }
}

TEST_F(SavedAsShown, RetouchSavesThePictureItsViewShows) {
  Retouch_Form* retouch = nullptr;
  const auto stamp = [&](float dx) { Stamp(*retouch, dx); };
  const Row rows[] = {
      {"a stamp", [&] { stamp(20); }, false},
      {"a stamp committed and another set down",
       [&] {
         stamp(20);
         retouch->Save_Undo_ButtonPressed(7);
         stamp(30);
       },
       false},
      {"two stamps and the second undone",
       [&] {
         stamp(20);
         stamp(30);
         retouch->Save_Undo_ButtonPressed(5);
       },
       false},
      {"a stamp, then the original shown",
       [&] {
         stamp(20);
         retouch->Preview_ButtonPressed(1);
       },
       true},
  };
  int copy = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    retouch = Open_Retouch();
    ASSERT_NE(retouch, nullptr);
    Expect_Copy_As_Shown(row, *retouch->Preview_zanZoom,
                         "retouched" + std::to_string(++copy) + ".tif",
                         [&] { retouch->Save_Undo_ButtonPressed(4); });
    Close(*retouch);
  }
}

// Adjust over a and b: edits committed, discarded or kept on each, and a back on show, its
// copy and its own file hold what the view shows of it.
TEST_F(SavedAsShown, AdjustSavesWhatItsViewShowsAfterStepsBetweenPictures) {
  Adjust_Form* adjust = nullptr;
  const auto saturation = [&](std::int32_t position) { Set_Saturation(*adjust, position); };
  // A step (Navigate's 3 next, 2 previous), answering the question on a modified picture.
  using Answer = platform::CommandButton& (*)(Message_Response_Form&);
  const auto step = [&](std::int32_t button, Answer answer) {
    if (adjust->Held_Pictures().Picture_Is_Modified()) {
      script().on_modal<Message_Response_Form>(
          [answer](Message_Response_Form& f) { platform::test::click(answer(f)); });
    }
    adjust->Navigate_ButtonPressed(button);
  };
  const auto commit = [](Message_Response_Form& f) -> platform::CommandButton& {
    return *f.Commit_Command;
  };
  const auto discard = [](Message_Response_Form& f) -> platform::CommandButton& {
    return *f.Discard_Command;
  };
  const Sequence rows[] = {
      {"raised on a, committed on leaving; raised on b, committed on leaving; back on a",
       [&] {
         saturation(60);
         step(3, commit);
         saturation(90);
         step(2, commit);
       }},
      {"raised and committed on a; raised on b, discarded; back on a",
       [&] {
         saturation(60);
         adjust->Save_Undo_ButtonPressed(8);
         step(3, commit);
         saturation(30);
         step(2, discard);
       }},
      {"raised on a, discarded; raised on b, committed; back on a and raised again",
       [&] {
         saturation(60);
         step(3, discard);
         saturation(90);
         step(2, commit);
         saturation(30);
       }},
  };
  int copy = 0;
  for (const Sequence& row : rows) {
    SCOPED_TRACE(row.what);
    adjust = Open_Adjust({1, 2});
    ASSERT_NE(adjust, nullptr);
    row.act();
    ASSERT_EQ(adjust->Held_Pictures().Current_Key(), Key(1));
    Expect_Saves_Of_A_As_Shown(*adjust->Preview_zanZoom,
                               "adjusted-steps" + std::to_string(++copy) + ".tif",
                               [&] { adjust->Save_Undo_ButtonPressed(5); },
                               [&] { adjust->Save_Undo_ButtonPressed(3); });
    Close(*adjust);
  }
}

// Retouch over a and b: stamps committed, saved or abandoned on each, and a back on show,
// its copy and its own file hold what the view shows of it.
TEST_F(SavedAsShown, RetouchSavesWhatItsViewShowsAfterStepsBetweenPictures) {
  Retouch_Form* retouch = nullptr;
  const auto stamp = [&](float dx) { Stamp(*retouch, dx); };
  // A step (Navigate's 3 next, 2 previous), abandoning edits not saved.
  const auto step = [&](std::int32_t button) {
    if (retouch->Picture_Is_Modified()) script().expect_msgbox("abandon edits?", platform::vbYes);
    retouch->Navigate_ButtonPressed(button);
  };
  const auto save_copy = [&](const std::string& name) {
    Answer_Chooser(name);
    retouch->Save_Undo_ButtonPressed(4);
  };
  const Sequence rows[] = {
      {"a stamp committed on a; a stamp on b; back on a",
       [&] {
         stamp(20);
         retouch->Save_Undo_ButtonPressed(7);
         step(3);
         stamp(30);
         step(2);
       }},
      {"a stamp on a saved as a copy; a stamp on b; back on a and another stamp",
       [&] {
         stamp(20);
         save_copy("stamped-a.tif");
         step(3);
         stamp(30);
         step(2);
         stamp(25);
       }},
      {"a stamp on a saved over its file; a stamp on b committed; back on a",
       [&] {
         stamp(20);
         script().expect_msgbox("This will overwrite (modify) your original(s)", platform::vbYes);
         retouch->Save_Undo_ButtonPressed(2);
         step(3);
         stamp(30);
         retouch->Save_Undo_ButtonPressed(7);
         step(2);
       }},
  };
  int copy = 0;
  for (const Sequence& row : rows) {
    SCOPED_TRACE(row.what);
    retouch = Open_Retouch({1, 2});
    ASSERT_NE(retouch, nullptr);
    row.act();
    ASSERT_EQ(retouch->Current_Key(), Key(1));
    Expect_Saves_Of_A_As_Shown(*retouch->Preview_zanZoom,
                               "retouched-steps" + std::to_string(++copy) + ".tif",
                               [&] { retouch->Save_Undo_ButtonPressed(4); },
                               [&] { retouch->Save_Undo_ButtonPressed(2); });
    Close(*retouch);
  }
}

}  // namespace
}  // namespace korvo
