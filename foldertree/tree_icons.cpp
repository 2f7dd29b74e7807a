#include "foldertree/tree_icons.h"

#include "foldertree/library_state.h"
#include "foldertree/tree_icon_data.h"
#include "platform/forms/cursors.h"
#include "platform/gdi/resources.h"

namespace ferngate {

int Register_Tree_Icons() {
  return static_cast<int>(
      platform::register_embedded_images(platform::resources::Kind::Icon, Embedded_Tree_Icons()));
}

platform::HICON Tree_Icon(const std::string& name) {
  auto& cache = Library().icon_cache;
  auto it = cache.find(name);
  if (it != cache.end() && it->second) return it->second;
  platform::HICON icon = platform::LoadIcon(nullptr, name);
  if (!icon) {
    // Not registered yet (an engine running without the library, as in tests) or the registry
    // emptied since (tests do): register now.
    Register_Tree_Icons();
    icon = platform::LoadIcon(nullptr, name);
  }
  if (icon) cache[name] = icon;
  return icon;
}

}  // namespace ferngate
