#include "rich_text/rtf_writer.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "foundation/round_long.h"
#include "platform/core/colors.h"
#include "platform/core/text.h"
#include "rich_text/rtf_words.h"
#include "rich_text/text_style.h"

namespace korvo {

namespace {

std::string Control_Word(std::int32_t slot) { return RTF_Control_Text(slot, false, 0, ""); }
std::string Control_Word(std::int32_t slot, std::int32_t parameter) {
  return RTF_Control_Text(slot, true, parameter, "");
}

// A value for a 32-bit parameter: out-of-range values stop at the limits, NaN is 0.
std::int32_t Saturate(double value) {
  if (std::isnan(value)) return 0;
  if (value <= std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (value >= std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(value);
}

// Blanks only, as the font table's names are trimmed.
std::string_view Trim_Blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A face name as the font table can carry it: a backslash, a brace or a ";" would end the
// entry or the table early, so they are left out.
std::string Font_Table_Name(std::string_view name) {
  std::string out;
  for (const char c : Trim_Blanks(name)) {
    if (c != '\\' && c != '{' && c != '}' && c != ';') out += c;
  }
  return out;
}

std::string_view Family_Word(std::int32_t family) {
  switch (family) {
    case 80: return "fdecor";
    case 48: return "fmodern";
    case 16: return "froman";
    case 64: return "fscript";
    case 32: return "fswiss";
    default: return "fnil";
  }
}

// The fields that Fonts_Equal compares, as a key: equal keys are equal fonts.
using Font_Key = std::tuple<std::string, std::string, std::int32_t, std::int32_t, std::int32_t,
                            std::int32_t>;

Font_Key Key_Of(const Font_Entry& font) {
  return {font.Font_Name, font.Alternate_Font_Name, font.Pitch, font.Font_Type, font.Family,
          font.Charset};
}

// The font table. Runs with equal fonts share one entry; numbers follow first use. (A map
// finds the earlier run of an equal font, so long pasted texts are not compared run by run.)
std::string Write_RTF_Font_Table(std::span<Text_Run> runs) {
  if (runs.empty()) return {};
  std::string out = "{" + Control_Word(RTF_Slot_fonttbl);
  std::map<Font_Key, std::int32_t> numbers;
  for (Text_Run& run : runs) {
    Text_Style& style = run.Style;
    const auto [found, added] =
        numbers.try_emplace(Key_Of(style), static_cast<std::int32_t>(numbers.size()));
    style.Font_Number = found->second;
    if (!added) continue;
    out += "{" + Control_Word(RTF_Slot_f, style.Font_Number);
    out += "\\";
    out += Family_Word(style.Family);
    out +=
        Control_Word(RTF_Slot_fcharset, style.Charset) + Control_Word(RTF_Slot_fprq, style.Pitch);
    if (!style.Alternate_Font_Name.empty()) {
      out += "{" + Control_Word(RTF_Slot_Asterisk) +
             RTF_Control_Text(RTF_Slot_falt, false, 0, " ") +
             Font_Table_Name(style.Alternate_Font_Name) + "}";
    }
    out += RTF_Control_Text(style.Font_Type == 1 ? RTF_Slot_fttruetype : RTF_Slot_ftnil, false, 0,
                            " ");
    out += Font_Table_Name(style.Font_Name) + ";}";
  }
  return out + "}";
}

std::string Write_RTF_Color_Entry(std::int32_t color) {
  platform::COLORREF rgb = 0;  // a value that names no colour is written as black
  platform::OleTranslateColor(static_cast<platform::OLE_COLOR>(color), nullptr, &rgb);
  return Control_Word(RTF_Slot_red, platform::GetRValue(rgb)) +
         Control_Word(RTF_Slot_green, platform::GetGValue(rgb)) +
         Control_Word(RTF_Slot_blue, platform::GetBValue(rgb)) + ";";
}

struct Color_Table {
  std::string Text;
  std::vector<std::int32_t> Color_Index;    // per run: the entry of its Color
  std::vector<std::int32_t> Outline_Index;  // per run: the entry of its Outline_Color
};

// The index that the latest earlier run matching a colour value gives it: a run's text colour
// and outline colour are both looked at, and where one run matches both ways `prefer_outline`
// says which of its two indexes counts.
struct Latest_Use {
  std::size_t Run;
  std::int32_t Index;
};
using Use_Map = std::unordered_map<std::int32_t, Latest_Use>;

std::int32_t Latest_Index(const Use_Map& as_color, const Use_Map& as_outline, std::int32_t value,
                          bool prefer_outline) {
  const auto c = as_color.find(value);
  const auto o = as_outline.find(value);
  if (c == as_color.end()) return o == as_outline.end() ? -1 : o->second.Index;
  if (o == as_outline.end()) return c->second.Index;
  if (c->second.Run != o->second.Run) {
    return c->second.Run > o->second.Run ? c->second.Index : o->second.Index;
  }
  return prefer_outline ? o->second.Index : c->second.Index;
}

// One entry per distinct colour in order of first use, a run's text colour before its
// outline colour. Entry 0 stays empty: the reader's default colour. A run without outline
// shares its text colour's index. Every earlier run counts, the latest match winning; the
// maps keep the latest run of each value, so the table takes one pass.
Color_Table Write_RTF_Color_Table(std::span<const Text_Run> runs) {
  Color_Table table;
  if (runs.empty()) return table;
  table.Color_Index.assign(runs.size(), -1);
  table.Outline_Index.assign(runs.size(), -1);
  table.Text = "{" + Control_Word(RTF_Slot_colortbl) + ";";
  Use_Map as_color, as_outline;
  std::int32_t next_index = 1;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::int32_t c = runs[i].Style.Color;
    const std::int32_t o = runs[i].Style.Outline_Color;
    std::int32_t& ci = table.Color_Index[i];
    std::int32_t& oi = table.Outline_Index[i];
    // Within one earlier run the text colour is matched through its outline last, and the
    // outline colour through its text colour last.
    ci = Latest_Index(as_color, as_outline, c, true);
    oi = o < 0 ? ci : Latest_Index(as_color, as_outline, o, false);
    if (ci == -1) {
      table.Text += Write_RTF_Color_Entry(c);
      ci = next_index;
      if (o == c || o < 0) oi = next_index;
      ++next_index;
    }
    if (oi == -1) {
      table.Text += Write_RTF_Color_Entry(o);
      oi = next_index;
      ++next_index;
    }
    as_color[c] = {i, ci};
    as_outline[o] = {i, oi};
  }
  table.Text += "}";
  return table;
}

void Append_Unicode_Escape(std::string& out, char32_t c) {
  // The unit is written as a signed 16-bit number; "?" is the fallback for readers
  // that do not know the escape.
  const auto unit = [&out](std::uint32_t u) {
    out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(u))) + "?";
  };
  if (c >= 0x10000) {
    const std::uint32_t v = static_cast<std::uint32_t>(c) - 0x10000;
    unit(0xD800 + (v >> 10));
    unit(0xDC00 + (v & 0x3FF));
  } else {
    unit(static_cast<std::uint32_t>(c));
  }
}

}  // namespace

std::string Escape_RTF_Text(std::string_view text) {
  std::string out;
  for (const char32_t c : platform::text::to_u32(text)) {
    switch (c) {
      case U'\r': out += RTF_Control_Text(RTF_Slot_line, false, 0, " "); break;
      case U'\x05': out += RTF_Control_Text(RTF_Slot_tab, false, 0, " "); break;
      case U'\u2014': out += RTF_Control_Text(RTF_Slot_emdash, false, 0, " "); break;
      case U'\u2013': out += RTF_Control_Text(RTF_Slot_endash, false, 0, " "); break;
      case U'\u2022': out += RTF_Control_Text(RTF_Slot_bullet, false, 0, " "); break;
      case U'\u2018': out += RTF_Control_Text(RTF_Slot_lquote, false, 0, " "); break;
      case U'\u2019': out += RTF_Control_Text(RTF_Slot_rquote, false, 0, " "); break;
      case U'\u201C': out += RTF_Control_Text(RTF_Slot_ldblquote, false, 0, " "); break;
      case U'\u201D': out += RTF_Control_Text(RTF_Slot_rdblquote, false, 0, " "); break;
      case U'\\': out += Control_Word(RTF_Slot_Backslash); break;
      case U'{': out += Control_Word(RTF_Slot_Open_Brace); break;
      case U'}': out += Control_Word(RTF_Slot_Close_Brace); break;
      case U'\0': break;  // a NUL would cut the text short when it is read back
      default:
        if (platform::text::cp1252_byte(c)) {
          platform::text::append_utf8(out, c);
        } else {
          Append_Unicode_Escape(out, c);
        }
    }
  }
  return out;
}

std::string Write_RTF(std::span<Text_Run> runs, float text_scale) {
  if (runs.empty()) return {};
  std::string out = "{" + Control_Word(RTF_Slot_rtf, 1) + Control_Word(RTF_Slot_ansi);
  out += Write_RTF_Font_Table(runs);
  const Color_Table colors = Write_RTF_Color_Table(runs);
  out += colors.Text;
  out += "{";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Text_Style& s = runs[i].Style;
    const Text_Style* p = i == 0 ? nullptr : &runs[i - 1].Style;
    const bool font = !p || s.Font_Number != p->Font_Number;
    const bool size = !p || s.Size != p->Size;
    const bool color = !p || colors.Color_Index[i] != colors.Color_Index[i - 1];
    const bool outline = !p || colors.Outline_Index[i] != colors.Outline_Index[i - 1] ||
                         s.Outline_Width != p->Outline_Width;
    const bool bold = !p || s.Weight != p->Weight;
    const bool italic = !p || s.Italic != p->Italic;
    const bool underline = !p || s.Underline != p->Underline;
    const bool strike = !p || s.Strike_Through != p->Strike_Through;
    std::string words;
    if (font) words += Control_Word(RTF_Slot_f, s.Font_Number);
    if (size) {
      // Half-units of the picture, rounded half to even in single precision.
      const float scaled = Multiply_Singles(s.Size, text_scale);
      words += Control_Word(RTF_Slot_fs, Round_Long(2.0 * static_cast<double>(scaled)));
    }
    if (color) words += Control_Word(RTF_Slot_cf, colors.Color_Index[i]);
    if (outline) {
      const float quarters = s.Outline_Width * 4.0f;
      words += Control_Word(RTF_Slot_outl, Saturate(std::floor(static_cast<double>(quarters))));
      words += Control_Word(RTF_Slot_outlc, s.Outline_Color < 0 ? -1 : colors.Outline_Index[i]);
    }
    if (bold) words += s.Weight == 700 ? Control_Word(RTF_Slot_b) : Control_Word(RTF_Slot_b, 0);
    if (italic) words += s.Italic == 1 ? Control_Word(RTF_Slot_i) : Control_Word(RTF_Slot_i, 0);
    if (underline)
      words += s.Underline == 1 ? Control_Word(RTF_Slot_ul) : Control_Word(RTF_Slot_ul, 0);
    if (strike) {
      words +=
          s.Strike_Through == 1 ? Control_Word(RTF_Slot_strike) : Control_Word(RTF_Slot_strike, 0);
    }
    if (!words.empty()) out += words + " ";
    out += Escape_RTF_Text(runs[i].Text);
  }
  return out + "}}";
}

std::string Runs_Plain_Text(std::span<const Text_Run> runs) {
  std::string text;
  for (const Text_Run& run : runs) text += run.Text;
  return text;
}

}  // namespace korvo
