// Where the keyboard is, on a real X server: the program started over two photographs, each
// window (the main window, Adjust, Retouch, the Wand, the Zoom View, the print window and the
// file chooser) opened from the main window's menus and toolbar with real clicks, and Tab
// pressed on the real keyboard through every stop of the window until a stop comes round
// again (in the main window, from the folder tree on).
// At every stop the screen shows where the focus went: a text box or a typing field holds it
// with its text selected (its caret when it is empty), a window hosted in a picture box (the
// folder tree) shows it on its own, and every other control shows the dotted focus rectangle,
// which goes again when the focus moves on. A screenshot of every stop goes to the screenshot
// folder for a person to look at.
// The file chooser's name box, which the chooser gives the keyboard as it opens, holds the name
// a second Save Slide Show offers with it selected: the new name typed over it, Enter moving on
// to OK and a second Enter pressing it save the show under the new name.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLineEdit>

#include "adjust/adjust_form.h"
#include "main_window/file_chooser/explorer_form.h"
#include "main_window/saving/testing/saving_x_fixture.h"
#include "main_window/slides/slide_show.h"
#include "platform/forms/controls.h"
#include "platform/forms/testing/focus_marks.h"
#include "platform/xtest/xdriver_gtest.h"
#include "print/print_preview.h"
#include "program/tests/registered_windows_fixture.h"
#include "retouch/retouch_form.h"
#include "wand/wand_window_entry.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class FocusWalkOnX : public testing::With_Registered_Windows<testing::SavingOnX> {
 protected:
  // Two photographs picked and selected, the windows registered, the main window in front.
  void Start() {
    for (const char* name : {"a.jpg", "b.jpg"}) {
      testing::Write_Picture(Folder() + name, 480, 360, Image_Type_JPEG, "Photo", "");
    }
    ASSERT_NO_FATAL_FAILURE(Start_And_Pick(2));
    Register_Windows();
    ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
    ASSERT_TRUE(Choose("Select_Menu", "Select_Menu_Item", 102));
    ASSERT_TRUE(eventually("the pictures selected", [&] { return list().Selected_Count == 2; }));
  }
  // Waits until the window is open and in front with the keyboard.
  void Shown(platform::Form& window) {
    ASSERT_TRUE(eventually("the window open", [&] { return window.Loaded() && window.Visible(); }));
    ASSERT_TRUE(x_.bring_to_front(window.window_widget()));
  }

  // What a stop shows: the control that took the focus, the place its mark is looked for, what
  // that place showed with the focus, and how the mark is judged.
  struct Stop {
    platform::Control* control = nullptr;
    std::string name;
    QWidget* place = nullptr;
    QImage marked;
    enum class Mark { Dotted, Own, Typing } mark = Mark::Dotted;
    bool typing_shown = false;  // for a typing field: its text selected, or its caret in it
  };

  static std::string Name_Of(const platform::Control& control) {
    return control.Index() >= 0 ? control.Name() + "(" + std::to_string(control.Index()) + ")"
                                : control.Name();
  }

  static Stop Arrive(platform::Control& control) {
    Stop stop;
    stop.control = &control;
    stop.name = Name_Of(control);
    QWidget* const focus = QApplication::focusWidget();
    if (auto* container = dynamic_cast<platform::Container*>(&control);
        container && container->surface()) {
      // Picture boxes and user controls show the focus on their surface; a window hosted in
      // one takes the focus inside it and shows it its own way.
      stop.place = container->surface();
      if (focus != stop.place && !container->focus_held_inside()) {
        stop.mark = Stop::Mark::Own;
        stop.place = focus;
      }
    } else if (auto* field = qobject_cast<QLineEdit*>(focus)) {
      stop.mark = Stop::Mark::Typing;
      stop.place = control.widget();
      stop.typing_shown = field->text().isEmpty() || field->selectedText() == field->text();
    } else {
      stop.place = control.widget();
    }
    XDriver::catch_up();
    stop.marked = platform::test::shown(*stop.place);
    return stop;
  }

  // Whether the stop showed its mark, judged once the focus has moved on. A picture box or user
  // control shows it where it names it, on the part of it that is not covered.
  static bool Marked(const Stop& stop) {
    XDriver::catch_up();
    const QImage plain = platform::test::shown(*stop.place);
    switch (stop.mark) {
      case Stop::Mark::Typing: return stop.typing_shown;
      case Stop::Mark::Own: return plain != stop.marked;
      case Stop::Mark::Dotted: break;
    }
    if (const auto* container = dynamic_cast<const platform::Container*>(stop.control)) {
      const std::optional<QRect> expected = container->focus_rect();
      return expected && platform::test::shows_dotted_focus_rect(plain, stop.marked, *expected,
                                                                 stop.place->visibleRegion());
    }
    return platform::test::dotted_focus_rect(plain, stop.marked).has_value();
  }

  // From the stop the focus stands on (`from_focus`), else from the one a first Tab reaches,
  // Tab round the window until a stop comes round again; every stop met shows its mark. The
  // names of the stops met go to `met`.
  void Walk(platform::Form& window, const std::string& shots, std::vector<std::string>& met,
            bool from_focus = false) {
    const auto moved_on = [&](platform::Control* from) {
      x_.key("Tab");
      return eventually("the focus moved on from " + (from ? Name_Of(*from) : "nowhere"),
                        [&] { return window.ActiveControl() != from; });
    };
    if (!from_focus) {
      ASSERT_TRUE(moved_on(window.ActiveControl()));
    }
    platform::Control* const first = window.ActiveControl();
    ASSERT_NE(first, nullptr);
    std::vector<platform::Control*> seen;
    std::vector<std::string> unmarked;
    Stop stop = Arrive(*first);
    for (int n = 1; n <= kMost_Stops; ++n) {
      XDriver::screenshot(shots + "_" + std::to_string(n) + "_" + stop.name,
                          window.window_widget());
      ASSERT_TRUE(moved_on(stop.control));
      seen.push_back(stop.control);
      met.push_back(stop.name);
      if (!Marked(stop)) unmarked.push_back(stop.name);
      platform::Control* const now = window.ActiveControl();
      ASSERT_NE(now, nullptr);
      if (std::find(seen.begin(), seen.end(), now) != seen.end()) {
        EXPECT_TRUE(unmarked.empty()) << "stops without a mark: " << Joined(unmarked);
        return;
      }
      stop = Arrive(*now);
    }
    FAIL() << "no stop came round again: " << Joined(met);
  }

  static std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
  }

  static constexpr int kMost_Stops = 80;

  Slide_Show shows_{commands_};
};

TEST_F(FocusWalkOnX, TheMainWindowShowsWhereTheKeyboardIsAtEveryStop) {
  KORVO_REQUIRE_X();
  ASSERT_NO_FATAL_FAILURE(Start());
  // From the folder tree on: the file list, the splitters, the thumbnails, the status bar and
  // the toolbar.
  ASSERT_TRUE(form().Picture_Path_ZAN_DirTree->SetFocus());
  ASSERT_TRUE(eventually("the folder tree holding the keyboard", [&] {
    return form().ActiveControl() == &*form().Picture_Path_ZAN_DirTree;
  }));
  std::vector<std::string> met;
  ASSERT_NO_FATAL_FAILURE(Walk(form(), "focus_main", met, true));
  for (const char* name :
       {"Picture_Path_ZAN_DirTree", "Picture_Path_zanGrid", "File_zanSplit", "Thumbnail_Picture",
        "Picture_zanSplit", "Help_Command", "Picture_Path_Pattern_Text", "File_Status_zanSplit",
        "Picture_Status_zanSplit", "Korvo_zanButtonPanel"}) {
    EXPECT_NE(std::find(met.begin(), met.end(), name), met.end()) << name << " not met";
  }
}

TEST_F(FocusWalkOnX, TheEditingWindowsOpenedFromTheEditMenuShowWhereTheKeyboardIsAtEveryStop) {
  KORVO_REQUIRE_X();
  ASSERT_NO_FATAL_FAILURE(Start());
  // Adjust's Gamma (histograms, sliders, option buttons and panels), Retouch's Color Mix (its
  // boxes and blend list), the Wand's Masked Paint (boxes, check box, sliders) and the Zoom
  // View's Analyze (graphical buttons and check boxes, option buttons).
  struct Opening {
    const char* shots;
    std::function<bool()> choose;
    std::function<platform::Form*()> window;  // null until the window is made
  };
  const auto edit = [this](int item, const char* submenu, int sub_item) {
    return [=, this] { return Choose("Edit_Menu", "Edit_Menu_Item", item, submenu, sub_item); };
  };
  const Opening openings[] = {
      {"focus_adjust", edit(102, "Adjust_Menu_Item", 102),
       [&] { return dynamic_cast<platform::Form*>(commands_.Windows().Adjust); }},
      {"focus_retouch", edit(101, "Retouch_Menu_Item", 110),
       [&] { return dynamic_cast<platform::Form*>(commands_.Windows().Retouch); }},
      {"focus_wand", edit(103, "Wand_Menu_Item", 101),
       [&]() -> platform::Form* {
         return dynamic_cast<Wand_Window_Entry&>(*commands_.Windows().Wand).Window();
       }},
      {"focus_zoom_view", [this] { return Choose("Edit_Menu", "Edit_Menu_Item", 201); },
       [&] { return dynamic_cast<platform::Form*>(commands_.Windows().Zoom_View); }},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.shots);
    ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
    ASSERT_TRUE(o.choose());
    ASSERT_TRUE(eventually("the window made", [&] { return o.window() != nullptr; }));
    platform::Form& window = *o.window();
    ASSERT_NO_FATAL_FAILURE(Shown(window));
    std::vector<std::string> met;
    ASSERT_NO_FATAL_FAILURE(Walk(window, o.shots, met));
    EXPECT_GE(met.size(), 8u) << Joined(met);
    window.Unload();
    ASSERT_TRUE(eventually("the window closed", [&] { return !window.Visible(); }));
  }
}

TEST_F(FocusWalkOnX, ThePrintWindowFromTheToolbarShowsWhereTheKeyboardIsAtEveryStop) {
  KORVO_REQUIRE_X();
  ASSERT_NO_FATAL_FAILURE(Start());
  zanButtonPanel& toolbar = *form().Korvo_zanButtonPanel;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  toolbar.Get_Button_Rectangle(18, left, top, right, bottom);
  x_.click(toolbar.surface(), {(left + right) / 2, (top + bottom) / 2});
  Print_Preview_Form& print =
      dynamic_cast<Print_Preview&>(*commands_.Windows().Print_Preview).Form();
  ASSERT_NO_FATAL_FAILURE(Shown(print));
  std::vector<std::string> met;
  ASSERT_NO_FATAL_FAILURE(Walk(print, "focus_print", met));
  EXPECT_GE(met.size(), 8u) << Joined(met);
  print.Unload();
}

TEST_F(FocusWalkOnX, TheFileChooserShowsWhereTheKeyboardIsAtEveryStopItsOKButtonToo) {
  KORVO_REQUIRE_X();
  ASSERT_NO_FATAL_FAILURE(Start());
  script().on_modal<zanExplorer_Form>([&](zanExplorer_Form& chooser) {
    ASSERT_TRUE(x_.bring_to_front(chooser.window_widget()));
    std::vector<std::string> met;
    Walk(chooser, "focus_chooser", met);
    EXPECT_NE(std::find(met.begin(), met.end(), "OK_Command"), met.end()) << Joined(met);
    QWidget* cancel = chooser.Cancel_Command->widget();
    x_.click(cancel, {cancel->width() / 2, cancel->height() / 2});
    EXPECT_TRUE(eventually("the chooser closed", [&] { return !chooser.Visible(); }));
  });
  ASSERT_TRUE(Choose("File_Menu", "File_Menu_Item", 901));
}

TEST_F(FocusWalkOnX, TheSecondSaveSlideShowOffersThePreviousNameSelectedAndTheKeysTypeOverIt) {
  KORVO_REQUIRE_X();
  ASSERT_NO_FATAL_FAILURE(Start());
  // Slides > Save Slide Show (all), the show named in the chooser with the keys alone. The name
  // box holds the keyboard and offers `offered`, all of it selected.
  const auto save = [&](const std::string& offered, const std::string& typed, const char* shot) {
    bool closed = false;
    script().on_modal<zanExplorer_Form>([&](zanExplorer_Form& chooser) {
      ASSERT_TRUE(eventually("the chooser shown with the keyboard", [&] {
        return XDriver::wait_placed(chooser.window_widget(), 0) &&
               chooser.window_widget()->isActiveWindow();
      }));
      platform::TextBox& name = *chooser.Explorer_FileName_Text;
      EXPECT_EQ(chooser.ActiveControl(), &name);
      EXPECT_EQ(name.Text(), offered);
      EXPECT_EQ(name.SelText(), offered) << "the offered name is selected";
      XDriver::screenshot(shot, chooser.window_widget());
      x_.type(typed);
      x_.key("Return");
      EXPECT_TRUE(eventually("Enter moved on to OK",
                             [&] { return chooser.ActiveControl() == chooser.OK_Command.get(); }));
      EXPECT_EQ(name.Text(), typed);
      x_.key("Return");
      closed = eventually("the chooser closed by Enter on OK", [&] { return !chooser.Visible(); });
    });
    ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
    ASSERT_TRUE(Choose("Slides_Menu", "Slides_Menu_Item", 201));
    EXPECT_TRUE(eventually("the show saved under the typed name", [&] {
      return closed && std::filesystem::exists(Folder() + typed + ".kvs");
    }));
  };
  ASSERT_NO_FATAL_FAILURE(save("", "t7show", "slide_show_saved_first"));
  ASSERT_NO_FATAL_FAILURE(save("t7show.kvs", "t7show2", "slide_show_saved_again_name_offered"));
  EXPECT_EQ(list().Slide_Show_File, Folder() + "t7show2.kvs");
  EXPECT_FALSE(std::filesystem::exists(Folder() + "t7show.kvst7show2"));
}

}  // namespace
}  // namespace korvo
