// File > "Open Configuration File..." and "Save Configuration File...": the program-wide
// settings exchanged with a configuration file (".kvi", configuration_text.h), its name chosen
// through the file dialogs. Opening changes only the settings in memory.
//
// Failures the user is told about in a message box, with the system's reason: a file that
// cannot be read (nothing in the settings changes), one that is no regular file (a FIFO or a
// device is never waited on), one too large to be a configuration, and a file that cannot be
// written. A save writes a temporary file beside the target and puts it
// in the target's place only once it is complete and on disk, so a failed save leaves the old
// file whole and no temporary file behind. A file that reads but is no configuration changes
// nothing and is not reported.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/settings.h"
#include "main_window/file_chooser/explorer_form.h"
#include "platform/core/write_gate.h"

namespace korvo {

// A configuration file larger than this is not read (one is a few hundred bytes).
inline constexpr std::uint64_t Max_Configuration_File_Bytes = std::uint64_t{16} << 20;

// False when the user chose no existing file or the file could not be read; true after it was
// read, also when its content was no configuration.
bool Open_Configuration_File(zanExplorer_Form& chooser,
                             Settings_Globals& settings = Program_Settings());
// False when the user cancelled or refused to overwrite, or the file could not be written;
// true after it was written.
bool Save_Configuration_File(zanExplorer_Form& chooser,
                             const Settings_Globals& settings = Program_Settings());

// Writes the text as the whole content of the target the write gate let through, through a
// temporary file beside it (flushed to disk, then renamed over path). The gate refused a held
// picture's file when it judged the target; a target judged before the last event-loop turn
// (Write_Target::fresh: a question came between) is refused with platform::kStaleTarget and
// nothing written, so the caller judges last, after its last question
// (platform/core/judged_write.h). The rename replaces the entry at path: a symbolic link there
// is replaced, and the file it reached is left as it was. Empty on success, else the system's
// reason; on failure path is as it was and the temporary file is gone. A new file gets the
// usual permissions (0666 less the process's umask), a replaced one keeps its own.
std::string Write_File_Whole(const platform::Write_Target& target, std::string_view text);

}  // namespace korvo
