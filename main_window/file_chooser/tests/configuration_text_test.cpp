// The configuration text: the file the writer makes, byte for byte, checked by xmllint and
// read back to the same settings; and the reader's walk over the tags, its root check, its
// name-table entries and the range it keeps the slide time in.
#include "main_window/file_chooser/configuration_text.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/numbers.h"

namespace korvo {
namespace {

// The settings of the example file: one rename pattern named ab with the pattern x*, no
// printer.
Settings_Globals Example_Settings() {
  // The settings start at their defaults, whose name tables already hold a first "(none)" entry,
  // so the pattern pushed below becomes the second entry of its table.
  Settings_Globals settings;
  settings.Last_Folder = "/pics/Trip 2024";
  settings.File_Pattern = "*.jpg;*.jif;*.tif";
  settings.Printer_Name = "";
  settings.Slide_Interval = 2.0f;
  settings.Rename_Pattern_Table.push_back({"ab", "x*"});
  return settings;
}

// Shows how each value is written: the empty printer name becomes the closed tag <PRN/>, the slide
// time 2 gets two decimals, and a table entry is its name and value, each in single quotes that
// are escaped as &apos;. The tables without entries give no line. The version is asked for at run
// time, so a new program version does not break the comparison.
std::string Example_Text() {
  return "<?xml version=\"1.0\"?>\r\n"
         "<kvConfigure version='" + Return_Version_Text() + "'>\r\n"
         "<DIR>/pics/Trip 2024</DIR>\r\n"
         "<EXT>*.jpg;*.jif;*.tif</EXT>\r\n"
         "<PRN/>\r\n"
         "<SDI>2.00</SDI>\r\n"
         "<RNP>&apos;ab&apos;,&apos;x*&apos;</RNP>\r\n"
         "</kvConfigure>\r\n";
}

// Each child must bring its own \r\n, since the closing root tag follows the children directly.
std::string Wrapped(const std::string& children) {
  return "<?xml version=\"1.0\"?>\r\n<kvConfigure version='1.00.0000'>\r\n" + children +
         "</kvConfigure>\r\n";
}

TEST(ConfigurationText, TheExampleIsWrittenByteForByteReadBackAndWrittenAgainTheSame) {
  const std::string text = Build_Configuration_Text(Example_Settings());
  EXPECT_EQ(text, Example_Text());

  // The printer and the slide time start at values the file does not have, so equality proves that
  // <PRN/> empties "Office" and that 7 is replaced by 2.
  Settings_Globals read;
  read.Printer_Name = "Office";
  read.Slide_Interval = 7;
  Read_Configuration_Text(text, read);
  EXPECT_EQ(read, Example_Settings());
  EXPECT_EQ(Build_Configuration_Text(read), text);
}

TEST(ConfigurationText, EveryKindOfValueSurvivesAWriteAndARead) {
  Settings_Globals settings;
  // The values hold what could break the format: the XML special characters, letters outside
  // ASCII, and below, names and patterns containing the single quote that also delimits them.
  settings.Last_Folder = "/home/bob/Bob's <best> & \"worst\" – été";
  settings.File_Pattern = "*.jpg";
  settings.Printer_Name = "Laser 'A'";
  settings.Slide_Interval = 12.5f;
  settings.Rename_Pattern_Table.push_back({"it's", "x'*"});
  settings.Rename_Pattern_Table.push_back({"two", "####"});
  settings.Rename_Formula_Table.push_back({"dated", "Format(Date, \"yymmdd\") & \"<n>\""});
  settings.File_Data_Formula_Table.push_back({"size", "Size/1024"});
  const std::string text = Build_Configuration_Text(settings);
  Settings_Globals read;
  Read_Configuration_Text(text, read);
  EXPECT_EQ(read, settings);
  EXPECT_EQ(Build_Configuration_Text(read), text);
}

TEST(ConfigurationText, TheWrittenFileIsWellFormedXml) {
  Settings_Globals settings = Example_Settings();
  settings.Rename_Formula_Table.push_back({"a&b", "<x>"});
  const auto path = std::filesystem::path(::testing::TempDir()) / "example.kvi";
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before xmllint opens it.
  std::ofstream(path, std::ios::binary) << Build_Configuration_Text(settings);
  const std::string command = "xmllint --noout '" + path.string() + "' 2>&1";
  // The shell's status is 0 only if xmllint was found and accepted the file, so the test needs
  // xmllint installed.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(ConfigurationText, AnotherRootChangesNothingNameTablesIncluded) {
  const Settings_Globals before = Example_Settings();
  // The right root does not help when another element comes first: in the second text neither /x
  // nor /y is taken. The name tables may be emptied only once the root has matched, which the "ab"
  // entry in the starting settings checks.
  for (const std::string& text :
       {std::string("<?xml version=\"1.0\"?>\r\n<kvSlideShow version='1'>\r\n<DIR>/x</DIR>\r\n"),
        std::string("<DIR>/x</DIR><kvConfigure><DIR>/y</DIR></kvConfigure>"), std::string(),
        std::string("plain words")}) {
    Settings_Globals read = before;
    Read_Configuration_Text(text, read);
    EXPECT_EQ(read, before) << text;
  }
}

TEST(ConfigurationText, ElementsSetTheirSettingsAsTheirTextsSay) {
  struct Case {
    const char* name;
    std::string children;
    Settings_Globals expected;
  };
  const Settings_Globals start = Example_Settings();
  // Builds the expected settings of a case. A matching root empties the name tables before any
  // child is read, so every expectation starts without the "ab" pattern, even where the case has
  // no table element.
  auto with = [&](auto change) {
    Settings_Globals s = start;
    Reset_Name_Tables(s);
    change(s);
    return s;
  };
  // Empty SDI, RNP and EAS elements change nothing, so the slide time stays 2 and no blank entry
  // is added. In the last case the <EXT/> that cuts off DIR is used up with it: the file pattern
  // keeps its old value instead of being emptied, and PRN is the next element read.
  const Case cases[] = {
      {"empty elements empty DIR, EXT and PRN and leave the others",
       "<DIR/>\r\n<ext/>\r\n<PRN/>\r\n<SDI/>\r\n<RNP/>\r\n<EAS/>\r\n",
       with([](Settings_Globals& s) { s.Last_Folder = s.File_Pattern = s.Printer_Name = ""; })},
      {"names compare case-blind", "<dir>/a</dir>\r\n<Prn>P</PRN>\r\n",
       with([](Settings_Globals& s) { s.Last_Folder = "/a"; s.Printer_Name = "P"; })},
      {"a quoted name alone is also the value", "<RNP>'only'</RNP>\r\n",
       with([](Settings_Globals& s) { s.Rename_Pattern_Table.push_back({"only", "only"}); })},
      {"a text without a quoted name is name and value", "<RNF>Size &gt; 2</RNF>\r\n",
       with([](Settings_Globals& s) { s.Rename_Formula_Table.push_back({"Size > 2", "Size > 2"}); })},
      {"a name, spaces, a comma and a value", "<FDF>\"d\"  ,  'v'</FDF>\r\n",
       with([](Settings_Globals& s) { s.File_Data_Formula_Table.push_back({"d", "v"}); })},
      {"EAS is read and ignored", "<EAS>1</EAS>\r\n<DIR>/b</DIR>\r\n",
       with([](Settings_Globals& s) { s.Last_Folder = "/b"; })},
      {"an element closed by another tag is dropped and reading goes on",
       "<DIR>/lost<EXT/>\r\n<PRN>Q</PRN>\r\n",
       with([](Settings_Globals& s) { s.Printer_Name = "Q"; })},
  };
  for (const Case& c : cases) {
    Settings_Globals read = start;
    Read_Configuration_Text(Wrapped(c.children), read);
    EXPECT_EQ(read, c.expected) << c.name;
  }
}

TEST(ConfigurationText, TheSlideTimeIsTakenOnlyBetweenZeroAndAnHour) {
  struct Case {
    const char* text;
    float expected;
  };
  // Positive as written but 0 once kept in single precision.
  const std::string rounds_to_zero = "0." + std::string(80, '0') + "8";
  // Zero is outside the range and 3600 inside it. A number with an exponent is refused as a whole,
  // so "1e3" gives neither 1 nor 1000. The long text is 8e-81, far below the smallest float, so
  // the range must be checked on the value as stored. Its string has to outlive this table, which
  // keeps only a pointer to it.
  const Case cases[] = {{"45", 45.0f},   {"0.5", 0.5f},  {"3600", 3600.0f}, {"0", 7.0f},
                        {".", 7.0f},     {"-5", 7.0f},   {"5000", 7.0f},    {"3600.01", 7.0f},
                        {"ten", 7.0f},   {"1e3", 7.0f},  {"", 7.0f},
                        {rounds_to_zero.c_str(), 7.0f}};
  for (const Case& c : cases) {
    Settings_Globals read;
    // No case is written as 7, so finding 7 afterwards means the text was refused and the old time
    // kept.
    read.Slide_Interval = 7.0f;
    Read_Configuration_Text(Wrapped(std::string("<SDI>") + c.text + "</SDI>\r\n"), read);
    EXPECT_EQ(read.Slide_Interval, c.expected) << c.text;
  }
}

TEST(ConfigurationText, ReadingStopsAtTheFirstUnexpectedTagAndKeepsWhatItRead) {
  // The example's "ab" pattern must be gone afterwards, while its empty printer name must stay,
  // because PRN comes after the unknown tag.
  Settings_Globals read = Example_Settings();
  Read_Configuration_Text(Wrapped("<DIR>/kept</DIR>\r\n<RNP>'one','1'</RNP>\r\n<XYZ>1</XYZ>\r\n"
                                  "<PRN>never</PRN>\r\n<RNP>'two','2'</RNP>\r\n"),
                          read);
  EXPECT_EQ(read.Last_Folder, "/kept");
  EXPECT_EQ(read.Printer_Name, "");
  EXPECT_EQ(read.Rename_Pattern_Table,
            (Name_Table{{"(none)", ""}, {"one", "1"}}));

  // A file that ends early keeps what came before, with the tables emptied by the root.
  Settings_Globals cut = Example_Settings();
  // The PRN element is never closed, so its partial text "Hal" must not become the printer name.
  Read_Configuration_Text("<?xml version=\"1.0\"?>\r\n<kvConfigure>\r\n<EXT>*.gif</EXT>\r\n<PRN>Hal", cut);
  EXPECT_EQ(cut.File_Pattern, "*.gif");
  EXPECT_EQ(cut.Printer_Name, "");
  // The count leaves out the "(none)" entry that an emptied table still holds.
  EXPECT_EQ(cut.Rename_Pattern_Count(), 0);
}

}  // namespace
}  // namespace korvo
