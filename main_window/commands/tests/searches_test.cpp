// The Search menu and toolbar buttons 4 and 5 in the window the program starts, with scripted
// input boxes: the prompt naming the folder, the hint added exactly once after failed
// searches, a date answer, name patterns and descriptions filling the file grid, and an empty
// answer ending the command.
#include "main_window/commands/searches.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "main_window/commands/folder_commands.h"
#include "main_window/commands/tests/folder_fixture.h"
#include "platform/runtime/rt_convert.h"
#include "platform/core/files.h"
#include "platform/runtime/rt_date.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using testing::Write_Picture;

using Strings = std::vector<std::string>;

class Searches : public testing::Folder_Test {
 protected:
  // The paths the file grid lists, relative to pics, in the grid's order.
  Strings Grid_Files() {
    Strings files;
    zanGrid& grid = *form().Picture_Path_zanGrid;
    for (zanGrid::Long row = 1; row <= grid.Rows(); ++row) {
      const std::string path =
          platform::rt::CStr(grid.CellValue(5, grid.Return_Domain_Row(row, 0)));
      files.push_back(path.substr(pics_.size() + 1));
    }
    return files;
  }
  static Strings Sorted(Strings s) {
    std::sort(s.begin(), s.end());
    return s;
  }
  void Date(const std::string& relative, int year, int month, int day) {
    const double date = platform::rt::DateSerial(year, month, day);
    const platform::UnixTime t = platform::unix_from_filetime(*platform::filetime_from_date(date));
    const timespec times[2] = {{t.seconds, 0}, {t.seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Path(relative).c_str(), times, 0), 0);
  }
};

TEST_F(Searches, FileNameSearchTriesTheDateFirstThenPatternsAndAddsTheHintOnce) {
  Open();
  Write_Picture(Path("A/X/scan.tif"), 16, 12, Image_Type_TIFF, "", "");
  fs::create_directories(Path("A/Sub.d"));
  Write_Picture(Path("A/Sub.d/a9.tif"), 16, 12, Image_Type_TIFF, "", "");
  for (const char* file : {"A/a1.jpg", "A/a2.jpg", "A/X/x1.jpg", "A/X/scan.tif"}) {
    Date(file, 2020, 1, 1);
  }
  Date("A/a2.jpg", 2024, 3, 5);
  Show(Path("A"));
  const std::string prompt = "Enter search criteria, including wildcards.\rSearch for files in folder: \r" +
                             Path("A") + "/\rand its subfolders.";
  script()
      .expect_inputbox(prompt, "*.png")
      .expect_inputbox(prompt + "\r" + Prompt_Hint, "1/1/2030")
      .expect_inputbox(prompt + "\r" + Prompt_Hint, "3/5/2024");
  Button(4);
  const auto& prompts = script().prompts();
  ASSERT_EQ(prompts.size(), 3u);
  EXPECT_EQ(prompts[0].title, "Search Criteria");
  EXPECT_EQ(prompts[0].text, prompt);
  EXPECT_EQ(prompts[1].default_text, "*.png");
  EXPECT_EQ(prompts[2].text, prompt + "\r" + Prompt_Hint) << "the hint once";
  // From 00:00 of that day, the grid's patterns, below the folder.
  EXPECT_EQ(Grid_Files(), (Strings{"A/a2.jpg"}));
  EXPECT_EQ(form().File_Status_Label->Caption(), " 1 file, 0 selected");

  // Two patterns: either one, folder by folder; the folder with a period is not searched.
  script().expect_inputbox(prompt, "*.tif;a*");
  Menu("Search_Menu_Item", 101);
  EXPECT_EQ(Sorted(Grid_Files()), (Strings{"A/X/scan.tif", "A/a1.jpg", "A/a2.jpg"}));

  // An empty answer ends the command; the grid keeps what it shows.
  script().expect_inputbox(prompt, "");
  Button(4);
  EXPECT_EQ(Sorted(Grid_Files()), (Strings{"A/X/scan.tif", "A/a1.jpg", "A/a2.jpg"}));
}

TEST_F(Searches, DescriptionSearchFindsAWordInAnyLetterCaseAndTheResultCanBePicked) {
  Open();
  Write_Picture(Path("A/X/beach.jpg"), 16, 12, Image_Type_JPEG, "A sunny BEACH day", "");
  Write_Picture(Path("AB/dunes.tif"), 16, 12, Image_Type_TIFF, "Dunes by the beach", "");
  Write_Picture(Path("AB/note.txt"), 16, 12, Image_Type_JPEG, "beach, but no picture name", "");
  const std::string prompt =
      "Enter search criteria, including wildcards.\rSearch for descriptions in folder: \r" +
      pics_ + "/\rand its subfolders.";
  script()
      .expect_inputbox(prompt, "*ocean*")
      .expect_inputbox(prompt + "\r" + Prompt_Hint, "*lake*")
      .expect_inputbox(prompt + "\r" + Prompt_Hint, "*Beach*");
  Button(5);
  EXPECT_EQ(script().prompts().back().text, prompt + "\r" + Prompt_Hint);
  EXPECT_EQ(Sorted(Grid_Files()), (Strings{"A/X/beach.jpg", "AB/dunes.tif"}));

  // The result is picked like any listing.
  form().Picture_Path_zanGrid->set_SelectRow(0);
  Button(1);
  ASSERT_EQ(form().List().Picture_Count, 2);
  EXPECT_EQ(Sorted({form().List().Picture_Records[1].Picture_Description,
                    form().List().Picture_Records[2].Picture_Description}),
            (Strings{"A sunny BEACH day", "Dunes by the beach"}));

  // An empty pattern list has nothing to search.
  Program_Settings().File_Pattern = "";
  script().expect_inputbox(prompt, "*").expect_inputbox(prompt + "\r" + Prompt_Hint, "");
  Menu("Search_Menu_Item", 102);
}

TEST_F(Searches, AResultReplacesAListOfFoldersWithFiles) {
  Open();
  ASSERT_TRUE(Show_Folder_List(pics_));
  ASSERT_EQ(form().f_zanExplorer->ExplorerGridMode(), 1);
  script().expect_inputbox("Search for files in folder: ", "*.jpg");
  Menu("Search_Menu_Item", 101);
  EXPECT_EQ(form().f_zanExplorer->ExplorerGridMode(), 0);
  EXPECT_EQ(Sorted(Grid_Files()), (Strings{"A/X/x1.jpg", "A/a1.jpg", "A/a2.jpg", "AB/b1.jpg"}));
  EXPECT_EQ(form().File_Status_Label->Caption(), " 4 files, 0 selected");
}

}  // namespace
}  // namespace korvo
