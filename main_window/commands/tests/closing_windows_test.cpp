// Closing the program while editing windows are open: the main window asks its own questions,
// then asks each registered modeless window to close, in a fixed order, and the first that
// refuses keeps the program open.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/commands/korvo_commands.h"
#include "main_window/testing/korvo_start.h"

namespace korvo {
namespace {

// A window that answers the close as it is told and notes each time it is asked.
class Scripted_Window final : public Zoom_View_Window,
                              public Adjust_Window,
                              public Retouch_Window,
                              public Wand_Window,
                              public Print_Preview_Window {
 public:
  // The log is shared by reference among the windows of a test, so its order is the order in which
  // they were asked. It must outlive them.
  Scripted_Window(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  bool agrees = true;

  // The name is noted before the answer is given, so a window that refuses appears in the log too.
  bool Close_Window() override {
    log_.push_back(name_);
    return agrees;
  }
  // The remaining overrides are empty and exist only so that one class can stand in any of the
  // five window slots.
  void Zoom_View_Dialog(const Picture_Keys&) override {}
  void Picture_Analysis_Dialog(const Picture_Keys&) override {}
  void Text_Dialog(const Picture_Keys&) override {}
  void Picture_Rotate_Dialog(const Picture_Keys&) override {}
  void Picture_Perspective_Correct_Dialog(const Picture_Keys&) override {}
  void Picture_Color_Correct_Dialog(const Picture_Keys&) override {}
  void Picture_Color_Pick_Dialog(const Picture_Keys&) override {}
  void Adjust_Dialog(std::int32_t, const Picture_Keys&) override {}
  void Retouch_Dialog(std::int32_t, const Picture_Keys&) override {}
  void Wand_Dialog(std::int32_t, const Picture_Keys&) override {}
  void Preview_Print_Dialog(const Picture_Keys&) override {}
  void Append_Picture_Keys(const Picture_Keys&, std::int32_t) override {}
  void Print_Album_Dialog(const std::string&) override {}
  void Set_Focus() override {}

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class ClosingWindows : public testing::KorvoTest {
 protected:
  ClosingWindows() {
    program_ = std::make_unique<Korvo_Program>();
    // EXPECT rather than ASSERT, because a constructor cannot hold the return that ASSERT makes on
    // failure.
    EXPECT_TRUE(program_->Start("", &commands_)) << program_->Error();
  }
  // commands_ is destroyed before the base class and the program it holds, so the main window must
  // let go of it here or it would keep a pointer to a dead object.
  ~ClosingWindows() override {
    if (program_ && program_->Main_Window() != nullptr) {
      program_->Main_Window()->Set_Commands(nullptr);
    }
  }

  std::vector<std::string> asked;
  Korvo_Commands commands_;
};

TEST_F(ClosingWindows, ARefusingWindowKeepsTheProgramOpenAndNothingAfterItIsAsked) {
  const testing::Picture_Folder pictures = testing::Make_Picture_Folder(env().temp_dir());
  // The message comes up during Pick_Folder, so its answer has to be scripted beforehand. The
  // folder's unreadable file is left out, which leaves the four pictures counted below.
  script().expect_msgbox("unable to read 1", platform::vbNo);
  Pick_Folder(pictures.folder);
  ASSERT_EQ(form().List().Picture_Count, 4);
  Scripted_Window adjust("Adjust", asked), wand("Wand", asked);
  // Adjust is asked before Wand, so its refusal must show as a log without Wand. If Wand refused
  // instead, both names would appear and the early stop would go untested.
  adjust.agrees = false;
  commands_.Windows().Adjust = &adjust;
  commands_.Windows().Wand = &wand;

  EXPECT_FALSE(Close());
  EXPECT_EQ(asked, (std::vector<std::string>{"Adjust"}));
  EXPECT_TRUE(form().Loaded());
  EXPECT_EQ(form().List().Picture_Count, 4) << "the pictures stay";
  EXPECT_EQ(Stored("Korvo"), "") << "the window's state is not saved";

  adjust.agrees = true;
  // The log is cleared so that the second close is judged alone; otherwise the first Adjust would
  // still stand in front of the two names expected.
  asked.clear();
  EXPECT_TRUE(Close());
  EXPECT_EQ(asked, (std::vector<std::string>{"Adjust", "Wand"})) << "each asked once";
  EXPECT_FALSE(form().Loaded());
  EXPECT_NE(Stored("Korvo"), "") << "the close went on";
}

// All five windows agree here, so the log shows the complete order. Registering them in reverse
// tells the fixed order apart from the order of registration.
TEST_F(ClosingWindows, WindowsAreAskedAfterTheMainWindowsOwnQuestionsInAFixedOrder) {
  Scripted_Window zoom("Zoom View", asked), adjust("Adjust", asked), retouch("Retouch", asked),
      wand("Wand", asked), print("Print preview", asked);
  // Registered out of order; asked in the order of the windows.
  commands_.Windows().Print_Preview = &print;
  commands_.Windows().Wand = &wand;
  commands_.Windows().Retouch = &retouch;
  commands_.Windows().Adjust = &adjust;
  commands_.Windows().Zoom_View = &zoom;

  // The busy state is tried first, with the windows already registered, so an empty log proves
  // that none was reached. As that attempt adds nothing, the list after the second close needs no
  // clearing.
  form().Set_Busy(true);
  EXPECT_FALSE(Close());
  EXPECT_TRUE(asked.empty()) << "a busy main window refuses before any window is asked";
  form().Set_Busy(false);
  EXPECT_TRUE(Close());
  EXPECT_EQ(asked,
            (std::vector<std::string>{"Zoom View", "Adjust", "Retouch", "Wand", "Print preview"}));
}

}  // namespace
}  // namespace korvo
