// For tests of where the keyboard is: what the screen shows of a widget, and the dotted focus
// rectangle that one picture of a place shows where another picture of it does not.
#pragma once

#include <optional>

#include <QImage>
#include <QRect>
#include <QRegion>

class QWidget;

namespace platform::test {

// What the screen shows of the widget now, once the paints waiting are done: the window
// system's pixels (offscreen, those of the window's backing store), so that a mark painted and
// never taken away shows as well, which a fresh rendering of the widget would not show. A null
// image when there is no screen.
QImage shown(const QWidget& widget);

// The dotted focus rectangle that `marked` shows over `plain`, two pictures of one place of the
// same size, with and without the focus there: the smallest rectangle around the pixels that
// `marked` shows inverted, of one parity of x + y, when every pixel of that parity on its
// outline is inverted. Nothing when no pixel is inverted or those inverted form no whole
// dotted outline. Other changes between the two pictures are not looked at.
std::optional<QRect> dotted_focus_rect(const QImage& plain, const QImage& marked);

// Whether `marked` shows the dotted focus rectangle `expected` over `plain`: every pixel of one
// parity of x + y on its outline inverted, of those in `seen` (all of them when it is empty),
// and one at least. A mark partly covered by another control, or cut off by the window's
// edge, is judged on the rest.
bool shows_dotted_focus_rect(const QImage& plain, const QImage& marked, const QRect& expected,
                             const QRegion& seen = {});

}  // namespace platform::test
