/*
 * Compares caret places by gap number and finds the line or place that a caret or a point belongs
 * to. Find_Line_Of_Position measures the runs and lets Position_In_Range decide, which turns to
 * Positions_Equal for places on runs outside the range. Run_Text_In_Range cuts text by the same
 * gap numbers, while Hit_Test_Lines works from the lines' stored offsets alone. Runs, characters
 * and lines count from 1 but are stored from 0, hence the many steps of one.
 */
#include "rich_text/layout/caret_places.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "foundation/geometry.h"
#include "picture_model/picture_numbers.h"
#include "platform/core/text.h"
#include "rich_text/text_style.h"

namespace korvo {
namespace {

using picture_numbers::Round_Long;

// (3, after) and (4, before) both give 4. The sum is widened first, so the largest character
// number cannot overflow.
std::int64_t Gap(const Caret_Position& p) {
  return p.After ? static_cast<std::int64_t>(p.Char) + 1 : p.Char;
}

std::int32_t Length_Of_Run(std::span<const Text_Run> runs, std::int32_t r) {
  if (r < 1 || r > static_cast<std::int64_t>(runs.size())) return 0;
  return static_cast<std::int32_t>(
      platform::text::length(runs[static_cast<std::size_t>(r - 1)].Text));
}

// Same place in one run: equal, or (c, after) against (c + 1, before).
bool Same_Run_Equal(const Caret_Position& a, const Caret_Position& b) {
  // Looks one way only; Positions_Equal calls it with both orders.
  if (a.Char == b.Char && a.After == b.After) return true;
  return a.After && !b.After && static_cast<std::int64_t>(a.Char) + 1 == b.Char;
}

// The distance from v to the closed interval [low, high] as the hit test rounds it; -1 inside.
std::int32_t Distance_Outside(float v, float low, float high) {
  // A distance under one half rounds to 0, which still counts as outside, so callers must test for
  // -1 and not for 0.
  if (v < low) return Round_Long(static_cast<double>(low) - v);
  if (v > high) return Round_Long(static_cast<double>(v) - high);
  return -1;
}

}  // namespace

bool Positions_Equal(const Caret_Position& a, std::int32_t a_length, const Caret_Position& b,
                     std::int32_t b_length) {
  if (a.Run == b.Run) return Same_Run_Equal(a, b) || Same_Run_Equal(b, a);
  if (static_cast<std::int64_t>(a.Run) + 1 == b.Run) {
    // With a run of length 5, (2, 5, after) is (3, 1, before). Only neighbouring runs meet this
    // way.
    return a.Char == a_length && a.After && b.Char == 1 && !b.After;
  }
  if (static_cast<std::int64_t>(b.Run) + 1 == a.Run) {
    return b.Char == b_length && b.After && a.Char == 1 && !a.After;
  }
  return false;
}

bool Position_In_Range(const Caret_Position& p, std::int32_t p_length, const Caret_Position& s,
                       std::int32_t s_length, const Caret_Position& e, std::int32_t e_length) {
  if (p.Run < s.Run || p.Run > e.Run) {
    return Positions_Equal(p, p_length, s, s_length) || Positions_Equal(p, p_length, e, e_length);
  }
  // When s and e share a run, both of these checks apply; a run strictly between them needs
  // neither.
  if (p.Run == s.Run && Gap(p) < Gap(s)) return false;
  if (p.Run == e.Run && Gap(p) > Gap(e)) return false;
  return true;
}

std::int32_t Find_Line_Of_Position(std::span<const Text_Run> runs,
                                   std::span<const Text_Line> lines, const Caret_Position& p) {
  const std::int32_t p_length = Length_Of_Run(runs, p.Run);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Text_Line& line = lines[i];
    if (line.Positions.empty()) continue;
    const Caret_Position& first = line.Positions.front();
    const Caret_Position& last = line.Positions.back();
    if (Position_In_Range(p, p_length, first, Length_Of_Run(runs, first.Run), last,
                          Length_Of_Run(runs, last.Run))) {
      // A place shared by two lines, such as (1, 5, after) ending one and (1, 6, before) starting
      // the next, goes to the earlier line.
      return static_cast<std::int32_t>(i + 1);
    }
  }
  return -1;
}

std::string Run_Text_In_Range(std::span<const Text_Run> runs, std::int32_t r,
                              const Caret_Position& a, const Caret_Position& b) {
  if (r < a.Run || r > b.Run || r < 1 || r > static_cast<std::int64_t>(runs.size())) return {};
  const std::u32string chars = platform::text::to_u32(runs[static_cast<std::size_t>(r - 1)].Text);
  const auto length = static_cast<std::int64_t>(chars.size());
  // A gap number is also the number of the character right after the gap. From (1, 2, after) to
  // (1, 4, after) the cut runs from 3 to 5 - 1 = 4, "cd" of "abcdef". Equal gaps put the end
  // before the start.
  const std::int64_t start = std::max<std::int64_t>(r == a.Run ? Gap(a) : 1, 1);
  const std::int64_t end = std::min<std::int64_t>(r == b.Run ? Gap(b) - 1 : length, length);
  if (end < start) return {};
  return platform::text::from_u32(std::u32string_view(chars).substr(
      static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1)));
}

void Hit_Test_Lines(std::span<const Text_Line> lines, float x, float y, std::int32_t& line,
                    std::int32_t& place) {
  line = -1;
  place = -1;
  bool chosen_level = false;  // the chosen line is level with the point
  std::int32_t chosen_horizontal = 0;
  std::int32_t chosen_vertical = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Text_Line& candidate = lines[i];
    const std::int32_t count = candidate.Position_Count();
    // Skips a line with fewer offsets than places, which would be read past their end below.
    if (count == 0 || candidate.Position_X.size() < candidate.Positions.size()) continue;
    // The point in the line's own frame: the baseline along x from 0, y down.
    const Transform_Entry frame[2] = {
        {Transform_Translate, 0, 0, -static_cast<float>(candidate.X),
         -static_cast<float>(candidate.Y), 0},
        {Transform_Rotate, 0, 0, 0, 0, -Escapement_To_Radians(candidate.Escapement)}};
    float lx = x, ly = y;
    // Shifts to the line's start before turning back its angle; the other order would turn about
    // the picture's origin.
    Apply_Transform_List(lx, ly, frame, 2, false);

    const auto& offsets = candidate.Position_X;
    const auto x0 = static_cast<float>(offsets.front());
    const auto x1 = static_cast<float>(offsets[static_cast<std::size_t>(count - 1)]);
    const std::int32_t horizontal = Distance_Outside(lx, x0, x1);
    // Stays 1 for a point left of the line.
    std::int32_t nearest = 1;
    if (lx > x1) {
      nearest = count;
    } else if (horizontal == -1) {
      for (std::int32_t j = 1; j < count; ++j) {
        const auto left = static_cast<float>(offsets[static_cast<std::size_t>(j - 1)]);
        const auto right = static_cast<float>(offsets[static_cast<std::size_t>(j)]);
        if (left <= lx && lx <= right) {
          // Halfway goes left: with offsets 0, 10 and 20, a point at 15 gives place 2.
          nearest = (lx - left <= right - lx) ? j : j + 1;
          break;
        }
      }
    }
    const std::int32_t vertical = Distance_Outside(ly, -static_cast<float>(candidate.Ascent),
                                                   static_cast<float>(candidate.Descent));
    const auto number = static_cast<std::int32_t>(i + 1);
    if (horizontal == -1 && vertical == -1) {
      line = number;
      place = nearest;
      return;
    }
    bool take = false;
    if (vertical == -1) {
      take = line == -1 || horizontal < chosen_horizontal || !chosen_level;
    } else {
      // A chosen level line has a vertical distance of -1, so no line above or below can displace
      // it.
      take = line == -1 || vertical < chosen_vertical;
    }
    if (take) {
      line = number;
      place = nearest;
      chosen_level = vertical == -1;
      chosen_horizontal = horizontal;
      chosen_vertical = vertical;
    }
  }
}

}  // namespace korvo
