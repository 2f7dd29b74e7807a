// Volumes that come and go. The library registers once for all its trees (with its first
// tree window) and watches the mount table; each mount point mounted or unmounted under the
// folders whose volumes the tree lists is kept, with whether it came or went, in a locked
// queue, and WM_CHANGE_NOTICE is posted to the registered window, which takes the queue on
// its own thread: a new volume is read (and selected as the new-media options say) and
// reported with the added alert, a vanished one leaves the tree with the removed alert.
// Nothing but the path and the direction crosses threads; a notice for a window that is
// gone is dropped. A watcher that cannot start leaves the trees without notices, silently.
#pragma once

#include <string>

#include "foldertree/change_notice_queue.h"
#include "foldertree/instance_context.h"
#include "platform/core/handles.h"
#include "platform/forms/raw_window.h"

namespace ferngate {

inline constexpr platform::UINT WM_CHANGE_NOTICE = platform::WM_USER + 1;

// Counted: the first call starts watching for this window, later ones only count.
void Register_Change_Notices(platform::HWND window);
// Uncounts; the last one stops the watching.
void Deregister_Change_Notices();

// Compares the mount table once now, on this thread (tests, with an installed mount table
// reader); false when nothing watches.
bool Check_Mounts_Now();

// WM_CHANGE_NOTICE: the queued notices, each for the tree.
void Deliver_Change_Notices(Instance_Context& context);
// A volume mounted (added) or unmounted at path.
void On_Change_Notice(Instance_Context& context, const std::string& path, bool added);

}  // namespace ferngate
