// "Save Selected As..." over real files with the save-options dialog answered as the person
// answers it: where each choice writes and under which name, what the written files hold,
// what a write over a picture's own file does to its record, Cancel in the progress message,
// a failed write over an original, and the loop guard while the loop lets messages through.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/dialogs/save_options_form.h"
#include "foundation/windows/message_response_form.h"
#include "main_window/saving/save_selected_as.h"
#include "main_window/saving/testing/saving_fixture.h"
#include "main_window/testing/held_reaches.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/forms/testing/test_support.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace korvo::testing;

// The progress message of the program, with a hook run before each update.
class Hooked_Progress final : public Loop_Progress {
 public:
  // The argument is the update's position in texts. Open has already put its text at 0, so the
  // first Update passes 1 and the third passes 3.
  std::function<void(std::int32_t)> before_update;
  std::vector<std::string> texts;
  void Open(std::string_view caption, std::string_view text) override {
    texts.emplace_back(text);
    Program_Progress().Open(caption, text);
  }
  bool Update(std::string_view caption, std::string_view text) override {
    // The text is stored before the hook runs, so the size already counts this update: one text
    // from Open and this one give 2 - 1 = 1.
    texts.emplace_back(text);
    if (before_update) before_update(static_cast<std::int32_t>(texts.size()) - 1);
    // The real message is updated after the hook, and its answer is passed on. A Cancel click made
    // in the hook is therefore seen by this same update, before the picture it announces is
    // written.
    return Program_Progress().Update(caption, text);
  }
  void Close() override { Program_Progress().Close(); }
};

// One set of answers for the save-options dialog. The three numbers index the option arrays in
// Answer_Options, so each must stay within 0 to 2. Tests fill the struct by position, so a new or
// moved field changes what their braces mean.
struct Choices {
  std::int32_t scripts = Save_With_Scripts;
  bool rotations = true;
  std::int32_t save = Save_As_Auto_Copy;
  std::int32_t type = Original_File_Type;
  // Typed into the quality box as it is. Left empty, a JPEG copy of an unturned JPEG keeps the
  // source's own tables and compressed picture; AnEmptyQualityReusesTheSourcesTables relies on
  // this.
  std::string quality;
};

// Pairs a picture writer with scripted dialog answers. Answers are queued first and used when the
// command opens its dialogs, so every expected dialog or message has to be registered before
// Save_Selected_As is called.
class SaveSelectedAs : public SavingTest {
 protected:
  // name: 160 x 120 JPEG with a camera block and the script.
  std::string Write(const std::string& name, const std::string& script = "") {
    const std::string path = Folder() + name;
    Write_Picture(path, 160, 120, Image_Type_JPEG, "Beach", script);
    // The camera block goes into a file that already exists, so it has to follow Write_Picture.
    // Tests later look for it in the copies to see what was carried over.
    Insert_Camera_Block(path);
    return path;
  }
  // The next save-options dialog is answered with the choices and Save.
  void Answer_Options(const Choices& c) {
    // The choices are captured by copy because the handler runs when the dialog opens, after this
    // method has returned. Several callers pass a temporary, and a reference to it would dangle by
    // then.
    script().on_modal<Save_Options_Form>([c](Save_Options_Form& f) {
      // The order of each array has to match the values of its constants, since a choice is used
      // directly as an index. Reordering one side alone would answer the dialog with a different
      // option and give no error here.
      const std::array scripts{f.Ignore_Scripts_Option, f.Save_With_Scripts_Option,
                               f.Run_Scripts_And_Save_Option};
      const std::array saves{f.Save_To_Original_Option, f.Save_As_Auto_Copy_Option,
                             f.Save_As_Prompted_Copy_Option};
      const std::array types{f.Original_File_Type_Option, f.JPEG_File_Type_Option,
                             f.TIFF_File_Type_Option};
      scripts[c.scripts]->set_Value(true);
      saves[c.save]->set_Value(true);
      types[c.type]->set_Value(true);
      f.Save_Rotations_Flips_Check->set_Value(c.rotations ? platform::vbChecked
                                                           : platform::vbUnchecked);
      f.JPEG_Quality_Text->set_Text(c.quality);
      platform::test::click(*f.Save_Command);
    });
    // Writing to the original asks for confirmation whatever the file type, so the answer is
    // queued here for the TIFF case too, where the original is not written over.
    if (c.save == Save_To_Original) script().expect_msgbox("overwrite (modify)", platform::vbYes);
  }
  // Gives the number of pictures written. Tests that also need a chooser or message answer call
  // Answer_Options themselves, queue the rest and then start the command.
  std::int32_t Run(const Choices& c) {
    Answer_Options(c);
    return saving_->Save_As().Save_Selected_As();
  }
  // The type comes from the file's contents and not from its extension:
  // APromptedCopyProposesTheBaseWithADashAndTakesTypedOptions gets TIFF for a file named b.jpg.
  static std::int32_t Type_Of(const std::string& path) { return Get_Image_File_Type(path); }
};

TEST_F(SaveSelectedAs, AutomaticCopiesAreNamedByTheirCodeAndType) {
  const std::string a = Write("a.jpg", "ConOpt(0.005,0.005,LUM)");
  Start_And_Pick(1);
  struct Row {
    const char* what;
    Choices choices;
    const char* name;
    std::int32_t type;
  };
  // The ending tells the copies apart: -kv when the scripts are left out and -rs when they are run
  // into the pixels. The extension follows the written type, so the TIFF row does not replace the
  // a-kv.jpg of the first row.
  const Row rows[] = {
      {"scripts left out", {Ignore_Scripts, true, Save_As_Auto_Copy, Original_File_Type, ""},
       "a-kv.jpg", Image_Type_JPEG},
      {"scripts run", {Run_Scripts_And_Save, true, Save_As_Auto_Copy, Original_File_Type, ""},
       "a-rs.jpg", Image_Type_JPEG},
      {"as TIFF", {Ignore_Scripts, true, Save_As_Auto_Copy, TIFF_File_Type, ""}, "a-kv.tif",
       Image_Type_TIFF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Select({1});
    EXPECT_EQ(Run(row.choices), 1);
    EXPECT_EQ(Type_Of(Folder() + row.name), row.type);
    // A JPEG copy carries the camera block and the TIFF copy has none, so the block is missing
    // exactly when the type is not JPEG.
    EXPECT_EQ(Camera_Segment(Folder() + row.name).empty(), row.type != Image_Type_JPEG);
  }
  // Both copies hold no script, for different reasons: in the first it was left out, in the second
  // it is already in the pixels, and storing it too would apply it twice.
  EXPECT_EQ(Get_File_Script_Text(Folder() + "a-kv.jpg", Image_Type_JPEG), "");
  EXPECT_EQ(Get_File_Script_Text(Folder() + "a-rs.jpg", Image_Type_JPEG), "");
  EXPECT_EQ(list().Picture_Count, 1) << "copies are not added to the list";
}

TEST_F(SaveSelectedAs, ToOriginalWithAnotherTypeWritesBesideItAndLeavesItsRecord) {
  const std::string a = Write("a.jpg", "Crop(10,20,30,40)");
  const std::string before = File_Bytes(a);
  Start_And_Pick(1);
  form().Interface().Rotate_Picture(Key(1), 90);
  // Set by hand so that the check below can tell a record left alone from one whose flag the write
  // cleared.
  Record(1).Scripts_Modified = true;
  Select({1});
  EXPECT_EQ(Run({Save_With_Scripts, true, Save_To_Original, TIFF_File_Type, ""}), 1);
  EXPECT_EQ(Type_Of(Folder() + "a.tif"), Image_Type_TIFF);
  EXPECT_EQ(File_Bytes(a), before);
  EXPECT_EQ(Record(1).Picture_Rotate, 90);
  EXPECT_TRUE(Record(1).Scripts_Modified);
  // The record keeps its turn of 90 and with it the margins of the unturned picture. Turning these
  // as well would make them wrong for the file a.jpg, which has not changed.
  EXPECT_EQ(Items_Of(Record(1)), std::vector<std::string>{"Crop(10,20,30,40)"});
  // The written TIFF holds the turned pixels with the margins of the turned picture.
  EXPECT_EQ(Get_File_Script_Text(Folder() + "a.tif", Image_Type_TIFF), "Crop(20,30,40,10)");
}

TEST_F(SaveSelectedAs, APromptedCopyProposesTheBaseWithADashAndTakesTypedOptions) {
  Write("a.jpg");
  Start_And_Pick(1);
  Select({1});
  std::string proposed, caption;
  Answer_Options({Ignore_Scripts, true, Save_As_Prompted_Copy, Original_File_Type, ""});
  // The part after the slash is a typed option: the copy keeps the name b.jpg but is written as
  // TIFF, although the dialog asked for the original type.
  Answer_Chooser("b.jpg/TIF", &caption, &proposed);
  EXPECT_EQ(saving_->Save_As().Save_Selected_As(), 1);
  EXPECT_EQ(caption, "Korvo - Save Picture As");
  EXPECT_EQ(proposed, "a-.jpg");
  EXPECT_EQ(Type_Of(Folder() + "b.jpg"), Image_Type_TIFF);
}

// No choice writes over the file of a picture a window holds, the selected picture's own file
// included: the window would save its own picture over it. Free files are written as before.
TEST_F(SaveSelectedAs, NoChoiceWritesOverAFileAWindowHolds) {
  const std::string a = Write("a.jpg");
  Write("a-kv.jpg");
  Write("b.jpg");
  Start_And_Pick(3);
  list().Set_Form_Active(Active_Retouch, true);  // the holding window stays open
  struct Row {
    const char* what;
    Choices choices;
    // The file the row would write over. It is also a listed picture, and its record is the one
    // given the lock.
    const char* victim;
    const char* chosen;  // typed in the chooser of a prompted copy
  };
  // A quality is typed so that the picture is compressed anew. With an empty one the compressed
  // picture could be copied as it is, and the byte comparison below might not tell a write from a
  // refusal.
  const Row rows[] = {
      {"over the original",
       {Ignore_Scripts, true, Save_To_Original, Original_File_Type, "90"},
       "a.jpg",
       nullptr},
      {"an automatic copy",
       {Ignore_Scripts, true, Save_As_Auto_Copy, Original_File_Type, "90"},
       "a-kv.jpg",
       nullptr},
      {"a prompted copy",
       {Ignore_Scripts, true, Save_As_Prompted_Copy, Original_File_Type, "90"},
       "b.jpg",
       "b.jpg"},
  };
  // Taken before the loop changes any record. In the first row the victim is this very picture,
  // and its record then goes by another folder and name, so a lookup by path could miss it.
  const std::int32_t a_index = Index_Of(a);
  for (const Row& row : rows) {
    const std::string victim = Folder() + row.victim;
    const std::int32_t victim_index = Index_Of(victim);
    // Each reach is a folder and name to put in the victim's record, with held telling whether a
    // window holds the picture. A held file has to be recognised through each of these spellings.
    for (const testing::Held_Reach& reach : testing::Held_Reaches(victim, Scratch())) {
      SCOPED_TRACE(std::string(row.what) + ", " + reach.what);
      const bool held = reach.held;
      Record(victim_index).Picture_Folder = reach.folder;
      Record(victim_index).Picture_File_Name = reach.name;
      Record(victim_index).Picture_Lock = held ? Lock_Retouch : 0;
      Select({a_index});
      const std::string before = File_Bytes(victim);
      Answer_Options(row.choices);
      if (row.chosen != nullptr) Answer_Chooser(row.chosen);
      // A held file brings the locked message in place of the overwrite question, even when it was
      // picked in the chooser. In the first row the confirmation queued by Answer_Options is still
      // asked before it.
      if (held) {
        script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
      } else if (row.chosen != nullptr) {
        // Only the prompted copy asks before replacing an existing file. The automatic copy
        // replaces a-kv.jpg without a question, so a message expected for it would stay unmet.
        script().expect_msgbox("b.jpg already exists, do you wish to overwrite?", platform::vbYes);
      }
      EXPECT_EQ(saving_->Save_As().Save_Selected_As(), held ? 0 : 1);
      EXPECT_EQ(File_Bytes(victim) == before, held);
      EXPECT_TRUE(script().unmet().empty());
      // The record gets its own path back and loses the lock, so that the next reach and the
      // lookups by path in the next row start from a normal list.
      Record(victim_index).Picture_Lock = 0;
      Record(victim_index).Picture_Folder = Folder();
      Record(victim_index).Picture_File_Name = row.victim;
    }
  }
  list().Set_Form_Active(Active_Retouch, false);
}

TEST_F(SaveSelectedAs, ACancelledChooserAsksWhetherToGoOn) {
  Write("a.jpg");
  Write("b.jpg");
  Start_And_Pick(2);
  Select({1, 2});
  struct Row { int answer; std::int32_t written; };
  // The first picture's chooser is cancelled in both rows. No ends the loop with nothing written;
  // Yes moves on to the second picture, whose chooser is answered, so one file is written.
  for (const Row row : {Row{platform::vbNo, 0}, Row{platform::vbYes, 1}}) {
    Answer_Options({Ignore_Scripts, true, Save_As_Prompted_Copy, Original_File_Type, ""});
    Answer_Chooser("");
    script().expect_msgbox("Do you wish to continue?", row.answer);
    // vbYes is 6, which makes the name c6.jpg, the file looked for at the end. The No row queues
    // no second chooser because the loop must not reach one.
    if (row.answer == platform::vbYes) Answer_Chooser("c" + std::to_string(row.answer) + ".jpg");
    EXPECT_EQ(saving_->Save_As().Save_Selected_As(), row.written);
  }
  EXPECT_TRUE(fs::exists(Folder() + "c6.jpg"));
}

TEST_F(SaveSelectedAs, SaveWithScriptsStoresTheChosenPreparedScriptOfAPictureWithoutItems) {
  Write("a.jpg");
  Start_And_Pick(1);
  // Guards the expected text below, which belongs to this prepared script. If the list is
  // reordered, the test stops here and not at a confusing text mismatch.
  ASSERT_EQ(list().Prepared_Scripts[2].Name, "People");
  list().Prepared_Script_Index = 2;
  Select({1});
  EXPECT_EQ(Run({Save_With_Scripts, true, Save_As_Auto_Copy, Original_File_Type, ""}), 1);
  EXPECT_EQ(Get_File_Script_Text(Folder() + "a-kv.jpg", Image_Type_JPEG),
            "ConOpt(0.005,0.005,LUM);Unsharp(0.75,0.25,1.5,2,5,K)");
}

// Turned clockwise and mirrored: the pixels are written so, and the crop keeps the part of
// the picture it kept.
TEST_F(SaveSelectedAs, ToOriginalWithRotationsAndFlipsWritesTurnedPixelsAndTurnsTheRecord) {
  const std::string a = Write("a.jpg", "Crop(10,20,30,40)");
  Start_And_Pick(1);
  form().Interface().Rotate_Picture(Key(1), 270);
  Select({1});
  Menu("Rotate_Menu_Item", 301);
  // Set so that the write has something to clear: once the file holds the script, the record has
  // no unsaved work.
  Record(1).Scripts_Modified = true;
  EXPECT_EQ(Run({Save_With_Scripts, true, Save_To_Original, Original_File_Type, ""}), 1);
  std::int32_t w = 0, h = 0, bits = 0, x = 0, y = 0;
  Get_File_Size_In_Pixels(a, Image_Type_JPEG, w, h, bits, x, y);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(120, 160));
  // The turn and flip are in the pixels now. Left in the record, they would be applied to the
  // written file once more.
  EXPECT_EQ(Record(1).Picture_Rotate, 0);
  EXPECT_EQ(Record(1).Picture_Flip, 0);
  EXPECT_EQ(Record(1).Picture_Horz_Pixels, 120);
  EXPECT_FALSE(Record(1).Scripts_Modified);
  // With the margins read as left, top, right, bottom, the clockwise turn makes (10,20,30,40) into
  // (40,10,20,30), and the mirror swaps left and right to give (20,10,40,30).
  EXPECT_EQ(Items_Of(Record(1)), std::vector<std::string>{"Crop(20,10,40,30)"});
  EXPECT_EQ(Get_File_Script_Text(a, Image_Type_JPEG), "Crop(20,10,40,30)");
}

TEST_F(SaveSelectedAs, ScriptsRunIntoTheOriginalAreNotAppliedASecondTime) {
  const std::string a = Write("a.jpg", "Crop(10,10,10,10)");
  Start_And_Pick(1);
  Select({1});
  EXPECT_EQ(Run({Run_Scripts_And_Save, true, Save_To_Original, Original_File_Type, ""}), 1);
  EXPECT_EQ(Record(1).Script_Item_Count, 0);
  EXPECT_EQ(Get_File_Script_Text(a, Image_Type_JPEG), "");
  // The adjusted picture is the file with the record's items applied. One crop of 10 on each side
  // turns 160 x 120 into 140 x 100; an item left in the record would give 120 x 80.
  Owned adjusted(form().Interface().Return_Picture_Adjusted(Key(1), 0, 1));
  std::int32_t w = 0, h = 0;
  Get_Bitmap_Dimensions(adjusted.get(), w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(140, 100)) << "cropped once";
}

TEST_F(SaveSelectedAs, ScriptsLeftOutOfTheOriginalBecomeUnsavedWork) {
  const std::string a = Write("a.jpg", "Crop(10,10,10,10)");
  Start_And_Pick(1);
  // Cleared first, so that the flag found below can only come from the write. The file no longer
  // holds the crop while the record still does, which makes it unsaved.
  Record(1).Scripts_Modified = false;
  Select({1});
  EXPECT_EQ(Run({Ignore_Scripts, false, Save_To_Original, Original_File_Type, ""}), 1);
  EXPECT_EQ(Get_File_Script_Text(a, Image_Type_JPEG), "");
  EXPECT_EQ(Record(1).Script_Item_Count, 1);
  EXPECT_TRUE(Record(1).Scripts_Modified);
}

TEST_F(SaveSelectedAs, AnEmptyQualityReusesTheSourcesTables) {
  const std::string a = Write("a.jpg");
  Start_And_Pick(1);
  Select({1});
  EXPECT_EQ(Run({Ignore_Scripts, true, Save_As_Auto_Copy, Original_File_Type, ""}), 1);
  EXPECT_EQ(Jpeg_Segments(Folder() + "a-kv.jpg", 0xDB), Jpeg_Segments(a, 0xDB));
  EXPECT_EQ(Jpeg_Picture_Data(Folder() + "a-kv.jpg"), Jpeg_Picture_Data(a))
      << "the file's own pixels in its own tables: its compressed picture, copied";
  EXPECT_EQ(Camera_Segment(Folder() + "a-kv.jpg"), Camera_Segment(a));
  Select({1});
  // Replaces the copy just made, under the same name. A typed quality brings new tables, so the
  // 0xDB segments now differ from the source's.
  EXPECT_EQ(Run({Ignore_Scripts, true, Save_As_Auto_Copy, Original_File_Type, "20"}), 1);
  EXPECT_NE(Jpeg_Segments(Folder() + "a-kv.jpg", 0xDB), Jpeg_Segments(a, 0xDB));
}

TEST_F(SaveSelectedAs, CancelStopsAfterTheCurrentPictureAndTheLoopGuardHolds) {
  for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"}) Write(name);
  Start_And_Pick(5);
  Select({1, 2, 3, 4, 5});
  Hooked_Progress progress;
  // The command is built here and not taken from the fixture, because the hooked progress has to
  // be handed to its constructor.
  Save_Selected_As_Command command(list(), form(), form().Interface(),
                                   [this]() -> zanExplorer_Form& { return commands_.Chooser(); },
                                   progress);
  progress.before_update = [&](std::int32_t update) {
    // Commands fired from the let-through messages: a discard, a pick and a drop.
    Menu("File_Menu_Item", 103);
    form().Interface().Return_Picture_Key(Folder() + "p1-kv.jpg", true);
    list().Pick_Selected_Files(true, false);
    EXPECT_EQ(list().Picture_Count, 5);
    // The click comes before the third update is answered, so the loop ends without writing the
    // third picture: two copies exist, yet the last text reads "Saving 3 of 5".
    if (update == 3) {  // pressed while the second picture was written
      platform::test::click(*Message_Response_Form::instance().Progress_Cancel_Command);
    }
  };
  Answer_Options({Ignore_Scripts, true, Save_As_Auto_Copy, Original_File_Type, ""});
  EXPECT_EQ(command.Save_Selected_As(), 2);
  EXPECT_EQ(progress.texts.front(), "Saving 0 of 5");
  EXPECT_EQ(progress.texts.back(), "Saving 3 of 5");
  EXPECT_TRUE(fs::exists(Folder() + "p1-kv.jpg"));
  EXPECT_TRUE(fs::exists(Folder() + "p2-kv.jpg"));
  EXPECT_FALSE(fs::exists(Folder() + "p3-kv.jpg"));
  EXPECT_EQ(list().Picture_Count, 5);
}

TEST_F(SaveSelectedAs, AFailedWriteOverAnOriginalKeepsItToldAndGoesOn) {
  const std::string a = Write("a.jpg");
  const std::string b = Write("b.jpg");
  Start_And_Pick(2);
  Select({1, 2});
  const std::string before = File_Bytes(a);
  // The folder's names are compared afterwards to show that a failed write leaves no partial or
  // temporary file behind.
  const auto names = Names_In(Folder());
  Answer_Options({Ignore_Scripts, true, Save_To_Original, Original_File_Type, ""});
  // One message for each picture: the second shows that the loop goes on after the first failure.
  script().expect_msgbox("Error saving picture to " + a, platform::vbOK);
  script().expect_msgbox("Error saving picture to " + b, platform::vbOK);
  {
    // The limit ends with this block, so the reads and comparisons after it run on a normal disk.
    Full_Disk disk(1000);
    EXPECT_EQ(saving_->Save_As().Save_Selected_As(), 0);
  }
  EXPECT_EQ(File_Bytes(a), before);
  EXPECT_EQ(Names_In(Folder()), names);
}

}  // namespace
}  // namespace korvo
