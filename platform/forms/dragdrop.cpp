/*
 * Runs two kinds of drag on top of Qt's events: a control drag, carried by an application-wide
 * mouse filter, and a data drag, carried by QDrag and received through filters on the widgets that
 * take drops. The filters turn Qt events into a target control and a point, and hand these to step
 * functions that raise the runtime's events; forms_detail exposes the same steps for use without a
 * mouse. State lives in function-local statics: one control drag, one data drag begun here, one
 * arriving from outside. A data drag is started, completed, then ended, in that order, because
 * ending forgets the source.
 */
#include "platform/forms/dragdrop.h"

#include <unistd.h>

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "platform/forms/app_objects.h"
#include "platform/forms/cursors.h"
#include "platform/forms/detail.h"
#include "platform/forms/drag_steps.h"
#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/runtime/rt_error.h"

namespace platform {
namespace {

using forms_detail::qstr;
using forms_detail::utf8;

bool alive(const std::weak_ptr<const bool>& token) {
  // A token counts as alive only while its bool exists and is true, so an expired token and one
  // set to false both mean that the control must not be touched.
  const auto locked = token.lock();
  return locked && *locked;
}

// A control kept across events, forgotten once it is destroyed.
struct Tracked {
  Control* control = nullptr;
  std::weak_ptr<const bool> token;

  // Hands out the raw pointer only while the token is alive. An event handler can destroy a
  // control, so code that needs the control again after raising an event has to call get() anew.
  Control* get() const { return control && alive(token) ? control : nullptr; }
  void set(Control* c) {
    control = c;
    token = c ? std::weak_ptr<const bool>(c->alive_token()) : std::weak_ptr<const bool>();
  }
};

std::string text_mime(int format) {
  if (format == vbCFText) return "text/plain";
  if (format == vbCFRTF) return "text/rtf";
  if (format == vbCFFiles) return "text/uri-list";
  // Formats without a MIME name end as an empty string, such as 0; mime_types() leaves those out
  // of a drag.
  if (format > 0) return clipboard_mime_type(static_cast<UINT>(format));
  return {};
}

// The process id tells this process's own drags from those of a second running copy of the
// program, which carry the same MIME type with another number.
QByteArray marker() { return QByteArray::number(static_cast<qint64>(getpid())); }

int button_of(Qt::MouseButtons b) {
  int button = 0;
  if (b & Qt::LeftButton) button |= vbLeftButton;
  if (b & Qt::RightButton) button |= vbRightButton;
  if (b & Qt::MiddleButton) button |= vbMiddleButton;
  return button;
}

int shift_of(Qt::KeyboardModifiers m) {
  int shift = 0;
  if (m & Qt::ShiftModifier) shift |= vbShiftMask;
  if (m & Qt::ControlModifier) shift |= vbCtrlMask;
  if (m & Qt::AltModifier) shift |= vbAltMask;
  return shift;
}

int effect_of(Qt::DropAction action) {
  if (action == Qt::MoveAction) return vbDropEffectMove;
  // The effect constants have no value for a link, so a link counts as a copy here and in
  // effects_of().
  if (action == Qt::CopyAction || action == Qt::LinkAction) return vbDropEffectCopy;
  return vbDropEffectNone;
}

int effects_of(Qt::DropActions actions) {
  // Copy and Link together give 1, Copy and Move give 3, and Link alone gives 1.
  int effects = 0;
  if (actions & (Qt::CopyAction | Qt::LinkAction)) effects |= vbDropEffectCopy;
  if (actions & Qt::MoveAction) effects |= vbDropEffectMove;
  return effects;
}

// The action a drop reports to the source. A target that leaves more than one effect allowed
// gets the one the source proposed (the user's choice by keys), else a copy: telling a file
// manager its files were moved when nothing moved them could make it remove the originals.
Qt::DropAction action_of(int effect, Qt::DropAction proposed) {
  // With effect 3 and Move proposed the answer is Move; with effect 3 and Link proposed it is
  // Copy. With effect 2 and Copy proposed, 2 & 1 is 0, so the proposal is passed over and the
  // answer is Move.
  if ((proposed == Qt::CopyAction || proposed == Qt::MoveAction) && (effect & effect_of(proposed)))
    return proposed;
  if (effect & vbDropEffectCopy) return Qt::CopyAction;
  if (effect & vbDropEffectMove) return Qt::MoveAction;
  return Qt::IgnoreAction;
}

// ---------------------------------------------------------------------------------------
// Data drags: one state for the source side and the target side

struct DataDrag {
  bool active = false;
  DataObject own_data;  // the data of a drag started here
  DataObject* data = &own_data;
  Tracked source;  // empty for drops from other programs
  int allowed = vbDropEffectCopy | vbDropEffectMove;
  Tracked over;
  // The position last sent to the control in `over`, in that control's own units; vbLeave is
  // raised with it, as the pointer is elsewhere by then.
  float last_x = 0, last_y = 0;
  std::optional<int> pointer;
  // Keeps OLECompleteDrag to one per drag, although both the drop handler and OLEDrag() report the
  // end.
  bool completed = false;
  QPointer<QDrag> qdrag;
};

DataDrag& data_drag() {
  static DataDrag d;
  return d;
}

// State of a drag that began in another program. Its source is not set, so give_feedback() and
// data_complete() find nobody to tell and return without raising anything.
DataDrag& outside_drag() {
  static DataDrag d;
  return d;
}

void apply_drag_pointer(DataDrag& d) {
  // Without a live QDrag, as when the steps are driven directly, the chosen pointer is only
  // remembered in `d.pointer` for drag_pointer() to report.
  if (!d.qdrag) return;
  QPixmap pixmap;
  if (d.pointer) pixmap = pointer_cursor(*d.pointer, Screen::MouseIcon()).pixmap();
  // Qt keeps one cursor per drop action and shows the one for the current action, so the pixmap is
  // set for all three. A null pixmap brings the native cursor back, which is how returning to the
  // default pointers takes effect.
  for (Qt::DropAction a : {Qt::CopyAction, Qt::MoveAction, Qt::IgnoreAction}) d.qdrag->setDragCursor(pixmap, a);
}

void give_feedback(DataDrag& d, int effect) {
  Control* source = d.source.get();
  if (!source) return;
  bool default_cursors = true;
  source->OLEGiveFeedback.raise(effect, default_cursors);
  // Read after the event, because the handler that clears default_cursors is also the one that
  // sets Screen.MousePointer.
  d.pointer = default_cursors ? std::nullopt : std::optional<int>(Screen::MousePointer());
  apply_drag_pointer(d);
}

bool drop_target(const Control* c) { return c && c->OLEDropMode() == vbOLEDropManual && c->Enabled(); }

// One over at a point of `target` (control pixels; target may be null when the pointer is
// over nothing that takes drops). Returns the effect the target settled on.
int data_over(DataDrag& d, Control* target, QPointF local, int button, int shift) {
  // A target gets one event per call: vbEnter on the call that first reaches it, vbOver on the
  // later ones.
  int state = vbOver;
  if (target != d.over.get()) {
    if (Control* old = d.over.get(); drop_target(old)) {
      int effect = d.allowed;
      // last_x and last_y still hold the old control's position here; they are overwritten for the
      // new target further down. What the handler leaves in effect is dropped.
      old->OLEDragOver.raise(*d.data, effect, button, shift, d.last_x, d.last_y, vbLeave);
    }
    d.over.set(target);
    state = vbEnter;
  }
  int effect = vbDropEffectNone;
  if (drop_target(target)) {
    target->mouse_units(local, d.last_x, d.last_y);
    effect = d.allowed;
    target->OLEDragOver.raise(*d.data, effect, button, shift, d.last_x, d.last_y, state);
    // A handler cannot widen what the source allowed: with allowed 1 and a handler that leaves 3,
    // the result is 1. The scroll bit is let through in addition, so a result can be nonzero
    // without naming a copy or a move.
    effect &= d.allowed | vbDropEffectScroll;
  }
  // Raised with no effect too, when nothing under the pointer takes the drop, so the source can
  // change its pointer there.
  give_feedback(d, effect);
  return effect;
}

void data_leave(DataDrag& d) {
  if (Control* old = d.over.get(); drop_target(old)) {
    int effect = d.allowed;
    old->OLEDragOver.raise(*d.data, effect, 0, 0, d.last_x, d.last_y, vbLeave);
  }
  d.over.set(nullptr);
}

int data_drop(DataDrag& d, Control* target, QPointF local, int button, int shift) {
  int effect = vbDropEffectNone;
  if (drop_target(target)) {
    float x = 0, y = 0;
    target->mouse_units(local, x, y);
    effect = d.allowed;
    target->OLEDragDrop.raise(*d.data, effect, button, shift, x, y);
    // Unlike in data_over(), the scroll bit is masked out, because a finished drop can only be a
    // copy, a move or nothing.
    effect &= d.allowed;
  }
  d.over.set(nullptr);
  return effect;
}

void data_complete(DataDrag& d, int effect) {
  if (d.completed) return;
  d.completed = true;
  if (Control* source = d.source.get()) source->OLECompleteDrag.raise(effect);
}

// Starts a drag from `source`; false when the source allows no effect (nothing is dragged).
bool data_start(DataDrag& d, Control& source) {
  // Set before OLEStartDrag is raised, so a handler that calls OLEDrag again is turned away by
  // data_drag_begin() instead of resetting this state halfway.
  d.active = true;
  d.completed = false;
  d.pointer.reset();
  d.own_data = DataObject();
  d.data = &d.own_data;
  d.source.set(&source);
  d.over.set(nullptr);
  d.allowed = vbDropEffectCopy | vbDropEffectMove;
  source.OLEStartDrag.raise(d.own_data, d.allowed);
  // Other bits are removed before the test below: a handler that leaves only the scroll bit has
  // allowed nothing, and the drag does not start.
  d.allowed &= vbDropEffectCopy | vbDropEffectMove;
  // Set only after OLEStartDrag, so that reading a format the handler has just declared without
  // data does not raise OLESetData while the object is still being filled.
  d.own_data.set_requestor(&source);
  return d.allowed != vbDropEffectNone;
}

void data_end(DataDrag& d) {
  d.active = false;
  d.pointer.reset();
  d.source.set(nullptr);
  d.over.set(nullptr);
}

// The MIME data of a drag started here: formats are converted when a target asks, so data
// declared without a value is requested from the source only then.
class DragMime final : public QMimeData {
 public:
  // Keeps the bytes of every format the drag offers. A target in another program may ask for
  // the data after the drop, when the drag has ended here and its data object is gone; it is
  // answered from these.
  void keep(DataObject& data) {
    for (const std::string& mime : data.mime_types()) {
      // Reading the bytes raises OLESetData for a format still without data, so this can run code
      // of the source. A type that yields no bytes is not stored.
      if (const std::optional<QByteArray> bytes = data.mime_data(mime)) setData(qstr(mime), *bytes);
    }
    kept_ = true;
  }
  QStringList formats() const override {
    QStringList list;
    DataDrag& d = data_drag();
    // After the drag, the list comes from the stored bytes and no longer names the internal type;
    // while it runs, the list is read from the data object on each call, so formats added later
    // show up.
    if (!d.active && kept_) return QMimeData::formats();
    if (d.active) {
      for (const std::string& m : d.data->mime_types()) list << qstr(m);
    }
    list << QLatin1String(kInternalDragMime);
    return list;
  }
  bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

 protected:
  QVariant retrieveData(const QString& mime, QMetaType type) const override {
    DataDrag& d = data_drag();
    // While the drag runs the data object answers, and only the format asked for is converted;
    // afterwards the answer comes from what keep() stored, or is empty when nothing was kept.
    if (!d.active) return kept_ ? QMimeData::retrieveData(mime, type) : QVariant();
    if (mime == QLatin1String(kInternalDragMime)) return marker();
    const std::optional<QByteArray> bytes = d.data->mime_data(utf8(mime));
    return bytes ? QVariant(*bytes) : QVariant();
  }

 private:
  bool kept_ = false;
};

bool from_this_program(const QMimeData* mime) {
  return mime && data_drag().active &&
         mime->data(QLatin1String(kInternalDragMime)) == marker();
}

// ---------------------------------------------------------------------------------------
// Finding controls

// The drop target at a point of a widget the filter watches: a lightweight control that takes
// drops on a container's surface, else the widget's own control.
Control* target_at(QWidget* widget, Control* own, QPoint pos, QPointF& local) {
  if (auto* surface = dynamic_cast<SurfaceWidget*>(widget)) {
    if (Container* c = surface->container()) {
      // Walks the children from last to first, so the later of two overlapping lightweight
      // controls wins. One that does not take drops is passed over, and the point can reach a
      // control beneath it or the container. Windowed children are left out because they have
      // widgets and filters of their own.
      for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) {
        Control* child = *it;
        if (!child->windowed() && child->hit(pos) && drop_target(child)) {
          local = QPointF(pos - child->pixel_rect().topLeft());
          return child;
        }
      }
      if (Control* self = c->as_control()) {
        // The control's own positions count from its outer edge, its border included.
        QWidget* outer = self->widget();
        local = QPointF(outer && outer->isAncestorOf(widget) ? widget->mapTo(outer, pos) : pos);
        return self;
      }
    }
  }
  local = QPointF(pos);
  return own;
}

// Takes Qt's drag events for one widget and turns them into the runtime's events.
class DropFilter final : public QObject {
 public:
  // The widget is the filter's QObject parent, so the filter is deleted with it and watch_drops()
  // can find it among the widget's children.
  DropFilter(QWidget* widget, Control* own) : QObject(widget), widget_(widget) { own_.set(own); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_) return false;
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // The cast holds for both cases, since QDragEnterEvent derives from QDragMoveEvent.
        auto* e = static_cast<QDragMoveEvent*>(event);
        DataDrag& d = from_this_program(e->mimeData()) ? data_drag() : outside_drag();
        if (&d == &outside_drag() && event->type() == QEvent::DragEnter) {
          // The outside data is read once, on entering a widget; the moves that follow reuse it.
          d.own_data = DataObject();
          d.own_data.fill_from(*e->mimeData());
          d.data = &d.own_data;
          d.allowed = effects_of(e->possibleActions());
          d.active = true;
        }
        QPointF local;
        Control* target = target_at(widget_, own_.get(), e->position().toPoint(), local);
        const int effect = data_over(d, target, local, button_of(e->buttons()),
                                     shift_of(e->modifiers()));
        // An enter is accepted whatever the effect, because Qt sends no moves to a widget that
        // refused the enter, and another point of the same widget may hold a control that does
        // take the drop. Each move then gives its own answer below.
        e->accept();
        if (event->type() == QEvent::DragMove) {
          if (effect & (vbDropEffectCopy | vbDropEffectMove)) {
            e->setDropAction(action_of(effect, e->proposedAction()));
            e->accept();
          } else {
            e->ignore();
          }
        }
        return true;
      }
      case QEvent::DragLeave: {
        // A leave event carries no MIME data, so the running drag is told by the active flag
        // instead of by from_this_program().
        DataDrag& d = data_drag().active ? data_drag() : outside_drag();
        data_leave(d);
        if (&d == &outside_drag()) d.active = false;
        return true;
      }
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const bool internal = from_this_program(e->mimeData());
        DataDrag& d = internal ? data_drag() : outside_drag();
        QPointF local;
        Control* target = target_at(widget_, own_.get(), e->position().toPoint(), local);
        // Fills the object when no enter has left it active, so the target does not receive the
        // data of an earlier drag.
        if (!internal && !d.active) {
          d.own_data = DataObject();
          d.own_data.fill_from(*e->mimeData());
          d.data = &d.own_data;
          d.allowed = effects_of(e->possibleActions());
        }
        const int effect = data_drop(d, target, local, button_of(e->buttons()),
                                     shift_of(e->modifiers()));
        // The source hears the target's own effect here, before QDrag::exec() returns; the later
        // call in OLEDrag() then does nothing.
        if (internal) data_complete(d, effect);
        if (!internal) d.active = false;
        if (effect != vbDropEffectNone) {
          e->setDropAction(action_of(effect, e->proposedAction()));
          e->accept();
        } else {
          e->ignore();
        }
        return true;
      }
      default:
        return false;
    }
  }

 private:
  QWidget* widget_;
  Tracked own_;
};

void watch_drops(QWidget* widget, Control* own) {
  if (!widget) return;
  // One filter serves a widget. Several lightweight controls can share a surface, and each of them
  // asks for it to be watched; target_at() picks among them on every event.
  for (QObject* child : widget->children()) {
    if (dynamic_cast<DropFilter*>(child)) return;
  }
  widget->setAcceptDrops(true);
  widget->installEventFilter(new DropFilter(widget, own));
}

// ---------------------------------------------------------------------------------------
// Control drags

struct ControlDrag {
  bool active = false;
  Tracked source;
  Tracked over;
  float last_x = 0, last_y = 0;
  // Also marks which filter is in charge: a replaced filter awaiting deletion finds another
  // pointer here and lets its events pass.
  QObject* filter = nullptr;
  bool cursor_set = false;
};

ControlDrag& control_drag() {
  static ControlDrag d;
  return d;
}

void control_over(ControlDrag& d, Control* target, QPointF local) {
  // Null when the source was destroyed during the drag; the events are still raised, with a null
  // source.
  Control* source = d.source.get();
  int state = vbOver;
  if (target != d.over.get()) {
    if (Control* old = d.over.get()) old->DragOver.raise(source, d.last_x, d.last_y, vbLeave);
    d.over.set(target);
    state = vbEnter;
  }
  if (!target) return;
  target->mouse_units(local, d.last_x, d.last_y);
  target->DragOver.raise(source, d.last_x, d.last_y, state);
}

void control_end(ControlDrag& d) {
  d.active = false;
  d.source.set(nullptr);
  d.over.set(nullptr);
  if (d.filter) {
    // Deleted later, not now, because a drop gets here from inside this filter's own
    // eventFilter().
    d.filter->deleteLater();
    d.filter = nullptr;
  }
  // Qt stacks override cursors, so the restore must match a cursor this drag has set; otherwise it
  // would take off one set elsewhere.
  if (d.cursor_set) {
    QGuiApplication::restoreOverrideCursor();
    d.cursor_set = false;
  }
}

void control_drop(ControlDrag& d, Control* target, QPointF local) {
  Control* source = d.source.get();
  d.over.set(nullptr);
  // The drag is over before DragDrop is raised, so its handler can begin a new one without this
  // call ending it. The source is fetched beforehand because control_end() clears it.
  control_end(d);
  if (!target) return;
  float x = 0, y = 0;
  target->mouse_units(local, x, y);
  target->DragDrop.raise(source, x, y);
}

// The topmost control at a point of the screen, in any loaded form; `local` gets the point in
// its pixels.
Control* control_at(Container& container, QPoint global, QPointF& local) {
  Control* found = nullptr;
  if (!container.surface() || !container.surface()->isVisible()) return nullptr;
  const QPoint in_surface = container.surface()->mapFromGlobal(global);
  for (Control* c : container.children()) {
    if (!c->windowed() && c->hit(in_surface)) {
      found = c;
      // A surface point (50, 40) over a child whose rectangle starts at (30, 10) becomes (20, 30).
      local = QPointF(in_surface - c->pixel_rect().topLeft());
    }
  }
  // Windowed children come second and replace a lightweight match, since their windows lie above
  // the surface on which lightweight controls are found. In both loops the last match wins, and a
  // container is searched inwards before it is taken itself.
  for (Control* c : container.children()) {
    if (!c->windowed() || !c->Visible() || !c->widget()->isVisible()) continue;
    const QPoint p = c->widget()->mapFromGlobal(global);
    if (!c->widget()->rect().contains(p)) continue;
    found = c;
    local = QPointF(p);
    if (auto* inner = dynamic_cast<Container*>(c)) {
      QPointF inner_local;
      if (Control* deeper = control_at(*inner, global, inner_local)) {
        found = deeper;
        local = inner_local;
      }
    }
  }
  return found;
}

Control* control_at(QPoint global, QPointF& local) {
  for (Form* form : forms_detail::loaded_forms()) {
    if (Control* c = control_at(*form, global, local)) return c;
  }
  return nullptr;
}

// Carries a control drag with the real mouse: moves are overs, the release is the drop.
class ControlDragFilter final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    ControlDrag& d = control_drag();
    if (!d.active || d.filter != this) return false;
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease) return false;
    const auto* e = static_cast<QMouseEvent*>(event);
    QPointF local;
    Control* target = control_at(e->globalPosition().toPoint(), local);
    if (event->type() == QEvent::MouseMove) {
      control_over(d, target, local);
    } else {
      control_drop(d, target, local);
    }
    // The event is swallowed, so the widget under the pointer sees neither the moves nor the
    // release while a control is carried.
    return true;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// DataObject

const std::string& DataObjectFiles::Item(int index) const {
  if (index < 1 || index > Count()) throw rt::RuntimeError(9);
  return names_[static_cast<std::size_t>(index - 1)];
}

void DataObject::Clear() {
  formats_.clear();
  files_.Clear();
}

void DataObject::SetData(std::optional<std::string> value, int format) {
  if (format == vbCFFiles) {
    // Creates the entry without a value, which is what makes Files() ask the source; an entry
    // already there is left as it is, and the value passed in is not used.
    formats_[format];  // the names go through Files
    return;
  }
  formats_[format] = std::move(value);
}

bool DataObject::GetFormat(int format) const {
  // Names added through Files() count as the format even when SetData never declared it.
  if (format == vbCFFiles && files_.Count() > 0) return true;
  return formats_.count(format) > 0;
}

void DataObject::set_requestor(Control* source) {
  source_ = source;
  source_alive_ = source ? std::weak_ptr<const bool>(source->alive_token()) : std::weak_ptr<const bool>();
}

void DataObject::ensure(int format) {
  auto it = formats_.find(format);
  // Asks only for a declared format without data whose source is alive. The asking_ flag stops a
  // loop: an OLESetData handler that itself reads a declared format gets an empty string instead
  // of a second event.
  if (it == formats_.end() || it->second || asking_ || !source_ || !alive(source_alive_)) return;
  asking_ = true;
  int requested = format;
  // The handler may call SetData or Clear and so change the map, which is why the entry is looked
  // up again afterwards instead of through the old iterator.
  source_->OLESetData.raise(*this, requested);
  asking_ = false;
  // Asked once per drag: what the source did not give stays empty.
  it = formats_.find(format);
  if (it != formats_.end() && !it->second) it->second = std::string();
}

std::string DataObject::GetData(int format) {
  if (!GetFormat(format)) throw rt::RuntimeError(461);
  ensure(format);
  if (format == vbCFFiles) {
    std::string joined;
    // Every name is followed by CR LF, the last one included; an empty list gives an empty string.
    for (const std::string& name : files_.names()) joined += name + "\r\n";
    return joined;
  }
  const auto it = formats_.find(format);
  return it != formats_.end() && it->second ? *it->second : std::string();
}

DataObjectFiles& DataObject::Files() {
  ensure(vbCFFiles);
  return files_;
}

std::vector<std::string> DataObject::mime_types() const {
  std::vector<std::string> types;
  for (const auto& [format, value] : formats_) {
    const std::string mime = text_mime(format);
    // Two formats can share a MIME type, which is then listed once. Formats declared without data
    // are listed too, and listing them does not ask the source.
    if (!mime.empty() && std::find(types.begin(), types.end(), mime) == types.end()) types.push_back(mime);
  }
  if (files_.Count() > 0 && std::find(types.begin(), types.end(), "text/uri-list") == types.end())
    types.push_back("text/uri-list");
  return types;
}

std::optional<QByteArray> DataObject::mime_data(const std::string& mime) {
  if (mime == "text/uri-list") {
    if (!GetFormat(vbCFFiles)) return std::nullopt;
    QByteArray list;
    for (const std::string& name : Files().names()) {
      // Names are percent-encoded, a space becoming %20, and each entry ends with CR LF as the URI
      // list format requires.
      list += QUrl::fromLocalFile(qstr(name)).toEncoded() + "\r\n";
    }
    return list;
  }
  for (const auto& [format, value] : formats_) {
    if (text_mime(format) != mime) continue;
    // GetData can run an OLESetData handler that changes formats_, so the function returns
    // straight after it and does not go on with the loop.
    const std::string text = GetData(format);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
  }
  return std::nullopt;
}

void DataObject::fill_from(const QMimeData& data) {
  Clear();
  set_requestor(nullptr);
  if (data.hasUrls()) {
    for (const QUrl& url : data.urls()) {
      if (url.isLocalFile()) files_.Add(utf8(url.toLocalFile()));
    }
    // The empty value marks the list as already supplied; the names themselves are in files_. When
    // no URL is a local file, the format is not held at all.
    if (files_.Count() > 0) formats_[vbCFFiles] = std::string();
  }
  if (data.hasText()) formats_[vbCFText] = utf8(data.text());
  for (const char* rtf : {"text/rtf", "application/rtf"}) {
    if (data.hasFormat(QLatin1String(rtf))) {
      const QByteArray bytes = data.data(QLatin1String(rtf));
      formats_[vbCFRTF] = std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Control members

void Control::set_OLEDropMode(int mode) {
  ole_drop_mode_ = mode;
  // Turning drops off leaves an installed filter in place; drop_target() checks the mode at each
  // event and refuses the control from then on.
  if (mode == vbOLEDropNone) return;
  if (auto* self = dynamic_cast<Container*>(this); self && self->surface()) {
    // Containers take drops on their client surface, so positions are client positions.
    watch_drops(self->surface(), this);
  } else if (windowed()) {
    watch_drops(widget(), this);
  } else if (container_ && container_->surface()) {
    // A lightweight control has no widget to watch, so its container's surface is watched, with
    // the container's control as the fallback target.
    watch_drops(container_->surface(), container_->as_control());
  }
}

void Control::OLEDrag() {
  // The control drag is tested first, so OLEStartDrag is not raised when a data drag cannot run
  // anyway.
  if (control_drag().active || !forms_detail::data_drag_begin(*this)) return;
  DataDrag& d = data_drag();
  QWidget* from = windowed() ? widget() : container_->surface();
  Qt::DropActions actions;
  if (d.allowed & vbDropEffectCopy) actions |= Qt::CopyAction;
  if (d.allowed & vbDropEffectMove) actions |= Qt::MoveAction;
  auto* drag = new QDrag(from);
  d.qdrag = drag;
  auto* mime = new DragMime();
  drag->setMimeData(mime);
  // Targets in other programs: feedback follows the action they accept.
  QObject::connect(drag, &QDrag::actionChanged, drag, [](Qt::DropAction action) {
    DataDrag& dd = data_drag();
    // Over one of the program's own controls data_over() has already raised the feedback, so it is
    // left out here.
    if (dd.active && !dd.over.get()) give_feedback(dd, effect_of(action));
  });
  // exec() runs an event loop in which the source widget, and with it the QDrag and its MIME data,
  // can be destroyed. This pointer goes null then, and neither `drag` nor `mime` may be used.
  const QPointer<QDrag> alive = drag;
  const Qt::DropAction result = drag->exec(actions, Qt::CopyAction);
  // When the drop went to another program, data still missing is requested here, before the source
  // hears OLECompleteDrag.
  if (alive) mime->keep(*d.data);
  data_complete(d, effect_of(result));
  data_end(d);
  // A target in another program reads the data after the drop (the X drag protocol keeps the
  // drag object until that program says it has finished, and then deletes it itself); the
  // object lasts long enough for that, and no longer.
  if (alive) QTimer::singleShot(60000, drag, [drag] { drag->deleteLater(); });
}

void Control::Drag(int action) {
  ControlDrag& d = control_drag();
  switch (action) {
    case vbBeginDrag: {
      // A drag still running is dropped silently: no control gets DragDrop or vbLeave for it.
      if (d.active) control_end(d);
      d.active = true;
      d.source.set(this);
      d.over.set(nullptr);
      auto* filter = new ControlDragFilter();
      d.filter = filter;
      // Installed on the application, not on one widget, so the moves are seen whichever window of
      // the program receives them.
      if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(filter);
      if (drag_icon_) {
        if (const std::optional<QImage> image = picture_image(*drag_icon_)) {
          QGuiApplication::setOverrideCursor(QCursor(QPixmap::fromImage(*image)));
          d.cursor_set = true;
        }
      }
      break;
    }
    case vbEndDrag: {
      if (!d.active) return;
      Control* target = d.over.get();
      QPointF local;
      QPointF found_local;
      // The real mouse position is used only if it lies over the control last dragged over;
      // otherwise the drop is reported at (0, 0) of that control.
      if (target && control_at(QCursor::pos(), found_local) == target) local = found_local;
      control_drop(d, target, local);
      break;
    }
    default:  // vbDragCancel
      if (!d.active) return;
      // The control under the pointer is told vbLeave before control_end() forgets both it and the
      // source; no DragDrop follows.
      if (Control* old = d.over.get()) old->DragOver.raise(d.source.get(), d.last_x, d.last_y, vbLeave);
      control_end(d);
      break;
  }
}

std::vector<std::string> drag_formats() {
  DataDrag& own = data_drag();
  if (own.active) {
    std::vector<std::string> formats = own.data->mime_types();
    if (std::find(formats.begin(), formats.end(), kInternalDragMime) == formats.end()) {
      formats.emplace_back(kInternalDragMime);
    }
    return formats;
  }
  DataDrag& outside = outside_drag();
  if (outside.active) return outside.data->mime_types();
  return {};
}

std::vector<std::string> dropped_files(const QMimeData& data) {
  DataObject object;
  object.fill_from(data);
  return object.Files().names();
}

std::optional<int> drag_pointer() {
  const DataDrag& d = data_drag();
  return d.active ? d.pointer : std::nullopt;
}

bool drag_in_progress() { return data_drag().active || control_drag().active; }

// ---------------------------------------------------------------------------------------
// The steps of a drag

namespace forms_detail {

bool control_drag_active() { return control_drag().active; }

void control_drag_over(Control* target, QPointF local) { control_over(control_drag(), target, local); }

void control_drag_drop(Control* target, QPointF local) { control_drop(control_drag(), target, local); }

bool data_drag_begin(Control& source) {
  DataDrag& d = data_drag();
  if (d.active) return false;
  if (!data_start(d, source)) {
    // A refused start still tells the source that the drag is over. Completing comes before
    // ending, because data_end() clears the source the event is raised on.
    data_complete(d, vbDropEffectNone);
    data_end(d);
    return false;
  }
  return true;
}

int data_drag_over(Control* target, QPointF local, int button, int shift) {
  return data_over(data_drag(), target, local, button, shift);
}

int data_drag_drop(Control* target, QPointF local, int button, int shift) {
  return data_drop(data_drag(), target, local, button, shift);
}

void data_drag_leave() { data_leave(data_drag()); }

void data_drag_end(int effect) {
  DataDrag& d = data_drag();
  data_complete(d, effect);
  data_end(d);
}

}  // namespace forms_detail
}  // namespace platform
