#include "rename_describe/rename_engine.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

#include "formulas/zan_evaluate.h"
#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "foundation/text_scan.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

using platform::rt::Variant;
namespace text = platform::text;

// Wide enough for a counter and an interval of up to Rename_Number_Limit times any row count.
__extension__ typedef __int128 Wide;

constexpr std::int64_t Largest_Serial = std::numeric_limits<std::int32_t>::max();
// A run of digits is read up to this value; anything larger stays larger than every serial
// after any offset.
constexpr std::int64_t Run_Value_Limit = std::int64_t{1} << 62;

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

std::string Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// The value of a run of digits, Run_Value_Limit for any larger one.
std::int64_t Run_Value(std::string_view digits) {
  std::int64_t value = 0;
  for (const char c : digits) {
    if (value >= Run_Value_Limit / 10) return Run_Value_Limit;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A field of digits only (after trimming) read into 64 bits, capped at Rename_Number_Limit;
// none for anything else.
std::optional<std::int64_t> Number_Field(const std::string& field) {
  const std::string digits = Trimmed(field);
  if (!Is_All_Digits(digits)) return std::nullopt;
  return std::min(Run_Value(digits), Rename_Number_Limit);
}

// The number of characters of a whole number written out, its sign included.
std::int64_t Char_Count(Wide value) {
  std::int64_t count = value < 0 ? 2 : 1;
  if (value < 0) value = -value;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

std::string Padded(std::int64_t serial, std::int64_t width) {
  std::string digits = std::to_string(serial);
  if (static_cast<std::int64_t>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  }
  return digits;
}

bool Same_Case_Blind(std::string_view a, std::string_view b) {
  return text::compare_case_blind(a, b) == 0;
}

// The first-ending match of a pattern in a base name, when it begins at the first
// character: its last position. An invalid pattern matches nothing.
std::optional<std::int64_t> Leading_Match_End(std::string_view base, std::string_view pattern) {
  std::int64_t begin = 1, end = 0;
  try {
    if (!Find_First_Like_Match(base, pattern, begin, end) || begin != 1) return std::nullopt;
  } catch (const platform::rt::RuntimeError&) {
    return std::nullopt;
  }
  return end;
}

// The run of digits that ends at the last digit of base after position from (1-based), and
// goes back no further than from + 1: {first, last}, both 0 when there is no digit.
std::pair<std::int64_t, std::int64_t> Last_Digit_Run(std::string_view base, std::int64_t from) {
  std::int64_t last = static_cast<std::int64_t>(base.size());
  while (last > from && !Is_Digit(base[static_cast<std::size_t>(last - 1)])) --last;
  if (last <= from) return {0, 0};
  std::int64_t first = last;
  while (first - 1 > from && Is_Digit(base[static_cast<std::size_t>(first - 2)])) --first;
  return {first, last};
}

// Middle, Rest and the serial digits of a row whose replaced part ends at replace_end: the
// run of digits ending at the last digit after the replaced part. Without a pattern the run
// may reach back into the replaced part ("IMG_12" on "IMG_1234" reads 1234), and a name
// that is digits up to the run's end has no serial; with a pattern it may not.
// Has_Digits is false for a row without a serial. (A flag beside the text, not an optional
// text: GCC 12's optimiser takes an optional string assigned on some paths for one used
// uninitialised and warns.)
struct Serial_Parts {
  std::string Middle, Rest;
  bool Has_Digits = false;
  std::string Digits;
};

Serial_Parts Split_Serial(std::string_view base, std::int64_t replace_end, bool into_replaced) {
  Serial_Parts parts;
  const auto length = static_cast<std::int64_t>(base.size());
  const auto [first, last] = Last_Digit_Run(base, replace_end);
  const std::int64_t e = last > 0 ? last : replace_end;
  std::int64_t p = last > 0 ? first - 1 : replace_end;
  if (p < length) {
    parts.Middle = std::string(base.substr(static_cast<std::size_t>(replace_end),
                                           static_cast<std::size_t>(p - replace_end)));
    parts.Rest = std::string(base.substr(static_cast<std::size_t>(e)));
  }
  if (into_replaced) {
    while (p >= 1 && Is_Digit(base[static_cast<std::size_t>(p - 1)])) --p;
    if (p == 0) return parts;
  }
  parts.Has_Digits = true;
  parts.Digits = std::string(base.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(e - p)));
  return parts;
}

// The new base name a compiled formula gives a row; none when it gives no text.
std::optional<std::string> Formula_Text(zanEvaluate& formula) {
  Variant value;
  try {
    value = formula.Value("");
  } catch (...) {
    return std::nullopt;
  }
  std::int32_t code = 0, position = 0;
  std::string description;
  if (formula.Error(code, description, position)) return std::nullopt;
  if (value.is_null() || value.is_empty() || value.is_array()) return std::nullopt;
  std::string result;
  try {
    result = platform::rt::CStr(value);
  } catch (...) {
    return std::nullopt;
  }
  if (result.empty()) return std::nullopt;
  return result;
}

void Set(zanEvaluate& formula, const char* name, Variant value) {
  formula.set_Variable(Variant(std::string(name)), value);
}

}  // namespace

Rename_Engine::Rename_Engine(std::vector<Rename_Row> rows, Facts_Source facts,
                             Formula_Services* services)
    : rows_(std::move(rows)), facts_(std::move(facts)), services_(services) {
  // Simple case folding maps one code point to one, so the folded names line up with the
  // names themselves character by character.
  std::u32string prefix, folded_prefix;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const std::string& name = rows_[i].Current_Name;
    const std::string extension = Return_File_Extension(name);
    const std::u32string base = text::to_u32(Return_Base_Name(name));
    std::u32string folded = text::to_u32(text::case_fold(Return_Base_Name(name)));
    if (folded.size() != base.size()) folded = base;
    if (i == 0) {
      common_extension_ = extension;
      prefix = base;
      folded_prefix = folded;
      continue;
    }
    if (!Same_Case_Blind(common_extension_, extension)) common_extension_.clear();
    std::size_t k = 0;
    while (k < folded_prefix.size() && k < folded.size() && folded_prefix[k] == folded[k]) ++k;
    prefix.resize(k);
    folded_prefix.resize(k);
  }
  common_prefix_ = text::from_u32(prefix);
}

void Rename_Engine::Scan_Serials(const std::string& from, bool use_pattern) {
  for (const Rename_Row& row : rows_) {
    const std::string base = Return_Base_Name(row.Current_Name);
    std::pair<std::int64_t, std::int64_t> run;
    if (use_pattern) {
      const auto end = Leading_Match_End(base, from);
      if (!end) continue;
      run = Last_Digit_Run(base, *end);
    } else {
      run = Last_Digit_Run(base, 0);
      if (run.second < 2) continue;
    }
    if (run.second == 0) continue;
    const std::string digits = base.substr(static_cast<std::size_t>(run.first - 1),
                                           static_cast<std::size_t>(run.second - run.first + 1));
    if (!Is_All_Digits(digits)) continue;
    const std::int64_t value = Run_Value(digits);
    if (value >= Largest_Serial) continue;
    if (lowest_serial_ < 0 || value < lowest_serial_) lowest_serial_ = value;
    if (highest_serial_ < 0 || value > highest_serial_) highest_serial_ = value;
  }
}

Rename_Numbering Rename_Engine::Numbering(const Rename_Fields& fields) const {
  Rename_Numbering numbering;
  const std::optional<std::int64_t> number_from = Number_Field(fields.Number_From);
  if (lowest_serial_ >= 0 && number_from) {
    numbering.Offset = *number_from - lowest_serial_;
    numbering.Renumber_From_Names = true;
  }
  numbering.Serial_Width = Char_Count(Wide{highest_serial_} + numbering.Offset);
  if (fields.Renumber && number_from) {
    numbering.Counter = *number_from;
    numbering.Interval = Number_Field(fields.Interval).value_or(1);
    const Wide rows = static_cast<Wide>(std::max<std::size_t>(rows_.size(), 1));
    numbering.Serial_Width = Char_Count(Wide{numbering.Counter} + (rows - 1) * numbering.Interval);
  }
  const auto typed = static_cast<std::int64_t>(Trimmed(fields.Number_From).size());
  numbering.Serial_Width = std::max(numbering.Serial_Width, typed);
  return numbering;
}

Rename_Preview_Names Rename_Engine::Compute(const Rename_Fields& fields,
                                            const std::vector<std::size_t>& order) const {
  Rename_Preview_Names result;
  result.New_Names.assign(rows_.size(), std::string());
  const Rename_Numbering numbering = Numbering(fields);

  std::optional<zanEvaluate> formula;
  bool formula_compiled = false;
  if (fields.Formula) {
    formula.emplace();
    formula->set_Services(services_);
    formula_compiled = formula->Expression(*fields.Formula);
    if (formula_compiled) {
      Set(*formula, "ChangeTo", Variant(fields.To));
    } else {
      std::int32_t code = 0, position = 0;
      std::string description;
      if (formula->Error(code, description, position)) {
        result.Formula_Error = description + "\n(At Character Position " +
                               std::to_string(position) + ")";
      }
    }
  }

  if (fields.From.empty() || fields.To.empty()) return result;
  Wide counter = numbering.Counter;
  for (const std::size_t index : order) {
    if (index >= rows_.size()) continue;
    const Rename_Row& row = rows_[index];
    std::string extension =
        fields.File_Type.empty() ? Return_File_Extension(row.Current_Name) : fields.File_Type;
    if (!extension.empty()) extension.insert(0, ".");
    const std::string base = Return_Base_Name(row.Current_Name);

    std::int64_t replace_end = static_cast<std::int64_t>(fields.From.size());
    Serial_Parts parts;
    // With a pattern, a row without digits after the match counts from 0 itself: no name
    // gave that 0, so "Number From" does not shift it.
    bool counts_from_zero = false;
    if (fields.Use_Pattern) {
      const auto end = Leading_Match_End(base, fields.From);
      if (!end) continue;
      replace_end = *end;
      if (numbering.Renumber_From_Names) {
        parts = Split_Serial(base, replace_end, false);
        counts_from_zero = !parts.Has_Digits || !Is_All_Digits(parts.Digits);
        if (counts_from_zero) parts.Has_Digits = false;
      }
    } else {
      if (base.size() < fields.From.size() ||
          !Same_Case_Blind(std::string_view(base).substr(0, fields.From.size()), fields.From)) {
        continue;
      }
      if (numbering.Renumber_From_Names) {
        parts = Split_Serial(base, replace_end, true);
        if (parts.Has_Digits && !Is_All_Digits(parts.Digits)) parts.Has_Digits = false;
      }
    }

    Wide serial = -1;
    if (parts.Has_Digits) serial = Wide{Run_Value(parts.Digits)} + numbering.Offset;
    if (counts_from_zero) serial = 0;
    if (counter >= 0) {
      serial = counter;
      counter += numbering.Interval;
    }

    std::string new_base;
    if (serial < 0) {
      new_base = fields.To + base.substr(static_cast<std::size_t>(replace_end));
    } else if (serial > Largest_Serial) {
      continue;  // a serial beyond 32 bits: no new name
    } else {
      const std::string digits = Padded(static_cast<std::int64_t>(serial), numbering.Serial_Width);
      if (formula) {
        if (!formula_compiled) continue;
        const Rename_Picture_Facts facts = facts_ ? facts_(row.Key) : Rename_Picture_Facts{};
        Set(*formula, "FilePath", Variant(facts.Path));
        Set(*formula, "FileName", Variant(base));
        Set(*formula, "FileExt", Variant(extension));
        Set(*formula, "FileDate", Variant(platform::rt::DateTime{facts.File_Date}));
        Set(*formula, "FileHPix", Variant(platform::rt::Long{facts.Width}));
        Set(*formula, "FileSerial", Variant(digits));
        std::optional<std::string> value = Formula_Text(*formula);
        if (!value) continue;
        new_base = std::move(*value);
      } else {
        new_base = fields.To + parts.Middle + digits + parts.Rest;
      }
    }
    result.New_Names[index] = new_base + extension;
  }
  return result;
}

std::string Rename_Engine::Effective_Name(const std::string& new_name, const std::string& user_name,
                                          const std::string& file_type,
                                          const std::string& current_name) {
  std::string name = Trimmed(user_name);
  if (name.empty()) return new_name;
  Default_File_Extension(name, file_type.empty() ? Return_File_Extension(current_name) : file_type);
  return name;
}

Rename_Refusal Rename_Engine::Check(const std::vector<std::string>& effective_names) const {
  Rename_Refusal refusal;
  for (std::size_t i = 0; i < effective_names.size(); ++i) {
    if (!effective_names[i].empty() && !Is_Single_File_Name(effective_names[i])) {
      refusal.Invalid_Row = static_cast<std::int64_t>(i);
      return refusal;
    }
  }
  std::unordered_map<std::string, std::int64_t> new_names, current_names;
  for (const Rename_Row& row : rows_) ++current_names[text::case_fold(row.Current_Name)];
  for (std::size_t i = 0; i < effective_names.size() && i < rows_.size(); ++i) {
    if (effective_names[i].empty()) continue;
    const std::string folded = text::case_fold(effective_names[i]);
    // Every earlier equal name makes one more pair.
    refusal.Duplicate_Pairs += new_names[folded]++;
    const auto current = current_names.find(folded);
    if (current == current_names.end()) continue;
    const bool own = text::case_fold(rows_[i].Current_Name) == folded;
    refusal.Duplicate_Pairs += current->second - (own ? 1 : 0);
  }
  return refusal;
}

std::string Invalid_Name_Message(const std::string& current_name) {
  return "The new name for \"" + current_name +
         "\" is not a valid file name: a name cannot contain \"/\" or a NUL character, and "
         "cannot be \".\" or \"..\".";
}

std::string Duplicates_Message(std::int64_t pairs) {
  return std::to_string(pairs) +
         " file name duplicates have been found.\nThe rename or copy/rename will fail for these "
         "files.\nSelect 'Renumber' option to eliminate duplication.";
}

}  // namespace korvo
