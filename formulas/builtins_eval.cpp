// Built-in functions at run time: taking the arguments off the value stack, the argument
// counts each function accepts, the functions that work on the interpreter's variables
// (the array built-ins, ISARRAY, ISEMPTY, the Like searches) and the numeric and
// conversion functions. Texts, dates and formats, and the functions that reach outside
// through the services, have files of their own.
#include "formulas/builtins_eval.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "formulas/token_codes.h"
#include "formulas/zan_evaluate.h"
#include "foundation/snapshot_names.h"
#include "platform/runtime/rt_compare.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;
using rt::Variant;

namespace builtins {

// Every error of the built-ins leaves through this throw, with the text looked up from the number.
// Because it does not return, a function with a result may end on it without a return statement.
void Raise(std::int32_t number) { throw rt::RuntimeError(number, {}, Run_Error_Text(number)); }

// A text of exactly the limit still passes. The count is 64 bits wide so that a caller can
// multiply lengths and test the product before any memory is taken for the text.
void Check_Text_Size(std::uint64_t bytes) {
  if (bytes > Formula_Max_String_Bytes) Raise(14);
}

std::string Text_Argument(const Variant& v) { return rt::CStr(v); }

// Callers compare the result with vbTextCompare only, so the accepted modes shrink to two here,
// and a mode added later has to be mapped in this function to have an effect.
int Compare_Argument(const Variant& v) {
  const rt::Long mode = rt::CLng(v);
  if (mode == rt::vbTextCompare) return rt::vbTextCompare;
  // -1 is the program's own comparison and 2 a database's: both binary here.
  if (mode == -1 || mode == 0 || mode == 2) return rt::vbBinaryCompare;
  Raise(5);
}

// Run_Function asks this after it has taken the arguments off the stack, and the functions index
// args without testing again. A range widened here therefore needs a matching size test where the
// argument is read.
bool Accepts_Argument_Count(std::uint32_t code, std::size_t n) {
  auto between = [n](std::size_t low, std::size_t high) { return n >= low && n <= high; };
  switch (code) {
    case tc::Kw_CURDIR:
    case tc::Kw_RND: return between(0, 1);
    case tc::Kw_DIR: return between(0, 2);
    case tc::Kw_DATEDIFF: return between(3, 5);
    case tc::Kw_DATEPART:
    case tc::Kw_FILTER:
    case tc::Kw_INSTR:
    case tc::Kw_INSTRB:
    case tc::Kw_INSTRREV: return between(2, 4);
    case tc::Kw_FORMAT:
    case tc::Kw_SPLIT:
    case tc::Kw_ASORT:
    case tc::Kw_ASORTLEN: return between(1, 4);
    case tc::Kw_FORMATCURRENCY:
    case tc::Kw_FORMATNUMBER:
    case tc::Kw_FORMATPERCENT: return between(1, 5);
    case tc::Kw_FORMATDATETIME:
    case tc::Kw_JOIN:
    case tc::Kw_MONTHNAME:
    case tc::Kw_ROUND:
    case tc::Kw_WEEKDAY:
    case tc::Kw_LBOUND:
    case tc::Kw_UBOUND: return between(1, 2);
    // The help file and its context come as a pair, so five arguments may be followed by two more
    // but not by one: a count of 6 is refused.
    case tc::Kw_INPUTBOX: return between(1, 5) || n == 7;
    // Three arguments, or five with the help file and its context; a count of 4 would give one
    // without the other.
    case tc::Kw_MSGBOX: return between(1, 3) || n == 5;
    case tc::Kw_MID:
    case tc::Kw_MIDB:
    case tc::Kw_STRCOMP:
    case tc::Kw_STRCONV:
    case tc::Kw_MATCH:
    case tc::Kw_SCAN:
    case tc::Kw_SCANREV:
    case tc::Kw_SPAN:
    case tc::Kw_SPANREV:
    case tc::Kw_FIRSTLIKEBEGIN:
    case tc::Kw_FIRSTLIKEEND:
    case tc::Kw_LASTLIKEBEGIN:
    case tc::Kw_LASTLIKEEND: return between(2, 3);
    case tc::Kw_REPLACE: return between(3, 6);
    case tc::Kw_WEEKDAYNAME: return between(1, 3);
    case tc::Kw_GETSETTING:
    case tc::Kw_SELECTBOX: return between(3, 4);
    case tc::Kw_ARRAY: return false;
    default: break;
  }
  // Functions of a fixed count: the count of their class.
  const std::uint32_t form = tc::Form_Of(code);
  // A code whose form lies outside 1 to 4 is refused whatever n is, so a function with a variable
  // count must have its own case above.
  return form >= 1 && form <= 4 && n == form;
}

namespace {

// NaN has to be tested first, because isfinite is false for it as well and it would be reported as
// an overflow. The sine of an infinite value is NaN and raises 5; Exp(1000) is infinite and raises
// 6.
double checked(double x) {
  if (std::isnan(x)) Raise(5);
  if (!std::isfinite(x)) Raise(6);
  return x;
}

// Works type by type so that the result keeps the argument's type wherever that type can hold it.
// Null passes through and Empty counts as an Integer zero.
Variant absolute(const Variant& v) {
  if (v.is_null()) return v;
  if (v.is_empty()) return Variant(rt::Integer{0});
  // True has the numeric value -1 in this language, so its absolute value is the Integer 1.
  if (const bool* b = v.get_if<bool>()) return Variant(static_cast<rt::Integer>(*b ? 1 : 0));
  if (v.get_if<rt::Byte>()) return v;
  if (const rt::Integer* i = v.get_if<rt::Integer>()) {
    // -32768 has no positive partner in 16 bits, so this one value widens to a Long.
    if (*i == std::numeric_limits<rt::Integer>::min()) return Variant(rt::Long{32768});
    return Variant(static_cast<rt::Integer>(*i < 0 ? -*i : *i));
  }
  if (const rt::Long* l = v.get_if<rt::Long>()) {
    // The same limit one size up: -2147483648 becomes the Double 2147483648. The cast comes before
    // the minus sign, since negating the Long itself would overflow.
    if (*l == std::numeric_limits<rt::Long>::min()) return Variant(-static_cast<double>(*l));
    return Variant(static_cast<rt::Long>(*l < 0 ? -*l : *l));
  }
  if (const rt::Single* f = v.get_if<rt::Single>()) return Variant(std::fabs(*f));
  if (const rt::Currency* c = v.get_if<rt::Currency>()) {
    // Unlike Integer and Long, a Currency is not widened here, so its lowest value raises an
    // overflow.
    if (c->scaled == std::numeric_limits<std::int64_t>::min()) Raise(6);
    return Variant(rt::Currency{c->scaled < 0 ? -c->scaled : c->scaled});
  }
  if (const rt::DateTime* t = v.get_if<rt::DateTime>()) return Variant(rt::DateTime{std::fabs(t->serial)});
  // Doubles and texts end up here; a text is read as a number by CDbl and the result is a Double.
  return Variant(std::fabs(rt::CDbl(v)));
}

// Int (toward minus infinity) and Fix (toward zero), keeping the value's type.
Variant whole_part(const Variant& v, bool toward_zero) {
  // The two functions differ only below zero: for -2.5 trunc gives -2 and floor gives -3.
  auto cut = [toward_zero](double x) { return toward_zero ? std::trunc(x) : std::floor(x); };
  if (v.is_null()) return v;
  if (v.is_empty()) return Variant(rt::Integer{0});
  // Int and Fix leave the value of True alone, so it becomes -1 here, where absolute gives 1.
  if (const bool* b = v.get_if<bool>()) return Variant(static_cast<rt::Integer>(*b ? -1 : 0));
  if (v.get_if<rt::Byte>() || v.get_if<rt::Integer>() || v.get_if<rt::Long>()) return v;
  if (const rt::Single* f = v.get_if<rt::Single>()) return Variant(static_cast<rt::Single>(cut(*f)));
  if (const rt::Currency* c = v.get_if<rt::Currency>()) {
    // Integer division cuts toward zero, which is already the answer for Fix. Int needs one less
    // when the amount is negative and has a fraction: -2.5 gives a quotient of -2 with a
    // remainder, so down is set and the result is -3, while -2 exactly stays -2.
    const std::int64_t whole = c->scaled / rt::Currency::kScale;
    const bool down = !toward_zero && c->scaled < 0 && c->scaled % rt::Currency::kScale != 0;
    return Variant(rt::Currency{(whole - (down ? 1 : 0)) * rt::Currency::kScale});
  }
  if (const rt::DateTime* t = v.get_if<rt::DateTime>()) return Variant(rt::DateTime{cut(t->serial)});
  return Variant(cut(rt::CDbl(v)));
}

// Partition: the range of width `interval` from `start` that holds the number, as
// "lower:upper" with both sides padded to the digits of stop plus one.
Variant partition(Args args) {
  // Only a Null number gives Null; the other three arguments go straight to CLng.
  if (args[0].is_null()) return null_value();
  // The Longs are kept in 64 bits so that stop + 1 and low + interval - 1 cannot overflow when the
  // arguments lie near the upper end of a Long.
  const std::int64_t number = rt::CLng(args[0]);
  const std::int64_t start = rt::CLng(args[1]);
  const std::int64_t stop = rt::CLng(args[2]);
  const std::int64_t interval = rt::CLng(args[3]);
  if (start < 0 || stop <= start || interval < 1) Raise(5);
  // Both sides get the width of the largest number that can appear, stop + 1, so that the ranges
  // of one call series line up and sort as text. For a stop of 99 the width is 3, from "100".
  const std::size_t width = std::to_string(stop + 1).size();
  auto pad = [width](std::string s) {
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
  };
  std::string lower;
  std::string upper;
  if (number < start) {
    // Below the first range only the upper side is filled: with start 0 and stop 99, the number -5
    // gives "   : -1".
    upper = std::to_string(start - 1);
  } else if (number > stop) {
    // Above the last range only the lower side is filled: with stop 99, the number 120 gives "100:
    // ".
    lower = std::to_string(stop + 1);
  } else {
    // The division drops the part of the distance that does not fill an interval. For 25 with
    // start 0, stop 99 and interval 10, low is 20 and the result is " 20: 29". The distance cannot
    // be negative, because numbers below start were handled above.
    const std::int64_t low = start + (number - start) / interval * interval;
    lower = std::to_string(low);
    // The last range may be shorter than the interval. With stop 95 and interval 10, the number 93
    // gives 90 to 95, not 90 to 99.
    upper = std::to_string(std::min(low + interval - 1, stop));
  }
  return Variant(pad(lower) + ":" + pad(upper));
}

}  // namespace

std::optional<Variant> Number_Function(std::uint32_t code, Args args) {
  // The conditional yields a temporary copy of the first argument, or an Empty value when there is
  // none, and the reference keeps that copy alive to the end of the function.
  const Variant& a = args.empty() ? Variant() : args[0];
  switch (code) {
    case tc::Kw_ABS: return absolute(a);
    case tc::Kw_ATN: return Variant(checked(std::atan(rt::CDbl(a))));
    case tc::Kw_COS: return Variant(checked(std::cos(rt::CDbl(a))));
    case tc::Kw_SIN: return Variant(checked(std::sin(rt::CDbl(a))));
    case tc::Kw_TAN: return Variant(checked(std::tan(rt::CDbl(a))));
    case tc::Kw_EXP: return Variant(checked(std::exp(rt::CDbl(a))));
    case tc::Kw_LOG: {
      const double x = rt::CDbl(a);
      // Zero is refused along with the negative numbers, since its logarithm would be minus
      // infinity; Sqr below accepts zero.
      if (x <= 0) Raise(5);
      return Variant(std::log(x));
    }
    case tc::Kw_SQR: {
      const double x = rt::CDbl(a);
      if (x < 0) Raise(5);
      return Variant(std::sqrt(x));
    }
    case tc::Kw_SGN: {
      const double x = rt::CDbl(a);
      return Variant(static_cast<rt::Integer>(x > 0 ? 1 : x < 0 ? -1 : 0));
    }
    case tc::Kw_FIX: return whole_part(a, true);
    case tc::Kw_INT: return whole_part(a, false);
    case tc::Kw_CBOOL: return Variant(rt::CBool(a));
    case tc::Kw_CBYTE: return Variant(rt::CByte(a));
    case tc::Kw_CDBL: return Variant(rt::CDbl(a));
    case tc::Kw_CINT: return Variant(rt::CInt(a));
    case tc::Kw_CLNG: return Variant(rt::CLng(a));
    case tc::Kw_CSNG: return Variant(rt::CSng(a));
    case tc::Kw_CSTR: return Variant(rt::CStr(a));
    case tc::Kw_ISNULL: return Variant(a.is_null());
    case tc::Kw_ISNUMERIC: return Variant(rt::IsNumeric(a));
    case tc::Kw_TYPENAME: return Variant(rt::TypeName(a));
    case tc::Kw_VARTYPE: return Variant(static_cast<rt::Integer>(rt::VarType(a)));
    case tc::Kw_VAL: {
      const double x = rt::Val(Text_Argument(a));
      // A text with too large an exponent can read as infinity, which is reported as an overflow
      // instead of being handed on.
      if (!std::isfinite(x)) Raise(6);
      return Variant(x);
    }
    case tc::Kw_ROUND: {
      // Null is answered before the digits are looked at, so a wrong digit count beside a Null
      // number raises nothing.
      if (a.is_null()) return a;
      const std::int64_t digits = args.size() > 1 ? rt::CLng(args[1]) : 0;
      if (digits < 0 || digits > 22) Raise(5);
      // A text becomes a Double first; every other type is handed over as it is, so that the
      // runtime's Round sees the original type.
      const Variant value = a.is_string() ? Variant(rt::CDbl(a)) : a;
      return rt::Round(value, static_cast<int>(digits));
    }
    case tc::Kw_IIF:
      // Null is not True: the false part.
      if (a.is_null()) return args[2];
      // Both parts were evaluated before the call and lie in args, so this picks a finished value
      // and does not save the work or the errors of the other part.
      return rt::CBool(a) ? args[1] : args[2];
    case tc::Kw_PARTITION: return partition(args);
    // No value tells Evaluate_Builtin to try the next group.
    default: return std::nullopt;
  }
}

}  // namespace builtins

// Runs one built-in: its arguments leave the value stack and its single result is pushed in their
// place. For functions of a fixed count, the number comes from the code itself and the count
// parameter is not used.
void zanEvaluate::Run_Function(std::uint32_t code, std::int32_t count) {
  // Codes with these low 16 bits skip the argument vector and the count check below. Max_Of_Values
  // and Min_Of_Values must leave their result on top of the stack, because it is charged from
  // there.
  if ((code & 0xFFFFu) == 0x6FC8u) {
    // MAX and MIN work on the stack itself.
    if (code == tc::Kw_MAX) {
      Max_Of_Values(count);
    } else if (code == tc::Kw_MIN) {
      Min_Of_Values(count);
    } else {
      Raise_Run_Error(Run_Error_Execution_Engine);
    }
    Charge_Value(Value_Stack.back());
    return;
  }
  const std::uint32_t form = tc::Form_Of(code);
  const std::int64_t n = (form >= 1 && form <= 4) ? form : count;
  // Tested before the subtraction below, which is unsigned and would wrap round to a huge index if
  // the stack held fewer values than the call needs.
  if (n < 0 || static_cast<std::uint64_t>(n) > Value_Stack.size())
    Raise_Run_Error(Run_Error_Stack_Underflow);
  const std::size_t first = Value_Stack.size() - static_cast<std::size_t>(n);
  // Moving spares a copy of long texts and arrays. The order of the stack is kept, so the value
  // pushed first becomes args[0]; the emptied slots are then cut off by the resize.
  std::vector<Variant> args(std::make_move_iterator(Value_Stack.begin() + static_cast<std::ptrdiff_t>(first)),
                            std::make_move_iterator(Value_Stack.end()));
  Value_Stack.resize(first);
  if (!builtins::Accepts_Argument_Count(code, args.size()))
    Raise_Run_Error(Run_Error_Execution_Engine);
  Variant result = Evaluate_Builtin(code, args);
  // A text is measured before it is pushed, so one over the limit does not reach the stack. This
  // also covers functions that make no size check of their own.
  if (const auto* s = result.get_if<std::string>()) builtins::Check_Text_Size(s->size());
  Push_Value(std::move(result));
  // The charge reads the value on the stack because result has been moved from by now.
  Charge_Value(Value_Stack.back());
}

// Functions that work on variables come first, while a reference in args is still wanted as a
// reference. The pure groups are asked next, and the functions that need the services come last.
Variant zanEvaluate::Evaluate_Builtin(std::uint32_t code, std::vector<Variant>& args) {
  const std::size_t n = args.size();
  // The fallback stands in only for an argument that was left out; one that was passed goes
  // through CLng even when it is Empty.
  auto long_at = [&](std::size_t i, rt::Long fallback) {
    return i < n ? rt::CLng(args[i]) : fallback;
  };
  switch (code) {
    case tc::Kw_ISARRAY:
      // A plain value is asked directly. A reference has to be followed to its variable, which
      // c_IsArray does.
      if (!Is_Variable_Reference(args[0])) return Variant(args[0].is_array());
      return Variant(c_IsArray(args[0]));
    case tc::Kw_ISEMPTY:
      if (!Is_Variable_Reference(args[0])) return Variant(args[0].is_empty());
      return Variant(c_IsEmpty(args[0]));
    case tc::Kw_LBOUND:
    case tc::Kw_UBOUND:
      // Without a second argument the first dimension.
      return Variant(static_cast<rt::Long>(Array_Bound(code, args[0], long_at(1, 1))));
    case tc::Kw_ASORT:
    case tc::Kw_ASORTLEN: {
      const bool descending = n > 1 ? rt::CBool(args[1]) : false;
      const rt::Long start = long_at(2, 1);
      const rt::Long count = long_at(3, -1);
      // Each pass of the sort touches every element once.
      const Variable_Entry& variable = Referenced_Variable(args[0]);
      // Counts one pass plus one for each gap 1, 4, 13 and so on up to a third of the size. For 40
      // elements size / 3 is 13, so three gaps make 4 passes. The whole cost is charged before the
      // sort begins. A change to the gaps in Sort_Array has to be repeated here.
      std::int64_t passes = 1;
      if (variable.Value.is_array()) {
        const auto size = static_cast<std::int64_t>(variable.Value.array().size());
        for (std::int64_t h = 1; h <= size / 3; h = 3 * h + 1) ++passes;
      }
      for (std::int64_t i = 0; i < passes; ++i) Charge_Value(variable.Value);
      Sort_Array(code == tc::Kw_ASORTLEN, args[0], descending, start, count);
      return Variant(true);
    }
    case tc::Kw_MATCH: {
      // The array is charged in full before the search, wherever the match may turn out to be.
      Charge_Value(Referenced_Variable(args[1]).Value);
      return Variant(static_cast<rt::Long>(Match_In_Array(args[0], args[1], long_at(2, 1))));
    }
    case tc::Kw_FIRSTLIKEBEGIN:
    case tc::Kw_FIRSTLIKEEND:
    case tc::Kw_LASTLIKEBEGIN:
    case tc::Kw_LASTLIKEEND: {
      const std::string text = builtins::Text_Argument(args[0]);
      const std::string pattern = builtins::Text_Argument(args[1]);
      const rt::Long start = long_at(2, 0);
      // The cost follows the product of both lengths in bytes, since a Like search may try the
      // pattern at many places. A text of 99 bytes with a pattern of 15 costs 100 * 16 / 16 = 100
      // units; very small pairs divide down to 0.
      Charge((static_cast<std::int64_t>(text.size()) + 1) *
             (static_cast<std::int64_t>(pattern.size()) + 1) / 16);
      std::int32_t p = 0;
      if (code == tc::Kw_FIRSTLIKEBEGIN) p = c_FirstLikeBegin(text, pattern, start);
      if (code == tc::Kw_FIRSTLIKEEND) p = c_FirstLikeEnd(text, pattern, start);
      if (code == tc::Kw_LASTLIKEBEGIN) p = c_LastLikeBegin(text, pattern, start);
      if (code == tc::Kw_LASTLIKEEND) p = c_LastLikeEnd(text, pattern, start);
      return Variant(static_cast<rt::Long>(p));
    }
    case tc::Kw_SELECTBOX: return Variant(std::string());
    case tc::Kw_ABSOLUTEEXE:
    case tc::Kw_ABSOLUTEFILEPATH: {
      // Placeholders: whatever the argument, even Null.
      const auto* text = args[0].get_if<std::string>();
      const std::string_view given = text ? std::string_view(*text) : std::string_view();
      return Variant(code == tc::Kw_ABSOLUTEEXE ? Absolute_EXE(given) : Absolute_File_Path(given));
    }
    default: break;
  }
  // The pure functions grow with their texts: a text is paid for as it is read.
  for (const Variant& v : args) Charge_Value(v);
  if (auto r = builtins::Text_Function(code, args)) return std::move(*r);
  if (auto r = builtins::Number_Function(code, args)) return std::move(*r);
  if (auto r = builtins::Date_Function(code, args)) return std::move(*r);
  // Reached when all three pure groups gave no value; a code that is unknown there too raises the
  // engine error.
  return Evaluate_System_Builtin(code, args);
}

}  // namespace korvo
