// The Adjust window through the program's main window, offscreen: the Adjust Selected menu and
// the thumbnail popup open it on the selection with their functions, a second opening is
// refused, and closing the main window asks the window first.
#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "adjust/adjust_form.h"
#include "adjust/testing/table_function.h"
#include "main_window/saving/testing/saving_fixture.h"

namespace korvo {
namespace {

class AdjustWindow : public testing::SavingTest {
 protected:
  AdjustWindow() {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
      testing::Write_Pictures(Folder(), {{.name = name}});
    }
    Start_And_Pick(3);
    adjust_ = std::make_unique<Adjust_Form>(form().Interface(), Editing_Window_Needs{},
                                                    testing::Table_Functions(functions_));
    commands_.Windows().Adjust = adjust_.get();
  }
  ~AdjustWindow() override {
    if (adjust_->Loaded()) {
      if (adjust_->Held_Pictures().Modified_Picture_Count() > 0) {
        script().expect_msgbox("abandon adjustments", platform::vbYes);
      }
      adjust_->Unload();
    }
    commands_.Windows().Adjust = nullptr;
  }

  std::array<testing::Table_Function*, 9> functions_{};
  std::unique_ptr<Adjust_Form> adjust_;
};

TEST_F(AdjustWindow, TheMenusOpenItOnTheSelectionWithTheirFunctions) {
  // Edit > Adjust Selected 101 .. 106 open functions 1 .. 6; 107 opens Blur (8) and 108
  // Sharpen (7), in the menu's order.
  for (std::int32_t item = 101; item <= 108; ++item) {
    SCOPED_TRACE(item);
    Select({3, 1});
    Menu("Adjust_Menu_Item", item);
    ASSERT_TRUE(adjust_->Loaded());
    EXPECT_EQ(adjust_->Current_Function(), item <= 106 ? item - 100 : 115 - item);
    EXPECT_EQ(adjust_->Held_Pictures().Keys(), (std::vector<std::int32_t>{Key(3), Key(1)}));
    EXPECT_NE(list().Active_Form_Bits & 2, 0);
    ASSERT_TRUE(adjust_->Close_Window());
  }
  Select({2});
  Menu("ThumbnailPopup_Menu_Item", 202);
  ASSERT_TRUE(adjust_->Loaded());
  EXPECT_EQ(adjust_->Current_Function(), 1);
  EXPECT_EQ(adjust_->Caption(), "Korvo Contrast Optimize - b.jpg");

  // A picture the window does not hold, so that the lock check lets it through.
  Select({1});
  script().expect_msgbox("Adjust already active.", platform::vbOK);
  Menu("Adjust_Menu_Item", 102);
  EXPECT_EQ(adjust_->Current_Function(), 1);
}

TEST_F(AdjustWindow, ClosingTheProgramAsksAboutAdjustmentsFirst) {
  Select({1, 2});
  Menu("Adjust_Menu_Item", 105);
  functions_[5]->Change(2.0f);

  script().expect_msgbox("1 picture has been adjusted, do you wish to abandon adjustments?",
                         platform::vbNo);
  EXPECT_FALSE(Close());
  EXPECT_TRUE(form().Loaded());
  EXPECT_TRUE(adjust_->Loaded());
  EXPECT_EQ(Stored("Korvo"), "") << "nothing of the main window is saved";

  script().expect_msgbox("1 picture has been adjusted", platform::vbYes);
  EXPECT_TRUE(Close());
  EXPECT_FALSE(adjust_->Loaded());
}

}  // namespace
}  // namespace korvo
