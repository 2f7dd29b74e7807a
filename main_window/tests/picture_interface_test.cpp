// The main window's public picture members, as other windows call them by key, over a list
// picked from real picture files: the test host every editing window's test uses.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/picture_interface.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using testing::Recorded_Save;
using testing::Writer_Call;

// Fixture in which each test starts with a fresh host and a list of three pictures. Tests act
// through form, then read the outcome from the list's records or from host.log, the host's ordered
// record of the drawing calls it received.
class PictureInterface : public platform::test::FormsTest {
 protected:
  // Gives the list's own record by reference, so a test can put a picture into a state, such as a
  // turn of 90, without the redraws that a call on form would log.
  Picture_Record& Rec(std::int32_t index) { return list.Picture_Records[index]; }
  // The record's working bitmap, which the list's cache keeps (the tests stay within its budget).
  platform::HBITMAP Working(std::int32_t index) { return list.Pin_Working_Bitmap(index).get(); }
  // Script items count from 1, so slot 0 is skipped and the type of item k stands at position k -
  // 1 of the result.
  std::vector<std::int32_t> Types(std::int32_t index) {
    std::vector<std::int32_t> types;
    for (std::int32_t k = 1; k <= Rec(index).Script_Item_Count; ++k) {
      types.push_back(Rec(index).Script_Items[k].Type);
    }
    return types;
  }
  // Get_DIB_Format fills all three values by reference; the bytes per pixel are dropped because
  // only width and height are compared.
  static std::pair<std::int32_t, std::int32_t> Size(platform::HBITMAP bitmap) {
    std::int32_t w = 0, h = 0, bytes = 0;
    Get_DIB_Format(bitmap, w, h, bytes);
    return {w, h};
  }
  // A picture in the folder that the list does not hold.
  std::string Unpicked_Jpeg() {
    return testing::Write_Pictures(program.folder, {{.name = "Bob's pier.jpg", .width = 120,
                                                     .height = 90, .description = "Bob's pier",
                                                     .camera_block = true}})[0];
  }

  // camera.jpg, tower.tif and grey.jpg at indexes 1 to 3.
  testing::Window_Test_Host program{env().temp_dir()};
  // These references bind to members of program, so program has to stay declared before them:
  // members are initialised in the order of their declaration.
  testing::Recording_Host& host = program.host;
  Picture_List& list = program.list;
  Picture_Interface& form = program.form;
  // The paths count from 0 and the list from 1, so paths[0] is the file of Rec(1).
  const std::string camera_jpeg = program.paths[0];
  const std::string portrait_tiff = program.paths[1];
  const std::string grey_jpeg = program.paths[2];
};

// Each kind of value has its own absent answer. Rotation uses -1 because 0 is a real rotation,
// while sizes, resolutions and the interval use 0, texts are empty and bitmaps are null.
TEST_F(PictureInterface, AKeyOrIndexThatNamesNoPictureGivesTheAbsentValues) {
  ASSERT_EQ(list.Picture_Count, 3);
  const std::int32_t unknown_key = 99;
  EXPECT_EQ(form.Return_Picture_Rotate(unknown_key), -1);
  // Dates are day numbers counted from 30 December 1899, so day 2 is 1 January 1900.
  EXPECT_EQ(form.Return_Picture_File_Date(unknown_key), 2.0) << "1 January 1900";
  EXPECT_EQ(form.Return_Picture_Description(unknown_key), "");
  EXPECT_EQ(form.Return_Picture_File_Name(unknown_key), "");
  EXPECT_EQ(form.Return_Picture_Path(unknown_key), "");
  EXPECT_EQ(form.Return_Picture_Interval_In_Seconds(unknown_key), 0.0f);
  EXPECT_EQ(form.Return_Picture_Horz_Pixels(unknown_key), 0);
  EXPECT_EQ(form.Return_Picture_Vert_Pixels(unknown_key), 0);
  EXPECT_EQ(form.Return_Picture_Pixel_Depth(unknown_key), 0);
  EXPECT_EQ(form.Return_Picture_Horz_Resolution(unknown_key), 0);
  EXPECT_EQ(form.Return_Picture_Vert_Resolution(unknown_key), 0);
  EXPECT_EQ(form.Return_Picture(unknown_key, 0, 1), nullptr);
  EXPECT_EQ(form.Return_Thumbnail_Picture(unknown_key, 90).get(), nullptr);
  // A turn of 0 is asked for as well as 90 because the two are answered differently for a known
  // key: the shared working bitmap for 0, a new copy for 90.
  EXPECT_EQ(form.Return_Thumbnail_Picture(unknown_key, 0).get(), nullptr);
  EXPECT_FALSE(form.Test_Picture_Key_Selected(unknown_key));
  EXPECT_FALSE(form.Test_Picture_Key_Locked(unknown_key));
  EXPECT_FALSE(form.Set_Picture_All_Script_Items(unknown_key, "Crop(1,1,1,1)"));
  EXPECT_FALSE(form.Set_Picture_Blur(unknown_key, 1, 1, 1, 0));
  EXPECT_EQ(form.Recall_Picture_All_Script_Items(unknown_key), "");
  // Starts filled so that the empty text afterwards proves the failed recall cleared it.
  std::string item = "x";
  EXPECT_EQ(form.Recall_Picture_Script_Item(unknown_key, Script_Item_Crop, item), -1);
  EXPECT_EQ(item, "");
  // The result is the position of the written item, and items count from 1, so 0 means that no
  // position can be given.
  EXPECT_EQ(form.Set_Picture_Script_Item(unknown_key, "Crop(1,1,1,1)", {}, 0), 0);
  form.Set_Picture_Horz_Resolution(unknown_key, 5);
  form.Rotate_Picture(unknown_key, 90);
  EXPECT_TRUE(host.log.empty()) << "an absent key changes and draws nothing";
  // The two indexes just outside the valid range: with three pictures, 0 and 4.
  for (std::int32_t index : {0, list.Picture_Count + 1}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(form.Return_Picture_From_Index(index, 0, 1), nullptr);
    EXPECT_FALSE(form.Test_Picture_Selected(index));
    EXPECT_FALSE(form.Test_Picture_Locked(index));
  }
  form.Set_Picture_Selected(list.Picture_Count + 1, true);
  EXPECT_EQ(list.Selected_Count, 0);
}

// Sets one resolution at a time and reads both back, so a setter that wrote the pair together, or
// wrote to another record, would show up.
TEST_F(PictureInterface, ReadsTheRecordsFileDataAndSetsResolutionsApart) {
  const std::int32_t key = Rec(2).Picture_Key;
  EXPECT_EQ(form.Return_Picture_Path(key), portrait_tiff);
  EXPECT_EQ(form.Return_Picture_File_Name(key), "tower.tif");
  EXPECT_EQ(form.Return_Picture_Description(key), "Tower");
  EXPECT_EQ(form.Return_Picture_File_Date(key), 45000.5);
  EXPECT_EQ(form.Return_Picture_Horz_Pixels(key), 90);
  EXPECT_EQ(form.Return_Picture_Vert_Pixels(key), 160);
  EXPECT_EQ(form.Return_Picture_Pixel_Depth(key), 24);
  // The grey picture has one byte per pixel, hence 8 bits against the 24 of the colour picture.
  EXPECT_EQ(form.Return_Picture_Pixel_Depth(Rec(3).Picture_Key), 8);
  form.Set_Picture_Horz_Resolution(key, 300);
  EXPECT_EQ(form.Return_Picture_Horz_Resolution(key), 300);
  EXPECT_EQ(form.Return_Picture_Vert_Resolution(key), 72);
  form.Set_Picture_Vert_Resolution(key, 150);
  EXPECT_EQ(form.Return_Picture_Horz_Resolution(key), 300);
  EXPECT_EQ(form.Return_Picture_Vert_Resolution(key), 150);
  EXPECT_EQ(form.Return_Picture_Horz_Resolution(Rec(1).Picture_Key), 72) << "other records kept";
}

// An unturned thumbnail is the list's own working bitmap, pinned; a turned one is a copy that
// belongs to its pin. Callers must therefore not alter or delete what they get for a turn of 0.
TEST_F(PictureInterface, PicturesAreLoadedTurnedByTheSumAndThumbnailsAreSharedOnlyUnturned) {
  const std::int32_t key = Rec(1).Picture_Key;  // 160 x 120
  // Counted while the working bitmap is already in the cache, so own_pin adds nothing and the
  // count at the end can match although own_pin is still alive.
  const std::int32_t start = Get_Bitmap_Count();
  const Pinned_Bitmap own_pin = form.Return_Thumbnail_Picture(key, 0);
  const platform::HBITMAP own = own_pin.get();
  EXPECT_EQ(own, Working(1));
  EXPECT_FALSE(own_pin.is_copy());
  EXPECT_EQ(form.Return_Thumbnail_Picture(key, 0).get(), own);
  Pinned_Bitmap a_pin = form.Return_Thumbnail_Picture(key, 90);
  EXPECT_TRUE(a_pin.is_copy());
  // Both copies are held at once, so different handles really mean two bitmaps and not one handle
  // used again.
  Pinned_Bitmap b_pin = form.Return_Thumbnail_Picture(key, 90);
  const platform::HBITMAP a = a_pin.get(), b = b_pin.get();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b) << "a new bitmap each time";
  EXPECT_NE(a, own);
  EXPECT_EQ(Size(a).first, Size(own).second) << "turned a quarter";
  // A record turned 90 and a delta of -180 reach the file at 270, never at -90.
  Rec(1).Picture_Rotate = 90;
  platform::HBITMAP full = form.Return_Picture(key, -180, 1);
  // 90 - 180 = -90, which is 270 in range; as a quarter turn it makes 160 x 120 into 120 x 160.
  EXPECT_EQ(Size(full), std::make_pair(120, 160));
  // The delta is 0 but the record's own 90 still counts, giving 120 x 160, and the last argument,
  // 2, divides both sides to 60 x 80.
  platform::HBITMAP half = form.Return_Picture_From_Index(1, 0, 2);
  EXPECT_EQ(Size(half), std::make_pair(60, 80));
  // The pins give up their copies on reset, while the plain handles from Return_Picture and
  // Return_Picture_From_Index belong to the caller and need Delete_Bitmap. Leaving out either
  // would leave the count above its start.
  a_pin.reset();
  b_pin.reset();
  Delete_Bitmap(full);
  Delete_Bitmap(half);
  EXPECT_EQ(Get_Bitmap_Count(), start);
}

// Follows one turn through all it touches: the stored angle, the working bitmap, the redraws and
// the show's modified mark. The file itself is not turned.
TEST_F(PictureInterface, RotatePictureKeepsTheSumInRangeAndRedrawsTheTurnedCell) {
  const std::int32_t key = Rec(1).Picture_Key;
  const auto before = Size(Working(1));
  const std::int32_t start = Get_Bitmap_Count();
  // Picture 1 is made the current one before the turn, and the expected log has Current 1 and
  // DrawBlowup after the cell's own Draw 1.
  host.current = 1;
  list.Slide_Show_File = "/tmp/show.kvs";
  form.Rotate_Picture(key, -90);
  EXPECT_EQ(form.Return_Picture_Rotate(key), 270);
  // The held bitmap itself is turned, so its width and height change places and later unturned
  // thumbnails come out already turned.
  EXPECT_EQ(Size(Working(1)), std::make_pair(before.second, before.first));
  EXPECT_EQ(Get_Bitmap_Count(), start) << "the old working bitmap is deleted";
  EXPECT_EQ(host.log, (std::vector<std::string>{"Draw 1", "Current 1", "DrawBlowup"}));
  EXPECT_TRUE(list.Slide_Show_Modified);
  EXPECT_EQ(Rec(1).Picture_Horz_Pixels, 160) << "the file's own size";
  // 270 + 450 = 720, two full turns, which is stored as 0 and brings the bitmap back to its first
  // size.
  form.Rotate_Picture(key, 450);
  EXPECT_EQ(form.Return_Picture_Rotate(key), 0);
  EXPECT_EQ(Size(Working(1)), before);
}

// At 90 each margin takes the value of the next one in the order left, top, right, bottom, and the
// bottom takes the left: 10, 20, 30, 40 becomes 20, 30, 40, 10.
TEST(RotateCropMargins, MovesTheMarginsRoundByTheAngle) {
  // Angles outside 0 to 359 count as their equal inside it, -90 as 270 and 450 as 90. An angle
  // that is no multiple of 90, such as 45, leaves the margins as they are.
  const struct {
    std::int32_t angle;
    std::array<std::int32_t, 4> expected;
  } cases[] = {
      {0, {10, 20, 30, 40}},  {90, {20, 30, 40, 10}},   {180, {30, 40, 10, 20}},
      {270, {40, 10, 20, 30}}, {-90, {40, 10, 20, 30}}, {450, {20, 30, 40, 10}},
      {45, {10, 20, 30, 40}},
  };
  for (const auto& c : cases) {
    // Set anew for each case because the call changes the four margins in place.
    std::int32_t l = 10, t = 20, r = 30, b = 40;
    Rotate_Crop_Margins(l, t, r, b, c.angle);
    EXPECT_EQ((std::array<std::int32_t, 4>{l, t, r, b}), c.expected) << c.angle;
  }
}

// The caller speaks of the picture as it sees it, the script of the unturned file. With the record
// at 90, the margins 10, 20, 30, 40 are turned back by 90 and stored as 40, 10, 20, 30; the recall
// turns them forward again.
TEST_F(PictureInterface, CropIsStoredForTheFileAndRecalledAsSeen) {
  const std::int32_t key = Rec(3).Picture_Key;
  Rec(3).Picture_Rotate = 90;
  EXPECT_TRUE(form.Set_Picture_Crop(key, 10, 20, 30, 40, 0));
  EXPECT_EQ(form.Recall_Picture_All_Script_Items(key), "Crop(40,10,20,30)");
  std::int32_t l = 0, t = 0, r = 0, b = 0;
  EXPECT_EQ(form.Recall_Picture_Crop(key, l, t, r, b), 1);
  EXPECT_EQ((std::array<std::int32_t, 4>{l, t, r, b}), (std::array<std::int32_t, 4>{10, 20, 30, 40}));
  EXPECT_TRUE(Rec(3).Scripts_Modified);
}

// A recall answers with the position of the record's own item, with 0 when the values came from
// the prepared script, and with -1 when there are none.
TEST_F(PictureInterface, RecallFindsTheLowestItemOfItsTypeOrThePreparedScript) {
  const std::int32_t key = Rec(3).Picture_Key;  // no items of its own
  list.Build_Prepared_Scripts();
  list.Prepared_Script_Index = 2;  // "People": ConOpt and Unsharp
  // Start values that no expected result has, so a value left alone can be told from one written.
  float shadow = -1, highlight = -1, radius = -7;
  std::int32_t mode = -1, weight = -7, channels = -7;
  EXPECT_EQ(form.Recall_Picture_Contrast_Optimize(key, shadow, highlight, mode), 0);
  EXPECT_FLOAT_EQ(shadow, 0.005f);
  EXPECT_FLOAT_EQ(highlight, 0.005f);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(form.Recall_Picture_Blur(key, radius, weight, channels), -1);
  EXPECT_EQ(radius, -7) << "values left unchanged";
  EXPECT_EQ(form.Recall_Picture_All_Script_Items(key), "") << "no fallback for the whole script";
  EXPECT_EQ(Rec(3).Script_Item_Count, 0) << "the prepared items are not copied";

  // Two Crop items, at 1 and 3, show which one a recall picks; ConOpt stands between them at 2
  // with values unlike the prepared ones.
  ASSERT_TRUE(form.Set_Picture_All_Script_Items(key, "Crop(1,2,3,4);ConOpt(0.01,0.02,RGB);Crop(5,6,7,8)"));
  std::string item;
  EXPECT_EQ(form.Recall_Picture_Script_Item(key, Script_Item_Crop, item), 1);
  EXPECT_EQ(item, "Crop(1,2,3,4)");
  EXPECT_EQ(form.Recall_Picture_Contrast_Optimize(key, shadow, highlight, mode), 2)
      << "own items hide the prepared script";
  EXPECT_EQ(mode, 2);
  // The prepared script does have an Unsharp item, yet the answer is -1: the fallback depends on
  // the record having no items at all, not on the type being missing.
  EXPECT_EQ(form.Recall_Picture_Script_Item(key, Script_Item_Unsharp, item), -1);
  // An item of the type that does not parse gives -1 and leaves the values.
  Rec(3).Script_Items[1].Text = "Crop(1,2)";
  // Item 3 is still a good Crop(5,6,7,8), but the search stops at the first item of the type, so
  // the broken item 1 decides the result.
  std::int32_t l = -3, t = -3, r = -3, b = -3;
  EXPECT_EQ(form.Recall_Picture_Crop(key, l, t, r, b), -1);
  EXPECT_EQ(l, -3);
}

// The last argument is the position to write at. One from 1 to the item count replaces that item
// whatever its type; any other, 0 included, appends.
TEST_F(PictureInterface, OperationSetMembersWriteAtTheIndexOrAppend) {
  const std::int32_t key = Rec(3).Picture_Key;
  EXPECT_TRUE(form.Set_Picture_Blur(key, 1.5f, 2, 7, 0));
  EXPECT_TRUE(form.Set_Picture_Blur(key, 2.5f, 3, 7, 5)) << "outside: appended, not searched";
  // Position 1 holds the first Blur, which this replaces, leaving the appended Blur at 2 as the
  // only one. The later calls pass 0 and land at 3, 4 and 5.
  EXPECT_TRUE(form.Set_Picture_Saturation_Value_Adjust(key, 1.25f, 0.5f, 1));
  EXPECT_TRUE(form.Set_Picture_Color_Balance(key, 1, 1.5f, 2, 0));
  EXPECT_TRUE(form.Set_Picture_Gamma(key, 1, 1.5f, 250, 2, 1.25f, 251, 3, 0.75f, 252, 0));
  EXPECT_TRUE(form.Set_Picture_Unsharp_Mask(key, 0.75f, 0.25f, 1.5f, 2, 5, 7, 0));
  EXPECT_EQ(Types(3), (std::vector<std::int32_t>{2, 8, 3, 4, 7}));
  float s = 0, v = 0, rs = 0, gs = 0, bs = 0, la = 0, da = 0, rad = 0, rg = 0, gg = 0, bg = 0;
  std::int32_t lt = 0, dt = 0, ch = 0, rb = 0, rw = 0, gb = 0, gw = 0, bb = 0, bw = 0, w = 0;
  EXPECT_EQ(form.Recall_Picture_Saturation_Adjust(key, s, v), 1);
  EXPECT_FLOAT_EQ(v, 0.5f);
  // Finds the second Blur, whose weight is 3; the first, with weight 2, was overwritten.
  EXPECT_EQ(form.Recall_Picture_Blur(key, rad, w, ch), 2);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(form.Recall_Picture_Color_Balance(key, rs, gs, bs), 3);
  EXPECT_FLOAT_EQ(gs, 1.5f);
  // Every channel was set with different numbers, so a mix-up of channels or of black, gamma and
  // white would give a wrong value here.
  EXPECT_EQ(form.Recall_Picture_Gamma(key, rb, rg, rw, gb, gg, gw, bb, bg, bw), 4);
  EXPECT_EQ(bw, 252);
  EXPECT_FLOAT_EQ(gg, 1.25f);
  EXPECT_EQ(form.Recall_Picture_Unsharp_Mask(key, la, da, rad, lt, dt, ch), 5);
  EXPECT_EQ(dt, 5);
  EXPECT_EQ(ch, 7);
}

TEST_F(PictureInterface, SetScriptItemReturnsWhereTheWrittenItemStandsAfterClearing) {
  const std::int32_t key = Rec(3).Picture_Key;
  ASSERT_TRUE(form.Set_Picture_All_Script_Items(key, "Crop(1,2,3,4);ConOpt(0.005,0.005,LUM)"));
  // Types to be removed from the script along with the write; the item just written stays even
  // though its own type is listed.
  const std::int32_t clear[] = {Script_Item_Crop, Script_Item_Text};
  const std::string text = "Text(\"<t/>\")";
  // The script starts as Crop, ConOpt. With Text added and Crop cleared, Text stands at 2, not at
  // 3, and a caller needs that final position for its next write.
  EXPECT_EQ(form.Set_Picture_Script_Item(key, text, clear, 0), 2);
  EXPECT_EQ(Types(3), (std::vector<std::int32_t>{Script_Item_ConOpt, Script_Item_Text}));
  // Writing back at the returned index replaces the same item: still one Text item.
  EXPECT_EQ(form.Set_Picture_Script_Item(key, "Text(\"<u/>\")", clear, 2), 2);
  EXPECT_EQ(form.Recall_Picture_All_Script_Items(key), "ConOpt(0.005,0.005,LUM);Text(\"<u/>\")");

  // A listed type of 0 clears nothing: the script keeps two items through both calls below, even
  // once item 1 has type 0.
  const std::int32_t none[] = {0};
  EXPECT_EQ(form.Set_Picture_Script_Item(key, "", none, 7), 0) << "empty text outside: nothing";
  EXPECT_EQ(Rec(3).Script_Item_Count, 2);
  // The text still goes into item 1, replacing ConOpt with an item of type 0, so a result of 0
  // alone does not mean that the script is unchanged.
  EXPECT_EQ(form.Set_Picture_Script_Item(key, "Nonsense(1)", none, 1), 0) << "no such type";
  EXPECT_EQ(Types(3), (std::vector<std::int32_t>{0, Script_Item_Text}));
}

TEST_F(PictureInterface, SelectionTogglesByIndexAndKey) {
  form.Set_Picture_Selected(2, true);
  EXPECT_TRUE(form.Test_Picture_Selected(2));
  form.Set_Picture_Selected(2, true);
  EXPECT_FALSE(form.Test_Picture_Selected(2)) << "the flag is not consulted: a toggle";
  EXPECT_EQ(host.log, (std::vector<std::string>{"Frame 2 on", "Frame 2 off"}));
  host.log.clear();
  const std::int32_t key3 = Rec(3).Picture_Key;
  // Selecting by key compares the flag with the present state, so the new state is passed; by key
  // the host also gets a Refresh and a PictureStatus, which selecting by index leaves out.
  form.Set_Picture_Key_Selected(key3, !form.Test_Picture_Key_Selected(key3));
  form.Set_Picture_Key_Selected(Rec(1).Picture_Key, true);
  EXPECT_EQ(host.log, (std::vector<std::string>{"Frame 3 on", "Refresh", "PictureStatus",
                                                "Frame 1 on", "Refresh", "PictureStatus"}));
  std::vector<std::int32_t> keys;
  // The keys are stored from position 1 with a 0 in front, so two selected pictures give a vector
  // of three.
  EXPECT_EQ(form.Return_Selected_Picture_Keys(keys, 0), 2);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{0, key3, Rec(1).Picture_Key})) << "selection order";
  // Key 0 names no picture; with false it clears the whole selection.
  form.Set_Picture_Key_Selected(0, false);
  EXPECT_EQ(list.Selected_Count, 0);
}

TEST_F(PictureInterface, PictureKeyMatchesTheExactPathAndLoadsAMissingFile) {
  EXPECT_EQ(form.Return_Picture_Key(portrait_tiff, false), Rec(2).Picture_Key);
  std::string upper = portrait_tiff;
  // The path ends in the nine characters of tower.tif, so this turns the first five into capitals
  // and leaves the folder and the extension alone.
  upper.replace(upper.size() - 9, 5, "TOWER");
  // Has to be set up before the call, since the box appears while the call is running.
  script().expect_msgbox("Korvo was unable to read 1 of the selected pictures.", platform::vbYes);
  EXPECT_EQ(form.Return_Picture_Key(upper, true), 0) << "another file, which does not exist";
  EXPECT_EQ(list.Picture_Count, 3);
  const std::string apostrophe_jpeg = Unpicked_Jpeg();
  // The file exists, but with false the call only searches the list and loads nothing.
  EXPECT_EQ(form.Return_Picture_Key(apostrophe_jpeg, false), 0);
  const std::int32_t key = form.Return_Picture_Key(apostrophe_jpeg, true);
  EXPECT_EQ(list.Picture_Count, 4);
  EXPECT_EQ(key, Rec(4).Picture_Key);
  EXPECT_EQ(form.Return_Picture_Path(key), apostrophe_jpeg);
}

// A pick lets messages through while it fills the list, so another window can ask for a picture
// midway. Loading then would start a second pick inside the first, so the answer is 0.
TEST_F(PictureInterface, WhileAPickRunsLoadingAPictureByPathAnswersZero) {
  const std::string apostrophe_jpeg = Unpicked_Jpeg();
  host.per_row = 1;
  std::vector<std::int32_t> answers;
  // Runs inside Pick_Pictures, so each answer is given while the list is only partly filled.
  host.on_messages = [&] { answers.push_back(form.Return_Picture_Key(apostrophe_jpeg, true)); };
  ASSERT_TRUE(list.Pick_Pictures({Pick_Entry{camera_jpeg, 1, 1, 0, 0},
                                  Pick_Entry{grey_jpeg, 1, 1, 0, 0},
                                  Pick_Entry{portrait_tiff, 1, 1, 0, 0}},
                                 false, false));
  // With one picture to a row, messages were let through twice during the three entries, and both
  // requests were refused.
  EXPECT_EQ(answers, (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(list.Picture_Count, 3) << "nothing appended under the loop";
  EXPECT_EQ(form.Return_Picture_Key(apostrophe_jpeg, false), 0);
}

TEST_F(PictureInterface, SettingsReachTheFolderTreeAndTheColourIsKept) {
  EXPECT_EQ(form.Return_Explorer_Path(), "/pics");
  form.Set_Alias_String("Home=/home/me");
  EXPECT_EQ(form.Return_Alias_String(), "Home=/home/me");
  form.Set_Pattern_String("*.jpg");
  // The closing slash is taken off before the path reaches the tree, as the log shows.
  form.Refresh_Folder_Tree("/pics/old/");
  EXPECT_EQ(host.explorer.log, (std::vector<std::string>{"Search *.jpg", "RefreshTree /pics/old"}));
  std::int32_t r = 0, g = 0, b = 0;
  form.Recall_Background_Color(r, g, b);
  EXPECT_EQ((std::array<std::int32_t, 3>{r, g, b}), (std::array<std::int32_t, 3>{255, 255, 255}));
  form.Set_Background_Color(10, 20, 30);
  form.Recall_Background_Color(r, g, b);
  EXPECT_EQ((std::array<std::int32_t, 3>{r, g, b}), (std::array<std::int32_t, 3>{10, 20, 30}));
  form.Set_Drag_Source(4);
  EXPECT_EQ(form.Return_Drag_Source(), 4);
  const std::int32_t keys[] = {Rec(2).Picture_Key};
  // The window has to be active for its lock to hold: the lock set next is gone once Active_Adjust
  // is switched off, with no separate unlocking.
  form.Set_Form_Active(Active_Adjust, true);
  form.Set_Form_Enabled_Pictures_Locked(false, true, keys, Lock_Adjust);
  EXPECT_TRUE(form.Test_Picture_Locked(2));
  form.Set_Form_Active(Active_Adjust, false);
  EXPECT_FALSE(form.Test_Picture_Key_Locked(Rec(2).Picture_Key)) << "the last window closed";
}

// Four saves pass through the form to a recording writer: one good, one failing with a message
// box, one failing silently and one without a bitmap. Failed saves are recorded too.
TEST_F(PictureInterface, SavesReachTheRegisteredWriterWithEveryArgument) {
  platform::HBITMAP bitmap = form.Return_Picture(Rec(3).Picture_Key, 0, 1);
  ASSERT_NE(bitmap, nullptr);
  const std::int32_t clear[] = {Script_Item_Crop, Script_Item_Text};
  EXPECT_TRUE(form.Save_Picture(4, Rec(3).Picture_Key, bitmap, "usm", clear));
  // Arms a failure for the next save alone, so it is set again before each save that is to fail.
  program.writer.Fail_Next_Save("Korvo could not write grey.jpg.");
  // Part of the writer's message is enough to match the box.
  script().expect_msgbox("could not write grey.jpg", platform::vbOK);
  EXPECT_FALSE(form.Save_Adjusted_Picture(Rec(1).Picture_Key, bitmap, "/x/y.jpg", "JPG/80", {},
                                          true));
  program.writer.Fail_Next_Save("not shown");
  EXPECT_FALSE(form.Save_Adjusted_Picture(Rec(1).Picture_Key, bitmap, "", "", {}, false))
      << "no box when the caller asks for none";
  EXPECT_TRUE(form.Save_Picture(1, Rec(2).Picture_Key, nullptr, "", {})) << "one failure only";
  // Keeps the handle's value for the comparison below, which compares handles only and does not
  // read the deleted bitmap.
  const platform::HBITMAP saved = bitmap;
  Delete_Bitmap(bitmap);

  const std::vector<Recorded_Save>& calls = program.writer.calls;
  // Stops the test here if the count is wrong, because the lines below index up to calls[3].
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].call, Writer_Call::Save_Picture);
  EXPECT_EQ(calls[0].save_as_method, 4);
  EXPECT_EQ(calls[0].key, Rec(3).Picture_Key);
  EXPECT_EQ(calls[0].bitmap, saved);
  // The form measures the bitmap itself and hands on 64 x 48 at one byte per pixel, the grey
  // picture's format.
  EXPECT_EQ((std::array<std::int32_t, 3>{calls[0].width, calls[0].height, calls[0].bytes_per_pixel}),
            (std::array<std::int32_t, 3>{64, 48, 1}));
  EXPECT_EQ(calls[0].suffix, "usm");
  EXPECT_EQ(calls[0].clear_script_items,
            (std::vector<std::int32_t>{Script_Item_Crop, Script_Item_Text}));
  EXPECT_TRUE(calls[0].succeeded);
  EXPECT_EQ(calls[1].call, Writer_Call::Save_Adjusted_Picture);
  EXPECT_EQ(calls[1].key, Rec(1).Picture_Key);
  EXPECT_EQ(calls[1].file_name, "/x/y.jpg");
  EXPECT_EQ(calls[1].qualifier, "JPG/80");
  EXPECT_TRUE(calls[1].show_error);
  EXPECT_FALSE(calls[1].succeeded);
  EXPECT_FALSE(calls[2].show_error);
  EXPECT_FALSE(calls[2].succeeded);
  EXPECT_EQ(calls[3].width, 0) << "no bitmap, no size";
  EXPECT_TRUE(calls[3].succeeded);

  // The form takes a null writer: saving then returns false and the old writer, still at four
  // calls, is not reached.
  form.Set_Picture_Writer(nullptr);
  EXPECT_FALSE(form.Save_Picture(1, Rec(2).Picture_Key, nullptr, "", {}))
      << "without a writer nothing is written";
  EXPECT_EQ(program.writer.calls.size(), 4u);
}

}  // namespace
}  // namespace korvo
