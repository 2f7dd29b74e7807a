// Finding pictures of the list by key and by path stays right while records are appended,
// removed, renamed, moved to another folder and reordered: after each change every key and
// every path (and a few that are not in the list) is looked up and compared with a walk
// through the list.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/picture_order.h"
#include "main_window/testing/file_operations_fixture.h"

namespace korvo {
namespace {

class PictureLookup : public testing::File_Operations_Test {
 protected:
  // Every lookup answered as a walk through the list answers it.
  void Expect_Lookups_Agree(const std::string& after) {
    SCOPED_TRACE(after);
    std::vector<std::string> paths = {folder + "gone.jpg", target + "a.jpg", ""};
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
      const Picture_Record& record = list.Picture_Records[i];
      EXPECT_EQ(list.Picture_Key_To_Index(record.Picture_Key), i) << record.Full_Path();
      paths.push_back(record.Full_Path());
    }
    for (const std::int32_t key : {0, -3, list.Next_Picture_Key, list.Next_Picture_Key + 50}) {
      EXPECT_EQ(list.Picture_Key_To_Index(key), -1) << key;
    }
    for (const std::string& path : paths) {
      for (std::int32_t first = 0; first <= list.Picture_Count + 1; ++first) {
        std::int32_t walked = 0;
        for (std::int32_t i = std::max(first, 1); i <= list.Picture_Count && walked == 0; ++i) {
          if (list.Picture_Records[i].Full_Path() == path) walked = i;
        }
        EXPECT_EQ(list.Find_Index_By_Path(path, first), walked) << path << " from " << first;
      }
    }
  }
};

TEST_F(PictureLookup, KeysAndPathsAreFoundAcrossEveryChangeOfTheList) {
  Add("a.jpg");
  Add("b.jpg");
  Add("c.jpg");
  Add_Record(folder, "b.jpg");  // a second record of one file
  Expect_Lookups_Agree("the first records");

  Add("d.jpg");
  Add("e.jpg");
  Expect_Lookups_Agree("records appended after a lookup");

  list.Picture_Records[2].Picture_Lock = 2;  // marked for removal
  files.Remove_Marked_Pictures();
  ASSERT_EQ(Names(), (std::vector<std::string>{"a.jpg", "c.jpg", "b.jpg", "d.jpg", "e.jpg"}));
  Expect_Lookups_Agree("a record removed");

  files.Rename_Pictures({list.Picture_Records[3].Picture_Key, list.Picture_Records[4].Picture_Key},
                        {"bee.jpg", "dee.jpg"});
  ASSERT_EQ(Names(), (std::vector<std::string>{"a.jpg", "c.jpg", "bee.jpg", "dee.jpg", "e.jpg"}));
  Expect_Lookups_Agree("files renamed");

  Select({4, 1});
  ASSERT_EQ(Move_Selected_Pictures(list, 3), 2);
  ASSERT_EQ(Names(), (std::vector<std::string>{"c.jpg", "dee.jpg", "a.jpg", "bee.jpg", "e.jpg"}));
  Expect_Lookups_Agree("records reordered");

  Select({3});
  files.Move_Selected_To_Folder(target);
  ASSERT_EQ(list.Picture_Records[3].Picture_Folder, target);
  Expect_Lookups_Agree("a file moved to another folder");

  list.Picture_Records.resize(1);
  list.Picture_Count = 0;
  Add("f.jpg");
  Expect_Lookups_Agree("the list emptied and filled anew");
}

}  // namespace
}  // namespace korvo
