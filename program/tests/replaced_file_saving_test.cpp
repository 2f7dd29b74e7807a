// Each editing window saving over its picture through the real main window, offscreen, after
// another program renamed the window's file away and put another picture under its name: the
// window says so and asks before anything is written; No leaves both files as they are (and
// makes no snapshot), Yes writes the edited picture under the name. A later save over the
// same file asks only the window's usual question, and a file deleted meanwhile is written
// anew, since nothing is replaced; nor is a copy of the picture the program itself made and
// the record now names asked about. The window's file written again through a temporary file
// (a new file under the name) is still its own while it holds the same bytes: the usual
// question only; with other bytes it is another picture. So is the window's file rewritten in
// place by another program (the name keeps its file) with other bytes, of its size or not, and
// still once this program's own command has moved or renamed it (or its folder) after that.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/file_identity.h"
#include "platform/core/testing/scripted_prompts_gtest.h"
#include "platform/forms/testing/test_support.h"
#include "program/tests/replaced_file_fixture.h"

namespace korvo::testing {

const std::vector<ReplacedFileSaving::Carry>& ReplacedFileSaving::Carries() {
  using T = ReplacedFileSaving;
  static const std::vector<Carry> carries = {
      {"Move Selected",
       [](T& t, platform::test::ScriptedPrompts&, std::int32_t key, const std::string& path,
          const std::string& cell) {
         t.Select({t.list().Picture_Key_To_Index(key)});
         t.form().Files().Move_Selected_To_Folder(cell + "/");
         return cell + "/" + fs::path(path).filename().string();
       }},
      {"the drop with Shift",
       [](T& t, platform::test::ScriptedPrompts&, std::int32_t, const std::string& path,
          const std::string& cell) {
         t.form().f_zanExplorer->DragDrop.raise(cell, 1, {path});
         return cell + "/" + fs::path(path).filename().string();
       }},
      {"a rename of the picture",
       [](T& t, platform::test::ScriptedPrompts&, std::int32_t key, const std::string& path,
          const std::string& cell) {
         const std::string name = fs::path(cell).filename().string() + ".tif";
         t.form().Files().Rename_Pictures({key}, {name});
         return fs::path(path).parent_path().string() + "/" + name;
       }},
      {"its folder dragged with Shift",
       [](T& t, platform::test::ScriptedPrompts&, std::int32_t, const std::string& path,
          const std::string& cell) {
         const fs::path folder = fs::path(path).parent_path();
         t.form().f_zanExplorer->DirectoryDragDrop.raise(1, 1, folder.string(), cell, false);
         return cell + "/" + folder.filename().string() + "/" + fs::path(path).filename().string();
       }},
      {"its folder renamed",
       [](T& t, platform::test::ScriptedPrompts& boxes, std::int32_t, const std::string& path,
          const std::string& cell) {
         const fs::path folder = fs::path(path).parent_path();
         const std::string renamed = "renamed-" + fs::path(cell).filename().string();
         boxes.expect_inputbox("Rename folder", renamed);
         t.form().f_zanExplorer->Rename.raise(folder.string());
         return folder.parent_path().string() + "/" + renamed + "/" +
                fs::path(path).filename().string();
       }},
  };
  return carries;
}

}  // namespace korvo::testing

namespace korvo {
namespace {

namespace fs = std::filesystem;
using testing::File_Bytes;
using testing::Original_Question;
using testing::Replaced_Question;
using testing::ReplacedFileSaving;

TEST_F(ReplacedFileSaving, EveryEditingWindowAsksBeforeReplacingAnotherPictureUnderItsName) {
  for (const Window& window : Windows()) {
    SCOPED_TRACE(window.what);
    window.open(*this);
    const std::string opened = File_Bytes(A());
    const std::string other = File_Bytes(Folder() + "b.tif");

    // Written again with the same bytes: the window's own file still, which Yes writes over.
    Rewrite_Through_Temporary(opened);
    script().expect_msgbox(Original_Question, platform::vbNo);
    window.save_over(*this);
    EXPECT_TRUE(File_Bytes(A()) == opened) << "No wrote the picture";
    // With other bytes: another picture, and nothing is written without the person's Yes.
    Rewrite_Through_Temporary(other);
    script().expect_msgbox(Replaced_Question, platform::vbNo);
    window.save_over(*this);
    EXPECT_TRUE(File_Bytes(A()) == other) << "the other picture was replaced";
    // The same bytes as opened once more, after the other ones.
    Rewrite_Through_Temporary(opened);
    const auto rewritten = platform::File_Key_Of(A());
    script().expect_msgbox(Original_Question, platform::vbYes);
    window.save_over(*this);
    // The window's own save writes through a new file too (and may write the same bytes).
    EXPECT_NE(platform::File_Key_Of(A()), rewritten) << "Yes wrote nothing";
    EXPECT_EQ(script().unmet(), std::vector<std::string>{});
    Rewrite_Through_Temporary(opened);

    // Another program renames the window's file away and puts b.tif under its name.
    fs::rename(A(), Away());
    fs::rename(Folder() + "b.tif", A());

    // No, to either save: both files stay as they are, and no snapshot is made.
    script().expect_msgbox(Replaced_Question, platform::vbNo);
    window.snapshot(*this);
    script().expect_msgbox(Replaced_Question, platform::vbNo);
    window.save_over(*this);
    EXPECT_TRUE(File_Bytes(A()) == other) << "the other picture was replaced";
    EXPECT_TRUE(File_Bytes(Away()) == opened) << "the window's own file changed";
    EXPECT_TRUE(testing::Snapshots_In(Folder(), "a", ".tif").empty()) << "a snapshot was made";

    // Yes writes the edited picture under the name, once asked, and the file renamed away
    // stays.
    script().expect_msgbox(Replaced_Question, platform::vbYes);
    window.save_over(*this);
    EXPECT_TRUE(File_Bytes(A()) != other) << "Yes wrote nothing";
    EXPECT_TRUE(File_Bytes(Away()) == opened);
    // The written file is the window's own now: its next save asks only its usual question.
    script().expect_msgbox(Original_Question, platform::vbYes);
    window.save_over(*this);
    // A file deleted meanwhile is written anew: nothing is replaced.
    fs::remove(A());
    script().expect_msgbox(Original_Question, platform::vbYes);
    window.save_over(*this);
    EXPECT_TRUE(fs::is_regular_file(A())) << "a deleted file is written anew";
    EXPECT_TRUE(File_Bytes(Away()) == opened);
    EXPECT_EQ(script().unmet(), std::vector<std::string>{});

    window.close(*this);
    // The next window starts from a.tif and b.tif again.
    fs::remove(A());
    fs::rename(Away(), A());
    testing::Write_Picture(Folder() + "b.tif", 56, 40, Image_Type_TIFF, "", "");
  }
}

// a.tif rewritten in place while the window holds it: other bytes, whatever their size, bring
// the replaced-file question before either save, and No writes nothing (no snapshot either);
// the very bytes again bring only the window's usual question. Yes writes the edited picture,
// and that file is the one noted: the next save asks the usual question, and a later rewrite
// in place is caught again.
TEST_F(ReplacedFileSaving, EveryEditingWindowAsksBeforeWritingOverBytesRewrittenInPlace) {
  struct Rewrite {
    const char* what;
    std::string (*bytes)(const std::string& opened, const std::string& other);
    bool replaced;
  };
  const Rewrite rewrites[] = {
      {"other bytes of the same size",
       [](const std::string& opened, const std::string&) {
         std::string changed = opened;
         changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 0x5A);
         return changed;
       },
       true},
      {"more bytes",
       [](const std::string& opened, const std::string& other) { return opened + other; }, true},
      {"fewer bytes (another picture)",
       [](const std::string&, const std::string& other) { return other; }, true},
      {"the very bytes opened",
       [](const std::string& opened, const std::string&) { return opened; }, false},
  };
  for (const Window& window : Windows()) {
    SCOPED_TRACE(window.what);
    window.open(*this);
    const std::string opened = File_Bytes(A());
    const std::string other = File_Bytes(Folder() + "b.tif");
    ASSERT_LT(other.size(), opened.size());
    for (const Rewrite& rewrite : rewrites) {
      SCOPED_TRACE(rewrite.what);
      const std::string written = rewrite.bytes(opened, other);
      Rewrite_In_Place(written);
      if (rewrite.replaced) {
        script().expect_msgbox(Replaced_Question, platform::vbNo);
        window.snapshot(*this);
        EXPECT_TRUE(testing::Snapshots_In(Folder(), "a", ".tif").empty()) << "a snapshot was made";
      }
      script().expect_msgbox(rewrite.replaced ? Replaced_Question : Original_Question,
                             platform::vbNo);
      window.save_over(*this);
      EXPECT_TRUE(File_Bytes(A()) == written) << "No wrote over the other program's bytes";
      EXPECT_EQ(script().unmet(), std::vector<std::string>{});
    }

    Rewrite_In_Place(rewrites[0].bytes(opened, other));
    script().expect_msgbox(Replaced_Question, platform::vbYes);
    window.save_over(*this);
    const std::string saved = File_Bytes(A());
    EXPECT_TRUE(saved != rewrites[0].bytes(opened, other)) << "Yes wrote nothing";
    script().expect_msgbox(Original_Question, platform::vbNo);
    window.save_over(*this);
    // Other bytes than the save wrote (which may be the very bytes opened).
    const std::string changed = rewrites[0].bytes(saved, other);
    Rewrite_In_Place(changed);
    script().expect_msgbox(Replaced_Question, platform::vbNo);
    window.save_over(*this);
    EXPECT_TRUE(File_Bytes(A()) == changed) << "No wrote over the other program's bytes";
    EXPECT_EQ(script().unmet(), std::vector<std::string>{});

    // a.tif holds the bytes opened again, for the next window.
    Rewrite_In_Place(opened);
    window.close(*this);
  }
}

// A held picture that another program rewrote in place with other bytes of its size, and that
// this program's own command then moved or renamed: the picture itself (Move Selected, the drop
// with Shift, a rename of the picture) or the folder it lies in (dragged with Shift, renamed).
// The move is no proof that the file is still the one opened: the save at the new name asks
// the replaced-file question, and No writes nothing. Moved without a rewrite, it is the
// window's own file at its new name: the usual question only.
TEST_F(ReplacedFileSaving, EveryEditingWindowAsksBeforeWritingOverBytesRewrittenInPlaceThenMoved) {
  const std::int32_t key = Key(1);
  int cells = 0;
  for (const Window& window : Windows()) {
    SCOPED_TRACE(window.what);
    window.open(*this);
    for (const Carry& carry : Carries()) {
      SCOPED_TRACE(carry.what);
      for (const bool rewritten : {true, false}) {
        SCOPED_TRACE(rewritten ? "rewritten in place first" : "not rewritten");
        // The cell's boxes: one it did not expect fails it alone, answered by its default.
        platform::test::ScopedScriptedPrompts boxes;
        const std::int32_t index = list().Picture_Key_To_Index(key);
        const std::string path = Record(index).Full_Path();
        std::string written = File_Bytes(path);
        if (rewritten) {
          written[written.size() / 2] = static_cast<char>(written[written.size() / 2] ^ 0x5A);
          Rewrite_In_Place(written, path);
        }
        const std::string cell = env().temp_dir() + "/carried" + std::to_string(++cells);
        fs::create_directories(cell);
        const std::string moved = carry.run(*this, boxes, key, path, cell);
        ASSERT_EQ(Record(list().Picture_Key_To_Index(key)).Full_Path(), moved);
        ASSERT_TRUE(File_Bytes(moved) == written) << "the command did not carry the picture";
        boxes.expect_msgbox(rewritten ? Replaced_Question : Original_Question, platform::vbNo);
        window.save_over(*this);
        EXPECT_TRUE(File_Bytes(moved) == written) << "No wrote over the file";
        if (!rewritten) continue;
        // Yes writes the edited picture, the window's own file from then on.
        boxes.expect_msgbox(Replaced_Question, platform::vbYes);
        window.save_over(*this);
        EXPECT_TRUE(File_Bytes(moved) != written) << "Yes wrote nothing";
      }
    }
    window.close(*this);
  }
}

// After the window's own save over its picture, another program changes only the file's mode,
// adds a hard link to it or sets its times: the file still holds the bytes the save wrote, so
// the next save asks only the usual question.
TEST_F(ReplacedFileSaving, AfterItsOwnSaveAChangeOfModeLinksOrTimesIsNoReplacement) {
  struct Change {
    const char* what;
    void (*act)(const std::string& path);
  };
  const Change changes[] = {
      {"its mode changed", [](const std::string& path) { fs::permissions(path, fs::perms(0640)); }},
      {"a hard link added",
       [](const std::string& path) {
         fs::create_hard_link(path, fs::path(path).replace_extension(".link"));
         fs::remove(fs::path(path).replace_extension(".link"));
       }},
      {"its times set",
       [](const std::string& path) {
         fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
       }},
  };
  for (const Window& window : Windows()) {
    SCOPED_TRACE(window.what);
    window.open(*this);
    for (const Change& change : changes) {
      SCOPED_TRACE(change.what);
      script().expect_msgbox(Original_Question, platform::vbYes);
      window.save_over(*this);
      change.act(A());
      script().expect_msgbox(Original_Question, platform::vbNo);
      window.save_over(*this);
      EXPECT_EQ(script().unmet(), std::vector<std::string>{});
    }
    window.close(*this);
  }
}

// The program's own Copy/Rename of the held picture leaves the record naming the copy: that is
// the file the window goes on with, and its save over it asks only the usual question.
TEST_F(ReplacedFileSaving, AHeldPictureCopiedByTheProgramIsSavedWithoutTheQuestion) {
  const Window& retouch = Windows()[0];
  retouch.open(*this);
  const std::string opened = File_Bytes(A());
  const std::string copies = Folder() + "copies/";
  fs::create_directories(copies);
  form().Files().Copy_Rename_Pictures({Key(1)}, {"c.tif"}, copies);
  ASSERT_EQ(Record(1).Full_Path(), copies + "c.tif");
  script().expect_msgbox(Original_Question, platform::vbYes);
  retouch.save_over(*this);
  EXPECT_EQ(script().unmet(), std::vector<std::string>{});
  EXPECT_TRUE(File_Bytes(A()) == opened) << "the file copied from changed";
  retouch.close(*this);
}

// The program's own move of the held picture leaves the window on its file under the new name,
// so another program's swap of the file there is caught as it is under the old name.
TEST_F(ReplacedFileSaving, AHeldPictureMovedByTheProgramIsStillJudgedByItsFile) {
  const Window& retouch = Windows()[0];
  retouch.open(*this);
  const std::string moved = Folder() + "moved/";
  fs::create_directories(moved);
  Select({1});
  form().Files().Move_Selected_To_Folder(moved);
  ASSERT_EQ(Record(1).Full_Path(), moved + "a.tif");
  const std::string opened = File_Bytes(moved + "a.tif");
  fs::rename(moved + "a.tif", moved + "a-away.tif");
  fs::rename(Folder() + "b.tif", moved + "a.tif");
  const std::string other = File_Bytes(moved + "a.tif");
  script().expect_msgbox(Replaced_Question, platform::vbNo);
  retouch.save_over(*this);
  EXPECT_EQ(script().unmet(), std::vector<std::string>{});
  EXPECT_TRUE(File_Bytes(moved + "a.tif") == other) << "the other picture was replaced";
  EXPECT_TRUE(File_Bytes(moved + "a-away.tif") == opened);
  retouch.close(*this);
}

}  // namespace
}  // namespace korvo
