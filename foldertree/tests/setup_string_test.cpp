// The setup string: what it writes for the options and aliases, what it reads back, and how
// it meets malformed text: the options read before a fault stay, a malformed alias list
// keeps the aliases there were, and the user is told.
#include "foldertree/setup_text.h"

#include "foldertree/tests/menu_fixture.h"
#include "foldertree/tree_setup.h"

namespace ferngate::test {
namespace {

// Takes the flags in the order of the written keywords; the aggregate starts with the colour flag,
// so the first two change places.
Tree_Options options(bool smr, bool colour, bool asd, bool psd) { return {colour, smr, asd, psd}; }

// The visited colour is on by default, so its word appears when the flag is off. The words come in
// a fixed order, whatever the order of the text that was read.
std::string describe(const Tree_Options& o) {
  return std::string(o.Show_Most_Recent_Match ? "smr " : "") + (o.Colour_Visited_Folders ? "" : "dcv ") +
         (o.Auto_Select_New_Media ? "asd " : "") + (o.Prompt_Select_New_Media ? "psd " : "");
}

// The alias item is written even when there are no aliases. Its value stands in single quotes,
// each name and path inside it in double quotes, and a double quote within them is written twice.
TEST(Setup_Text, WritesTheOptionsThatApplyInOrderThenTheAliasItem) {
  const Tree_Options start;
  struct Case {
    const char* name;
    Tree_Options options;
    std::vector<Folder_Alias> aliases;
    std::string written;
  } cases[] = {
      {"start values, no aliases", start, {}, "asu:''"},
      {"most recent on, visited off, one alias", options(true, false, false, false), {{"Pics", "/home/u/Photos"}},
       "smr;dcv;asu:'\"Pics\";\"/home/u/Photos\"'"},
      {"every option", options(true, false, true, true), {}, "smr;dcv;asd;psd;asu:''"},
      {"quotes doubled", start, {{"say \"hi\"", "/a\"b"}}, "asu:'\"say \"\"hi\"\"\";\"/a\"\"b\"'"},
      {"two aliases", start, {{"A", "/a"}, {"B", "/b"}}, "asu:'\"A\";\"/a\";\"B\";\"/b\"'"},
  };
  for (const auto& c : cases) EXPECT_EQ(Setup_String_Text(c.options, c.aliases), c.written) << c.name;
}

// Reading can stop in two ways. An empty item, or a colon after a plain option, ends it quietly,
// while an unknown word, surplus letters or a broken alias item also makes the text illegal. A
// lone "a" is illegal because it fits both asd and asu, whereas "s", "d" and "p" each fit one
// keyword.
TEST(Setup_Text, ReadsKeywordsByTheirLeadingLettersAndStopsAtTheFirstFault) {
  struct Case {
    const char* text;
    std::string options;  // as describe() gives them
    bool illegal;
  } cases[] = {
      {"", "", false},
      {"smr;dcv;asu:''", "smr dcv ", false},
      {"SMR;Dcv;ASU:''", "smr dcv ", false},
      {"s;d;p", "smr dcv psd ", false},
      {"smr;;asd", "smr ", false},
      {"smr:asd", "smr ", false},
      {"smrx;asd", "", true},
      {"smr;dcvv;asd", "smr ", true},
      {"dcv;what;smr", "dcv ", true},
      {"asd;psd", "asd psd ", false},
      {"psd;asd", "asd ", false},
      {"a;smr", "", true},
      {"asu;smr", "", true},
      {"asu:'';smr;", "smr ", false},
      {"asu:''x", "", true},
      {"smr;asu:'\"a\";\"/a\"", "smr ", true},
  };
  for (const auto& c : cases) {
    // Each text starts from default options. The order of keywords matters: asd clears an earlier
    // psd, so "psd;asd" leaves only asd, but "asd;psd" leaves both.
    const Setup_Reading r = Parse_Setup_String(c.text, Tree_Options{});
    EXPECT_EQ(describe(r.options), c.options) << c.text;
    EXPECT_EQ(r.illegal, c.illegal) << c.text;
  }
}

TEST(Setup_Text, MalformedAliasListsReplaceNoAlias) {
  // The faults are a separator with nothing after it, a name without a path, a missing closing
  // quote and stray text after a string. Several follow a complete pair, which must not be handed
  // out either.
  for (const char* text : {"asu:'\"a\";\"/a\";'", "asu:'\"a\"'", "asu:'\"a\";\"/a\";\"b\"'", "asu:'\"a\";\"/a\"",
                           "asu:'\"a\";\"/a\"x'", "asu:'\"a", "asu:'\"a\";\"/a\";"}) {
    const Setup_Reading r = Parse_Setup_String(text, Tree_Options{});
    EXPECT_TRUE(r.illegal) << text;
    // No value differs from an empty list: "asu:''" is legal and names no aliases, while here the
    // caller must leave the existing ones alone.
    EXPECT_FALSE(r.aliases.has_value()) << text;
  }
}

TEST(Setup_Text, AliasesReadBackSortedWithEqualNamesInTheirOrder) {
  // "Alpha" and "alpha" compare equal and so keep the order of the text. Folding to small letters
  // instead would put "_x" first.
  const Setup_Reading r =
      Parse_Setup_String("asu:'\"beta\";\"/b\";\"Alpha\";\"/a1\";\"_x\";\"/x\";\"alpha\";\"/a2\";\"Zed\";\"/z\"'", {});
  ASSERT_TRUE(r.aliases);
  std::vector<std::string> order;
  for (const auto& a : *r.aliases) order.push_back(a.name + "=" + a.path);
  // a to z fold to capitals, which sort before "_".
  EXPECT_EQ(order, (std::vector<std::string>{"Alpha=/a1", "alpha=/a2", "beta=/b", "Zed=/z", "_x=/x"}));
}

TEST(Setup_Text, NamesAreCutAtACharacterBoundaryAndPathsNever) {
  // Keeping 100 bytes would leave half of the last character, so the whole of it goes and 99 bytes
  // remain. The path of 5001 bytes comes back complete.
  const std::string name = std::string(99, 'n') + "\xC3\xA9";  // 101 bytes, the last character two
  const std::string path = "/" + std::string(5000, 'p');
  const Setup_Reading r = Parse_Setup_String(Setup_String_Text({}, {{name, path}}), {});
  ASSERT_TRUE(r.aliases);
  ASSERT_EQ(r.aliases->size(), 1u);
  EXPECT_EQ((*r.aliases)[0].name, std::string(99, 'n'));
  EXPECT_EQ((*r.aliases)[0].path, path);
}

using Setup_String_Test = Menu_Test;

TEST_F(Setup_String_Test, AWrittenStringReadsBackToTheSameAliasesAndCheckMarks) {
  Library().options = options(true, false, false, true);
  // The aliases already stand in sorted order, C before P. Reading sorts them, so any other order
  // here would make the comparisons below fail.
  Library().aliases = {{"Caf\xC3\xA9 \"Ol\xC3\xA9\"", "/home/u/R\xC3\xA9sum\xC3\xA9s"}, {"Pics", "/home/u/Photos"}};
  // The fields were set directly, so the menu has to be brought into line by hand before it is
  // recorded.
  Show_Option_Checks();
  Rebuild_Alias_Menu();
  const std::string written = Write_Setup_String();
  const auto before = shown_menu();

  // The library starts afresh, with shell and menu set up again before the string is read, so the
  // comparisons below show what the string itself brought back.
  Reset_Library_State();
  Set_Shell(std::make_shared<Linux_Namespace>(places));
  Load_Tree_Menu();
  Read_Setup_String(written);
  EXPECT_EQ(alias_names(), (std::vector<std::string>{"Caf\xC3\xA9 \"Ol\xC3\xA9\"=/home/u/R\xC3\xA9sum\xC3\xA9s",
                                                     "Pics=/home/u/Photos"}));
  EXPECT_EQ(shown_menu(), before);
  EXPECT_EQ(Write_Setup_String(), written);
}

TEST_F(Setup_String_Test, AMalformedStringIsReportedAndKeepsTheAliasesAndTheSubmenu) {
  Read_Setup_String("asu:'\"One\";\"/one\";\"Two\";\"/two\"'");
  const auto menu = alias_items();
  EXPECT_EQ(menu, (std::vector<std::string>{"One 10000", "Two 10001"}));
  script().expect_msgbox("Illegal setup string.", platform::vbOK);
  // The smr item is complete before the fault and takes effect; "Four" has no path, so the whole
  // list is dropped, "Three" included.
  Read_Setup_String("smr;asu:'\"Three\";\"/three\";\"Four\"'");
  EXPECT_EQ(alias_names(), (std::vector<std::string>{"One=/one", "Two=/two"}));
  EXPECT_EQ(alias_items(), menu);
  EXPECT_TRUE(Library().options.Show_Most_Recent_Match) << "what came before the fault stays";

  // The one message expected belongs to "smrs". The empty text and "dcv;;psd" are legal, the
  // latter ending at its empty item before psd is reached.
  script().expect_msgbox("Illegal setup string.", platform::vbOK);
  Read_Setup_String("smrs");
  Read_Setup_String("");
  Read_Setup_String("dcv;;psd");
  EXPECT_EQ(alias_names().size(), 2u) << "an empty list item leaves the aliases";
  EXPECT_FALSE(Library().options.Colour_Visited_Folders);
  EXPECT_FALSE(Library().options.Prompt_Select_New_Media);
}

TEST_F(Setup_String_Test, ReadingSetsTheCheckMarksOfTheOptions) {
  // With asd after psd the prompt option ends up off, and dcv turns the visited colour off, so two
  // marks remain.
  Read_Setup_String("smr;dcv;psd;asd;asu:''");
  std::vector<std::string> checks;
  for (const auto& line : shown_menu()) {
    // Cuts off the two spaces that indent a submenu's lines.
    if (line.ends_with("(check)")) checks.push_back(line.substr(2));
  }
  EXPECT_EQ(checks, (std::vector<std::string>{"Show Most Recent Match 32783 (check)",
                                              "Auto-Select New Media 32788 (check)"}));
}

}  // namespace
}  // namespace ferngate::test
