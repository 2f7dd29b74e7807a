#include "controls/named_icons.h"

#include <string_view>

#include <gtest/gtest.h>

namespace korvo {
namespace {

// The names the Adjust, Retouch and Wand panels give the pictures they share.
constexpr std::string_view Shared_Names[] = {
    "IDI_ADJUST_CONTRASTOPTIMIZE", "IDI_ADJUST_SHARPEN", "IDI_ADJUST_BLUR",
    "IDI_DIALOG_SAVESNAPSHOT", "IDI_DIALOG_SAVE", "IDI_DIALOG_SAVEAS", "IDI_DIALOG_UNDO",
    "IDI_DIALOG_REDO", "IDI_EDIT_COMMIT", "IDI_DIALOG_EXIT", "IDI_DIALOG_PREVIOUS",
    "IDI_DIALOG_NEXT", "IDI_DIALOG_ROTATE_270", "IDI_DIALOG_ROTATE_90", "IDI_HELP",
    "IDI_DIALOG_ORIGINAL", "IDI_DIALOG_ADJUSTED", "IDI_SELECT_SAMPLE"};

TEST(EditingWindowIconsTest, EverySharedNameHasACompiledInPicture) {
  for (std::string_view name : Shared_Names) {
    EXPECT_NE(Editing_Window_Icon_Picture(name, {}, {}), nullptr) << name;
  }
  // Case-blind, as the panels' names are.
  EXPECT_NE(Editing_Window_Icon_Picture("idi_dialog_undo", {}, {}), nullptr);
}

TEST(EditingWindowIconsTest, TheWindowsOwnTableComesFirst) {
  // The window's own picture under its own name, made of the bytes of a shared one.
  const platform::Embedded_Image shared = Embedded_Editing_Window_Icons().front();
  const platform::Embedded_Image own[] = {{"IDI_test_own_help", shared.png, shared.size}};
  constexpr Icon_Alias own_names[] = {{"IDI_HELP", "IDI_test_own_help"},
                                      {"IDI_DIALOG_UNDO", "IDI_test_not_compiled_in"}};
  EXPECT_NE(Editing_Window_Icon_Picture("IDI_HELP", own_names, own), nullptr);
  // A name the window's table holds is never looked up among the shared ones.
  EXPECT_EQ(Editing_Window_Icon_Picture("IDI_DIALOG_UNDO", own_names, own), nullptr);
}

TEST(EditingWindowIconsTest, OtherWindowsDoNotSeeTheSharedNames) {
  EXPECT_EQ(Editing_Window_Icon_Picture("IDI_SELECT_WAND", {}, {}), nullptr);
  EXPECT_EQ(Named_Icon_Picture("IDI_DIALOG_UNDO", {}, {}), nullptr);
}

}  // namespace
}  // namespace korvo
