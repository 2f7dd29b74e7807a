// The one sequence of every write that may ask the person before it writes: the file commands'
// copies, moves and renames; the editing windows' saves; the main window's rewrite of a picture
// (its rotations, flips, scripts and description), the snapshots and Save Selected As to the
// originals; the configuration, slide-show, album and template files; Copy Slide Show; the PDF
// printer's file. Each opens a Write_Gate::Command before its first judgement that lasts until
// its write: outside one the gate does not know a held picture that another program moved onto
// the name, and judging again would not find it. The target is judged (the write gate
// and the act's own checks), the questions that judgement needs are asked, and when anything
// let window messages through meanwhile (every question does: event_turns.h) the target is
// judged again in full before anything is written, since another program may have changed it
// while the question was open. A judgement that is no longer the one the person was asked about
// has its questions asked again, by what the target is now; a refusal of the judge (which tells
// it) or a question declined ends the sequence with nothing written. The writers hold to this
// themselves: a Write_Target judged before the last event-loop turn is refused by every writer
// (write_gate.h), so the write follows the last judgement with nothing asked in between.
//
// What "the judgement asked about" means is the act's own: a save writes through a link to the
// file it reaches, so for a save the name's own entry and the file it reaches must both be as
// they were (Name_Reach); the shell replaces the entry a name has and judges its own plan again
// at the act, so for a copy or move passing the gate and the shell again is enough as long as
// the entry at the target is still the one asked about; a text file or the PDF, which replace
// the entry at their name, ask again when the name holds anything else.
//
// Everything here runs on the window's thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/event_turns.h"
#include "platform/core/file_identity.h"
#include "platform/core/write_gate.h"

namespace platform {

// What a name reaches when it is looked at: its own entry (a symbolic link is an entry of its
// own) and the file it leads to, each with its size and change time. Two looks give equal
// reaches only when nothing was put under the name, made a link there, linked, renamed or
// written to in between (within the change time's tick). Nothing is read.
struct Name_Reach {
  std::optional<File_Stamp> entry;  // the name itself, a final link not followed
  std::optional<File_Stamp> file;   // what it leads to; nothing for a missing or dangling name
  bool is_link() const { return entry && file != entry; }
  friend bool operator==(const Name_Reach&, const Name_Reach&) = default;
};
Name_Reach Reach_Of(std::string_view path);

// Runs the sequence above. judge() gives the judgement now, or nothing when the target is
// refused (the judge tells why). ask(judgement) asks what that judgement needs, and answers
// false when the person declined. same(asked, now) tells whether the judgement now is still the
// one asked about. The answer is the judgement the write acts on, or nothing.
template <class Judge, class Ask, class Same>
auto Judged_After_Questions(Judge&& judge, Ask&& ask, Same&& same) -> decltype(judge()) {
  decltype(judge()) asked;
  for (;;) {
    const std::uint64_t turns = Event_Turns();
    auto now = judge();
    if (!now) return now;
    if (asked && same(*asked, *now)) return now;
    if (!ask(*now)) return decltype(judge()){};
    // Nothing came between: the judgement is as fresh as when it was made.
    if (Event_Turns() == turns) return now;
    asked = std::move(now);
  }
}

// A name the gate let through, with what it reached when judged: the judgement of a write whose
// act depends on what the name reaches (a save writes through its link, a text file or the PDF
// replaces the entry at its name), so that a judgement is the one asked about only while the
// name reaches what it reached.
struct Judged_Name {
  Write_Target target;
  Name_Reach reach;
};

// path judged now: the write gate (exempt aside), then what the name reaches. Nothing when the
// gate refuses it, which it tells.
std::optional<Judged_Name> Judge_Name(std::string_view path, const Hold_Exemption& exempt = {});

// The sequence above over path, judged by Judge_Name and the same while the name reaches what it
// reached. agreed, when given, is what the name reached when the person last agreed to write it,
// before this call: while it still reaches that, ask is not called again.
template <class Ask>
std::optional<Judged_Name> Judged_Name_After_Questions(std::string_view path,
                                                       const Hold_Exemption& exempt, Ask&& ask,
                                                       std::optional<Name_Reach> agreed = {}) {
  return Judged_After_Questions(
      [&] { return Judge_Name(path, exempt); },
      [&](const Judged_Name& now) {
        const std::optional<Name_Reach> before = std::exchange(agreed, std::nullopt);
        return (before && *before == now.reach) || ask(now);
      },
      [](const Judged_Name& asked, const Judged_Name& now) { return asked.reach == now.reach; });
}

}  // namespace platform
