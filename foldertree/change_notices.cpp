/*
 * Turns mount changes into changes of the trees. The watcher's callback appends a notice to the
 * shared queue and posts a message; the window's side swaps the queue out and applies the notices
 * in their order of arrival. A count in the library's state decides when the watcher is made and
 * when it is destroyed.
 */
#include "foldertree/change_notices.h"

#include <utility>

#include "foldertree/folder_model.h"
#include "foldertree/library_state.h"
#include "foldertree/shell_namespace.h"
#include "platform/core/mounts.h"

namespace ferngate {

void Register_Change_Notices(platform::HWND window) {
  Library_State& s = Library();
  if (s.notice_registrations > 0) {
    ++s.notice_registrations;
    return;
  }
  auto notices = std::make_unique<Change_Notices>();
  notices->window = window;
  const auto start = s.watch_mounts_on_thread ? platform::shell::MountWatcher::Start::Thread
                                              : platform::shell::MountWatcher::Start::Manual;
  try {
    // The callback holds its own share of the queue because s.notices is set only after the
    // watcher exists.
    notices->watcher = std::make_unique<platform::shell::MountWatcher>(
        [queue = notices->queue, window](const std::string& point, bool added) {
          // The lock spans the post as well, so pop_back removes the notice pushed here and no
          // delivery can take it in between.
          std::lock_guard lock(queue->mutex);
          queue->notices.push_back({point, added});
          // A window that is gone takes no message, and its notice goes too.
          if (!platform::PostMessage(window, WM_CHANGE_NOTICE, 0, 0)) queue->notices.pop_back();
        },
        start);
  } catch (const std::exception&) {
    return;
  }
  // Returning here destroys the watcher with notices and leaves the count at 0, so a later
  // registration tries again.
  if (start == platform::shell::MountWatcher::Start::Thread && !notices->watcher->watching()) return;
  s.notices = std::move(notices);
  s.notice_registrations = 1;
}

void Deregister_Change_Notices() {
  Library_State& s = Library();
  if (s.notice_registrations <= 0) return;
  if (--s.notice_registrations == 0) s.notices.reset();
}

bool Check_Mounts_Now() {
  Library_State& s = Library();
  if (!s.notices || !s.notices->watcher) return false;
  s.notices->watcher->check_now();
  return true;
}

void Deliver_Change_Notices(Instance_Context& context) {
  Library_State& s = Library();
  if (!s.notices) return;
  std::deque<Change_Notice> notices;
  {
    std::lock_guard lock(s.notices->queue->mutex);
    // One delivery may take the notices of several messages; the later messages then find the
    // queue empty. Swapping also frees the lock before the trees are changed.
    notices.swap(s.notices->queue->notices);
  }
  for (const Change_Notice& n : notices) {
    // Only the tree's volumes: a bind mount under /srv or a file system inside a container
    // is no medium the user inserted.
    if (Shell().Is_Volume_Mount(n.path)) On_Change_Notice(context, n.path, n.added);
  }
}

void On_Change_Notice(Instance_Context& context, const std::string& path, bool added) {
  if (path.empty()) return;
  if (added) {
    Rescan_Folder(context, path, true, true);
  } else {
    Remove_Folder(context, path, true);
  }
}

}  // namespace ferngate
