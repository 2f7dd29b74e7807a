/*
 * Turns dialog texts into checked numbers, and header and footer codes into combo box states and
 * back. Both checks parse with Number_Of and test the range before narrowing to float, and both
 * answer the first failure as a message. They differ in what a failure leaves behind:
 * Check_Margins writes nothing, whereas Check_Gamma_Series has already stored what it read.
 */
#include "print/page_settings.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/numbers.h"
#include "platform/runtime/rt_format.h"
#include "print/page_geometry.h"

namespace korvo {

namespace {

// Indexed together with the margin texts, so the order must match Margin_Texts.
constexpr std::array<std::string_view, 4> Margin_Names = {"Page Feed Offset", "Binding Margin",
                                                          "Additional Margin", "Picture Margin"};
constexpr float Lowest_Gamma = 0.25f;
constexpr float Highest_Gamma = 4.0f;

// The whole text as a finite number; blanks around it are allowed.
std::optional<double> Number_Of(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // std::from_chars does not accept a plus sign, so "+0.5" is read as "0.5".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  // The fixed format rules out exponents, and the end test rejects leftovers: "1.5x" and "0,25"
  // both stop early. The finite test is needed because from_chars also reads "inf" and "nan".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::fixed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Tested before each cast, since converting a double beyond the float range is undefined.
bool Holds_As_Single(double value) {
  return std::fabs(value) <= std::numeric_limits<float>::max();
}

std::string Bounds_Message(std::string_view which) {
  return "Gamma series " + std::string(which) + " gamma must be between " +
         platform::rt::Format(Lowest_Gamma, "0.00") + " and " +
         platform::rt::Format(Highest_Gamma, "0.00") + ".";
}

}  // namespace

std::optional<std::string> Check_Margins(const Margin_Texts& texts, std::array<float, 4>& values) {
  std::array<float, 4> read{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::optional<double> number;
    if (Is_Decimal_Number(texts[i])) number = Number_Of(texts[i]);
    if (!number || !Holds_As_Single(*number)) {
      return std::string(Margin_Names[i]) +
             " contains invalid characters,\rmust be given in decimal inches, 0.25 or 1, for "
             "example.";
    }
    read[i] = static_cast<float>(*number);
  }
  // Copied only once all four have passed, so one bad text leaves the caller's values untouched.
  values = read;
  return std::nullopt;
}

std::optional<std::string> Check_Gamma_Series(const std::string& count_text,
                                              const std::string& minimum_text,
                                              const std::string& maximum_text,
                                              Gamma_Series_Values& values) {
  const std::optional<double> count = Number_Of(count_text);
  // Ties go to the even number under the default rounding mode: 2.5 reads as 2, 3.5 as 4, and 0.5
  // as 0, which then fails the count test.
  const double rounded = count ? std::nearbyint(*count) : 0.0;
  const bool fits = rounded >= std::numeric_limits<std::int32_t>::min() &&
                    rounded <= std::numeric_limits<std::int32_t>::max();
  values.Count = fits ? Round_Even(rounded) : 0;
  const std::optional<double> minimum = Number_Of(minimum_text);
  const std::optional<double> maximum = Number_Of(maximum_text);
  // An unreadable gamma becomes 0, which lies below the lowest bound, so the bounds message covers
  // this case too.
  values.Minimum = minimum && Holds_As_Single(*minimum) ? static_cast<float>(*minimum) : 0;
  values.Maximum = maximum && Holds_As_Single(*maximum) ? static_cast<float>(*maximum) : 0;
  if (values.Count < 1) return "Gamma series count must be at least one.";
  if (values.Minimum < Lowest_Gamma || values.Minimum > Highest_Gamma) {
    return Bounds_Message("minimum");
  }
  if (values.Maximum < Lowest_Gamma || values.Maximum > Highest_Gamma) {
    return Bounds_Message("maximum");
  }
  if (values.Maximum < values.Minimum) {
    return "Gamma series maximum gamma must be greater than or equal to series minimum gamma.";
  }
  return std::nullopt;
}

Header_Footer_Box Header_Footer_Box_For(std::int32_t code, const std::string& text,
                                        bool footer) {
  Header_Footer_Box box;
  // Entry 0 is "None", the footer's fallback; a header keeps -1.
  if (footer) box.Selected = 0;
  if (code == 1) {
    box.Selected = -1;
    box.Typed = text;
    return box;
  }
  for (std::size_t i = 0; i < Header_Footer_Entries.size(); ++i) {
    // The box wants the index, not the code: code 4 is found at index 3.
    if (Header_Footer_Entries[i].Code == code) box.Selected = static_cast<std::int32_t>(i);
  }
  return box;
}

void Read_Header_Footer_Box(const Header_Footer_Box& box, std::int32_t& code, std::string& text) {
  // A selection outside the list counts as typed text, just like -1.
  if (box.Selected >= 0 && static_cast<std::size_t>(box.Selected) < Header_Footer_Entries.size()) {
    code = Header_Footer_Entries[static_cast<std::size_t>(box.Selected)].Code;
    text.clear();
    return;
  }
  code = 1;
  text = box.Typed;
}

}  // namespace korvo
