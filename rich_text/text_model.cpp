/*
 * Cuts, selects and restructures the styled runs of a text object while keeping the two selection
 * ends on their characters. Reading a selection orders its ends, normalises them, then cuts each
 * run between them by counting characters on either side of a place. Structural edits renumber
 * Selection_Mark and Caret together with Runs, and merging finishes by removing the runs it
 * emptied. Lines is not touched here, so after an edit the caret places stored in it still carry
 * the old numbering.
 */
#include "rich_text/text_model.h"

#include <algorithm>

#include "platform/core/text.h"
#include "rich_text/text_style.h"

namespace korvo {

namespace {

// Where a run's text is cut by a place: the characters left of it.
std::int32_t Characters_Before(const Caret_Position& place) {
  // After character 3 there are 3 characters to the left, before it 2; the empty-run place {run,
  // 0, after} gives 0.
  return place.After ? place.Char : place.Char - 1;
}

}  // namespace

Paragraph_State Initial_Paragraph_State() {
  Paragraph_State state;
  // The record defaults are 0, which would mean a black outline and, below, a horizontal scale of
  // nothing.
  state.Current_Style.Outline_Color = -1;
  state.Attributes.scalex = 1.0f;
  return state;
}

std::int32_t Text_Length(std::string_view text) {
  return static_cast<std::int32_t>(platform::text::to_u32(text).size());
}

std::string Text_Left(std::string_view text, std::int32_t count) {
  // This has to come before the cast below: a negative count would turn into a huge unsigned one
  // and return the whole text.
  if (count <= 0) return {};
  const std::u32string chars = platform::text::to_u32(text);
  if (static_cast<std::size_t>(count) >= chars.size()) return platform::text::from_u32(chars);
  return platform::text::from_u32(std::u32string_view(chars).substr(0, count));
}

std::string Text_Right(std::string_view text, std::int32_t count) {
  if (count <= 0) return {};
  const std::u32string chars = platform::text::to_u32(text);
  if (static_cast<std::size_t>(count) >= chars.size()) return platform::text::from_u32(chars);
  return platform::text::from_u32(std::u32string_view(chars).substr(chars.size() - count));
}

void Order_Positions(const Caret_Position& a, const Caret_Position& b, Caret_Position& first,
                     Caret_Position& last) {
  // Char is compared before After, so {1, 3, after} sorts behind {1, 3, before} but ahead of {1,
  // 4, before}, although the last two lie at the same spot. Equal places keep a as first.
  const bool a_after_b = a.Run > b.Run || (a.Run == b.Run && a.Char > b.Char) ||
                         (a.Run == b.Run && a.Char == b.Char && a.After && !b.After);
  const Caret_Position x = a, y = b;  // a or b may be first or last themselves
  first = a_after_b ? y : x;
  last = a_after_b ? x : y;
}

bool Is_Valid_Run(const Paragraph_State& state, std::int32_t index) {
  return index >= 1 && index <= state.Run_Count();
}

std::int32_t Run_Length(const Paragraph_State& state, std::int32_t index) {
  return Is_Valid_Run(state, index) ? Text_Length(state.run(index).Text) : 0;
}

Caret_Position Normalize_Position(const Paragraph_State& state, Caret_Position place) {
  if (state.Run_Count() == 0) {
    place.Run = 0;
    return place;
  }
  // Only the run number is clamped here: with three runs, {9, 1, before} becomes the start of run
  // 3, not its end.
  place.Run = std::clamp(place.Run, 1, state.Run_Count());
  if (place.Char < 1) {
    place.Char = 1;
    place.After = false;
  }
  // Checked after the lower bound so that an empty run works: character 0 is first raised to 1,
  // then found past length 0 and turned into {run, 0, after}.
  const std::int32_t length = Run_Length(state, place.Run);
  if (place.Char > length) {
    place.Char = length;
    place.After = true;
  }
  return place;
}

std::string Text_Before_Position(const Paragraph_State& state, const Caret_Position& place) {
  const Caret_Position p = Normalize_Position(state, place);
  if (!Is_Valid_Run(state, p.Run)) return {};
  return Text_Left(state.run(p.Run).Text, Characters_Before(p));
}

std::string Text_After_Position(const Paragraph_State& state, const Caret_Position& place) {
  const Caret_Position p = Normalize_Position(state, place);
  if (!Is_Valid_Run(state, p.Run)) return {};
  const std::string& text = state.run(p.Run).Text;
  // With "abcde" and a place after character 2, 5 - 2 = 3 characters remain: "cde".
  return Text_Right(text, Text_Length(text) - Characters_Before(p));
}

void Move_To_Run_Start(Caret_Position& place) {
  place.Char = 1;
  place.After = false;
}

void Move_To_Run_End(const Paragraph_State& state, Caret_Position& place) {
  if (Is_Valid_Run(state, place.Run)) {
    place.Char = Run_Length(state, place.Run);
    place.After = true;
  } else {
    place.Char = 1;
    place.After = false;
  }
}

Character_Place Adjacent_Character(const Paragraph_State& state, const Caret_Position& place,
                                   bool forward) {
  // The place is used as given, without normalising. From after character 3, forward is 4 and
  // backward is 3; from before it, forward is 3 and backward is 2.
  std::int32_t index;
  if (forward) {
    index = place.After ? place.Char + 1 : place.Char;
  } else {
    index = place.After ? place.Char : place.Char - 1;
  }
  if (index >= 1) {
    if (Is_Valid_Run(state, place.Run) && index > Run_Length(state, place.Run)) {
      return {place.Run + 1, 1};
    }
    return {place.Run, index};
  }
  // Empty runs are not skipped: an empty previous run yields character 0, as an invalid one does.
  const std::int32_t previous = place.Run - 1;
  if (Is_Valid_Run(state, previous)) return {previous, Run_Length(state, previous)};
  return {previous, 0};
}

namespace {

// The selection ends put in order and normalised.
void Selection_Range(const Paragraph_State& state, Caret_Position& first, Caret_Position& last) {
  Order_Positions(state.Selection_Mark, state.Caret, first, last);
  first = Normalize_Position(state, first);
  last = Normalize_Position(state, last);
}

std::string Selected_Text_Of_Run(const Paragraph_State& state, std::int32_t run,
                                 const Caret_Position& first, const Caret_Position& last) {
  // With no runs both ends normalise to run 0, so the callers' loops still pass 0 once and get an
  // empty text.
  if (!Is_Valid_Run(state, run)) return {};
  if (run > first.Run && run < last.Run) return state.run(run).Text;
  if (run == first.Run && run != last.Run) return Text_After_Position(state, first);
  if (run == last.Run && run != first.Run) return Text_Before_Position(state, last);
  if (run == first.Run && run == last.Run) {
    // Both ends lie in this run, so the tail behind last is taken off the tail behind first. In
    // "abcdef" from before 2 to after 4, the tails are "bcdef" and "ef", and 5 - 2 = 3 keeps
    // "bcd".
    const std::string after_first = Text_After_Position(state, first);
    const std::int32_t keep =
        Text_Length(after_first) - Text_Length(Text_After_Position(state, last));
    return Text_Left(after_first, keep);
  }
  return {};
}

}  // namespace

std::string Selected_Text_Of_Run(const Paragraph_State& state, std::int32_t run) {
  Caret_Position first, last;
  Selection_Range(state, first, last);
  return Selected_Text_Of_Run(state, run, first, last);
}

std::string Get_Selected_Text(const Paragraph_State& state) {
  Caret_Position first, last;
  Selection_Range(state, first, last);
  std::string text;
  for (std::int32_t r = first.Run; r <= last.Run; ++r) {
    text += Selected_Text_Of_Run(state, r, first, last);
  }
  return text;
}

std::int32_t Get_Selected_Runs(const Paragraph_State& state, std::vector<Text_Run>& runs) {
  Caret_Position first, last;
  Selection_Range(state, first, last);
  if (first == last) return 0;
  // Pieces are collected apart so that `runs` stays untouched when nothing is selected. That can
  // happen with unequal ends too, such as the end of one run and the start of the next.
  std::vector<Text_Run> pieces;
  for (std::int32_t r = first.Run; r <= last.Run; ++r) {
    std::string text = Selected_Text_Of_Run(state, r, first, last);
    if (!text.empty()) pieces.push_back({std::move(text), state.run(r).Style});
  }
  if (pieces.empty()) return 0;
  runs = std::move(pieces);
  return static_cast<std::int32_t>(runs.size());
}

void Clear_Run_Text(Paragraph_State& state, std::int32_t run) {
  if (Is_Valid_Run(state, run)) state.run(run).Text.clear();
}

std::int32_t Insert_Run(Paragraph_State& state, std::int32_t index) {
  const std::int32_t old_count = state.Run_Count();
  state.Runs.emplace_back();
  // Clamped after growing, so old_count + 1 is allowed and appends; that new run has a default
  // style, as nothing stood there.
  index = std::clamp(index, 1, state.Run_Count());
  // Runs are copied from the back so that none is overwritten before it has moved. For A, B, C and
  // index 2 this gives A, B, B, C, and clearing run 2 leaves an empty run in B's style.
  for (std::int32_t i = old_count; i >= index; --i) state.run(i + 1) = state.run(i);
  for (Caret_Position* end : {&state.Selection_Mark, &state.Caret}) {
    if (end->Run >= index && end->Run <= old_count) ++end->Run;
  }
  Clear_Run_Text(state, index);
  return index;
}

void Remove_Empty_Characters(Paragraph_State& state) {
  const std::int32_t old_count = state.Run_Count();
  // new_index[r] is where run r goes; 0 for a removed run.
  std::vector<std::int32_t> new_index(static_cast<std::size_t>(old_count) + 1, 0);
  std::vector<Text_Run> kept;
  for (std::int32_t r = 1; r <= old_count; ++r) {
    if (state.run(r).Text.empty()) continue;
    kept.push_back(std::move(state.run(r)));
    new_index[static_cast<std::size_t>(r)] = static_cast<std::int32_t>(kept.size());
  }
  const std::int32_t removed = old_count - static_cast<std::int32_t>(kept.size());
  for (Caret_Position* end : {&state.Selection_Mark, &state.Caret}) {
    // An end past the last run keeps its distance from it; one below run 1 is left alone.
    if (end->Run > old_count) {
      end->Run -= removed;
    } else if (end->Run >= 1) {
      const std::int32_t moved_to = new_index[static_cast<std::size_t>(end->Run)];
      if (moved_to != 0) {
        end->Run = moved_to;
      } else {
        // The run that moves into the removed run's index is the next kept one.
        std::int32_t kept_before = 0;
        for (std::int32_t r = end->Run - 1; r >= 1 && kept_before == 0; --r) {
          kept_before = new_index[static_cast<std::size_t>(r)];
        }
        *end = {kept_before + 1, 1, false};
      }
    }
  }
  state.Runs = std::move(kept);
}

void Merge_Adjacent_Runs(Paragraph_State& state) {
  std::int32_t group_first = 1;
  for (std::int32_t r = 2; r <= state.Run_Count(); ++r) {
    Text_Run& head = state.run(group_first);
    Text_Run& next = state.run(r);
    // Styles_Equal ignores Font_Number, so a merged run keeps the number of its head. Empty runs
    // are compared too: one of another style between two like runs keeps them apart.
    if (!Styles_Equal(head.Style, next.Style)) {
      group_first = r;
      continue;
    }
    // Measured before the append, since ends in the next run shift by the old length: joining "cd"
    // to "ab" moves character 1 to 3.
    const std::int32_t head_length = Text_Length(head.Text);
    for (Caret_Position* end : {&state.Selection_Mark, &state.Caret}) {
      if (end->Run == r) {
        end->Run = group_first;
        end->Char += head_length;
      }
    }
    head.Text += next.Text;
    // Emptied rather than erased, so run numbers and the loop stay valid until the removal at the
    // end.
    next.Text.clear();
  }
  Remove_Empty_Characters(state);
}

bool Runs_Equal(std::span<const Text_Run> a, std::span<const Text_Run> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!Styles_Equal(a[i].Style, b[i].Style) || a[i].Text != b[i].Text) return false;
  }
  return true;
}

}  // namespace korvo
