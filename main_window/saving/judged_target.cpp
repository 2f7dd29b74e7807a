/*
 * Wraps the gate's judging sequence with a callback that puts the overwrite question before the
 * read-only one; declining either ends the write with no target.
 */
#include "main_window/saving/judged_target.h"

#include <utility>

#include "foundation/read_only_overwrite.h"
#include "main_window/file_chooser/file_dialogs.h"

namespace korvo {

std::optional<platform::Write_Target> Judged_Write_Onto(const std::string& path,
                                                        const platform::Hold_Exemption& exempt,
                                                        Read_Only_Overwrite* read_only,
                                                        std::optional<platform::Name_Reach> asked) {
  const auto judged = platform::Judged_Name_After_Questions(
      path, exempt, [&](const platform::Judged_Name& now) {
        // Without an earlier question asked is empty, so the first call finds no change. Storing
        // the reach makes any later call compare with the newest state.
        const bool changed = asked && *asked != now.reach;
        asked = now.reach;
        if (changed && !Confirm_Overwrite_Of(path, now.reach, true)) return false;
        return read_only == nullptr || read_only->Confirm(path, "overwrite", true);
      });
  if (!judged) return std::nullopt;
  return judged->target;
}

}  // namespace korvo
