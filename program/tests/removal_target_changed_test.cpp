// The main window's removals while another program changes what they would take under their
// question: Delete Selected (its delete question), Move Selected's source (the overwrite
// question at the target) and Delete Folder (the trash's question). Retouch holds b.tif. A
// picture a window holds, moved onto the name the removal takes or into the folder it takes, is
// refused with the locked message and stays where the other program put it, out of the trash;
// a free picture moved there is taken as the person asked, its bytes kept (in the trash, or at
// the move's target); nothing changed takes the usual way.
#include <cctype>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/file_operations.h"
#include "main_window/testing/change_during_box.h"
#include "platform/core/event_turns.h"
#include "platform/core/file_identity.h"
#include "platform/core/testing/scripted_prompts_gtest.h"
#include "program/tests/replaced_file_fixture.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace testing;

constexpr std::int32_t Answer_Yes = 1, Answer_Delete = 5;
constexpr const char* Trash_Question = "to the Trash?";

// Answers the main window's own file questions (the overwrite and the delete question) with
// answer, running change while the first one is open, as another program would.
class Changing_Questions final : public File_Questions {
 public:
  Changing_Questions(std::int32_t answer, std::function<void()> change)
      : answer_(answer), change_(std::move(change)) {}
  std::int32_t Overwrite(std::string_view, std::string_view prompt) override {
    return Answer(prompt);
  }
  std::int32_t Delete_Confirm(std::string_view, std::string_view prompt) override {
    return Answer(prompt);
  }
  std::vector<std::string> asked;

 private:
  std::int32_t Answer(std::string_view prompt) {
    platform::Note_Event_Turn();  // the form's loop
    asked.emplace_back(prompt);
    if (change_) std::exchange(change_, {})();
    return answer_;
  }
  std::int32_t answer_;
  std::function<void()> change_;
};

class Removal_Cells : public ReplacedFileSaving,
                      public ::testing::WithParamInterface<std::pair<int, int>> {
 public:
  Removal_Cells() {
    for (const std::string& folder : {Folder() + "free", Sub(), Out()}) fs::create_directories(folder);
    Write_Picture(C(), 40, 30, Image_Type_TIFF, "", "");
    Write_Picture(Sub() + "/x.tif", 36, 28, Image_Type_TIFF, "", "");
    Write_Picture(Out() + "a.tif", 32, 24, Image_Type_TIFF, "", "");
    Select({2});
    Menu("Retouch_Menu_Item", 103);
  }
  ~Removal_Cells() override {
    form().Files().Set_Questions(nullptr);
    if (commands_.Windows().Retouch != nullptr) EXPECT_TRUE(Retouch().Close_Window());
  }

 protected:
  std::string B() { return Folder() + "b.tif"; }
  std::string C() { return Folder() + "free/c.tif"; }
  std::string Sub() { return Folder() + "sub"; }
  std::string Out() { return Folder() + "out/"; }
  std::string Trash() { return std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files"; }

  // A removal: the entry it takes, and how it runs with its question answered Yes, running
  // change while that question is open.
 public:
  struct Removal {
    const char* what;
    const char* box;  // its question when a message box asks it, else nullptr
    std::function<std::string(Removal_Cells&)> name;
    std::function<void(Removal_Cells&, std::function<void()> change)> run;
  };
  static std::vector<Removal> Removals() {
    using T = Removal_Cells;
    return {
        {"Delete Selected", nullptr, [](T& t) { return t.A(); },
         [](T& t, std::function<void()> change) {
           Changing_Questions questions(Answer_Delete, std::move(change));
           t.form().Files().Set_Questions(&questions);
           t.Select({1});
           t.form().Files().Delete_Selected_Pictures();
           t.form().Files().Set_Questions(nullptr);
           EXPECT_EQ(questions.asked.size(), 1u);
         }},
        {"Move Selected, its source", nullptr, [](T& t) { return t.A(); },
         [](T& t, std::function<void()> change) {
           Changing_Questions questions(Answer_Yes, std::move(change));
           t.form().Files().Set_Questions(&questions);
           t.Select({1});
           t.form().Files().Move_Selected_To_Folder(t.Out());
           t.form().Files().Set_Questions(nullptr);
           EXPECT_EQ(questions.asked.size(), 1u);
         }},
        {"Delete Folder", Trash_Question, [](T& t) { return t.Sub(); },
         [](T& t, std::function<void()> change) {
           Change_During_Box box(Trash_Question, std::move(change), platform::forms_prompter());
           t.commands_.Delete_Folder(t.Sub());
           EXPECT_TRUE(box.changed()) << "the question was not asked";
         }},
    };
  }

  // Another program's change while the question is open: what it moves where. into_folder
  // changes apply to Delete Folder only.
  struct Change {
    const char* what;
    bool held;         // it moves the picture Retouch holds
    bool into_folder;  // into the folder removed, rather than onto the name
  };
  static std::vector<Change> Changes() {
    return {{"a held picture moved onto the name", true, false},
            {"a held picture moved into the folder", true, true},
            {"a free picture moved onto the name", false, false},
            {"a free picture moved into the folder", false, true},
            {"no change", false, false}};
  }

  void Run_Cell(const Removal& removal, const Change& change) {
    SCOPED_TRACE(std::string(removal.what) + ", " + change.what);
    const std::string name = removal.name(*this);
    const bool none = std::string(change.what) == "no change";
    const std::string moved = change.held ? B() : C();
    const std::string moved_to = change.into_folder ? name + "/moved.tif" : name;
    const std::string moved_bytes = File_Bytes(moved);
    const auto moved_file = platform::File_Key_Of(moved);
    const std::string aside = Folder() + "aside";

    platform::test::ScopedScriptedPrompts boxes;
    if (removal.box != nullptr) boxes.expect_msgbox(removal.box, platform::vbYes);
    if (change.held) boxes.expect_msgbox(Locked_Message, platform::vbOK);
    if (change.held && std::string(removal.what).starts_with("Move")) {
      boxes.expect_msgbox("unable to move 1", platform::vbNo);
    }
    removal.run(*this, [&] {
      if (none) return;
      if (!change.into_folder) fs::rename(name, aside);
      fs::rename(moved, moved_to);
    });

    if (change.held) {
      // Refused: the held picture stays where the other program put it, whole.
      EXPECT_EQ(platform::File_Key_Of(moved_to), moved_file) << "the held picture was taken";
      EXPECT_EQ(File_Bytes(moved_to), moved_bytes);
      EXPECT_TRUE(list().Test_Picture_Locked(2));
    } else {
      // Taken as asked: nothing is left at the name, and what the other program put there
      // lies in the trash or at the move's target.
      EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << "the removal was not made";
      if (!none) {
        const std::multiset<std::string> kept =
            Bytes_Under(std::string(removal.what).starts_with("Move") ? Out() : Trash());
        EXPECT_EQ(kept.count(moved_bytes), 1u) << "the free picture's bytes are lost";
      }
    }
  }
};

// The cells: each removal with each change it can meet (a change into the folder only where a
// folder is removed), each on a ground of its own.
std::vector<std::pair<int, int>> Cells() {
  std::vector<std::pair<int, int>> cells;
  const auto removals = Removal_Cells::Removals();
  const auto changes = Removal_Cells::Changes();
  for (int r = 0; r < static_cast<int>(removals.size()); ++r) {
    for (int c = 0; c < static_cast<int>(changes.size()); ++c) {
      if (!changes[c].into_folder || std::string(removals[r].what) == "Delete Folder") {
        cells.emplace_back(r, c);
      }
    }
  }
  return cells;
}

TEST_P(Removal_Cells, AHeldPictureMovedUnderTheQuestionStaysAndAFreeOneIsKept) {
  Run_Cell(Removals()[GetParam().first], Changes()[GetParam().second]);
}

INSTANTIATE_TEST_SUITE_P(RemovalTargetChanged, Removal_Cells, ::testing::ValuesIn(Cells()),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                           std::string name = std::string(Removal_Cells::Removals()[info.param.first].what) +
                                              "_" + Removal_Cells::Changes()[info.param.second].what;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace korvo
