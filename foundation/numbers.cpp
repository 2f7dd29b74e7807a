/*
 * Checks typed text, converts it to numbers, takes colours apart and corrects file dates. The text
 * checks are plain scans that never raise, while the conversions rely on the runtime's own rules
 * and its RuntimeError. The one thing remembered between calls is the pivot year of the program's
 * date window, which the first date correction sets and later ones reuse.
 */
#include "foundation/numbers.h"

#include <cmath>
#include <exception>

#include "platform/core/clock.h"
#include "platform/core/colors.h"
#include "platform/core/prompter.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_date.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The colour a value stands for, as 0x00bbggrr; untranslatable values count as black.
std::int32_t translated(std::int32_t color) {
  platform::COLORREF out = 0;
  if (!platform::OleTranslateColor(static_cast<platform::OLE_COLOR>(color), nullptr, &out)) return 0;
  return static_cast<std::int32_t>(out);
}

}  // namespace

// The checks walk the text and stop at the first character that does not fit; the text
// passes when the walk reaches its end.
bool Is_All_Digits(std::string_view text) {
  // The loop would accept an empty text, so it is refused first.
  if (text.empty()) return false;
  for (const char c : text) {
    if (!is_digit(c)) return false;
  }
  return true;
}

bool Is_Signed_Integer(std::string_view text) {
  if (text.empty()) return false;
  // Only the first character may be a sign: "+12" passes, while "1+2" fails in the loop below.
  if (!is_digit(text[0]) && text[0] != '+' && text[0] != '-') return false;
  for (const char c : text.substr(1)) {
    if (!is_digit(c)) return false;
  }
  return true;
}

bool Is_Decimal_Number(std::string_view text) {
  if (text.empty()) return false;
  int signs = 0, digits = 0, dots = 0;
  for (const char c : text) {
    if (c == '+' || c == '-') {
      // Any earlier sign, digit or dot has raised a counter, so a sign is accepted only as the
      // first character: "-1.5" passes, "1-5" does not.
      if (signs != 0 || digits != 0 || dots != 0) return false;
      ++signs;
    } else if (c == '.') {
      if (dots != 0) return false;
      ++dots;
    } else if (is_digit(c)) {
      ++digits;
    } else {
      return false;
    }
  }
  return true;
}

bool Is_Percent_Number(std::string_view text) {
  if (text.empty()) return false;
  bool dot = false, percent = false;
  for (const char c : text) {
    if (c == '.') {
      if (dot) return false;
      dot = true;
    } else if (c == '%') {
      if (percent) return false;
      percent = true;
    } else if (!is_digit(c)) {
      return false;
    }
  }
  return true;
}

float Percent_Text_To_Fraction(std::string_view text, float limit) {
  const std::size_t percent = text.find('%');
  if (percent != std::string_view::npos) {
    // A percent sign overrules limit: "0.5%" gives 0.005 even with limit 1.
    return static_cast<float>(platform::rt::CDbl(platform::rt::Variant(text.substr(0, percent))) * 0.01);
  }
  const double v = platform::rt::CDbl(platform::rt::Variant(text));
  // The comparison is strict. With limit 1 the text "1" stays 1, a full hundred percent, while
  // "1.5" becomes 0.015.
  return static_cast<float>(v > limit ? v * 0.01 : v);
}

bool Read_Long_Text(std::string_view text, std::int32_t& value) {
  try {
    // The assignment happens only after the conversion has returned, which is why a failure leaves
    // value untouched.
    value = platform::rt::CLng(platform::rt::Variant(std::string(text)));
    return true;
  } catch (const platform::rt::RuntimeError&) {
    return false;
  }
}

bool Read_Single_Text(std::string_view text, float& value) {
  try {
    value = platform::rt::CSng(platform::rt::Variant(std::string(text)));
    return true;
  } catch (const platform::rt::RuntimeError&) {
    return false;
  }
}

std::uint8_t Red_Component(std::int32_t color) { return static_cast<std::uint8_t>(color & 255); }

std::uint8_t Green_Component(std::int32_t color) {
  // Division differs from a shift for negative values: -1 / 256 is 0, so the green part of -1 is 0
  // although its red part is 255.
  return static_cast<std::uint8_t>((color / 256) & 255);
}

std::uint8_t Blue_Component(std::int32_t color) {
  return static_cast<std::uint8_t>((color / 65536) & 255);
}

std::int32_t Average_Colors(std::int32_t color_a, std::int32_t color_b) {
  const std::int32_t a = translated(color_a);
  const std::int32_t b = translated(color_b);
  // Translation leaves no negative value here, so % and / pick out clean bytes. Red parts 255 and
  // 128 add up to 383 and give 191.
  const std::int32_t red = (a % 256 + b % 256) / 2;
  const std::int32_t green = ((a / 256) % 256 + (b / 256) % 256) / 2;
  const std::int32_t blue = ((a / 65536) % 256 + (b / 65536) % 256) / 2;
  return red + green * 256 + blue * 65536;
}

// A NaN fails the comparison and gives -1; negative zero gives 1.
std::int32_t Sign_Of(double value) { return value >= 0 ? 1 : -1; }

std::int32_t Is_Nonzero(std::int16_t value) { return value != 0 ? 1 : 0; }

bool Is_Numeric_Var_Type(std::int32_t type_code) { return type_code >= 2 && type_code <= 5; }

std::int32_t Safe_Ubound(const platform::rt::Variant& array, int dimension) {
  if (!array.is_array()) return -1;
  return Safe_Ubound(array.array(), dimension);
}

std::int32_t Safe_Ubound(const platform::rt::Array& array, int dimension) {
  // Testing storage and dimension first leaves the handler below only the errors the runtime
  // itself raises for the bound.
  if (!array.allocated() || dimension < 1 || dimension > array.dimensions()) return -1;
  try {
    return array.UBound(dimension);
  } catch (const platform::rt::RuntimeError&) {
    return -1;
  }
}

File_Date_Window& Program_File_Date_Window() {
  // One window for the whole run, used when Normalize_File_Date gets no window of its own; a
  // caller passing another one gets an independent pivot.
  static File_Date_Window window;
  return window;
}

double Normalize_File_Date(double date, bool date_only, File_Date_Window& window) {
  namespace rt = platform::rt;
  try {
    const double now = platform::current_clock().Now();
    // Only an unset pivot is computed, so a run that passes New Year keeps its window. A first
    // call in 2030 sets 1980.
    if (window.Pivot_Year == 0) window.Pivot_Year = rt::Year(now) - 50;
    while (window.Pivot_Year < 1930) window.Pivot_Year += 100;
    const std::int32_t pivot = window.Pivot_Year;

    // NaN and infinity have no year, so they leave before any calendar call.
    if (!std::isfinite(date)) return No_File_Date;
    // This must come before the century test, so that the current date is tested and trimmed like
    // any other.
    if (date == No_File_Date) date = now;
    const int year = rt::Year(date);
    if (year < pivot || year > pivot + 100) {
      // With pivot 1980, the year 2080 is kept, 2085 becomes the no-date value, and 1925 moves to
      // 2025.
      if (year - pivot > 100) {
        date = No_File_Date;
      } else {
        // Years start at 100, so this takes at most a few dozen steps.
        while (rt::Year(date) < pivot) date = rt::DateAdd("yyyy", 100, date);
      }
    }
    // The no-date value is a midnight, so dropping the time of day leaves it recognisable.
    if (date_only) date = rt::DateValue(date);
    return date;
  } catch (const std::exception&) {
    return No_File_Date;
  }
}

std::string Version_Text(int major, int minor, int revision) {
  return std::to_string(major) + "." + platform::rt::Format(minor, "00") + "." +
         platform::rt::Format(revision, "0000");
}

std::string Return_Version_Text() {
  return Version_Text(Version_Major, Version_Minor, Version_Revision);
}

std::string Version_Letter_Text(int major, int minor) {
  // Minor 12 splits into 1 and 2, so major 3 with minor 12 gives "3.1b".
  return std::to_string(major) + "." + platform::rt::Format(minor / 10, "0") +
         static_cast<char>(96 + minor % 10);
}

std::string Return_Version_Letter_Text() { return Version_Letter_Text(Version_Major, Version_Minor); }

void Feature_Not_Implemented() {
  platform::MsgBox("Feature Not Implemented", platform::vbOKOnly + platform::vbExclamation);
}

}  // namespace korvo
