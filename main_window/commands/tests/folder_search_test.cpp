// The searches' walk over small temporary trees: its depth-first order, the folders it keeps
// out of (a period in the name, hidden, a link back up the tree), the patterns, the date test
// and the description test.
#include "main_window/commands/folder_search.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "main_window/testing/picture_folder.h"
#include "platform/core/files.h"
#include "platform/runtime/rt_date.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

class FolderSearch : public ::testing::Test {
 protected:
  FolderSearch() {
    root_ = fs::temp_directory_path() / ("korvo-search-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~FolderSearch() override { fs::remove_all(root_); }

  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }
  void File(const std::string& relative) {
    fs::create_directories(fs::path(Path(relative)).parent_path());
    std::ofstream(Path(relative)) << relative;
  }
  // The found paths relative to the root.
  Paths Relative(const Paths& found) const {
    Paths names;
    for (const std::string& path : found) names.push_back(path.substr(root_.string().size() + 1));
    return names;
  }
  // Sets a file's write time to a day and hour, in UTC (the tests' local time).
  void Date(const std::string& relative, int year, int month, int day, int hour) {
    const double date =
        platform::rt::DateSerial(year, month, day) + platform::rt::TimeSerial(hour, 0, 0);
    const std::uint64_t filetime = *platform::filetime_from_date(date);
    const platform::UnixTime t = platform::unix_from_filetime(filetime);
    const timespec times[2] = {{t.seconds, 0}, {t.seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Path(relative).c_str(), times, 0), 0);
  }

  fs::path root_;
};

TEST_F(FolderSearch, WalksDepthFirstFolderByFolderAndKeepsOutOfDottedHiddenAndLinkedFolders) {
  for (const char* file :
       {"start/a.tif", "start/b.jpg", "start/notes.txt", "start/.hidden.tif", "start/Alpha/a1.tif",
        "start/Beta/x.TIF", "start/Beta/a2.jpg", "start/Beta/Deep/a5.tif", "start/Sub.d/a3.tif",
        "start/.cache/a4.tif", "outside/a6.tif"}) {
    File(file);
  }
  // A link back to the start folder would make the walk endless; a link to a folder outside
  // is passed over too, and a link to a file is a file.
  fs::create_directory_symlink(Path("start"), Path("start/Beta/loop"));
  fs::create_directory_symlink(Path("outside"), Path("start/elsewhere"));
  fs::create_symlink(Path("start/a.tif"), Path("start/Alpha/again.tif"));

  struct Case {
    const char* patterns;
    Paths found;
  } cases[] = {
      // The subfolders are pushed in listing order and the last one found is walked first;
      // a file two patterns find is listed once, under the first.
      {"*.tif;a*",
       {"start/a.tif", "start/Beta/x.TIF", "start/Beta/a2.jpg", "start/Beta/Deep/a5.tif",
        "start/Alpha/a1.tif", "start/Alpha/again.tif"}},
      {"*.JPG", {"start/b.jpg", "start/Beta/a2.jpg"}},
      {"*.", {}},
      {"*.*",
       {"start/a.tif", "start/b.jpg", "start/notes.txt", "start/Beta/a2.jpg", "start/Beta/x.TIF",
        "start/Beta/Deep/a5.tif", "start/Alpha/a1.tif", "start/Alpha/again.tif"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Relative(Find_Files_Named(Path("start"), Split_Search_Patterns(c.patterns))),
              c.found)
        << c.patterns;
  }
  EXPECT_EQ(Relative(Find_Files_Named(Path("start") + "/", {"a5*"})),
            (Paths{"start/Beta/Deep/a5.tif"}))
      << "a start folder ending in a slash";
  EXPECT_TRUE(Find_Files_Named(Path("missing"), {"*.*"}).empty());
}

TEST_F(FolderSearch, DateSearchListsFilesDatedFromTheStartOfTheDay) {
  for (const char* file : {"old.jpg", "midnight.jpg", "noon.jpg", "Sub/later.jpg",
                           "Sub/later.txt", "Sub.x/later.jpg"}) {
    File(file);
  }
  Date("old.jpg", 2024, 3, 4, 23);
  Date("midnight.jpg", 2024, 3, 5, 0);
  Date("noon.jpg", 2024, 3, 5, 12);
  Date("Sub/later.jpg", 2024, 6, 1, 8);
  Date("Sub/later.txt", 2024, 6, 1, 8);
  Date("Sub.x/later.jpg", 2024, 6, 1, 8);
  const double day = platform::rt::CDate("3/5/2024");
  const double far = platform::rt::DateSerial(3000, 1, 1);
  EXPECT_EQ(Relative(Find_Files_Dated(root_.string(), {"*.jpg"}, day, far)),
            (Paths{"midnight.jpg", "noon.jpg", "Sub/later.jpg"}));
  // Both ends count.
  const double noon = day + platform::rt::TimeSerial(12, 0, 0);
  EXPECT_EQ(Relative(Find_Files_Dated(root_.string(), {"*.*"}, day, noon)),
            (Paths{"midnight.jpg", "noon.jpg"}));
}

TEST_F(FolderSearch, DescriptionSearchMatchesTheWholeDescriptionInAnyLetterCase) {
  using testing::Write_Picture;
  fs::create_directories(Path("Trip"));
  Write_Picture(Path("beach.jpg"), 16, 12, Image_Type_JPEG, "Sunny BEACH at noon", "");
  Write_Picture(Path("Trip/harbour.tif"), 16, 12, Image_Type_TIFF, "The harbour beach", "");
  Write_Picture(Path("Trip/plain.jpg"), 16, 12, Image_Type_JPEG, "", "");
  Write_Picture(Path("Trip/room 12.jpg"), 16, 12, Image_Type_JPEG, "Room 12", "");
  File("Trip/broken.jpg");  // no picture: its description is empty
  const Paths patterns = {"*.jpg", "*.tif"};
  struct Case {
    const char* criteria;
    Paths found;
  } cases[] = {
      {"*beach*", {"beach.jpg", "Trip/harbour.tif"}},
      {"*Beach", {"Trip/harbour.tif"}},
      {"sunny*", {"beach.jpg"}},
      {"room ##", {"Trip/room 12.jpg"}},
      {"[rs]*", {"beach.jpg", "Trip/room 12.jpg"}},
      {"[!rs]*", {"Trip/harbour.tif"}},
      {"", {"Trip/broken.jpg", "Trip/plain.jpg"}},
      // Pattern by pattern within a folder.
      {"*", {"beach.jpg", "Trip/broken.jpg", "Trip/plain.jpg", "Trip/room 12.jpg",
             "Trip/harbour.tif"}},
      {"[beach", {}},  // no valid pattern
      {"*ocean*", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Relative(Find_Descriptions_Like(root_.string(), patterns, c.criteria)), c.found)
        << c.criteria;
  }
}

}  // namespace
}  // namespace korvo
