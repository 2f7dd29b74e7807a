/*
 * Checks how the object writes itself as a Paragraph element and reads one back. The element
 * carries the geometry as attributes and the text as escaped RTF, and origins are stored as
 * fractions of the picture size so that they fit a picture of another size. Most tests read an
 * element with set_XML and look at the state; others write with XML() and load the result into a
 * second object. The remaining checks cover number parsing, clamping of huge values and whether
 * the output is well-formed.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rich_text/object/rich_edit.h"
#include "rich_text/object/testing/rich_edit_host.h"
#include "rich_text/object/xml_numbers.h"
#include "rich_text/text_style.h"

namespace korvo {
namespace {

using test::Element;
using test::Open_Rich_Edit;
using test::Texts;

class RichEditXmlTest : public platform::test::FormsTest {
 protected:
  // A picture of the size without a view: only its size matters to the element.
  static std::shared_ptr<zanPicture> Sized_Picture(int width, int height) {
    auto picture = std::make_shared<zanPicture>();
    picture->set_ImageWidth(width);
    picture->set_ImageHeight(height);
    return picture;
  }
};

TEST_F(RichEditXmlTest, WritesTheElementOnOneLineAndReadsItOntoAnotherPictureSize) {
  Open_Rich_Edit object;
  // Set first, since both the origin fractions and the text scale depend on the picture size.
  object.set_Picture(Sized_Picture(400, 200));
  Paragraph_State& state = object.Edit_State();
  state.Runs = {{"Hi & <you>", test::Plain_Style(0.05f)}};
  Paragraph_Attributes& a = state.Attributes;
  a.width = 300;
  a.height = 40;
  a.orgx = 100;
  a.orgy = 50;
  a.orgpx = 0.5f;
  a.orgpy = 0;
  a.align = 2;
  a.escape = -450;
  a.leading = 0;
  a.scalex = 1;
  // Write_RTF gets a copy, so the runs that XML() writes afterwards are untouched by this call.
  std::vector<Text_Run> runs = state.Runs;
  const std::string rtf = Write_RTF(runs, object.Text_Scale());
  const std::string element = object.XML();
  // Origins are divided by the picture size: 100 / 400 and 50 / 200 both give 0.25. The copy's
  // picture of 800 x 400 turns them back into 200 and 100.
  EXPECT_EQ(element,
            "<Paragraph width='300' height='40' orgx='0.25' orgy='0.25' orgpx='0.5' orgpy='0' "
            "align='2' escape='-450' leading='0' scalex='1' >" +
                XML_Escape(rtf) + "</Paragraph>");
  EXPECT_EQ(element.find_first_of("\r\n"), std::string::npos);

  zanRichEdit copy;
  copy.set_Picture(Sized_Picture(800, 400));
  copy.set_XML(element);
  EXPECT_EQ(copy.State().Attributes.orgx, 200.0f);
  EXPECT_EQ(copy.State().Attributes.orgy, 100.0f);
  EXPECT_EQ(copy.State().Attributes.width, 300);
  EXPECT_EQ(copy.State().Attributes.escape, -450);
  EXPECT_EQ(Texts(copy.State()), "Hi & <you>");
  // The letters keep their pixel size, as the RTF carries it in half pixels.
  EXPECT_FLOAT_EQ(copy.State().Runs[0].Style.Size * copy.Text_Scale(),
                  std::nearbyint(2 * 0.05f * object.Text_Scale()) / 2);
}

TEST_F(RichEditXmlTest, EmptyElementsAndContentsKeepOrDropTheRuns) {
  struct Row {
    const char* text;
    const char* runs_after;  // the texts of the runs after reading
    float scalex_after;
  };
  // An element without content keeps the runs but still resets the attributes, and a missing one
  // reads as 0. RTF without text drops the runs. Of two paragraphs the later one decides. Where no
  // paragraph is found, or a comment comes first, the object stays as it was, with scalex 1.
  const Row rows[] = {
      {"<Paragraph/>", "kept", 0},
      {"<Paragraph width='5' scalex='2'></Paragraph>", "kept", 2},
      {"<Paragraph scalex='3'>{\\rtf1\\ansi}</Paragraph>", "", 3},
      {"<Other a='1'>x</Other><Paragraph scalex='4'>{\\rtf1\\ansi new}</Paragraph>", "new", 4},
      {"<Paragraph/><Paragraph scalex='5'>{\\rtf1\\ansi second}</Paragraph>", "second", 5},
      {"no element at all", "kept", 1},
      {"<Para scalex='6'>x</Para>", "kept", 1},
      {"<!-- a comment --><Paragraph scalex='7'>x</Paragraph>", "kept", 1},
  };
  for (const Row& row : rows) {
    // A new object for each row, so no row sees what another one left behind.
    zanRichEdit object;
    object.set_XML(Element("kept", "width='100' height='9' orgx='7' scalex='1'"));
    object.set_XML(row.text);
    EXPECT_EQ(Texts(object.State()), row.runs_after) << row.text;
    EXPECT_EQ(object.State().Attributes.scalex, row.scalex_after) << row.text;
    EXPECT_FALSE(object.In_Undo_Step());
  }
  zanRichEdit object;
  object.set_XML(Element("kept", "width='100' orgx='7' orgy='8' align='1' scalex='1'"));
  // The attributes set above are not kept as defaults: what the element leaves out becomes 0,
  // while the text stays.
  object.set_XML("<Paragraph/>");
  const Paragraph_Attributes& a = object.State().Attributes;
  EXPECT_EQ(Texts(object.State()), "kept");
  EXPECT_EQ(a.width, 0);
  EXPECT_EQ(a.orgx, 0.0f);
  EXPECT_EQ(a.orgy, 0.0f);
  EXPECT_EQ(a.orgpx, 0.0f);
  EXPECT_EQ(a.orgpy, 0.0f);
  EXPECT_EQ(a.align, 0);
  EXPECT_EQ(a.escape, 0);
  EXPECT_EQ(a.leading, 0);
  EXPECT_EQ(a.scalex, 0.0f);
}

TEST_F(RichEditXmlTest, ReadsAttributesByWholeNameAndTheirLeadingNumber) {
  zanRichEdit object;
  // The element name matches in any case, and xwidth must not be taken for width. An exponent
  // without digits is ignored, so '1e' reads as 1.
  object.set_XML(
      "<PARAGRAPH xwidth='99' width=' 12abc' orgx='-2.5e1x' orgy='.5' leading='1e' "
      "escape='-450.5' align='2.5' unknown='7'>{\\rtf1\\ansi x}</PARAGRAPH>");
  const Paragraph_Attributes& a = object.State().Attributes;
  EXPECT_EQ(a.orgx, -25.0f);
  EXPECT_EQ(a.orgy, 0.5f);
  EXPECT_EQ(a.leading, 1);
  EXPECT_EQ(a.escape, -450) << "halves to the even neighbour";
  // 2.5 also goes to the even neighbour, here 2.
  EXPECT_EQ(a.align, 2);
  EXPECT_EQ(a.orgpx, 0.0f) << "missing";
  EXPECT_EQ(Texts(object.State()), "x");
  EXPECT_EQ(Leading_Number(" 12abc"), 12.0);
  EXPECT_EQ(Leading_Number("abc"), 0.0);
  EXPECT_EQ(Leading_Number("-"), 0.0);
  EXPECT_EQ(Leading_Number("+3.25E+2z"), 325.0);
  // Too large a number gives an infinity, and too small a one gives 0, so the caller has to clamp
  // before converting to an integer.
  EXPECT_EQ(Leading_Number("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Leading_Number("-1e999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(Leading_Number("1e-999"), 0.0);
}

TEST_F(RichEditXmlTest, SinglesAreWrittenInTheGeneralFormAndReadBackExactly) {
  struct Row {
    float value;
    const char* text;
  };
  // Up to nine digits, as many as are needed to read the same float back. Exponents have at least
  // two digits; 0.0001 is still written plainly while 1.5e-5 is not, and negative zero loses its
  // sign.
  const Row rows[] = {
      {0.1f, "0.1"},          {1.0f / 3.0f, "0.33333334"}, {1e-7f, "1E-07"},
      {123456.79f, "123456.79"}, {-0.5f, "-0.5"},            {1.0f, "1"},
      {0.0f, "0"},            {-0.0f, "0"},                {12345678.0f, "1.2345678E+07"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},   {0.0001f, "0.0001"},
      {1.5e-5f, "1.5E-05"},   {1e20f, "1E+20"},             {250.0f, "250"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Single_Text(row.value), row.text);
    Open_Rich_Edit object;
    // Without a picture orgx is not scaled, so all three attributes should come back unchanged.
    // For -0.0f the text is 0, which still compares equal.
    object.Edit_State().Attributes.orgpx = row.value;
    object.Edit_State().Attributes.orgx = row.value;
    object.Edit_State().Attributes.scalex = row.value;
    zanRichEdit copy;
    copy.set_XML(object.XML());
    EXPECT_EQ(copy.State().Attributes.orgpx, row.value) << row.text;
    EXPECT_EQ(copy.State().Attributes.orgx, row.value) << row.text;
    EXPECT_EQ(copy.State().Attributes.scalex, row.value) << row.text;
  }
}

TEST_F(RichEditXmlTest, OversizedValuesAreClampedAndTheObjectGoesOnWorking) {
  zanRichEdit object;
  object.set_Picture(Sized_Picture(100, 80));
  object.ClearUndo();
  object.set_XML(
      "<Paragraph width='1e12' height='-1e12' orgx='1e60' orgy='-1e60' orgpx='1e39' "
      "escape='99999999999' leading='1e300' scalex='1'>{\\rtf1\\ansi big}</Paragraph>");
  const Paragraph_Attributes& a = object.State().Attributes;
  // Each value is cut to the nearest end of its type's range, as converting it directly would be
  // undefined in C++.
  EXPECT_EQ(a.width, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(a.orgx, std::numeric_limits<float>::max());
  EXPECT_EQ(a.orgy, -std::numeric_limits<float>::max());
  EXPECT_EQ(a.orgpx, std::numeric_limits<float>::max());
  EXPECT_EQ(a.escape, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(a.leading, std::numeric_limits<std::int32_t>::max());
  EXPECT_FALSE(object.In_Undo_Step());
  EXPECT_TRUE(object.UndoPossible());
  object.Rotate(90, 100, 80);
  // The escapement is normalized before 900 is added, as the largest 32-bit value plus 900 would
  // overflow. 2147483647 leaves 847 over whole turns, which is kept as -2753, and the turn gives
  // -1853.
  EXPECT_EQ(object.State().Attributes.escape, Normalize_Escapement(
                                                  Normalize_Escapement(INT32_MAX) + 900));

  object.set_XML("<Paragraph width='200' orgx='0.5' orgy='0.5' scalex='1'>"
                 "{\\rtf1\\ansi next}</Paragraph>");
  EXPECT_EQ(Texts(object.State()), "next");
  EXPECT_EQ(object.State().Line_Count(), 1);
  // The empty base and the two elements read; the turn between them adds none.
  EXPECT_EQ(object.Undo_Snapshots().size(), 3u);
}

TEST_F(RichEditXmlTest, KeepsTextOutsideWindows1252AndPassesAnXmlChecker) {
  zanRichEdit object;
  // Mixes letters outside the code page with characters that are special in XML, such as & and <,
  // and in RTF, such as the backslash and braces, so both layers of escaping are used.
  object.set_XML(Element("ł 中 € \"quoted\" 'single' & <tag> \\ {braces}",
                         "width='300' orgx='3' scalex='1'"));
  zanRichEdit copy;
  copy.set_XML(object.XML());
  EXPECT_EQ(Texts(copy.State()), "ł 中 € \"quoted\" 'single' & <tag> \\ {braces}");
  EXPECT_EQ(copy.State().Attributes.orgx, 3.0f);

  const std::string path = ::testing::TempDir() + "/paragraph_element.xml";
  const auto well_formed = [&](const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // checker reads it.
    std::ofstream(path, std::ios::binary) << text;
    // Needs xmllint on the path. A missing tool also gives a nonzero status, so the expectations
    // below would fail rather than pass unnoticed.
    return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
  };
  EXPECT_TRUE(well_formed(object.XML()));
  // An XML document has a single root, so several elements in a row need one around them.
  EXPECT_TRUE(well_formed("<Root>" + object.XML() + copy.XML() + object.XML() + "</Root>"));
  EXPECT_FALSE(well_formed("<Root>" + object.XML()));  // the checker does reject
  std::remove(path.c_str());
}

}  // namespace
}  // namespace korvo
