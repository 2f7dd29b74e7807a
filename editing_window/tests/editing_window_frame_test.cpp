// The editing windows' frame offscreen on the main window's real picture list and interface,
// through a plain window that fills in the frame's steps and nothing more: the opening locks
// the window's pictures and sets its activity bit; closing (or the window going with the
// program) lets go of exactly what the opening locked, whatever the window's own release did
// to its list, and leaves another window's locks where they are; and the picture list seam:
// a window that keeps its list in place of the frame's is shown and stepped through that list.
#include "editing_window/editing_window_frame.h"

#include <gtest/gtest.h>

#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/button_panel.h"
#include "controls/editing_window_panels.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/test_support.h"

namespace korvo {
namespace {

// Two windows told apart by their activity bits and locks, as Adjust and Retouch are.
constexpr Editing_Window_Design Test_Design(std::string_view placement, std::int32_t active_bit,
                                            std::int32_t lock) {
  using Fit = Editing_Window_Design::Fit;
  return {placement, active_bit, lock, 0, "Edited", Fit::Keep_Each_Side, 0, ""};
}
constexpr Editing_Window_Design First_Design = Test_Design("Korvo-Frame-Test-First", 2, 0x200);
constexpr Editing_Window_Design Second_Design = Test_Design("Korvo-Frame-Test-Second", 8, 0x100);

// A window on the frame with no tools of its own. Given a list, it keeps its pictures there in
// place of the frame's own list, and its release lets go of that list as a window that owns
// what it holds does (Adjust frees its bitmaps and holds no entries after).
class Plain_Window final : public Editing_Window_Frame {
 public:
  Plain_Window(Korvo_Form_Interface& main_window, const Editing_Window_Design& design,
               Editing_Window_Keys* list = nullptr)
      : Editing_Window_Frame("Plain_Window", main_window, {}, design), list_(list) {
    if (list_ != nullptr) Use_Picture_List(*list_);
  }
  ~Plain_Window() override {
    if (Loaded()) Release_Window();
  }

  void Open(const std::vector<std::int32_t>& keys) { Open_Window(1, keys); }
  bool Close() { return Close_Open_Window(); }

 private:
  void create_controls() override {
    Tool_Column_Frame = add<platform::Frame>(*this, "Tool_Column_Frame");
    Place_At_Design_Pixels(*Tool_Column_Frame, {0, 0, 290, 434});
    Preview_Status_Label = add<platform::Label>(*Tool_Column_Frame, "Preview_Status_Label");
    Create_Tool_Bottom_Frame(*this, Bottom_Controls(Save_Undo_zanButtonPanel));
    Make_View({291, 0, 509, 535});
    Make_Film_Strip({291, 535, 509, 65});
    Make_Design_Size_Corner({0, 0, 1, 1}, {0, 0, 1, 1});
    Connect_Frame_Events();
  }
  void Lay_Out_On_Load() override { Set_Up_Picture_Strip(); }
  platform::Frame& Tool_Column() override { return *Tool_Column_Frame; }
  void Start_Function() override {
    Set_Window_Caption("Korvo Plain");
    Show_Current_Picture();
  }
  bool Confirm_Abandon_Edits() override { return true; }
  void Release_Window() override {
    View().Release_All_Pictures();
    if (list_ != nullptr) list_->Build({});
  }
  std::int32_t Help_Topic() const override { return 0; }

  Editing_Window_Keys* list_;
  platform::Ctl<platform::Frame> Tool_Column_Frame;
  platform::Ctl<zanButtonPanel> Save_Undo_zanButtonPanel;
};

// a.jpg, b.jpg and c.jpg, each of a size of its own, so the size measured names the picture.
std::vector<testing::Test_Picture> Three_Pictures() {
  return {{.name = "a.jpg", .width = 64, .height = 48},
          {.name = "b.jpg", .width = 48, .height = 64},
          {.name = "c.jpg", .width = 40, .height = 30}};
}

class EditingWindowFrame : public platform::test::FormsTest {
 protected:
  EditingWindowFrame() { Set_Design_Size(800, 600, 12); }

  // The lock bits above the low byte, which carries no locks.
  std::int32_t Locks_Of(std::int32_t index) const {
    return program.list.Picture_Records[static_cast<std::size_t>(index)].Picture_Lock & ~0xFF;
  }
  std::vector<std::int32_t> Locks() const { return {Locks_Of(1), Locks_Of(2), Locks_Of(3)}; }

  testing::Window_Test_Host program{env().temp_dir(), Three_Pictures()};
};

TEST_F(EditingWindowFrame, OpeningSetsTheActivityBitAndLocksEveryPictureOfTheWindow) {
  Plain_Window window(program.form, First_Design);
  window.Open({program.Key(1), program.Key(3)});
  EXPECT_EQ(program.list.Active_Form_Bits, 2);
  EXPECT_EQ(Locks(), (std::vector<std::int32_t>{0x200, 0, 0x200}));
  EXPECT_TRUE(program.form.Test_Picture_Key_Locked(program.Key(1)));
  EXPECT_FALSE(program.form.Test_Picture_Key_Locked(program.Key(2)));
  EXPECT_TRUE(window.Close());
  EXPECT_EQ(program.list.Active_Form_Bits, 0);
  EXPECT_EQ(Locks(), (std::vector<std::int32_t>{0, 0, 0}));
}

// Each window closes while the other stays open, so what the last closing clears for every
// window cannot hide a lock left behind. The window whose release empties its list lets go of
// its pictures all the same.
TEST_F(EditingWindowFrame, ClosingLetsGoOfWhatTheOpeningLockedWhileAnotherWindowStaysOpen) {
  for (const bool first_closes_first : {true, false}) {
    SCOPED_TRACE(first_closes_first ? "first closes first" : "second closes first");
    Editing_Window_Keys first_list;
    Plain_Window first(program.form, First_Design, &first_list);
    Plain_Window second(program.form, Second_Design);
    first.Open({program.Key(1), program.Key(2)});
    second.Open({program.Key(2), program.Key(3)});
    ASSERT_EQ(program.list.Active_Form_Bits, 2 | 8);
    ASSERT_EQ(Locks(), (std::vector<std::int32_t>{0x200, 0x300, 0x100}));

    ASSERT_TRUE(first_closes_first ? first.Close() : second.Close());
    if (first_closes_first) {
      EXPECT_EQ(first_list.Count(), 0) << "the window let go of its list";
      EXPECT_EQ(program.list.Active_Form_Bits, 8);
      EXPECT_EQ(Locks(), (std::vector<std::int32_t>{0, 0x100, 0x100}));
    } else {
      EXPECT_EQ(program.list.Active_Form_Bits, 2);
      EXPECT_EQ(Locks(), (std::vector<std::int32_t>{0x200, 0x200, 0}));
    }

    ASSERT_TRUE(first_closes_first ? second.Close() : first.Close());
    EXPECT_EQ(program.list.Active_Form_Bits, 0);
    EXPECT_EQ(Locks(), (std::vector<std::int32_t>{0, 0, 0}));
  }
}

TEST_F(EditingWindowFrame, AWindowThatGoesWithTheProgramWhileOpenLetsGoOfItsPictures) {
  Plain_Window staying(program.form, Second_Design);
  staying.Open({program.Key(3)});
  {
    Editing_Window_Keys list;
    auto going = std::make_unique<Plain_Window>(program.form, First_Design, &list);
    going->Open({program.Key(1), program.Key(2)});
    ASSERT_EQ(Locks(), (std::vector<std::int32_t>{0x200, 0x200, 0x100}));
    going.reset();
  }
  EXPECT_EQ(program.list.Active_Form_Bits, 8);
  EXPECT_EQ(Locks(), (std::vector<std::int32_t>{0, 0, 0x100}));
  EXPECT_TRUE(staying.Close());
}

// What the window shows: the key, its place in the caption and the size measured from the view.
struct Shown {
  std::int32_t key;
  std::string caption;
  std::int32_t width;
  std::int32_t height;
  bool operator==(const Shown&) const = default;
};
void PrintTo(const Shown& shown, std::ostream* out) {
  *out << shown.key << " \"" << shown.caption << "\" " << shown.width << " x " << shown.height;
}

TEST_F(EditingWindowFrame, AWindowsOwnListIsShownAndSteppedThroughWrappingRoundAtEitherEnd) {
  Editing_Window_Keys list;
  Plain_Window window(program.form, First_Design, &list);
  const auto shown = [&] {
    return Shown{window.Current_Key(), window.Caption(), window.Picture_Width(),
                 window.Picture_Height()};
  };
  const Shown a{program.Key(1), "Korvo Plain (1 of 3) - a.jpg", 64, 48};
  const Shown b{program.Key(2), "Korvo Plain (2 of 3) - b.jpg", 48, 64};
  const Shown c{program.Key(3), "Korvo Plain (3 of 3) - c.jpg", 40, 30};

  window.Open(program.Keys());
  EXPECT_EQ(list.Keys(), program.Keys()) << "the opening's list is the window's";
  EXPECT_EQ(shown(), a);
  EXPECT_EQ(window.FilmStrip_zanButtonPanel->ButtonState(program.Key(1)), 2);

  // Each step as the person takes it: the navigation panel's Previous (2) and Next (3), and
  // Page Up and Page Down.
  const auto previous = [&] { window.Navigate_ButtonPressed(2); };
  const auto next = [&] { window.Navigate_ButtonPressed(3); };
  const auto page_up = [&] { platform::test::key(window, platform::VK_PRIOR); };
  const auto page_down = [&] { platform::test::key(window, platform::VK_NEXT); };
  previous();
  EXPECT_EQ(shown(), c) << "before the first, the last";
  EXPECT_EQ(list.Current_Index(), 3);
  next();
  EXPECT_EQ(shown(), a) << "after the last, the first";
  page_down();
  EXPECT_EQ(shown(), b);
  EXPECT_EQ(window.FilmStrip_zanButtonPanel->ButtonState(program.Key(2)), 2);
  page_down();
  page_down();
  EXPECT_EQ(shown(), a);
  page_up();
  EXPECT_EQ(shown(), c);
  EXPECT_EQ(list.Current_Key(), program.Key(3));

  // A double click on a picture of the strip shows it.
  window.FilmStrip_zanButtonPanel->ButtonDblClicked.raise(1, 0, program.Key(2), program.Key(2));
  EXPECT_EQ(shown(), b);
  EXPECT_TRUE(window.Close());
}

// The person drags the shown picture, the second of three, to another place in the film strip:
// the caption names its new place at once, before any step, and the steps go on from there.
TEST_F(EditingWindowFrame, DraggingTheShownPictureInTheStripNamesItsNewPlaceInTheCaptionAtOnce) {
  struct Row {
    const char* where;
    std::int32_t onto;  // the picture dropped on, by its index in the list
    bool right_half;
    std::vector<std::int32_t> order;
    const char* caption;
    const char* after_next;
  };
  const Row rows[] = {
      {"after the last",
       3,
       true,
       {1, 3, 2},
       "Korvo Plain (3 of 3) - b.jpg",
       "Korvo Plain (1 of 3) - a.jpg"},
      {"before the first",
       1,
       false,
       {2, 1, 3},
       "Korvo Plain (1 of 3) - b.jpg",
       "Korvo Plain (2 of 3) - a.jpg"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where);
    Plain_Window window(program.form, First_Design);
    window.Open(program.Keys());
    window.Navigate_ButtonPressed(3);
    ASSERT_EQ(window.Caption(), "Korvo Plain (2 of 3) - b.jpg");
    zanButtonPanel& strip = *window.FilmStrip_zanButtonPanel;
    // Wide enough for all three thumbnails, so that a drop may go after the last.
    strip.set_Width(strip.Width() * 3);
    // A point a quarter of the button's width in from its left (or right) edge.
    const auto inside = [&](std::int32_t key, bool right_half) {
      std::int32_t left = -1, top = -1, right = -1, bottom = -1;
      strip.Get_Button_Rectangle(key, left, top, right, bottom);
      EXPECT_GE(left, 0) << "no button for " << key;
      const std::int32_t quarter = (right - left) / 4;
      return QPoint(right_half ? right - quarter : left + quarter, (top + bottom) / 2);
    };
    platform::test::drag(
        strip, {inside(program.Key(2), false), inside(program.Key(row.onto), row.right_half)},
        strip.Tooltip_Overlay());
    std::vector<std::int32_t> keys;
    for (const std::int32_t index : row.order) keys.push_back(program.Key(index));
    ASSERT_EQ(window.Keys(), keys) << "the strip took the drop";
    EXPECT_EQ(window.Caption(), row.caption);
    window.Navigate_ButtonPressed(3);
    EXPECT_EQ(window.Caption(), row.after_next);
    EXPECT_TRUE(window.Close());
  }
}

}  // namespace
}  // namespace korvo
