/*
 * Grabs what the screen shows of a widget and finds a dotted focus rectangle by comparing two
 * pictures pixel by pixel. A dot is a pixel whose red, green and blue bits are all flipped between
 * the pictures, and the dots of one outline share the parity of x + y. One search derives the
 * rectangle from the dots; the other tests a given rectangle and can leave hidden pixels out.
 */
#include "platform/forms/testing/focus_marks.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "platform/forms/testing/test_support.h"

namespace platform::test {

QImage shown(const QWidget& widget) {
  process_events();
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return QImage();
  const QPoint at = widget.mapToGlobal(QPoint(0, 0));
  return screen->grabWindow(0, at.x(), at.y(), widget.width(), widget.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

std::optional<QRect> dotted_focus_rect(const QImage& plain, const QImage& marked) {
  if (plain.size() != marked.size() || plain.isNull()) return std::nullopt;
  const QImage a = plain.convertToFormat(QImage::Format_RGB32);
  const QImage b = marked.convertToFormat(QImage::Format_RGB32);
  const auto inverted = [&](int x, int y) {
    // The mask drops the unused top byte: black turned white differs by 0xFFFFFF and counts, black
    // turned yellow by 0xFFFF00 and does not.
    return ((a.pixel(x, y) ^ b.pixel(x, y)) & 0xFFFFFFu) == 0xFFFFFFu;
  };
  int parity = -1;
  QRect box;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (!inverted(x, y)) continue;
      // The first inverted pixel in row order fixes the parity; inverted pixels of the other
      // parity are ignored from then on.
      if (parity < 0) parity = (x + y) & 1;
      if (((x + y) & 1) == parity) box |= QRect(x, y, 1, 1);
    }
  }
  if (box.isEmpty()) return std::nullopt;
  const auto dot_missing = [&](int x, int y) { return ((x + y) & 1) == parity && !inverted(x, y); };
  for (int x = box.left(); x <= box.right(); ++x) {
    if (dot_missing(x, box.top()) || dot_missing(x, box.bottom())) return std::nullopt;
  }
  for (int y = box.top(); y <= box.bottom(); ++y) {
    if (dot_missing(box.left(), y) || dot_missing(box.right(), y)) return std::nullopt;
  }
  return box;
}

bool shows_dotted_focus_rect(const QImage& plain, const QImage& marked, const QRect& expected,
                             const QRegion& seen) {
  if (plain.size() != marked.size() || plain.isNull() || expected.isEmpty()) return false;
  const QImage a = plain.convertToFormat(QImage::Format_RGB32);
  const QImage b = marked.convertToFormat(QImage::Format_RGB32);
  const QRect inside = expected.adjusted(1, 1, -1, -1);
  // The caller does not say which parity the dots have, so both are tried.
  for (int parity = 0; parity < 2; ++parity) {
    int dots = 0;
    bool whole = true;
    for (int y = expected.top(); whole && y <= expected.bottom(); ++y) {
      for (int x = expected.left(); x <= expected.right(); ++x) {
        if (inside.contains(x, y) || ((x + y) & 1) != parity || !a.rect().contains(x, y)) continue;
        if (!seen.isEmpty() && !seen.contains(QPoint(x, y))) continue;
        if (((a.pixel(x, y) ^ b.pixel(x, y)) & 0xFFFFFFu) != 0xFFFFFFu) {
          whole = false;
          break;
        }
        ++dots;
      }
    }
    if (whole && dots > 0) return true;
  }
  return false;
}

}  // namespace platform::test
