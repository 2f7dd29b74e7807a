// The literal scanners (numbers, strings, dates, names) and the values of the named
// constants. A literal that does not read is a compile error at the literal's start; the
// token is still delivered, so the reader goes on and the first error stays the one shown.
#include "formulas/zan_evaluate.h"

#include <cmath>
#include <string>

#include "platform/core/prompter.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_date.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;

namespace {

// Accepts ASCII digits only, so a digit of another script ends a number or a name.
bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

// Works in two passes: it first finds where the literal ends, then converts the whole slice,
// prefix included. Position counts from 1 and is left on the first character not taken, even when
// the conversion fails, so the reader can go on from there.
rt::Variant zanEvaluate::Scan_Number() {
  const std::int32_t start = Position;
  int radix = 10;
  bool fraction = false;
  if (Char_At(Position) == U'&') {
    ++Position;
    const char32_t u = Upper_Ascii(Char_At(Position));
    if (u == U'O') {
      radix = 8;
      ++Position;
    } else if (u == U'H') {
      radix = 16;
      ++Position;
    }
  }
  // A character that does not fit the radix ends the literal without an error here: "&O18" yields
  // "&O1" and leaves the 8 for the next token.
  while (Position <= Source_Length) {
    const char32_t c = Char_At(Position);
    const char32_t u = Upper_Ascii(c);
    // Every letter is taken after &H: letters beyond F make the conversion fail below.
    const bool take = radix == 16  ? (is_digit(c) || (u >= U'A' && u <= U'Z'))
                      : radix == 8 ? (c >= U'0' && c <= U'7')
                                   : is_digit(c);
    if (!take) break;
    ++Position;
  }
  if (radix == 10) {
    if (Char_At(Position) == U'.' && Position <= Source_Length) {
      // Only a decimal point sets this, not an exponent: "1.0E3" becomes a Double through Val,
      // while "1E3" goes through CLng and becomes a Long.
      fraction = true;
      ++Position;
      while (Position <= Source_Length && is_digit(Char_At(Position))) ++Position;
    }
    const char32_t e = Upper_Ascii(Char_At(Position));
    // D marks an exponent just as E does. The letter is taken even when no digits follow, so in
    // "2D" it belongs to the number and does not start a name.
    if (Position <= Source_Length && (e == U'E' || e == U'D')) {
      ++Position;
      if (Char_At(Position) == U'-' || Char_At(Position) == U'+') ++Position;
      while (Position <= Source_Length && is_digit(Char_At(Position))) ++Position;
    }
  }
  const std::string text = platform::text::from_u32(
      std::u32string_view(Source_Chars)
          .substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(Position - start)));
  if (fraction) {
    const double number = rt::Val(text);
    // This path is outside the try below, so a value beyond the range of a double, such as
    // 1.0E999, is recognised by its infinite result and replaced by 0.0.
    if (std::isfinite(number)) return rt::Variant(number);
    Record_Compile_Error(1, "Number too large", Token_Start);
    return rt::Variant(0.0);
  }
  try {
    return rt::Variant(rt::CLng(rt::Variant(text)));
  } catch (const rt::RuntimeError& e) {
    // Error 6 is the runtime's Overflow, raised for a whole number that does not fit a Long; other
    // failures, such as the G in "&HG1", count as invalid. Token_Start is passed because Position
    // is already past the literal.
    Record_Compile_Error(1, e.Number == 6 ? "Number too large" : "Invalid number", Token_Start);
    return rt::Variant(rt::Long{0});
  }
}

// Collects the text in runs between quotes. For "a""b" with its opening quote at 1, the run "a"
// ends at 3, the quote at 4 adds one quote, the run "b" ends at 6, and Position is left at 7. Only
// a quote or the end of the source stops a run, so a line break inside the quotes becomes part of
// the string.
std::string zanEvaluate::Scan_String() {
  std::u32string result;
  ++Position;  // past the opening quote
  for (;;) {
    const std::int32_t run_start = Position;
    while (Position <= Source_Length && Char_At(Position) != U'"') ++Position;
    if (Position > Source_Length) {
      Record_Compile_Error(1, ": missing string delimiter", Token_Start);
      // Position is now past the end of the source, so an unclosed string has used up everything
      // after it, and the text gathered so far is dropped.
      return {};
    }
    // Position counts from 1 and the string's offsets from 0, hence the 1 taken off. The run may
    // be empty, as in "".
    result.append(Source_Chars, static_cast<std::size_t>(run_start) - 1,
                  static_cast<std::size_t>(Position - run_start));
    ++Position;  // past the closing quote
    if (Position > Source_Length || Char_At(Position) != U'"') break;
    result.push_back(U'"');  // a doubled quote stands for one
    ++Position;
  }
  return platform::text::from_u32(result);
}

// Returns the name in the case it was written; the upper-case copy serves only the test. The first
// character gets no special check, so the caller must already know that a name starts here: on any
// other character the result is empty and Position does not move.
std::string zanEvaluate::Scan_Identifier() {
  const std::int32_t start = Position;
  while (Position <= Source_Length) {
    const char32_t u = Upper_Ascii(Char_At(Position));
    if (!((u >= U'A' && u <= U'Z') || is_digit(u) || u == U'_')) break;
    ++Position;
  }
  return platform::text::from_u32(
      std::u32string_view(Source_Chars)
          .substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(Position - start)));
}

rt::Variant zanEvaluate::Scan_Date() {
  const std::int32_t start = Position;
  ++Position;  // past the opening "#"
  while (Position <= Source_Length && Char_At(Position) != U'#') ++Position;
  if (Position > Source_Length) {
    Record_Compile_Error(1, ": missing date delimiter", Token_Start);
    return rt::Variant(rt::DateTime{0});
  }
  // Offset start, without the usual 1 taken off, already skips the opening "#". For "#1/2/2000#"
  // at 1 the closing mark is at 10, so 8 characters from offset 1 give "1/2/2000".
  const std::string text = platform::text::from_u32(
      std::u32string_view(Source_Chars)
          .substr(static_cast<std::size_t>(start), static_cast<std::size_t>(Position - start - 1)));
  ++Position;  // past the closing "#"
  try {
    return rt::Variant(rt::DateTime{rt::CDate(text)});
  } catch (const rt::RuntimeError&) {
    Record_Compile_Error(1, "Invalid date", Token_Start);
    return rt::Variant(rt::DateTime{0});
  }
}

// Finds the instruction and the operand for a named constant. The first switch handles constants
// that are not Long and returns at once; the second only picks a number, and the shared ending
// pushes it. An unknown code returns false with both outputs untouched, which Compile_Operand
// reports as "Compiler error", so a new constant token needs a case here.
bool Named_Constant_Push(std::uint32_t code, std::uint32_t& instruction, rt::Variant& value) {
  using rt::Long;
  switch (code) {
    case tc::Kw_TRUE:
      instruction = tc::Push_Boolean;
      value = rt::Variant(true);
      return true;
    case tc::Kw_FALSE:
      instruction = tc::Push_Boolean;
      value = rt::Variant(false);
      return true;
    case tc::Kw_PI:
      instruction = tc::Push_Double;
      value = rt::Variant(3.141592653589793);
      return true;
    case tc::Kw_VBCR:
      instruction = tc::String_Literal;
      value = rt::Variant("\r");
      return true;
    case tc::Kw_VBLF:
      instruction = tc::String_Literal;
      value = rt::Variant("\n");
      return true;
    case tc::Kw_VBCRLF:
      instruction = tc::String_Literal;
      value = rt::Variant("\r\n");
      return true;
    case tc::Kw_VBTAB:
      instruction = tc::String_Literal;
      value = rt::Variant("\t");
      return true;
    case tc::Kw_VBNULLCHAR:
      instruction = tc::String_Literal;
      // Built with an explicit length, since a plain "\0" literal would be read as an empty
      // string.
      value = rt::Variant(std::string(1, '\0'));
      return true;
    default: break;
  }
  Long number = 0;
  switch (code) {
    case tc::Kw_VBEMPTY: number = rt::vbEmpty; break;
    case tc::Kw_VBNULL: number = rt::vbNull; break;
    case tc::Kw_VBINTEGER: number = rt::vbInteger; break;
    case tc::Kw_VBLONG: number = rt::vbLong; break;
    case tc::Kw_VBSINGLE: number = rt::vbSingle; break;
    case tc::Kw_VBDOUBLE: number = rt::vbDouble; break;
    case tc::Kw_VBCURRENCY: number = rt::vbCurrency; break;
    case tc::Kw_VBDATE: number = rt::vbDate; break;
    case tc::Kw_VBSTRING: number = rt::vbString; break;
    case tc::Kw_VBOBJECT: number = rt::vbObject; break;
    case tc::Kw_VBERROR: number = rt::vbError; break;
    case tc::Kw_VBBOOLEAN: number = rt::vbBoolean; break;
    case tc::Kw_VBVARIANT: number = rt::vbVariant; break;
    case tc::Kw_VBDATAOBJECT: number = rt::vbDataObject; break;
    case tc::Kw_VBDECIMAL: number = rt::vbDecimal; break;
    case tc::Kw_VBBYTE: number = rt::vbByte; break;
    case tc::Kw_VBARRAY: number = rt::vbArray; break;
    // These two are the values that the runtime's string comparisons take as their compare
    // argument.
    case tc::Kw_VBBINARYCOMPARE: number = 0; break;
    case tc::Kw_VBTEXTCOMPARE: number = 1; break;
    case tc::Kw_VBUSESYSTEM: number = rt::vbUseSystem; break;
    // Weekdays count from Sunday as 1 to Saturday as 7, which leaves 0 for vbUseSystem.
    case tc::Kw_VBSUNDAY: number = rt::vbSunday; break;
    case tc::Kw_VBMONDAY: number = rt::vbMonday; break;
    case tc::Kw_VBTUESDAY: number = rt::vbTuesday; break;
    case tc::Kw_VBWEDNESDAY: number = rt::vbWednesday; break;
    case tc::Kw_VBTHURSDAY: number = rt::vbThursday; break;
    case tc::Kw_VBFRIDAY: number = rt::vbFriday; break;
    case tc::Kw_VBSATURDAY: number = rt::vbSaturday; break;
    case tc::Kw_VBFIRSTJAN1: number = rt::vbFirstJan1; break;
    case tc::Kw_VBFIRSTFOURDAYS: number = rt::vbFirstFourDays; break;
    case tc::Kw_VBFIRSTFULLWEEK: number = rt::vbFirstFullWeek; break;
    // The MsgBox values from here to the right-to-left reading flag are made to be added, one from
    // each group: vbYesNo + vbQuestion + vbDefaultButton2 is 4 + 32 + 256 = 292.
    case tc::Kw_VBOKONLY: number = platform::vbOKOnly; break;
    case tc::Kw_VBOKCANCEL: number = platform::vbOKCancel; break;
    case tc::Kw_VBABORTRETRYIGNORE: number = platform::vbAbortRetryIgnore; break;
    case tc::Kw_VBYESNOCANCEL: number = platform::vbYesNoCancel; break;
    case tc::Kw_VBYESNO: number = platform::vbYesNo; break;
    case tc::Kw_VBRETRYCANCEL: number = platform::vbRetryCancel; break;
    case tc::Kw_VBCRITICAL: number = platform::vbCritical; break;
    case tc::Kw_VBQUESTION: number = platform::vbQuestion; break;
    case tc::Kw_VBEXCLAMATION: number = platform::vbExclamation; break;
    case tc::Kw_VBINFORMATION: number = platform::vbInformation; break;
    case tc::Kw_VBDEFAULTBUTTON1: number = platform::vbDefaultButton1; break;
    case tc::Kw_VBDEFAULTBUTTON2: number = platform::vbDefaultButton2; break;
    case tc::Kw_VBDEFAULTBUTTON3: number = platform::vbDefaultButton3; break;
    // Default buttons go up in steps of 256 from 0, so the fourth is 3 * 256.
    case tc::Kw_VBDEFAULTBUTTON4: number = 768; break;
    case tc::Kw_VBAPPLICATIONMODAL: number = platform::vbApplicationModal; break;
    case tc::Kw_VBSYSTEMMODAL: number = platform::vbSystemModal; break;
    // This and the next three are single bits above the button, icon and modality groups, so
    // adding them changes none of those.
    case tc::Kw_VBMSGBOXHELPBUTTON: number = 16384; break;
    case tc::Kw_VBMSGBOXSETFOREGROUND: number = 65536; break;
    case tc::Kw_VBMSGBOXRIGHT: number = 524288; break;
    case tc::Kw_VBMSGBOXRTLREADING: number = 1048576; break;
    // These are the answers MsgBox returns, not flags: they run from 1 to 7 and have to be
    // compared for equality.
    case tc::Kw_VBOK: number = platform::vbOK; break;
    case tc::Kw_VBCANCEL: number = platform::vbCancel; break;
    case tc::Kw_VBABORT: number = platform::vbAbort; break;
    case tc::Kw_VBRETRY: number = platform::vbRetry; break;
    case tc::Kw_VBIGNORE: number = platform::vbIgnore; break;
    case tc::Kw_VBYES: number = platform::vbYes; break;
    case tc::Kw_VBNO: number = platform::vbNo; break;
    // File attributes.
    case tc::Kw_VBNORMAL: number = 0; break;
    // Attributes are bits and can be added: a read-only directory is 16 + 1 = 17.
    case tc::Kw_VBREADONLY: number = 1; break;
    case tc::Kw_VBHIDDEN: number = 2; break;
    case tc::Kw_VBSYSTEM: number = 4; break;
    case tc::Kw_VBVOLUME: number = 8; break;
    case tc::Kw_VBDIRECTORY: number = 16; break;
    // StrConv conversions.
    case tc::Kw_VBUPPERCASE: number = 1; break;
    case tc::Kw_VBLOWERCASE: number = 2; break;
    // The value 3 is also the sum of upper and lower case, so code that tests the case conversion
    // must look at both low bits together. The values from vbWide on are separate bits that can be
    // added to a case.
    case tc::Kw_VBPROPERCASE: number = 3; break;
    case tc::Kw_VBWIDE: number = 4; break;
    case tc::Kw_VBNARROW: number = 8; break;
    case tc::Kw_VBKATAKANA: number = 16; break;
    case tc::Kw_VBHIRAGANA: number = 32; break;
    case tc::Kw_VBUNICODE: number = 64; break;
    case tc::Kw_VBFROMUNICODE: number = 128; break;
    default: return false;
  }
  // Reached only when the second switch has set number, so the Long constants share one
  // instruction and differ only in the operand.
  instruction = tc::Push_Number;
  value = rt::Variant(number);
  return true;
}

}  // namespace korvo
