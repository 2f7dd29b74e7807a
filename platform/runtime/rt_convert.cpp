/*
 * Converts Variants between the runtime's types, rounds numbers at decimal places, and turns
 * numbers into text and back. Texts are first scanned into a digit string with a power of ten, and
 * only then turned into a Double, Single or Currency, so each target is rounded from the original
 * digits. The typed conversions visit the Variant's alternatives and share the range-checked
 * helpers at the top. Failures are raised as numbered runtime errors: 13 for an unsuitable type or
 * text, 6 for overflow, 94 for Null and 5 for a negative digit count.
 */
#include "platform/runtime/rt_convert.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "platform/runtime/rt_date.h"
#include "platform/runtime/rt_error.h"

namespace platform::rt {

namespace {

// ---- Decimal numbers as digit strings -------------------------------------------------

// A decimal number gathered from text: value = digits x 10^exponent (digits without
// leading zeros; empty for zero).
struct DecimalText {
  bool negative = false;
  // The scanners append digits as they meet them, so leading zeros can be present until
  // decimal_value or currency_from_decimal strips them.
  std::string digits;
  std::int64_t exponent = 0;
};

enum class Reading { kOk, kOverflow };

// Exponents are read with saturation at this size, far beyond any double, so a text of
// a million exponent digits neither overflows nor takes long.
constexpr std::int64_t kExponentCap = 100000000;

void append_exponent_digit(std::int64_t& exponent, char c) {
  // Once the cap is reached further digits are dropped, so the result stays below 10^9 and later
  // sums with digit counts cannot overflow.
  if (exponent < kExponentCap) exponent = exponent * 10 + (c - '0');
}

// Turns gathered digits into a double or float with correct rounding (std::from_chars
// reads the C form whatever the locale).
template <class T>
Reading decimal_value(DecimalText d, T& out) {
  // Covers both an empty digit string and one made up of zeros; the exponent then does not matter.
  std::size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    out = 0;
    return Reading::kOk;
  }
  d.digits.erase(0, first);
  std::size_t last = d.digits.find_last_not_of('0');
  // Trailing zeros move into the exponent: "1200" with exponent 0 becomes "12" with exponent 2.
  d.exponent += static_cast<std::int64_t>(d.digits.size() - 1 - last);
  d.digits.erase(last + 1);
  // The value lies in [10^(magnitude-1), 10^magnitude).
  const std::int64_t magnitude = static_cast<std::int64_t>(d.digits.size()) + d.exponent;
  constexpr int max10 = std::numeric_limits<T>::max_exponent10;
  // For a Double this is -324. Anything of smaller magnitude lies below 10^-325, under half the
  // smallest subnormal, and so reads as zero.
  constexpr int min10 = std::numeric_limits<T>::min_exponent10 - std::numeric_limits<T>::digits10 - 2;
  // A Double's largest value, about 1.8E308, has magnitude 309, so that magnitude still goes to
  // from_chars for the exact decision; 1E309 has magnitude 310 and is refused here.
  if (magnitude > max10 + 1) return Reading::kOverflow;
  if (magnitude < min10) {
    out = 0;
    return Reading::kOk;
  }
  std::string text = d.negative ? "-" : "";
  text += d.digits;
  text += 'e';
  text += std::to_string(d.exponent);
  T value{};
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // from_chars reports the same error for values too large and too small, so the magnitude tells
    // the two apart.
    if (magnitude > 0) return Reading::kOverflow;
    value = 0;
  }
  out = value == 0 ? T{0} : value;  // never -0
  return Reading::kOk;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ---- Number texts read by the typed conversions --------------------------------------

struct NumberText {
  // Starting as not numeric lets the scanner return early at any mismatch without setting
  // anything.
  enum Status { kOk, kNotNumeric } status = kNotNumeric;
  bool radix = false;        // &H or &O whole number
  std::uint64_t bits = 0;    // its value (up to 32 bits; more is an overflow)
  bool radix_overflow = false;
  DecimalText decimal;
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Scans once from left to right with the index i and accepts the text only if i reaches the end.
// Range is not judged here beyond the 32-bit radix flag; the callers decide which overflow error
// applies.
NumberText read_number_text(std::string_view s) {
  NumberText result;
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto skip_blanks = [&] {
    while (i < n && is_blank(s[i])) ++i;
  };
  skip_blanks();

  if (i + 1 < n && s[i] == '&' && (s[i + 1] == 'H' || s[i + 1] == 'h' || s[i + 1] == 'O' || s[i + 1] == 'o')) {
    const unsigned base = (s[i + 1] == 'H' || s[i + 1] == 'h') ? 16 : 8;
    i += 2;
    std::size_t count = 0;
    for (; i < n; ++i, ++count) {
      const int d = hex_digit(s[i]);
      if (d < 0 || static_cast<unsigned>(d) >= base) break;
      result.bits = result.bits * base + static_cast<unsigned>(d);
      // The scan goes on after an overflow so that a bad character later still makes the text
      // non-numeric (13) instead of an overflow (6). Masking keeps the accumulator from outgrowing
      // its 64 bits.
      if (result.bits > 0xFFFFFFFFu) {
        result.radix_overflow = true;
        result.bits &= 0xFFFFFFFFu;
      }
    }
    skip_blanks();
    // Rejects a bare "&H" and any text left behind the digits, such as "&H1G".
    if (count == 0 || i != n) return result;
    result.radix = true;
    result.status = NumberText::kOk;
    return result;
  }

  bool paren = false;
  bool sign = false;
  if (i < n && s[i] == '(') {
    paren = true;
    ++i;
    skip_blanks();
  }
  auto read_sign = [&] {
    // Called both before and after the currency sign, so "-$5" and "$-5" both read, while the flag
    // refuses a second sign. Inside parentheses no sign is accepted: "(-5)" is not numeric.
    if (!sign && !paren && i < n && (s[i] == '+' || s[i] == '-')) {
      sign = true;
      result.decimal.negative = s[i] == '-';
      ++i;
    }
  };
  read_sign();
  if (i < n && s[i] == '$') {
    ++i;
    read_sign();
  }

  std::size_t mantissa_digits = 0;
  std::int64_t fraction_digits = 0;
  for (; i < n; ++i) {
    if (is_digit(s[i])) {
      result.decimal.digits += s[i];
      ++mantissa_digits;
    } else if (s[i] == ',' && mantissa_digits > 0) {
      // Thousands separators are taken loosely anywhere after the first digit.
    } else {
      break;
    }
  }
  // Fraction digits join the same digit string and are only counted. Both ".5" and "5." pass; a
  // lone "." has no digits and fails below.
  if (i < n && s[i] == '.') {
    ++i;
    for (; i < n && is_digit(s[i]); ++i) {
      result.decimal.digits += s[i];
      ++mantissa_digits;
      ++fraction_digits;
    }
  }
  if (mantissa_digits == 0) return result;

  if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) exponent_negative = s[i++] == '-';
    std::int64_t exponent = 0;
    std::size_t exponent_digits = 0;
    for (; i < n && is_digit(s[i]); ++i, ++exponent_digits) append_exponent_digit(exponent, s[i]);
    // "1E" is rejected here, whereas Val ignores the unfinished exponent and returns 1.
    if (exponent_digits == 0) return result;
    result.decimal.exponent = exponent_negative ? -exponent : exponent;
  }
  // "1.25E3" gathers the digits 125 with two fraction digits, so the exponent becomes 3 - 2 = 1
  // and the value 125 x 10^1.
  result.decimal.exponent -= fraction_digits;

  skip_blanks();
  // Parentheses mark a negative amount: "(5)" reads as -5. The closing one is required.
  if (paren) {
    if (i >= n || s[i] != ')') return result;
    ++i;
    skip_blanks();
    result.decimal.negative = true;
  }
  if (i != n) return result;
  result.status = NumberText::kOk;
  return result;
}

// Whole numbers written in &H / &O up to 32 bits read as a two's complement Long.
std::int32_t radix_long(const NumberText& t) {
  if (t.radix_overflow) throw RuntimeError(6);
  // Reinterpreting the 32 bits makes &HFFFFFFFF read as -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(t.bits));
}

template <class T>
T text_to_floating(const std::string& s) {
  const NumberText t = read_number_text(s);
  if (t.status != NumberText::kOk) throw RuntimeError(13);
  // Radix texts have 32-bit meaning here, so "&HFFFF" gives 65535, while CInt wraps the same text
  // to -1.
  if (t.radix) return static_cast<T>(radix_long(t));
  T value{};
  if (decimal_value(t.decimal, value) == Reading::kOverflow) throw RuntimeError(6);
  return value;
}

// ---- Whole-number rounding ------------------------------------------------------------

double round_half_even(double x) {
  if (!std::isfinite(x)) return x;
  // Flooring makes rest non-negative for both signs, so one test is enough. 2.5 has the even floor
  // 2 and stays 2; -2.5 has the odd floor -3 and moves up to -2.
  double f = std::floor(x);
  const double rest = x - f;  // exact
  if (rest > 0.5 || (rest == 0.5 && std::fmod(f, 2.0) != 0)) f += 1;
  return f;
}

template <class T>
T whole_from_double(double x) {
  const double r = round_half_even(x);
  // Rounding precedes the range test: for an Integer 32767.4 passes, but 32767.5 rounds to 32768
  // and raises 6. The negated condition also catches NaN, whose comparisons are false, before the
  // cast.
  if (!(r >= static_cast<double>(std::numeric_limits<T>::min()) &&
        r <= static_cast<double>(std::numeric_limits<T>::max()))) {
    throw RuntimeError(6);
  }
  return static_cast<T>(r);
}

std::int64_t currency_whole(Currency c) {
  // Half to even on the scaled value.
  const std::int64_t q = c.scaled / Currency::kScale;
  // The remainder carries the sign of the amount, so negative amounts need their own test: -3.5
  // gives q = -3 and r = -5000, and the odd q moves to -4.
  const std::int64_t r = c.scaled % Currency::kScale;
  const std::int64_t half = Currency::kScale / 2;
  if (r > half || (r == half && (q % 2) != 0)) return q + 1;
  if (r < -half || (r == -half && (q % 2) != 0)) return q - 1;
  return q;
}

template <class T>
T whole_from_integer(std::int64_t v) {
  if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) throw RuntimeError(6);
  return static_cast<T>(v);
}

// The conversion to a whole-number type T. Texts in &H / &O of at most `wrap_bits`
// significant bits wrap into T's two's complement (16 bits for an Integer).
template <class T>
T to_whole(const Variant& v, int wrap_bits) {
  struct Visitor {
    int wrap_bits;
    T operator()(Empty) const { return 0; }
    T operator()(Null) const { throw RuntimeError(94); }
    T operator()(Integer x) const { return whole_from_integer<T>(x); }
    T operator()(Long x) const { return whole_from_integer<T>(x); }
    T operator()(Single x) const { return whole_from_double<T>(x); }
    T operator()(double x) const { return whole_from_double<T>(x); }
    T operator()(Currency x) const { return whole_from_integer<T>(currency_whole(x)); }
    T operator()(DateTime x) const { return whole_from_double<T>(x.serial); }
    // True is -1 and goes through the range check too, so converting it to a Byte raises 6.
    T operator()(bool x) const { return whole_from_integer<T>(x ? -1 : 0); }
    T operator()(Byte x) const { return whole_from_integer<T>(x); }
    T operator()(const ArrayBox&) const { throw RuntimeError(13); }
    T operator()(const std::string& s) const {
      const NumberText t = read_number_text(s);
      if (t.status != NumberText::kOk) throw RuntimeError(13);
      if (t.radix) {
        // With 16 wrap bits "&HFFFF" becomes -1. "&H10000" is too wide for this branch, keeps its
        // value 65536 and raises 6 for an Integer.
        if (wrap_bits == 16 && !t.radix_overflow && t.bits <= 0xFFFF) {
          return whole_from_integer<T>(static_cast<std::int16_t>(static_cast<std::uint16_t>(t.bits)));
        }
        return whole_from_integer<T>(radix_long(t));
      }
      double d = 0;
      if (decimal_value(t.decimal, d) == Reading::kOverflow) throw RuntimeError(6);
      // Decimal texts round like Doubles, so "2.5" gives 2.
      return whole_from_double<T>(d);
    }
  };
  return std::visit(Visitor{wrap_bits}, v.value());
}

// ---- Currency -------------------------------------------------------------------------

Currency currency_from_double(double x) {
  if (!std::isfinite(x)) throw RuntimeError(6);
  // Round settles ties on the 15-digit decimal text, so 1.00005 becomes 1.0000. The outer rounding
  // then removes the binary error left by multiplying by the scale.
  const double scaled = round_half_even(Round(x, 4) * Currency::kScale);
  constexpr double two63 = 9223372036854775808.0;
  // The upper bound is exclusive because 2^63 is exact as a Double while the largest 64-bit
  // integer is not; the cast would overflow at 2^63 itself. The lower bound is a valid value.
  if (!(scaled >= -two63 && scaled < two63)) throw RuntimeError(6);
  return Currency{static_cast<std::int64_t>(scaled)};
}

// Texts convert exactly from their digits, so every Currency value has a text that reads
// back to it (a Double has only 15-16 digits for the 19 of a Currency).
Currency currency_from_decimal(DecimalText d) {
  std::size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) return Currency{};
  d.digits.erase(0, first);
  // For "12.34567" the digits are 1234567 with exponent -5, so shift is -1 and whole_digits is 6.
  // The loop gathers 123456, the leftover 7 rounds it up to 123457, and the result is 12.3457.
  const std::int64_t shift = d.exponent + 4;  // scaled = digits x 10^shift
  const std::int64_t whole_digits = static_cast<std::int64_t>(d.digits.size()) + shift;
  // The largest scaled value has 19 digits. Besides rejecting larger numbers, this bounds the loop
  // below, however big the exponent is.
  if (whole_digits > 19) throw RuntimeError(6);
  unsigned __int128 scaled = 0;
  for (std::int64_t i = 0; i < whole_digits; ++i) {
    // A positive shift asks for more digits than the text has; the missing ones are zeros.
    const char c = i < static_cast<std::int64_t>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
    scaled = scaled * 10 + static_cast<unsigned>(c - '0');
  }
  // A negative whole_digits means the value is below a tenth of the smallest unit, so scaled stays
  // 0. At exactly 0 every digit is leftover: "0.00006" rounds up to 0.0001, and the tie "0.00005"
  // goes to the even 0.
  if (whole_digits >= 0 && whole_digits < static_cast<std::int64_t>(d.digits.size())) {
    const std::string_view rest = std::string_view(d.digits).substr(static_cast<std::size_t>(whole_digits));
    const bool exact_half = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string_view::npos;
    if (rest[0] > '5' || (rest[0] == '5' && (!exact_half || scaled % 2 != 0))) ++scaled;
  }
  // The negative range reaches one unit further, to -2^63.
  const unsigned __int128 limit = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) + (d.negative ? 1 : 0);
  if (scaled > limit) throw RuntimeError(6);
  // Negating as unsigned also works for a magnitude of 2^63, which has no positive signed form.
  if (d.negative) return Currency{static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(scaled))};
  return Currency{static_cast<std::int64_t>(scaled)};
}

Currency currency_from_integer(std::int64_t v) {
  std::int64_t scaled = 0;
  if (__builtin_mul_overflow(v, Currency::kScale, &scaled)) throw RuntimeError(6);
  return Currency{scaled};
}

// ---- Rounding at decimal digits -------------------------------------------------------

// Rounds x to `digits` decimals, half to even, from its text of `precision` significant
// digits. Returns the digits kept and the power of ten of the last one, or nothing when
// x is already exact at that many decimals.
struct Rounded {
  bool negative = false;
  std::string digits;  // empty for zero
  std::int64_t exponent = 0;
};

// Rounding works on the decimal text because many decimal ties are not exact in binary. 2.675 is
// stored slightly below the tie, but its 15-digit text is 2.67500000000000; keeping "267" leaves
// an exact half after an odd 7, so two decimals give 2.68.
template <class T>
std::optional<Rounded> round_text(T x, int digits, int precision) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, precision - 1);
  std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  Rounded r;
  if (text.front() == '-') {
    r.negative = true;
    text.remove_prefix(1);
  }
  const std::size_t e = text.find('e');
  std::string all;
  for (char c : text.substr(0, e)) {
    if (c != '.') all += c;
  }
  int exp10 = 0;
  std::string_view exp_text = text.substr(e + 1);
  if (exp_text.front() == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exp10);
  // The last digit of the text stands at 10^(exp10 - precision + 1).
  if (-static_cast<std::int64_t>(digits) <= exp10 - precision + 1) return std::nullopt;
  // Counts the digits that stay, up to the requested decimal place. The early return above
  // guarantees that it is less than the length of the digit string.
  const std::int64_t keep = std::int64_t{exp10} + 1 + digits;
  // Here the value is below a tenth of the last kept place, so it rounds to zero without looking
  // at the digits.
  if (keep < 0) {
    r.exponent = -digits;
    return r;
  }
  std::string kept = all.substr(0, static_cast<std::size_t>(keep));
  const std::string rest = all.substr(static_cast<std::size_t>(keep));
  bool up = false;
  if (!rest.empty() && rest[0] >= '5') {
    const bool exact_half = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
    // With no kept digits the last one counts as an even 0, so 0.5 rounded to no decimals gives 0
    // while 0.6 gives 1.
    const int last = kept.empty() ? 0 : kept.back() - '0';
    up = !exact_half || (last % 2) != 0;
  }
  if (up) {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    // The carry ran through every kept digit, or there were none: 9.96 to one decimal keeps "99",
    // turns it into "00" and then "100", which with exponent -1 is 10.
    if (i == 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[i - 1];
    }
  }
  if (kept.find_first_not_of('0') == std::string::npos) kept.clear();
  r.digits = kept;
  r.exponent = -digits;
  return r;
}

template <class T>
T round_floating(T x, int digits, int precision) {
  if (digits < 0) throw RuntimeError(5);
  if (x == 0 || !std::isfinite(x)) return x;
  const std::optional<Rounded> r = round_text(x, digits, precision);
  // Returning x itself keeps its exact bits, where a trip through the 15- or 7-digit text could
  // change them.
  if (!r) return x;
  if (r->digits.empty()) return 0;
  T value{};
  // The reading result can be ignored: a number that still has digits to drop here is smaller than
  // 10^precision, far from overflow.
  decimal_value(DecimalText{r->negative, r->digits, r->exponent}, value);
  return value;
}

// ---- Number texts ----------------------------------------------------------------------

// With `shortest`, as many digits as read back the same value; precision then only decides
// where the exponent form begins.
template <class T>
std::string floating_text(T x, int precision, bool shortest = false) {
  // Zero is handled first, so -0 also prints "0" and the digit string below has at least one
  // nonzero digit.
  if (x == 0) return "0";
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
  char buf[64];
  const auto res = shortest ? std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific)
                            : std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific,
                                            precision - 1);
  std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  std::string out;
  if (text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  const std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  // The text is padded to the requested precision, so 0.5 arrives as 5 followed by zeros; dropping
  // them leaves the significant digits.
  digits.erase(digits.find_last_not_of('0') + 1);
  int exp10 = 0;
  std::string_view exp_text = text.substr(e + 1);
  if (exp_text.front() == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exp10);

  // With precision 15, an exponent of 14 is still written out and 1E15 becomes "1E+15". On the
  // small side 0.0001 stays plain and 0.00001 becomes "1E-05".
  if (exp10 < -4 || exp10 >= precision) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += exp10 < 0 ? "E-" : "E+";
    const int a = exp10 < 0 ? -exp10 : exp10;
    if (a < 10) out += '0';
    out += std::to_string(a);
  } else if (exp10 < 0) {
    out += "0.";
    // 0.0025 has exponent -3, so two zeros go between the point and the digits 25.
    out.append(static_cast<std::size_t>(-exp10 - 1), '0');
    out += digits;
  } else {
    const std::size_t whole = static_cast<std::size_t>(exp10) + 1;
    if (digits.size() <= whole) {
      out += digits;
      // 1200 has the digits 12 and needs four places before the point, so two zeros are added.
      out.append(whole - digits.size(), '0');
    } else {
      out.append(digits, 0, whole);
      out += '.';
      out.append(digits, whole);
    }
  }
  return out;
}

// Values beyond this round to infinity as a float.
const double kSingleOverflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);

Single single_from_double(double x) {
  if (std::isnan(x)) return std::numeric_limits<Single>::quiet_NaN();
  // The limit is halfway between the largest Single and 2^128, and a tie there rounds to infinity,
  // so the limit itself is refused as well.
  if (std::fabs(x) >= kSingleOverflow) throw RuntimeError(6);
  return static_cast<Single>(x);
}

}  // namespace

// ---- Conversions ------------------------------------------------------------------------

Integer CInt(const Variant& v) { return to_whole<Integer>(v, 16); }
// Passing 32 turns off the 16-bit wrap, so "&HFFFF" is 65535 here.
Long CLng(const Variant& v) { return to_whole<Long>(v, 32); }
Byte CByte(const Variant& v) { return to_whole<Byte>(v, 32); }

double CDbl(const Variant& v) {
  struct Visitor {
    double operator()(Empty) const { return 0; }
    double operator()(Null) const { throw RuntimeError(94); }
    double operator()(Integer x) const { return x; }
    double operator()(Long x) const { return x; }
    double operator()(Single x) const { return x; }
    double operator()(double x) const { return x; }
    double operator()(Currency x) const { return x.to_double(); }
    double operator()(DateTime x) const { return x.serial; }
    double operator()(bool x) const { return x ? -1 : 0; }
    double operator()(Byte x) const { return x; }
    double operator()(const ArrayBox&) const { throw RuntimeError(13); }
    double operator()(const std::string& s) const { return text_to_floating<double>(s); }
  };
  return std::visit(Visitor{}, v.value());
}

Single CSng(const Variant& v) {
  // Text is read straight into a Single; going through a Double would round twice. A Single
  // returns unchanged on the next line, so an infinity passes there, whereas single_from_double
  // would raise 6.
  if (const auto* s = v.get_if<std::string>()) return text_to_floating<Single>(*s);
  if (const auto* f = v.get_if<Single>()) return *f;
  return single_from_double(CDbl(v));
}

Currency CCur(const Variant& v) {
  struct Visitor {
    Currency operator()(Empty) const { return {}; }
    Currency operator()(Null) const { throw RuntimeError(94); }
    Currency operator()(Integer x) const { return currency_from_integer(x); }
    Currency operator()(Long x) const { return currency_from_integer(x); }
    Currency operator()(Single x) const { return currency_from_double(x); }
    Currency operator()(double x) const { return currency_from_double(x); }
    Currency operator()(Currency x) const { return x; }
    Currency operator()(DateTime x) const { return currency_from_double(x.serial); }
    Currency operator()(bool x) const { return currency_from_integer(x ? -1 : 0); }
    Currency operator()(Byte x) const { return currency_from_integer(x); }
    Currency operator()(const ArrayBox&) const { throw RuntimeError(13); }
    Currency operator()(const std::string& s) const {
      const NumberText t = read_number_text(s);
      if (t.status != NumberText::kOk) throw RuntimeError(13);
      if (t.radix) return currency_from_integer(radix_long(t));
      // Skipping the Double keeps all 19 digits that a Currency can hold.
      return currency_from_decimal(t.decimal);
    }
  };
  return std::visit(Visitor{}, v.value());
}

bool CBool(const Variant& v) {
  struct Visitor {
    bool operator()(Empty) const { return false; }
    bool operator()(Null) const { throw RuntimeError(94); }
    bool operator()(Integer x) const { return x != 0; }
    bool operator()(Long x) const { return x != 0; }
    bool operator()(Single x) const { return x != 0; }
    bool operator()(double x) const { return x != 0; }
    bool operator()(Currency x) const { return x.scaled != 0; }
    bool operator()(DateTime x) const { return x.serial != 0; }
    bool operator()(bool x) const { return x; }
    bool operator()(Byte x) const { return x != 0; }
    bool operator()(const ArrayBox&) const { throw RuntimeError(13); }
    bool operator()(const std::string& s) const {
      std::string_view t = s;
      while (!t.empty() && is_blank(t.front())) t.remove_prefix(1);
      while (!t.empty() && is_blank(t.back())) t.remove_suffix(1);
      // Only the first argument is folded, so the second has to be given in lower case.
      auto equal_ascii_blind = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
          char c = a[i];
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
          if (c != b[i]) return false;
        }
        return true;
      };
      if (equal_ascii_blind(t, "true")) return true;
      if (equal_ascii_blind(t, "false")) return false;
      // The untrimmed text can be passed because the reader skips outer blanks itself.
      const NumberText n = read_number_text(s);
      if (n.status != NumberText::kOk) throw RuntimeError(13);
      if (n.radix) return n.bits != 0;
      double d = 0;
      // Too large for a Double still means nonzero, so this is True and not an overflow error.
      if (decimal_value(n.decimal, d) == Reading::kOverflow) return true;
      return d != 0;
    }
  };
  return std::visit(Visitor{}, v.value());
}

std::string CStr(const Variant& v) {
  struct Visitor {
    std::string operator()(Empty) const { return {}; }
    std::string operator()(Null) const { throw RuntimeError(94); }
    std::string operator()(Integer x) const { return std::to_string(x); }
    std::string operator()(Long x) const { return std::to_string(x); }
    std::string operator()(Single x) const { return number_text(x); }
    std::string operator()(double x) const { return number_text(x); }
    std::string operator()(Currency x) const { return number_text(x); }
    std::string operator()(DateTime x) const { return General_Date_Text(x.serial); }
    std::string operator()(bool x) const { return x ? "True" : "False"; }
    std::string operator()(Byte x) const { return std::to_string(x); }
    std::string operator()(const ArrayBox&) const { throw RuntimeError(13); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, v.value());
}

bool IsNumeric(const Variant& v) {
  // Tests the form only: "1E999" counts as numeric although CDbl raises 6 for it.
  if (const auto* s = v.get_if<std::string>()) return read_number_text(*s).status == NumberText::kOk;
  if (v.is_empty()) return true;
  if (v.is_null() || v.is_array() || v.get_if<DateTime>()) return false;
  return true;
}

// ---- Round ------------------------------------------------------------------------------

double Round(double x, int digits) { return round_floating(x, digits, 15); }
// A Single rounds from 7 digits where a Double uses 15. The Single nearest 0.35 lies just below
// it, but its 7-digit text is an exact tie after an odd 3, so one decimal gives 0.4.
Single Round(Single x, int digits) { return round_floating(x, digits, 7); }

Variant Round(const Variant& v, int digits) {
  // Checked before the visit, so a negative count raises 5 even for Null or an Integer, which
  // would ignore it.
  if (digits < 0) throw RuntimeError(5);
  struct Visitor {
    int digits;
    Variant operator()(Empty) const { return Integer{0}; }
    Variant operator()(Null) const { return Null{}; }
    Variant operator()(Integer x) const { return x; }
    Variant operator()(Long x) const { return x; }
    Variant operator()(Single x) const { return Round(x, digits); }
    Variant operator()(double x) const { return Round(x, digits); }
    Variant operator()(Currency x) const {
      if (digits >= 4) return x;
      std::int64_t unit = 1;
      // The unit is 10^(4 - digits) in scaled steps. For 2.345 to two decimals it is 100, so 23450
      // splits into q = 234 and r = 50: a tie on an even q, giving 2.34.
      for (int i = digits; i < 4; ++i) unit *= 10;
      const std::int64_t q = x.scaled / unit;
      const std::int64_t r = x.scaled % unit;
      std::int64_t rounded = q;
      if (r * 2 > unit || (r * 2 == unit && q % 2 != 0)) rounded = q + 1;
      if (r * 2 < -unit || (r * 2 == -unit && q % 2 != 0)) rounded = q - 1;
      std::int64_t scaled = 0;
      // Rounding away from zero near either end of the Currency range can leave it, hence the
      // check.
      if (__builtin_mul_overflow(rounded, unit, &scaled)) throw RuntimeError(6);
      return Currency{scaled};
    }
    Variant operator()(DateTime x) const { return DateTime{Round(x.serial, digits)}; }
    Variant operator()(bool x) const { return x; }
    Variant operator()(Byte x) const { return x; }
    Variant operator()(const ArrayBox&) const { throw RuntimeError(13); }
    Variant operator()(const std::string& s) const { return Round(CDbl(s), digits); }
  };
  return std::visit(Visitor{digits}, v.value());
}

// ---- Val and the strict reading -----------------------------------------------------------

double Val(std::string_view text) {
  // Blanks, tabs and line feeds do not count anywhere, so read from a copy without them.
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  }
  // With the blanks gone, "1 2 3 abc" is read as "123abc" and gives 123.
  const std::size_t n = s.size();
  std::size_t i = 0;

  if (n >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    const unsigned base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
    std::uint32_t bits = 0;  // wraps modulo 2^32 like the runtime's Long
    std::size_t count = 0;
    for (i = 2; i < n; ++i, ++count) {
      const int d = hex_digit(s[i]);
      // The first character that is not a digit of the base ends the number; whatever follows is
      // ignored instead of making the text invalid.
      if (d < 0 || static_cast<unsigned>(d) >= base) break;
      bits = bits * base + static_cast<unsigned>(d);
    }
    if (count == 0) return 0;
    // Up to 16 bits the number is an Integer, so &HFFFF is -1; wider ones are a Long.
    if (bits <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    return static_cast<std::int32_t>(bits);
  }

  DecimalText d;
  if (i < n && (s[i] == '+' || s[i] == '-')) d.negative = s[i++] == '-';
  std::size_t mantissa_digits = 0;
  std::int64_t fraction_digits = 0;
  for (; i < n && is_digit(s[i]); ++i, ++mantissa_digits) d.digits += s[i];
  if (i < n && s[i] == '.') {
    for (++i; i < n && is_digit(s[i]); ++i, ++mantissa_digits, ++fraction_digits) d.digits += s[i];
  }
  if (mantissa_digits == 0) return 0;
  if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    // Looks ahead with a separate index, so an E or D without digits after it leaves the exponent
    // at 0: "12 east" gives 12.
    std::size_t j = i + 1;
    bool negative = false;
    if (j < n && (s[j] == '+' || s[j] == '-')) negative = s[j++] == '-';
    std::int64_t exponent = 0;
    std::size_t digits = 0;
    for (; j < n && is_digit(s[j]); ++j, ++digits) append_exponent_digit(exponent, s[j]);
    if (digits > 0) d.exponent = negative ? -exponent : exponent;
  }
  d.exponent -= fraction_digits;
  double value = 0;
  // Overflow returns an infinity with the text's sign, where CDbl raises 6.
  if (decimal_value(d, value) == Reading::kOverflow) {
    return d.negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  return value;
}

// Reads a plain decimal number that must fill the whole text. Blanks, currency signs, separators,
// parentheses, radix prefixes and the D exponent are refused, and failure is an empty result
// instead of an error.
std::optional<double> parse_decimal(std::string_view s) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  DecimalText d;
  if (i < n && (s[i] == '+' || s[i] == '-')) d.negative = s[i++] == '-';
  std::size_t mantissa_digits = 0;
  std::int64_t fraction_digits = 0;
  for (; i < n && is_digit(s[i]); ++i, ++mantissa_digits) d.digits += s[i];
  if (i < n && s[i] == '.') {
    for (++i; i < n && is_digit(s[i]); ++i, ++mantissa_digits, ++fraction_digits) d.digits += s[i];
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::int64_t exponent = 0;
    std::size_t digits = 0;
    for (; i < n && is_digit(s[i]); ++i, ++digits) append_exponent_digit(exponent, s[i]);
    if (digits == 0) return std::nullopt;
    d.exponent = negative ? -exponent : exponent;
  }
  if (i != n) return std::nullopt;
  d.exponent -= fraction_digits;
  double value = 0;
  // A number too large for a Double counts as unreadable, while one too small comes back as 0.
  if (decimal_value(d, value) == Reading::kOverflow) return std::nullopt;
  return value;
}

// ---- Number texts ------------------------------------------------------------------------

std::string number_text(double x) { return floating_text(x, 15); }
std::string number_text(Single x) { return floating_text(x, 7); }
// Uses as many digits as are needed to read the same Single back; the 7 only sets where the
// exponent form begins.
std::string round_trip_text(Single x) { return floating_text(x, 7, true); }

std::string number_text(Currency x) {
  const bool negative = x.scaled < 0;
  // Negating as unsigned gives the right magnitude even for the lowest value, -2^63.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(x.scaled)
                                           : static_cast<std::uint64_t>(x.scaled);
  std::string out = negative ? "-" : "";
  out += std::to_string(magnitude / Currency::kScale);
  std::string fraction = std::to_string(magnitude % Currency::kScale);
  // Restores the leading zeros lost in the number's text: scaled 10050 leaves the fraction 50,
  // which becomes "0050", is trimmed to "005" and gives "1.005".
  fraction.insert(0, 4 - fraction.size(), '0');
  // When the fraction is all zeros the search finds nothing, and adding one to npos wraps to 0, so
  // the whole string is erased and no point is written.
  fraction.erase(fraction.find_last_not_of('0') + 1);
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

}  // namespace platform::rt
