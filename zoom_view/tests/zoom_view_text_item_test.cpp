// The picture's Text item keeps its text objects whole: objects whose text holds double and
// single quotes, ";", braces and accented letters come back unchanged through the item, also
// when the item stands among others in a stored script.
#include <string>

#include <gtest/gtest.h>

#include "picture_ops/script_items.h"
#include "rich_text/object/testing/rich_edit_host.h"

namespace korvo {
namespace {

TEST(ZoomViewTextItem, TextObjectsComeBackWholeThroughTheStoredItem) {
  const std::string texts[] = {
      "He said \"stop\"; she said 'go'",
      "{braces} and \\ backslash",
      "caf\xC3\xA9 na\xC3\xAFve \xC3\x85ngstr\xC3\xB6m",
      "\"\"",
  };
  std::string xml;
  for (const std::string& text : texts) xml += test::Element(text);
  const std::string item = Build_Text_Item(xml);

  std::string back;
  ASSERT_TRUE(Parse_Text_Item(item, back));
  EXPECT_EQ(back, xml);

  // Among other items of a stored script, the ";" and quotes inside it end nothing.
  Script_Item_List items;
  std::int32_t count = 0;
  ASSERT_EQ(Split_Script_Items("Crop(1,2,3,4);" + item + ";Gamma(1.2)", items, count), 3);
  EXPECT_EQ(items[2].Text, item);

  // Each object read back holds its text.
  std::size_t start = 0;
  for (const std::string& text : texts) {
    const std::size_t end = back.find("</Paragraph>", start) + 12;
    zanRichEdit object;
    object.set_XML(back.substr(start, end - start));
    EXPECT_EQ(test::Texts(object.State()), text);
    start = end;
  }
}

}  // namespace
}  // namespace korvo
