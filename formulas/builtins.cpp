// The built-in functions at compile time: the argument kinds of each, and the two built-in
// objects, QUANDEL (lists) and BRASKO (path methods), whose members are placeholders.
#include "formulas/zan_evaluate.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;

namespace {

// Short forms for the tables below, where each entry describes the argument at its position.
constexpr std::uint32_t R = tc::Arg_Required;
constexpr std::uint32_t N = tc::Arg_By_Name;
constexpr std::uint32_t O = tc::Arg_Optional;
// Packs the count into the same word as the flags, so n has to stay clear of the flag bits;
// required_repeat(3) stands for three required arguments in one entry.
constexpr std::uint32_t required_repeat(std::uint32_t n) { return R | tc::Arg_Repeat | n; }

}  // namespace

// Functions are grouped by the shape of their argument list, not by purpose. An entry of {R, R,
// O}, as for MID, accepts two or three arguments, and {O, O}, as for DIR, none to two. A function
// that is not listed gets its count from its form, so one with optional arguments needs a case
// here.
std::vector<std::uint32_t> Builtin_Argument_Kinds(std::uint32_t function_code) {
  switch (function_code) {
    case tc::Kw_CURDIR:
    case tc::Kw_RND: return {O};
    case tc::Kw_DIR: return {O, O};
    case tc::Kw_FORMATDATETIME:
    case tc::Kw_JOIN:
    case tc::Kw_MONTHNAME:
    case tc::Kw_ROUND:
    case tc::Kw_WEEKDAY: return {R, O};
    case tc::Kw_ISARRAY:
    case tc::Kw_ISEMPTY: return {N};
    case tc::Kw_LBOUND:
    // The second argument may be left out; its default 1, the first dimension, is packed into the
    // entry beside the flag.
    case tc::Kw_UBOUND: return {N, tc::Arg_Default | 1};
    case tc::Kw_MATCH: return {R, N, O};
    case tc::Kw_FIRSTLIKEBEGIN:
    case tc::Kw_FIRSTLIKEEND:
    case tc::Kw_LASTLIKEBEGIN:
    case tc::Kw_LASTLIKEEND:
    case tc::Kw_MID:
    case tc::Kw_MIDB:
    case tc::Kw_SCAN:
    case tc::Kw_SCANREV:
    case tc::Kw_SPAN:
    case tc::Kw_SPANREV:
    case tc::Kw_STRCOMP:
    case tc::Kw_STRCONV: return {R, R, O};
    case tc::Kw_WEEKDAYNAME: return {R, O, O};
    case tc::Kw_ASORT:
    case tc::Kw_ASORTLEN: return {N, O, O, O};
    case tc::Kw_DATEPART:
    case tc::Kw_FILTER:
    case tc::Kw_INSTR:
    case tc::Kw_INSTRB:
    case tc::Kw_INSTRREV: return {R, R, O, O};
    case tc::Kw_FORMAT:
    case tc::Kw_SPLIT: return {R, O, O, O};
    case tc::Kw_GETSETTING:
    case tc::Kw_SELECTBOX: return {R, R, R, O};
    case tc::Kw_DATEDIFF: return {R, R, R, O, O};
    case tc::Kw_FORMATCURRENCY:
    case tc::Kw_FORMATNUMBER:
    case tc::Kw_FORMATPERCENT:
    case tc::Kw_MSGBOX: return {R, O, O, O, O};
    case tc::Kw_REPLACE: return {R, R, R, O, O, O};
    case tc::Kw_INPUTBOX: return {R, O, O, O, O, O, O};
    case tc::Kw_MAX:
    // The repeat entry lacks the required flag, so one argument is enough; up to 126 more may
    // follow, 127 in all.
    case tc::Kw_MIN: return {R, tc::Arg_Repeat | 126};
    default: break;
  }
  // Functions of a fixed count take exactly that many; ARRAY (form 0, no table of its own)
  // gets the count 0, which no call can meet: it is only the right side of an assignment.
  const std::uint32_t form = tc::Form_Of(function_code);
  // A form of 2 yields a single entry that stands for exactly two required arguments.
  return {required_repeat(form >= 1 && form <= 4 ? form : 0)};
}

// Accepts .Lists, .List(id).Count, .List(id).Items and .List(id).Item(index). On success token
// still holds the last token of the member (Lists, Count, Items or the closing parenthesis), so
// reading on is left to the caller.
bool zanEvaluate::Compile_Quandel_Member(std::uint32_t& token, rt::Variant& value) {
  if (!Next_Token(token, value)) return false;
  // Require_Token checks the current token and moves to the next, which is why token can be
  // compared with a member name right after it.
  if (!Require_Token(tc::Period, "Expecting .Lists or .List", token, value)) return false;
  const rt::Variant one(rt::Long{1});
  if (token == tc::Kw_LISTS) return Emit_Code(tc::Lists_Member, one, 0);
  if (!Require_Token(tc::Kw_LIST, "Expecting Lists or List", token, value)) return false;
  if (!Require_Token(tc::Left_Paren, "Expecting left paren and List_ID", token, value))
    return false;
  // The list id is compiled before it is known which member follows, so its code comes ahead of
  // the member's; for Item the index follows the id.
  if (!Compile_Bracketed_Expression(token, value, tc::Comma)) return false;
  if (!Require_Token(tc::Right_Paren, "Expecting right paren and .Count, .Item, or .Items",
                     token, value))
    return false;
  if (!Require_Token(tc::Period, "Expecting .Count, .Item, or .Items", token, value)) return false;
  if (token == tc::Kw_COUNT) return Emit_Code(tc::List_Count_Member, one, 0);
  if (token == tc::Kw_ITEMS) return Emit_Code(tc::List_Items_Member, one, 0);
  if (!Require_Token(tc::Kw_ITEM, "Expecting Count, Item, or Items", token, value)) return false;
  if (!Require_Token(tc::Left_Paren, "Expecting left paren and item index", token, value))
    return false;
  if (!Compile_Bracketed_Expression(token, value, 0)) return false;
  // Tested by hand instead of with Require_Token, which would read past the parenthesis that has
  // to remain current here.
  if (token != tc::Right_Paren) {
    Record_Compile_Error(1, "Expecting right paren");
    return false;
  }
  return Emit_Code(tc::List_Item_Member, one, 0);
}

bool zanEvaluate::Compile_Brasko_Member(std::uint32_t& token, rt::Variant& value) {
  // Saved before any further token is read, so the operator pushed at the end keeps the position
  // held on entry and not that of its last argument.
  const std::int32_t p = Token_Start;
  if (!Next_Token(token, value)) return false;
  if (!Require_Token(tc::Period, "Expecting .AbsoluteEXE or .AbsoluteFilePath", token, value))
    return false;
  if (token != tc::Kw_ABSOLUTEEXE && token != tc::Kw_ABSOLUTEFILEPATH) {
    Record_Compile_Error(1, "Expecting AbsoluteEXE or AbsoluteFilePath");
    return false;
  }
  // Compile_Arguments reads on through token, so the member's code has to be kept aside for
  // Push_Operator.
  const std::uint32_t member = token;
  // Both methods take exactly one argument, so one table serves them.
  const std::vector<std::uint32_t> kinds{required_repeat(1)};
  std::int32_t count = 0;
  if (!Compile_Arguments(token, value, &kinds, {}, count)) {
    Record_Compile_Error(1, "Error in method arguments");
    return false;
  }
  return Push_Operator(member, count, p);
}

}  // namespace korvo
