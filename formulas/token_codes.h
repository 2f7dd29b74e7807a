// Token codes of the formula language: the one 32-bit word that the reader hands out for
// every token and that the compilers write into the code array as instructions.
//
//   bits 16-31  number      identifies the token within its class
//   bits 12-15  class       kind of token (see the Class_ constants)
//   bits  8-11  form        functions: argument form; load/store and control: the operation
//   bits  0-7   precedence  binding strength on the operator stack; a count for some codes
//
// Codes are always compared whole: XOR, EQV and IMP share a number and differ only in their
// precedence. The values never leave the running program, but the layout above is relied on
// by the operator ordering and the class tests.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvo::token_code {

constexpr std::uint32_t Make_Code(std::uint32_t number, std::uint32_t class_word) {
  return (number << 16) | class_word;
}

constexpr std::uint32_t Number_Of(std::uint32_t code) { return code >> 16; }
constexpr std::uint32_t Class_Of(std::uint32_t code) { return code & 0xF000u; }
constexpr std::uint32_t Form_Of(std::uint32_t code) { return (code >> 8) & 0xFu; }
constexpr std::uint32_t Precedence_Of(std::uint32_t code) { return code & 0xFFu; }

// Classes (bits 12-15).
inline constexpr std::uint32_t Class_Identifier = 0x0000;
inline constexpr std::uint32_t Class_Named_Constant = 0x1000;
inline constexpr std::uint32_t Class_Push = 0x2000;
inline constexpr std::uint32_t Class_Clock = 0x3000;
inline constexpr std::uint32_t Class_Operator = 0x5000;
inline constexpr std::uint32_t Class_Function = 0x6000;
inline constexpr std::uint32_t Class_Statement = 0x7000;
inline constexpr std::uint32_t Class_Punctuation = 0x8000;
inline constexpr std::uint32_t Class_Object = 0x9000;
inline constexpr std::uint32_t Class_Load_Store = 0xA000;
inline constexpr std::uint32_t Class_Member = 0xB000;
inline constexpr std::uint32_t Class_Control = 0xC000;

// Never stored: emitting it does nothing.
inline constexpr std::uint32_t Nothing_Code = 0x00010000;

// Line structure, punctuation and identifiers.
inline constexpr std::uint32_t Identifier = 0x00520000;
inline constexpr std::uint32_t Colon = 0x01138000;
inline constexpr std::uint32_t Comma = 0x01148000;
inline constexpr std::uint32_t Left_Paren = 0x0115800A;
inline constexpr std::uint32_t Right_Paren = 0x01168000;
inline constexpr std::uint32_t Period = 0x01178000;
inline constexpr std::uint32_t End_Of_Statement = 0x01218000;
inline constexpr std::uint32_t End_Of_Program = 0x01228000;

// Operators read from punctuation, and the compiler's unary minus.
inline constexpr std::uint32_t Op_Power = 0x00645196;
inline constexpr std::uint32_t Op_Multiply = 0x0065518C;
inline constexpr std::uint32_t Op_Divide = 0x0066518C;
inline constexpr std::uint32_t Op_Integer_Divide = 0x00675182;
inline constexpr std::uint32_t Op_Add = 0x0069516E;
inline constexpr std::uint32_t Op_Subtract = 0x006A516E;
inline constexpr std::uint32_t Negate = 0x006B516E;
inline constexpr std::uint32_t Op_Concatenate = 0x006C5264;
inline constexpr std::uint32_t Op_Equal = 0x006E5350;
inline constexpr std::uint32_t Op_Not_Equal = 0x006F5350;
inline constexpr std::uint32_t Op_Less_Equal = 0x00705350;
inline constexpr std::uint32_t Op_Less = 0x00715350;
inline constexpr std::uint32_t Op_Greater_Equal = 0x00725350;
inline constexpr std::uint32_t Op_Greater = 0x00735350;

// Push instructions and literals: each pushes its operand.
inline constexpr std::uint32_t Push_Constant = 0x00532000;
inline constexpr std::uint32_t Push_Boolean = 0x00542200;
inline constexpr std::uint32_t Number_Literal = 0x00552200;
inline constexpr std::uint32_t Push_Number = 0x00562200;
inline constexpr std::uint32_t Push_Double = 0x00572300;
inline constexpr std::uint32_t String_Literal = 0x00582400;
inline constexpr std::uint32_t Date_Literal = 0x00592500;

// Every keyword: X(TEXT, number, class word). The constants below are Kw_TEXT.
// DAY, HOUR, MINUTE, MONTH, SECOND, YEAR and WEEKDAY give the date parts that the run time
// handles under their numbers, so rename formulas can take a file date apart.
#define KORVO_FORMULA_KEYWORDS(X)                                                              \
  X(FALSE, 2, 0x1100) X(TRUE, 3, 0x1100)                                                       \
  X(VBCR, 4, 0x1400) X(VBCRLF, 5, 0x1400) X(VBLF, 6, 0x1400) X(VBNULLCHAR, 7, 0x1400)          \
  X(VBTAB, 8, 0x1400) X(PI, 9, 0x1300)                                                         \
  X(VBEMPTY, 10, 0x1200) X(VBNULL, 11, 0x1200) X(VBINTEGER, 12, 0x1200)                        \
  X(VBLONG, 13, 0x1200) X(VBSINGLE, 14, 0x1200) X(VBDOUBLE, 15, 0x1200)                        \
  X(VBCURRENCY, 16, 0x1200) X(VBDATE, 17, 0x1200) X(VBSTRING, 18, 0x1200)                      \
  X(VBOBJECT, 19, 0x1200) X(VBERROR, 20, 0x1200) X(VBBOOLEAN, 21, 0x1200)                      \
  X(VBVARIANT, 22, 0x1200) X(VBDATAOBJECT, 23, 0x1200) X(VBDECIMAL, 24, 0x1200)                \
  X(VBBYTE, 25, 0x1200) X(VBARRAY, 26, 0x1200) X(VBBINARYCOMPARE, 27, 0x1200)                  \
  X(VBTEXTCOMPARE, 28, 0x1200) X(VBUSESYSTEM, 29, 0x1200) X(VBSUNDAY, 30, 0x1200)              \
  X(VBMONDAY, 31, 0x1200) X(VBTUESDAY, 32, 0x1200) X(VBWEDNESDAY, 33, 0x1200)                  \
  X(VBTHURSDAY, 34, 0x1200) X(VBFRIDAY, 35, 0x1200) X(VBSATURDAY, 36, 0x1200)                  \
  X(VBFIRSTJAN1, 37, 0x1200) X(VBFIRSTFOURDAYS, 38, 0x1200) X(VBFIRSTFULLWEEK, 39, 0x1200)     \
  X(VBOKONLY, 40, 0x1200) X(VBOKCANCEL, 41, 0x1200) X(VBABORTRETRYIGNORE, 42, 0x1200)          \
  X(VBYESNOCANCEL, 43, 0x1200) X(VBYESNO, 44, 0x1200) X(VBRETRYCANCEL, 45, 0x1200)             \
  X(VBCRITICAL, 46, 0x1200) X(VBQUESTION, 47, 0x1200) X(VBEXCLAMATION, 48, 0x1200)             \
  X(VBINFORMATION, 49, 0x1200) X(VBDEFAULTBUTTON1, 50, 0x1200)                                 \
  X(VBDEFAULTBUTTON2, 51, 0x1200) X(VBDEFAULTBUTTON3, 52, 0x1200)                              \
  X(VBDEFAULTBUTTON4, 53, 0x1200) X(VBAPPLICATIONMODAL, 54, 0x1200)                            \
  X(VBSYSTEMMODAL, 55, 0x1200) X(VBMSGBOXHELPBUTTON, 56, 0x1200)                               \
  X(VBMSGBOXSETFOREGROUND, 57, 0x1200) X(VBMSGBOXRIGHT, 58, 0x1200)                            \
  X(VBMSGBOXRTLREADING, 59, 0x1200) X(VBOK, 60, 0x1200) X(VBCANCEL, 61, 0x1200)                \
  X(VBABORT, 62, 0x1200) X(VBRETRY, 63, 0x1200) X(VBIGNORE, 64, 0x1200) X(VBYES, 65, 0x1200)   \
  X(VBNO, 66, 0x1200) X(VBNORMAL, 67, 0x1200) X(VBREADONLY, 68, 0x1200)                        \
  X(VBHIDDEN, 69, 0x1200) X(VBSYSTEM, 70, 0x1200) X(VBVOLUME, 71, 0x1200)                      \
  X(VBDIRECTORY, 72, 0x1200) X(VBUPPERCASE, 73, 0x1200) X(VBLOWERCASE, 74, 0x1200)             \
  X(VBPROPERCASE, 75, 0x1200) X(VBWIDE, 76, 0x1200) X(VBNARROW, 77, 0x1200)                    \
  X(VBKATAKANA, 78, 0x1200) X(VBHIRAGANA, 79, 0x1200) X(VBUNICODE, 80, 0x1200)                 \
  X(VBFROMUNICODE, 81, 0x1200)                                                                 \
  X(DATE, 96, 0x3500) X(NOW, 97, 0x3500) X(TIME, 98, 0x3500) X(TIMER, 99, 0x3500)              \
  X(MOD, 104, 0x5178) X(LIKE, 109, 0x525A) X(NOT, 116, 0x5446) X(AND, 117, 0x543C)             \
  X(OR, 118, 0x5432) X(XOR, 119, 0x5428) X(EQV, 119, 0x541E) X(IMP, 119, 0x5414)               \
  X(ABS, 122, 0x61C8) X(ASC, 123, 0x61C8) X(ASCB, 124, 0x61C8) X(ASCW, 125, 0x61C8)            \
  X(ATN, 126, 0x61C8) X(CBOOL, 127, 0x61C8) X(CBYTE, 128, 0x61C8) X(CDATE, 129, 0x61C8)        \
  X(CDBL, 130, 0x61C8) X(CHR, 131, 0x61C8) X(CHRB, 132, 0x61C8) X(CHRW, 133, 0x61C8)           \
  X(CINT, 134, 0x61C8) X(CLNG, 135, 0x61C8) X(COS, 136, 0x61C8) X(CSNG, 137, 0x61C8)           \
  X(CSTR, 138, 0x61C8) X(CURDIR, 139, 0x60C8) X(DATEVALUE, 140, 0x61C8) X(DAY, 141, 0x61C8)    \
  X(ENVIRON, 142, 0x61C8) X(EXP, 143, 0x61C8) X(FILEDATETIME, 144, 0x61C8)                     \
  X(FILELEN, 145, 0x61C8) X(FIX, 146, 0x61C8) X(GETATTR, 147, 0x61C8) X(HEX, 148, 0x61C8)      \
  X(HOUR, 149, 0x61C8) X(INT, 150, 0x61C8) X(ISARRAY, 151, 0x61C8) X(ISDATE, 152, 0x61C8)      \
  X(ISEMPTY, 153, 0x61C8) X(ISNULL, 154, 0x61C8) X(ISNUMERIC, 155, 0x61C8)                     \
  X(LCASE, 156, 0x61C8) X(LEN, 157, 0x61C8) X(LENB, 158, 0x61C8) X(LTRIM, 159, 0x61C8)         \
  X(LOG, 160, 0x61C8) X(MINUTE, 161, 0x61C8) X(MONTH, 162, 0x61C8) X(OCT, 163, 0x61C8)         \
  X(RND, 164, 0x60C8) X(RTRIM, 165, 0x61C8) X(SGN, 166, 0x61C8) X(SECOND, 167, 0x61C8)         \
  X(SIN, 168, 0x61C8) X(SPACE, 169, 0x61C8) X(SQR, 170, 0x61C8) X(STRREVERSE, 171, 0x61C8)     \
  X(TAN, 172, 0x61C8) X(TIMEVALUE, 173, 0x61C8) X(TRIM, 174, 0x61C8)                           \
  X(TYPENAME, 175, 0x61C8) X(UCASE, 176, 0x61C8) X(VAL, 177, 0x61C8)                           \
  X(VARTYPE, 178, 0x61C8) X(YEAR, 179, 0x61C8) X(DIR, 180, 0x60C8)                             \
  X(FORMATDATETIME, 181, 0x60C8) X(GETALLSETTINGS, 182, 0x62C8) X(JOIN, 183, 0x60C8)           \
  X(LBOUND, 184, 0x60C8) X(LEFT, 185, 0x62C8) X(LEFTB, 186, 0x62C8) X(QUOTED, 187, 0x62C8)     \
  X(RIGHT, 188, 0x62C8) X(RIGHTB, 189, 0x62C8) X(ROUND, 190, 0x60C8) X(STRING, 191, 0x62C8)    \
  X(UBOUND, 192, 0x60C8) X(WEEKDAY, 193, 0x60C8) X(DATEADD, 194, 0x63C8)                       \
  X(DATESERIAL, 195, 0x63C8) X(FIRSTLIKEBEGIN, 196, 0x60C8) X(FIRSTLIKEEND, 197, 0x60C8)       \
  X(IIF, 198, 0x63C8) X(LASTLIKEBEGIN, 199, 0x60C8) X(LASTLIKEEND, 200, 0x60C8)                \
  X(MATCH, 201, 0x60C8) X(MID, 202, 0x60C8) X(MIDB, 203, 0x60C8) X(MONTHNAME, 204, 0x60C8)     \
  X(SCAN, 205, 0x60C8) X(SCANREV, 206, 0x60C8) X(SPAN, 207, 0x60C8) X(SPANREV, 208, 0x60C8)    \
  X(STRCOMP, 209, 0x60C8) X(STRCONV, 210, 0x60C8) X(TIMESERIAL, 211, 0x63C8)                   \
  X(WEEKDAYNAME, 212, 0x60C8) X(ASORT, 213, 0x60C8) X(ASORTLEN, 214, 0x60C8)                   \
  X(DATEPART, 215, 0x60C8) X(FILTER, 216, 0x60C8) X(FORMAT, 217, 0x60C8)                       \
  X(GETSETTING, 218, 0x60C8) X(INSTR, 219, 0x60C8) X(INSTRB, 220, 0x60C8)                      \
  X(INSTRREV, 221, 0x60C8) X(PARTITION, 222, 0x64C8) X(SPLIT, 223, 0x60C8)                     \
  X(SELECTBOX, 224, 0x60C8) X(DATEDIFF, 225, 0x60C8) X(FORMATCURRENCY, 226, 0x60C8)            \
  X(FORMATNUMBER, 227, 0x60C8) X(FORMATPERCENT, 228, 0x60C8) X(MSGBOX, 229, 0x60C8)            \
  X(REPLACE, 230, 0x60C8) X(INPUTBOX, 231, 0x60C8) X(ARRAY, 232, 0x60C8)                       \
  X(MAX, 234, 0x6FC8) X(MIN, 235, 0x6FC8)                                                      \
  X(BASE, 236, 0x7000) X(BEEP, 237, 0x7000) X(BYREF, 238, 0x7000) X(BYVAL, 239, 0x7000)        \
  X(CALL, 240, 0x7000) X(CASE, 241, 0x7000) X(CONST, 242, 0x7000) X(DIM, 243, 0x7000)          \
  X(DO, 244, 0x7000) X(ERASE, 245, 0x7000) X(FOR, 246, 0x7000) X(GOTO, 247, 0x7000)            \
  X(ELSE, 248, 0x7000) X(ELSEIF, 249, 0x7000) X(END, 250, 0x7000) X(EXIT, 251, 0x7000)         \
  X(FUNCTION, 252, 0x7000) X(IF, 254, 0x7000) X(LOOP, 256, 0x7000) X(NEXT, 257, 0x7000)        \
  X(OPTION, 258, 0x7000) X(OPTIONAL, 259, 0x7000) X(PRESERVE, 260, 0x7000)                     \
  X(PRIVATE, 261, 0x7000) X(PUBLIC, 262, 0x7000) X(RANDOMIZE, 263, 0x7000)                     \
  X(REDIM, 264, 0x7000) X(SELECT, 266, 0x7000) X(STATIC, 267, 0x7000) X(STEP, 268, 0x7000)     \
  X(SUB, 269, 0x7000) X(THEN, 270, 0x7000) X(TO, 271, 0x7000) X(UNTIL, 272, 0x7000)            \
  X(WEND, 273, 0x7000) X(WHILE, 274, 0x7000)                                                   \
  X(QUANDEL, 280, 0x9000) X(LISTS, 281, 0x9000) X(LIST, 282, 0x9000) X(COUNT, 283, 0x9000)     \
  X(ITEMS, 284, 0x9000) X(ITEM, 285, 0x9000) X(BRASKO, 286, 0x9000)                            \
  X(ABSOLUTEEXE, 287, 0x61C8) X(ABSOLUTEFILEPATH, 288, 0x61C8)

#define KORVO_FORMULA_KEYWORD_CONSTANT(word, number, class_word) \
  inline constexpr std::uint32_t Kw_##word = Make_Code(number, class_word);
KORVO_FORMULA_KEYWORDS(KORVO_FORMULA_KEYWORD_CONSTANT)
#undef KORVO_FORMULA_KEYWORD_CONSTANT

// Statement codes that no keyword spells.
inline constexpr std::uint32_t Call_Statement = 0x00FD7000;
inline constexpr std::uint32_t Label_Statement = 0x00FF7000;
inline constexpr std::uint32_t ReDim_Preserve = 0x01097000;

// Function class: calls of the user's Functions and Subs.
inline constexpr std::uint32_t Call_Unit = 0x00E96FC8;

// Load and store instructions. Assign_List, Load_Element and Assign_Element carry their count
// in the low byte.
inline constexpr std::uint32_t Assignment_Target = 0x0123A000;
inline constexpr std::uint32_t Load_Variable = 0x0124A100;
inline constexpr std::uint32_t Assign_Variable = 0x0125A200;
inline constexpr std::uint32_t Assign_List = 0x0126A300;
inline constexpr std::uint32_t Load_Element = 0x0127A400;
inline constexpr std::uint32_t Element_Reference = 0x0127A4D2;
inline constexpr std::uint32_t Assign_Element = 0x0128A500;
inline constexpr std::uint32_t Assign_Result = 0x0129A600;
inline constexpr std::uint32_t Mid_Assign = 0x012AA700;
inline constexpr std::uint32_t MidB_Assign = 0x012BA700;
inline constexpr std::uint32_t Name_Argument = 0x012CA800;

// Members of the QUANDEL object.
inline constexpr std::uint32_t Lists_Member = 0x012EB000;
inline constexpr std::uint32_t List_Count_Member = 0x012FB000;
inline constexpr std::uint32_t List_Items_Member = 0x0130B000;
inline constexpr std::uint32_t List_Item_Member = 0x0131B000;

// Control instructions.
inline constexpr std::uint32_t Jump = 0x0133C000;
inline constexpr std::uint32_t Jump_If_True = 0x0134C000;
inline constexpr std::uint32_t Jump_If_False = 0x0135C000;
inline constexpr std::uint32_t For_Start = 0x0136C000;
inline constexpr std::uint32_t For_Next = 0x0137C000;
inline constexpr std::uint32_t For_Finish = 0x0138C000;
inline constexpr std::uint32_t Unit_Enter = 0x0139C000;
inline constexpr std::uint32_t Unit_Return = 0x013AC000;
inline constexpr std::uint32_t Block_Enter = 0x013BC000;
inline constexpr std::uint32_t Block_Enter_Do = 0x013BC100;
inline constexpr std::uint32_t Block_Enter_For = 0x013BC200;
inline constexpr std::uint32_t Block_Leave = 0x013CC000;
inline constexpr std::uint32_t Block_Exit = 0x013DC000;
inline constexpr std::uint32_t Value_Discard = 0x013EC000;
inline constexpr std::uint32_t Program_End = 0x013FC000;

// Argument kinds: one word per argument position of a function.
//   bits 20-23  1 = required          bits 16-19  1 = passed by name (a variable)
//   bits 12-15  1 = repeat (bits 0-11 say how many arguments the entry stands for),
//               3 = default (optional; a left-off argument gets the number in bits 0-11)
inline constexpr std::uint32_t Arg_Required = 0x00100000;
inline constexpr std::uint32_t Arg_By_Name = 0x00110000;
inline constexpr std::uint32_t Arg_Optional = 0;
inline constexpr std::uint32_t Arg_Repeat = 0x1000;
inline constexpr std::uint32_t Arg_Default = 0x3000;

constexpr bool Arg_Is_Required(std::uint32_t kind) { return ((kind >> 20) & 0xF) == 1; }
constexpr bool Arg_Is_By_Name(std::uint32_t kind) { return ((kind >> 16) & 0xF) == 1; }
constexpr bool Arg_Is_Repeat(std::uint32_t kind) { return ((kind >> 12) & 0xF) == 1; }
constexpr bool Arg_Is_Default(std::uint32_t kind) { return ((kind >> 12) & 0xF) == 3; }
constexpr std::uint32_t Arg_Count_Or_Default(std::uint32_t kind) { return kind & 0xFFF; }

}  // namespace korvo::token_code

namespace korvo {

// The keyword table: the code of the keyword whose text equals name exactly (the caller has
// upper-cased it), Identifier for every other name.
std::uint32_t Keyword_Code(std::string_view name);

// The keyword's text for a keyword code, empty for codes that no keyword spells.
std::string_view Keyword_Text(std::uint32_t code);

}  // namespace korvo
