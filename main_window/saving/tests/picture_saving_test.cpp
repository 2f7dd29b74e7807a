// Saving an editing window's picture through the main window, in its four modes, over real
// files: where each mode writes, what a save over the picture's own file keeps (its times, its
// camera block, its turned Text and Crop items), what each refusal and each failed write leaves
// (nothing new, the picture whole, its record as it was), and the guard of a running pick.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QMetaObject>
#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "foundation/snapshot_names.h"
#include "main_window/saving/testing/saving_fixture.h"
#include "main_window/testing/held_reaches.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/core/testing/file_test_support.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace korvo::testing;

constexpr std::array<std::int32_t, 1> No_Clearing{0};

class PictureSaving : public SavingTest {
 protected:
  // a.jpg: 160 x 120 with a camera block and a contrast item, dated back to 2021.
  std::string Write_A(const std::string& name = "a.jpg",
                      const std::string& script = "ConOpt(0.005,0.005,LUM)") {
    const std::string path = Folder() + name;
    Write_Picture(path, 160, 120, Image_Type_JPEG, "Beach", script);
    Insert_Camera_Block(path);
    Age_File(path);
    return path;
  }
  bool Save(std::int32_t mode, platform::HBITMAP bitmap, const std::string& suffix = "",
            std::span<const std::int32_t> clear = No_Clearing, std::int32_t index = 1) {
    return form().Interface().Save_Picture(mode, Key(index), bitmap, suffix, clear);
  }
  static std::int32_t Width_Of(const std::string& path) {
    std::int32_t width = 0, height = 0, bits = 0, x = 0, y = 0;
    Get_File_Size_In_Pixels(path, Get_Image_File_Type(path), width, height, bits, x, y);
    return width;
  }
};

// After a save over the picture a window holds, the list reads the written picture whole once;
// the hold learns what the new file holds from that read, not from a read of its own.
TEST_F(PictureSaving, ASaveOverAHeldPictureReadsTheNewFileOnce) {
  const std::string source = Write_A();
  Start_And_Pick(1);
  const std::array<std::int32_t, 1> keys{Key(1)};
  list().Set_Form_Enabled_Pictures_Locked(false, true, keys, Lock_Adjust);
  // Noise, so that the new file is large beside everything else the save reads.
  Owned edited{Make_Bitmap(900, 700, 3, [](std::int32_t x, std::int32_t y) {
    const std::uint32_t h = (static_cast<std::uint32_t>(x) * 2654435761u) ^
                            (static_cast<std::uint32_t>(y) * 40503u + 977u);
    return RGB{static_cast<std::int32_t>(h & 255), static_cast<std::int32_t>((h >> 8) & 255),
               static_cast<std::int32_t>((h >> 16) & 255)};
  })};
  script().expect_msgbox("This will overwrite (modify) your original(s)", platform::vbYes);
  const std::uint64_t before = platform::test::bytes_read_so_far();
  ASSERT_TRUE(Save(3, edited.handle));
  const std::uint64_t read = platform::test::bytes_read_so_far() - before;
  const std::uint64_t written = fs::file_size(source);
  ASSERT_GT(written, 200000u) << "the new file is too small to tell one read from two";
  EXPECT_LT(read, written + written / 2) << read << " bytes read for a file of " << written;
  EXPECT_TRUE(Record(1).Held_Content.has_value()) << "the hold did not learn the new file";
  EXPECT_FALSE(list().Held_File_Replaced(1));
  list().Set_Form_Enabled_Pictures_Locked(true, false, keys, Lock_Adjust);
}

TEST_F(PictureSaving, AnAutomaticCopyCarriesTheCodeAndTheCameraBlockAndJoinsTheList) {
  const std::string source = Write_A("a.b.jpg");
  const std::string before = File_Bytes(source);
  Start_And_Pick(1);
  form().Interface().Rotate_Picture(Key(1), 90);
  Owned edited{Make_Picture(120, 160, 3)};
  const std::array<std::int32_t, 1> contrast{Script_Item_ConOpt};
  ASSERT_TRUE(Save(4, edited.handle, "cc", contrast));

  const std::string copy = Folder() + "a.b-cc.jpg";
  ASSERT_TRUE(fs::exists(copy));
  EXPECT_EQ(Width_Of(copy), 120);
  EXPECT_EQ(Camera_Segment(copy), Camera_Segment(source));
  EXPECT_FALSE(Camera_Segment(copy).empty());
  EXPECT_EQ(Get_File_Script_Text(copy, Image_Type_JPEG), "");
  EXPECT_EQ(Get_File_Comment_Text(copy, Image_Type_JPEG), "Beach");
  EXPECT_EQ(File_Bytes(source), before);
  ASSERT_EQ(list().Picture_Count, 2);
  EXPECT_EQ(Index_Of(copy), 2);
  // The picture itself keeps its turn and its items.
  EXPECT_EQ(Record(1).Picture_Rotate, 90);
  EXPECT_EQ(Record(1).Script_Item_Count, 1);
}

TEST_F(PictureSaving, ASnapshotKeepsTheOldPictureAndTheSavedFileKeepsItsWriteTime) {
  const std::string source = Write_A();
  std::ofstream(Folder() + "a.jpg~") << "an older backup\n";
  const std::string before = File_Bytes(source);
  const File_Times times = Times_Of(source);
  const std::string camera = Camera_Segment(source);
  Start_And_Pick(1);
  Owned edited{Make_Picture(200, 100, 3)};
  ASSERT_TRUE(Save(2, edited.handle));

  std::vector<std::string> snapshots;
  for (const std::string& name : Names_In(Folder())) {
    if (Is_Snapshot_File_Name(name)) snapshots.push_back(name);
  }
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0].rfind("~a-", 0), 0u);
  EXPECT_EQ(File_Bytes(Folder() + snapshots[0]), before);
  EXPECT_EQ(Names_In(Folder()), (std::set<std::string>{"a.jpg", "a.jpg~", snapshots[0]}));
  EXPECT_EQ(File_Bytes(Folder() + "a.jpg~"), "an older backup\n");
  EXPECT_EQ(Times_Of(source).written, times.written);
  EXPECT_EQ(Camera_Segment(source), camera);
  EXPECT_EQ(Width_Of(source), 200);
  EXPECT_EQ(list().Picture_Count, 1);
  EXPECT_EQ(Record(1).Picture_Horz_Pixels, 200);
}

// A file an editing window's save writes into the folder the file grid lists is listed there
// at once, beside the files that were there.
TEST_F(PictureSaving, EveryFileASaveWritesIntoTheListedFolderShowsInTheFileGrid) {
  Write_A();
  Start_And_Pick(1);
  Owned edited{Make_Picture(160, 120, 3)};
  zanGrid& grid = *form().Picture_Path_zanGrid;
  const auto listed = [&] {
    std::set<std::string> names;
    for (std::int32_t d = 1; d <= grid.Rows(); ++d) {
      names.insert(Return_File_Name_Part(grid.CellText(5, d)));
    }
    return names;
  };
  ASSERT_EQ(listed(), Names_In(Folder()));
  const struct {
    const char* what;
    std::function<bool()> save;
  } saves[] = {
      {"an automatic copy", [&] { return Save(4, edited.handle, "cc"); }},
      {"a copy named in the chooser",
       [&] {
         Answer_Chooser("named.jpg");
         return Save(5, edited.handle);
       }},
      {"a snapshot of the original beside the saved picture", [&] { return Save(2, edited.handle); }},
  };
  for (const auto& save : saves) {
    SCOPED_TRACE(save.what);
    const std::size_t files = Names_In(Folder()).size();
    ASSERT_TRUE(save.save());
    ASSERT_EQ(Names_In(Folder()).size(), files + 1);
    EXPECT_EQ(listed(), Names_In(Folder()));
    EXPECT_EQ(grid.Rows(), static_cast<std::int32_t>(files + 1));
  }
}

// Every way the person says no: nothing is written, nothing is added.
TEST_F(PictureSaving, ARefusedSaveWritesNothing) {
  struct Case {
    const char* name;
    std::int32_t mode;
    std::function<void()> answer;
  };
  const std::string question = "This will overwrite (modify) your original(s), are you sure?";
  const Case cases[] = {
      {"the warning answered No", 3,
       [&] { script().expect_msgbox(question, platform::vbNo); }},
      {"the warning answered Cancel", 3,
       [&] { script().expect_msgbox(question, platform::vbCancel); }},
      {"a read-only picture kept", 3,
       [&] {
         fs::permissions(Folder() + "a.jpg", fs::perms::owner_write | fs::perms::group_write |
                                                   fs::perms::others_write,
                         fs::perm_options::remove);
         script()
             .expect_msgbox(question, platform::vbYes)
             .expect_msgbox("a.jpg is Read-only, do you wish to overwrite?", platform::vbNo);
       }},
      {"the chooser cancelled", 5, [&] { Answer_Chooser(""); }},
      {"an existing copy kept", 4,
       [&] {
         std::ofstream(Folder() + "a-cc.jpg") << "another picture\n";
         script().expect_msgbox("a-cc.jpg already exists, do you wish to overwrite?",
                                  platform::vbNo);
       }},
  };
  const std::string source = Write_A();
  Start_And_Pick(1);
  Owned edited{Make_Picture(200, 100, 3)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write);
    const std::string before = File_Bytes(source);
    c.answer();
    const std::set<std::string> names = Names_In(Folder());
    EXPECT_FALSE(Save(c.mode, edited.handle, "cc"));
    EXPECT_EQ(File_Bytes(source), before);
    EXPECT_EQ(Names_In(Folder()), names);
    EXPECT_EQ(list().Picture_Count, 1);
  }
}

// An editing window's copy never lands on the file of a picture another window holds: that
// window would save its own picture over it. A free file is replaced as before, and a copy
// named as the picture's own file is the saving window's own save.
TEST_F(PictureSaving, ACopyIsNeverSavedOverTheFileOfAPictureAnotherWindowHolds) {
  const std::string source = Write_A();
  Write_Picture(Folder() + "a-cc.jpg", 80, 60, Image_Type_JPEG, "", "");
  Write_Picture(Folder() + "b.jpg", 80, 60, Image_Type_JPEG, "", "");
  Start_And_Pick(3);
  // The windows stay open while the chooser comes and goes, so the locks stay too.
  list().Set_Form_Active(Active_Retouch | Active_Adjust, true);
  const std::int32_t a = Index_Of(source);
  Owned edited{Make_Picture(200, 100, 3)}, other{Make_Picture(100, 50, 3)};
  struct Row {
    const char* what;
    const char* victim;
    std::function<bool()> save;
    const char* question;  // asked before a free file is replaced
    bool chooser = false;  // the victim's name is typed in the chooser first
  };
  const Row rows[] = {
      {"an automatic copy", "a-cc.jpg",
       [&] { return Save(4, edited.handle, "cc", No_Clearing, a); },
       "a-cc.jpg already exists, do you wish to overwrite?"},
      {"a copy named in the chooser", "b.jpg",
       [&] { return Save(5, edited.handle, "", No_Clearing, a); },
       "b.jpg already exists, do you wish to overwrite?", true},
      {"a target named by the window", "b.jpg",
       [&] {
         return form().Interface().Save_Adjusted_Picture(Key(a), other.handle, Folder() + "b.jpg",
                                                         "", No_Clearing, true);
       },
       nullptr},
  };
  for (const Row& row : rows) {
    const std::string victim = Folder() + row.victim;
    const std::int32_t victim_index = Index_Of(victim);
    for (const testing::Held_Reach& reach : testing::Held_Reaches(victim, Scratch())) {
      SCOPED_TRACE(std::string(row.what) + ", " + reach.what);
      const bool held = reach.held;
      Record(a).Picture_Lock = Lock_Retouch;  // the saving window's own hold
      Record(victim_index).Picture_Folder = reach.folder;
      Record(victim_index).Picture_File_Name = reach.name;
      Record(victim_index).Picture_Lock = held ? Lock_Adjust : 0;
      const std::string before = File_Bytes(victim);
      if (row.chooser) Answer_Chooser(row.victim);
      if (held) {
        script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
      } else if (row.question != nullptr) {
        script().expect_msgbox(row.question, platform::vbYes);
      }
      EXPECT_EQ(row.save(), !held);
      EXPECT_EQ(File_Bytes(victim) == before, held);
      EXPECT_EQ(list().Picture_Count, 3);
      EXPECT_TRUE(script().unmet().empty());
      Record(victim_index).Picture_Folder = Folder();
      Record(victim_index).Picture_File_Name = row.victim;
    }
  }
  Record(Index_Of(Folder() + "b.jpg")).Picture_Lock = 0;
  Answer_Chooser("a.jpg");
  script().expect_msgbox("a.jpg already exists, do you wish to overwrite?", platform::vbYes);
  EXPECT_TRUE(Save(5, edited.handle, "", No_Clearing, a)) << "its own file is its window's";
  list().Set_Form_Active(Active_Retouch | Active_Adjust, false);
}

// A write over the picture that fails leaves the file, its times and its record as they were.
TEST_F(PictureSaving, AFailedSaveOverThePictureKeepsFileAndRecordAndSaysSo) {
  struct Case {
    const char* name;
    std::int32_t width;
    bool full_disk;
  };
  const Case cases[] = {{"wider than a JPEG may be", 16385, false}, {"a full disk", 400, true}};
  const std::string source = Write_A("a.jpg", "Crop(10,20,30,40)");
  std::ofstream(Folder() + "a.jpg~") << "an older backup\n";
  Start_And_Pick(1);
  form().Interface().Rotate_Picture(Key(1), 90);
  Record(1).Scripts_Modified = true;
  const std::vector<std::string> items = Items_Of(Record(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = File_Bytes(source);
    const File_Times times = Times_Of(source);
    const std::set<std::string> names = Names_In(Folder());
    Owned edited{Make_Bitmap(c.width, 300, 3, [](std::int32_t x, std::int32_t y) {
      return RGB{(x * 37 + y * 11) % 256, (x * y) % 256, (x * 7 + y * 91) % 256};
    })};
    script()
        .expect_msgbox("This will overwrite", platform::vbYes)
        .expect_msgbox("Error saving picture to " + source, platform::vbOK);
    bool saved = true;
    {
      std::optional<Full_Disk> full;
      if (c.full_disk) full.emplace(4096);
      saved = Save(3, edited.handle);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(File_Bytes(source), before);
    EXPECT_EQ(Times_Of(source).written, times.written);
    EXPECT_EQ(Names_In(Folder()), names);
    EXPECT_EQ(Record(1).Picture_Rotate, 90);
    EXPECT_EQ(Items_Of(Record(1)), items);
    EXPECT_TRUE(Record(1).Scripts_Modified);
    EXPECT_EQ(list().Picture_Count, 1);
  }
}

// Saved over its file, a picture shown turned by 90 is the file's new orientation: the file and
// the record both hold the Crop margins and the text turned with it, and no turn is left.
TEST_F(PictureSaving, ATurnedPictureSavedOverItsFileTurnsItsCropAndTextToo) {
  const std::string source = Write_A("a.jpg", "Crop(10,20,30,40);" + Pier_Text());
  Start_And_Pick(1);
  ASSERT_EQ(Record(1).Script_Item_Count, 2);
  const auto before = Anchor_On(Record(1).Script_Items[2].Text, 160, 120);
  ASSERT_NEAR(before.first, 100, 0.01);
  ASSERT_NEAR(before.second, 20, 0.01);
  form().Interface().Rotate_Picture(Key(1), 90);
  Owned shown{Make_Picture(120, 160, 3)};
  script().expect_msgbox("This will overwrite", platform::vbYes);
  ASSERT_TRUE(Save(3, shown.handle));

  Expect_Written_Turned_By_90(Record(1), source);
}

// A name typed in the chooser that is the picture's own file is a save over that file, with its
// camera block and times; typed options choose the type, never the name.
TEST_F(PictureSaving, ANamedCopyFollowsTheTypedNameAndItsOptions) {
  const std::string source = Write_A();
  const std::string camera = Camera_Segment(source);
  Start_And_Pick(1);
  form().Interface().Rotate_Picture(Key(1), 90);
  Owned shown{Make_Picture(120, 160, 3)};

  std::string caption, proposed;
  const File_Times times = Times_Of(source);
  Answer_Chooser("a.jpg", &caption, &proposed);
  script().expect_msgbox("a.jpg already exists, do you wish to overwrite?", platform::vbYes);
  ASSERT_TRUE(Save(5, shown.handle));
  EXPECT_EQ(caption, "Korvo - Save As");
  EXPECT_EQ(proposed, "a-.jpg");
  EXPECT_EQ(Times_Of(source).written, times.written);
  EXPECT_EQ(Camera_Segment(source), camera);
  EXPECT_EQ(Width_Of(source), 120);
  EXPECT_EQ(Record(1).Picture_Rotate, 0);
  EXPECT_EQ(list().Picture_Count, 1);
  EXPECT_EQ(Names_In(Folder()), (std::set<std::string>{"a.jpg"}));

  struct Case {
    const char* typed;
    const char* file;
    std::int32_t type;
  };
  for (const Case& c :
       {Case{"b.jpg/TIF", "b.jpg", Image_Type_TIFF}, Case{"90", "90.jpg", Image_Type_JPEG},
        Case{"c.tif/JPG/75", "c.tif", Image_Type_JPEG}}) {
    SCOPED_TRACE(c.typed);
    Answer_Chooser(c.typed);
    ASSERT_TRUE(Save(5, shown.handle));
    const std::string path = Folder() + c.file;
    EXPECT_EQ(Get_Image_File_Type(path), c.type);
    EXPECT_GT(Index_Of(path), 1);
    if (c.type == Image_Type_TIFF) {
      EXPECT_EQ(std::system(("tiffinfo '" + path + "' > /dev/null 2>&1").c_str()), 0);
    }
  }
  EXPECT_EQ(list().Picture_Count, 4);
}

// A save arriving while a pick lets window messages through must not reload or append records
// under it.
TEST_F(PictureSaving, DuringAPickASaveWritesNothing) {
  Write_A();
  for (int k = 0; k < 11; ++k) fs::copy_file(Folder() + "a.jpg", Folder() + "m" + std::to_string(k) + ".jpg");
  Start_And_Pick(12);
  list().Pick_Threads = 0;
  Owned edited{Make_Picture(120, 160, 3)};
  const std::set<std::string> names = Names_In(Folder());
  bool ran = false;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] {
        ran = true;
        ASSERT_TRUE(list().Loop_Running());
        script().expect_msgbox("A picture pick or save is still running", platform::vbOK);
        EXPECT_FALSE(Save(4, edited.handle, "cc"));
        script().expect_msgbox("A picture pick or save is still running", platform::vbOK);
        EXPECT_FALSE(form().Interface().Save_Adjusted_Picture(Key(1), edited.handle, "", "",
                                                              No_Clearing, true));
        Button(19);
      },
      Qt::QueuedConnection);
  form().Picture_Path_zanGrid->set_SelectRow(0);
  Button(2);
  EXPECT_TRUE(ran);
  EXPECT_EQ(Names_In(Folder()), names);
}

}  // namespace
}  // namespace korvo
