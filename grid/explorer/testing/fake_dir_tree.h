// A folder tree for tests of its hosts: folders exist when they exist on disk, the children
// of the selected folder are what the test gives, and events are fired by hand to the
// connected sinks.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foldertree/ferngate.h"
#include "platform/forms/application.h"

namespace korvo::testing {

// Holds all of its state in public fields: a test fills the selected folder, the children, the
// dropped files and the key flags, and the overrides hand them back. Hosts register through
// Advise, and Command, Dropped and Button_Up call each registered sink in turn. SetToDirectory and
// RescanDirectory only log the request and, for the former, move the selection; neither fires an
// event, so a test that wants one fires it itself. Sinks are kept as plain pointers and must call
// Unadvise before they die.
class Fake_Dir_Tree : public ferngate::IZAN_DirTree {
 public:
  struct Child {
    std::string name, path;
  };
  std::string selected;
  std::vector<Child> children;
  std::vector<std::string> dropped;
  ferngate::VARIANT_BOOL shift = 0, ctrl = 0, alt = 0;
  std::vector<std::string> calls;
  std::vector<int> pointers_while_listing;  // the screen's pointer at each child asked for

  std::int32_t SetToDirectory(const char* path) override {
    // Logged before the check, so a refused path shows up in calls too.
    calls.push_back(std::string("SetToDirectory ") + path);
    // With an error code the check answers false for a path it cannot examine instead of throwing;
    // the selection then stays as it was.
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) return -1;
    selected = path;
    return 0;
  }
  std::int32_t RescanDirectory(const char* path) override {
    calls.push_back(std::string("RescanDirectory ") + path);
    return 0;
  }
  std::string SelectedDirectory() override { return selected; }
  ferngate::VARIANT_BOOL SelectedDirectoriesChild(std::int32_t i, std::string& name,
                                                  std::string& path) override {
    // Recorded before the range check, so the request past the last child counts as well.
    pointers_while_listing.push_back(platform::Screen::MousePointer());
    if (i < 0 || i >= static_cast<std::int32_t>(children.size())) {
      name.clear();
      path.clear();
      return ferngate::VARIANT_FALSE;
    }
    name = children[static_cast<std::size_t>(i)].name;
    path = children[static_cast<std::size_t>(i)].path;
    return ferngate::VARIANT_TRUE;
  }
  void DirectoryAddedOrRemoved(const char*, ferngate::VARIANT_BOOL) override {}
  void SetSetupString(const char*) override {}
  std::string GetSetupString() override { return {}; }
  void SetSearchString(const char*) override {}
  void GetKeysStateAtLastEvent(ferngate::VARIANT_BOOL& s, ferngate::VARIANT_BOOL& c,
                               ferngate::VARIANT_BOOL& a) override {
    s = shift;
    c = ctrl;
    a = alt;
  }
  std::vector<std::string> DroppedFiles() override { return dropped; }
  std::uint32_t Advise(ferngate::IZAN_DirTreeEvents* sink) override {
    if (!sink) return 0;
    // Cookies start at 1, which leaves 0 to mean that nothing was registered, and an erased one is
    // not given out again.
    sinks.emplace_back(++last_cookie, sink);
    return last_cookie;
  }
  bool Unadvise(std::uint32_t cookie) override {
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
      if (it->first == cookie) {
        sinks.erase(it);
        return true;
      }
    }
    return false;
  }

  void Command(std::int32_t id, const std::string& path) {
    // The loop runs over a copy, so a sink may register or unregister during its callback without
    // invalidating the iteration.
    for (auto& [cookie, sink] : std::vector(sinks)) sink->DirectoryCommand(id, path);
  }
  void Dropped(const std::string& source, const std::string& target, bool recycle) {
    for (auto& [cookie, sink] : std::vector(sinks)) {
      sink->DirectoryDropped(source, target, recycle ? ferngate::VARIANT_TRUE : ferngate::VARIANT_FALSE);
    }
  }
  void Button_Up(std::int32_t button, const std::string& path) {
    for (auto& [cookie, sink] : std::vector(sinks)) sink->MouseButtonUp(button, path);
  }

  std::vector<std::pair<std::uint32_t, ferngate::IZAN_DirTreeEvents*>> sinks;
  std::uint32_t last_cookie = 0;
};

}  // namespace korvo::testing
