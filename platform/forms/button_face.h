// Faces the forms layer draws itself rather than leaving to Qt's style: the two-pixel 3D edge
// of buttons and sunken borders, the dotted focus rectangle every control that holds the
// keyboard focus shows, and the face of a button in the graphical style, a picture centred
// above its caption. A graphical command button is raised, pressed in while held; a graphical
// check box or option button is a toggle button: pressed in while on, raised while off. Shared
// between the forms layer's own files; not for the program.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QString>

class QPainter;

namespace platform::forms_detail {

// Draws `depth` one-pixel rings (1 or 2) just inside `r` in the system's 3D colours. Sunken:
// shadow over dark shadow on the top and left, highlight over light on the bottom and right,
// as a pressed button or a sunken border. Raised: the other way round, as a button at rest.
void draw_3d_edge(QPainter& p, const QRect& r, bool sunken, int depth = 2);

// The dotted focus rectangle: every other pixel of the outermost ring of `r` (right() and
// bottom() included), those whose x + y is even, inverted, so the mark shows on any colour and
// on a picture as well as on a button face. An empty rectangle draws nothing.
void draw_focus_rect(QPainter& p, const QRect& r);
// The pixels draw_focus_rect may change: the ring of `r`, for repainting where a mark was.
QRegion focus_rect_region(const QRect& r);
// Where a command button shows the focus: three pixels inside its edge, as the runtime's
// buttons do.
inline QRect button_focus_rect(const QRect& button) { return button.adjusted(3, 3, -3, -3); }

// What a graphical command button, check box or option button shows.
struct Graphical_Face {
  QPixmap picture;  // null: the caption alone, centred
  QString caption;  // "&" marks the access key; empty: the picture alone, centred
  QFont font;
  QColor back;           // the face colour
  QColor fore;           // the caption colour
  bool on = false;       // a checked, greyed or chosen toggle: sunken, on a stippled lighter back
  bool pressed = false;  // held down by the mouse or the space bar: sunken
  bool enabled = true;   // false: picture and caption greyed
  bool focused = false;  // the dotted focus rectangle inside the edge
};

// Paints the whole of `r`: the back, the edge, the picture centred in the space above the
// caption and the caption centred along the bottom. While sunken the content moves one pixel
// down and right, as a pressed button's does. A picture larger than the face is clipped.
void paint_graphical_face(QPainter& p, const QRect& r, const Graphical_Face& face);

}  // namespace platform::forms_detail
