// Picking files into the picture list, discarding, reloading and appending, with a recording
// window and scripted prompts over a folder of real picture files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/picture_list.h"
#include "main_window/testing/picture_folder.h"
#include "main_window/testing/recording_host.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/build_tree.h"
#include "platform/core/testing/kept_affinity.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using testing::Picture_Folder;
using testing::Recording_Host;

// The real list reads real files from a temporary folder, while the recording host stands in for
// the window and logs what the list asks it to show. Message boxes are answered from the script,
// so an answer must be queued before the call that needs it.
class PictureListPick : public platform::test::FormsTest {
 protected:
  PictureListPick() : folder(testing::Make_Picture_Folder(env().temp_dir())), list(host) {}

  // Date and size are made-up values. A record that shows 45000.5 and 7 therefore took them from
  // the entry and not from the file on disk.
  std::vector<Pick_Entry> Entries(const std::vector<std::string>& paths) {
    std::vector<Pick_Entry> entries;
    for (const auto& p : paths) entries.push_back(Pick_Entry{p, 45000.5, 7, 0, 0});
    return entries;
  }
  // Records run from 1 to Picture_Count; entry 0 is unused and left out.
  std::vector<std::int32_t> Keys() const {
    std::vector<std::int32_t> keys;
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
      keys.push_back(list.Picture_Records[i].Picture_Key);
    }
    return keys;
  }
  // The host's log lines that start with one of the prefixes, in order.
  std::vector<std::string> Logged(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> lines;
    for (const auto& line : host.log) {
      for (const auto& prefix : prefixes) {
        if (line.rfind(prefix, 0) == 0) {
          lines.push_back(line);
          break;
        }
      }
    }
    return lines;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
      names.push_back(list.Picture_Records[i].Picture_File_Name);
    }
    return names;
  }

  // folder and host come before list, because members are built in the order declared: the
  // constructor needs host ready when it builds list.
  Picture_Folder folder;
  Recording_Host host;
  Picture_List list;
};

TEST_F(PictureListPick, AnUnreadableFileIsReportedAndItsSlotGoesToTheNextFile) {
  // Three files take keys 1, 2 and 3, and the second one fails. tower.tif then moves into slot 2
  // but keeps key 3, so keys stay unique while indexes have no gap. The vector ends at three
  // entries, two pictures and the unused entry 0. Yes asks for the list of failures.
  script().expect_msgbox("Korvo was unable to read 1 of the selected pictures.", platform::vbYes);
  EXPECT_TRUE(list.Pick_Pictures(
      Entries({folder.camera_jpeg, folder.unreadable_jpeg, folder.portrait_tiff}), false, false));
  EXPECT_EQ(Names(), (std::vector<std::string>{"camera.jpg", "tower.tif"}));
  EXPECT_EQ(Keys(), (std::vector<std::int32_t>{1, 3})) << "the failed file still used a key";
  EXPECT_EQ(list.Next_Picture_Key, 4);
  EXPECT_EQ(list.Picture_Records.size(), 3u) << "trimmed to the pictures read";
  EXPECT_TRUE(host.logged("FileList Korvo read failure for no-cancel"));
  EXPECT_EQ(host.listed_failures,
            std::vector<std::string>{folder.unreadable_jpeg + ": Not a JPEG or TIFF file"});
  // Both must be off again after a pick with a failure, or later changes to the list would be
  // refused.
  EXPECT_FALSE(list.Pick_In_Progress);
  EXPECT_FALSE(list.Loop_Running());
}

// Each file that is no picture the library reads is listed with its reason: the library's
// own (a compression it does not read) or why the file is none (empty, no picture at all, a
// link that leads nowhere, no regular file, gone). Read on the window's thread and ahead on
// workers alike.
TEST_F(PictureListPick, EachFileThatCannotBeReadIsListedWithItsReason) {
  // The folder's path ends in a slash, so names can be appended directly.
  const std::string dir = folder.folder;
  std::ofstream(dir + "empty.jpg").close();
  std::ofstream(dir + "x.jpg") << "a text file named like a picture\n";
  fs::copy_file(platform::test::source_path("fuzz/corpus/tiff/grey_lzw.tif"),
                dir + "lzw.tif");
  // symlink does not check its target, so a link to a file that was never made can be created.
  ASSERT_EQ(::symlink((dir + "nothing.jpg").c_str(), (dir + "dangling.jpg").c_str()), 0);
  // Nobody writes to it: a blocking read of it would wait for ever.
  ASSERT_EQ(::mkfifo((dir + "pipe.jpg").c_str(), 0600), 0);
  // The order matters: failures must be listed in the order of the entries, also when workers
  // finish in another order. gone.jpg is never created.
  const std::vector<std::string> failed = {
      dir + "empty.jpg: Empty file",
      dir + "x.jpg: Not a JPEG or TIFF file",
      dir + "lzw.tif: LZW compression is not supported",
      dir + "dangling.jpg: Link to a missing file",
      dir + "pipe.jpg: Not a regular file",
      dir + "gone.jpg: File not found",
  };
  // With 0 the window's thread reads each file itself; with 4, workers read ahead. The second
  // round replaces the first one's list, and the recorded failures are cleared so that they do not
  // add up.
  for (const int threads : {0, 4}) {
    SCOPED_TRACE(threads);
    list.Pick_Threads = threads;
    host.listed_failures.clear();
    script().expect_msgbox("Korvo was unable to read 6 of the selected pictures.\r\n"
                           "Do you wish to see a list of failed files?",
                           platform::vbYes);
    // The readable picture sits between the bad ones, so the pick has to go on after a failure as
    // well as start with one.
    EXPECT_TRUE(list.Pick_Pictures(
        Entries({dir + "empty.jpg", dir + "x.jpg", folder.camera_jpeg, dir + "lzw.tif",
                 dir + "dangling.jpg", dir + "pipe.jpg", dir + "gone.jpg"}),
        false, false));
    EXPECT_EQ(Names(), std::vector<std::string>{"camera.jpg"});
    EXPECT_EQ(host.listed_failures, failed);
  }
}

TEST_F(PictureListPick, ARecordHoldsWhatItsFileSays) {
  ASSERT_TRUE(list.Pick_Pictures(Entries({folder.camera_jpeg, folder.portrait_tiff,
                                          folder.grey_jpeg}),
                                 false, false));
  const Picture_Record& jpeg = list.Picture_Records[1];
  EXPECT_EQ(jpeg.Picture_Folder, folder.folder);
  EXPECT_EQ(jpeg.Image_Type, Image_Type_JPEG);
  // Date and size repeat the entry's values; pixels, depth, description, script and camera data
  // below come out of the file.
  EXPECT_EQ(jpeg.Picture_File_Date, 45000.5);
  EXPECT_EQ(jpeg.Picture_File_Size, 7);
  EXPECT_EQ(jpeg.Picture_Horz_Pixels, 160);
  EXPECT_EQ(jpeg.Picture_Vert_Pixels, 120);
  EXPECT_EQ(jpeg.Picture_Pixel_Depth, 24);
  EXPECT_EQ(jpeg.Picture_Description, "Beach");
  EXPECT_EQ(jpeg.Script_Item_Count, 1);
  EXPECT_EQ(jpeg.Script_Items[1].Type, Script_Item_ConOpt);
  EXPECT_EQ(jpeg.Camera_Summary, "1/125s, f/2.8, \u00A4");
  EXPECT_EQ(jpeg.Thumbnail_Scale_Divisor, 1) << "160 pixels at 1/8 would not fill a cell";
  const Picture_Record& tiff = list.Picture_Records[2];
  EXPECT_EQ(tiff.Image_Type, Image_Type_TIFF);
  EXPECT_EQ(tiff.Picture_Description, "Tower");
  EXPECT_EQ(tiff.Script_Items[1].Type, Script_Item_Crop);
  EXPECT_EQ(tiff.Camera_Summary, "");
  EXPECT_EQ(list.Picture_Records[3].Picture_Pixel_Depth, 8);
}

TEST_F(PictureListPick, AThousandPixelJpegIsKeptAtAQuarter) {
  const std::string path = env().temp_dir() + "/wide.jpg";
  testing::Write_Picture(path, 1000, 750, Image_Type_JPEG, "", "");
  ASSERT_TRUE(list.Pick_Pictures(Entries({path}), false, false));
  // An eighth of 1000 by 750 is 125 by 94, which is too small to fill a cell, so the next larger
  // step, a quarter, is kept. The bitmap is then 1000 / 4 = 250 pixels wide.
  EXPECT_EQ(list.Picture_Records[1].Thumbnail_Scale_Divisor, 4);
  std::int32_t width = 0, height = 0;
  ASSERT_TRUE(Get_Bitmap_Dimensions(list.Pin_Working_Bitmap(1).get(), width, height));
  EXPECT_EQ(width, 250);
}

TEST(ThumbnailDivisor, TheSmallestReductionThatFillsACell) {
  // Width and height are those at the divisor passed in, 8. Halving the divisor doubles them until
  // the longer side, in twips, fills a cell. At 7.5 twips, 125 pixels give 937.5 at 8 and 1875 at
  // 4, still too few, and 3750 at 2. The 20-pixel picture gets there only at 1, with 20 x 8 x 15 =
  // 2400.
  const struct {
    std::int32_t width, height;
    float twips;
    std::int32_t divisor;
  } rows[] = {
      {125, 94, 15, 4},    // 1875 twips: one step
      {128, 96, 15, 8},    // 1920 fills a cell
      {94, 125, 15, 4},    // the longer side counts
      {20, 15, 15, 1},     // never below full size
      {125, 94, 7.5f, 2},  // a finer screen asks for more pixels
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Choose_Thumbnail_Divisor(r.width, r.height, 8, r.twips, r.twips), r.divisor)
        << r.width << " x " << r.height << " at " << r.twips;
  }
}

TEST_F(PictureListPick, ProgressShowsOnlyForARowOrMore) {
  ASSERT_TRUE(list.Pick_Pictures(Entries({folder.camera_jpeg, folder.portrait_tiff}), false, false));
  EXPECT_EQ(host.count_of("Progress"), 0) << "fewer files than a row";

  host.log.clear();
  // Three files now make exactly one row, enough for progress to show. The bar's length is the
  // same share of the width: 1 of 3 is 333 of 1000.
  host.per_row = 3;
  host.progress_width = 1000;
  // Reading on the window's thread keeps the moments of showing fixed, so the log can be compared
  // line by line.
  list.Pick_Threads = 0;
  ASSERT_TRUE(list.Pick_Pictures(
      Entries({folder.camera_jpeg, folder.portrait_tiff, folder.grey_jpeg}), false, false));
  EXPECT_EQ(Logged({"Progress"}),
            (std::vector<std::string>{"ProgressShown", "Progress 1 of 3 (33%) 333",
                                      "Progress 3 of 3 (100%) 1000", "ProgressHidden"}))
      << "the clock stood still: the first picture at once, the rest at the end";
  EXPECT_EQ(host.count_of("Messages"), 1) << "once per completed row";
}

// Time passes only while messages are let through (once per row of two). With steps of 10 ms,
// then 30 more, then 5 more, the first picture shows at once; pictures 2 to 4 wait for the
// frame interval to pass and show with picture 5, the first read after it; 6 and 7 show as the
// pick ends. With the clock standing still, everything after the first picture shows at the
// end. The scroll bar is set with a showing that brings rows below the two visible ones, never
// once per row, and once more at the end.
TEST_F(PictureListPick, ThePickReachesTheScreenOncePerFrameWithEveryPictureReadMeanwhile) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> steps;
    std::vector<std::string> shown;
  };
  // Messages are let through after pictures 2, 4 and 6, hence three steps per case. The clock
  // stands at 10 after the second picture and 40 after the fourth, so the fifth is the first to
  // find the frame interval over. Draw 2..5 reaches the third row, which is why a ScrollBar line
  // follows it but not Draw 1..1.
  const std::vector<Case> cases = {
      {"a frame passes while the fifth picture is read",
       {10, 30, 5},
       {"ProgressShown", "Draw 1..1", "Progress 1 of 7 (14%) 100", "Draw 2..5", "ScrollBar",
        "Progress 5 of 7 (71%) 500", "Draw 6..7", "ScrollBar", "Progress 7 of 7 (100%) 700",
        "ScrollBar", "ProgressHidden"}},
      {"the clock stands still",
       {0, 0, 0},
       {"ProgressShown", "Draw 1..1", "Progress 1 of 7 (14%) 100", "Draw 2..7", "ScrollBar",
        "Progress 7 of 7 (100%) 700", "ScrollBar", "ProgressHidden"}},
  };
  list.Pick_Threads = 0;
  host.per_row = 2;
  host.progress_width = 700;
  std::vector<std::string> paths;
  // The two files alternate; a list may hold the same file more than once.
  for (int i = 0; i < 7; ++i) paths.push_back(i % 2 ? folder.grey_jpeg : folder.camera_jpeg);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.log.clear();
    // Starts again for each case, since it picks the next step from that case's three.
    std::size_t pass = 0;
    host.on_messages = [&] { clock().advance(c.steps[pass++]); };
    ASSERT_TRUE(list.Pick_Pictures(Entries(paths), false, false));
    EXPECT_EQ(Logged({"Draw", "Progress", "ScrollBar"}), c.shown);
  }
}

// Workers read ahead while the window's thread shows: whatever the timing, the showings follow
// one another without a gap or an overlap, the first holds the first picture alone, and the last
// holds the last picture kept, with the progress at its count; after Stop too.
TEST_F(PictureListPick, EveryPictureKeptIsShownOnceAndTheLastStateAtTheEnd) {
  const auto paths = testing::Make_Camera_Jpegs(env().temp_dir() + "/many", 24, 300, 200, 2);
  list.Pick_Threads = 4;
  host.per_row = 5;
  int steps = 0;
  // Two short steps and then a long one make some showings fall inside a frame interval and others
  // after it, so that both paths are taken.
  host.on_draw = [&](std::int32_t, std::int32_t) { clock().advance(++steps % 3 == 0 ? 50 : 7); };
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped after the first row" : "to the end");
    host.log.clear();
    // Stop is asked for at the first pass, when the first row of 5 is complete, so 5 of the 24
    // pictures are kept.
    host.on_messages = [&] {
      if (stop) list.Request_Pick_Stop();
    };
    ASSERT_TRUE(list.Pick_Pictures(Entries(paths), false, false));
    const std::int32_t kept = stop ? 5 : 24;
    EXPECT_EQ(list.Picture_Count, kept);
    // The first picture that the next showing must begin with. Comparing it with each Draw line
    // finds a gap as well as an overlap.
    std::int32_t next = 1;
    std::string last_progress;
    for (const std::string& line : Logged({"Draw", "Progress "})) {
      if (line.rfind("Progress ", 0) == 0) {
        last_progress = line;
        continue;
      }
      std::int32_t first = 0, last = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "Draw %d..%d", &first, &last), 2) << line;
      EXPECT_EQ(first, next) << line;
      EXPECT_LE(first, last) << line;
      if (first == 1) {
        EXPECT_EQ(last, 1) << "the first picture shows at once";
      }
      next = last + 1;
    }
    // Ends one past the last picture shown: 25 for the full run, 6 after Stop.
    EXPECT_EQ(next, kept + 1) << "the last picture kept was shown";
    // Only the start of the line is compared, so the percentage and bar length play no part. The
    // total stays 24 after Stop as well, since it counts the files asked for.
    EXPECT_EQ(last_progress.rfind("Progress " + std::to_string(kept) + " of 24", 0), 0u)
        << last_progress;
  }
}

// A process held to a few processors (taskset, a container's share) starts a reader for each
// of those, not one for each processor of the machine.
TEST_F(PictureListPick, ReadsAheadWithAThreadForEachProcessorTheProcessMayRunOn) {
  const platform::test::Kept_Affinity kept;
  ASSERT_TRUE(kept.Kept());
  for (const int allowed : {1, 2}) {
    // A count that cannot be set, as on a machine with a single processor, is skipped instead of
    // failing the test.
    if (!kept.Allow_Only(allowed)) continue;
    // A new list is needed because the number of threads is taken when a list is built; the
    // fixture's own list was built before the limit.
    const Picture_List held(host);
    EXPECT_EQ(held.Pick_Threads, allowed) << allowed << " processors allowed";
  }
}

TEST_F(PictureListPick, StopKeepsWhatWasRead) {
  list.Pick_Threads = 0;  // each file read in its turn on the window's thread
  host.per_row = 2;
  // Runs after the first row of two, so pictures 1 and 2 stay. The next key of 3 shows that the
  // third file was not even started, which holds because nothing is read ahead here.
  host.on_messages = [&] { list.Request_Pick_Stop(); };
  std::vector<std::string> paths;
  for (int i = 0; i < 3; ++i) {
    paths.push_back(folder.camera_jpeg);
    paths.push_back(folder.portrait_tiff);
  }
  EXPECT_TRUE(list.Pick_Pictures(Entries(paths), false, false));
  EXPECT_EQ(list.Picture_Count, 2);
  EXPECT_EQ(list.Next_Picture_Key, 3) << "nothing more is read after Stop";
}

TEST_F(PictureListPick, DecodingAheadGivesTheSameListAndStopDropsWorkInFlight) {
  const auto paths = testing::Make_Camera_Jpegs(env().temp_dir() + "/many", 24, 300, 200, 2);
  std::vector<std::string> with_failure = paths;
  // The bad file becomes the sixth entry and uses up key 6. photo-00005.jpg, the sixth of the good
  // files as their numbers start at 0, therefore lands in record 6 with key 7.
  with_failure.insert(with_failure.begin() + 5, folder.unreadable_jpeg);
  // Later checks compare against this count, so bitmaps that existed before do not disturb them.
  const std::int32_t bitmaps_before = Get_Bitmap_Count();
  list.Pick_Threads = 4;
  host.per_row = 5;
  script().expect_msgbox("unable to read 1 of", platform::vbNo);
  ASSERT_TRUE(list.Pick_Pictures(Entries(with_failure), false, false));
  EXPECT_EQ(list.Picture_Count, 24);
  EXPECT_EQ(list.Picture_Records[6].Picture_Key, 7);
  EXPECT_EQ(list.Picture_Records[6].Picture_File_Name, "photo-00005.jpg");
  EXPECT_EQ(Get_Bitmap_Count() - bitmaps_before, 24);

  int passes = 0;
  host.on_messages = [&] {
    // Workers may have decoded pictures beyond the first row by the time Stop arrives. Those, and
    // the 24 bitmaps of the list being replaced, must be gone at the end, leaving 5.
    if (++passes == 1) list.Request_Pick_Stop();
  };
  ASSERT_TRUE(list.Pick_Pictures(Entries(paths), false, false));
  EXPECT_EQ(list.Picture_Count, 5);
  EXPECT_EQ(Get_Bitmap_Count() - bitmaps_before, 5) << "bitmaps read ahead are deleted";
}

TEST_F(PictureListPick, FolderRowsWithNoSelectionAreAllReportedAsFailures) {
  // With no row selected, the pick takes both rows. They are folders, so neither can be read as a
  // picture and the list ends empty.
  host.explorer.mode = 1;
  host.explorer.rows = {{folder.folder + "a", 0, 0}, {folder.folder + "b", 0, 0}};
  std::filesystem::create_directories(folder.folder + "a");
  std::filesystem::create_directories(folder.folder + "b");
  script().expect_msgbox("unable to read 2 of", platform::vbNo);
  list.Pick_Selected_Files(false, false);
  EXPECT_EQ(list.Picture_Count, 0);
  EXPECT_EQ(host.count_of("FileList"), 0) << "No shows no list";
}

TEST_F(PictureListPick, GridPickTakesSelectedRowsInSelectionOrderAndAFolderRowOpensItsFolder) {
  host.explorer.rows = {{folder.camera_jpeg, 1, 2}, {folder.portrait_tiff, 3, 4},
                        {folder.grey_jpeg, 5, 6}};
  // Row 3 is selected before row 1, so grey.jpg comes first and brings its row's size, 6.
  host.explorer.selection = {3, 1};
  list.Pick_Selected_Files(false, true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"grey.jpg", "camera.jpg"}));
  EXPECT_EQ(list.Picture_Records[1].Picture_File_Size, 6);
  EXPECT_EQ(list.Selected_Count, 2) << "Select_Added selects what was added";

  // In this mode a selected folder row first makes the explorer go to that folder and build its
  // grid again; the pick then takes what the grid lists.
  host.explorer.mode = 1;
  host.explorer.rows = {{folder.folder, 0, 0}};
  host.explorer.selection = {1};
  host.explorer.log.clear();
  // The fake grid lists the same row again, which is no picture.
  script().expect_msgbox("unable to read 1 of", platform::vbNo);
  list.Pick_Selected_Files(true, false);
  EXPECT_EQ(host.explorer.log,
            (std::vector<std::string>{"Path " + folder.folder, "InitializeGrid"}));
}

TEST_F(PictureListPick, AReplacingPickWhileAPictureIsHeldIsRefusedAndAnAppendWorks) {
  ASSERT_TRUE(list.Pick_Pictures(Entries({folder.camera_jpeg}), false, false));
  list.Picture_Records[1].Picture_Lock = Lock_Adjust;
  // Unsaved work is set up so that a wrong order would show: asking about the scripts before
  // checking the lock would bring up a box that is not queued.
  list.Picture_Records[1].Scripts_Modified = true;
  host.explorer.rows = {{folder.portrait_tiff, 0, 0}};
  const auto before = Names();

  // Both ways into a replacing pick are tried, through the grid and with entries given directly,
  // and both must refuse.
  script().expect_msgbox("Some or all of the pictures that would be discarded are in use.",
                         platform::vbOK);
  list.Pick_Selected_Files(false, false);
  script().expect_msgbox("Use Pick/Append Selected", platform::vbOK);
  EXPECT_FALSE(list.Pick_Pictures(Entries({folder.portrait_tiff}), false, false));
  EXPECT_EQ(Names(), before) << "no unsaved-work question was asked, nothing changed";

  // An append discards nothing, so a held picture does not stand in its way and keeps its lock.
  list.Pick_Selected_Files(true, false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"camera.jpg", "tower.tif"}));
  EXPECT_EQ(list.Picture_Records[1].Picture_Lock, Lock_Adjust);
}

TEST_F(PictureListPick, DiscardAllWhileAPictureIsHeldIsRefusedBeforeTheQuestions) {
  ASSERT_TRUE(list.Pick_Pictures(Entries({folder.camera_jpeg, folder.grey_jpeg}), false, false));
  // Record 2 is held and record 1 has the unsaved script, so one picture in use is enough to stop
  // the whole discard before the question about scripts.
  list.Picture_Records[2].Picture_Lock = Lock_Print_Preview;
  list.Picture_Records[1].Scripts_Modified = true;
  script().expect_msgbox("are in use", platform::vbOK);
  list.Discard_All_Pictures();
  EXPECT_EQ(list.Picture_Count, 2);

  list.Picture_Records[2].Picture_Lock = 0x7F;  // low bits are no locks
  script().expect_msgbox("1 scripts modified", platform::vbYes);
  // Taken while both pictures are still in the list; discarding them must delete exactly their two
  // bitmaps.
  const std::int32_t bitmaps = Get_Bitmap_Count();
  list.Discard_All_Pictures();
  EXPECT_EQ(list.Picture_Count, 0);
  EXPECT_EQ(Get_Bitmap_Count(), bitmaps - 2);
  EXPECT_TRUE(host.logged("Refresh"));
}

TEST_F(PictureListPick, ReloadReadsTheNewSizeOfARewrittenFile) {
  const std::string path = env().temp_dir() + "/crop.jpg";
  testing::Write_Picture(path, 400, 300, Image_Type_JPEG, "", "");
  ASSERT_TRUE(list.Pick_Pictures(Entries({path}), false, false));
  // The file changes behind the list's back, so the record still says 400 by 300 until the reload
  // reads it again.
  testing::Write_Picture(path, 200, 100, Image_Type_JPEG, "", "");
  // Makes the reloaded picture the current one, which is what leads to the DrawBlowup line below.
  host.current = 1;
  list.Reload_Picture(1, true);
  const Picture_Record& record = list.Picture_Records[1];
  EXPECT_EQ(record.Picture_Horz_Pixels, 200);
  EXPECT_EQ(record.Picture_Vert_Pixels, 100);
  EXPECT_EQ(record.Thumbnail_Scale_Divisor, 1);
  // The pick stored the entry's made-up 7; the reload replaces it with the size measured on disk.
  EXPECT_EQ(record.Picture_File_Size,
            File_Size_In_KB(static_cast<std::int64_t>(std::filesystem::file_size(path))));
  EXPECT_TRUE(host.logged("DrawBlowup")) << "the current picture is shown again";
}

TEST(FileSize, KilobytesAreRoundedTwice) {
  // The rows fit adding a half and then rounding to the nearest whole number, ties to the even
  // one: 1024 bytes give 1.5 and so 2, 2048 give 2.5 and also 2, and 0 gives 0.5 and so 0.
  const struct {
    std::int64_t bytes;
    std::int32_t kb;
  } rows[] = {{1536, 2}, {1024, 2}, {2048, 2}, {0, 0}, {3584, 4}, {512, 1}};
  for (const auto& r : rows) EXPECT_EQ(File_Size_In_KB(r.bytes), r.kb) << r.bytes;
}

TEST_F(PictureListPick, ListChangesFromLetThroughMessagesChangeNothing) {
  host.per_row = 2;
  host.explorer.rows = {{folder.grey_jpeg, 0, 0}};
  int passes = 0;
  // Handlers can run in the middle of a pick, whenever messages are let through, and may try to
  // change the list. Each call here must return without effect and without a message box, since
  // none is queued.
  host.on_messages = [&] {
    ++passes;
    EXPECT_FALSE(list.List_Change_Allowed());
    list.Discard_All_Pictures();
    list.Pick_Selected_Files(false, false);
    EXPECT_FALSE(list.Pick_Pictures(Entries({folder.grey_jpeg}), true, false));
    list.Append_Picture_File(folder.grey_jpeg);
    list.Reload_Picture(1, true);
  };
  ASSERT_TRUE(list.Pick_Pictures(
      Entries({folder.camera_jpeg, folder.portrait_tiff, folder.camera_jpeg, folder.portrait_tiff}),
      false, false));
  // Four files in rows of two let messages through twice. The keys 1 to 4 also show that the
  // refused picks and appends used up no key.
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"camera.jpg", "tower.tif", "camera.jpg",
                                               "tower.tif"}));
  EXPECT_EQ(Keys(), (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_TRUE(list.List_Change_Allowed());
  list.Append_Picture_File(folder.grey_jpeg);
  EXPECT_EQ(list.Picture_Count, 5) << "after the pick, an append works again";
}

TEST_F(PictureListPick, AppendingAFileKeepsTheListAndForgettingTheShowFile) {
  ASSERT_TRUE(list.Pick_Pictures(Entries({folder.camera_jpeg}), false, false));
  // The selection must survive the append, and the added file must not join it: the count stays at
  // 1.
  list.Set_Index_Selected(1, true);
  list.Append_Picture_File(folder.apostrophe_jpeg);
  EXPECT_EQ(Names(), (std::vector<std::string>{"camera.jpg", "Bob's pier.jpg"}));
  EXPECT_EQ(list.Selected_Count, 1);
  EXPECT_EQ(list.Picture_Records[2].Picture_Description, "Bob's pier");
  EXPECT_EQ(list.Picture_Records[2].Camera_Summary, "1/125s, f/2.8, \u00A4")
      << "the writer kept the camera block it was lent";

  // Appending keeps the list tied to its show file and marks the show as modified. A replacing
  // pick starts a new list, so the file name is dropped and the mark is cleared with it.
  list.Slide_Show_File = "/tmp/show.kvs";
  host.explorer.rows = {{folder.grey_jpeg, 0, 0}};
  list.Pick_Selected_Files(true, false);
  EXPECT_TRUE(list.Slide_Show_Modified);
  list.Pick_Selected_Files(false, false);
  EXPECT_EQ(list.Slide_Show_File, "");
  EXPECT_FALSE(list.Slide_Show_Modified);
}

}  // namespace
}  // namespace korvo
