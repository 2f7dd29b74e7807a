/*
 * Checks tag writing, escaping and reading against exact strings, mostly through tables of named
 * rows run in a loop. The declaration and tag readers share one convention: the caller's position
 * counts bytes from 1, moves just past whatever was accepted, and stays put when nothing was. One
 * variable handed from call to call therefore walks through a whole text. The last test joins the
 * two halves: it builds a slide show, lets xmllint judge the written file, then reads the same
 * string back tag by tag.
 */
#include "foundation/xml.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvo {
namespace {

// Sets only the three texts. The reader's result flags stay as XML_Tag constructs them, so the
// writer's choice of the short form below depends on the content being empty.
XML_Tag element(std::string name, std::string attributes, std::string content) {
  XML_Tag tag;
  tag.Tag_Name = std::move(name);
  tag.Tag_Attributes = std::move(attributes);
  tag.Tag_Text = std::move(content);
  return tag;
}

// ---- Writing ----

TEST(XmlWrite, DeclarationIsTheTwentyOneCharacterLine) {
  EXPECT_EQ(XML_Declaration(), "<?xml version=\"1.0\"?>");
  EXPECT_EQ(XML_Declaration().size(), 21u);
}

TEST(XmlWrite, EmptyLeafAndParentForms) {
  struct Row {
    const char* name;
    XML_Tag tag;
    // True when the content is markup already: it is then written unescaped between line ends of
    // its own. False escapes it as plain text. Empty content gives the short form either way.
    bool raw_children;
    const char* written;
  };
  const Row rows[] = {
      {"empty_name_writes_nothing", element("", "a='1'", "x"), false, ""},
      {"empty_element", element("Slide", "", ""), false, "<Slide/>"},
      {"empty_element_with_attributes", element("Slide", "file='a.jpg' time='2.00'", ""), false,
       "<Slide file='a.jpg' time='2.00'/>"},
      {"empty_element_even_as_a_parent", element("Page", "n='1'", ""), true, "<Page n='1'/>"},
      {"leaf_content_is_escaped", element("Title", "", "Tom & Jerry <3>"), false,
       "<Title>Tom &amp; Jerry &lt;3&gt;</Title>"},
      {"leaf_quotes_are_escaped", element("Title", "", "it's \"x\""), false,
       "<Title>it&apos;s &quot;x&quot;</Title>"},
      {"attributes_are_written_unchanged", element("A", "x='&amp;'", "t"), false,
       "<A x='&amp;'>t</A>"},
      {"parent_holds_its_children_on_their_own_lines",
       element("kvSlideShow", "version='1'", "<Slide/>\r\n<Slide/>"), true,
       "<kvSlideShow version='1'>\r\n<Slide/>\r\n<Slide/>\r\n</kvSlideShow>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(XML_Write_Tag(row.tag, row.raw_children), row.written);
  }
}

// ---- Escaping ----

TEST(XmlEscape, EscapesTheFiveSpecialCharacters) {
  EXPECT_EQ(XML_Escape("<a & 'b' \"c\">"), "&lt;a &amp; &apos;b&apos; &quot;c&quot;&gt;");
  EXPECT_EQ(XML_Escape("Café ≠ tea"), "Café ≠ tea");
}

// Unescaping must be a single pass whose output is not looked at again: "&amp;lt;" turns into
// "&lt;" and stops there, not at "<". Anything other than the five lower-case entities with their
// semicolon passes through unchanged, numeric references included.
TEST(XmlEscape, UnescapesOnlyTheFiveEntitiesAsWritten) {
  struct Row {
    const char* name;
    const char* escaped;
    const char* text;
  };
  const Row rows[] = {
      {"all_five", "&lt;&amp;&gt;&apos;&quot;", "<&>'\""},
      {"escaped_entity_stays_an_entity", "&amp;lt;", "&lt;"},
      {"escaped_ampersand_twice", "&amp;amp;", "&amp;"},
      {"ampersand_and_blank", "a & b", "a & b"},
      {"ampersand_at_the_end", "a &", "a &"},
      {"entity_without_semicolon", "&lt b", "&lt b"},
      {"entity_in_capitals", "&LT;&Amp;", "&LT;&Amp;"},
      {"numeric_reference", "&#60;&#x3C;", "&#60;&#x3C;"},
      {"accented_text", "Caf\xC3\xA9", "Caf\xC3\xA9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(XML_Unescape(row.escaped), row.text);
  }
}

// Several of these texts already look escaped. "a &lt; b" is written as "a &amp;lt; b", and only
// undoing exactly one level brings the original back.
TEST(XmlEscape, UnescapeUndoesEscape) {
  for (const char* text : {"", "&amp;lt;", "<<&&>>", "'\"'", "a &lt; b", "&&amp;;"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(XML_Unescape(XML_Escape(text)), text);
  }
}

// ---- Reading the declaration ----

TEST(XmlDeclaration, AcceptsOnlyAVersionInMatchingQuotesOrNone) {
  struct Row {
    const char* name;
    std::string text;
    std::int64_t position;
    std::int64_t last;  // 0: the text's length
    const char* declaration;
    // A match ends one past its final ">", so the 21 characters read from 1 give 22, and four
    // bytes of leading line ends make that 26. A refusal returns an empty text and leaves the
    // position alone, which the rows starting with "ab" show by staying at 3.
    std::int64_t position_after;
  };
  const Row rows[] = {
      {"own_declaration", "<?xml version=\"1.0\"?>\r\n<a/>", 1, 0, "<?xml version=\"1.0\"?>", 22},
      {"single_quotes", "<?xml version='1.0'?>", 1, 0, "<?xml version='1.0'?>", 22},
      {"no_quotes", "<?xml version=1.0?>", 1, 0, "<?xml version=1.0?>", 20},
      {"either_case", "<?XML Version=\"1.0\"?>", 1, 0, "<?XML Version=\"1.0\"?>", 22},
      {"line_end_before_version", "<?xml\r\n version=\"1\"?>", 1, 0, "<?xml\r\n version=\"1\"?>",
       22},
      {"after_leading_blank_lines", "\r\n\r\n<?xml version=\"1.0\"?>", 1, 0,
       "<?xml version=\"1.0\"?>", 26},
      {"further_attribute", "ab<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 1, 0, "", 3},
      {"blank_before_the_end", "ab<?xml version=\"1.0\" ?>", 1, 0, "", 3},
      {"quotes_that_do_not_match", "ab<?xml version=\"1.0'?>", 1, 0, "", 3},
      {"no_version", "ab<?xml?>", 1, 0, "", 3},
      {"end_beyond_the_last_position", "ab<?xml version=\"1.0\"?>", 1, 22, "", 3},
      {"no_declaration", "<a/>", 1, 0, "", 1},
      {"declaration_before_the_position", "<?xml version=\"1.0\"?><a/>", 5, 0, "", 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::int64_t position = row.position;
    // Last is the final position the reader may use, inclusive: with 22 of 23 bytes allowed, the
    // closing ">" is out of reach and the declaration is refused.
    const std::int64_t last = row.last ? row.last : static_cast<std::int64_t>(row.text.size());
    EXPECT_EQ(XML_Read_Declaration(row.text, position, last), row.declaration);
    EXPECT_EQ(position, row.position_after);
  }
}

// ---- Reading tags ----

TEST(XmlReadTag, ReadsOneTagFromThePosition) {
  struct Row {
    const char* name;
    std::string text;
    std::int64_t position;
    std::int64_t last;  // 0: the text's length
    const char* tag_name;
    const char* attributes;
    // Filled only for an end tag: the unescaped text from the position up to its "<", blanks kept.
    // Text in front of a start tag is dropped, so a caller gets a leaf's content by reading on
    // from just after its start tag.
    const char* tag_text;
    bool empty_element;
    // Tells a failed read from a finished one. A position already past the end gives an empty name
    // with this false, while leftover text without a readable tag, even a bare line end, gives an
    // empty name with this true.
    bool missing;
    // Comments, processing instructions and broken tags do not move the position, so a loop that
    // ignores the empty name would read the same spot forever.
    std::int64_t position_after;
  };
  const Row rows[] = {
      {"start_tag", "<Slide file='a.jpg' time='2'>x", 1, 0, "Slide", "file='a.jpg' time='2'", "",
       false, false, 30},
      {"empty_element", "<Slide file='a.jpg'/>", 1, 0, "Slide", "file='a.jpg'", "", true, false,
       22},
      {"empty_element_with_a_blank", "<Slide />", 1, 0, "Slide", "", "", true, false, 10},
      {"bare_start_tag", "<Page>", 1, 0, "Page", "", "", false, false, 7},
      {"attributes_lose_their_blanks", "<Page   n='1'   >", 1, 0, "Page", "n='1'", "", false, false,
       18},
      {"only_the_first_character_of_a_line_end_is_dropped", "<Page\r\nn='1'>", 1, 0, "Page",
       "\nn='1'", "", false, false, 14},
      {"end_tag_carries_the_text_before_it", "Tom &amp; Jerry</Title>", 1, 0, "/Title", "",
       "Tom & Jerry", false, false, 24},
      {"end_tag_text_keeps_its_blanks", "  x  </a>", 1, 0, "/a", "", "  x  ", false, false, 10},
      {"end_tag_text_starts_at_the_position", "<a>in</a>", 4, 0, "/a", "", "in", false, false, 10},
      {"text_before_a_start_tag_is_passed_over", "hello <a>", 1, 0, "a", "", "", false, false, 10},
      {"name_starting_with_a_digit", "<1st a='b'>", 1, 0, "1st", "a='b'", "", false, false, 12},
      {"name_with_dots_and_dashes", "<a.b-c_d/>", 1, 0, "a.b-c_d", "", "", true, false, 11},
      {"escaped_gt_in_a_value", "<a x='&gt;'>", 1, 0, "a", "x='&gt;'", "", false, false, 13},
      {"accented_character_after_the_name_is_dropped_whole", "<caf\xC3\xA9 x='1'>", 1, 0, "caf",
       "x='1'", "", false, false, 14},
      {"comment", "<!-- note --><a/>", 1, 0, "", "", "", false, true, 1},
      {"processing_instruction", "<?xml version=\"1.0\"?>", 1, 0, "", "", "", false, true, 1},
      {"lone_lt", "a < b", 1, 0, "", "", "", false, true, 1},
      {"lt_without_gt", "<a b='1'", 1, 0, "", "", "", false, true, 1},
      {"gt_beyond_the_last_position", "<ab>", 1, 3, "", "", "", false, true, 1},
      {"lt_too_near_the_last_position", "<a>", 1, 2, "", "", "", false, true, 1},
      {"end_of_the_text", "<a/>", 5, 0, "", "", "", false, false, 5},
      {"line_end_after_the_last_tag", "<a/>\r\n", 5, 0, "", "", "", false, true, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::int64_t position = row.position;
    const std::int64_t last = row.last ? row.last : static_cast<std::int64_t>(row.text.size());
    const XML_Tag tag = XML_Read_Tag(row.text, position, last);
    EXPECT_EQ(tag.Tag_Name, row.tag_name);
    EXPECT_EQ(tag.Tag_Attributes, row.attributes);
    EXPECT_EQ(tag.Tag_Text, row.tag_text);
    EXPECT_EQ(tag.Is_Empty_Element, row.empty_element);
    EXPECT_EQ(tag.Tag_Missing, row.missing);
    EXPECT_EQ(position, row.position_after);
  }
}

// ---- Reading attributes ----

TEST(XmlReadAttribute, MatchesWholeNamesInEitherCase) {
  struct Row {
    const char* name;
    const char* attributes;
    const char* attribute;
    // Unescaped on return. An absent attribute, an empty value, an unclosed quote and an empty
    // name all give "", so a caller cannot tell them apart by the result.
    const char* value;
  };
  // The awkward rows hide the name where a plain substring search would stop: at the end of a
  // path, inside another quoted value, or at the start of a longer name. A match must be a whole
  // name outside the values, with a blank or line break before it unless it comes first.
  const Row rows[] = {
      {"first", "file='a.jpg' time='2.00'", "file", "a.jpg"},
      {"second", "file='a.jpg' time='2.00'", "time", "2.00"},
      {"name_ending_another_name", "file='/p/bedtime.jpg' time='12'", "time", "12"},
      {"either_case", "file='/p/bedtime.jpg' time='12'", "TIME", "12"},
      {"absent", "file='a.jpg'", "date", ""},
      {"value_ending_in_the_name", "title='bed time' time='12'", "time", "12"},
      {"value_holding_the_name_and_a_quote", "title='a time=\"x\"' time='12'", "time", "12"},
      {"longer_name_starting_with_it", "timezone='UTC' time='12'", "time", "12"},
      {"glued_to_the_previous_value", "a='1'time='2'", "time", ""},
      {"double_quotes", "time=\"12\"", "time", "12"},
      {"other_quote_inside", "text=\"it's\"", "text", "it's"},
      {"blanks_around_the_equals_sign", "time = '12'", "time", "12"},
      {"no_equals_sign", "time '12'", "time", "12"},
      {"name_without_a_value_before_it", "flag time='12'", "time", "12"},
      {"line_break_and_tab_between", "a='1'\r\n\ttime='2'", "time", "2"},
      {"value_is_unescaped", "text='a &lt;b&gt; &amp;amp;'", "text", "a <b> &amp;"},
      {"empty_value", "time=''", "time", ""},
      {"unclosed_value", "time='12", "time", ""},
      {"empty_name", "time='12'", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(XML_Read_Attribute(row.attributes, row.attribute), row.value);
  }
}

// Just one slash is removed, so "//x" keeps its second, and a name without a slash comes back as
// it is.
TEST(XmlEndTagName, DropsBlanksAndTheSlash) {
  EXPECT_EQ(XML_End_Tag_Name(" /kvSlideShow"), "kvSlideShow");
  EXPECT_EQ(XML_End_Tag_Name("Slide"), "Slide");
  EXPECT_EQ(XML_End_Tag_Name("/Page  "), "Page");
  EXPECT_EQ(XML_End_Tag_Name("//x"), "/x");
}

// ---- A whole file ----

struct CommandResult {
  // Stays -1 when the pipe cannot be opened, so a command that never started cannot pass for a
  // success.
  int status = -1;
  std::string output;
};

// Runs a shell command and collects its error output along with its normal output. The pipe is
// read to its end before pclose waits for the command, so long output cannot leave the command
// blocked on a full pipe. The status is pclose's raw value, 0 for a normal exit with code 0.
CommandResult run(const std::string& command) {
  CommandResult result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 256> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
  result.status = ::pclose(pipe);
  return result;
}

TEST(XmlFile, WrittenFileIsWellFormedAndReadsBack) {
  struct Picture {
    std::string file;
    std::string caption;
  };
  // Each entry strains a different spot: markup characters in a caption, an apostrophe in a path
  // that sits inside single quotes, a caption that literally contains "&amp;", and no caption at
  // all, which yields an element without an end tag.
  const std::vector<Picture> pictures = {
      {"/photos/bedtime.jpg", "Tom & Jerry <at> \"home\""},
      {"/photos/it's café.jpg", "it's 5 > 3 &amp; done"},
      {"/photos/empty.jpg", ""},
  };
  std::string children;
  for (const Picture& p : pictures) {
    // The writer copies attributes unchanged, so the path has to be escaped here. The caption must
    // not be, because the leaf form escapes it and a second round would alter it.
    const std::string attributes = "file='" + XML_Escape(p.file) + "' time='2.00'";
    // Line ends go between slides only; the parent form adds the ones before the first and after
    // the last.
    if (!children.empty()) children += "\r\n";
    children += XML_Write_Tag(element("Slide", attributes, p.caption), false);
  }
  const std::string text = XML_Declaration() + "\r\n" +
                           XML_Write_Tag(element("kvSlideShow", "version='1'", children), true) +
                           "\r\n";

  char folder_template[] = "/tmp/korvo-xml-XXXXXX";
  // mkdtemp fills in the X's in place, so the template must be a writable array, and the returned
  // pointer refers to that array.
  const char* folder = ::mkdtemp(folder_template);
  ASSERT_NE(folder, nullptr);
  const std::string path = std::string(folder) + "/show.kvs";
  // The unnamed stream is closed at the end of this statement, so the file is complete before
  // xmllint opens it. Binary mode keeps the line ends as built.
  std::ofstream(path, std::ios::binary) << text;
  const CommandResult lint = run("xmllint --noout '" + path + "'");
  std::filesystem::remove_all(folder);
  EXPECT_EQ(lint.status, 0) << "xmllint (package libxml2-utils) says:\n" << lint.output;

  const auto last = static_cast<std::int64_t>(text.size());
  // Shared by all the reads below, which must follow the order of the file since each starts where
  // the one before stopped.
  std::int64_t position = 1;
  EXPECT_EQ(XML_Read_Declaration(text, position, last), XML_Declaration());
  XML_Tag tag = XML_Read_Tag(text, position, last);
  EXPECT_EQ(tag.Tag_Name, "kvSlideShow");
  EXPECT_EQ(XML_Read_Attribute(tag.Tag_Attributes, "version"), "1");
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.file);
    tag = XML_Read_Tag(text, position, last);
    EXPECT_EQ(tag.Tag_Name, "Slide");
    EXPECT_EQ(XML_Read_Attribute(tag.Tag_Attributes, "file"), p.file);
    EXPECT_EQ(XML_Read_Attribute(tag.Tag_Attributes, "time"), "2.00");
    EXPECT_EQ(tag.Is_Empty_Element, p.caption.empty());
    // An empty element has no end tag. Reading once more here would consume the next tag in the
    // file.
    if (p.caption.empty()) continue;
    tag = XML_Read_Tag(text, position, last);
    EXPECT_EQ(XML_End_Tag_Name(tag.Tag_Name), "Slide");
    EXPECT_EQ(tag.Tag_Text, p.caption);
  }
  tag = XML_Read_Tag(text, position, last);
  EXPECT_EQ(tag.Tag_Name, "/kvSlideShow");
  // Only the final line end is left. The next read must find no tag and stay where it is.
  const std::int64_t after_root = position;
  tag = XML_Read_Tag(text, position, last);
  EXPECT_TRUE(tag.Tag_Name.empty());
  EXPECT_EQ(position, after_root);
}

}  // namespace
}  // namespace korvo
