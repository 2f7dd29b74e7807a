/*
 * Holds the help file's path and the owner window, and sends each request through Ask_Help, which
 * turns exceptions derived from std::exception into false.
 */
#include "foundation/windows/korvo_help.h"

#include <exception>

#include "foundation/paths.h"
#include "platform/forms/application.h"
#include "platform/forms/help_window.h"

namespace korvo {

namespace {

struct Help_State {
  platform::HWND owner = nullptr;
  std::string path;
};

Help_State& State() {
  static Help_State state;
  return state;
}

// Any failure of the help window is the viewer's business: the caller learns only false.
bool Ask_Help(platform::UINT command, std::uintptr_t data) {
  const Help_State& s = State();
  // An empty path marks that Init_Help has not run, so no request goes out without an owner and a
  // file.
  if (s.path.empty()) return false;
  try {
    platform::WinHelp(s.owner, s.path, command, data);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void Init_Help(platform::HWND owner) {
  Help_State& s = State();
  s.owner = owner;
  // The path is rebuilt from scratch, so a repeated call replaces it instead of appending to it.
  s.path = platform::App::Path();
  Append_Backslash(s.path);
  s.path += "Korvo.hlp";
}

const std::string& Help_Path() { return State().path; }

bool Show_Help_Topic(std::int32_t context) {
  if (context > 0) return Ask_Help(platform::HELP_CONTEXT, static_cast<std::uintptr_t>(context));
  return Ask_Help(platform::HELP_FINDER, 0);
}

bool Close_Help() { return Ask_Help(platform::HELP_QUIT, 0); }

}  // namespace korvo
