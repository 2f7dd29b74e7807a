/*
 * Turns codes, dates, picture properties and a typed number into the texts and the repeat count of
 * a printed album. Header and footer parts are expanded one code at a time, and the page-level
 * builder places them into six slots, swapping the outer ones where asked. A picture's caption
 * comes from a formula evaluated with a fresh evaluator, and a gamma mark can be appended
 * afterwards as a separate step. Nothing is kept between calls.
 */
#include "print/page_texts.h"

#include <charconv>
#include <cmath>

#include "formulas/window_host/window_formula_services.h"
#include "formulas/zan_evaluate.h"
#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "platform/core/clock.h"
#include "platform/core/prompter.h"
#include "platform/core/text.h"
#include "platform/forms/beep.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

namespace {

using platform::rt::Variant;

std::string Medium_Date(double date) { return platform::rt::Format_Date(date, "Medium Date"); }
std::string Medium_Time(double date) { return platform::rt::Format_Date(date, "Medium Time"); }
std::string Date_And_Time(double date) { return Medium_Date(date) + " " + Medium_Time(date); }

// Every date passes through here before it is formatted, which is where a date that is not set
// becomes now.
double Shown(double date) { return Normalize_File_Date(date, false); }

constexpr std::string_view Give_Up_Sentence = "Or press [Esc] or click cancel.";

}  // namespace

std::string Expand_Header_Footer_Content(std::int32_t code, const std::string& free_text,
                                         std::int32_t page, std::int32_t page_count,
                                         double first_date, double last_date) {
  switch (code) {
    case 1:
      return free_text;
    case 2:
      return Medium_Date(Shown(platform::current_clock().Now()));
    case 3: {
      const std::string date = Medium_Date(Shown(platform::current_clock().Now()));
      return date + " " + Medium_Time(Shown(platform::current_clock().Now()));
    }
    case 4:
      // The whole part of a date is its day, so 46086.25 and 46086.75 both floor to 46086 and give
      // one date instead of a range from a day to itself.
      if (std::floor(first_date) == std::floor(last_date)) return Medium_Date(Shown(first_date));
      return Medium_Date(Shown(first_date)) + " to " + Medium_Date(Shown(last_date));
    case 5:
      // Here the time counts too: two different moments of the same day still give a range.
      if (first_date == last_date) return Date_And_Time(Shown(first_date));
      return Date_And_Time(Shown(first_date)) + " to " + Date_And_Time(Shown(last_date));
    case 6:
      return "Page " + std::to_string(page);
    case 7:
      return "Page " + std::to_string(page) + " of " + std::to_string(page_count);
    default:
      return "";
  }
}

bool Build_Header_Footer_Texts(const Print_Window_State& state,
                               std::int32_t header_footer_position, bool odd_even_exchange,
                               std::int32_t page, std::array<std::string, 6>& texts) {
  if (header_footer_position == 0) return false;
  const bool exchange = page % 2 == 0 && odd_even_exchange;
  const std::int32_t count = state.Current_Album.Page_Count();
  auto expand = [&](const std::array<std::int32_t, 3>& codes,
                    const std::array<std::string, 3>& free_texts, std::size_t first) {
    for (std::size_t part = 0; part < 3; ++part) {
      // An exchange maps part 0 to place 2 and part 2 to place 0, while the centre stays at 1.
      // Code and free text are both read by part, so they move together. The offset first is 0 for
      // the header and 3 for the footer.
      const std::size_t place = exchange && part != 1 ? 2 - part : part;
      texts[first + place] =
          Expand_Header_Footer_Content(codes[part], free_texts[part], page, count,
                                       state.First_Picture_Date, state.Last_Picture_Date);
    }
  };
  expand(state.Header_Content, state.Header_Text, 0);
  expand(state.Footer_Content, state.Footer_Text, 3);
  return true;
}

std::string Return_File_Data_Caption(std::int32_t formula_index, std::int32_t picture_key,
                                     Korvo_Form_Interface& main_window,
                                     const Name_Table& formula_table) {
  // The index is used on the table directly, without subtracting 1, so entry 0 is never evaluated
  // and an index equal to the table's size is already outside.
  if (formula_index <= 0 || static_cast<std::size_t>(formula_index) >= formula_table.size()) {
    return "";
  }
  // Declared before the evaluator, which is given its address, so that it is destroyed after it.
  Window_Formula_Services services;
  zanEvaluate evaluate;
  evaluate.set_Services(&services);
  std::string caption;
  if (evaluate.Expression(formula_table[static_cast<std::size_t>(formula_index)].Value)) {
    const std::string name = main_window.Return_Picture_File_Name(picture_key);
    evaluate.set_Variable(Variant(std::string("FilePath")),
                          Variant(main_window.Return_Picture_Path(picture_key)));
    evaluate.set_Variable(Variant(std::string("FileName")), Variant(Return_Base_Name(name)));
    evaluate.set_Variable(Variant(std::string("FileExt")),
                          Variant(Return_File_Extension(name)));
    evaluate.set_Variable(
        Variant(std::string("FileDate")),
        Variant(platform::rt::DateTime{main_window.Return_Picture_File_Date(picture_key)}));
    evaluate.set_Variable(Variant(std::string("FileDescr")),
                          Variant(main_window.Return_Picture_Description(picture_key)));
    const Variant value = evaluate.Value("");
    // Null and arrays have no text form here; the caption stays empty without a conversion being
    // tried.
    if (!value.is_null() && !value.is_array()) {
      try {
        caption = platform::rt::CStr(value);
      } catch (const platform::rt::RuntimeError&) {
        caption.clear();
      }
    }
  }
  // Asked once for both outcomes: a formula that did not compile skips the block above and is
  // reported here, as is one that failed while running. An error discards whatever caption was
  // made.
  std::int32_t code = 0, position = 0;
  std::string description;
  if (evaluate.Error(code, description, position)) {
    platform::MsgBox(description + "\r\n(At Character Position " + std::to_string(position) + ")",
                     platform::vbOKOnly + platform::vbExclamation);
    return "";
  }
  return caption;
}

std::string Slot_Caption_Text(const std::string& caption, float gamma) {
  // The comparison is exact. A gamma of 1.25 turns "Lake" into "Lake {g=1.25}".
  if (gamma == 1.0f) return caption;
  return caption + " {g=" + platform::rt::Format(gamma, "0.00", true) + "}";
}

void Prompt_Repeat_Count(std::int32_t& repeat_count) {
  std::string prompt =
      "Each picture will be printed this number of times\r\n(must be at least one)";
  std::string text = std::to_string(repeat_count);
  while (true) {
    // The last answer is offered again as the default, so a rejected entry can be corrected
    // instead of retyped.
    text = platform::InputBox(prompt, "Picture Repeat Count", text);
    if (text.empty()) return;
    std::int32_t value = 0;
    // The digit test keeps out signs and spaces; from_chars alone would accept "-5". It then
    // reports 2147483648 as out of range, and "0" fails the test for at least 1.
    if (Is_All_Digits(text)) {
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error == std::errc() && end == text.data() + text.size() && value >= 1) {
        repeat_count = value;
        return;
      }
    }
    platform::Beep();
    // The prompt itself records whether the sentence was added, so repeated wrong answers do not
    // lengthen it.
    if (platform::text::case_fold(prompt).find(platform::text::case_fold(Give_Up_Sentence)) ==
        std::string::npos) {
      prompt += "\r\n";
      prompt += Give_Up_Sentence;
    }
  }
}

}  // namespace korvo
