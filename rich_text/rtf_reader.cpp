#include "rich_text/rtf_reader.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_format.h"
#include "rich_text/rtf_code_pages.h"
#include "rich_text/rtf_words.h"
#include "rich_text/text_style.h"

namespace korvo {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
// A \ucN larger than this skips no more: real fallbacks are a character or two.
constexpr std::int32_t kMaxFallbackLength = 16;
// Face names are short; a longer one is cut (at a character boundary), so that a hostile
// font table cannot make every run's style carry a huge name.
constexpr std::size_t kMaxFontNameBytes = 255;

// Adds a character of a font-table name: control characters are left out.
void Append_Name_Character(std::string& name, char32_t c) {
  if (c < 32) return;
  std::string encoded;
  platform::text::append_utf8(encoded, c);
  if (name.size() + encoded.size() <= kMaxFontNameBytes) name += encoded;
}

bool Is_ASCII_Letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Is_Digit(char32_t c) { return c >= '0' && c <= '9'; }

// The characters read as base-16 digits; a character that is no hexadecimal digit counts 0.
std::int32_t Hex_Text_Value(std::u32string_view digits) {
  std::int32_t value = 0;
  for (const char32_t c : digits) {
    std::int32_t digit = 0;
    if (c >= '0' && c <= '9') digit = static_cast<std::int32_t>(c - '0');
    if (c >= 'a' && c <= 'f') digit = static_cast<std::int32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') digit = static_cast<std::int32_t>(c - 'A' + 10);
    value = value * 16 + digit;
  }
  return value;
}

// The colour components of a stored colour: its low byte, then the value divided by 256 and
// by 65536 (truncating toward zero, so a negative value is not translated) and their low bytes.
std::int32_t Red_Component(std::int32_t color) { return color & 0xFF; }
std::int32_t Green_Component(std::int32_t color) { return (color / 256) & 0xFF; }
std::int32_t Blue_Component(std::int32_t color) { return (color / 65536) & 0xFF; }

// Words outside the dialect's table that the reader still acts on: Unicode escapes, table
// cells and rows, and the document's code page.
enum class Control_Kind { Table, Unicode, Unicode_Skip, Cell, Row, Ansi_Code_Page };

struct Control {
  RTF_Word_Lookup Word;
  bool Has_Parameter = false;
  std::int32_t Parameter = 0;
  Control_Kind Kind = Control_Kind::Table;
};

// The switch value of b, i, ul, strike: on without a parameter or with one other than 0.
std::int32_t RTF_Switch_Value(const Control& control) {
  return !control.Has_Parameter || control.Parameter != 0 ? 1 : 0;
}

struct Group_Header {
  enum Kind { Not_A_Group = 0, Ordinary = 1, Destination = 2, Ignorable = 3 };
  Kind Group_Kind = Not_A_Group;
  std::int32_t Destination_Slot = RTF_Slot_Unknown;
  std::size_t Content_Start = 0;
  std::size_t After_Words = 0;  // where the search for the closing brace starts
};

class Reader {
 public:
  Reader(std::u32string_view text, float text_scale) : s_(text), scale_(text_scale) {
    Clear_Font_Table();
    Clear_Color_Table();
  }

  std::vector<Text_Run> Read(const Text_Style& default_style) {
    groups_.assign(1, Group_State{std::make_shared<Text_Style>(default_style), 1});
    Parse();
    return std::move(runs_);
  }

 private:
  std::size_t size() const { return s_.size(); }

  void Clear_Font_Table() {
    fonts_.assign(1, Font_Entry{});
    font_code_pages_.clear();
    fonts_loaded_ = false;
  }
  void Clear_Color_Table() {
    colors_.assign(1, 0);
    colors_loaded_ = false;
  }

  // Reads the control word or symbol at p (a backslash) and moves p past it: the word, its
  // parameter and one delimiting blank, or the symbol with the two digits of \'hh.
  Control Read_Control(std::size_t& p) const {
    Control control;
    if (p >= size() || s_[p] != '\\') return control;
    ++p;
    if (p >= size()) return control;  // a lone backslash at the end is consumed
    if (Is_ASCII_Letter(s_[p])) {
      std::size_t q = p;
      while (q < size() && Is_ASCII_Letter(s_[q])) ++q;
      std::string word;
      for (std::size_t i = p; i < q; ++i) word += static_cast<char>(s_[i]);
      control.Word = Find_RTF_Word(word);
      if (platform::text::equal_az(word, "u")) control.Kind = Control_Kind::Unicode;
      if (platform::text::equal_az(word, "uc")) control.Kind = Control_Kind::Unicode_Skip;
      if (platform::text::equal_az(word, "cell") || platform::text::equal_az(word, "nestcell")) {
        control.Kind = Control_Kind::Cell;
      }
      if (platform::text::equal_az(word, "row")) control.Kind = Control_Kind::Row;
      if (platform::text::equal_az(word, "ansicpg")) control.Kind = Control_Kind::Ansi_Code_Page;
      p = q;
      if (p < size() && (Is_Digit(s_[p]) || s_[p] == '-')) {
        // A "-" counts only as the first character; alone it gives 0.
        const bool negative = s_[p] == '-';
        if (negative) ++p;
        // Digits beyond the 32-bit range saturate; all of them are consumed.
        std::int64_t value = 0;
        while (p < size() && Is_Digit(s_[p])) {
          value = std::min<std::int64_t>(value * 10 + (s_[p] - '0'), std::int64_t{1} << 32);
          ++p;
        }
        if (negative) value = -value;
        control.Parameter = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()));
        control.Has_Parameter = true;
      }
      if (p < size() && s_[p] == ' ') ++p;
      return control;
    }
    std::string symbol;
    platform::text::append_utf8(symbol, s_[p]);
    control.Word = Find_RTF_Word(symbol);
    ++p;
    if (control.Word.Class == RTF_Class_Symbol && control.Word.Slot == RTF_Slot_Hex) {
      const std::size_t count = std::min<std::size_t>(2, size() - p);
      control.Parameter = Hex_Text_Value(s_.substr(p, count));
      control.Has_Parameter = true;
      p += count;
    }
    return control;
  }

  std::size_t Skip_Line_Breaks(std::size_t p) const {
    while (p < size() && (s_[p] == '\r' || s_[p] == '\n')) ++p;
    return p;
  }

  // Kind of the group opened by the "{" at p, from the words that follow it: a destination
  // word, or "\*" and a destination, makes a destination group; "\*" and anything else a
  // group to skip.
  Group_Header Read_Group_Header(std::size_t p) const {
    Group_Header header;
    if (p >= size() || s_[p] != '{' || p + 1 >= size()) return header;
    // Line breaks in the source mean nothing, also between the brace and the words after it.
    std::size_t q = Skip_Line_Breaks(p + 1);
    const Control first = Read_Control(q);
    Control last = first;
    if (first.Word.Class == RTF_Class_Destination && first.Word.Slot == RTF_Slot_Asterisk) {
      q = Skip_Line_Breaks(q);
      last = Read_Control(q);
    }
    header.After_Words = q;
    if (last.Word.Class == RTF_Class_Destination) {
      header.Group_Kind = Group_Header::Destination;
      header.Destination_Slot = last.Word.Slot;
      header.Content_Start = q;
    } else if (first.Word.Class == RTF_Class_Destination) {
      header.Group_Kind = Group_Header::Ignorable;
      header.Content_Start = q;
    } else {
      header.Group_Kind = Group_Header::Ordinary;
      header.Content_Start = p + 1;
    }
    return header;
  }

  // The position of the brace that closes a group whose content is read from q, or the end
  // of the text. Escaped braces are read as symbols, and \binN data is passed over.
  std::size_t Find_Group_Close(std::size_t q) const {
    std::size_t depth = 1;
    while (q < size()) {
      const char32_t c = s_[q];
      if (c == '\\') {
        const Control control = Read_Control(q);
        Skip_Binary(control, q);
      } else if (c == '{') {
        ++depth;
        ++q;
      } else if (c == '}') {
        if (--depth == 0) return q;
        ++q;
      } else {
        ++q;
      }
    }
    return size();
  }

  // \binN: the N characters after it are data. A negative count skips nothing, so reading
  // never moves backwards.
  void Skip_Binary(const Control& control, std::size_t& p) const {
    if (control.Word.Slot != RTF_Slot_bin || !control.Has_Parameter || control.Parameter <= 0) {
      return;
    }
    p += std::min<std::size_t>(static_cast<std::size_t>(control.Parameter), size() - p);
  }

  // Reads the whole text. Groups nest on an explicit stack, so text at any depth is kept and
  // deep nesting costs memory in proportion to the input only: a group shares its parent's
  // style until one of its words changes it.
  void Parse() {
    std::size_t p = 0;
    while (p < size()) {
      const char32_t c = s_[p];
      if (c == '\\') {
        const Control control = Read_Control(p);
        if (!(control.Word.Class == RTF_Class_Symbol && control.Word.Slot == RTF_Slot_Hex)) {
          bytes_.Drop_Pending();
        }
        Read_Word(control, p);
      } else if (c == '{') {
        bytes_.Drop_Pending();
        ++style_generation_;
        p = Open_Group(p);
        ++style_generation_;
      } else if (c == '}' && groups_.size() > 1) {
        bytes_.Drop_Pending();
        const std::size_t resume = groups_.back().Resume_After_Close;
        groups_.pop_back();
        ++style_generation_;
        p = resume != 0 ? resume : p + 1;
      } else {
        // Line breaks in RTF source are layout of the source, not text; they do not part the
        // two bytes of a double-byte character either.
        if (c != '\r' && c != '\n') {
          bytes_.Drop_Pending();
          if (c != 0) Append_Character(c, Style());
        }
        ++p;
      }
    }
  }

  void Read_Word(const Control& control, std::size_t& p) {
    Group_State& group = groups_.back();
    switch (control.Kind) {
      case Control_Kind::Unicode:
        if (control.Has_Parameter) Append_Unicode(control.Parameter, p, group.Fallback_Length);
        return;
      case Control_Kind::Unicode_Skip:
        group.Fallback_Length = std::clamp(control.Parameter, 0, kMaxFallbackLength);
        return;
      case Control_Kind::Cell:
        Append(Word_Text(RTF_Slot_tab), Style());
        return;
      case Control_Kind::Row:
        Append(Word_Text(RTF_Slot_par), Style());
        return;
      case Control_Kind::Ansi_Code_Page:
        if (control.Has_Parameter && control.Parameter > 0) {
          ansi_code_page_ = control.Parameter;
          code_page_given_ = true;
        }
        return;
      case Control_Kind::Table:
        break;
    }
    if (control.Word.Class == RTF_Class_Symbol) {
      if (control.Word.Slot == RTF_Slot_Hex) {
        const auto decoded = bytes_.Decode(Text_Code_Page(), Hex_Byte(control));
        if (decoded) Append_Character(*decoded, Style());
      } else {
        Append(Symbol_Text(control), Style());
      }
    } else if (control.Word.Class == RTF_Class_Word) {
      // A Mac document's bytes are Mac Roman unless it names its code page.
      if (control.Word.Slot == RTF_Slot_mac && !code_page_given_) {
        ansi_code_page_ = RTF_Mac_Roman_Code_Page;
        return;
      }
      const std::string text = Word_Text(control.Word.Slot);
      if (!text.empty()) {
        Append(text, Style());
      } else {
        Apply_Property(control);
        Skip_Binary(control, p);
      }
    }
  }

  // Handles the group opened at p and returns where reading goes on: inside it for a group
  // whose text is read, after it for a table or a skipped group. A font table sets the
  // enclosing group's font to font 0.
  std::size_t Open_Group(std::size_t p) {
    const Group_Header header = Read_Group_Header(p);
    const auto skip = [&] { return std::min(size(), Find_Group_Close(header.After_Words) + 1); };
    switch (header.Group_Kind) {
      case Group_Header::Not_A_Group:
        return p + 1;
      case Group_Header::Ordinary:
        Push_Group();
        return header.Content_Start;
      case Group_Header::Ignorable:
        return skip();
      case Group_Header::Destination:
        break;
    }
    switch (header.Destination_Slot) {
      case RTF_Slot_rtf:
        Clear_Font_Table();
        Clear_Color_Table();
        ansi_code_page_ = RTF_Western_Code_Page;
        code_page_given_ = false;
        Push_Group();
        return header.Content_Start;
      case RTF_Slot_field:
      case RTF_Slot_fldrslt:
        // A field shows its result: the words of a link, the value of a merge field. Its
        // instructions (fldinst) are a destination of their own and stay skipped.
        Push_Group();
        return header.Content_Start;
      case RTF_Slot_upr:
        return Open_Two_Spellings(header);
      case RTF_Slot_fonttbl: {
        const std::size_t close = Find_Group_Close(header.After_Words);
        Read_Font_Table(header.Content_Start, close, Style());
        static_cast<Font_Entry&>(Writable_Style()) = Find_Font(0, Style());
        return std::min(size(), close + 1);
      }
      case RTF_Slot_colortbl: {
        const std::size_t close = Find_Group_Close(header.After_Words);
        Read_Color_Table(header.Content_Start, close, Style().Color);
        return std::min(size(), close + 1);
      }
      default:
        return skip();
    }
  }

  void Push_Group() {
    groups_.push_back(groups_.back());
    groups_.back().Resume_After_Close = 0;
  }

  // {\upr{ANSI text}{\*\ud{Unicode text}}}: text written twice, for readers with and
  // without Unicode. The \ud group is read in place of the whole group, and its closing
  // brace closes both; without one the ANSI spelling is read as an ordinary group.
  std::size_t Open_Two_Spellings(const Group_Header& upr) {
    const std::size_t close = Find_Group_Close(upr.After_Words);
    std::size_t q = upr.Content_Start;
    while (q < close) {
      const char32_t c = s_[q];
      if (c == '\\') {
        const Control control = Read_Control(q);
        Skip_Binary(control, q);
      } else if (c == '{') {
        const Group_Header inner = Read_Group_Header(q);
        if (inner.Group_Kind == Group_Header::Destination &&
            inner.Destination_Slot == RTF_Slot_ud) {
          Push_Group();
          groups_.back().Resume_After_Close = std::min(size(), close + 1);
          return inner.Content_Start;
        }
        q = std::min(size(), Find_Group_Close(inner.After_Words) + 1);
      } else {
        ++q;
      }
    }
    Push_Group();
    return upr.Content_Start;
  }

  const Text_Style& Style() const { return *groups_.back().Style; }

  // The innermost group's style, made its own before it changes.
  Text_Style& Writable_Style() {
    std::shared_ptr<Text_Style>& style = groups_.back().Style;
    if (style.use_count() > 1) style = std::make_shared<Text_Style>(*style);
    return *style;
  }

  // The code page of \'hh bytes in text: the current font's, else the document's.
  std::int32_t Text_Code_Page() const {
    const auto found = font_code_pages_.find(Style().Font_Number);
    return found != font_code_pages_.end() ? found->second : ansi_code_page_;
  }

  static unsigned char Hex_Byte(const Control& control) {
    return static_cast<unsigned char>(control.Parameter & 0xFF);
  }

  // The font table: entries end with ";", each may stand in a group of its own or bare.
  void Read_Font_Table(std::size_t p, std::size_t end, const Font_Entry& default_entry) {
    Clear_Font_Table();
    std::size_t count = 0;
    Font_Entry current = default_entry;
    // The code page of the entry being read, from its \fcharset. A plain pair rather than an
    // optional: GCC's release build mistakes the optional's reset for a read of nothing.
    bool has_code_page = false;
    std::int32_t code_page = 0;
    bool name_started = false;
    const auto add_name_character = [&](char32_t c) {
      if (!name_started) {
        current.Font_Name.clear();
        name_started = true;
      }
      Append_Name_Character(current.Font_Name, c);
    };
    while (p < end) {
      const char32_t c = s_[p];
      if (c == '\\') {
        const Control control = Read_Control(p);
        const std::int32_t value = control.Parameter;  // 0 without a parameter
        if (control.Word.Class == RTF_Class_Symbol && control.Word.Slot == RTF_Slot_Hex) {
          // A name in the bytes of a code page decodes like text in that font.
          const auto decoded = bytes_.Decode(has_code_page ? code_page : ansi_code_page_, Hex_Byte(control));
          if (decoded) add_name_character(*decoded);
          continue;
        }
        bytes_.Drop_Pending();
        switch (control.Word.Slot) {
          case RTF_Slot_fnil:
          case RTF_Slot_ftech: current.Family = 0; break;
          case RTF_Slot_froman: current.Family = 16; break;
          case RTF_Slot_fswiss: current.Family = 32; break;
          case RTF_Slot_fmodern: current.Family = 48; break;
          case RTF_Slot_fscript: current.Family = 64; break;
          case RTF_Slot_fdecor: current.Family = 80; break;
          case RTF_Slot_fprq: current.Pitch = value; break;
          case RTF_Slot_f: current.Font_Number = value; break;
          case RTF_Slot_fcharset:
            current.Charset = value;
            if (const auto page = Code_Page_Of_Charset(value)) {
              has_code_page = true;
              code_page = *page;
            } else {
              has_code_page = false;
            }
            break;
          case RTF_Slot_ftnil: current.Font_Type = 0; break;
          case RTF_Slot_fttruetype: current.Font_Type = 1; break;
          default: break;
        }
        continue;
      }
      if (c != '\r' && c != '\n') bytes_.Drop_Pending();
      if (c == ';') {
        if (count < fonts_.size()) {
          fonts_[count] = current;
        } else {
          fonts_.push_back(current);
        }
        if (has_code_page) font_code_pages_.emplace(current.Font_Number, code_page);
        current = default_entry;
        has_code_page = false;
        name_started = false;
        ++count;
        ++p;
      } else if (c == '{') {
        const Group_Header header = Read_Group_Header(p);
        if (header.Group_Kind == Group_Header::Destination ||
            header.Group_Kind == Group_Header::Ignorable) {
          const std::size_t close = Find_Group_Close(header.After_Words);
          if (header.Group_Kind == Group_Header::Destination &&
              (header.Destination_Slot == RTF_Slot_fname ||
               header.Destination_Slot == RTF_Slot_falt)) {
            std::string name;
            for (std::size_t i = header.Content_Start; i < close; ++i) {
              Append_Name_Character(name, s_[i]);
            }
            (header.Destination_Slot == RTF_Slot_fname ? current.Font_Name
                                                       : current.Alternate_Font_Name) = name;
          }
          p = close + 1;
        } else {
          ++p;  // an entry in a group of its own is read by this same loop
        }
      } else {
        if (c != '}') add_name_character(c);
        ++p;
      }
    }
    bytes_.Drop_Pending();
    fonts_loaded_ = true;
  }

  Font_Entry Find_Font(std::int32_t number, const Font_Entry& default_entry) const {
    if (!fonts_loaded_) return default_entry;
    for (const Font_Entry& entry : fonts_) {
      if (entry.Font_Number == number) return entry;
    }
    return default_entry;
  }

  // The colour table: ";" ends an entry; components left out keep the default's.
  void Read_Color_Table(std::size_t p, std::size_t end, std::int32_t default_color) {
    Clear_Color_Table();
    std::size_t count = 0;
    std::int32_t red = Red_Component(default_color);
    std::int32_t green = Green_Component(default_color);
    std::int32_t blue = Blue_Component(default_color);
    while (p < end) {
      const char32_t c = s_[p];
      if (c == '\\') {
        const Control control = Read_Control(p);
        const std::int32_t value = std::clamp(control.Parameter, 0, 255);
        if (control.Word.Slot == RTF_Slot_red) red = value;
        if (control.Word.Slot == RTF_Slot_green) green = value;
        if (control.Word.Slot == RTF_Slot_blue) blue = value;
      } else if (c == ';') {
        const std::int32_t color = red + 256 * green + 65536 * blue;
        if (count < colors_.size()) {
          colors_[count] = color;
        } else {
          colors_.push_back(color);
        }
        red = Red_Component(default_color);
        green = Green_Component(default_color);
        blue = Blue_Component(default_color);
        ++count;
        ++p;
      } else if (c == '{') {
        const Group_Header header = Read_Group_Header(p);
        p = header.Group_Kind == Group_Header::Not_A_Group
                ? p + 1
                : Find_Group_Close(header.After_Words) + 1;
      } else {
        ++p;
      }
    }
    colors_loaded_ = true;
  }

  std::int32_t Find_Color(std::int32_t index, std::int32_t default_color) const {
    if (!colors_loaded_ || index < 0 || static_cast<std::size_t>(index) >= colors_.size()) {
      return default_color;
    }
    return colors_[static_cast<std::size_t>(index)];
  }

  void Apply_Property(const Control& control) {
    ++style_generation_;
    const std::int32_t parameter = control.Parameter;
    switch (control.Word.Slot) {
      case RTF_Slot_b: case RTF_Slot_i: case RTF_Slot_ul: case RTF_Slot_strike: case RTF_Slot_fs:
      case RTF_Slot_outl: case RTF_Slot_outlc: case RTF_Slot_cf: case RTF_Slot_cchs:
      case RTF_Slot_f: break;
      default: return;
    }
    Text_Style& style = Writable_Style();
    switch (control.Word.Slot) {
      case RTF_Slot_b: style.Weight = RTF_Switch_Value(control) == 1 ? 700 : 400; break;
      case RTF_Slot_i: style.Italic = RTF_Switch_Value(control); break;
      case RTF_Slot_ul: style.Underline = RTF_Switch_Value(control); break;
      case RTF_Slot_strike: style.Strike_Through = RTF_Switch_Value(control); break;
      case RTF_Slot_fs:
        // Half-units of the picture the text was written on, back to the stored scale.
        style.Size = Divide_Or_One(static_cast<float>(parameter / 2.0), scale_);
        break;
      case RTF_Slot_outl: style.Outline_Width = static_cast<float>(parameter / 4.0); break;
      case RTF_Slot_outlc: style.Outline_Color = parameter < 0 ? -1 : Find_Color(parameter, -1); break;
      case RTF_Slot_cf: style.Color = Find_Color(parameter, style.Color); break;
      case RTF_Slot_cchs: style.Charset = parameter; break;
      case RTF_Slot_f: static_cast<Font_Entry&>(style) = Find_Font(parameter, style); break;
      default: break;
    }
  }

  static std::string Character_Text(char32_t c) {
    std::string text;
    if (c != 0) platform::text::append_utf8(text, c);
    return text;
  }

  static std::string Symbol_Text(const Control& control) {
    switch (control.Word.Slot) {
      case RTF_Slot_Tilde: return " ";
      case RTF_Slot_Underscore: return "-";
      case RTF_Slot_Backslash: return "\\";
      case RTF_Slot_Open_Brace: return "{";
      case RTF_Slot_Close_Brace: return "}";
      case RTF_Slot_Escaped_CR:
      case RTF_Slot_Escaped_LF: return "\r";
      default: return {};
    }
  }

  static std::string Word_Text(std::int32_t slot) {
    if (slot >= RTF_Slot_par && slot <= RTF_Slot_lbr) return "\r";
    if (slot >= RTF_Slot_emspace && slot <= RTF_Slot_qmspace) return " ";
    switch (slot) {
      case RTF_Slot_tab: return "\x05";  // the form in which text objects hold a tab
      case RTF_Slot_emdash: return "\u2014";
      case RTF_Slot_endash: return "\u2013";
      case RTF_Slot_bullet: return "\u2022";
      case RTF_Slot_lquote: return "\u2018";
      case RTF_Slot_rquote: return "\u2019";
      case RTF_Slot_ldblquote: return "\u201C";
      case RTF_Slot_rdblquote: return "\u201D";
      case RTF_Slot_chdate: return platform::rt::Format_Date(Now(), "General Date");
      case RTF_Slot_chdpl: return platform::rt::Format_Date(Now(), "Long Date");
      case RTF_Slot_chdpa: return platform::rt::Format_Date(Now(), "Short Date");
      case RTF_Slot_chtime: return platform::rt::Format_Date(Now(), "Long Time");
      default: return {};
    }
  }

  static double Now() { return platform::current_clock().Now(); }

  // Skips the fallback that follows a Unicode escape: `count` characters, a control word or
  // \'hh counting as one; a brace ends the fallback early. Raw line breaks are no characters
  // here either.
  void Skip_Fallback(std::size_t& p, std::int32_t count) const {
    std::int32_t k = 0;
    while (k < count && p < size()) {
      const char32_t c = s_[p];
      if (c == '{' || c == '}') return;
      if (c == '\r' || c == '\n') {
        ++p;
        continue;
      }
      if (c == '\\') {
        Read_Control(p);
      } else {
        ++p;
      }
      ++k;
    }
  }

  static bool Is_High_Surrogate(std::int64_t u) { return u >= 0xD800 && u <= 0xDBFF; }
  static bool Is_Low_Surrogate(std::int64_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

  // \uN: N is a UTF-16 unit, written signed; a pair of surrogates makes one character.
  void Append_Unicode(std::int32_t parameter, std::size_t& p, std::int32_t fallback_length) {
    std::int64_t unit = parameter < 0 ? std::int64_t{parameter} + 65536 : parameter;
    Skip_Fallback(p, fallback_length);
    char32_t c = kReplacementCharacter;
    if (Is_High_Surrogate(unit)) {
      std::size_t q = p;
      const Control next = Read_Control(q);
      if (next.Kind == Control_Kind::Unicode && next.Has_Parameter) {
        const std::int64_t low = next.Parameter < 0 ? std::int64_t{next.Parameter} + 65536
                                                    : next.Parameter;
        if (Is_Low_Surrogate(low)) {
          c = static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
          p = q;
          Skip_Fallback(p, fallback_length);
        }
      }
    } else if (unit >= 0 && unit <= 0x10FFFF && !Is_Low_Surrogate(unit)) {
      c = static_cast<char32_t>(unit);
    }
    if (c != 0) Append_Character(c, Style());
  }

  // While the style that text comes in has not changed since the last piece (same object,
  // no property word or group in between), the piece joins the last run without comparing
  // the styles again: a long text in one style costs no comparison per character.
  void Append(const std::string& text, const Text_Style& style) {
    if (text.empty()) return;
    if (!runs_.empty() && &style == appended_style_ && style_generation_ == appended_generation_) {
      runs_.back().Text += text;
      return;
    }
    Append_Text_Run(text, style, runs_);
    appended_style_ = &style;
    appended_generation_ = style_generation_;
  }

  void Append_Character(char32_t c, const Text_Style& style) { Append(Character_Text(c), style); }

  struct Group_State {
    std::shared_ptr<Text_Style> Style;
    std::int32_t Fallback_Length = 1;
    // Where reading goes on after the group's closing brace, when not right after it (0).
    std::size_t Resume_After_Close = 0;
  };

  std::u32string_view s_;
  float scale_;
  std::vector<Group_State> groups_;  // the top level first; never empty while reading
  RTF_Byte_Decoder bytes_;
  std::int32_t ansi_code_page_ = RTF_Western_Code_Page;
  bool code_page_given_ = false;  // by \ansicpgN, which a \mac before or after leaves
  std::map<std::int32_t, std::int32_t> font_code_pages_;  // fonts that name a character set
  std::vector<Font_Entry> fonts_;
  bool fonts_loaded_ = false;
  std::vector<std::int32_t> colors_;
  bool colors_loaded_ = false;
  std::vector<Text_Run> runs_;
  std::uint64_t style_generation_ = 0;
  const Text_Style* appended_style_ = nullptr;
  std::uint64_t appended_generation_ = 0;
};

}  // namespace

void Append_Text_Run(std::string_view text, const Text_Style& style,
                     std::vector<Text_Run>& runs) {
  if (!runs.empty() && Styles_Equal(runs.back().Style, style)) {
    runs.back().Text += text;
  } else {
    runs.push_back({std::string(text), style});
  }
}

std::int32_t Parse_Text_Runs(std::string_view text, std::int32_t mode,
                             std::vector<Text_Run>& runs, const Text_Style& default_style,
                             float text_scale) {
  std::u32string characters = platform::text::to_u32(text);
  const std::size_t last_nul = characters.rfind(U'\0');
  if (last_nul != std::u32string::npos) characters.resize(last_nul);

  if (mode == Text_Mode_Plain) {
    runs.assign(1, Text_Run{platform::text::from_u32(characters), default_style});
    return 1;
  }
  if (mode != Text_Mode_RTF) return 0;

  std::vector<Text_Run> read = Reader(characters, text_scale).Read(default_style);
  if (read.empty()) return 0;
  runs = std::move(read);
  return static_cast<std::int32_t>(runs.size());
}

}  // namespace korvo
