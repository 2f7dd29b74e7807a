// The Options menu's snapshots over real files with the platform's fake clock: which files a
// load picks, the names and contents a save writes, what a restore swaps and renames, and the
// loop guard while the loops let messages through.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/saving/snapshot_commands.h"
#include "main_window/saving/testing/saving_fixture.h"
#include "main_window/testing/held_reaches.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/core/clock.h"
#include "platform/core/testing/fake_clock.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace korvo::testing;

// 1 January 2000, midnight, as the snapshot stamp reads it.
constexpr const char* Stamp = "20000101-000000";

// Tests that need the stamp in a file name call Fake_Clock before the command; the others run on
// the real clock. Those that watch or steer the progress message build their own Snapshot_Commands
// in place of Commands().
class Snapshots : public SavingTest {
 protected:
  // The height is fixed at 120 and the width varies, so a test can tell by 160, 80 or 40 which
  // picture a file or record holds.
  std::string Write(const std::string& name, std::int32_t width = 160,
                    const std::string& script = "") {
    const std::string path = Folder() + name;
    Write_Picture(path, width, 120, Image_Type_JPEG, "Beach", script);
    return path;
  }
  Snapshot_Commands& Commands() { return saving_->Snapshots(); }
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    // Records are numbered from 1, while the returned names start at 0: the name of record 6 is at
    // position 5.
    for (std::int32_t i = 1; i <= list().Picture_Count; ++i) {
      names.push_back(Record(i).Picture_File_Name);
    }
    return names;
  }
  // Declared before scoped_ so that it is destroyed after it; the scoped clock refers to this
  // object for as long as it lives.
  platform::FakeClock clock_;
  std::unique_ptr<platform::ScopedClock> scoped_;
  // From here to the end of the test the time stands still, so two saves in a row get the same
  // stamp.
  void Fake_Clock() { scoped_ = std::make_unique<platform::ScopedClock>(clock_); }
};

TEST_F(Snapshots, LoadingFromASnapshotPicksEverySnapshotOfItsPictureAndThePicture) {
  Write("a.jpg");
  Write("~a-20240101-101010.jpg");
  Write("~a-20240102-101010.jpg");
  // Neither this file nor the next may be picked: this one belongs to a picture named ab, and
  // ~a-2024.jpg lacks a full date and time.
  Write("~ab-20240102-101010.jpg");
  Write("~a-2024.jpg");
  Start_And_Pick(5);
  const std::int32_t selected = Index_Of(Folder() + "~a-20240101-101010.jpg");
  list().Set_Index_Selected(selected, true);
  EXPECT_TRUE(Commands().Load_Snapshots_Of_Selected());
  const std::vector<std::string> all = Listed();
  // The first five entries are those picked at the start, so what follows was added by the load.
  // Files already listed are added again as further entries, which is why a.jpg and the chosen
  // snapshot appear here.
  std::vector<std::string> added(all.begin() + 5, all.end());
  // Sorted because the test makes no demand on the order of loading; the tilde sorts after the
  // letters, which puts a.jpg first.
  std::sort(added.begin(), added.end());
  EXPECT_EQ(added, (std::vector<std::string>{"a.jpg", "~a-20240101-101010.jpg",
                                             "~a-20240102-101010.jpg"}));
  for (std::int32_t i = 6; i <= list().Picture_Count; ++i) {
    EXPECT_FALSE(form().Interface().Test_Picture_Selected(i)) << "added unselected";
  }
}

TEST_F(Snapshots, SavingTwiceInASecondTargetsOneNameAndAsksOnlyWhenItIsReadOnly) {
  const std::string a = Write("a.jpg");
  Start_And_Pick(1);
  Fake_Clock();
  Select({1});
  const std::string snap = Folder() + "~a-" + Stamp + ".jpg";
  Commands().Save_Selected_As_Snapshots();
  ASSERT_TRUE(fs::exists(snap));
  EXPECT_EQ(Jpeg_Picture_Data(snap), Jpeg_Picture_Data(a))
      << "an unturned snapshot holds the picture's own compressed picture";
  Commands().Save_Selected_As_Snapshots();  // no question: the file is writable
  // All three write bits are removed, which is what makes the next save ask. The answer No has to
  // leave the file's bytes as they are.
  fs::permissions(snap, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::string before = File_Bytes(snap);
  script().expect_msgbox("is Read-only", platform::vbNo);
  Commands().Save_Selected_As_Snapshots();
  EXPECT_EQ(File_Bytes(snap), before);
  EXPECT_EQ(list().Picture_Count, 1) << "the list does not change";
}

TEST_F(Snapshots, ASnapshotOfATurnedPictureHoldsTurnedPixelsAndItems) {
  const std::string a = Write("a.jpg", 160, "Crop(10,20,30,40);" + Pier_Text());
  Start_And_Pick(1);
  form().Interface().Rotate_Picture(Key(1), 90);
  Fake_Clock();
  Select({1});
  Commands().Save_Selected_As_Snapshots();
  const std::string snap = Folder() + "~a-" + Stamp + ".jpg";
  std::int32_t w = 0, h = 0, bits = 0, x = 0, y = 0;
  Get_File_Size_In_Pixels(snap, Image_Type_JPEG, w, h, bits, x, y);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(120, 160));
  Script_Item_List items;
  std::int32_t count = 0;
  Split_Script_Items(Get_File_Script_Text(snap, Image_Type_JPEG), items, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(items[1].Text, "Crop(20,30,40,10)");
  // A turn by 90 takes a point (x, y) of the 160 x 120 picture to (y, 160 - x) in the 120 x 160
  // one, so (20, 60) here corresponds to (100, 20) before the turn.
  const auto anchor = Anchor_On(items[2].Text, 120, 160);
  EXPECT_NEAR(anchor.first, 20, 0.05);
  EXPECT_NEAR(anchor.second, 60, 0.05);
  EXPECT_EQ(Record(1).Picture_Rotate, 90) << "the record keeps its turn";
}

TEST_F(Snapshots, RestoreSwapsTheContentsAndKeepsTheFormerPictureAsASnapshot) {
  const std::string a = Write("a.jpg", 160);
  const std::string snapshot = Write("~a-20240101-101010.jpg", 80);
  const std::string a_bytes = File_Bytes(a);
  const std::string snapshot_bytes = File_Bytes(snapshot);
  Start_And_Pick(2);
  Fake_Clock();
  const std::int32_t a_index = Index_Of(a);
  // The key is taken before the restore because the record's path changes. The key stays with the
  // former picture, which is how it is found under its new name.
  const std::int32_t a_key = Key(a_index);
  list().Set_Index_Selected(Index_Of(snapshot), true);
  Commands().Restore_From_Selected_Snapshot();
  const std::string keep = Folder() + "~a-" + Stamp + ".jpg";
  EXPECT_EQ(File_Bytes(a), snapshot_bytes);
  EXPECT_EQ(File_Bytes(keep), a_bytes);
  EXPECT_EQ(File_Bytes(snapshot), snapshot_bytes);
  EXPECT_EQ(form().Interface().Return_Picture_Path(a_key), keep);
  EXPECT_EQ(list().Find_Index_By_Path(keep, 1), a_index) << "found under its new name";
  ASSERT_EQ(list().Picture_Count, 3);
  // The restored picture gets a record of its own at the end of the list, under the old path. Its
  // width of 80 shows that it was read from the snapshot's contents and not from the former 160
  // pixel picture.
  EXPECT_EQ(Record(3).Full_Path(), a);
  EXPECT_EQ(Record(3).Picture_Horz_Pixels, 80);
}

TEST_F(Snapshots, RestoreOfAPictureThatIsNoSnapshotOrWhoseNameIsTakenDoesNothing) {
  const std::string a = Write("a.jpg");
  const std::string snapshot = Write("~a-20240101-101010.jpg", 80);
  Start_And_Pick(2);
  const auto names = Names_In(Folder());
  list().Set_Index_Selected(Index_Of(a), true);
  Commands().Restore_From_Selected_Snapshot();
  EXPECT_EQ(Names_In(Folder()), names);
  EXPECT_EQ(list().Picture_Count, 2);
  // A snapshot made in this very second holds the name the former picture would take.
  Fake_Clock();
  // Written to disk but never picked, so the restore has to notice the file itself and not an
  // entry in the list. Going on would lose this snapshot.
  Write(std::string("~a-") + Stamp + ".jpg", 40);
  const std::string a_bytes = File_Bytes(a);
  Menu("Select_Menu_Item", 101);
  list().Set_Index_Selected(Index_Of(snapshot), true);
  Commands().Restore_From_Selected_Snapshot();
  EXPECT_EQ(File_Bytes(a), a_bytes);
  EXPECT_EQ(list().Picture_Count, 2);
}

// A snapshot never lands on, and a restore never renames, the file of a picture a window
// holds: the window would save its own picture over it. Free files go as before.
TEST_F(Snapshots, NoSnapshotWritesOverAndNoRestoreMovesAFileAWindowHolds) {
  const std::string a = Write("a.jpg", 160);
  const std::string snapshot = Write("~a-20240101-101010.jpg", 80);
  const std::string stamped = Write(std::string("~a-") + Stamp + ".jpg", 40);
  Start_And_Pick(3);
  Fake_Clock();
  Owned edited{Make_Picture(200, 100, 3)};
  const std::array<std::int32_t, 1> no_clearing{0};
  struct Row {
    const char* what;
    std::string victim;
    std::function<bool()> run;  // the save's answer; true for the commands, which give none
    bool answers = false;       // run gives the save's answer
  };
  const Row rows[] = {
      {"snapshots of the selected", stamped,
       [&] {
         Select({Index_Of(a)});
         Commands().Save_Selected_As_Snapshots();
         return true;
       }},
      {"an editing window's snapshot before its save", stamped,
       [&] {
         return form().Interface().Save_Picture(2, Key(Index_Of(a)), edited.handle, "",
                                                no_clearing);
       },
       true},
      {"a restore of the held picture", a,
       [&] {
         fs::remove(stamped);  // the name the former picture takes
         Select({Index_Of(snapshot)});
         Commands().Restore_From_Selected_Snapshot();
         return true;
       }},
  };
  for (const Row& row : rows) {
    const std::int32_t victim = Index_Of(row.victim);
    // No end is given because the number of reaches is known only once they are made for the newly
    // written file. The last pass writes the file, finds no reach left and stops.
    for (std::size_t k = 0;; ++k) {
      Write(Return_File_Name_Part(row.victim), 40);  // unlike anything a command writes
      // Made again for each case: the write above gave the file a new inode.
      const std::vector<testing::Held_Reach> reaches = testing::Held_Reaches(row.victim, Scratch());
      if (k == reaches.size()) break;
      const testing::Held_Reach& reach = reaches[k];
      SCOPED_TRACE(std::string(row.what) + ", " + reach.what);
      const bool held = reach.held;
      Record(victim).Picture_Folder = reach.folder;
      Record(victim).Picture_File_Name = reach.name;
      // Only the lock marks the picture as held by a window. It is set after the path, and both
      // are in place before the command runs.
      Record(victim).Picture_Lock = held ? Lock_Retouch : 0;
      const std::string before = File_Bytes(row.victim);
      if (held) script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
      const bool answer = row.run();
      // The contents stay the same exactly when the file is held. In a free case the 40 pixel
      // picture is replaced by a wider one, so the bytes must differ.
      EXPECT_EQ(File_Bytes(row.victim) == before, held);
      // Only a free restore of a moves the record to the stamped name. A refused restore and both
      // ways of saving a snapshot leave it the path it was given above.
      EXPECT_EQ(Record(victim).Full_Path() == reach.folder + reach.name, held || row.victim != a);
      if (held && row.answers) {
        EXPECT_FALSE(answer) << "a refused save answers false";
      }
      EXPECT_TRUE(script().unmet().empty());
      Record(victim).Picture_Lock = 0;
      if (held) {
        Record(victim).Picture_Folder = Return_Folder_Part(row.victim);
        Record(victim).Picture_File_Name = Return_File_Name_Part(row.victim);
      }
    }
  }
}

TEST_F(Snapshots, ASnapshotGoneBetweenListingAndReadingIsLeftOut) {
  Write("a.jpg");
  Write("b.jpg");
  const std::string gone = Write("~a-20240101-101010.jpg");
  Write("~b-20240101-101010.jpg");
  Start_And_Pick(4);
  Select({Index_Of(Folder() + "a.jpg"), Index_Of(Folder() + "b.jpg")});
  struct Removing final : Loop_Progress {
    std::string path;
    int updates = 0;
    void Open(std::string_view, std::string_view) override {}
    bool Update(std::string_view, std::string_view) override {
      // The file goes after its name was collected and before it is read, the gap this test is
      // about. The false returned below means that Cancel was not pressed.
      if (++updates == 2) fs::remove(path);  // a's snapshots are listed by now
      return false;
    }
    void Close() override {}
  } progress;
  progress.path = gone;
  Snapshot_Commands commands(list(), form(), progress);
  EXPECT_TRUE(commands.Load_Snapshots_Of_Selected());
  // Four picked pictures and one snapshot. Loading from the pictures themselves adds only their
  // snapshots, not a.jpg and b.jpg again, and the missing file neither takes a place nor makes the
  // load answer false.
  ASSERT_EQ(list().Picture_Count, 5);
  EXPECT_EQ(Record(5).Picture_File_Name, "~b-20240101-101010.jpg");
}

TEST_F(Snapshots, TheLoopsCancelAndHoldTheGuard) {
  Write("a.jpg");
  Write("b.jpg");
  Write("c.jpg");
  Start_And_Pick(3);
  Fake_Clock();
  Select({1, 2, 3});
  struct Counting final : Loop_Progress {
    std::vector<std::string> texts;
    std::function<void()> hook;
    void Open(std::string_view, std::string_view text) override { texts.emplace_back(text); }
    bool Update(std::string_view, std::string_view text) override {
      texts.emplace_back(text);
      if (hook) hook();
      // Open leaves one text, the first update makes two and goes on, the second makes three and
      // cancels. The snapshot of a is written by then and that of b is not started.
      return texts.size() > 2;  // Cancel pressed during the first picture
    }
    void Close() override {}
  } progress;
  Snapshot_Commands commands(list(), form(), progress);
  // Tries to empty the list and to add to it while the loop is running. The count of 3 shows that
  // both are refused.
  progress.hook = [&] {
    list().Discard_All_Pictures();
    form().Interface().Return_Picture_Key(Folder() + "d.jpg", true);
    EXPECT_EQ(list().Picture_Count, 3);
  };
  commands.Save_Selected_As_Snapshots();
  EXPECT_EQ(progress.texts, (std::vector<std::string>{"Saving 0 of 3", "Saving 1 of 3",
                                                      "Saving 2 of 3"}));
  EXPECT_TRUE(fs::exists(Folder() + "~a-" + Stamp + ".jpg"));
  EXPECT_FALSE(fs::exists(Folder() + "~b-" + Stamp + ".jpg"));
  // Emptied so that the load is cancelled at the same point as the save, at its second update.
  progress.texts.clear();
  // A cancelled load answers false but keeps what it found. The hook still sees 3 pictures at the
  // second update, so a's snapshot joins the list only after that.
  EXPECT_FALSE(commands.Load_Snapshots_Of_Selected());
  EXPECT_EQ(progress.texts.front(), "Saving 0 of 3");
  EXPECT_EQ(list().Picture_Count, 4) << "a's snapshot, found before Cancel";
}

}  // namespace
}  // namespace korvo
