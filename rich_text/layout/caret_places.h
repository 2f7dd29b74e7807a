// Caret places of a laid-out paragraph: equality of places named differently, ranges of places,
// the line that holds a place, the text of a run between two places, and the place nearest a
// point of the picture. Pure functions of their arguments.
//
// A place (r, c, after) lies after character c of run r, (r, c, before) before it. Its gap
// number in its run is c + 1 for an after-place, else c. A place may name run 0 or the run
// after the last (a text ending in a line break ends there); such a run has length 0 and no
// text is ever cut from it. Run texts are UTF-8 and lengths count code points.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "rich_text/text_records.h"

namespace korvo {

// True when the two places are one place: equal, or (c, after) against (c + 1, before) in one
// run, or (length, after) of a run against (1, before) of the next. `a_length` and
// `b_length` are the lengths of the places' runs.
bool Positions_Equal(const Caret_Position& a, std::int32_t a_length, const Caret_Position& b,
                     std::int32_t b_length);

// Whether p lies in the closed range from s to e (s not after e): inside the runs between
// them, and on s's and e's own runs at or after s and at or before e by gap number. A place
// on a run outside s.Run .. e.Run counts only when it equals s or e.
bool Position_In_Range(const Caret_Position& p, std::int32_t p_length, const Caret_Position& s,
                       std::int32_t s_length, const Caret_Position& e, std::int32_t e_length);

// The first line (1-based) with places whose range from its first to its last place holds p;
// -1 when none does.
std::int32_t Find_Line_Of_Position(std::span<const Text_Run> runs,
                                   std::span<const Text_Line> lines, const Caret_Position& p);

// The characters of run r (1-based) between places a and b (a not after b); empty when r lies
// outside a.Run .. b.Run or outside the runs, and for an empty range of places.
std::string Run_Text_In_Range(std::span<const Text_Run> runs, std::int32_t r,
                              const Caret_Position& a, const Caret_Position& b);

// The line (1-based) and the index into its places (1-based) nearest the picture point: a line
// holding the point both ways wins at once; otherwise a line level with the point competes by
// its horizontal distance and beats any line above or below it, and lines above or below
// compete by their vertical distance; ties keep the earlier line. Both -1 without lines that
// have places.
void Hit_Test_Lines(std::span<const Text_Line> lines, float x, float y, std::int32_t& line,
                    std::int32_t& place);

}  // namespace korvo
