#include "foldertree/tree_icons.h"

#include <cstring>

#include <QImage>

#include "foldertree/library_state.h"
#include "foldertree/tree_icon_data.h"
#include "platform/gdi/resources.h"

namespace ferngate {

int Register_Tree_Icons() {
  int registered = 0;
  for (const Embedded_Icon& icon : Embedded_Tree_Icons()) {
    QImage image;
    if (!image.loadFromData(icon.png, static_cast<int>(icon.size), "PNG")) continue;
    image = image.convertToFormat(QImage::Format_ARGB32);
    platform::resources::DecodedImage decoded;
    decoded.width = image.width();
    decoded.height = image.height();
    decoded.bgra.resize(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4);
    // ARGB32 words lie in memory as blue, green, red, alpha.
    for (int y = 0; y < image.height(); ++y) {
      std::memcpy(decoded.bgra.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) * 4,
                  image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
    }
    if (platform::resources::add_image(platform::resources::Kind::Icon, icon.name, std::move(decoded))) {
      ++registered;
    }
  }
  return registered;
}

platform::HICON Tree_Icon(const std::string& name) {
  auto& cache = Library().icon_cache;
  auto it = cache.find(name);
  if (it != cache.end() && it->second) return it->second;
  platform::HICON icon = platform::LoadIcon(nullptr, name);
  if (!icon) {
    // The registry may have been emptied since the library loaded (tests do): register again.
    Register_Tree_Icons();
    icon = platform::LoadIcon(nullptr, name);
  }
  if (icon) cache[name] = icon;
  return icon;
}

}  // namespace ferngate
