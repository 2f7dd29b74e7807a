// Scanning operations for the settings text: one line of items separated by "," or ";",
// each an optional prefix ("~" comments the item out, a sign "-" or "+"), a key of one to
// three characters from "&", letters and digits, an optional ":" and a value made of quoted
// strings ('..', ".." or <..>, the closing quote written twice inside) and decimal numbers.
// For example:  DIR:'/home/bob/Bob''s pictures',SDI:2.50,RNP:"'Dated','*-####'"
//
// Every operation works on a text and a cursor: a position that counts bytes from 1 for the
// first one and that the operation advances. A position past the end means the end of the
// text; a position before 1 reads as the end too, so nothing moves there. Positions are
// 64-bit, so a text of any length can be scanned. The text is UTF-8: every character the
// grammar looks at is ASCII, and the bytes of other characters belong to no class.
//
// Nothing here reports an error: what cannot be used is skipped or left unread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvo {

using Text_Position = std::int64_t;

// Moves the position over blanks (every character whose code is 32 or lower).
void Skip_Spaces(std::string_view text, Text_Position& position);

// Skip_Spaces; past a ":" if one follows; Skip_Spaces again.
void Skip_Colon(std::string_view text, Text_Position& position);

// Reads an item's prefix and key; the caller skips leading blanks first. "~" sets commented,
// "-" clears positive and "+" keeps it (blanks may follow either). The key is the run of at
// most three key characters that follows; a fourth stays for the value.
void Read_Key(std::string_view text, Text_Position& position, bool& commented, bool& positive,
              std::string& key);

// Skip_Colon, then one quoted string into value, without its quotes and with each doubled
// closing quote read as one. No opening quote here: value is empty and the position stays
// after the colon and blanks. An unclosed string yields the rest of the text and leaves the
// position one past the end.
void Read_Quoted_String(std::string_view text, Text_Position& position, std::string& value);

// As Read_Quoted_String, without collecting the characters.
void Skip_Quoted_String(std::string_view text, Text_Position& position);

// Skip_Colon, then the run of number characters ("-", "+", ".", digits) in any order, read as
// a signed decimal number (a run that is no such number counts as 0). The number is stored in
// target only when minimum <= number <= maximum.
void Read_Number(std::string_view text, Text_Position& position, double& target, double minimum,
                 double maximum);

// Skip_Colon, then past the run of number characters.
void Skip_Number(std::string_view text, Text_Position& position);

// Moves past the rest of an item's value and the separator after it. Quoted strings are
// passed whole, so a separator inside one does not end the value; a character the grammar
// does not know (the first letter of an unquoted word) is passed over one at a time.
void Skip_Value(std::string_view text, Text_Position& position);

}  // namespace korvo
