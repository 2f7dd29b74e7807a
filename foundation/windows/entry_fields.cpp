/*
 * Supports typing in entry fields: colours them, turns Enter into Tab, checks a number while it is
 * being typed, and converts finished text. The check judges the text as it would stand after the
 * key, and answers through its result, the box's look and, for a refused key, a key code set to 0.
 * The conversions work on any text and answer with an empty optional when it gives no usable
 * number. Nothing is remembered between calls.
 */
#include "foundation/windows/entry_fields.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/numbers.h"
#include "platform/core/text.h"
#include "platform/forms/controls.h"
#include "platform/forms/input.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

// The high bit marks a system colour, so these follow the user's colour scheme, unlike the plain
// red used for warnings.
constexpr platform::OLE_COLOR Window_Color = 0x80000005u;
constexpr platform::OLE_COLOR Button_Face_Color = 0x8000000Fu;
constexpr platform::OLE_COLOR Window_Text_Color = 0x80000008u;
constexpr platform::OLE_COLOR Warning_Color = 255;

// Sets both properties either way, so a call without a warning fully undoes an earlier one.
void Show_Look(platform::TextBox& box, bool warning) {
  box.set_ForeColor(warning ? Warning_Color : Window_Text_Color);
  box.set_FontBold(warning);
}

// The box's text after a printable key replaces its selection (or goes in at the caret).
std::string Text_After_Key(const platform::TextBox& box, int key_ascii) {
  const std::string text = box.Text();
  // Codes below 32 are control keys that insert no character, so the text is taken as it stands.
  if (key_ascii < 32) return text;
  // The selection is applied to whole code points, not UTF-8 bytes. In "1234" with start 1 and
  // length 2, the key "5" gives "154".
  const std::u32string chars = platform::text::to_u32(text);
  const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(box.SelStart()), chars.size());
  const std::size_t end =
      std::min<std::size_t>(start + static_cast<std::size_t>(box.SelLength()), chars.size());
  std::u32string after = chars.substr(0, start);
  after.push_back(static_cast<char32_t>(key_ascii));
  after += chars.substr(end);
  return platform::text::from_u32(after);
}

std::string_view Trim_Blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// A state other than 0 or 1 leaves the colour as it is.
void Set_Entry_Color(platform::Control& control, std::int32_t state) {
  if (state == 1) {
    control.set_BackColor(Window_Color);
  } else if (state == 0) {
    control.set_BackColor(Button_Face_Color);
  }
}

void Enter_To_Tab(int key_code, int /*shift*/) {
  if (key_code == platform::VK_RETURN) platform::SendKeys("{TAB}");
}

void Swallow_Enter(int& key_ascii) {
  if (key_ascii == 13) key_ascii = 0;
}

bool Parse_Numeric_Entry(platform::TextBox& box, int& key_ascii, std::int32_t mode,
                         float minimum, float maximum) {
  const std::string after = Text_After_Key(box, key_ascii);
  const std::string_view candidate = Trim_Blanks(after);
  if (candidate.empty()) {
    Show_Look(box, false);
    return true;
  }
  // Modes other than 1 accept any text and leave the look alone.
  if (mode != 1) return true;
  // A lone sign has to pass, or "-5" could never be typed.
  if (candidate == "-" || candidate == "+") {
    Show_Look(box, false);
    return true;
  }
  if (!Is_Signed_Integer(candidate)) {
    // The key is dropped, so the text does not change and the look need not either.
    key_ascii = 0;
    return false;
  }
  // A number beyond 32 bits is refused, never wrapped into range.
  std::string_view digits = candidate;
  // from_chars takes a leading minus but not a plus.
  if (digits.front() == '+') digits.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  const bool in_range = error == std::errc() && end == digits.data() + digits.size() &&
                        static_cast<double>(minimum) <= value &&
                        value <= static_cast<double>(maximum);
  // Out of range only warns and keeps the key, since more digits may follow: with minimum 10, the
  // "1" of "15" shows the warning until the "5" arrives.
  Show_Look(box, !in_range);
  return in_range;
}

std::optional<double> Entry_Number(const std::string& text) {
  try {
    const platform::rt::Variant v(text);
    if (!platform::rt::IsNumeric(v)) return std::nullopt;
    return platform::rt::CDbl(v);
  } catch (const platform::rt::RuntimeError&) {
    return std::nullopt;
  }
}

std::optional<std::int32_t> Entry_Whole_Number(const std::string& text) {
  const std::optional<double> n = Entry_Number(text);
  if (!n) return std::nullopt;
  // Halves go to the even number in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  const double rounded = std::nearbyint(*n);
  // Tested before the cast, which is undefined for a value that does not fit. The negated form
  // also turns away NaN, for which both comparisons are false.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(rounded);
}

}  // namespace korvo
