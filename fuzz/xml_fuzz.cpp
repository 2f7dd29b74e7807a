// Feeds arbitrary bytes to the XML reader as a whole file: the declaration, then every tag
// until none can be read, with attributes looked up in each. Each tag read must move the
// cursor forward and stay inside the text. The bytes are also written as an element's content
// and as an attribute value, and must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
  const auto last = static_cast<std::int64_t>(bytes.size());

  std::int64_t position = 1;
  korvo::XML_Read_Declaration(bytes, position, last);
  if (position < 1 || position > last + 1) __builtin_trap();
  while (true) {
    const std::int64_t before = position;
    const korvo::XML_Tag tag = korvo::XML_Read_Tag(bytes, position, last);
    if (position == before) break;
    if (position < before || position > last + 1 || tag.Tag_Name.empty()) __builtin_trap();
    korvo::XML_Read_Attribute(tag.Tag_Attributes, "file");
    korvo::XML_Read_Attribute(tag.Tag_Attributes, "TIME");
    korvo::XML_End_Tag_Name(tag.Tag_Name);
  }

  korvo::XML_Tag leaf;
  leaf.Tag_Name = "Leaf";
  leaf.Tag_Attributes = "v='" + korvo::XML_Escape(bytes) + "'";
  leaf.Tag_Text = std::string(bytes);
  const std::string written = korvo::XML_Write_Tag(leaf, false);
  const auto written_last = static_cast<std::int64_t>(written.size());
  position = 1;
  const korvo::XML_Tag start = korvo::XML_Read_Tag(written, position, written_last);
  if (start.Tag_Name != "Leaf" || korvo::XML_Read_Attribute(start.Tag_Attributes, "v") != bytes) {
    __builtin_trap();
  }
  if (!bytes.empty()) {
    const korvo::XML_Tag end = korvo::XML_Read_Tag(written, position, written_last);
    if (end.Tag_Name != "/Leaf" || end.Tag_Text != bytes || position != written_last + 1) {
      __builtin_trap();
    }
  }
  return 0;
}
