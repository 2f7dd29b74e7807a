// The ground of the tests of editing windows saving over pictures that another program changes:
// the real main window, offscreen, over a.tif and b.tif (b.tif of another size), with the
// program's windows registered, and a table of the four editing windows: how each opens on
// a.tif, saves (a snapshot first, over the file after its question, a copy named in the
// chooser, a copy under its suffix) and closes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adjust/adjust_form.h"
#include "main_window/saving/testing/saving_test_support.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/core/file_identity.h"
#include "platform/core/testing/scripted_prompts_gtest.h"
#include "platform/forms/testing/test_support.h"
#include "program/tests/registered_windows_fixture.h"
#include "retouch/retouch_form.h"
#include "wand/wand_form.h"
#include "wand/wand_window_entry.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo::testing {

namespace fs = std::filesystem;

constexpr const char* Replaced_Question = "is no longer the picture that was opened";
constexpr const char* Original_Question = "This will overwrite (modify) your original(s)";
constexpr const char* Read_Only_Question = "is Read-only, do you wish to overwrite?";
constexpr const char* Locked_Message = "1 picture locked by another function.";

class ReplacedFileSaving : public With_Registered_Windows<SavingTest> {
 protected:
  // a.tif, and b.tif of another size: the picture another program puts under a.tif's name.
  ReplacedFileSaving() {
    Write_Picture(Folder() + "a.tif", 64, 48, Image_Type_TIFF, "", "");
    Write_Picture(Folder() + "b.tif", 56, 40, Image_Type_TIFF, "", "");
    Start_And_Pick(2);
    Register_Windows();
  }

  // An editing window opened on a.tif: how it opens, saves over the file with a snapshot
  // first (mode 2) and after its question (mode 3), saves a copy under the name typed into
  // the chooser (Save As) and under its suffix (null where the window has none), and closes.
  struct Window {
    const char* what;
    std::function<void(ReplacedFileSaving&)> open;
    std::function<void(ReplacedFileSaving&)> snapshot;
    std::function<void(ReplacedFileSaving&)> save_over;
    std::function<void(ReplacedFileSaving&)> save_as;
    std::function<void(ReplacedFileSaving&)> suffix;
    std::function<void(ReplacedFileSaving&)> close;
  };
  static const std::vector<Window>& Windows();

  // This program's own commands that carry the picture of the record with key, at path, into
  // cell, a new folder (no final "/"), and give its new path, their boxes answered by boxes: the
  // picture itself first, into a folder of its own, which the folder rows then carry.
  struct Carry {
    const char* what;
    std::function<std::string(ReplacedFileSaving&, platform::test::ScriptedPrompts& boxes,
                              std::int32_t key, const std::string& path, const std::string& cell)>
        run;
  };
  static const std::vector<Carry>& Carries();

  Retouch_Form& Retouch() { return dynamic_cast<Retouch_Form&>(*commands_.Windows().Retouch); }
  Adjust_Form& Adjust() { return dynamic_cast<Adjust_Form&>(*commands_.Windows().Adjust); }
  Wand_Form& Wand() {
    return *dynamic_cast<Wand_Window_Entry&>(*commands_.Windows().Wand).Window();
  }
  ZoomView_Form& Zoom() { return dynamic_cast<ZoomView_Form&>(*commands_.Windows().Zoom_View); }
  void Open(const std::string& array, std::int32_t item) {
    Select({1});
    Menu(array, item);
  }
  std::string A() { return Folder() + "a.tif"; }
  std::string Away() { return Folder() + "a-away.tif"; }
  // Another program writes bytes to a.tif as many editors and sync tools do: into a temporary
  // file beside it, renamed over it, so the name reaches a new file. The file replaced is kept
  // by another name, so that no later file takes its inode number.
  void Rewrite_Through_Temporary(const std::string& bytes) {
    const std::string temporary = Folder() + ".a.tif.part";
    { std::ofstream(temporary, std::ios::binary) << bytes; }
    fs::create_directories(Folder() + "replaced");
    fs::create_hard_link(A(), Folder() + "replaced/" + std::to_string(++rewrites_));
    fs::rename(temporary, A());
  }
  int rewrites_ = 0;
  // Another program writes bytes into a.tif (or the file at path) itself, as tools that edit
  // in place do: the name keeps its file.
  void Rewrite_In_Place(const std::string& bytes, const std::string& path = {}) {
    const std::string file = path.empty() ? A() : path;
    const auto before = platform::File_Key_Of(file);
    { std::ofstream(file, std::ios::binary) << bytes; }
    ASSERT_EQ(platform::File_Key_Of(file), before) << "the file was replaced, not rewritten";
  }
};

inline const std::vector<ReplacedFileSaving::Window>& ReplacedFileSaving::Windows() {
  using T = ReplacedFileSaving;
  static const std::vector<Window> windows = {
      {"Retouch", [](T& t) { t.Open("Retouch_Menu_Item", 103); },
       [](T& t) { t.Retouch().Save_Undo_ButtonPressed(1); },
       [](T& t) { t.Retouch().Save_Undo_ButtonPressed(2); },
       [](T& t) { t.Retouch().Save_Undo_ButtonPressed(4); },
       [](T& t) { t.Retouch().Save_Undo_ButtonPressed(3); },
       [](T& t) {
         if (t.Retouch().Picture_Is_Modified()) {
           t.script().expect_msgbox("abandon edits?", platform::vbYes);
         }
         EXPECT_TRUE(t.Retouch().Close_Window());
       }},
      {"Adjust", [](T& t) { t.Open("Adjust_Menu_Item", 105); },
       [](T& t) { t.Adjust().Save_Undo_ButtonPressed(2); },
       [](T& t) { t.Adjust().Save_Undo_ButtonPressed(3); },
       [](T& t) { t.Adjust().Save_Undo_ButtonPressed(5); }, nullptr,
       [](T& t) {
         if (t.Adjust().Held_Pictures().Modified_Picture_Count() > 0) {
           t.script().expect_msgbox("abandon adjustments", platform::vbYes);
         }
         EXPECT_TRUE(t.Adjust().Close_Window());
       }},
      {"Wand", [](T& t) { t.Open("Wand_Menu_Item", 107); },
       [](T& t) { t.Wand().saving.Save_Undo_ButtonPressed(1); },
       [](T& t) { t.Wand().saving.Save_Undo_ButtonPressed(2); },
       [](T& t) { t.Wand().saving.Save_Undo_ButtonPressed(4); }, nullptr,
       [](T& t) {
         if (t.Wand().saving.Return_Picture_Edited()) {
           t.script().expect_msgbox("abandon edits?", platform::vbYes);
         }
         EXPECT_TRUE(t.Wand().Close_Window());
       }},
      {"Zoom View",
       [](T& t) {
         t.Open("Edit_Menu_Item", 203);
         ZoomView_Form& zoom = t.Zoom();
         // A result as the perspective worker leaves it.
         zoom.Result_Bitmap = Make_Bitmap(
             zoom.Picture_Width, zoom.Picture_Height, 3,
             [](std::int32_t x, std::int32_t) { return RGB{200, 40, x % 200}; });
       },
       [](T& t) { platform::test::click(*t.Zoom().Save_Snapshot_Command); },
       [](T& t) { platform::test::click(*t.Zoom().Save_Command); },
       [](T& t) { platform::test::click(*t.Zoom().Save_As_Command); }, nullptr,
       [](T& t) {
         if (t.Zoom().Result_Unsaved) t.script().expect_msgbox("", platform::vbYes);
         EXPECT_TRUE(t.Zoom().Close_Window());
       }},
  };
  return windows;
}

}  // namespace korvo::testing
