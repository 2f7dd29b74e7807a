// The judgement of a write onto a file the person did not name in a chooser: a snapshot beside
// its picture, a picture's own file rewritten by Save Selected As. Such a write asks at most the
// read-only question of the file itself, or was asked about once for many files before it came
// (Save Selected As's "This will overwrite ..."); it runs the sequence of every write that asks
// first (platform/core/judged_write.h), so that what another program does to the name while a
// question is open is judged before anything is written.
//
// Runs on the window's thread, inside the caller's platform::Write_Gate::Command, which must
// have been opened before the earlier question it names (asked below): outside one the gate
// does not know a held picture that another program moved onto the name meanwhile.
#pragma once

#include <optional>
#include <string>

#include "platform/core/judged_write.h"
#include "platform/core/write_gate.h"

namespace korvo {

class Read_Only_Overwrite;

// path judged by the write gate (exempt) and what the name reaches; then asked about, and
// judged again in full after any question. asked: what the name reached when the person was
// asked about it before this call (nothing: no such question). A name that reaches something
// else than at the last question about it (another file, a link, the file written to since) is
// asked about again by what it reaches now (Confirm_Overwrite_Of: "<file> already exists, do
// you wish to overwrite?", a link by the file it leads to); an existing read-only file is
// offered with the read-only question when read_only is given (its answer kept there for
// Clear). A held file is refused with the locked message, as the gate tells it. The target the
// gate let through, judged after the last question with nothing let through since; nothing
// when refused or declined.
std::optional<platform::Write_Target> Judged_Write_Onto(
    const std::string& path, const platform::Hold_Exemption& exempt,
    Read_Only_Overwrite* read_only, std::optional<platform::Name_Reach> asked = std::nullopt);

}  // namespace korvo
