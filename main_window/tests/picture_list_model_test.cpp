// The picture list's checks, selection, script storage, prepared scripts, descriptions,
// unsaved-work questions, activity bits and locks, over records made in memory.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/picture_list.h"
#include "main_window/testing/recording_host.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using testing::Recording_Host;

// Splits a script into the one-based form the list stores: items[1] to items[count] are the items,
// and entry 0 is a placeholder of type 0. The number of items comes back in count, which is
// overwritten by each call.
Script_Item_List Items(const std::string& script, std::int32_t& count) {
  Script_Item_List items;
  Split_Script_Items(script, items, count);
  return items;
}

class PictureListModel : public platform::test::FormsTest {
 protected:
  PictureListModel() : list(host) {}

  // n records with keys 1 .. n, 24 bits deep, no bitmaps.
  void Fill(std::int32_t n) {
    // One entry more than n, because records are numbered from 1 and entry 0 stays unused.
    list.Picture_Records.assign(static_cast<std::size_t>(n) + 1, Picture_Record{});
    for (std::int32_t i = 1; i <= n; ++i) {
      Picture_Record& r = list.Picture_Records[i];
      // Keys come from the list's own counter, so they equal the indexes only for the first Fill
      // of a fresh list; a second Fill would carry on at n + 1.
      r.Picture_Key = list.Next_Picture_Key++;
      r.Picture_Pixel_Depth = 24;
      r.Picture_File_Name = "p" + std::to_string(i) + ".jpg";
      // The single entry is the unused entry 0, so the record starts with an empty script whose
      // first item will go to index 1.
      r.Script_Items.resize(1);
    }
    list.Picture_Count = n;
  }
  // The vector can be longer than the selection, since it grows ten entries at a time, so the
  // range is cut by Selected_Count and not by the vector's size.
  std::vector<std::int32_t> Selection() const {
    return {list.Selected_Indexes.begin() + 1,
            list.Selected_Indexes.begin() + 1 + list.Selected_Count};
  }

  // host stands before list because the constructor hands it to list: members are built in the
  // order declared and destroyed in reverse, so the host outlives the list that uses it.
  Recording_Host host;
  Picture_List list;
};

TEST(CameraSummary, ExposureApertureAndFlash) {
  // Zero leaves a value unset, which lets a row show which of two fields wins when both are given:
  // exposure time over shutter speed, f-number over aperture value.
  const auto record = [](float exposure, float shutter, float f_number, float aperture,
                         bool flash) {
    EXIF_Record r;
    r.Valid = true;
    r.Exposure_Time = exposure;
    r.Shutter_Speed = shutter;
    r.F_Number = f_number;
    r.Aperture = aperture;
    r.Flash_Fired = flash;
    return r;
  };
  // Two seconds prints as a decimal, 2.0s, but 1/125 of a second as a fraction, 1/125s. Apertures
  // carry one decimal, so 11 gives f/11.0, and a fired flash adds a sign of its own. The parts
  // present are joined by a comma and a space; an absent part leaves no stray comma.
  const struct {
    const char* what;
    EXIF_Record record;
    std::string text;
  } rows[] = {
      {"two seconds", record(2.0f, 0, 0, 0, false), "2.0s"},
      {"half a second goes to the even 2", record(0.5f, 0, 0, 0, false), "1/2s"},
      {"all three", record(1.0f / 125, 0, 5.6f, 0, true), "1/125s, f/5.6, \u00A4"},
      {"shutter speed when no exposure time", record(0, 1.0f / 60, 0, 0, false), "1/60s"},
      {"exposure time before shutter speed", record(1.0f / 250, 1.0f / 60, 0, 0, false),
       "1/250s"},
      {"aperture value when no f-number", record(0, 0, 0, 2.8f, false), "f/2.8"},
      {"f-number before aperture value", record(0, 0, 11, 2.8f, false), "f/11.0"},
      {"flash alone", record(0, 0, 0, 0, true), "\u00A4"},
      {"nothing set", record(0, 0, 0, 0, false), ""},
  };
  for (const auto& r : rows) EXPECT_EQ(Build_Camera_Summary(r.record), r.text) << r.what;
  EXPECT_EQ(Build_Camera_Summary(EXIF_Record{}), "") << "no camera block";
}

// A hold is on a file, whichever record placed it: another record of the held file (here
// through a linked folder) is not handed to a window, and a window's save over its own file
// leaves out its own holds only, never another window's hold of the same file.
TEST_F(PictureListModel, AHoldIsOnTheFileWhicheverRecordPlacedIt) {
  namespace fs = std::filesystem;
  const std::string folder = env().temp_dir() + "/pics/";
  fs::create_directories(folder);
  // The link gives a.jpg a second path, so records 1 and 2 name one file with different folder
  // texts. Comparing the texts alone would miss that they share it.
  fs::create_directory_symlink(folder, env().temp_dir() + "/link");
  for (const char* name : {"a.jpg", "b.jpg"}) std::ofstream(folder + name) << name;
  Fill(3);
  // Entry 0 is filler, so that a record's index picks its own folder and name.
  const std::string folders[] = {"", folder, env().temp_dir() + "/link/", folder};
  const char* names[] = {"", "a.jpg", "a.jpg", "b.jpg"};
  for (std::int32_t i = 1; i <= 3; ++i) {
    list.Picture_Records[i].Picture_Folder = folders[i];
    list.Picture_Records[i].Picture_File_Name = names[i];
  }
  list.Picture_Records[1].Picture_Lock = Lock_Retouch;
  std::vector<std::int32_t> keys;
  std::int32_t count = 0;
  // The answer to a message box is queued before the call that shows it. Record 1 alone carries a
  // lock, yet two pictures are counted: record 2 is refused for the file it shares, which leaves
  // key 3 behind the unused entry 0.
  script().expect_msgbox("2 pictures locked by another function.", platform::vbOK);
  list.Return_Usable_Picture_Keys(keys, count, 1, 1, 1, true);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{0, 3})) << "a.jpg is held by both its records";

  EXPECT_TRUE(platform::Write_Gate::pass(folder + "a.jpg", list.Exempt_Own_Holds(1)));
  list.Picture_Records[2].Picture_Lock = Lock_Retouch;  // the same window on both records
  EXPECT_TRUE(platform::Write_Gate::pass(folder + "a.jpg", list.Exempt_Own_Holds(1)));
  // The two records now carry different locks. Exempting the holds of record 1's window no longer
  // covers record 2, so the gate refuses the write and counts one picture.
  list.Picture_Records[2].Picture_Lock = Lock_Wand;  // another window on the other record
  script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
  EXPECT_FALSE(platform::Write_Gate::pass(folder + "a.jpg", list.Exempt_Own_Holds(1)));
  for (std::int32_t i = 1; i <= 3; ++i) list.Picture_Records[i].Picture_Lock = 0;
}

TEST_F(PictureListModel, UsableKeysFollowTheSelectionLocksAndDepth) {
  std::vector<std::int32_t> keys;
  std::int32_t count = -1;
  script().expect_msgbox("No pictures available.", platform::vbOK);
  EXPECT_EQ(list.Return_Usable_Picture_Keys(keys, count, 1, 1, 0, false), 0);

  Fill(5);
  // Mode 0 tolerates a viewing lock and mode 1 does not. With colour pictures only, mode 0 drops 3
  // (locked) and 4 (8 bits) and gives 1, 2, 5. Mode 1 at any depth drops 2 and 3 as locked and
  // gives 1, 4, 5.
  list.Picture_Records[2].Picture_Lock = Lock_Zoom_View_Viewing;  // only exclusive use refuses
  list.Picture_Records[3].Picture_Lock = Lock_Retouch;
  list.Picture_Records[4].Picture_Pixel_Depth = 8;
  const auto usable = [&](std::int32_t all_if_fewer, std::int32_t mode, bool any_depth) {
    list.Return_Usable_Picture_Keys(keys, count, 1, all_if_fewer, mode, any_depth);
    // The keys are one-based like the records, so the vector holds one entry more than the count;
    // the lambda strips that entry before comparing.
    EXPECT_EQ(static_cast<std::int32_t>(keys.size()) - 1, count);
    return std::vector<std::int32_t>(keys.begin() + 1, keys.end());
  };
  script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
  EXPECT_EQ(usable(1, 0, false), (std::vector<std::int32_t>{1, 2, 5})) << "all if fewer, mode 0";
  script().expect_msgbox("2 pictures locked by another function.", platform::vbOK);
  EXPECT_EQ(usable(1, 1, true), (std::vector<std::int32_t>{1, 4, 5})) << "mode 1, any depth";
  script().expect_msgbox("No pictures selected for function.", platform::vbOK);
  EXPECT_EQ(usable(0, 0, false), std::vector<std::int32_t>{}) << "none selected, none taken";

  // Selected out of numerical order on purpose: the keys must come back as 5, 4, 1. Record 3 is
  // locked but not selected, so no message about locks is expected.
  list.Set_Index_Selected(5, true);
  list.Set_Index_Selected(4, true);
  list.Set_Index_Selected(1, true);
  EXPECT_EQ(usable(0, 0, true), (std::vector<std::int32_t>{5, 4, 1})) << "selection order";
  // Dropping 5 and 1 leaves record 4, whose 8 bits are refused when only colour will do. The
  // result is the same message as for an empty selection.
  script().expect_msgbox("No pictures selected for function.", platform::vbOK);
  list.Set_Index_Selected(5, false);
  list.Set_Index_Selected(1, false);
  EXPECT_EQ(usable(0, 0, false), std::vector<std::int32_t>{}) << "only a grey one selected";
}

TEST_F(PictureListModel, SelectedIndexesTakeAllOnlyWhenAsked) {
  std::vector<std::int32_t> indexes;
  std::int32_t count = 0;
  EXPECT_EQ(list.Return_Selected_Indexes(indexes, count, 1, true), 0) << "empty list";
  Fill(3);
  // The third argument is the minimum wanted, and the last one allows the whole list when fewer
  // are selected. With one picture selected, a minimum of 2 gives all three, while a minimum of 1
  // gives just index 2.
  EXPECT_EQ(list.Return_Selected_Indexes(indexes, count, 1, true), 3);
  EXPECT_EQ(list.Return_Selected_Indexes(indexes, count, 1, false), 0);
  list.Set_Index_Selected(2, true);
  EXPECT_EQ(list.Return_Selected_Indexes(indexes, count, 2, true), 3) << "fewer than minimum";
  EXPECT_EQ(list.Return_Selected_Indexes(indexes, count, 1, true), 1);
  EXPECT_EQ(indexes[1], 2);
}

TEST_F(PictureListModel, TheSelectionKeepsItsOrderAndGrowsByTen) {
  Fill(12);
  // The return value is the state before the call, not whether it succeeded: false for a picture
  // newly selected, true for one that already was. Removing 2 from 5, 2, 9 closes the gap and
  // keeps 5 ahead of 9.
  for (std::int32_t i : {5, 2, 9}) EXPECT_FALSE(list.Set_Index_Selected(i, true));
  EXPECT_TRUE(list.Set_Index_Selected(2, false));
  EXPECT_EQ(Selection(), (std::vector<std::int32_t>{5, 9}));
  EXPECT_EQ(list.Return_Selected_Position(9), 2);
  EXPECT_EQ(list.Return_Selected_Position(2), 0);
  EXPECT_TRUE(list.Set_Index_Selected(5, true)) << "selecting again reports it was selected";
  // Indexes outside 1 to 12 report false and leave the selection as it was.
  EXPECT_FALSE(list.Set_Index_Selected(0, true));
  EXPECT_FALSE(list.Set_Index_Selected(13, true));
  EXPECT_EQ(Selection(), (std::vector<std::int32_t>{5, 9}));

  // 5 and 9 are selected already and keep the first two places; the other ten are added behind
  // them. Twelve entries need a second block of ten, and with the unused entry 0 that makes 21.
  for (std::int32_t i = 1; i <= 12; ++i) list.Set_Index_Selected(i, true);
  EXPECT_EQ(list.Selected_Count, 12);
  EXPECT_EQ(list.Selected_Indexes.size(), 21u) << "from 10 to 20 entries";

  host.log.clear();
  // Taking out 12 leaves eleven pictures, matching the eleven log lines: deselecting one index
  // draws nothing itself, and the frames are erased by Clear_Selection.
  list.Set_Index_Selected(12, false);
  list.Clear_Selection();
  EXPECT_EQ(list.Selected_Count, 0);
  EXPECT_EQ(host.log.size(), 11u);
  EXPECT_EQ(host.log.front(), "Frame 5 off") << "frames erased in selection order";
}

TEST(RemoveScriptItemTypes, RemovesTheTypesAndClosesTheGaps) {
  // Type 0 in the removal list matches no real item, and neither does a type the script lacks, so
  // both leave the script whole. The other rows take items from the start, the middle and both
  // ends, so that the survivors have to move down.
  const struct {
    const char* script;
    std::vector<std::int32_t> types;
    std::vector<std::int32_t> left;
  } rows[] = {
      {"ConOpt(0.005,0.005,LUM);Crop(1,2,3,4);Unsharp(1,1,1,1,1,K)", {0}, {1, 5, 7}},
      {"ConOpt(0.005,0.005,LUM);Crop(1,2,3,4);Unsharp(1,1,1,1,1,K)", {1, 7}, {5}},
      {"Crop(1,2,3,4);Blur(1,1,K);Crop(5,6,7,8)", {5}, {8}},
      {"Crop(1,2,3,4)", {9}, {5}},
      {"ConOpt(0.005,0.005,LUM);Crop(1,2,3,4);Blur(1,1,K)", {5}, {1, 8}},
      {"", {1}, {}},
  };
  for (const auto& r : rows) {
    std::int32_t count = 0;
    Script_Item_List items = Items(r.script, count);
    const std::size_t length = items.size();
    Remove_Script_Item_Types(items, count, r.types);
    std::vector<std::int32_t> left;
    for (std::int32_t i = 1; i <= count; ++i) left.push_back(items[i].Type);
    EXPECT_EQ(left, r.left) << r.script;
    // Items that keep their place keep their text as well as their type.
    std::string texts;
    // The expected text is built from a fresh split of the same script, independent of the list
    // under test. Type 0 is skipped because the loop also visits the placeholder in entry 0.
    for (const auto& item : Items(r.script, count)) {
      if (item.Type != 0 && std::find(r.types.begin(), r.types.end(), item.Type) == r.types.end()) {
        texts += (texts.empty() ? "" : ";") + item.Text;
      }
    }
    // left gives the number of items kept, because the split in the loop above set count back to
    // the number before the removal.
    EXPECT_EQ(Join_Script_Items(items, static_cast<std::int32_t>(left.size())), texts) << r.script;
    EXPECT_EQ(items.size(), length) << "the list keeps its length";
    for (std::size_t i = static_cast<std::size_t>(count) + 1; i < items.size(); ++i) {
      EXPECT_EQ(items[i], Script_Item{}) << r.script;
    }
  }
}

TEST_F(PictureListModel, ScriptsAreClearedCopiedAndPasted) {
  Fill(3);
  std::int32_t count = 0;
  list.Picture_Records[1].Script_Items = Items("Crop(1,2,3,4);Blur(1,1,K)", count);
  list.Picture_Records[1].Script_Item_Count = count;

  // Pasting before anything was copied gives empty scripts, marked modified.
  EXPECT_EQ(list.Paste_Script(0, true), 3);
  for (std::int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(list.Picture_Records[i].Script_Item_Count, 0);
    EXPECT_TRUE(list.Picture_Records[i].Scripts_Modified);
  }
  EXPECT_EQ(list.Paste_Script(0, false), 0) << "nothing selected";

  // Record 2 needs its script again, since the paste above emptied all three.
  list.Picture_Records[2].Script_Items = Items("Crop(1,2,3,4);Blur(1,1,K)", count);
  list.Picture_Records[2].Script_Item_Count = count;
  // Selection order decides the source: record 2 was selected first, so its two items are copied
  // and then pasted to both 2 and 3.
  list.Set_Index_Selected(2, true);
  list.Set_Index_Selected(3, true);
  list.Copy_Selected_Script();
  EXPECT_EQ(list.Copied_Script_Item_Count, 2) << "from the first picture selected";
  EXPECT_EQ(list.Paste_Script(0, false), 2);
  EXPECT_EQ(list.Picture_Records[3].Script_Items[2].Type, Script_Item_Blur);

  // Clearing marks modified only the scripts that had items.
  list.Picture_Records[2].Scripts_Modified = false;
  list.Empty_Picture_Script(3);
  list.Clear_Picture_Scripts(false);
  EXPECT_TRUE(list.Picture_Records[2].Scripts_Modified);
  EXPECT_FALSE(list.Picture_Records[3].Scripts_Modified);
  EXPECT_EQ(list.Picture_Records[2].Script_Item_Count, 0);

  // Adding returns the new item's index. Two additions to an emptied script give 1 and 2, and
  // three entries with the unused entry 0.
  EXPECT_EQ(list.Add_Script_Item(3), 1);
  EXPECT_EQ(list.Add_Script_Item(3), 2);
  EXPECT_EQ(list.Picture_Records[3].Script_Items.size(), 3u);
  EXPECT_TRUE(list.Picture_Records[3].Scripts_Modified);
}

TEST_F(PictureListModel, ThePreparedScriptsAndTheirMenuItems) {
  Fill(1);
  EXPECT_EQ(list.Paste_Script(2, true), 0) << "before the prepared scripts are built";
  list.Build_Prepared_Scripts();
  EXPECT_TRUE(host.logged("ScriptMenu Contrast Optimize People Buildings/Machines"));
  ASSERT_EQ(list.Prepared_Script_Count, 3);
  EXPECT_EQ(list.Prepared_Script_Index, 0);
  const struct {
    std::int32_t index;
    std::vector<Script_Item> items;
  } rows[] = {
      {1, {{1, "ConOpt(0.005,0.005,LUM)"}}},
      {2, {{1, "ConOpt(0.005,0.005,LUM)"}, {7, "Unsharp(0.75,0.25,1.5,2,5,K)"}}},
      {3, {{1, "ConOpt(0.005,0.005,LUM)"}, {7, "Unsharp(0.25,0.75,1.5,5,2,K)"}}},
  };
  for (const auto& r : rows) {
    const Prepared_Script& script = list.Prepared_Scripts[r.index];
    EXPECT_EQ(std::vector<Script_Item>(script.Script_Items.begin() + 1,
                                       script.Script_Items.begin() + 1 + script.Script_Item_Count),
              r.items)
        << script.Name;
    // Pasting replaces the script instead of adding to it: over the three rows the record holds 1,
    // 2 and 2 items, where adding would give 1, 3 and 5.
    EXPECT_EQ(list.Paste_Script(r.index, true), 1);
    EXPECT_EQ(list.Picture_Records[1].Script_Item_Count, script.Script_Item_Count);
  }
}

TEST_F(PictureListModel, UnsavedWorkQuestionsCountAllOrTheSelection) {
  Fill(3);
  list.Picture_Records[1].Scripts_Modified = true;
  list.Picture_Records[3].Scripts_Modified = true;
  list.Picture_Records[3].Description_Modified = true;
  list.Set_Index_Selected(3, true);
  // keep is true when the user does not abandon the changes, so No and Cancel both count as
  // keeping. Scripts are modified in records 1 and 3, giving 2 for the whole list and 1 for the
  // selection; the one modified description is in record 3, which is also the selected one.
  const struct {
    bool all;
    bool scripts;
    int answer;
    const char* text;
    bool keep;
  } rows[] = {
      {true, true, platform::vbYes, "2 scripts modified, do you wish to abandon", false},
      {true, true, platform::vbNo, "use Script menu to save modified scripts.", true},
      {false, true, platform::vbCancel, "1 scripts modified", true},
      {true, false, platform::vbYes, "1 descriptions modified", false},
      {false, false, platform::vbNo, "use File menu, Save Selected As", true},
  };
  for (const auto& r : rows) {
    script().expect_msgbox(r.text, r.answer);
    EXPECT_EQ(r.scripts ? list.Scripts_Keep_Modifications(r.all)
                        : list.Descriptions_Keep_Modifications(r.all),
              r.keep)
        << r.text;
  }
  // The selection moves to record 2, which has no changes. No answer is queued, so the call has to
  // return without asking.
  list.Set_Index_Selected(3, false);
  list.Set_Index_Selected(2, true);
  EXPECT_FALSE(list.Scripts_Keep_Modifications(false)) << "nothing to ask about";
}

TEST_F(PictureListModel, DescribingWritesChangedDescriptionsAndKeepsFailuresModified) {
  // The host has no describe dialog yet, so the call ends with this message.
  script().expect_msgbox("Feature Not Implemented", platform::vbOK);
  list.Describe_Selected_Pictures();

  testing::Fake_Describe dialog;
  host.describe = &dialog;
  Fill(3);
  // Nothing is selected, so all three records are candidates and the locked record 2 falls out.
  // The answers then go to records 1 and 3 in turn. Only record 3's text changes, hence a single
  // rewrite.
  list.Picture_Records[1].Picture_Description = "same";
  list.Picture_Records[2].Picture_Lock = Lock_Wand;
  dialog.answers = {"same", "New"};
  host.rewrite_succeeds = false;
  script().expect_msgbox("1 picture locked", platform::vbOK);
  list.Describe_Selected_Pictures();
  EXPECT_EQ(dialog.keys_seen, (std::vector<std::int32_t>{1, 3}));
  EXPECT_FALSE(list.Picture_Records[1].Description_Modified) << "unchanged writes nothing";
  EXPECT_EQ(list.Picture_Records[3].Picture_Description, "New");
  EXPECT_TRUE(list.Picture_Records[3].Description_Modified) << "the write failed";
  EXPECT_EQ(host.count_of("Rewrite"), 1);

  // A write that succeeds clears the mark which the failed one left on record 3.
  host.rewrite_succeeds = true;
  dialog.answers = {"same", "Newer"};
  script().expect_msgbox("1 picture locked", platform::vbOK);
  list.Describe_Selected_Pictures();
  EXPECT_FALSE(list.Picture_Records[3].Description_Modified);

  dialog.accept = false;
  dialog.answers = {"x", "y"};
  script().expect_msgbox("1 picture locked", platform::vbOK);
  list.Describe_Selected_Pictures();
  EXPECT_EQ(list.Picture_Records[3].Picture_Description, "Newer") << "cancelled";
}

TEST_F(PictureListModel, LocksAndActivityBits) {
  Fill(3);
  const std::vector<std::int32_t> p{2};
  // These bits must survive every step below: locking and unlocking may touch the lock bits alone.
  list.Picture_Records[2].Picture_Lock = 0x05;  // low bits are no locks
  list.Set_Form_Active(Active_Adjust, true);
  list.Set_Form_Enabled_Pictures_Locked(false, true, p, Lock_Adjust);
  list.Set_Form_Active(Active_Wand, true);
  list.Set_Form_Enabled_Pictures_Locked(false, true, p, Lock_Wand);
  // 18 is 16 + 2, the bits of the two windows now active.
  EXPECT_EQ(list.Active_Form_Bits, 18);

  // Unlocking names the window's own lock, so the other window's hold on the same picture stays.
  list.Set_Form_Enabled_Pictures_Locked(true, false, p, Lock_Adjust);
  list.Set_Form_Active(Active_Adjust, false);
  EXPECT_EQ(list.Picture_Records[2].Picture_Lock, Lock_Wand | 0x05);
  EXPECT_TRUE(list.Test_Picture_Key_Locked(2));

  list.Set_Form_Active(Active_Wand, false);  // closes without unlocking
  EXPECT_EQ(list.Active_Form_Bits, 0);
  EXPECT_EQ(list.Picture_Records[2].Picture_Lock, 0x05) << "the last window drops every lock";
  EXPECT_FALSE(list.Test_Picture_Key_Locked(2)) << "bits 0 to 7 are no lock";

  // Key 99 belongs to no record and is passed over, while record 3 is still locked. Unlike the
  // keys handed out by Return_Usable_Picture_Keys, these start at entry 0.
  const std::vector<std::int32_t> gone{3, 99};
  list.Set_Form_Enabled_Pictures_Locked(false, true, gone, Lock_Print_Preview);
  EXPECT_TRUE(list.Test_Picture_Locked(3)) << "a negative lock word is locked";
  EXPECT_FALSE(list.Test_Picture_Locked(0));
  EXPECT_FALSE(list.Test_Picture_Locked(4));
  EXPECT_FALSE(list.Test_Picture_Key_Locked(99));

  // Mode 0 refuses exclusive locks and lets the viewing and print preview locks pass; mode 1
  // refuses those too. A word of 0xFF is free even in mode 1, since its bits all lie below the
  // locks.
  const struct {
    std::int32_t word, mode;
    bool free;
  } rows[] = {{0, 0, true},          {0xFF, 1, true},       {Lock_Retouch, 0, false},
              {Lock_Zoom_View, 0, false}, {Lock_Zoom_View_Viewing, 0, true},
              {Lock_Zoom_View_Viewing, 1, false}, {Lock_Print_Preview, 0, true},
              {Lock_Print_Preview, 1, false}};
  for (const auto& r : rows) {
    EXPECT_EQ(Picture_List::Test_Picture_Lock_Free(r.word, r.mode), r.free)
        << std::hex << r.word << " mode " << r.mode;
  }
}

TEST_F(PictureListModel, ResetDragStateAndRefreshFileGrid) {
  list.Mouse_Down_X = 10;
  list.Mouse_Down_Button = 1;
  list.Drag_Source = 2;
  list.Reset_Drag_State();
  // This value marks that no mouse position is held, which zero could not do as it is a real
  // coordinate. It is a power of two, so a float holds it exactly.
  EXPECT_EQ(list.Mouse_Down_X, -2147483648.0f);
  EXPECT_EQ(list.Mouse_Down_Y, -2147483648.0f);
  EXPECT_EQ(list.Mouse_Down_Button, 0);
  EXPECT_EQ(list.Drag_Source, 0);
  EXPECT_TRUE(host.logged("DropMarker -1"));

  // Mode 0 lists the files even without force, mode 1 only with it. The file status is brought up
  // to date in all three rows.
  const struct {
    std::int32_t mode;
    bool force;
    bool listed;
  } rows[] = {{0, false, true}, {1, false, false}, {1, true, true}};
  for (const auto& r : rows) {
    host.explorer.mode = r.mode;
    host.explorer.log.clear();
    host.log.clear();
    list.Refresh_File_Grid(r.force);
    EXPECT_EQ(!host.explorer.log.empty(), r.listed) << r.mode << " " << r.force;
    EXPECT_TRUE(host.logged("FileStatus"));
  }
}

TEST_F(PictureListModel, KeysAreFoundByScanning) {
  EXPECT_EQ(list.Picture_Key_To_Index(1), -1) << "empty list";
  Fill(4);
  // Key and index part here: record 3 answers to 40 and key 3 is gone, while key 4 is still found
  // at 4. A lookup that took the key for an index would fail the first two checks.
  list.Picture_Records[3].Picture_Key = 40;
  EXPECT_EQ(list.Picture_Key_To_Index(40), 3);
  EXPECT_EQ(list.Picture_Key_To_Index(3), -1);
  EXPECT_EQ(list.Picture_Key_To_Index(4), 4);
}

}  // namespace
}  // namespace korvo
