#include "foldertree/library_state.h"

#include "foldertree/change_notice_queue.h"
#include "foldertree/shell_namespace.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/forms/menu.h"

namespace ferngate {
namespace {

std::unique_ptr<Library_State>& state_slot() {
  // The library's one home for its shared values, as the platform keeps its own.
  static std::unique_ptr<Library_State> state;
  return state;
}

}  // namespace

Library_State::Library_State() = default;

Library_State::~Library_State() {
  // The watcher's thread stops before anything it could touch goes.
  notices.reset();
  for (auto& [name, icon] : icon_cache) {
    if (icon) platform::DestroyIcon(icon);
  }
  if (measuring_dc) platform::DeleteDC(measuring_dc);
  if (menu) platform::DestroyMenu(menu);
}

Library_State& Library() {
  auto& slot = state_slot();
  if (!slot) slot = std::make_unique<Library_State>();
  return *slot;
}

void Reset_Library_State() { state_slot() = std::make_unique<Library_State>(); }

Shell_Namespace& Shell() {
  Library_State& s = Library();
  if (!s.shell) s.shell = std::make_shared<Linux_Namespace>(Default_Places());
  return *s.shell;
}

void Set_Shell(std::shared_ptr<Shell_Namespace> shell) { Library().shell = std::move(shell); }

void Row_Texts_Changed() { ++Library().text_generation; }

}  // namespace ferngate
