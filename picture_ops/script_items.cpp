/*
 * Turns picture edits into script text and back. The Build functions write one item, such as a
 * name with its values in brackets, and the Parse functions read the same fields in the same order
 * through a shared cursor, Item_Reader. Split_Script_Items cuts a whole script at its semicolons
 * into typed items, taking care over those inside a Text item, and Join_Script_Items puts a list
 * back together. The constant name tables tie names to codes by position, so their order is part
 * of the script's meaning.
 */
#include "picture_ops/script_items.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/text_scan.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {
namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Digits are included because filter names such as Lanczos2 need them. A set that contains '0'
// also takes in the reader's virtual end character, so a word that runs to the end of the text is
// not accepted.
constexpr std::string_view kWord_Chars =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// There is no 'E' here: "1E-05" would stop after the 1 and the next separator would fail.
// Real_Text therefore writes numbers without an exponent.
constexpr std::string_view kReal_Chars = "0123456789.+-";
constexpr std::string_view kInteger_Chars = "0123456789+-";

// An entry's place plus one is its type code, and kType_Names must keep the same order: "Unsharp"
// and "Sharpen" are both number 7.
constexpr std::string_view kItem_Names[] = {"ConOpt", "SatVal", "ColBal", "Gamma", "Crop",
                                            "Scale",  "Unsharp", "Blur",  "Text"};
constexpr std::string_view kType_Names[] = {"Contrast Optimize", "Saturation", "Color Balance",
                                            "Gamma", "Crop", "Scale", "Sharpen", "Blur", "Text"};
// An entry's place plus one is the filter code that callers store, so new names belong at the end.
constexpr std::string_view kFilter_Names[] = {"Box",     "Triangle", "Bell",     "Hermite",
                                              "BSpline", "Lanczos2", "Lanczos3", "Mitchell"};
constexpr std::string_view kChannel_Letters = "RGBLCMYK";  // bit i is letter i

// Reads one item from a 1-based position. The item is read as if a "0" followed its last
// character: that sentinel ends a final name or delimiter run inside the text, while a final
// run of digits reaches it and so counts as no run at all (an item cut after its last number
// does not parse). The sentinel is virtual, so a long script is never copied per item.
class Item_Reader {
 public:
  // Only a view is kept, so the text must outlive the reader and the views it returns.
  explicit Item_Reader(std::string_view text)
      : text_(text), size_(static_cast<std::int64_t>(text.size())) {}

  std::int64_t position() const { return position_; }

  // The name of the item, compared case-blind.
  bool Open(std::string_view name) {
    // The name is consumed even when it does not match, so a reader that failed here cannot be
    // tried with another name. Skip takes a whole run, so "Crop(" and "Crop (" both open.
    return platform::text::equal_az(Read_Run(kLetters), name) && Skip("( ");
  }
  // A run of commas and blanks counts as one separator, so "1 , 2" reads like "1,2", and two
  // commas in a row do not mark an empty field between them.
  bool Comma() { return Skip(", "); }
  bool Close() { return Skip(") "); }

  // A real: the sentinel when there is no run of number characters; false when the run is no
  // number or lies beyond the single-precision range.
  bool Real(float& value) {
    const std::string_view run = Read_Run(kReal_Chars);
    if (run.empty()) {
      value = Missing_Script_Real;
      return true;
    }
    const std::optional<double> number = platform::rt::parse_decimal(run);
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // along with infinity. The output is not touched on failure.
    if (!number || !(std::fabs(*number) <= std::numeric_limits<float>::max())) return false;
    value = static_cast<float>(*number);
    return true;
  }

  // A signed 32-bit integer, the same way.
  bool Integer(std::int32_t& value) {
    const std::string_view run = Read_Run(kInteger_Chars);
    if (run.empty()) {
      value = Missing_Script_Integer;
      return true;
    }
    const std::optional<double> number = platform::rt::parse_decimal(run);
    // A double holds both 32-bit limits exactly, so the comparison is exact and the cast below
    // stays in range. A fraction never gets here: "1.5" is read as 1, and the point then fails as
    // a separator.
    if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
        *number > std::numeric_limits<std::int32_t>::max())
      return false;
    value = static_cast<std::int32_t>(*number);
    return true;
  }

  std::string_view Name() { return Read_Run(kLetters); }
  std::string_view Word() { return Read_Run(kWord_Chars); }

  // A text between double quotes. An empty pair of quotes, a missing quote or a quote on the
  // last character read as "", and an opening quote stays consumed.
  std::string_view Quoted() {
    if (position_ > size_ || text_[static_cast<std::size_t>(position_ - 1)] != '"') return {};
    ++position_;
    // In Text("ab") the opening quote is at position 6, so the search starts at 7 and finds the
    // closing quote at 9. The text is the two characters from 7, and the reader ends at 10, on the
    // bracket.
    const std::size_t close = text_.find('"', static_cast<std::size_t>(position_ - 1));
    if (close == std::string_view::npos) return {};
    const std::int64_t close_position = static_cast<std::int64_t>(close) + 1;
    if (close_position <= position_) return {};
    const std::string_view inside =
        text_.substr(static_cast<std::size_t>(position_ - 1),
                     static_cast<std::size_t>(close_position - position_));
    position_ = close_position + 1;
    return inside;
  }

 private:
  // The first position at or after start whose character is not in set, counting the
  // sentinel; 0 when every character to the end (the sentinel too) is in the set.
  std::int64_t Scan(std::string_view set, std::int64_t start) const {
    const std::int64_t found = Find_Char_Not_In_Set(text_, set, start);
    if (found != 0) return found;
    // With no stop inside the text, a set without '0' ends just past the last character. In
    // "Crop(12" the digits run into the virtual '0', giving 0, which Read_Run turns into an empty
    // run.
    return set.find('0') == std::string_view::npos ? size_ + 1 : 0;
  }

  std::string_view Read_Run(std::string_view set) {
    const std::int64_t stop = Scan(set, position_);
    // Covers both the 0 from Scan and a first character outside the set. The position stays put,
    // so the caller can go on to test for a separator there.
    if (stop <= position_) return {};
    const std::string_view run = text_.substr(static_cast<std::size_t>(position_ - 1),
                                              static_cast<std::size_t>(stop - position_));
    position_ = stop;
    return run;
  }

  // Moves past a run of the set's characters; false when none stands at the position.
  bool Skip(std::string_view set) {
    // Past the end the virtual '0' is tested. It is in none of the delimiter sets, so an item cut
    // short fails here.
    const char here = position_ <= size_ ? text_[static_cast<std::size_t>(position_ - 1)] : '0';
    if (set.find(here) == std::string_view::npos) return false;
    position_ = Scan(set, position_);
    return true;
  }

  std::string_view text_;
  std::int64_t size_;
  std::int64_t position_ = 1;
};

bool Read_Mode(Item_Reader& reader, std::int32_t& mode) {
  const std::string_view word = reader.Name();
  if (platform::text::equal_az(word, "LUM")) {
    mode = ConOpt_Mode_LUM;
  } else if (platform::text::equal_az(word, "RGB")) {
    mode = ConOpt_Mode_RGB;
  } else {
    return false;
  }
  return true;
}

// Only a missing word fails. An unknown one succeeds with code 0, so the caller has to check the
// code.
bool Read_Filter(Item_Reader& reader, std::int32_t& filter) {
  const std::string_view word = reader.Word();
  if (word.empty()) return false;
  filter = Filter_Code(word);
  return true;
}

// At least one letter must be there, but letters that name no channel are passed over: "XYZ"
// succeeds with just the Y flag, 64.
bool Read_Channels(Item_Reader& reader, std::int32_t& channels) {
  const std::string_view letters = reader.Name();
  if (letters.empty()) return false;
  channels = Channel_Flags(letters);
  return true;
}

// Where the parsed Text item's XML ends (the position after it), or 0 when the item at the
// start of text does not parse.
std::int64_t Text_Item_XML_End(std::string_view text, std::string& xml) {
  Item_Reader reader(text);
  if (!reader.Open("Text")) return 0;
  const std::string_view inside = reader.Quoted();
  xml.assign(inside);
  // Taken before Close, which moves on past the bracket and any blanks.
  const std::int64_t end = reader.position();
  if (!reader.Close()) return 0;
  // After a quoted text the reader stands past its closing quote; the XML ends before that.
  return inside.empty() ? end : end - 1;
}

// The general text of a single-precision number, written out in full where the runtime's
// text would use an exponent ("1E-05" becomes "0.00001").
std::string Real_Text(float value) {
  std::string text = platform::rt::number_text(value);
  const std::size_t e = text.find('E');
  if (e == std::string::npos || !std::isfinite(value)) return text;
  std::string sign;
  std::string mantissa = text.substr(0, e);
  if (!mantissa.empty() && mantissa[0] == '-') {
    sign = "-";
    mantissa.erase(0, 1);
  }
  // The exponent's sign is read along with it: "-05" gives -5 and "+20" gives 20.
  const int exponent = std::stoi(text.substr(e + 1));
  const std::size_t point = mantissa.find('.');
  const int whole_digits =
      static_cast<int>(point == std::string::npos ? mantissa.size() : point);
  std::string digits = mantissa;
  if (point != std::string::npos) digits.erase(point, 1);
  const int new_point = whole_digits + exponent;  // digits before the decimal point
  const int count = static_cast<int>(digits.size());
  // "1.5E-05" has one whole digit and the digits "15", so the new point is 1 - 5 = -4: four zeros
  // are put in and the result is "0.000015".
  if (new_point <= 0) {
    return sign + "0." + std::string(static_cast<std::size_t>(-new_point), '0') + digits;
  }
  // "1E+20" has its new point at 21 but only one digit, so 20 zeros follow and no decimal point is
  // written.
  if (new_point >= count) {
    return sign + digits + std::string(static_cast<std::size_t>(new_point - count), '0');
  }
  // Here the point falls among the digits: "1.234567E+3" would give 4 and become "1234.567".
  return sign + digits.substr(0, static_cast<std::size_t>(new_point)) + "." +
         digits.substr(static_cast<std::size_t>(new_point));
}

std::string Integer_Text(std::int32_t value) { return std::to_string(value); }

// Strips spaces only, not tabs or line ends. Text made of nothing but spaces becomes empty.
std::string_view Trim_Blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

// Nothing needs setting up at run time, as the tables are compile-time constants.
void Initialize_Script_Tables() {}

// Looks only at the leading name, not at the values. Some character must follow the name, and a
// blank before it gives no type, because the run of letters is then empty.
std::int32_t Script_Item_Type(std::string_view item) {
  const std::int64_t stop = Find_Char_Not_In_Set(item, kLetters, 1);
  if (stop <= 1) return Script_Item_None;
  const std::string_view name = item.substr(0, static_cast<std::size_t>(stop - 1));
  for (std::size_t i = 0; i < std::size(kItem_Names); ++i) {
    if (platform::text::equal_az(name, kItem_Names[i])) return static_cast<std::int32_t>(i + 1);
  }
  return Script_Item_None;
}

std::string Script_Item_Type_Name(std::int32_t type) {
  if (type < 1 || type > static_cast<std::int32_t>(std::size(kType_Names))) return {};
  return std::string(kType_Names[type - 1]);
}

std::string Channel_Letters(std::int32_t flags) {
  std::string letters;
  for (std::size_t bit = 0; bit < kChannel_Letters.size(); ++bit) {
    // Letters come out in table order whatever the caller had in mind: flags 5 gives "RB". Bits
    // above the eighth are ignored.
    if ((flags >> bit) & 1) letters += kChannel_Letters[bit];
  }
  return letters;
}

// Order, case and repeats make no difference: "bgr" and "RGGB" both give 7.
std::int32_t Channel_Flags(std::string_view letters) {
  std::int32_t flags = 0;
  for (const char c : letters) {
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const std::size_t bit = kChannel_Letters.find(upper);
    if (bit != std::string_view::npos) flags |= 1 << bit;
  }
  return flags;
}

std::string Filter_Name(std::int32_t code) {
  if (code < 1 || code > static_cast<std::int32_t>(std::size(kFilter_Names))) return {};
  return std::string(kFilter_Names[code - 1]);
}

// The reverse of Filter_Name for codes 1 to 8, ignoring case; 0 means the name is not known.
std::int32_t Filter_Code(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kFilter_Names); ++i) {
    if (platform::text::equal_az(name, kFilter_Names[i])) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

// Any mode other than ConOpt_Mode_RGB is written as LUM.
std::string Build_ConOpt_Item(float shadow_clip, float highlight_clip, std::int32_t mode) {
  return "ConOpt(" + Real_Text(shadow_clip) + "," + Real_Text(highlight_clip) + "," +
         (mode == ConOpt_Mode_RGB ? "RGB" : "LUM") + ")";
}

std::string Build_SatVal_Item(float saturation_scale, float value_scale) {
  return "SatVal(" + Real_Text(saturation_scale) + "," + Real_Text(value_scale) + ")";
}

std::string Build_ColBal_Item(float red_scale, float green_scale, float blue_scale) {
  return "ColBal(" + Real_Text(red_scale) + "," + Real_Text(green_scale) + "," +
         Real_Text(blue_scale) + ")";
}

// Each channel is written as black, gamma, white, in the order red, green, blue. Parse_Gamma_Item
// reads by position alone, so the two must change together.
std::string Build_Gamma_Item(std::int32_t red_black, float red_gamma, std::int32_t red_white,
                             std::int32_t green_black, float green_gamma,
                             std::int32_t green_white, std::int32_t blue_black, float blue_gamma,
                             std::int32_t blue_white) {
  return "Gamma(" + Integer_Text(red_black) + "," + Real_Text(red_gamma) + "," +
         Integer_Text(red_white) + "," + Integer_Text(green_black) + "," +
         Real_Text(green_gamma) + "," + Integer_Text(green_white) + "," +
         Integer_Text(blue_black) + "," + Real_Text(blue_gamma) + "," +
         Integer_Text(blue_white) + ")";
}

std::string Build_Crop_Item(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom) {
  return "Crop(" + Integer_Text(left) + "," + Integer_Text(top) + "," + Integer_Text(right) +
         "," + Integer_Text(bottom) + ")";
}

// The filter must be 1 to 8 for the item to be read back. Any other code leaves the field empty,
// the two commas then count as one separator, and the parse runs out of fields.
std::string Build_Scale_Item(std::int32_t width, std::int32_t height, std::int32_t filter,
                             std::int32_t horizontal_resolution,
                             std::int32_t vertical_resolution) {
  return "Scale(" + Integer_Text(width) + "," + Integer_Text(height) + "," +
         Filter_Name(filter) + "," + Integer_Text(horizontal_resolution) + "," +
         Integer_Text(vertical_resolution) + ")";
}

// At least one of the eight channel flags must be set, since Parse_Unsharp_Item refuses an item
// without channel letters.
std::string Build_Unsharp_Item(float lighten_amount, float darken_amount, float radius,
                               std::int32_t lighten_threshold, std::int32_t darken_threshold,
                               std::int32_t channels) {
  return "Unsharp(" + Real_Text(lighten_amount) + "," + Real_Text(darken_amount) + "," +
         Real_Text(radius) + "," + Integer_Text(lighten_threshold) + "," +
         Integer_Text(darken_threshold) + "," + Channel_Letters(channels) + ")";
}

std::string Build_Blur_Item(float radius, std::int32_t weight, std::int32_t channels) {
  return "Blur(" + Real_Text(radius) + "," + Integer_Text(weight) + "," +
         Channel_Letters(channels) + ")";
}

// The XML goes in unescaped, and the reader ends it at the first double quote, so to be read back
// it must not be empty or contain a double quote.
std::string Build_Text_Item(std::string_view xml) {
  std::string item = "Text(\"";
  item += xml;
  item += "\")";
  return item;
}

// The chain stops at the first field that fails, leaving the earlier outputs already written, so
// the outputs count only when the result is true. This goes for the other number items too, and
// text after the closing bracket is not looked at.
bool Parse_ConOpt_Item(std::string_view item, float& shadow_clip, float& highlight_clip,
                       std::int32_t& mode) {
  Item_Reader r(item);
  return r.Open("ConOpt") && r.Real(shadow_clip) && r.Comma() && r.Real(highlight_clip) &&
         r.Comma() && Read_Mode(r, mode) && r.Close();
}

bool Parse_SatVal_Item(std::string_view item, float& saturation_scale, float& value_scale) {
  Item_Reader r(item);
  return r.Open("SatVal") && r.Real(saturation_scale) && r.Comma() && r.Real(value_scale) &&
         r.Close();
}

bool Parse_ColBal_Item(std::string_view item, float& red_scale, float& green_scale,
                       float& blue_scale) {
  Item_Reader r(item);
  return r.Open("ColBal") && r.Real(red_scale) && r.Comma() && r.Real(green_scale) &&
         r.Comma() && r.Real(blue_scale) && r.Close();
}

bool Parse_Gamma_Item(std::string_view item, std::int32_t& red_black, float& red_gamma,
                      std::int32_t& red_white, std::int32_t& green_black, float& green_gamma,
                      std::int32_t& green_white, std::int32_t& blue_black, float& blue_gamma,
                      std::int32_t& blue_white) {
  Item_Reader r(item);
  return r.Open("Gamma") && r.Integer(red_black) && r.Comma() && r.Real(red_gamma) &&
         r.Comma() && r.Integer(red_white) && r.Comma() && r.Integer(green_black) &&
         r.Comma() && r.Real(green_gamma) && r.Comma() && r.Integer(green_white) && r.Comma() &&
         r.Integer(blue_black) && r.Comma() && r.Real(blue_gamma) && r.Comma() &&
         r.Integer(blue_white) && r.Close();
}

// A first field left out is accepted: "Crop(,20,30,40)" returns true with left set to
// Missing_Script_Integer, so callers must check for that value.
bool Parse_Crop_Item(std::string_view item, std::int32_t& left, std::int32_t& top,
                     std::int32_t& right, std::int32_t& bottom) {
  Item_Reader r(item);
  return r.Open("Crop") && r.Integer(left) && r.Comma() && r.Integer(top) && r.Comma() &&
         r.Integer(right) && r.Comma() && r.Integer(bottom) && r.Close();
}

// A true result can come with filter 0, when the word is no known filter name.
bool Parse_Scale_Item(std::string_view item, std::int32_t& width, std::int32_t& height,
                      std::int32_t& filter, std::int32_t& horizontal_resolution,
                      std::int32_t& vertical_resolution) {
  Item_Reader r(item);
  return r.Open("Scale") && r.Integer(width) && r.Comma() && r.Integer(height) && r.Comma() &&
         Read_Filter(r, filter) && r.Comma() && r.Integer(horizontal_resolution) && r.Comma() &&
         r.Integer(vertical_resolution) && r.Close();
}

bool Parse_Unsharp_Item(std::string_view item, float& lighten_amount, float& darken_amount,
                        float& radius, std::int32_t& lighten_threshold,
                        std::int32_t& darken_threshold, std::int32_t& channels) {
  Item_Reader r(item);
  return r.Open("Unsharp") && r.Real(lighten_amount) && r.Comma() && r.Real(darken_amount) &&
         r.Comma() && r.Real(radius) && r.Comma() && r.Integer(lighten_threshold) && r.Comma() &&
         r.Integer(darken_threshold) && r.Comma() && Read_Channels(r, channels) && r.Close();
}

bool Parse_Blur_Item(std::string_view item, float& radius, std::int32_t& weight,
                     std::int32_t& channels) {
  Item_Reader r(item);
  return r.Open("Blur") && r.Real(radius) && r.Comma() && r.Integer(weight) && r.Comma() &&
         Read_Channels(r, channels) && r.Close();
}

// Text() parses to an empty string. The XML is copied out before the closing bracket is checked,
// so xml is replaced even when that check fails.
bool Parse_Text_Item(std::string_view item, std::string& xml) {
  Item_Reader r(item);
  if (!r.Open("Text")) return false;
  xml.assign(r.Quoted());
  return r.Close();
}

// The items are placed from element 1 on and element 0 stays blank. Their values are not checked
// here, apart from finding where a Text item's XML ends.
std::int32_t Split_Script_Items(std::string_view script, Script_Item_List& items,
                                std::int32_t& count) {
  constexpr std::size_t kGrowth = 10;
  count = 0;
  // Wipes whatever the caller's list held and leaves room for items 1 to 10.
  items.assign(kGrowth + 1, Script_Item{});
  const std::int64_t size = static_cast<std::int64_t>(script.size());
  std::int64_t position = 1;
  std::string xml;
  // Positions are 1-based, so a single last character is left unread; it could not be an item,
  // which needs a name and a character after it.
  while (position < size) {
    const std::string_view rest = script.substr(static_cast<std::size_t>(position - 1));
    // Where the search for the ";" that ends the item starts: inside a Text item's XML a ";"
    // belongs to the XML. A Text item that does not parse runs to the end of the script.
    std::size_t search_from = 0;
    bool to_the_end = false;
    if (Script_Item_Type(rest) == Script_Item_Text) {
      const std::int64_t xml_end = Text_Item_XML_End(rest, xml);
      if (xml_end == 0) {
        to_the_end = true;
      } else {
        // Turns the 1-based position into an index. In Text("a;b");Crop(1,2,3,4) the search starts
        // at the closing quote, so the first semicolon belongs to the text and the second ends the
        // item.
        search_from = static_cast<std::size_t>(xml_end - 1);
      }
    }
    const std::size_t semicolon = to_the_end ? std::string_view::npos : rest.find(';', search_from);
    const std::string_view piece =
        semicolon == std::string_view::npos ? rest : rest.substr(0, semicolon);
    const std::int32_t type = Script_Item_Type(piece);
    // Empty pieces and unknown names are dropped without taking a number, so the items found stay
    // consecutive.
    if (type != Script_Item_None) {
      ++count;
      // The 11th item finds the list at 11 elements and extends it to 21, so the list is usually
      // longer than the count and its size must not be taken for the number of items.
      if (static_cast<std::size_t>(count) >= items.size()) items.resize(items.size() + kGrowth);
      items[static_cast<std::size_t>(count)] = Script_Item{type, std::string(piece)};
    }
    // The extra one steps over the semicolon. When the piece ran to the end of the script, it puts
    // the position past the end and the loop stops.
    position += static_cast<std::int64_t>(piece.size()) + 1;
  }
  return count;
}

std::string Join_Script_Items(const Script_Item_List& items, std::int32_t count) {
  std::string script;
  // A count larger than the list is cut to its last element. An empty list gives -1, so the loop
  // does not run and the script is empty.
  const std::int64_t last =
      std::min<std::int64_t>(count, static_cast<std::int64_t>(items.size()) - 1);
  for (std::int64_t i = 1; i <= last; ++i) {
    if (!script.empty()) script += ';';
    // Trimming matters for reading back, as a blank left before a name would make
    // Split_Script_Items drop the item.
    script += Trim_Blanks(items[static_cast<std::size_t>(i)].Text);
  }
  return script;
}

}  // namespace korvo
