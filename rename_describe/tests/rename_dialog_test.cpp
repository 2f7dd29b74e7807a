// The rename dialog over the test host's pictures, driven as a person drives it: its set-up
// from the names and the name tables, the preview following every field, the names returned
// in the caller's order, and the names it refuses (invalid, duplicate, colliding with another
// picture's current name) bringing it back as it was left.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/application.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_convert.h"
#include "rename_describe/rename_describe_dialogs.h"
#include "rename_describe/rename_describe_form.h"
#include "rename_describe/rename_engine.h"

namespace korvo {
namespace {

using platform::rt::Variant;
using testing::Test_Picture;
using Names = std::vector<std::string>;
using Form_Fn = std::function<void(Rename_Describe_Form&)>;

// Only the name is given; the other members of a picture keep their defaults. The order of the
// names decides the keys, so program.Key(1) below is IMG_0007.jpg.
std::vector<Test_Picture> Pictures(const Names& names) {
  std::vector<Test_Picture> pictures;
  for (const std::string& name : names) pictures.push_back({.name = name});
  return pictures;
}

// The pattern and formula tables live in the program-wide settings, not in the fixture, so a row
// pushed by one test would show up in the combos of the next. They are therefore emptied on both
// sides of a test, and a test adds its own rows before it opens the dialog.
class RenameDialog : public platform::test::FormsTest {
 protected:
  // The members are built before this body runs, so the host and the dialogs already exist when
  // the tables are emptied. The test body, which fills the tables, comes after.
  RenameDialog() { Reset_Name_Tables(); }
  ~RenameDialog() override { Reset_Name_Tables(); }

  // Queues what the person does in the next showing of the dialog. It has to be called before
  // Rename_Dialog, because the handler runs inside that call; locals captured by reference are
  // filled by the time the call returns.
  void Modal(Form_Fn fn) { script().on_modal<Rename_Describe_Form>(std::move(fn)); }
  // Reads a column from row 1, as grid rows count from 1. Column 1 holds the current names, 2 the
  // preview and 3 the person's own names. Rows keep the caller's order even after SortColumn, so a
  // cell can be matched to its picture by row number whatever the sorting.
  static Names Column(Rename_Describe_Form& f, std::int32_t column) {
    Names cells;
    zanGrid& g = *f.Rename_Describe_zanGrid;
    for (std::int32_t r = 1; r <= g.Rows(); ++r) cells.push_back(g.CellText(column, r));
    return cells;
  }
  static void Set_User_Name(Rename_Describe_Form& f, std::int32_t row, const std::string& name) {
    f.Rename_Describe_zanGrid->set_CellValue(3, row, Variant(name));
  }
  // The box is emptied first so that the typed text replaces the old one. Typing goes key by key,
  // so the dialog also passes through the shorter texts: "12" is first "1".
  static void Retype(platform::TextBox& box, const std::string& text) {
    box.set_Text("");
    platform::test::type(box, text);
  }
  static void Execute(Rename_Describe_Form& f) { platform::test::click(*f.Execute_Command); }

  // The serials 7, 12 and 13 have a gap, which tells shifting from renumbering: starting at 100, a
  // shift gives 100, 105, 106, while counting in ones would give 100, 101, 102.
  testing::Window_Test_Host program{
      env().temp_dir(), Pictures({"IMG_0007.jpg", "IMG_0012.jpg", "IMG_0013.jpg"})};
  // Declared after program because it is built from program.form, and so also destroyed before it.
  Rename_Describe_Dialogs dialogs{program.form};
};

TEST_F(RenameDialog, SetsUpFromTheNamesFollowsEveryKeyAndReturnsNamesInTheCallersOrder) {
  // The keys are out of the pictures' order on purpose, so names returned in the pictures' order
  // would fail the last comparison.
  const std::vector<std::int32_t> keys = {program.Key(3), program.Key(1), program.Key(2)};
  Names seen_while_typing;
  Modal([&](Rename_Describe_Form& f) {
    EXPECT_EQ(f.Caption(), "Copy/Rename");
    EXPECT_EQ(f.Execute_Command->Caption(), "Copy/Rename");
    EXPECT_TRUE(f.Rename_From_To_Frame->Visible());
    EXPECT_EQ(Column(f, 1), (Names{"IMG_0013.jpg", "IMG_0007.jpg", "IMG_0012.jpg"}));
    // The three names agree up to "IMG_00" and then differ in "1" and "0". The prefix takes in the
    // leading zeros, yet the lowest serial below is still 7.
    EXPECT_EQ(f.Rename_Change_From_Text->Text(), "IMG_00");
    EXPECT_EQ(f.Rename_Change_To_Text->Text(), "") << "several pictures: no To";
    EXPECT_EQ(f.File_Type_Text->Text(), "jpg");
    EXPECT_EQ(f.Start_Numbering_Text->Text(), "7");
    EXPECT_TRUE(f.Start_Numbering_Text->Enabled());
    EXPECT_EQ(f.Reserialize_Interval_Text->Text(), "1");
    EXPECT_EQ(f.Rename_Change_To_Text->TabIndex(), 0);
    EXPECT_EQ(f.Start_Numbering_Text->TabIndex(), 1);
    EXPECT_EQ(f.Execute_Command->TabIndex(), 2);
    EXPECT_EQ(Column(f, 2), (Names{"", "", ""})) << "an empty To names nothing";
    EXPECT_EQ(f.Rename_Pattern_Combo->ListCount(), 0) << "no patterns defined";

    // Each key recomputes the preview.
    platform::TextBox& to = *f.Rename_Change_To_Text;
    // Sorting by current name, descending, shows IMG_0013, IMG_0012, IMG_0007. The preview cell
    // read in the loop is still row 2, IMG_0007.jpg.
    f.Rename_Describe_zanGrid->SortColumn(1, -1);
    for (const char* key : {"T", "r", "i", "p"}) {
      platform::test::type(to, key);
      seen_while_typing.push_back(f.Rename_Describe_zanGrid->CellText(2, 2));
    }
    Retype(*f.Start_Numbering_Text, "1");
    platform::test::click(*f.Reserialize_Check);
    Retype(*f.Reserialize_Interval_Text, "5");
    // Counting from 1 by 5 down the sorted grid gives IMG_0013 the 1, IMG_0012 the 6 and IMG_0007
    // the 11. Read by row in the caller's order, that is 01, 11, 06, with two digits because of
    // the 11.
    EXPECT_EQ(Column(f, 2), (Names{"Trip01.jpg", "Trip11.jpg", "Trip06.jpg"}))
        << "renumbered in the grid's order, names descending";
    // Row 3 is IMG_0012.jpg. Its own name replaces the computed Trip06.jpg and takes the extension
    // from the File Type field.
    Set_User_Name(f, 3, "harbour");
    Execute(f);
  });
  // Filled beforehand to show that accepted names replace the old contents rather than being added
  // to them.
  Names names = {"left alone"};
  ASSERT_TRUE(dialogs.Rename_Dialog("Copy/Rename", keys, names));
  EXPECT_EQ(names, (Names{"Trip01.jpg", "Trip11.jpg", "harbour.jpg"}));
  EXPECT_EQ(seen_while_typing, (Names{"T07.jpg", "Tr07.jpg", "Tri07.jpg", "Trip07.jpg"}));
  EXPECT_TRUE(script().prompts().empty());
}

TEST_F(RenameDialog, CancelReturnsFalseAndLeavesTheNamesAlone) {
  Modal([&](Rename_Describe_Form& f) {
    platform::test::type(*f.Rename_Change_To_Text, "Trip");
    platform::test::click(*f.Cancel_Command);
  });
  Names names = {"left alone"};
  EXPECT_FALSE(dialogs.Rename_Dialog("", program.Keys(), names));
  EXPECT_EQ(names, (Names{"left alone"}));
  // No handler is queued for this call, so nothing would answer a window if one opened.
  EXPECT_FALSE(dialogs.Rename_Dialog("Rename", {}, names)) << "no keys: no window";
  EXPECT_EQ(names, (Names{"left alone"}));
}

TEST_F(RenameDialog, RefusedNamesBringTheDialogBackAsItWasLeftUntilTheyAreFixed) {
  const struct {
    const char* what;
    Form_Fn make;  // makes the names refused
    // Only a part of the text shown: the whole message goes on after these words.
    const char* message;
  } cases[] = {
      {"two equal user names",
       [](Rename_Describe_Form& f) {
         // Takes the File Type and becomes same.jpg, equal to SAME.jpg when case is ignored. Row 3
         // has no new name, as To is empty, so there is one pair.
         Set_User_Name(f, 1, "same");
         Set_User_Name(f, 2, "SAME.jpg");
       },
       "1 file name duplicates have been found."},
      {"renumbered onto another picture's current name",
       [](Rename_Describe_Form& f) {
         // IMG_0007 becomes IMG_0012 while IMG_0012 is still there.
         Retype(*f.Rename_Change_To_Text, "IMG_00");
         // The lowest serial 7 moves to 12, a shift of 5, giving IMG_0012, IMG_0017 and IMG_0018.
         // Only the first meets a current name of another picture, hence one duplicate.
         Retype(*f.Start_Numbering_Text, "12");
       },
       "1 file name duplicates have been found."},
      {"a folder above in To",
       [](Rename_Describe_Form& f) { Retype(*f.Rename_Change_To_Text, "../x"); },
       "The new name for \"IMG_0007.jpg\" is not a valid file name"},
      {"a subfolder in To",
       [](Rename_Describe_Form& f) { Retype(*f.Rename_Change_To_Text, "sub/x"); },
       "The new name for \"IMG_0007.jpg\" is not a valid file name"},
      {"a dot as a user name",
       [](Rename_Describe_Form& f) {
         // This case alone changes the File Type, which is why the second showing types jpg again.
         Retype(*f.File_Type_Text, "");
         Set_User_Name(f, 2, ".");
       },
       "The new name for \"IMG_0012.jpg\" is not a valid file name"},
      {"two dots as a user name",
       [](Rename_Describe_Form& f) { Set_User_Name(f, 3, ".."); },
       "The new name for \"IMG_0013.jpg\" is not a valid file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled in the first showing, after the bad names are made and before Execute, then compared
    // in the second. They must outlive both handlers.
    std::string to, user_names;
    Modal([&](Rename_Describe_Form& f) {
      c.make(f);
      to = f.Rename_Change_To_Text->Text();
      user_names = Column(f, 3)[0] + "|" + Column(f, 3)[1] + "|" + Column(f, 3)[2];
      Execute(f);
    });
    // The box comes between the two showings, and all three happen inside the single Rename_Dialog
    // call below, so they are scripted in that order beforehand.
    script().expect_msgbox(c.message, platform::vbOK);
    Modal([&](Rename_Describe_Form& f) {
      EXPECT_EQ(f.Rename_Change_To_Text->Text(), to) << "the fields as left";
      EXPECT_EQ(Column(f, 3)[0] + "|" + Column(f, 3)[1] + "|" + Column(f, 3)[2], user_names);
      // The fix: new names of their own for all three.
      Retype(*f.File_Type_Text, "jpg");
      // The person's names go before the computed ones, so three distinct names lift the refusal
      // whatever To and Number From still hold.
      for (std::int32_t r = 1; r <= 3; ++r) Set_User_Name(f, r, "fixed" + std::to_string(r));
      Execute(f);
    });
    Names names;
    ASSERT_TRUE(dialogs.Rename_Dialog("Rename", program.Keys(), names));
    EXPECT_EQ(names, (Names{"fixed1.jpg", "fixed2.jpg", "fixed3.jpg"}));
    ASSERT_FALSE(script().prompts().empty());
    // The prompts pile up over the cases, so the last one belongs to this case.
    const auto& box = script().prompts().back();
    // The two kinds of refusal differ in title and icon, and the text tells which one was shown.
    const bool duplicates = box.text.find("duplicates") != std::string::npos;
    EXPECT_EQ(box.title, duplicates ? "File name collisions" : platform::App::Title());
    EXPECT_EQ(box.style, duplicates ? platform::vbInformation : platform::vbExclamation);
  }
}

TEST_F(RenameDialog, PatternsAndFormulasAreOfferedAndTheChoiceIsKeptForTheNextRename) {
  Settings_Globals& settings = Program_Settings();
  // Two patterns make three entries in the combo, since the dialog adds "(none)" at the end.
  settings.Rename_Pattern_Table.push_back({"Camera", "IMG_00"});
  settings.Rename_Pattern_Table.push_back({"Any", "???_"});
  settings.Rename_Formula_Table.push_back({"Serial first", R"(FileSerial & "-" & ChangeTo)"});
  Modal([&](Rename_Describe_Form& f) {
    platform::ComboBox& patterns = *f.Rename_Pattern_Combo;
    ASSERT_EQ(patterns.ListCount(), 3);
    EXPECT_EQ(patterns.List(0), "Camera");
    EXPECT_EQ(patterns.List(2), "(none)");
    EXPECT_EQ(patterns.ItemData(2), 0);
    EXPECT_EQ(patterns.ListIndex(), 0) << "the first pattern chosen at first";
    EXPECT_EQ(f.Rename_Change_From_Text->Text(), "IMG_00");
    EXPECT_EQ(f.Rename_Formula_Combo->ListIndex(), 0);
    patterns.set_ListIndex(1);
    EXPECT_EQ(f.Rename_Change_From_Text->Text(), "???_");
    platform::test::type(*f.Rename_Change_To_Text, "Trip");
    // The first formula is in force from the start: serial "07", a dash and To give 07-Trip, and
    // the File Type adds .jpg.
    EXPECT_EQ(Column(f, 2), (Names{"07-Trip.jpg", "12-Trip.jpg", "13-Trip.jpg"}));
    f.Rename_Formula_Combo->set_ListIndex(1);  // (none)
    EXPECT_EQ(Column(f, 2), (Names{"Trip07.jpg", "Trip12.jpg", "Trip13.jpg"}));
    platform::test::click(*f.Cancel_Command);
  });
  Names names;
  EXPECT_FALSE(dialogs.Rename_Dialog("Rename", program.Keys(), names));
  // The earlier showing ended with Cancel, yet its choices are found here: they are kept apart
  // from whether the names were accepted.
  Modal([&](Rename_Describe_Form& f) {
    EXPECT_EQ(f.Rename_Pattern_Combo->ListIndex(), 1);
    EXPECT_EQ(f.Rename_Change_From_Text->Text(), "???_");
    EXPECT_EQ(f.Rename_Formula_Combo->Text(), "(none)");
    f.Rename_Pattern_Combo->set_ListIndex(2);  // (none): From is the common prefix again
    EXPECT_EQ(f.Rename_Change_From_Text->Text(), "IMG_00");
    platform::test::click(*f.Cancel_Command);
  });
  EXPECT_FALSE(dialogs.Rename_Dialog("Rename", program.Keys(), names));
  // Here 0 stands for "(none)", as in the entry's ItemData, and not for the first entry of the
  // list.
  EXPECT_EQ(dialogs.State().Selected_Pattern, 0);
  EXPECT_EQ(dialogs.State().Selected_Formula, 0);
}

TEST_F(RenameDialog, AFormulaThatDoesNotCompileShowsItsErrorAtEveryComputation) {
  // Position 12 is the second "&": ChangeTo takes 1 to 8, the first "&" is 10, and the spaces are
  // 9 and 11.
  Program_Settings().Rename_Formula_Table.push_back({"Broken", "ChangeTo & & FileSerial"});
  // The set-up's computation, then one a key.
  script().expect_msgbox("(At Character Position 12)", platform::vbOK);
  Modal([&](Rename_Describe_Form& f) {
    // Queued inside the handler for the one key typed next. A longer text would need one box for
    // each of its keys.
    script().expect_msgbox("(At Character Position 12)", platform::vbOK);
    platform::test::type(*f.Rename_Change_To_Text, "T");
    EXPECT_EQ(Column(f, 2), (Names{"", "", ""}));
    // The grid must be painting again even when the computation ended in an error.
    EXPECT_TRUE(f.Rename_Describe_zanGrid->AutoPaint());
    platform::test::click(*f.Cancel_Command);
  });
  Names names;
  EXPECT_FALSE(dialogs.Rename_Dialog("Rename", program.Keys(), names));
  ASSERT_EQ(script().prompts().size(), 2u);
  EXPECT_EQ(script().prompts()[0].style, platform::vbExclamation);
  EXPECT_EQ(script().prompts()[0].title, platform::App::Title());
}

TEST_F(RenameDialog, AFormulaReadingAnUnsetVariableAsksForItForEachRow) {
  Program_Settings().Rename_Formula_Table.push_back({"Described", R"(FileDescr & FileSerial)"});
  Modal([&](Rename_Describe_Form& f) {
    // One key makes one computation over three rows, so three answers are needed, taken in row
    // order.
    for (const char* answer : {"sea", "dunes", "port"}) script().expect_inputbox("FileDescr", answer);
    platform::test::type(*f.Rename_Change_To_Text, "T");
    EXPECT_EQ(Column(f, 2), (Names{"sea07.jpg", "dunes12.jpg", "port13.jpg"}));
    // No answers are left by now, so the names returned have to be the ones already computed,
    // without running the formula again.
    Execute(f);
  });
  Names names;
  ASSERT_TRUE(dialogs.Rename_Dialog("Rename", program.Keys(), names));
  EXPECT_EQ(names, (Names{"sea07.jpg", "dunes12.jpg", "port13.jpg"}));
}

TEST_F(RenameDialog, ATypedNumberFromStopsTheScanAndALongOneRaisesNothing) {
  Modal([&](Rename_Describe_Form& f) {
    platform::test::type(*f.Rename_Change_To_Text, "T");
    Retype(*f.Start_Numbering_Text, "12345678901234567890");
    EXPECT_EQ(Column(f, 2), (Names{"", "", ""})) << "no serial fits";
    Retype(*f.Start_Numbering_Text, "100");
    Retype(*f.Rename_Change_From_Text, "IMG_");
    EXPECT_EQ(f.Start_Numbering_Text->Text(), "100") << "the person's number stays";
    // The lowest serial 7 becomes 100, a shift of 93, so 12 and 13 become 105 and 106.
    EXPECT_EQ(Column(f, 2), (Names{"T100.jpg", "T105.jpg", "T106.jpg"}));
    platform::test::click(*f.Cancel_Command);
  });
  Names names;
  EXPECT_FALSE(dialogs.Rename_Dialog("Rename", program.Keys(), names));
  EXPECT_TRUE(script().prompts().empty());
}

class RenameDialogWithoutSerials : public RenameDialog {
 protected:
  // A folder of its own keeps this picture apart from the three the base fixture still creates.
  testing::Window_Test_Host beach{env().temp_dir() + "/beach", Pictures({"Beach.jpg"})};
  Rename_Describe_Dialogs beach_dialogs{beach.form};
};

TEST_F(RenameDialogWithoutSerials, OnePictureStartsWithItsNameInFromAndTo) {
  Modal([&](Rename_Describe_Form& f) {
    EXPECT_EQ(f.Caption(), "Rename") << "the caption when none is given";
    EXPECT_EQ(f.Rename_Change_From_Text->Text(), "Beach");
    EXPECT_EQ(f.Rename_Change_To_Text->Text(), "Beach");
    EXPECT_EQ(f.Rename_Change_To_Text->SelLength(), 5) << "To selected whole";
    EXPECT_EQ(f.Start_Numbering_Text->Text(), "");
    // Without a serial there is nothing to shift, so the field is empty and disabled.
    EXPECT_FALSE(f.Start_Numbering_Text->Enabled());
    Retype(*f.Rename_Change_To_Text, "Sea");
    Execute(f);
  });
  Names names;
  ASSERT_TRUE(beach_dialogs.Rename_Dialog("", beach.Keys(), names));
  EXPECT_EQ(names, (Names{"Sea.jpg"}));
}

}  // namespace
}  // namespace korvo
