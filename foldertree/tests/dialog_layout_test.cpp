// The tree's three dialogs are laid out as their templates give them in dialog units: the
// client area and every control's rectangle, turned into pixels of the dialog font, with
// each control's id and the default and cancel buttons. The templates are written out here
// in dialog units again, so a slip in any number of a form's layout shows.
#include <string>
#include <vector>

#include "foldertree/alias_select_form.h"
#include "foldertree/ask_three_form.h"
#include "foldertree/enter_string_form.h"
#include "foldertree/library_state.h"
#include "platform/forms/testing/forms_gtest.h"

namespace ferngate::test {
namespace {

struct Template_Item {
  const char* what;
  const platform::Control* control;
  int id;
  int x, y, width, height;  // dialog units
};

QRect pixels(int x, int y, int width, int height) {
  const platform::RECT r = platform::dialog_units_to_pixels(platform::RECT{x, y, x + width, y + height});
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void expect_template(platform::Form& form, int width_du, int height_du, const std::vector<Template_Item>& items) {
  const QRect client = pixels(0, 0, width_du, height_du);
  ASSERT_NE(form.surface(), nullptr);
  EXPECT_EQ(form.surface()->size(), client.size()) << form.Caption() << ": client area";
  for (const auto& item : items) {
    ASSERT_NE(item.control, nullptr) << item.what;
    EXPECT_EQ(item.control->pixel_rect(), pixels(item.x, item.y, item.width, item.height)) << item.what;
    EXPECT_EQ(item.control->Index(), item.id) << item.what;
  }
}

class Dialog_Layout_Test : public platform::test::FormsTest {
 protected:
  Dialog_Layout_Test() { Reset_Library_State(); }
  ~Dialog_Layout_Test() override { Reset_Library_State(); }
};

TEST_F(Dialog_Layout_Test, EnterStringFollowsItsTemplate) {
  auto form = platform::New<Enter_String_Form>();
  form->Load();
  EXPECT_EQ(form->Caption(), "Enter String");
  expect_template(*form, 249, 78,
                  {{"prompt", form->Prompt_Label.get(), 202, 14, 13, 222, 8},
                   {"field", form->Text_Edit.get(), 201, 15, 27, 220, 12},
                   {"OK", form->OK_Button.get(), 1, 15, 50, 50, 14},
                   {"Cancel", form->Cancel_Button.get(), 2, 73, 50, 50, 14}});
  EXPECT_TRUE(form->OK_Button->Default());
  EXPECT_TRUE(form->Cancel_Button->Cancel());
  form->Unload();
}

TEST_F(Dialog_Layout_Test, TheThreeButtonQuestionFollowsItsTemplate) {
  auto form = platform::New<Ask_Three_Form>();
  form->Load();
  EXPECT_EQ(form->Caption(), "");
  expect_template(*form, 287, 84,
                  {{"line 1", form->Line_Label(203).get(), 203, 16, 11, 247, 8},
                   {"line 2", form->Line_Label(204).get(), 204, 16, 26, 247, 8},
                   {"line 3", form->Line_Label(205).get(), 205, 16, 41, 247, 8},
                   {"button 1", form->Answer_Button(206).get(), 206, 7, 63, 50, 14},
                   {"button 2", form->Answer_Button(207).get(), 207, 66, 63, 50, 14},
                   {"button 3", form->Answer_Button(208).get(), 208, 123, 63, 50, 14}});
  EXPECT_TRUE(form->Answer_Button(206)->Default());
  EXPECT_FALSE(form->Answer_Button(207)->Default());
  EXPECT_FALSE(form->Answer_Button(208)->Default());
  form->Unload();
}

TEST_F(Dialog_Layout_Test, AliasSelectFollowsItsTemplateWithTheScrollBarsInsideTheList) {
  auto form = platform::New<Alias_Select_Form>();
  form->Load();
  EXPECT_EQ(form->Caption(), "Alias Select");
  expect_template(*form, 332, 223,
                  {{"text", form->Text_Label.get(), 211, 16, 14, 295, 8},
                   {"list", form->List_Picture.get(), 209, 15, 29, 296, 167},
                   {"OK", form->OK_Button.get(), 1, 7, 202, 50, 14},
                   {"Cancel", form->Cancel_Button.get(), 2, 71, 202, 50, 14}});
  EXPECT_TRUE(form->OK_Button->Default());
  EXPECT_TRUE(form->Cancel_Button->Cancel());
  // Enough lines to need both bars: they sit inside the list's rectangle, along its right
  // and bottom edges, as a list box's own bars do.
  std::vector<Folder_Alias> many;
  for (int i = 0; i < 60; ++i) many.push_back({"Alias " + std::to_string(i), "/" + std::string(300, 'p')});
  form->Set_Lines(many);
  const QRect list(0, 0, form->List_Picture->client_width(), form->List_Picture->client_height());
  const QRect vertical = form->List_VScroll->pixel_rect(), horizontal = form->List_HScroll->pixel_rect();
  EXPECT_TRUE(form->List_VScroll->Visible());
  EXPECT_TRUE(form->List_HScroll->Visible());
  EXPECT_TRUE(list.contains(vertical) && list.contains(horizontal));
  EXPECT_EQ(vertical.right(), list.right());
  EXPECT_EQ(horizontal.bottom(), list.bottom());
  EXPECT_FALSE(vertical.intersects(horizontal));
  form->Unload();
}

}  // namespace
}  // namespace ferngate::test
