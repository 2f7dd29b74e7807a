// The thumbnail view in a shown window under a real X server: a dozen thumbnails with two
// selected, scrolled by a real click on the scroll bar, and a real click on a cell hitting the
// picture drawn there.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/testing/picture_folder.h"
#include "main_window/tests/thumbnail_test_form.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

class ThumbnailViewX : public platform::test::FormsTest {};

TEST_F(ThumbnailViewX, ADozenThumbnailsScrollAndHitUnderRealInput) {
  KORVO_REQUIRE_X();
  const testing::Picture_Folder folder = testing::Make_Picture_Folder(env().temp_dir());
  testing::Thumbnail_Test_Form form;
  form.Show();
  form.view->Set_Form_Displayed(true);
  platform::xtest::XDriver x;
  ASSERT_TRUE(x.bring_to_front(form.window_widget()));

  const std::vector<std::string> kinds = {folder.camera_jpeg, folder.portrait_tiff,
                                          folder.grey_jpeg, folder.apostrophe_jpeg};
  std::vector<Pick_Entry> entries;
  for (int i = 0; i < 12; ++i) entries.push_back(Pick_Entry{kinds[i % 4], 0, 0, 0, 0});
  ASSERT_TRUE(form.list.Pick_Pictures(entries, false, false));
  form.list.Set_Index_Selected(2, true);
  form.list.Set_Index_Selected(5, true);
  form.view->Refresh_Thumbnails();
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("thumbnails_two_selected",
                                                    form.window_widget())
                   .empty());

  std::int32_t hit = 0;
  form.Thumbnail_Picture->MouseDown.connect([&](int, int, float px, float py) {
    hit = form.view->Return_Thumbnail_Hit(static_cast<std::int32_t>(px),
                                          static_cast<std::int32_t>(py), false);
  });
  x.click(form.Thumbnail_Picture->surface(), {144 + 60, 143 + 60});
  EXPECT_TRUE(platform::xtest::eventually("the press on the sixth thumbnail", [&] { return hit == 6; })) << hit;

  // The bar's lower arrow moves the view down by one row.
  QWidget* bar = form.Thumbnail_VScroll->widget();
  x.click(bar, {8, bar->height() - 6});
  EXPECT_TRUE(platform::xtest::eventually(
      "a row down", [&] { return form.view->Layout().Thumbnail_Top_Row == 1; }))
      << form.view->Layout().Thumbnail_Top_Row;
  x.click(form.Thumbnail_Picture->surface(), {144 + 60, 143 + 60});
  EXPECT_TRUE(platform::xtest::eventually("the press on the tenth thumbnail", [&] { return hit == 10; }))
      << hit;
  EXPECT_FALSE(
      platform::xtest::XDriver::screenshot("thumbnails_scrolled", form.window_widget()).empty());
}

}  // namespace
}  // namespace korvo
