// For the grid's pixel tests: where two pictures of the grid differ.
#pragma once

#include <functional>
#include <optional>

#include <QImage>
#include <QPoint>

namespace korvo::test {

// The first pixel, row by row, that differs between the two images and that `allowed` does
// not accept; nothing when every change lies where it may.
inline std::optional<QPoint> Change_Outside(const QImage& before, const QImage& after,
                                            const std::function<bool(int x, int y)>& allowed) {
  for (int y = 0; y < before.height(); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      if (before.pixel(x, y) != after.pixel(x, y) && !allowed(x, y)) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

}  // namespace korvo::test
