// The program's own small XML dialect, in which it writes and reads its configurations, slide
// shows, albums, page templates and the text objects kept inside pictures. There is no XML
// library behind it: a file is read whole into one text and scanned tag by tag with a cursor,
// and elements are written one text at a time, each followed by CR LF. The module knows no
// element names; callers compare names, read attributes and build attribute texts themselves.
//
// Written files start with the line XML_Declaration gives. Attribute texts, as callers build
// them, are name='value' pairs separated by one blank, each value passed through XML_Escape.
//
// Positions count bytes from 1 in the UTF-8 text; readers take 1 as the first position and the
// text's length as the last. Every character the readers look at is ASCII. Nothing is read
// beyond the last position or the end of the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvo {

struct XML_Tag {
  // Reader: the element name; for an end tag "/" and the name. Writer: the element name.
  std::string Tag_Name;
  // Everything between the name and ">" (or "/>"), blanks trimmed; written unchanged.
  std::string Tag_Attributes;
  // Reader: for an end tag, the unescaped text between the cursor and the tag, else empty.
  // Writer: the element's content.
  std::string Tag_Text;
  // Reader only: the tag ends with "/>".
  bool Is_Empty_Element = false;
  // Reader only: text remained but no tag could be read there (a comment, a processing
  // instruction, a lone "<", a "<" without a ">").
  bool Tag_Missing = false;
};

// The first line of every file the program writes: <?xml version="1.0"?>
std::string XML_Declaration();

// One element, without a line end. An empty name gives "". Empty content gives the empty
// element "<name attributes/>". Otherwise a leaf (raw_children false) holds its content
// escaped on its own line; a parent (raw_children true) holds its children's element texts,
// joined by CR LF, unchanged between CR LF line ends.
std::string XML_Write_Tag(const XML_Tag& tag, bool raw_children);

// Finds "<?xml" (either case) from the position on and moves the position there. Returns the
// declaration, up to and including its "?>", and moves the position after it when it has the
// form "<?xml", blanks, "version=", a version of digits and "." in matching quotes or none,
// and "?>" right after; otherwise returns "". Without "<?xml" the position stays.
std::string XML_Read_Declaration(std::string_view text, std::int64_t& position,
                                 std::int64_t last_position);

// Reads the next tag from the position on and moves the position after its ">". A start or
// empty tag gives its name and attributes; an end tag gives "/" and its name, and as Tag_Text
// the unescaped text from the position up to the tag. Text between start tags is passed over.
// Where no tag can be read the name is empty and the position stays.
XML_Tag XML_Read_Tag(std::string_view text, std::int64_t& position, std::int64_t last_position);

// The unescaped value of the attribute called name (either case) in an attribute text: a
// whole name followed by optional blanks, an optional "=", optional blanks and a value in
// single or double quotes. "" when there is no such attribute or its value is not closed.
std::string XML_Read_Attribute(std::string_view attributes, std::string_view name);

// "<", "&", ">", "'" and the double quote as &lt; &amp; &gt; &apos; &quot;.
std::string XML_Escape(std::string_view text);
// The five entities back, compared with their case; numeric references are not decoded, and
// any other "&" stays as it is.
std::string XML_Unescape(std::string_view text);

// A tag name with blanks trimmed and a leading "/" removed: the element an end tag closes.
std::string XML_End_Tag_Name(std::string_view tag_name);

}  // namespace korvo
