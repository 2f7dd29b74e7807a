// The Paragraph element of a text object: writing and reading.
#include <string>

#include "foundation/xml.h"
#include "picture_model/zan_picture.h"
#include "platform/core/text.h"
#include "rich_text/object/rich_edit.h"
#include "rich_text/object/xml_numbers.h"
#include "rich_text/rtf_reader.h"
#include "rich_text/rtf_writer.h"

namespace korvo {

namespace {

// Folds only the letters A to Z by adding 32, so 'P' (80) matches 'p' (112); other bytes must be
// equal as they are.
bool Name_Is(std::string_view name, std::string_view wanted) {
  if (name.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(name[i]) != lower(wanted[i])) return false;
  }
  return true;
}

// The trailing space separates this attribute from the next, so calls can simply follow one
// another.
void Append_Attribute(std::string& out, std::string_view name, const std::string& value) {
  out += name;
  out += "='";
  out += XML_Escape(value);
  out += "' ";
}

}  // namespace

std::string zanRichEdit::XML() const {
  float scale = 1.0f;
  float width = 1.0f;
  float height = 1.0f;
  if (Picture_) {
    // The diagonal serves as the text scale. set_XML hands the same measure to Parse_Text_Runs, so
    // the two must change together.
    scale = Picture_->ImageDiagonalLength();
    width = static_cast<float>(Picture_->ImageWidth());
    height = static_cast<float>(Picture_->ImageHeight());
    // Keeps the divisions below from dividing by zero when the picture has no size.
    if (width < 1.0f) width = 1.0f;
    if (height < 1.0f) height = 1.0f;
  }
  // The writer renumbers the fonts of the runs it is given; the element leaves the state as
  // it is.
  std::vector<Text_Run> runs = State_.Runs;
  const std::string rtf = Write_RTF(runs, scale);
  const Paragraph_Attributes& a = State_.Attributes;
  std::string out = "<Paragraph ";
  Append_Attribute(out, "width", std::to_string(a.width));
  Append_Attribute(out, "height", std::to_string(a.height));
  // The anchor is stored as a fraction of the picture, so it fits a picture of another size: x 100
  // on a width of 4000 is written as 0.025.
  Append_Attribute(out, "orgx", Single_Text(a.orgx / width));
  Append_Attribute(out, "orgy", Single_Text(a.orgy / height));
  Append_Attribute(out, "orgpx", Single_Text(a.orgpx));
  Append_Attribute(out, "orgpy", Single_Text(a.orgpy));
  Append_Attribute(out, "align", std::to_string(a.align));
  Append_Attribute(out, "escape", std::to_string(a.escape));
  Append_Attribute(out, "leading", std::to_string(a.leading));
  Append_Attribute(out, "scalex", Single_Text(a.scalex));
  out += ">";
  out += XML_Escape(rtf);
  out += "</Paragraph>";
  return out;
}

// Reads the first Paragraph element and replaces the attributes and, if there is content, the
// runs. Text without such an element changes nothing, as the edit step opens only after the tag
// has been found.
void zanRichEdit::set_XML(std::string_view New_XML) {
  float scale = 1.0f;
  double width = 1.0;
  double height = 1.0;
  if (Picture_) {
    scale = Picture_->ImageDiagonalLength();
    width = Picture_->ImageWidth();
    height = Picture_->ImageHeight();
  }
  const auto last = static_cast<std::int64_t>(New_XML.size());
  // Positions in the text count from 1. XML_Read_Tag moves this one on, so the content read
  // further down starts right behind the tag found here.
  std::int64_t position = 1;
  XML_Tag tag;
  for (;;) {
    tag = XML_Read_Tag(New_XML, position, last);
    if (tag.Tag_Name.empty()) break;  // nothing more can be read
    if (Name_Is(tag.Tag_Name, "Paragraph") && !tag.Is_Empty_Element) break;
    if (position >= last) break;
  }
  if (!Name_Is(tag.Tag_Name, "Paragraph")) return;

  Edit_Step step(*this, true);
  Paragraph_Attributes& a = State_.Attributes;
  const auto value = [&](std::string_view name) {
    return Leading_Number(XML_Read_Attribute(tag.Tag_Attributes, name));
  };
  a.width = Clamped_Long(value("width"));
  a.height = Clamped_Long(value("height"));
  // Turns the fraction back into picture units, 0.025 on a width of 4000 giving 100. The product
  // is formed in double and clamped again, since it may exceed a single even when the fraction
  // fits.
  a.orgx = Clamped_Single(static_cast<double>(Clamped_Single(value("orgx"))) * width);
  a.orgy = Clamped_Single(static_cast<double>(Clamped_Single(value("orgy"))) * height);
  a.orgpx = Clamped_Single(value("orgpx"));
  a.orgpy = Clamped_Single(value("orgpy"));
  a.align = Clamped_Long(value("align"));
  a.escape = Clamped_Long(value("escape"));
  a.leading = Clamped_Long(value("leading"));
  a.scalex = Clamped_Single(value("scalex"));

  // The next tag read carries the text before it. Unless it is the end tag with some text, the
  // runs stay as they were and only the attributes change.
  const XML_Tag content = XML_Read_Tag(New_XML, position, last);
  if (Name_Is(content.Tag_Name, "/Paragraph") && !content.Tag_Text.empty()) {
    // A content that yields no runs empties the paragraph, as the count read is what is kept.
    if (Parse_Text_Runs(content.Tag_Text, Text_Mode_RTF, State_.Runs, State_.Current_Style,
                        scale) == 0)
      State_.Runs.clear();
  }
  step.close();
}

}  // namespace korvo
