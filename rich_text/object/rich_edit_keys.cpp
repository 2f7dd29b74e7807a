// The keys of a text object: editing commands, typed characters and symbols, and moving the
// caret, with Shift extending the selection.
#include <cstdlib>
#include <string>

#include "platform/core/text.h"
#include "rich_text/layout/caret_places.h"
#include "rich_text/object/rich_edit.h"
#include "rich_text/text_model.h"

namespace korvo {

namespace {

constexpr int Shift_Bit = 1;
constexpr int Ctrl_Bit = 2;
constexpr int Alt_Bit = 4;

constexpr int Key_Backspace = 8;
constexpr int Key_Enter = 13;
constexpr int Key_End = 35;
constexpr int Key_Home = 36;
constexpr int Key_Left = 37;
constexpr int Key_Up = 38;
constexpr int Key_Right = 39;
constexpr int Key_Down = 40;
constexpr int Key_Insert = 45;
constexpr int Key_Delete = 46;
constexpr int Key_A = 65;
constexpr int Key_C = 67;
constexpr int Key_R = 82;
constexpr int Key_T = 84;
constexpr int Key_V = 86;
constexpr int Key_X = 88;
constexpr int Key_Y = 89;
constexpr int Key_Z = 90;
constexpr int Key_Full_Stop = 190;

// The first character below 32 that a key press types.
constexpr int First_Typed_Character = 32;

// Moves to the before side of the same character first and then to the character ahead of it: {1,
// 3, true} becomes {1, 3, false}, then {1, 2, false}. From the front of a run it goes before the
// last character of the previous run; at the front of the first run it stays put.
Caret_Position Left_Of(const Paragraph_State& state, Caret_Position p) {
  if (p.After) {
    p.After = false;
    return p;
  }
  --p.Char;
  if (p.Char < 1) {
    if (Is_Valid_Run(state, p.Run - 1)) {
      --p.Run;
      p.Char = Run_Length(state, p.Run);
    } else {
      p.Char = 1;
    }
  }
  return p;
}

// Mirrors Left_Of by taking the after side first: {1, 2, false} becomes {1, 2, true}, then {1, 3,
// true}.
Caret_Position Right_Of(const Paragraph_State& state, Caret_Position p) {
  if (!p.After) {
    p.After = true;
  } else {
    ++p.Char;
  }
  // Leaving a run of 5 characters, {1, 5, true} goes on to {2, 1, true}. It skips {2, 1, false},
  // because that is the same gap as the end of run 1 and the key press would seem to do nothing.
  // With no run to follow, the caret is pinned after the last character.
  if (Is_Valid_Run(state, p.Run) && p.Char > Run_Length(state, p.Run)) {
    if (Is_Valid_Run(state, p.Run + 1)) {
      p = {p.Run + 1, 1, true};
    } else {
      p = {p.Run, Run_Length(state, p.Run), true};
    }
  }
  return p;
}

// The run lengths go along with the positions because one gap can be written in two ways: {1, 2,
// true} and {1, 3, false} both lie between characters 2 and 3.
bool Same_Place(const Paragraph_State& state, const Caret_Position& a, const Caret_Position& b) {
  return Positions_Equal(a, Run_Length(state, a.Run), b, Run_Length(state, b.Run));
}

// The place of the line above (step -1) or below (+1) nearest in offset to the first line
// place equal to p that has such a line; p itself when none has.
Caret_Position Vertical_Of(const Paragraph_State& state, const Caret_Position& p, int step) {
  const auto line_count = static_cast<std::size_t>(state.Line_Count());
  for (std::size_t i = 0; i < line_count; ++i) {
    const Text_Line& line = state.Lines[i];
    for (std::size_t k = 0; k < line.Positions.size(); ++k) {
      if (!Same_Place(state, line.Positions[k], p)) continue;
      const std::int64_t target = static_cast<std::int64_t>(i) + step;
      if (target < 0 || target >= static_cast<std::int64_t>(line_count)) continue;
      const Text_Line& other = state.Lines[static_cast<std::size_t>(target)];
      if (other.Positions.empty()) continue;
      const std::int64_t x = line.Position_X[k];
      std::size_t best = 0;
      // The comparison is strict, so of two equally near places the earlier one wins.
      for (std::size_t j = 1; j < other.Positions.size(); ++j)
        if (std::llabs(other.Position_X[j] - x) < std::llabs(other.Position_X[best] - x)) best = j;
      return other.Positions[best];
    }
  }
  return p;
}

// The first or last place of the first line holding p; nullopt-like `found` false when none.
bool Line_End_Of(const Paragraph_State& state, Caret_Position& p, bool end) {
  for (const Text_Line& line : state.Lines) {
    for (const Caret_Position& place : line.Positions) {
      if (!Same_Place(state, place, p)) continue;
      p = end ? line.Positions.back() : line.Positions.front();
      return true;
    }
  }
  return false;
}

}  // namespace

// The tests run in order and the first match wins, so the order decides what a chord with several
// modifiers does. A key that was acted on is set to 0 for the caller; any other keeps its code.
void zanRichEdit::KeyDown(int& KeyCode, int& Shift) {
  if (!HasFocus_) return;
  const bool shift = (Shift & Shift_Bit) != 0;
  const bool ctrl = (Shift & Ctrl_Bit) != 0;
  const bool alt = (Shift & Alt_Bit) != 0;
  const auto command = [&](auto&& action) {
    action();
    KeyCode = 0;
  };
  const int key = KeyCode;
  if (key == Key_Enter) return command([&] { Insert_Text("\r"); });
  // Has to stand before the Ctrl commands, or Ctrl+Alt+C would copy instead of typing its symbol.
  // A chord not listed here falls through, so Ctrl+Alt+V still pastes.
  if (ctrl && alt) {
    if (key == Key_C) return command([&] { Insert_Text("\u00A9"); });
    if (key == Key_T) return command([&] { Insert_Text("\u2122"); });
    if (key == Key_R) return command([&] { Insert_Text("\u00AE"); });
    if (key == Key_Full_Stop) return command([&] { Insert_Text("\u2026"); });
  }
  if ((key == Key_Insert && shift) || (key == Key_V && ctrl)) return command([&] { Paste(); });
  // Shift+Delete must be caught here, before the plain Delete branch below takes it for a
  // deletion.
  if ((key == Key_X && ctrl) || (key == Key_Delete && shift)) return command([&] { Cut(); });
  if ((key == Key_C || key == Key_Insert) && ctrl) return command([&] { Copy(); });
  if (key == Key_A && ctrl) return command([&] { SelectAll(); });
  if (key == Key_Z && ctrl) return command([&] { Undo(); });
  if (key == Key_Y && ctrl) return command([&] { Redo(); });
  if (key == Key_Backspace) {
    return command([&] {
      if (Get_Selected_Text(State_).empty())
        Delete_Backward();
      else
        Delete_Selection();
    });
  }
  if (key == Key_Delete) {
    return command([&] {
      if (!Get_Selected_Text(State_).empty())
        Delete_Selection();
      else
        Delete_Forward();
    });
  }

  // The movement is worked out on a copy; State_ changes through Set_Selection at the end.
  Caret_Position p = State_.Caret;
  switch (key) {
    case Key_Left:
      p = Left_Of(State_, p);
      break;
    case Key_Right:
      p = Right_Of(State_, p);
      break;
    case Key_Up:
    case Key_Down:
      p = Vertical_Of(State_, p, key == Key_Up ? -1 : 1);
      break;
    case Key_Home:
    case Key_End:
      if (ctrl) {
        if (key == Key_Home) {
          p = {1, 1, false};
        } else {
          // With 3 runs, the last one 7 characters long, this gives {3, 7, true}; without a valid
          // last run the character is 0.
          const std::int32_t last = State_.Run_Count();
          p = {last, Is_Valid_Run(State_, last) ? Run_Length(State_, last) : 0, true};
        }
      } else if (!Line_End_Of(State_, p, key == Key_End)) {
        // A caret found on no line has no line end to go to, so the key is left unhandled with its
        // code intact.
        return;
      }
      break;
    default:
      return;
  }
  KeyCode = 0;
  // Keeping the mark stretches the selection from there to p; giving p for both ends collapses it
  // to a caret.
  if (shift)
    Set_Selection(State_.Selection_Mark, p);
  else
    Set_Selection(p, p);
}

void zanRichEdit::KeyPress(int& KeyAscii) {
  if (!HasFocus_ || KeyAscii < First_Typed_Character) return;
  // Only characters are typed: nothing past the last code point, no lone surrogate halves.
  if (KeyAscii > 0x10FFFF || (KeyAscii >= 0xD800 && KeyAscii <= 0xDFFF)) return;
  std::string character;
  platform::text::append_utf8(character, static_cast<char32_t>(KeyAscii));
  Insert_Text(character);
  // Tells the caller that the character has been used up.
  KeyAscii = 0;
}

}  // namespace korvo
