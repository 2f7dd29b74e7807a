/*
 * Checks how the settings text is read into Settings_Globals, how it is built again, and that both
 * agree after a trip through the registry. The text is a list of items, each a three-letter key, a
 * colon and a value. Parsing changes only what the text names and adds to the name tables, so a
 * caller that wants fresh tables calls Reset_Name_Tables first. An INI item reads a further file,
 * to a limited depth that the second argument of Parse_Settings_String counts. Each comparison of
 * whole settings also shows that nothing else was changed.
 */
#include "foundation/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/system_wrappers.h"
#include "platform/core/testing/shell_test_support.h"

namespace korvo {

// GoogleTest finds these printers through the namespace of the printed type, so they must stand in
// korvo itself and not in the unnamed namespace below.
void PrintTo(const Name_Table_Entry& entry, std::ostream* out) {
  *out << "{" << ::testing::PrintToString(entry.Name) << ", "
       << ::testing::PrintToString(entry.Value) << "}";
}

// Prints each field under its key in the settings text, so a failed comparison can be read against
// the input.
void PrintTo(const Settings_Globals& s, std::ostream* out) {
  *out << "\n  DIR " << ::testing::PrintToString(s.Last_Folder) << "\n  EXT "
       << ::testing::PrintToString(s.File_Pattern) << "\n  PRN "
       << ::testing::PrintToString(s.Printer_Name) << "\n  SDI " << s.Slide_Interval
       << "\n  RNP " << ::testing::PrintToString(s.Rename_Pattern_Table) << "\n  RNF "
       << ::testing::PrintToString(s.Rename_Formula_Table) << "\n  FDF "
       << ::testing::PrintToString(s.File_Data_Formula_Table);
}

namespace {

using platform::shell::testing::ScopedEnv;
using platform::shell::testing::TempDir;
using platform::shell::testing::write_file;

// Puts the "(none)" placeholder in front, as in the settings themselves. Real entries therefore
// start at index 1, and Table({}) is a table with no entries of its own.
Name_Table Table(std::vector<Name_Table_Entry> entries) {
  Name_Table table{{"(none)", ""}};
  table.insert(table.end(), entries.begin(), entries.end());
  return table;
}

// ---- Reading a settings text ----

struct Parse_Case {
  const char* name;
  std::string text;
  std::function<void(Settings_Globals&)> change;  // what the text changes in the defaults
  // Shows a failing case by its name instead of as raw bytes.
  friend void PrintTo(const Parse_Case& c, std::ostream* out) { *out << c.name; }
};

class SettingsParser : public ::testing::TestWithParam<Parse_Case> {};

// Both objects start from the defaults, and the row's change is made to one while the text is read
// into the other. Comparing them whole also catches a field that the text should have left alone.
TEST_P(SettingsParser, ChangesExactlyWhatTheTextSays) {
  const Parse_Case& c = GetParam();
  Settings_Globals expected;
  c.change(expected);
  Settings_Globals settings;
  Parse_Settings_String(c.text, 0, settings);
  EXPECT_EQ(settings, expected);
}

// For texts that must leave the defaults as they are.
const auto kNothing = [](Settings_Globals&) {};

// Commas and semicolons both separate items, and a "~" in front turns one item off, including
// commas inside its string. An interval that is no number or is out of range, such as 0 or 45, is
// ignored, while 30 is still taken. A text key without a quoted string is set to empty instead.
// The last argument makes the case name the test name, so names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    , SettingsParser,
    ::testing::Values(
        Parse_Case{"text_keys", "DIR:'/home/bob',EXT:'*.png',PRN:'Laser 5'",
                   [](Settings_Globals& s) {
                     s.Last_Folder = "/home/bob";
                     s.File_Pattern = "*.png";
                     s.Printer_Name = "Laser 5";
                   }},
        Parse_Case{"keys_are_case_blind", "dir:'/a';Ext:'*.tif';pRn:'p'",
                   [](Settings_Globals& s) {
                     s.Last_Folder = "/a";
                     s.File_Pattern = "*.tif";
                     s.Printer_Name = "p";
                   }},
        Parse_Case{"last_of_a_repeated_key_wins", "DIR:'/a',DIR:'/b'",
                   [](Settings_Globals& s) { s.Last_Folder = "/b"; }},
        Parse_Case{"key_without_a_string_empties_it", "EXT:",
                   [](Settings_Globals& s) { s.File_Pattern = ""; }},
        Parse_Case{"unquoted_folder_empties_it_and_is_passed_over", "DIR:C:\\Pictures,SDI:3",
                   [](Settings_Globals& s) {
                     // The value is not quoted, so the folder becomes empty. The second colon does
                     // not start a new item: reading goes on at the next comma, with SDI.
                     s.Last_Folder = "";
                     s.Slide_Interval = 3;
                   }},
        Parse_Case{"blanks_around_items", "  DIR : '/a' ,\tPRN:'p'  ",
                   [](Settings_Globals& s) {
                     s.Last_Folder = "/a";
                     s.Printer_Name = "p";
                   }},
        Parse_Case{"slide_interval_within_bounds", "SDI:0.5",
                   [](Settings_Globals& s) { s.Slide_Interval = 0.5f; }},
        Parse_Case{"slide_interval_on_the_upper_bound", "SDI:30",
                   [](Settings_Globals& s) { s.Slide_Interval = 30; }},
        Parse_Case{"slide_interval_of_45_is_ignored", "SDI:45", kNothing},
        Parse_Case{"slide_interval_of_0_is_ignored", "SDI:0", kNothing},
        Parse_Case{"slide_interval_not_a_number_is_ignored", "SDI:'fast'", kNothing},
        Parse_Case{"slide_interval_with_a_lone_colon_is_ignored", "SDI:", kNothing},
        Parse_Case{"numbers_joined_by_a_colon_are_one_value", "SDI:1:2,DIR:'/a'",
                   [](Settings_Globals& s) {
                     // In "1:2" the first number counts and the rest is passed over with it, so
                     // DIR is read as the next item.
                     s.Slide_Interval = 1;
                     s.Last_Folder = "/a";
                   }},
        Parse_Case{"commented_item_with_a_comma_in_its_string", "~DIR:'/x,PRN:y',PRN:'p'",
                   [](Settings_Globals& s) { s.Printer_Name = "p"; }},
        Parse_Case{"signs_before_keys_are_ignored", "-DIR:'/a',+SDI:4",
                   [](Settings_Globals& s) {
                     s.Last_Folder = "/a";
                     s.Slide_Interval = 4;
                   }},
        Parse_Case{"unknown_keys_are_passed_over", "EAS:'x',XYZ:12,=,DIR:'/a'",
                   [](Settings_Globals& s) { s.Last_Folder = "/a"; }},
        Parse_Case{"fourth_key_letter_leaves_the_value_unread", "DIRX:'/a',PRN:'p'",
                   [](Settings_Globals& s) {
                     // DIRX is known by its first three letters, but the extra letter stands where
                     // the colon should be, so no value is read and the folder ends up empty.
                     s.Last_Folder = "";
                     s.Printer_Name = "p";
                   }},
        Parse_Case{"two_entries_of_one_table", "RNP:\"'Dated','*-####'\",RNP:\"'Plain','*'\"",
                   [](Settings_Globals& s) {
                     // Double quotes enclose the whole entry, and single quotes inside them
                     // enclose name and value. Repeating the key adds a second entry, where a
                     // repeated DIR would replace the first.
                     s.Rename_Pattern_Table = Table({{"Dated", "*-####"}, {"Plain", "*"}});
                   }},
        Parse_Case{"each_table_by_its_key", "FDF:\"'Caption','FileName'\",RNF:\"'Up','UCase(FileName)'\"",
                   [](Settings_Globals& s) {
                     s.File_Data_Formula_Table = Table({{"Caption", "FileName"}});
                     s.Rename_Formula_Table = Table({{"Up", "UCase(FileName)"}});
                   }},
        Parse_Case{"entry_without_a_comma_is_its_own_value", "RNP:\"'Dated'\"",
                   [](Settings_Globals& s) { s.Rename_Pattern_Table = Table({{"Dated", "Dated"}}); }},
        Parse_Case{"bare_word_entry_is_name_and_value", "RNP:\"word\"",
                   [](Settings_Globals& s) { s.Rename_Pattern_Table = Table({{"word", "word"}}); }},
        Parse_Case{"single_quoted_entry_is_a_bare_word", "RNP:'word'",
                   [](Settings_Globals& s) { s.Rename_Pattern_Table = Table({{"word", "word"}}); }},
        Parse_Case{"empty_entry_adds_nothing", "RNP:\"\",RNF:,FDF:''", kNothing},
        Parse_Case{"entry_with_an_empty_quoted_name_is_taken_whole", "RNP:\"'','v'\"",
                   [](Settings_Globals& s) { s.Rename_Pattern_Table = Table({{"'','v'", "'','v'"}}); }},
        Parse_Case{"entry_with_blanks_around_its_comma", "RNP:\"'a' , 'b'\"",
                   [](Settings_Globals& s) { s.Rename_Pattern_Table = Table({{"a", "b"}}); }},
        Parse_Case{"entry_in_angle_brackets_with_other_quotes", "RNF:<'a',\"b>>c\">",
                   [](Settings_Globals& s) { s.Rename_Formula_Table = Table({{"a", "b>c"}}); }},
        Parse_Case{"entry_value_not_quoted_is_empty", "RNP:\"'n',v\"",
                   [](Settings_Globals& s) { s.Rename_Pattern_Table = Table({{"n", ""}}); }},
        Parse_Case{"commented_entry_adds_nothing", "~RNP:\"'a','b'\"", kNothing},
        Parse_Case{"blank_text", " \t ", kNothing}),
    [](const auto& info) { return std::string(info.param.name); });

// Reset_Name_Tables empties all three tables down to the placeholder, and later calls of
// Parse_Settings_String add to what is there.
TEST(SettingsNameTables, ResetLeavesThePlaceholderAloneAndParsingAddsAfterIt) {
  Settings_Globals settings;
  Parse_Settings_String("RNP:\"'a','1'\",RNF:\"'b','2'\",FDF:\"'c','3'\"", 0, settings);
  Reset_Name_Tables(settings);
  for (const Name_Table* table : {&settings.Rename_Pattern_Table, &settings.Rename_Formula_Table,
                                  &settings.File_Data_Formula_Table}) {
    EXPECT_EQ(*table, Table({}));
  }
  // The count leaves out the placeholder, so it is 0 for a table of one element.
  EXPECT_EQ(settings.Rename_Pattern_Count(), 0);

  Parse_Settings_String("RNP:\"'x'\",RNP:\"'y'\"", 0, settings);
  Parse_Settings_String("RNP:\"'z'\"", 0, settings);
  EXPECT_EQ(settings.Rename_Pattern_Count(), 3);
  EXPECT_EQ(settings.Rename_Pattern_Table[0], (Name_Table_Entry{"(none)", ""}));
  // With three entries after the placeholder, the last is at index 3. An entry given as a name
  // alone has that name as its value.
  EXPECT_EQ(settings.Rename_Pattern_Table[3], (Name_Table_Entry{"z", "z"}));
  EXPECT_EQ(settings.Rename_Formula_Count(), 0);
}

// ---- Include files ----

// Include files in a temporary folder that is also the current folder.
class SettingsIncludeFiles : public ::testing::Test {
 protected:
  // With a null buffer getcwd allocates the result itself, which is why it is freed here. The old
  // folder is saved before the change so that TearDown can go back to it.
  void SetUp() override {
    char* cwd = ::getcwd(nullptr, 0);
    ASSERT_NE(cwd, nullptr);
    old_folder_ = cwd;
    std::free(cwd);
    ASSERT_EQ(::chdir(tmp.path().c_str()), 0);
  }
  // Runs before tmp is destroyed, so the current folder is no longer the one that is about to be
  // removed.
  void TearDown() override { ASSERT_EQ(::chdir(old_folder_.c_str()), 0); }

  void file(std::string_view name, std::string_view text) { write_file(tmp / name, text); }

  TempDir tmp;
  Settings_Globals settings;

 private:
  std::string old_folder_;
};

// The given text is the top level, and one.txt, two.txt and three.txt are the three levels below
// it. The INI item in three.txt is passed over, so the pattern keeps its default instead of
// "*.four".
TEST_F(SettingsIncludeFiles, NestThreeDeepAndNoDeeper) {
  file("one.txt", "DIR:'/one'\nINI:'two.txt'");
  file("two.txt", "PRN:'two'\nINI:'three.txt'");
  file("three.txt", "SDI:5\nINI:'four.txt'");
  file("four.txt", "EXT:'*.four'");
  Parse_Settings_String("INI:'one.txt'", 0, settings);

  Settings_Globals expected;
  expected.Last_Folder = "/one";
  expected.Printer_Name = "two";
  expected.Slide_Interval = 5;
  EXPECT_EQ(settings, expected);
}

// The depth limit is what ends the recursion; a file already being read is not recognised. Each of
// the three readings adds its entry, and the item after the INI is still read.
TEST_F(SettingsIncludeFiles, FileThatIncludesItselfIsReadThreeTimes) {
  file("self.txt", "INI:'" + (tmp / "self.txt") + "'\nRNP:\"'again'\"");
  Parse_Settings_String("INI:'self.txt',DIR:'/after'", 0, settings);
  EXPECT_EQ(settings.Rename_Pattern_Table,
            Table({{"again", "again"}, {"again", "again"}, {"again", "again"}}));
  EXPECT_EQ(settings.Last_Folder, "/after");
}

// A line may end in CR LF, in a lone CR or in a lone LF. In "DIR:'/yes'\rPRN:'p'" the lone CR
// therefore separates two items. Blanks may stand before the "~" of a comment line.
TEST_F(SettingsIncludeFiles, SkipsCommentAndBlankLinesWithAnyLineEnd) {
  file("lines.txt",
       "\r\n   \r\n~DIR:'/no'\r\n  ~ PRN:'no'\nDIR:'/yes'\rPRN:'p'\r\n\nRNP:\"'a','b'\"");
  Parse_Settings_String("INI:'lines.txt'", 0, settings);
  Settings_Globals expected;
  expected.Last_Folder = "/yes";
  expected.Printer_Name = "p";
  expected.Rename_Pattern_Table = Table({{"a", "b"}});
  EXPECT_EQ(settings, expected);
}

// A string left open ends with its line, which gives "/a". The next line is read by itself as
// b',PRN:'p', where PRN falls between two quotes and is not seen as a key.
TEST_F(SettingsIncludeFiles, ItemDoesNotContinueOnTheNextLine) {
  file("broken.txt", "DIR:'/a\nb',PRN:'p'");
  Parse_Settings_String("INI:'broken.txt'", 0, settings);
  EXPECT_EQ(settings.Last_Folder, "/a");
  EXPECT_EQ(settings.Printer_Name, "");
}

// A lone byte E9 is not valid UTF-8, so that file is taken as legacy text and the letter becomes
// the two bytes C3 A9. In the other file the three leading bytes are the UTF-8 mark, which must be
// dropped for the key PRN to be found.
TEST_F(SettingsIncludeFiles, LegacyAndUtf8TextBothRead) {
  file("legacy.txt", "DIR:'/Caf\xE9'");
  file("utf8.txt", "\xEF\xBB\xBFPRN:'Caf\xC3\xA9'");
  Parse_Settings_String("INI:'legacy.txt',INI:'utf8.txt'", 0, settings);
  EXPECT_EQ(settings.Last_Folder, "/Caf\xC3\xA9");
  EXPECT_EQ(settings.Printer_Name, "Caf\xC3\xA9");
}

struct Include_Name_Case {
  const char* name;
  std::string item;  // an INI item naming "sub/x.txt", or something that cannot be read
  bool read;
  friend void PrintTo(const Include_Name_Case& c, std::ostream* out) { *out << c.name; }
};

// Joins the folder fixture with test parameters; WithParamInterface adds only the parameter, as
// the base class is already a test.
class SettingsIncludeNames : public SettingsIncludeFiles,
                             public ::testing::WithParamInterface<Include_Name_Case> {};

// Opening a fifo for reading normally waits until someone writes to it, and nobody does here, so a
// reader that simply opened it would hang the test.
TEST_P(SettingsIncludeNames, FindTheFileFromTheCurrentFolder) {
  file("sub/x.txt", "DIR:'/found'");
  ASSERT_EQ(::mkfifo((tmp / "sub/pipe.txt").c_str(), 0600), 0);
  const Include_Name_Case& c = GetParam();
  // The PRN item shows that parsing goes on after an include file that could not be read.
  Parse_Settings_String(c.item + ",PRN:'after'", 0, settings);
  EXPECT_EQ(settings.Last_Folder, c.read ? "/found" : "");
  EXPECT_EQ(settings.Printer_Name, "after");
}

// Blanks around the name are cut and backslashes are read as slashes, so ".\sub\x.txt" names the
// same file as "./sub/x.txt".
INSTANTIATE_TEST_SUITE_P(
    , SettingsIncludeNames,
    ::testing::Values(Include_Name_Case{"plain_relative", "INI:'sub/x.txt'", true},
                      Include_Name_Case{"dot_slash", "INI:'./sub/x.txt'", true},
                      Include_Name_Case{"dot_backslash", "INI:'.\\sub\\x.txt'", true},
                      Include_Name_Case{"trimmed_of_spaces", "INI:'  sub/x.txt  '", true},
                      Include_Name_Case{"missing_file", "INI:'sub/none.txt'", false},
                      Include_Name_Case{"folder", "INI:'sub'", false},
                      Include_Name_Case{"fifo_never_waited_on", "INI:'sub/pipe.txt'", false},
                      Include_Name_Case{"blank_name", "INI:'   '", false},
                      Include_Name_Case{"no_name", "INI:", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Taken as it is, a depth of -1000 would let the file include itself about a thousand times more.
// Counted as 0, it gives the usual three readings.
TEST_F(SettingsIncludeFiles, NegativeDepthCountsAsTheTopLevel) {
  file("self.txt", "INI:'self.txt'\nRNP:\"'again'\"");
  Parse_Settings_String("INI:'self.txt'", -1000, settings);
  EXPECT_EQ(settings.Rename_Pattern_Count(), 3);
}

// ---- Writing the settings text ----

TEST(SettingsWriter, BuildsTheStoredTextWithEveryQuoteDoubled) {
  Settings_Globals settings;
  // Empty tables write no items, so the placeholder does not appear. The flag decides whether EXT
  // is written.
  EXPECT_EQ(Build_Settings_Text(settings, false), "DIR:'',PRN:'',SDI:2.00");
  EXPECT_EQ(Build_Settings_Text(settings, true), "DIR:'',PRN:'',SDI:2.00,EXT:'*.jpg;*.jif;*.tif'");

  settings.Last_Folder = "/home/bob/Bob's pictures";
  settings.Printer_Name = "Bob's \"laser\"";
  settings.File_Pattern = "*.jpg;it's*.tif";
  // The nearest float lies slightly above 12.345, so two decimals give 12.35.
  settings.Slide_Interval = 12.345f;
  // This entry is quoted twice. Single quotes are doubled inside name and value, then the double
  // quotes of the whole entry are doubled: Bob's becomes 'Bob''s', and say "hi" becomes 'say
  // ""hi""'.
  settings.Rename_Pattern_Table = Table({{"Bob's", "say \"hi\""}});
  settings.Rename_Formula_Table = Table({{"f", "1"}, {"g", "2"}});
  settings.File_Data_Formula_Table = Table({{"c", "FileName & \" (\" & FileDate & \")\""}});
  EXPECT_EQ(Build_Settings_Text(settings, true),
            "DIR:'/home/bob/Bob''s pictures',PRN:'Bob''s \"laser\"',SDI:12.35,"
            "EXT:'*.jpg;it''s*.tif',"
            "RNP:\"'Bob''s','say \"\"hi\"\"'\","
            "RNF:\"'f','1'\",RNF:\"'g','2'\","
            "FDF:\"'c','FileName & \"\" (\"\" & FileDate & \"\")\"\"'\"");
}

struct Interval_Case {
  const char* name;
  float interval;
  const char* text;
  friend void PrintTo(const Interval_Case& c, std::ostream* out) { *out << c.name; }
};

class SettingsWriterInterval : public ::testing::TestWithParam<Interval_Case> {};

TEST_P(SettingsWriterInterval, IsWrittenWithTwoDecimals) {
  Settings_Globals settings;
  settings.Slide_Interval = GetParam().interval;
  EXPECT_EQ(Build_Settings_Text(settings, false), std::string("DIR:'',PRN:'',SDI:") + GetParam().text);
}

// 0.125 is exact in binary and thus a true half; it becomes 0.13, away from zero, where rounding
// to even would give 0.12.
INSTANTIATE_TEST_SUITE_P(, SettingsWriterInterval,
                         ::testing::Values(Interval_Case{"half", 0.5f, "0.50"},
                                           Interval_Case{"whole", 30.0f, "30.00"},
                                           Interval_Case{"rounded_half_away", 0.125f, "0.13"},
                                           Interval_Case{"tiny", 0.001f, "0.00"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The settings a user may have, at their most awkward.
Settings_Globals Awkward_Settings() {
  Settings_Globals s;
  // Holds the characters that mean something to the parser, among them both quotes, comma,
  // semicolon, colon, "~" and angle brackets, along with letters of two bytes.
  s.Last_Folder = "/home/bob/Bob's \"best\" <pictures>, 2024; ~old: \xC3\xA9t\xC3\xA9";
  s.Printer_Name = "Office 'A' >> B";
  s.File_Pattern = "*.jpg;*.jif;*.tif;it's.*";
  // Exact with two decimals, so it can be compared after reading back; a value such as 12.345
  // would come back changed.
  s.Slide_Interval = 2.5f;
  // Names and values include line ends, lone quotes, blanks at both ends and an empty value. None
  // of them may be trimmed, split or taken for a missing value.
  s.Rename_Pattern_Table = Table({
      {"Bob's", "*-'###'"},
      {"say \"hi\"", "\"quoted\""},
      {"a,b;c", ",;,"},
      {"<angle>>", ">><<"},
      {"~tilde", "-minus"},
      {"lines\r\nand\ttabs", "one\rtwo\nthree"},
      {"\xE2\x98\x95 coffee", "caf\xC3\xA9-*"},
      {"empty value", ""},
      {" spaces ", "  "},
      {"'", "''"},
  });
  s.Rename_Formula_Table = Table({
      {"Subject-Date-Serial",
       "ChangeTo & \"-\" & Format(FileDate, \"yyyymmdd\")  & \"-\" & FileSerial"},
      {"Strip Suffix",
       "Left(FileName, IIf((InStrRev(FileName, \"-\") > 0), (InStrRev(FileName, \"-\") - 1), "
       "Len(FileName)))"},
  });
  // One formula over 64 KB, and enough others that the whole text passes 64 KB twice over.
  std::string long_formula;
  // Stops at the first length of 70000 or more, past 65536. Each line holds both kinds of quotes,
  // so the doubling is tested over the whole length.
  for (int i = 0; long_formula.size() < 70000; ++i) {
    long_formula += "X" + std::to_string(i) + " = \"it's\" & '" + std::to_string(i) + "'\r\n";
  }
  s.File_Data_Formula_Table = Table({{"Long", long_formula}});
  // Each entry is over 150 characters long, so 400 of them add more than 60000 to the 70000 of the
  // long formula, and the quoting and keys add more.
  for (int i = 0; i < 400; ++i) {
    s.File_Data_Formula_Table.push_back(
        {"Caption " + std::to_string(i), "FileName & \" (\" & " + std::string(150, 'x') + " & \")\""});
  }
  return s;
}

TEST(SettingsWriter, WhatIsWrittenReadsBackThroughTheRegistryUnchanged) {
  TempDir tmp;
  // These variables send the registry's files into the temporary folder. They must be set before
  // the first registry call, so that the test neither reads nor changes the settings of the person
  // who runs it.
  ScopedEnv home{"HOME", tmp / "home"};
  ScopedEnv config{"XDG_CONFIG_HOME", tmp / "config"};
  ScopedEnv machine{"XDG_CONFIG_DIRS", tmp / "machine"};

  const Settings_Globals written = Awkward_Settings();
  const std::string text = Build_Settings_Text(written, true);
  // Makes sure the text is really longer than twice 64 KB, so the test cannot lose its point if
  // the sample settings shrink.
  ASSERT_GT(text.size(), 2u * 65536u);
  ASSERT_EQ(Create_Registry_Key(Program_Registry_Key), 0);
  ASSERT_EQ(Write_Registry_Value(Program_Registry_Key, Settings_Value_Name, text), 0);

  Settings_Globals read;
  // Interval and pattern start with values that differ from the written ones, so the comparison
  // holds only if the text sets them.
  read.Slide_Interval = 9;
  read.File_Pattern = "other";
  // Parsing adds to the tables, so they must hold nothing but the placeholder before the stored
  // entries are read.
  Reset_Name_Tables(read);
  Parse_Settings_String(Read_Registry_Value(Program_Registry_Key, Settings_Value_Name), 0, read);
  EXPECT_EQ(read, written);
}

// Without the flag the text has no EXT item. The reader therefore keeps its own default, and
// "*.png" is not carried over.
TEST(SettingsWriter, WithoutTheExtensionTheDefaultPatternStays) {
  Settings_Globals written;
  written.File_Pattern = "*.png";
  Settings_Globals read;
  Parse_Settings_String(Build_Settings_Text(written, false), 0, read);
  EXPECT_EQ(read.File_Pattern, "*.jpg;*.jif;*.tif");
}

}  // namespace
}  // namespace korvo
