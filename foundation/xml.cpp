#include "foundation/xml.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "foundation/text_scan.h"
#include "platform/core/text.h"

namespace korvo {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The characters of an element name. The reader does not insist that a name starts with a
// letter or "_": a run of these characters is taken as it stands.
constexpr std::string_view kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789.-";

bool is_blank_or_control(char c) { return static_cast<unsigned char>(c) <= 32; }

bool is_quote(char c) { return c == '\'' || c == '"'; }

std::string_view trim_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool starts_with_az(std::string_view text, std::size_t at, std::string_view word) {
  return at <= text.size() && text.size() - at >= word.size() &&
         platform::text::equal_az(text.substr(at, word.size()), word);
}

// Index of the first case-blind occurrence of word in text[from, end), or npos.
std::size_t find_az(std::string_view text, std::size_t from, std::size_t end,
                    std::string_view word) {
  for (std::size_t i = from; i + word.size() <= end; ++i) {
    if (starts_with_az(text, i, word)) return i;
  }
  return npos;
}

// The 0-based range [from, end) that a 1-based position and last position give.
struct Span {
  std::size_t from;
  std::size_t end;
};

Span span_of(std::string_view text, std::int64_t position, std::int64_t last_position) {
  const auto end = static_cast<std::size_t>(
      std::clamp<std::int64_t>(last_position, 0, static_cast<std::int64_t>(text.size())));
  const auto from = static_cast<std::size_t>(std::max<std::int64_t>(position, 1) - 1);
  return {std::min(from, end), end};
}

// Index just past the run of name characters that starts at index start.
std::size_t name_run_end(std::string_view text, std::size_t start) {
  const auto found =
      Find_Char_Not_In_Set(text, kNameCharacters, static_cast<std::int64_t>(start) + 1);
  return found > 0 ? static_cast<std::size_t>(found - 1) : text.size();
}

// The number of bytes of the UTF-8 character that starts with this byte (1 for a stray byte).
std::size_t character_length(char lead) {
  const auto byte = static_cast<unsigned char>(lead);
  if (byte >= 0xF0 && byte <= 0xF4) return 4;
  if (byte >= 0xE0) return byte <= 0xEF ? 3 : 1;
  if (byte >= 0xC2) return 2;
  return 1;
}

}  // namespace

std::string XML_Declaration() { return "<?xml version=\"1.0\"?>"; }

std::string XML_Write_Tag(const XML_Tag& tag, bool raw_children) {
  if (tag.Tag_Name.empty()) return {};
  std::string out = "<" + tag.Tag_Name;
  if (!tag.Tag_Attributes.empty()) {
    out += ' ';
    out += tag.Tag_Attributes;
  }
  if (tag.Tag_Text.empty()) return out + "/>";
  if (raw_children) {
    out += ">\r\n";
    out += tag.Tag_Text;
    out += "\r\n";
  } else {
    out += '>';
    out += XML_Escape(tag.Tag_Text);
  }
  return out + "</" + tag.Tag_Name + ">";
}

std::string XML_Read_Declaration(std::string_view text, std::int64_t& position,
                                 std::int64_t last_position) {
  const Span span = span_of(text, position, last_position);
  const std::size_t start = find_az(text, span.from, span.end, "<?xml");
  if (start == npos) return {};
  position = static_cast<std::int64_t>(start) + 1;

  std::size_t k = start + 5;
  while (k < span.end && is_blank_or_control(text[k])) ++k;
  if (k + 8 > span.end || !starts_with_az(text, k, "version=")) return {};
  k += 8;
  char quote = 0;
  if (k < span.end && is_quote(text[k])) quote = text[k++];
  while (k < span.end && ((text[k] >= '0' && text[k] <= '9') || text[k] == '.')) ++k;
  if (quote != 0) {
    if (k >= span.end || text[k] != quote) return {};
    ++k;
  }
  if (k + 2 > span.end || text[k] != '?' || text[k + 1] != '>') return {};
  k += 2;
  position = static_cast<std::int64_t>(k) + 1;
  return std::string(text.substr(start, k - start));
}

XML_Tag XML_Read_Tag(std::string_view text, std::int64_t& position, std::int64_t last_position) {
  const Span span = span_of(text, position, last_position);
  XML_Tag tag;
  tag.Tag_Missing = span.from + 1 < span.end;  // the position lies before the last position

  const std::size_t lt = text.substr(0, span.end).find('<', span.from);
  // A tag needs its "<" at least two characters before the last position, and a ">" after it.
  if (lt == npos || lt + 3 > span.end) return tag;
  const std::size_t gt = text.substr(0, span.end).find('>', lt + 1);
  if (gt == npos) return tag;

  if (text[lt + 1] == '/') {
    const std::size_t run_end = std::min(name_run_end(text, lt + 2), gt);
    tag.Tag_Name = "/" + std::string(text.substr(lt + 2, run_end - (lt + 2)));
    tag.Tag_Text = XML_Unescape(text.substr(span.from, lt - span.from));
    tag.Tag_Missing = false;
    position = static_cast<std::int64_t>(gt) + 2;
    return tag;
  }

  const std::size_t run_end = std::min(name_run_end(text, lt + 1), gt);
  if (run_end == lt + 1) return tag;  // "<?", "<!", "< " ...: no name
  tag.Tag_Name = std::string(text.substr(lt + 1, run_end - (lt + 1)));
  tag.Is_Empty_Element = text[gt - 1] == '/';
  // The character right after the name (normally the blank) is dropped, whole.
  const std::size_t attributes_start = std::min(run_end + character_length(text[run_end]), gt);
  const std::size_t attributes_end = tag.Is_Empty_Element ? gt - 1 : gt;
  if (attributes_start < attributes_end) {
    tag.Tag_Attributes =
        std::string(trim_blanks(text.substr(attributes_start, attributes_end - attributes_start)));
  }
  tag.Tag_Missing = false;
  position = static_cast<std::int64_t>(gt) + 2;
  return tag;
}

std::string XML_Read_Attribute(std::string_view attributes, std::string_view name) {
  if (name.empty()) return {};
  const std::size_t n = attributes.size();
  std::size_t i = 0;
  bool at_name_start = true;  // the text's start, or right after a blank or control character
  while (i < n) {
    const char c = attributes[i];
    if (is_blank_or_control(c)) {
      ++i;
      at_name_start = true;
      continue;
    }
    if (is_quote(c)) {  // a value with no name before it: pass it whole
      const std::size_t close = attributes.find(c, i + 1);
      if (close == npos) return {};
      i = close + 1;
      at_name_start = false;
      continue;
    }
    if (c == '=') {
      ++i;
      at_name_start = false;
      continue;
    }
    const std::size_t start = i;
    while (i < n && !is_blank_or_control(attributes[i]) && attributes[i] != '=' &&
           !is_quote(attributes[i])) {
      ++i;
    }
    const bool wanted = at_name_start && platform::text::compare_case_blind(
                                             attributes.substr(start, i - start), name) == 0;
    std::size_t k = i;
    while (k < n && is_blank_or_control(attributes[k])) ++k;
    if (k < n && attributes[k] == '=') {
      ++k;
      while (k < n && is_blank_or_control(attributes[k])) ++k;
    }
    at_name_start = false;
    if (k >= n || !is_quote(attributes[k])) continue;  // a name without a value
    const std::size_t close = attributes.find(attributes[k], k + 1);
    if (close == npos) return {};
    if (wanted) return XML_Unescape(attributes.substr(k + 1, close - k - 1));
    i = close + 1;
  }
  return {};
}

std::string XML_Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '&': out += "&amp;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string XML_Unescape(std::string_view text) {
  struct Entity {
    std::string_view name;
    char character;
  };
  static constexpr Entity kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    const Entity* found = nullptr;
    for (const Entity& entity : kEntities) {
      if (text.substr(i, entity.name.size()) == entity.name) {
        found = &entity;
        break;
      }
    }
    out += found ? found->character : '&';
    i += found ? found->name.size() : 1;  // go on after what was replaced
  }
  return out;
}

std::string XML_End_Tag_Name(std::string_view tag_name) {
  std::string_view name = trim_blanks(tag_name);
  if (!name.empty() && name.front() == '/') name.remove_prefix(1);
  return std::string(name);
}

}  // namespace korvo
