// Save As of a picture the person picked through a chain of folder links: the chooser opens
// on the folder the person sees the picture in, and a bare name typed there is saved in it.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/file_chooser/explorer_form.h"
#include "main_window/testing/picture_folder.h"
#include "program/tests/registered_windows_fixture.h"
#include "retouch/retouch_form.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace testing;

class SaveAsThroughFolderLink : public With_Registered_Windows<SavingTest> {};

// ch/pics/a.jpg; ch/links/album leads to ../pics and ch/links/album2 to album, and ch/links
// holds a file of its own. The person selects album2 in the tree, picks a.jpg, opens Retouch
// and chooses Save As: the chooser lists a.jpg, not ch/links' own file, and "saved.jpg" typed
// there is written beside a.jpg, named by the folder the picture was picked from.
TEST_F(SaveAsThroughFolderLink, TheChooserOpensOnThePicturesFolderAndABareNameIsSavedThere) {
  const std::string ch = env().temp_dir() + "/ch/";
  Write_Pictures(ch + "pics", {{.name = "a.jpg"}});
  fs::create_directories(ch + "links");
  std::ofstream(ch + "links/own.jpg") << "ch/links' own file";
  fs::create_directory_symlink("../pics", ch + "links/album");
  fs::create_directory_symlink("album", ch + "links/album2");
  Start_Program();
  Register_Windows();
  // As a click on the row does: the tree selects it, and the explorer lists what it leads to.
  ASSERT_EQ(form().Folder_Tree()->SetToDirectory((ch + "links/album2").c_str()), 0);
  list().Refresh_File_Grid(true);
  form().Picture_Path_zanGrid->set_SelectRow(0);
  Button(1);
  ASSERT_EQ(list().Picture_Count, 1);
  const std::string picked = Record(1).Picture_Folder;
  ASSERT_TRUE(fs::equivalent(picked, ch + "pics")) << picked;

  Select({1});
  Menu("Retouch_Menu_Item", 103);
  std::vector<std::string> listed;
  script().on_modal<zanExplorer_Form>([&](zanExplorer_Form& chooser) {
    zanGrid& grid = *chooser.Explorer_zanGrid;
    for (zanGrid::Long row = 1; row <= grid.Rows(); ++row) {
      listed.push_back(grid.CellText(1, row) + "." + grid.CellText(2, row));
    }
    chooser.Explorer_FileName_Text->set_Text("saved.jpg");
    chooser.OK_Command_Click();
  });
  Retouch_Form& retouch = dynamic_cast<Retouch_Form&>(*commands_.Windows().Retouch);
  retouch.Save_Undo_ButtonPressed(4);
  EXPECT_EQ(script().unmet(), std::vector<std::string>{}) << "the chooser was not shown";

  EXPECT_EQ(listed, std::vector<std::string>{"a.jpg"});
  EXPECT_TRUE(fs::exists(ch + "pics/saved.jpg")) << "not saved beside the picture";
  EXPECT_FALSE(fs::exists(ch + "links/saved.jpg")) << "saved in the folder of the links";
  EXPECT_GT(Index_Of(picked + "saved.jpg"), 0) << "not listed under the folder it was saved in";
  EXPECT_TRUE(retouch.Close_Window());
}

}  // namespace
}  // namespace korvo
