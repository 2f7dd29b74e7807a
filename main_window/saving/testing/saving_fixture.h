// The main window as the program starts it, with its commands and the saving commands, over a
// temporary folder of pictures the test writes; menus and toolbar buttons pressed as the user
// presses them, and the picture list read directly.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/commands/korvo_commands.h"
#include "main_window/file_chooser/explorer_form.h"
#include "main_window/saving/saving_commands.h"
#include "main_window/saving/testing/saving_test_support.h"
#include "main_window/testing/korvo_start.h"
#include "picture_model/zan_picture.h"
#include "picture_ops/script_items.h"
#include "rich_text/object/rich_edit.h"
#include "rich_text/object/testing/rich_edit_host.h"

namespace korvo::testing {

// A Text item of a caption anchored at (100, 20) on a 160 x 120 picture.
inline std::string Pier_Text() {
  return Build_Text_Item(
      test::Element("Pier", "width='40' orgx='0.625' orgy='0.1666667' scalex='1'"));
}

// Where the (first) text of a Text item is anchored on a picture of the size; (-1, -1) for an
// item that is no Text item.
inline std::pair<float, float> Anchor_On(const std::string& item, std::int32_t width,
                                         std::int32_t height) {
  std::string xml;
  if (!Parse_Text_Item(item, xml)) return {-1, -1};
  auto picture = std::make_shared<zanPicture>();
  picture->set_ImageWidth(width);
  picture->set_ImageHeight(height);
  zanRichEdit text;
  text.set_Picture(picture);
  text.set_XML(xml);
  return {text.State().Attributes.orgx, text.State().Attributes.orgy};
}

// The texts of a record's items 1 .. count.
inline std::vector<std::string> Items_Of(const Picture_Record& record) {
  std::vector<std::string> items;
  for (std::int32_t i = 1; i <= record.Script_Item_Count; ++i) {
    items.push_back(record.Script_Items[i].Text);
  }
  return items;
}

// A 160 x 120 picture with Crop(10,20,30,40) and Pier_Text(), shown turned by 90 and written
// so into its file at path: the record and the file hold the turned picture and items, and no
// turn or flip is left.
inline void Expect_Written_Turned_By_90(const Picture_Record& record, const std::string& path) {
  EXPECT_EQ(record.Picture_Rotate, 0);
  EXPECT_EQ(record.Picture_Flip, 0);
  EXPECT_EQ(record.Picture_Horz_Pixels, 120);
  EXPECT_EQ(record.Picture_Vert_Pixels, 160);
  ASSERT_EQ(record.Script_Item_Count, 2);
  EXPECT_EQ(record.Script_Items[1].Text, "Crop(20,30,40,10)");
  const auto anchor = Anchor_On(record.Script_Items[2].Text, 120, 160);
  EXPECT_NEAR(anchor.first, 20, 0.05);
  EXPECT_NEAR(anchor.second, 60, 0.05);
  EXPECT_EQ(Get_File_Script_Text(path, Image_Type_JPEG),
            Join_Script_Items(record.Script_Items, record.Script_Item_Count));
}

class SavingTest : public KorvoTest {
 protected:
  ~SavingTest() override {
    saving_.reset();
    if (program_ && program_->Main_Window() != nullptr) program_->Main_Window()->Set_Commands(nullptr);
  }
  // The folder the test writes its pictures into, ending in "/".
  std::string Folder() {
    if (folder_.empty()) {
      folder_ = env().temp_dir() + "/saving/";
      std::filesystem::create_directories(folder_);
    }
    return folder_;
  }
  // A folder beside Folder() for the links of testing::Held_Reaches, ending in "/".
  std::string Scratch() { return env().temp_dir() + "/reaches/"; }
  // Starts the program with its commands and the saving commands.
  void Start_Program() {
    program_ = std::make_unique<Korvo_Program>();
    ASSERT_TRUE(program_->Start("", &commands_)) << program_->Error();
    saving_ = std::make_unique<Saving_Commands>(commands_, form());
  }
  // Starts the program and picks every picture of the folder (in name order).
  void Start_And_Pick(std::size_t expected) {
    ASSERT_NO_FATAL_FAILURE(Start_Program());
    Pick_Folder(Folder());
    ASSERT_EQ(list().Picture_Count, static_cast<std::int32_t>(expected));
  }
  Picture_List& list() { return form().List(); }
  Picture_Record& Record(std::int32_t index) { return list().Picture_Records[index]; }
  // The record's working bitmap, which the list's cache keeps (the tests stay within its budget).
  platform::HBITMAP Working(std::int32_t index) { return list().Pin_Working_Bitmap(index).get(); }
  std::int32_t Key(std::int32_t index) { return Record(index).Picture_Key; }
  std::int32_t Index_Of(const std::string& path) {
    for (std::int32_t i = 1; i <= list().Picture_Count; ++i) {
      if (Record(i).Full_Path() == path) return i;
    }
    return 0;
  }
  void Menu(const std::string& array, int index) {
    platform::Menu* item = form().Menu_Item(array, index);
    ASSERT_NE(item, nullptr) << array << " " << index;
    item->Click(index);
  }
  void Button(std::int32_t id) { form().Toolbar_ButtonPressed(1, 0, 0, id); }
  void Select(std::initializer_list<std::int32_t> indexes) {
    Menu("Select_Menu_Item", 101);
    for (std::int32_t i : indexes) list().Set_Index_Selected(i, true);
  }
  // The next chooser takes the typed name (folder as it opens) and OK; "" cancels it.
  void Answer_Chooser(const std::string& typed, std::string* caption = nullptr,
                      std::string* proposed = nullptr) {
    script().on_modal<zanExplorer_Form>([typed, caption, proposed](zanExplorer_Form& chooser) {
      if (caption != nullptr) *caption = chooser.Caption();
      if (proposed != nullptr) *proposed = chooser.Explorer_FileName_Text->Text();
      if (typed.empty()) {
        chooser.Cancel_Command_Click();
        return;
      }
      chooser.Explorer_FileName_Text->set_Text(typed);
      chooser.OK_Command_Click();
    });
  }

  Korvo_Commands commands_;
  std::unique_ptr<Saving_Commands> saving_;
  std::string folder_;
};

}  // namespace korvo::testing
