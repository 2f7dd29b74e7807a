// The source reader: walks the formula text one character at a time, skips blanks, comments
// and continued line ends, and hands out one token at a time. Peeking reads and then puts
// the position back. Positions are 1-based character (code point) positions.
#include "formulas/zan_evaluate.h"

#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;

namespace {

bool is_line_break(char32_t c) { return c == U'\r' || c == U'\n'; }
// Every control character and the blank count as blanks, except the line breaks.
bool is_blank(char32_t c) { return c <= 32 && !is_line_break(c); }

}  // namespace

char32_t zanEvaluate::Char_At(std::int32_t position) const {
  if (position < 1 || position > Source_Length) return 0;
  return Source_Chars[static_cast<std::size_t>(position) - 1];
}

bool zanEvaluate::Read_Token(std::uint32_t& token, rt::Variant& value, bool peek) {
  const std::int32_t saved_position = Position;
  const std::int32_t saved_start = Token_Start;
  token = 0;
  value = rt::Null{};

  // Skip to the start of a token. A run of line breaks stays on its last one, which the
  // token below then takes as one End_Of_Statement.
  while (Position <= Source_Length) {
    const char32_t c = Char_At(Position);
    if (is_line_break(c)) {
      while (Position < Source_Length && is_line_break(Char_At(Position + 1))) ++Position;
      break;
    }
    if (is_blank(c)) {
      ++Position;
      continue;
    }
    if (c == U'\'' || c == U'_') {
      ++Position;
      while (Position <= Source_Length && !is_line_break(Char_At(Position))) ++Position;
      const bool line_break = Position <= Source_Length;
      if (line_break) {
        while (Position < Source_Length && is_line_break(Char_At(Position + 1))) ++Position;
      }
      if (c == U'\'') break;  // a comment ends its line
      // A continuation: the rest of the line and its line end are ignored.
      if (line_break) ++Position;
      continue;
    }
    break;
  }

  Token_Start = Position;
  bool found = false;
  if (Position <= Source_Length) {
    const char32_t c = Char_At(Position);
    const char32_t u = Upper_Ascii(c);
    auto single = [&](std::uint32_t code) {
      ++Position;
      token = code;
      found = true;
    };
    switch (c) {
      case U'\r':
      case U'\n': single(tc::End_Of_Statement); break;
      case U'"':
        value = rt::Variant(Scan_String());
        token = tc::String_Literal;
        found = true;
        break;
      case U'#':
        value = Scan_Date();
        token = tc::Date_Literal;
        found = true;
        break;
      case U'+': single(tc::Op_Add); break;
      case U'-': single(tc::Op_Subtract); break;
      case U'*': single(tc::Op_Multiply); break;
      case U'/': single(tc::Op_Divide); break;
      case U'\\': single(tc::Op_Integer_Divide); break;
      case U'^': single(tc::Op_Power); break;
      case U'=': single(tc::Op_Equal); break;
      case U':': single(tc::Colon); break;
      case U'(': single(tc::Left_Paren); break;
      case U',': single(tc::Comma); break;
      case U')': single(tc::Right_Paren); break;
      case U'.': single(tc::Period); break;
      case U'&': {
        const char32_t next = Upper_Ascii(Char_At(Position + 1));
        if (Position < Source_Length && (next == U'H' || next == U'O')) {
          value = Scan_Number();
          token = tc::Number_Literal;
          found = true;
        } else {
          single(tc::Op_Concatenate);
        }
        break;
      }
      case U'<':
        single(tc::Op_Less);
        if (Char_At(Position) == U'>' && Position <= Source_Length) {
          ++Position;
          token = tc::Op_Not_Equal;
        } else if (Char_At(Position) == U'=' && Position <= Source_Length) {
          ++Position;
          token = tc::Op_Less_Equal;
        }
        break;
      case U'>':
        single(tc::Op_Greater);
        if (Char_At(Position) == U'=' && Position <= Source_Length) {
          ++Position;
          token = tc::Op_Greater_Equal;
        }
        break;
      default:
        if (c >= U'0' && c <= U'9') {
          value = Scan_Number();
          token = tc::Number_Literal;
          found = true;
        } else if (u >= U'A' && u <= U'Z') {
          std::string name = Scan_Identifier();
          std::string upper = name;
          for (char& ch : upper) {
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
          }
          token = Keyword_Code(upper);
          value = rt::Variant(std::move(name));
          found = true;
        }
        // Any other character starts no token; the position stays on it.
        break;
    }
  }
  if (!found && Position > Source_Length) {
    token = tc::End_Of_Program;
    found = true;
  }
  if (peek) {
    Position = saved_position;
    Token_Start = saved_start;
  }
  return found;
}

bool zanEvaluate::Peek_Token(std::uint32_t& token, rt::Variant& value) {
  return Read_Token(token, value, true);
}

bool zanEvaluate::Next_Token(std::uint32_t& token, rt::Variant& value) {
  if (Read_Token(token, value, false)) return true;
  Record_Compile_Error(1, "Unexpected end of program", Token_Start);
  return false;
}

bool zanEvaluate::Accept_Token(std::uint32_t expected, std::uint32_t& token, rt::Variant& value) {
  if (token != expected) return false;
  return Next_Token(token, value);
}

bool zanEvaluate::Require_Token(std::uint32_t expected, std::string_view message,
                                std::uint32_t& token, rt::Variant& value) {
  if (Accept_Token(expected, token, value)) return true;
  // When the token was there and the text ended behind it, the end-of-program error came
  // first and is the one kept.
  Record_Compile_Error(1, message);
  return false;
}

void zanEvaluate::Begin_Statement() {
  Statements.push_back(Statement_Mark{Token_Start, static_cast<std::int32_t>(Code.size()) + 1});
}

}  // namespace korvo
