// What the library's registration for volumes that come and go holds: the queue the watcher's
// thread fills and the registered window takes, and the watcher itself. The records stand
// apart from the registering and the delivering (change_notices.h), so that the library's
// state, which owns the registration, lets it go without reaching the trees it delivers to.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/handles.h"
#include "platform/core/mounts.h"

namespace ferngate {

// A volume's mount point and whether it came or went.
struct Change_Notice {
  std::string path;
  bool added = false;
};

// What the watcher's thread and the registered window share.
struct Change_Notice_Queue {
  std::mutex mutex;
  std::deque<Change_Notice> notices;
};

// The library's registration (library_state.h holds it).
struct Change_Notices {
  std::shared_ptr<Change_Notice_Queue> queue = std::make_shared<Change_Notice_Queue>();
  platform::HWND window = nullptr;
  // Last, so it stops (and its thread with it) before the rest goes.
  std::unique_ptr<platform::shell::MountWatcher> watcher;
};

}  // namespace ferngate
