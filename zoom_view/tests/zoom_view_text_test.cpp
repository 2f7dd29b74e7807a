// Text mode with the window's own editing view: text typed into the picture and committed
// into its pixels, colours sampled from the picture, the objects kept as the picture's Text
// item when it is left or saved, and brought back editable (turned with the picture) when it is
// shown again.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "main_window/testing/bitmap_pixels.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/script_items.h"
#include "platform/forms/testing/forms_gtest.h"
#include "rich_text/object/picture_text.h"
#include "rich_text/object/testing/rich_edit_host.h"
#include "zoom_view/testing/zoom_view_fixture.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo::zoom_view_text_test {
namespace {

constexpr const char* Abandon_Question = "Text has been added to picture, do you wish to abandon text?";
constexpr std::int32_t Page_Down = 34;

using testing::Press;

// What a window in text mode and its view are asked in these tests.
struct Text_Window_Steps {
  const platform::FormPtr<ZoomView_Form>& window;  // made after the steps
  zanZoom& view() { return *window->Zoom_View_zanZoom; }
  QPoint At(float x, float y) {
    return {static_cast<int>(view().ControlX(x)), static_cast<int>(view().ControlY(y))};
  }
  void Click(float x, float y) {
    platform::test::mouse(view(), QEvent::MouseButtonPress, At(x, y), 1);
    platform::test::mouse(view(), QEvent::MouseButtonRelease, At(x, y), 1);
  }
  // A new object at the point holding the text.
  void Type_At(float x, float y, const std::string& text) {
    Click(x, y);
    if (view().zanZoomView_RichEdit() == nullptr) throw std::logic_error("no object was made");
    platform::test::type(view(), text);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (std::int32_t i = 1; i <= view().Text_Object_Count(); ++i) {
      if (const zanRichEdit* object = view().Text_Object_Entry(i)) {
        texts.push_back(Runs_Plain_Text(object->State().Runs));
      }
    }
    return texts;
  }
};

class TextMode : public platform::test::FormsTest {
 protected:
  TextMode() {
    window = platform::New<ZoomView_Form>(program.form, []() -> zanExplorer_Form& {
      throw std::logic_error("the main window chooses the name");
    });
  }
  ~TextMode() override {
    if (window->Loaded()) {
      window->Text_Committed = false;
      window->Unload();
    }
  }
  // The picture's stored Text item and the number of Text items in its script.
  std::pair<std::string, std::int32_t> Stored_Text(std::int32_t key) {
    std::string item;
    program.form.Recall_Picture_Script_Item(key, Script_Item_Text, item);
    Script_Item_List items;
    std::int32_t count = 0;
    Split_Script_Items(program.form.Recall_Picture_All_Script_Items(key), items, count);
    const auto texts = std::count_if(items.begin(), items.end(),
                                     [](const Script_Item& i) { return i.Type == Script_Item_Text; });
    return {item, static_cast<std::int32_t>(texts)};
  }
  void Store_Item(std::int32_t key, const std::string& xml) {
    program.form.Set_Picture_Script_Item(key, Build_Text_Item(xml),
                                         std::vector<std::int32_t>{Script_Item_Text}, 0);
  }

  testing::Window_Test_Host program{env().temp_dir()};
  platform::FormPtr<ZoomView_Form> window;
  Text_Window_Steps steps{window};
};

TEST_F(TextMode, LeavingAfterACommitAsksAndYesKeepsTheTextEditableInThePicturesTextItem) {
  window->Text_Dialog({program.Key(1), program.Key(2)});
  steps.Type_At(20, 20, "Hello");
  platform::test::click(*window->Text_Commit_Command);
  EXPECT_EQ(window->Committed_Text_XML.size(), 1u);
  EXPECT_TRUE(steps.Texts().empty());
  steps.Type_At(30, 60, "Still open");

  script().expect_msgbox(Abandon_Question, platform::vbNo);
  platform::test::key(*window, Page_Down);
  EXPECT_EQ(window->Current_Key, program.Key(1));
  EXPECT_TRUE(window->Text_Committed);

  script().expect_msgbox(Abandon_Question, platform::vbYes);
  platform::test::key(*window, Page_Down);
  EXPECT_EQ(window->Current_Key, program.Key(2));
  // Nothing of the first picture reaches the second.
  EXPECT_TRUE(steps.Texts().empty());
  EXPECT_TRUE(window->Committed_Text_XML.empty());
  const auto [item, count] = Stored_Text(program.Key(1));
  EXPECT_EQ(count, 1);
  EXPECT_NE(item.find("Hello"), std::string::npos);
  EXPECT_NE(item.find("Still open"), std::string::npos);
  EXPECT_EQ(Stored_Text(program.Key(2)).second, 0);

  // Back on the first picture both objects are there to edit; the second keeps no item.
  platform::test::key(*window, Page_Down);
  EXPECT_EQ(window->Current_Key, program.Key(1));
  std::vector<std::string> texts = steps.Texts();
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"Hello", "Still open"}));
  EXPECT_FALSE(window->Text_Committed);
  EXPECT_EQ(Stored_Text(program.Key(2)).second, 0);
}

TEST_F(TextMode, ClosingWithCommittedTextAsksAndNoKeepsTheWindowOpen) {
  window->Text_Dialog({program.Key(3)});
  steps.Type_At(10, 10, "Closing");
  platform::test::click(*window->Text_Commit_Command);
  script().expect_msgbox(Abandon_Question, platform::vbNo);
  EXPECT_FALSE(window->Close_Window());
  EXPECT_TRUE(window->Loaded());
  script().expect_msgbox(Abandon_Question, platform::vbYes);
  EXPECT_TRUE(window->Close_Window());
  EXPECT_NE(Stored_Text(program.Key(3)).first.find("Closing"), std::string::npos);
}

TEST_F(TextMode, APictureTurnedAQuarterShowsItsTextTurnedAndStoresItUnturned) {
  Store_Item(program.Key(1), test::Element("Turned", "orgx='10' orgy='20' width='300' scalex='1'"));
  // The objects as the view writes them.
  window->Text_Dialog({program.Key(1)});
  const std::string stored = steps.view().GetTextObjectsAsXML();
  ASSERT_NE(stored.find("Turned"), std::string::npos);
  ASSERT_TRUE(window->Close_Window());
  std::string turned = stored;
  Rotate_Text_Item(160, 120, 0, 90, turned);
  ASSERT_NE(turned, stored);

  // Turned in the main window before the entry (160 x 120 shown as 120 x 160) ...
  program.form.Rotate_Picture(program.Key(1), 90);
  window->Text_Dialog({program.Key(1)});
  EXPECT_EQ(steps.view().GetTextObjectsAsXML(), turned);
  ASSERT_TRUE(window->Close_Window());
  EXPECT_EQ(Stored_Text(program.Key(1)).first, Build_Text_Item(stored));

  // ... and turned in the window with its objects.
  program.form.Rotate_Picture(program.Key(1), 270);
  window->Text_Dialog({program.Key(1)});
  EXPECT_EQ(steps.view().GetTextObjectsAsXML(), stored);
  platform::test::click(*window->Rotate_90_PA_Command);
  EXPECT_EQ(window->Picture_Rotation, 90);
  EXPECT_EQ(steps.view().GetTextObjectsAsXML(), turned);
  ASSERT_TRUE(window->Close_Window());
  EXPECT_EQ(Stored_Text(program.Key(1)).first, Build_Text_Item(stored));
}

TEST_F(TextMode, SavingStoresTheObjectsFirstAndSaveAsPutsTheRememberedItemBack) {
  const std::string before = test::Element("Before", "orgx='5' orgy='5' width='300' scalex='1'");
  Store_Item(program.Key(2), before);
  window->Text_Dialog({program.Key(2)});
  steps.Type_At(40, 40, "Saved");
  platform::test::click(*window->Text_Commit_Command);
  steps.Type_At(40, 90, "Kept");

  // Save As: the copy is written, the picture's own item is what it was.
  platform::test::click(*window->Save_As_Command);
  const std::vector<testing::Recorded_Save>& saves = program.writer.calls;
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].save_as_method, 5);
  EXPECT_EQ(saves[0].clear_script_items, std::vector<std::int32_t>{9});
  std::string xml;
  ASSERT_TRUE(Parse_Text_Item(Stored_Text(program.Key(2)).first, xml));
  EXPECT_NE(xml.find("Before"), std::string::npos);
  EXPECT_EQ(xml.find("Kept"), std::string::npos);
  EXPECT_FALSE(window->Text_Committed);
  EXPECT_EQ(window->Committed_Text_XML.size(), 1u);

  // Over the original, after another Commit: the objects stored first, the view's picture
  // layer saved, the committed text forgotten.
  platform::test::click(*window->Text_Commit_Command);
  steps.Type_At(40, 90, "Kept");
  platform::test::click(*window->Save_Command);
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[1].save_as_method, 3);
  EXPECT_EQ(saves[1].bitmap, steps.view().BitmapHandle(Image_Layer_ID));
  EXPECT_EQ(saves[1].clear_script_items, std::vector<std::int32_t>{9});
  // (The recording writer leaves the record's items as the window stored them.)
  const std::string stored_when_saved = Stored_Text(program.Key(2)).first;
  EXPECT_NE(stored_when_saved.find("Kept"), std::string::npos);
  EXPECT_EQ(stored_when_saved.find("Before"), std::string::npos);
  EXPECT_TRUE(window->Committed_Text_XML.empty());
  EXPECT_FALSE(window->Text_Committed);
}

class TextOnExactPicture : public testing::Exact_Picture_Window {
 protected:
  // White, with a pure blue square at 60 .. 79 x 40 .. 59.
  TextOnExactPicture()
      : Exact_Picture_Window(160, 100, [](std::int32_t x, std::int32_t y) {
          const bool blue = x >= 60 && x < 80 && y >= 40 && y < 60;
          return blue ? testing::RGB{0, 0, 255} : testing::RGB{255, 255, 255};
        }) {}
  ~TextOnExactPicture() override {
    if (window->Loaded()) window->Text_Committed = false;
  }
  Text_Window_Steps steps{window};
};

TEST_F(TextOnExactPicture, AClickWithTheBorderSampleDownSetsTheBorderColourOnly) {
  window->Text_Dialog(program.Keys());
  Press(*window->Font_Color_Sample_zanButtonPanel, 1);
  Press(*window->Font_Outline_Color_Sample_zanButtonPanel, 1);
  EXPECT_EQ(window->Font_Color_Sample_zanButtonPanel->ButtonState(1), 0);
  steps.Click(70, 50);
  EXPECT_EQ(window->Outline_Color_RGB, (std::array<std::int32_t, 3>{0, 0, 255}));
  EXPECT_EQ(window->Font_Color_RGB, (std::array<std::int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(window->View().FontOutlineColor(), -1) << "no object: the view has no style";
  EXPECT_EQ(window->Font_Outline_Color_Sample_Label->BackColor(), 0xFF0000u);
  // The button stays down: the next click samples again.
  steps.Click(10, 10);
  EXPECT_EQ(window->Outline_Color_RGB, (std::array<std::int32_t, 3>{255, 255, 255}));
}

TEST_F(TextOnExactPicture, CommittedTextChangesThePixelsInsideItsFrameOnly) {
  window->Text_Dialog(program.Keys());
  steps.Type_At(10, 10, "WWW");
  const Paragraph_Attributes frame = steps.view().zanZoomView_RichEdit()->State().Attributes;
  const std::vector<std::int32_t> before = testing::Bitmap_Pixels(window->Picture_Bitmap);
  platform::test::click(*window->Text_Commit_Command);
  const std::vector<std::int32_t> after = testing::Bitmap_Pixels(window->Picture_Bitmap);
  ASSERT_EQ(after.size(), before.size());
  std::int32_t inside = 0, outside = 0;
  for (std::size_t i = 1; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    const auto x = static_cast<float>((i - 1) % 160), y = static_cast<float>((i - 1) / 160);
    const bool in = x >= frame.orgx - 2 && x <= frame.orgx + static_cast<float>(frame.width) + 2 &&
                    y >= frame.orgy - 2 && y <= frame.orgy + static_cast<float>(frame.height) + 2;
    ++(in ? inside : outside);
  }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
  EXPECT_TRUE(steps.Texts().empty());
}

}  // namespace
}  // namespace korvo::zoom_view_text_test
