// Text objects on a photo in the editing view of a real window, under the real pointer and
// keyboard: a click makes an object and the keys typed go into it, a frame dragged from right
// to left makes a second one anchored at its right, and the right-click "Text" menu selects,
// cuts, undoes and redoes in the first, then deletes the second. Screenshots of the typed objects and
// of the open menu go to the screenshot folder for a person to look at.
#include <cstdint>
#include <optional>
#include <string>

#include <QMenu>
#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "foldertree/testing/real_input_prompter.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/test_bitmaps.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"
#include "rich_text/rtf_writer.h"

namespace korvo::zan_zoom_text_xtest {
namespace {

using platform::COLORREF;
using platform::RGB;
using platform::xtest::eventually;
using platform::xtest::XDriver;

constexpr int Photo_Width = 1200;
constexpr int Photo_Height = 800;
constexpr int View_Width = 640;
constexpr int View_Height = 440;

// A sky over a meadow, light enough for dark text to read on it.
COLORREF Photo_Color(int x, int y) {
  if (y < Photo_Height / 2)
    return RGB(static_cast<std::uint8_t>(150 + y * 80 / Photo_Height),
               static_cast<std::uint8_t>(190 + y * 50 / Photo_Height), 245);
  return RGB(static_cast<std::uint8_t>(120 + x * 60 / Photo_Width),
             static_cast<std::uint8_t>(200 - (y - Photo_Height / 2) * 60 / Photo_Height), 90);
}

class Text_Window : public platform::Form {
 public:
  Text_Window() : Form("Text_Window") {}
  platform::Ctl<zanZoom> Photo_View;
  void create_controls() override {
    set_Caption("Text objects");
    set_ScaleMode(platform::vbPixels);
    Photo_View = platform::add_user_control<zanZoom>(*this, *this, "Photo_View", {});
    Photo_View->Move(0, 0, View_Width, View_Height);
    // As the text tool does, a new object gets the window's font.
    Photo_View->RequestFontPropertiesUpdate.connect([this] {
      Photo_View->set_FontName("Liberation Sans");
      Photo_View->set_FontSize(64);
      Photo_View->set_FontColor(static_cast<std::int32_t>(RGB(150, 20, 30)));
    });
  }
  void Form_Load() override {
    Move(0, 0, (View_Width + 20) * 15, (View_Height + 50) * 15);
    zanZoom& view = *Photo_View;
    view.set_BackColor(static_cast<std::int32_t>(RGB(70, 70, 80)));
    view.Set_Picture(1, Count_New_Bitmap(platform::test::make_bitmap(Photo_Width, Photo_Height,
                                                                     Photo_Color)));
    view.set_AutoPaint(true);
    view.Switch_To_Picture(1);
    view.ZoomToFit();
    view.set_ZoomViewAction(14);
  }
};

class ZanZoomTextReal : public platform::test::FormsTest {
 protected:
  bool Show_Window() {
    window.emplace();
    window->Show();
    return x.bring_to_front(window->window_widget());
  }
  void Shot(const char* name, bool whole_screen = false) {
    EXPECT_FALSE(
        XDriver::screenshot(name, whole_screen ? nullptr : window->window_widget()).empty());
  }
  std::string Edited_Text() {
    const zanRichEdit* edited = window->Photo_View->zanZoomView_RichEdit();
    return edited ? Runs_Plain_Text(edited->State().Runs) : "(none)";
  }
  // The control point over the middle of an object's first line.
  QPoint Over_Text(const zanRichEdit& object) {
    const Paragraph_Attributes& a = object.State().Attributes;
    const zanZoom& view = *window->Photo_View;
    const float left = a.orgx - a.orgpx * static_cast<float>(a.width) * a.scalex;
    return {static_cast<int>(view.ControlX(left + 40)),
            static_cast<int>(view.ControlY(a.orgy + static_cast<float>(a.height) / 2))};
  }
  // Right-clicks the point and chooses the menu item.
  void Menu_Choice(QPoint at, const std::string& caption, const char* shot = nullptr) {
    prompter.menu_steps.push_back([this, caption, shot](QMenu& menu) {
      if (shot) Shot(shot, true);
      ferngate::test::choose(x, menu, caption);
    });
    x.click(window->Photo_View->surface(), at, 3);  // the right button, as X numbers it
    // The menu opens from the release's handler, which may come after the click returned.
    EXPECT_TRUE(eventually("the text menu to open", [&] { return prompter.menu_steps.empty(); }))
        << caption;
  }

  ferngate::test::Real_Input_Prompter prompter;
  std::optional<Text_Window> window;
  XDriver x;
};

TEST_F(ZanZoomTextReal, APersonTypesIntoTwoObjectsOnAPhotoAndWorksTheTextMenu) {
  KORVO_REQUIRE_X();
  ASSERT_TRUE(Show_Window());
  zanZoom& view = *window->Photo_View;
  QWidget* surface = view.surface();

  // A click on the sky makes an object; what is typed goes into it.
  x.click(surface, QPoint(60, 60));
  ASSERT_TRUE(eventually("a text object made by the click",
                         [&] { return view.zanZoomView_RichEdit() != nullptr; }));
  zanRichEdit& first = *view.zanZoomView_RichEdit();
  EXPECT_TRUE(first.AlterWidth());
  x.type("Summer 2026");
  ASSERT_TRUE(eventually("the typed text", [&] { return Edited_Text() == "Summer 2026"; }))
      << Edited_Text();
  Shot("edit_view_text_typed");

  // A frame dragged from right to left over the meadow: anchored at its right edge.
  x.drag(surface, QPoint(600, 300), QPoint(260, 360));
  ASSERT_TRUE(eventually("a second text object made by the drag", [&] {
    return view.zanZoomView_RichEdit() != nullptr && view.zanZoomView_RichEdit() != &first;
  }));
  const zanRichEdit& second = *view.zanZoomView_RichEdit();
  EXPECT_EQ(second.State().Attributes.orgpx, 1.0f);
  EXPECT_FALSE(second.AlterWidth());
  x.type("A day at the lake");
  ASSERT_TRUE(eventually("the second typed text", [&] { return Edited_Text() == "A day at the lake"; }))
      << Edited_Text();
  EXPECT_EQ(view.Text_Object_Count(), 2);
  Shot("edit_view_text_two_objects");

  // The menu on the first object edits it: select all and cut; Ctrl+Z brings the text back,
  // the menu's Undo takes the last typing away and its Redo puts it back.
  const QPoint on_first = Over_Text(first);
  Menu_Choice(on_first, "Select &All\tCtrl+A", "edit_view_text_menu");
  ASSERT_TRUE(eventually("the first object edited again", [&] { return view.zanZoomView_RichEdit() == &first; }));
  EXPECT_TRUE(first.CutPossible());
  Menu_Choice(on_first, "Cu&t\tCtrl+X");
  ASSERT_TRUE(eventually("the text cut", [&] { return Edited_Text().empty(); })) << Edited_Text();
  x.key("ctrl+z");
  ASSERT_TRUE(eventually("the text back after Ctrl+Z", [&] { return Edited_Text() == "Summer 2026"; }))
      << Edited_Text();
  Menu_Choice(on_first, "&Undo\tCtrl+Z");
  ASSERT_TRUE(eventually("the menu's Undo", [&] { return Edited_Text() != "Summer 2026"; }));
  EXPECT_EQ(std::string("Summer 2026").rfind(Edited_Text(), 0), 0u) << Edited_Text();
  Menu_Choice(on_first, "&Redo\tCtrl+Y");
  ASSERT_TRUE(eventually("the menu's Redo", [&] { return Edited_Text() == "Summer 2026"; }))
      << Edited_Text();
  Shot("edit_view_text_after_undo");

  // "Delete Text Object" on the second takes it away.
  Menu_Choice(Over_Text(second), "Delete Text Object");
  ASSERT_TRUE(eventually("the second object deleted", [&] { return view.Text_Object_Count() == 1; }));
  EXPECT_EQ(view.GetTextObjectsAsXML().find("lake"), std::string::npos);
  Shot("edit_view_text_one_left");
}

}  // namespace
}  // namespace korvo::zan_zoom_text_xtest
