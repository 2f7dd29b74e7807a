// What the describe, slide-time and name-table dialogs make of the cells the person leaves:
// plain functions without a window, so that every rule is tested on its own.
#pragma once

#include <string>
#include <vector>

#include "foundation/settings.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

// The longest slide time a picture can be given, in seconds (an hour), the bound the slide
// shows apply to the times read from files as well.
inline constexpr float Longest_Slide_Time = 3600.0f;

// The slide time of a cell in seconds: a number t with 0 < t <= Longest_Slide_Time. Anything
// else (empty, not a number, 0, negative, larger, not finite, beyond single precision) gives 0,
// the value for "no time of its own"; nothing raises.
float Slide_Time_From_Cell(const platform::rt::Variant& cell);
// What the slide-time dialog tells the person about a cell it cannot take, for the picture
// named file_name: "Slide times not set: '<text>' for <file_name> is no number of seconds from
// 0 to 3600." Empty for a cell it takes: empty, 0 (no time of its own) or a slide time.
std::string Slide_Time_Refusal(const platform::rt::Variant& cell, const std::string& file_name);

// A name table rebuilt from the editor's rows {name, text}, in the order given: entry 0 of the
// old table stays as it is, then one entry per row whose text is not empty, named by the row's
// name or, when that is empty, by its text. Rows without a text are dropped with their names.
Name_Table Rebuild_Name_Table(const Name_Table& table, const std::vector<Name_Table_Entry>& rows);

// The message the rename-formula editor shows for a formula that fails its check:
// description " (Formula " row ", Character Position " position ")".
std::string Formula_Error_Message(const std::string& description, long row, long position);

}  // namespace korvo
