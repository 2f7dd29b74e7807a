// The primitives on a text object's runs and caret places; its records are in
// text_records.h. Texts are UTF-8; every character index and length here counts characters
// (code points), never bytes. Run and character numbers are 1-based, as the caret places
// store them: run 0 or a character 0 are places, not errors.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rich_text/text_records.h"

namespace korvo {

// The state of a newly created text object: no runs, a current style without outline
// (Outline_Color -1) and a horizontal scale of 1.
Paragraph_State Initial_Paragraph_State();

// Character counting and cutting of UTF-8 texts, by characters.
std::int32_t Text_Length(std::string_view text);
std::string Text_Left(std::string_view text, std::int32_t count);
std::string Text_Right(std::string_view text, std::int32_t count);

// The two places in order: swapped when a comes after b (by run, then character, then an
// after-place after a before-place). Equivalent places of different form are not merged.
void Order_Positions(const Caret_Position& a, const Caret_Position& b, Caret_Position& first,
                     Caret_Position& last);

bool Is_Valid_Run(const Paragraph_State& state, std::int32_t index);
// The number of characters of a run; 0 for an index that is not a valid run.
std::int32_t Run_Length(const Paragraph_State& state, std::int32_t index);

// With no runs the run becomes 0. Otherwise the run is clamped into the runs, a character
// below 1 becomes the place before character 1, and one past the run's end the place after
// its last character; so a place in an empty run is {run, 0, after}.
Caret_Position Normalize_Position(const Paragraph_State& state, Caret_Position place);
// The text of the normalised place's run left and right of the place ("" with no runs).
std::string Text_Before_Position(const Paragraph_State& state, const Caret_Position& place);
std::string Text_After_Position(const Paragraph_State& state, const Caret_Position& place);

void Move_To_Run_Start(Caret_Position& place);
void Move_To_Run_End(const Paragraph_State& state, Caret_Position& place);

// The character next to a place, backward or forward. Past a run's end it is character 1
// of the next run (which may not exist); before a run's start the last character of the
// previous run, or character 0 of the previous run number when that run is not valid.
Character_Place Adjacent_Character(const Paragraph_State& state, const Caret_Position& place,
                                   bool forward);

// The selected part of one run, and of all runs joined.
std::string Selected_Text_Of_Run(const Paragraph_State& state, std::int32_t run);
std::string Get_Selected_Text(const Paragraph_State& state);
// The selected pieces, one per run with selected text, each in its run's style. Returns the
// count; with an empty selection (or no selected text) returns 0 and leaves `runs` alone.
std::int32_t Get_Selected_Runs(const Paragraph_State& state, std::vector<Text_Run>& runs);

// The editing primitives below change the state; the caller wraps them in an edit step.

// Empties a valid run's text and keeps its style.
void Clear_Run_Text(Paragraph_State& state, std::int32_t run);
// Opens an empty run at `index` (clamped into the grown runs) that keeps the style of the
// run that stood there; that run and the ones after it move up, and so do selection ends in
// them. Returns the index used.
std::int32_t Insert_Run(Paragraph_State& state, std::int32_t index);
// Removes every run whose text is empty. A selection end in a removed run goes before
// character 1 of the run that moves into its index; ends in moved runs move with them.
void Remove_Empty_Characters(Paragraph_State& state);
// Joins neighbouring runs of equal style into the first of each group, moving selection
// ends with their characters, then removes the emptied runs.
void Merge_Adjacent_Runs(Paragraph_State& state);

// Same count, and run by run equal styles (Styles_Equal) and equal texts (case counts).
bool Runs_Equal(std::span<const Text_Run> a, std::span<const Text_Run> b);

}  // namespace korvo
