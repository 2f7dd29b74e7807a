// The steps of the drags that start in this program, one call each, as the layer's own mouse
// and Qt drag handling takes them. Positions are target pixels; a null target is a point over
// nothing that takes drops. Shared by the forms layer and its test support, which replays
// drags through them without a mouse; not for the program.
#pragma once

#include <QPointF>

namespace platform {

class Control;

namespace forms_detail {

// A control drag (Control::Drag(vbBeginDrag) starts one): DragOver at a point of `target`
// (entering it when it is new, leaving the one before), and DragDrop, which ends the drag.
bool control_drag_active();
void control_drag_over(Control* target, QPointF local);
void control_drag_drop(Control* target, QPointF local);

// A data drag from `source`: raises OLEStartDrag. False when a data drag runs already, or when
// the source allowed no effect (then OLECompleteDrag has had no effect and the drag is over).
bool data_drag_begin(Control& source);
// OLEDragOver at a point of `target` (leaving the one before) and the source's
// OLEGiveFeedback; returns the effect the target settled on.
int data_drag_over(Control* target, QPointF local, int button, int shift);
// OLEDragDrop on `target`; returns the effect it settled on.
int data_drag_drop(Control* target, QPointF local, int button, int shift);
// Leaves the target the pointer is over, without a drop.
void data_drag_leave();
// OLECompleteDrag with the effect, and the end of the drag.
void data_drag_end(int effect);

}  // namespace forms_detail
}  // namespace platform
