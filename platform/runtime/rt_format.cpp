/*
 * Writes numbers, dates, texts, booleans, Null and Empty as text under a format string. Numbers,
 * dates and booleans go through format_value, which replaces a named format by its user format or
 * answers it directly, splits the string at semicolons and picks a section by the value's sign. A
 * section is lexed into units, classified by the raw characters in it, and handed to the number,
 * date or text renderer. Strings and Empty first try the text renderer and otherwise become a
 * number or date; Null only ever yields literals. The calls share nothing but the constant table
 * of named formats.
 */
#include "platform/runtime/rt_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unicode/uchar.h>

#include "platform/core/text.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_variant.h"

namespace platform::rt {
namespace {

using i64 = std::int64_t;

// Folds ASCII letters only, so other bytes pass through unchanged and the process locale has no
// influence on which tokens are recognised.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

bool equal_blind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// ---- Lexing: sections, literals and raw characters ----

// One unit of a format section: a raw character, which may be a token, or literal text
// from a "\" escape or a quoted string.
struct Unit {
  bool literal;
  // Meaningful only when literal is false; literal units hold 0 here, which matches no token.
  char c;            // the raw character
  std::string text;  // the literal text
};

// Quotes and backslashes are resolved here, so later steps need only test the literal flag to know
// that a character cannot be a token.
std::vector<Unit> lex(std::string_view section) {
  std::vector<Unit> units;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '\\') {
      // Takes the next character along with the backslash; a backslash that ends the section has
      // nothing to escape and yields no unit.
      if (i + 1 < section.size()) units.push_back({true, 0, std::string(1, section[++i])});
    } else if (c == '"') {
      const std::size_t close = section.find('"', i + 1);
      const std::size_t end = close == std::string_view::npos ? section.size() : close;
      units.push_back({true, 0, std::string(section.substr(i + 1, end - i - 1))});
      // Leaves i on the closing quote, which the loop then steps over. Without a closing quote the
      // rest of the section is literal and the loop ends.
      i = end;
    } else {
      units.push_back({false, c, {}});
    }
  }
  return units;
}

// Splits at the semicolons that are neither escaped nor quoted.
std::vector<std::string_view> split_sections(std::string_view format) {
  // The result has at least one section, even for an empty format, so callers may read sections[0]
  // unchecked. The views point into the format, which must outlive them. Quote and backslash rules
  // must match those of lex: a backslash inside quotes is an ordinary character in both.
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quoted) {
      quoted = c != '"';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '\\') {
      // Steps over the escaped character, so "\;" does not end the section and an escaped quote
      // does not open a string.
      ++i;
    } else if (c == ';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

// ---- Section kinds ----

enum class Kind { Number, Date, Text, Plain };

// The letters "a" and "t" are left out because they count only as part of an AM/PM token or
// "ttttt", which have tests of their own.
bool is_date_letter(char c) {
  switch (lower(c)) {
    case 'd': case 'w': case 'm': case 'q': case 'y': case 'h': case 'n': case 's': case 'c':
      return true;
    default:
      return false;
  }
}

// Does the raw text at units[i] start an AM/PM token? Returns its length (0 if not).
std::size_t ampm_length(const std::vector<Unit>& units, std::size_t i) {
  // The bounds test lets the patterns below look ahead past the end, and the literal test makes a
  // quoted or escaped letter break the token.
  auto raw_at = [&](std::size_t k, char want) {
    return k < units.size() && !units[k].literal && lower(units[k].c) == want;
  };
  if (!raw_at(i, 'a')) return 0;
  // Each form has its own length, 5 for "am/pm", 4 for "ampm" and 3 for "a/p", and
  // format_date_section tells the forms apart by that number alone.
  if (raw_at(i + 1, 'm') && raw_at(i + 2, '/') && raw_at(i + 3, 'p') && raw_at(i + 4, 'm')) return 5;
  if (raw_at(i + 1, 'm') && raw_at(i + 2, 'p') && raw_at(i + 3, 'm')) return 4;
  if (raw_at(i + 1, '/') && raw_at(i + 2, 'p')) return 3;
  return 0;
}

bool is_ttttt(const std::vector<Unit>& units, std::size_t i) {
  for (std::size_t k = 0; k < 5; ++k) {
    if (i + k >= units.size() || units[i + k].literal || lower(units[i + k].c) != 't') return false;
  }
  return true;
}

// Text placeholders win over digits, digits over date tokens: in "0 days" the letters are
// literal, and a text format may hold any letters.
Kind classify(const std::vector<Unit>& units) {
  bool text = false, digits = false, date = false, text_flags = false;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (u.literal) continue;
    if (u.c == '@' || u.c == '&') text = true;
    if (u.c == '<' || u.c == '>' || u.c == '!') text_flags = true;
    if (u.c == '0' || u.c == '#') digits = true;
    if (is_date_letter(u.c) || ampm_length(units, i) > 0 || is_ttttt(units, i)) date = true;
  }
  if (text) return Kind::Text;
  if (digits) return Kind::Number;
  if (date) return Kind::Date;
  // The flags decide only when nothing stronger is present: ">" alone is a text section, while
  // ">0" is a number section in which ">" is a literal.
  if (text_flags) return Kind::Text;
  return Kind::Plain;
}

// Literal characters only: a section without placeholders, or a Null section.
std::string literal_text(const std::vector<Unit>& units) {
  std::string out;
  for (const Unit& u : units) {
    if (u.literal) {
      out += u.text;
    } else if (u.c != '0' && u.c != '#' && u.c != '@' && u.c != '&') {
      out += u.c;
    }
  }
  return out;
}

// ---- Decimal digits ----

// A non-negative value as 0.DIGITS x 10^point. Zero has no digits.
struct DecimalDigits {
  // No trailing zeros are kept. 1234.5 is "12345" with point 4, and 0.05 is "5" with point -1.
  std::string digits;
  i64 point = 0;
};

// The value written with `significant` digits, the text the rounding starts from.
DecimalDigits to_decimal(double value, int significant) {
  // Later rounding works on these decimal digits and not on the binary value. 1.005 is stored
  // slightly below itself, but at 15 digits it reads "1005" with point 1, so two decimal places
  // give 1.01.
  DecimalDigits d;
  value = std::fabs(value);
  if (value == 0) return d;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, value);
  const char* e = buf;
  while (*e && *e != 'e') ++e;
  // Picking out digits alone skips the decimal separator, whichever character the C locale uses
  // for it.
  for (const char* p = buf; p < e; ++p) {
    if (*p >= '0' && *p <= '9') d.digits += *p;
  }
  // The printed form has one digit before its separator and DecimalDigits has none, hence the + 1:
  // 1234.5 prints with exponent 3 and gets point 4.
  d.point = std::strtol(e + 1, nullptr, 10) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
  return d;
}

// Keeps the first `keep` digits, rounding half away from zero at the last one kept.
void round_digits(DecimalDigits& d, i64 keep) {
  // keep counts from the first stored digit, not from the decimal point. Empty digits return here
  // for a keep of 0 or more, so the test of digits[0] below has a digit to read.
  if (keep >= static_cast<i64>(d.digits.size())) return;
  // A negative keep means the first digit lies more than one place below the last place shown, so
  // the value becomes zero: 0.05 without decimals has keep -1. At keep 0 the first digit decides,
  // and 0.6 goes on to round up to 1.
  if (keep < 0 || (keep == 0 && d.digits[0] < '5')) {
    d = {};
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    // Carries leftwards through the nines. If it runs off the front, a new leading 1 moves the
    // point: 9.99 to one decimal is "999" with keep 2, becomes "100" with point 2, and is trimmed
    // to "1", which is 10.
    i64 i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

// The digit at position k after the decimal point's place (0 is the first digit).
char digit_at(const DecimalDigits& d, i64 k) {
  // Positions outside the stored digits read as zero on both sides. For 0.05 (point -1) the first
  // decimal is position -1, a "0", and the second is position 0, the "5".
  return k >= 0 && k < static_cast<i64>(d.digits.size()) ? d.digits[static_cast<std::size_t>(k)] : '0';
}

// The integer digits of a decimal, without leading zeros ("" for less than 1).
std::string integer_digits(const DecimalDigits& d) {
  std::string s;
  if (d.digits.empty()) return s;
  // Runs up to the point and not to the end of the digits, so 1200, stored as "12" with point 4,
  // gets its zeros back. A point of 0 or less gives no digits.
  for (i64 k = 0; k < d.point; ++k) s += digit_at(d, k);
  return s;
}

// ---- Number sections ----

enum class Item { Literal, Zero, Hash, Point, Comma, Percent, Exponent };

struct NumberToken {
  Item item;
  std::string text;  // Literal text; for Exponent the "E" or "e"
  bool plus = false;  // Exponent: E+ shows the sign of a positive exponent
};

struct NumberFormat {
  // After parse_number the integer list holds no Comma items, since each has become grouping,
  // scaling or a literal. With has_exponent set, the exponent list starts with its Exponent item.
  std::vector<NumberToken> integer, fraction, exponent;
  bool has_point = false, has_exponent = false, grouping = false;
  // Each percent sign multiplies the value by 100 and each scaling comma divides it by 1000.
  int percents = 0;
  i64 scale_commas = 0;
  bool any_digit = false;
};

// One pass sorts the units into three lists, and part only moves forward. A second "." or a comma
// after the point therefore falls through to the literals. The commas of the integer part are
// settled afterwards, because their meaning depends on placeholders to their right.
NumberFormat parse_number(const std::vector<Unit>& units) {
  NumberFormat f;
  int part = 0;  // 0 integer, 1 fraction, 2 exponent
  auto target = [&]() -> std::vector<NumberToken>& {
    return part == 0 ? f.integer : part == 1 ? f.fraction : f.exponent;
  };
  auto literal = [&](std::string text) {
    auto& t = target();
    if (!t.empty() && t.back().item == Item::Literal) {
      t.back().text += text;
    } else {
      t.push_back({Item::Literal, std::move(text)});
    }
  };
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (u.literal) {
      literal(u.text);
      continue;
    }
    const char c = u.c;
    if (c == '0' || c == '#') {
      target().push_back({c == '0' ? Item::Zero : Item::Hash, {}});
      f.any_digit = true;
    } else if (c == '.' && part == 0) {
      f.has_point = true;
      part = 1;
    } else if (c == ',' && part == 0) {
      target().push_back({Item::Comma, {}});
    } else if (c == '%') {
      ++f.percents;
      // The sign is also kept as an item, so it is shown at its own place in the format besides
      // scaling the value.
      target().push_back({Item::Percent, {}});
    } else if ((c == 'E' || c == 'e') && part < 2 && i + 1 < units.size() && !units[i + 1].literal &&
               (units[i + 1].c == '+' || units[i + 1].c == '-')) {
      // An "E" counts only with a sign right after it and only once; any other "E" is a literal.
      // The sign goes into the item, so it is skipped below.
      part = 2;
      f.has_exponent = true;
      f.exponent.push_back({Item::Exponent, std::string(1, c), units[i + 1].c == '+'});
      ++i;
    } else {
      literal(std::string(1, c));
    }
  }
  // A comma between integer placeholders groups thousands; commas after the last one divide
  // by 1000 each; a comma before any placeholder is literal.
  std::size_t first_digit = f.integer.size(), last_digit = 0;
  for (std::size_t i = 0; i < f.integer.size(); ++i) {
    if (f.integer[i].item == Item::Zero || f.integer[i].item == Item::Hash) {
      first_digit = std::min(first_digit, i);
      last_digit = i;
    }
  }
  std::vector<NumberToken> integer;
  for (std::size_t i = 0; i < f.integer.size(); ++i) {
    if (f.integer[i].item != Item::Comma) {
      integer.push_back(f.integer[i]);
      continue;
    }
    // In "#,##0," the first comma groups and the last one scales, so 1234567 shows as "1,235".
    // Without any placeholder first_digit is still the list's size, before is false and every
    // comma is a literal.
    const bool before = first_digit < i;
    const bool after = last_digit > i;
    if (before && after) {
      f.grouping = true;
    } else if (before) {
      ++f.scale_commas;
    } else {
      integer.push_back({Item::Literal, ","});
    }
  }
  f.integer = std::move(integer);
  return f;
}

int count(const std::vector<NumberToken>& tokens, Item item) {
  return static_cast<int>(std::count_if(tokens.begin(), tokens.end(),
                                        [&](const NumberToken& t) { return t.item == item; }));
}

// Fills the digit placeholders from the right; digits beyond them go before the first one,
// or at the end when there is none. '0' shows a zero where no digit is left, '#' nothing.
std::string fill_from_right(const std::vector<NumberToken>& tokens, const std::string& digits,
                            bool grouping) {
  // Builds the text in chunks from right to left, then puts them in reading order. With "0-0" and
  // the digits "1234", the right placeholder takes 4, and the left one takes 3 and the leftover 12
  // before it: "123-4".
  const int placeholders = count(tokens, Item::Zero) + count(tokens, Item::Hash);
  // Each chunk is either digits or literal text; grouping counts digits only.
  struct Chunk {
    bool digits;
    std::string text;
  };
  i64 next = static_cast<i64>(digits.size()) - 1;  // the digit the rightmost placeholder takes
  int seen = 0;
  std::vector<Chunk> reversed;
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    if (it->item == Item::Zero || it->item == Item::Hash) {
      ++seen;
      std::string shown;
      if (next >= 0) {
        shown = digits[static_cast<std::size_t>(next--)];
      } else if (it->item == Item::Zero) {
        shown = "0";
      }
      // This is the leftmost placeholder, the last chance to place the digits still left; without
      // it 1234 under "0" would show only "4".
      if (seen == placeholders && next >= 0) {
        shown = digits.substr(0, static_cast<std::size_t>(next + 1)) + shown;
        next = -1;
      }
      reversed.push_back({true, shown});
    } else if (it->item == Item::Literal) {
      reversed.push_back({false, it->text});
    } else if (it->item == Item::Percent) {
      reversed.push_back({false, "%"});
    }
  }
  std::vector<Chunk> chunks(reversed.rbegin(), reversed.rend());
  // With no integer placeholder the digits follow the literals, so "$.00" shows 12.5 as "$12.50".
  if (placeholders == 0 && !digits.empty()) chunks.push_back({true, digits});

  // The total must be known before writing, because groups are counted from the right. It includes
  // padding zeros: "0,000" shows 5 as "0,005".
  std::size_t total = 0;
  for (const Chunk& p : chunks) {
    if (p.digits) total += p.text.size();
  }
  std::string out;
  std::size_t emitted = 0;
  for (const Chunk& p : chunks) {
    if (!p.digits) {
      out += p.text;
      continue;
    }
    for (char d : p.text) {
      // A comma goes before a digit when a multiple of three digits remains; the test of emitted
      // keeps one from leading a number of six digits.
      if (grouping && emitted > 0 && (total - emitted) % 3 == 0) out += ',';
      out += d;
      ++emitted;
    }
  }
  return out;
}

// Fills the fraction placeholders from the left; a '#' shows its digit only up to the last
// non-zero digit or the last '0' placeholder.
std::string fill_fraction(const std::vector<NumberToken>& tokens, const std::string& digits) {
  // digits must hold one character for each placeholder, as format_number_section prepares it.
  // Under "0.0##" 1.5 brings "500" and shows ".5", while 1.205 brings "205" and keeps its inner
  // zero because a non-zero digit follows.
  int last_shown = -1;
  int index = 0;
  for (const NumberToken& t : tokens) {
    if (t.item != Item::Zero && t.item != Item::Hash) continue;
    if (t.item == Item::Zero || digits[static_cast<std::size_t>(index)] != '0') last_shown = index;
    ++index;
  }
  std::string out;
  index = 0;
  for (const NumberToken& t : tokens) {
    if (t.item == Item::Zero || t.item == Item::Hash) {
      if (index <= last_shown) out += digits[static_cast<std::size_t>(index)];
      ++index;
    } else if (t.item == Item::Literal) {
      out += t.text;
    } else if (t.item == Item::Percent) {
      out += '%';
    }
  }
  return out;
}

// Formats |value| with one number section; `minus` puts a "-" in front.
std::string format_number_section(double value, const std::vector<Unit>& units, bool is_single,
                                  bool minus) {
  const NumberFormat f = parse_number(units);
  const std::string sign = minus ? "-" : "";
  if (!f.any_digit) return sign + literal_text(units);

  // A Single has about 7 reliable digits. Writing 0.1 held as a Single with 15 would bring up the
  // noise behind them.
  DecimalDigits d = to_decimal(value, is_single ? 7 : 15);
  // Scaling moves the decimal point and so adds no binary error: 0.256 under "0%" goes from point
  // 0 to 2 and rounds to "26%". Zero has no digits and keeps point 0.
  if (!d.digits.empty()) d.point += 2 * static_cast<i64>(f.percents) - 3 * f.scale_commas;

  const int fraction_places = count(f.fraction, Item::Zero) + count(f.fraction, Item::Hash);
  std::string integer, fraction, exponent_text;
  if (f.has_exponent) {
    const bool integer_placeholders = count(f.integer, Item::Zero) + count(f.integer, Item::Hash) > 0;
    // The zeros before the point set how many integer digits the mantissa has, with at least one
    // if there is any placeholder there.
    const int integer_places = integer_placeholders ? std::max(1, count(f.integer, Item::Zero)) : 0;
    // Rounding must come before the exponent is taken, because a carry raises it. Under "0.00E+00"
    // 9.999 rounds to "1" with point 2, which gives exponent 1 and "1.00E+01", not a mantissa of
    // 10.
    round_digits(d, std::max(1, integer_places + fraction_places));
    i64 exponent = 0;
    if (!d.digits.empty()) {
      exponent = d.point - integer_places;
      d.point = integer_places;
    }
    integer = integer_digits(d);
    for (int k = 0; k < fraction_places; ++k) fraction += digit_at(d, d.point + k);

    std::string exp_digits = exponent == 0 ? "" : std::to_string(std::llabs(exponent));
    std::vector<NumberToken> exp_tokens(f.exponent.begin() + 1, f.exponent.end());
    // A zero exponent is passed as no digits, and "0" placeholders fill it in. When there are only
    // "#" placeholders or none, this line supplies the single zero that would otherwise be
    // missing.
    if (count(exp_tokens, Item::Zero) == 0 && exp_digits.empty()) exp_digits = "0";
    const NumberToken& e = f.exponent.front();
    exponent_text = e.text + (exponent < 0 ? "-" : e.plus ? "+" : "") +
                    fill_from_right(exp_tokens, exp_digits, false);
  } else {
    // The digits kept are those before the point plus the decimals shown. A value below 0.1 has a
    // negative point, so keep can be 0 or negative: 0.004 under "0.00" has keep 0 and becomes
    // zero.
    round_digits(d, d.point + fraction_places);
    integer = integer_digits(d);
    for (int k = 0; k < fraction_places; ++k) fraction += digit_at(d, d.point + k);
  }

  std::string out = sign + fill_from_right(f.integer, integer, f.grouping);
  // The point is shown even when no decimal follows it, so "0.#" shows 2 as "2.".
  if (f.has_point) out += '.';
  out += fill_fraction(f.fraction, fraction);
  out += exponent_text;
  return out;
}

// ---- Date sections ----

std::string pad2(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string year4(int y) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", y);
  return buf;
}

// Copies the letter case of the format's AM/PM token onto the text shown.
std::string cased(std::string_view text, std::string_view pattern) {
  // Case is matched position by position, so under "Am/Pm" eight in the morning reads "Am". The
  // arithmetic holds for letters only, which is all the callers pass.
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const bool upper = i < pattern.size() && is_upper(pattern[i]);
    out[i] = upper ? static_cast<char>(lower(out[i]) - 'a' + 'A') : lower(out[i]);
  }
  return out;
}

std::string short_date(const DateParts& p) {
  return std::to_string(p.month) + "/" + std::to_string(p.day) + "/" + year4(p.year);
}

std::string long_date(double serial, const DateParts& p) {
  return WeekdayName(Weekday(serial)) + ", " + MonthName(p.month) + " " + pad2(p.day) + ", " +
         year4(p.year);
}

std::string long_time(const DateParts& p) {
  // Hours 0 and 12 both show as 12, and hour 13 as 1.
  const int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
  return std::to_string(h12) + ":" + pad2(p.minute) + ":" + pad2(p.second) +
         (p.hour < 12 ? " AM" : " PM");
}

std::string format_date_section(double serial, const std::vector<Unit>& units, int firstdayofweek,
                                int firstweekofyear) {
  // Raises 6 for a serial outside the valid range before any output is built.
  const DateParts p = Date_To_Parts(serial);
  // Any AM/PM token switches the hours of the section to 12-hour form.
  bool twelve = false;
  // The whole section is searched first, because the hour usually stands before the AM/PM token
  // that changes it.
  for (std::size_t i = 0; i < units.size(); ++i) twelve = twelve || ampm_length(units, i) > 0;
  const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;

  std::string out;
  // Literals and separators leave this set, so the "mm" in "h:mm" is still the minute. Any date
  // token other than an hour clears it, and a second "m" is then the month again.
  bool after_hour = false;  // the last date token was h or hh: m is the minute
  for (std::size_t i = 0; i < units.size();) {
    const Unit& u = units[i];
    if (u.literal) {
      out += u.text;
      ++i;
      continue;
    }
    // Must come before the single-letter tokens, or the "m" in "am/pm" would be read as a month.
    if (const std::size_t n = ampm_length(units, i)) {
      std::string pattern;
      for (std::size_t k = 0; k < n; ++k) pattern += units[i + k].c;
      const bool am = p.hour < 12;
      // The offsets are those of "am" and "pm" within the five characters. The four-letter form
      // below ignores the format's case and shows capitals.
      if (n == 5) out += am ? cased("am", pattern.substr(0, 2)) : cased("pm", pattern.substr(3, 2));
      if (n == 4) out += am ? "AM" : "PM";
      if (n == 3) out += am ? cased("a", pattern.substr(0, 1)) : cased("p", pattern.substr(2, 1));
      i += n;
      after_hour = false;
      continue;
    }
    if (is_ttttt(units, i)) {
      out += long_time(p);
      i += 5;
      after_hour = false;
      continue;
    }
    const char c = lower(u.c);
    if (!is_date_letter(c)) {
      out += u.c;  // "/" and ":" are the en-US separators themselves
      ++i;
      continue;
    }
    // The longest token is six letters long; a longer run is read as several tokens.
    std::size_t run = 0;
    while (run < 6 && i + run < units.size() && !units[i + run].literal && lower(units[i + run].c) == c) {
      ++run;
    }
    // The number of units the token uses up, which may be less than run. The rest is read on the
    // next round: "mmmmm" in March gives "March" and then "3".
    std::size_t take = 1;
    switch (c) {
      case 'd': {
        take = std::min<std::size_t>(run, 6);
        switch (take) {
          case 1: out += std::to_string(p.day); break;
          case 2: out += pad2(p.day); break;
          // Weekday and WeekdayName both count from Sunday by default, so the name is right
          // whatever firstdayofweek the caller gave.
          case 3: out += WeekdayName(Weekday(serial), true); break;
          case 4: out += WeekdayName(Weekday(serial)); break;
          case 5: out += short_date(p); break;
          default: out += long_date(serial, p); break;
        }
        after_hour = false;
        break;
      }
      case 'w':
        take = std::min<std::size_t>(run, 2);
        out += std::to_string(take == 1 ? Weekday(serial, firstdayofweek)
                                        : DatePart("ww", serial, firstdayofweek, firstweekofyear));
        after_hour = false;
        break;
      case 'm':
        take = std::min<std::size_t>(run, 4);
        // Only "m" and "mm" can be minutes; "mmm" and "mmmm" name the month even right after an
        // hour.
        if (after_hour && take <= 2) {
          out += take == 1 ? std::to_string(p.minute) : pad2(p.minute);
        } else {
          switch (take) {
            case 1: out += std::to_string(p.month); break;
            case 2: out += pad2(p.month); break;
            case 3: out += MonthName(p.month, true); break;
            default: out += MonthName(p.month); break;
          }
        }
        after_hour = false;
        break;
      case 'q':
        // Integer division puts months 1 to 3 in quarter 1; May gives 4 / 3 + 1 = 2.
        out += std::to_string((p.month - 1) / 3 + 1);
        after_hour = false;
        break;
      case 'y':
        // There is no three-letter token: "yyy" is read as the two-digit year followed by the day
        // of the year.
        take = run >= 4 ? 4 : run >= 2 ? 2 : 1;
        if (take == 4) out += year4(p.year);
        if (take == 2) out += pad2(p.year % 100);
        if (take == 1) out += std::to_string(DatePart("y", serial));
        after_hour = false;
        break;
      case 'h': {
        take = std::min<std::size_t>(run, 2);
        const int h = twelve ? hour12 : p.hour;
        out += take == 1 ? std::to_string(h) : pad2(h);
        after_hour = true;
        break;
      }
      case 'n':
        take = std::min<std::size_t>(run, 2);
        out += take == 1 ? std::to_string(p.minute) : pad2(p.minute);
        after_hour = false;
        break;
      case 's':
        take = std::min<std::size_t>(run, 2);
        out += take == 1 ? std::to_string(p.second) : pad2(p.second);
        after_hour = false;
        break;
      case 'c':
        out += General_Date_Text(serial);
        after_hour = false;
        break;
    }
    i += take;
  }
  return out;
}

// ---- Text sections ----

std::string format_text_section(std::string_view text, const std::vector<Unit>& units) {
  bool to_lower = false, to_upper = false, from_left = false;
  int placeholders = 0;
  for (const Unit& u : units) {
    if (u.literal) continue;
    // The two case flags cancel each other, so the last one in the section wins and applies to the
    // whole text.
    if (u.c == '<') to_lower = true, to_upper = false;
    if (u.c == '>') to_upper = true, to_lower = false;
    if (u.c == '!') from_left = true;
    if (u.c == '@' || u.c == '&') ++placeholders;
  }
  // Works on code points, so a placeholder takes one character and not one byte. The case mapping
  // below turns one code point into one, which keeps the count.
  std::u32string chars = text::to_u32(text);
  if (to_lower || to_upper) {
    for (char32_t& ch : chars) {
      ch = static_cast<char32_t>(to_upper ? u_toupper(static_cast<UChar32>(ch))
                                          : u_tolower(static_cast<UChar32>(ch)));
    }
  }
  const std::size_t n = chars.size();
  const std::size_t slots = static_cast<std::size_t>(placeholders);
  // The characters each placeholder takes: from the right unless "!" asks for the left.
  // Characters beyond the placeholders are kept: before the first one, or after the last.
  const std::size_t extra = n > slots ? n - slots : 0;
  // At most one of extra and missing is above zero. With "abcd", "@-@" gives "abc-d" and "!@-@"
  // gives "a-bcd".
  const std::size_t offset = from_left ? 0 : extra;  // index of the first placeholder's char
  const std::size_t missing = n < slots ? slots - n : 0;

  std::u32string out;
  std::size_t slot = 0;
  for (const Unit& u : units) {
    if (u.literal) {
      out += text::to_u32(u.text);
      continue;
    }
    if (u.c == '<' || u.c == '>' || u.c == '!') continue;
    if (u.c != '@' && u.c != '&') {
      out += static_cast<char32_t>(static_cast<unsigned char>(u.c));
      continue;
    }
    if (slot == 0 && !from_left) out += chars.substr(0, extra);
    // From the right, the first `missing` placeholders have no character; from the left,
    // the last `missing` ones.
    const bool empty = from_left ? slot >= slots - missing : slot < missing;
    if (empty) {
      // "@" holds its place with a space and "&" shows nothing: "ab" under "@@@@" gets two spaces
      // in front, and under "&&&&" stays "ab".
      if (u.c == '@') out += U' ';
    } else {
      // From the right, slot is at least missing here, so the unsigned subtraction cannot wrap.
      out += chars[from_left ? slot : offset + slot - missing];
    }
    ++slot;
    if (slot == slots && from_left) out += chars.substr(std::min(n, slots));
  }
  // Without placeholders the whole text comes first and the literals follow it, so ">" alone shows
  // the text in capitals.
  if (slots == 0) out = chars + out;
  return text::from_u32(out);
}

// A text section for the text: the second section serves "".
std::string format_as_text(std::string_view text, const std::vector<std::string_view>& sections) {
  const std::string_view section = text.empty() && sections.size() > 1 ? sections[1] : sections[0];
  return format_text_section(text, lex(section));
}

// ---- Named formats ----

enum class Named { None, GeneralNumber, YesNo, TrueFalse, OnOff, GeneralDate, User };

struct NamedFormat {
  std::string_view name;
  Named kind;
  std::string_view user;  // the user format it stands for
};

// User entries run through the same section code as a caller's own format. Currency has a second
// section, so -5 shows as "($5.00)" without a minus sign.
constexpr NamedFormat kNamed[] = {
    {"General Number", Named::GeneralNumber, ""},
    {"Currency", Named::User, "$#,##0.00;($#,##0.00)"},
    {"Fixed", Named::User, "0.00"},
    {"Standard", Named::User, "#,##0.00"},
    {"Percent", Named::User, "0.00%"},
    {"Scientific", Named::User, "0.00E+00"},
    {"Yes/No", Named::YesNo, ""},
    {"True/False", Named::TrueFalse, ""},
    {"On/Off", Named::OnOff, ""},
    {"General Date", Named::GeneralDate, ""},
    {"Long Date", Named::User, "dddd, mmmm dd, yyyy"},
    {"Medium Date", Named::User, "dd-mmm-yy"},
    {"Short Date", Named::User, "m/d/yyyy"},
    {"Long Time", Named::User, "h:mm:ss AM/PM"},
    {"Medium Time", Named::User, "hh:mm AM/PM"},
    {"Short Time", Named::User, "hh:mm"},
};

const NamedFormat* find_named(std::string_view format) {
  // The whole format must match a name, ignoring case. The pointer refers to the constant table
  // and stays valid.
  for (const NamedFormat& n : kNamed) {
    if (equal_blind(format, n.name)) return &n;
  }
  return nullptr;
}

std::string plain_number_text(double value, bool is_single) {
  return is_single ? number_text(static_cast<Single>(value)) : number_text(value);
}

// Formats a number whose plain text (for an empty format and text sections) is `plain`.
std::string format_value(double value, std::string_view format, bool is_single,
                         const std::string& plain, int firstdayofweek, int firstweekofyear) {
  // Infinities and NaN have no digits to lay out, so they raise 6 whatever the format is.
  if (!std::isfinite(value)) throw RuntimeError(6);
  if (format.empty()) return plain;
  if (const NamedFormat* named = find_named(format)) {
    switch (named->kind) {
      case Named::GeneralNumber: return plain_number_text(value, is_single);
      case Named::YesNo: return value != 0 ? "Yes" : "No";
      case Named::TrueFalse: return value != 0 ? "True" : "False";
      case Named::OnOff: return value != 0 ? "On" : "Off";
      case Named::GeneralDate: return General_Date_Text(value);
      // Only replaces the format; the code below then splits and renders it like any other.
      case Named::User: format = named->user; break;
      case Named::None: break;
    }
  }
  const std::vector<std::string_view> sections = split_sections(format);
  // A text first section makes the whole format a text format: the sections are then chosen by
  // whether the text is empty, and the sign plays no part.
  if (classify(lex(sections[0])) == Kind::Text) return format_as_text(plain, sections);

  // Negative values take the second section, zero the third, when they are there and not
  // empty; otherwise the first, negatives with a "-" in front.
  std::size_t index = 0;
  // Under "0;;" the second section is empty, so -3 falls back to the first and shows "-3". A
  // fourth section is not used here; Format_Null reads it.
  if (value < 0 && sections.size() > 1 && !sections[1].empty()) index = 1;
  if (value == 0 && sections.size() > 2 && !sections[2].empty()) index = 2;
  const std::vector<Unit> units = lex(sections[index]);
  switch (classify(units)) {
    // The serial keeps its sign and gets no "-", since a negative one is simply a day before 30
    // December 1899.
    case Kind::Date: return format_date_section(value, units, firstdayofweek, firstweekofyear);
    case Kind::Text: return format_text_section(plain, units);
    case Kind::Number:
    // The number renderer drops the sign, so it is added back only when the first section serves a
    // negative value; under "0;(0)" -5 shows as "(5)".
    case Kind::Plain: return format_number_section(value, units, is_single, value < 0 && index == 0);
  }
  return {};
}

}  // namespace

std::string Format(double value, std::string_view format, bool is_single, int firstdayofweek,
                   int firstweekofyear) {
  if (!std::isfinite(value)) throw RuntimeError(6);  // before its plain text is written
  return format_value(value, format, is_single, plain_number_text(value, is_single),
                      firstdayofweek, firstweekofyear);
}

std::string Format_Date(double serial, std::string_view format, int firstdayofweek,
                        int firstweekofyear) {
  // The plain text is made before format_value runs, so a serial out of range raises 6 even under
  // a format that shows no date.
  return format_value(serial, format, false, General_Date_Text(serial), firstdayofweek,
                      firstweekofyear);
}

std::string Format_String(std::string_view text, std::string_view format, int firstdayofweek,
                          int firstweekofyear) {
  if (format.empty()) return std::string(text);
  // None of the user formats in kNamed is a text format, so a named format goes straight to the
  // number and date readings below.
  if (!find_named(format)) {
    const std::vector<std::string_view> sections = split_sections(format);
    if (classify(lex(sections[0])) == Kind::Text) return format_as_text(text, sections);
  }
  const Variant v{text};
  // The number reading is tried before the date reading, and a text that is neither comes back
  // unchanged.
  if (IsNumeric(v)) return Format(CDbl(v), format, false, firstdayofweek, firstweekofyear);
  if (IsDate(text)) return Format_Date(CDate(text), format, firstdayofweek, firstweekofyear);
  return std::string(text);
}

std::string Format_Bool(bool value, std::string_view format) {
  const std::string plain = value ? "True" : "False";
  // True counts as -1, so it takes the negative section: under "0" it shows "-1", and under
  // "Yes/No" it shows "Yes".
  return format_value(value ? -1.0 : 0.0, format, false, plain, vbSunday, vbFirstJan1);
}

std::string Format_Null(std::string_view format) {
  if (format.empty() || find_named(format)) return {};
  const std::vector<std::string_view> sections = split_sections(format);
  const std::vector<Unit> first = lex(sections[0]);
  // Null has no value to show, so only literals can appear. A text format gives its second section
  // filled with an empty text, and any other format the literals of its fourth. A missing section
  // gives an empty string.
  if (classify(first) == Kind::Text) {
    return sections.size() > 1 ? format_text_section("", lex(sections[1])) : std::string();
  }
  return sections.size() > 3 ? literal_text(lex(sections[3])) : std::string();
}

std::string Format_Empty(std::string_view format) {
  if (format.empty()) return {};
  if (!find_named(format)) {
    const std::vector<std::string_view> sections = split_sections(format);
    if (classify(lex(sections[0])) == Kind::Text) return format_as_text("", sections);
  }
  // Outside text formats Empty counts as zero, so "0.00" shows "0.00" and a third section applies
  // when there is one.
  return Format(0.0, format);
}

}  // namespace platform::rt
