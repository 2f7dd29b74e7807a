/*
 * Checks how snapshot names are built from a picture's path and the current time, how they are
 * recognized and traced back to the picture, and how save options are parsed. A snapshot is named
 * with a tilde, the picture's name, a date and time stamp and the old extension, in the same
 * folder. The fixture replaces the clock, so the stamps are exact and move only when a test moves
 * them. One test also runs the search pattern against real files.
 */
#include "foundation/snapshot_names.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/find.h"
#include "platform/core/testing/fake_clock.h"
#include "platform/runtime/rt_date.h"

namespace korvo::snapshot_names_test {
namespace {

double moment(int year, int month, int day, int hour, int minute, int second) {
  return platform::rt::DateSerial(year, month, day) +
         platform::rt::TimeSerial(hour, minute, second);
}

// Every test reads the time from a fake clock standing at 15 March 2024, 14:25:01.
class SnapshotNames : public testing::Test {
 protected:
  // clock_ must stay declared before installed_, which is built from it; members are destroyed in
  // reverse order, so the clock outlives its installation.
  platform::FakeClock clock_{moment(2024, 3, 15, 14, 25, 1)};
  platform::ScopedClock installed_{clock_};
};

struct NameCase {
  const char* name;
  const char* path;
  const char* snapshot;
  const char* parent;
  const char* pattern;
  bool is_snapshot;
};

TEST_F(SnapshotNames, NameParentPatternAndRecognition) {
  // A name counts as a snapshot only with both the leading tilde and a well-formed stamp. Such a
  // name gets a new stamp in place of the old one, so stamps do not pile up. Anything else is
  // treated as a picture, even if it starts with a tilde: ~draft.jpg becomes
  // ~~draft-20240315-142501.jpg and is its own parent. The dot in /my.photos belongs to the folder
  // and starts no extension.
  const NameCase rows[] = {
      {"picture", "/photos/beach.jpg", "/photos/~beach-20240315-142501.jpg", "/photos/beach.jpg",
       "/photos/~beach-*.jpg", false},
      {"snapshot_of_a_snapshot_is_restamped", "/photos/~beach-20200101-000000.jpg",
       "/photos/~beach-20240315-142501.jpg", "/photos/beach.jpg", "/photos/~beach-*.jpg", true},
      {"tilde_without_a_stamp_is_no_snapshot", "/photos/~draft.jpg",
       "/photos/~~draft-20240315-142501.jpg", "/photos/~draft.jpg", "/photos/~~draft-*.jpg", false},
      {"stamp_without_a_tilde_is_no_snapshot", "/photos/beach-20240315-142501.jpg",
       "/photos/~beach-20240315-142501-20240315-142501.jpg", "/photos/beach-20240315-142501.jpg",
       "/photos/~beach-20240315-142501-*.jpg", false},
      {"letter_in_place_of_a_digit", "/photos/~beach-2024O315-142501.jpg",
       "/photos/~~beach-2024O315-142501-20240315-142501.jpg", "/photos/~beach-2024O315-142501.jpg",
       "/photos/~~beach-2024O315-142501-*.jpg", false},
      {"underscore_in_place_of_the_dash", "/photos/~beach_20240315-142501.jpg",
       "/photos/~~beach_20240315-142501-20240315-142501.jpg", "/photos/~beach_20240315-142501.jpg",
       "/photos/~~beach_20240315-142501-*.jpg", false},
      {"picture_without_an_extension", "/photos/scan", "/photos/~scan-20240315-142501",
       "/photos/scan", "/photos/~scan-*", false},
      {"snapshot_without_an_extension", "/my.photos/~scan-20231231-235959",
       "/my.photos/~scan-20240315-142501", "/my.photos/scan", "/my.photos/~scan-*", true},
      {"extension_keeps_its_case", "/photos/IMG_1.JPG", "/photos/~IMG_1-20240315-142501.JPG",
       "/photos/IMG_1.JPG", "/photos/~IMG_1-*.JPG", false},
      {"bare_name_stays_in_the_current_folder", "beach.jpg", "~beach-20240315-142501.jpg",
       "beach.jpg", "~beach-*.jpg", false},
  };
  for (const NameCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Snapshot_File_Name(c.path), c.snapshot);
    EXPECT_EQ(Snapshot_Parent_File_Name(c.path), c.parent);
    EXPECT_EQ(Snapshot_File_Pattern(c.path), c.pattern);
    EXPECT_EQ(Is_Snapshot_File_Name(c.path), c.is_snapshot);
  }
}

TEST_F(SnapshotNames, StampIsTheClocksLocalTimeWithZeroPaddedFields) {
  clock_.set_time(moment(2009, 1, 2, 3, 4, 5));
  EXPECT_EQ(Snapshot_File_Name("/p/a.tif"), "/p/~a-20090102-030405.tif");
  // The clock advances in milliseconds, so 1000 moves the stamp from 030405 to 030406.
  clock_.advance(1000);
  EXPECT_EQ(Snapshot_File_Name("/p/a.tif"), "/p/~a-20090102-030406.tif");
}

TEST_F(SnapshotNames, PatternListsTheSnapshotsOfOnePictureOnly) {
  // mkdtemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char folder_template[] = "/tmp/korvo-snapshots-XXXXXX";
  const char* made = ::mkdtemp(folder_template);
  ASSERT_NE(made, nullptr);
  const std::string folder = made;
  const std::string picture = folder + "/beach.jpg";
  std::vector<std::string> snapshots;
  for (int i = 0; i < 2; ++i) {
    snapshots.push_back(Snapshot_File_Name(picture));
    // Stamps have a resolution of one second; without moving the clock both snapshots would get
    // the same name. They are stamped 142501 and 142601.
    clock_.advance(60'000);
  }
  // The last two files are near misses for ~beach-*.jpg: ~beachball- lacks the dash right after
  // beach, and the other snapshot ends in .tif. The picture itself has no tilde.
  for (const std::string& path :
       {picture, snapshots[0], snapshots[1], Snapshot_File_Name(folder + "/beachball.jpg"),
        Snapshot_File_Name(folder + "/beach.tif")}) {
    std::ofstream(path) << "x";
  }

  std::vector<std::string> listed;
  platform::FindData found;
  auto find = platform::FindFirstFile(Snapshot_File_Pattern(picture), found);
  ASSERT_TRUE(find);
  // FindFirstFile has already filled found with the first match, so it is stored before the next
  // one is asked for.
  do {
    listed.push_back(folder + "/" + found.name);
  } while (platform::FindNextFile(*find, found));
  platform::FindClose(*find);
  std::filesystem::remove_all(folder);

  // The vectors are compared in order, so the listing must also return the older snapshot first.
  EXPECT_EQ(listed, snapshots);
  for (const std::string& path : listed) {
    EXPECT_TRUE(Is_Snapshot_File_Name(path));
    EXPECT_EQ(Snapshot_Parent_File_Name(path), picture);
  }
}

struct OptionsCase {
  const char* name;
  const char* file_name;
  const char* options;
  std::int32_t type_before;
  std::int32_t quality_before;
  std::int32_t type_after;
  std::int32_t quality_after;
};

TEST(SnapshotSaveOptions, SetsOnlyWhatTheOptionsOrTheExtensionGive) {
  // Type 1 goes with JPG and 2 with TIF. An option that names a type wins over the extension, and
  // the extension decides when none does: with x.tif, 85 sets quality 85 and type 2. Options are
  // read from left to right, so TIF/JPG/50/60 ends as type 1 and quality 60. A quality above 100
  // or an unknown word is ignored, and the caller's values stay.
  const OptionsCase rows[] = {
      {"type_and_quality", "/p/x.png", "JPG/85", 0, -2, 1, 85},
      {"quality_alone_with_a_tif_name", "/p/x.tif", "85", 1, -2, 2, 85},
      {"quality_above_100_changes_nothing", "/p/x.png", "101", 7, -2, 7, -2},
      {"long_number_changes_nothing", "/p/x.png", "123456789012345678901234567890", 7, 50, 7, 50},
      {"word_changes_nothing", "/p/x.png", "abc", 7, -2, 7, -2},
      {"jpeg_is_no_type_so_the_extension_decides", "/p/x.tif", "jpeg", 1, -2, 2, -2},
      {"type_option_beats_the_extension", "/p/x.jpg", "TIF", 0, -1, 2, -1},
      {"type_prefix_in_any_case", "/p/x", "tiff", 0, -1, 2, -1},
      {"later_options_override_earlier_ones", "/p/x", "TIF/JPG/50/60", 0, -1, 1, 60},
      {"blanks_around_options", "/p/x", " JPG / 0 ", 0, -1, 1, 0},
      {"extension_in_capitals", "/p/X.JPG", "", 0, -1, 1, -1},
      {"other_extension_keeps_the_callers_type", "/p/x.jpeg", "", 2, -1, 2, -1},
      {"dot_in_a_folder_name_is_no_extension", "/p.jpg/x", "", 2, -1, 2, -1},
  };
  for (const OptionsCase& c : rows) {
    SCOPED_TRACE(c.name);
    std::int32_t type = c.type_before;
    std::int32_t quality = c.quality_before;
    Parse_Save_File_Options(c.file_name, c.options, type, quality);
    EXPECT_EQ(type, c.type_after);
    EXPECT_EQ(quality, c.quality_after);
  }
}

}  // namespace
}  // namespace korvo::snapshot_names_test
