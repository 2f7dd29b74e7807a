/*
 * Lets tests run forms without a person: a script answers prompts, an environment prepares Qt,
 * folders, time zone and clock, and helpers send input. FormScript keeps one queue of steps with
 * next_ at the step due; message and input boxes only hold a place there, while their texts and
 * answers sit in ScriptedPrompts. Environment installs the script as the prompter and later
 * restores the earlier one. The mouse and key helpers find the Qt widget that takes a control's
 * input and send events straight to it, so its handlers have run when they return.
 */
#include "platform/forms/testing/test_support.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <stdexcept>
#include <typeinfo>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QUrl>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include "platform/core/bitmap.h"
#include "platform/core/event_turns.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/detail.h"
#include "platform/forms/drag_steps.h"
#include "platform/forms/dragdrop.h"
#include "platform/forms/input.h"
#include "platform/forms/surface.h"
#include "platform/gdi/raster.h"

namespace platform::test {

// ---------------------------------------------------------------------------------------
// The script

FormScript& FormScript::expect_msgbox(std::string text_fragment, int answer) {
  ScriptedPrompts::expect_msgbox(std::move(text_fragment), answer);
  // The step only marks the box's place among the menus and modal forms. Each box needs both
  // entries, since unmet() works out the boxes met by comparing the two counts.
  add_step(Kind::Box, 0);
  return *this;
}

FormScript& FormScript::expect_inputbox(std::string text_fragment, std::string answer_text) {
  ScriptedPrompts::expect_inputbox(std::move(text_fragment), std::move(answer_text));
  add_step(Kind::Box, 0);
  return *this;
}

FormScript& FormScript::expect_popup(int id) {
  // An id of 0 stands for closing the menu without a choice.
  add_step(Kind::Popup, id);
  return *this;
}

void FormScript::add_step(Kind kind, int popup_id) {
  Step step;
  step.kind = kind;
  step.popup_id = popup_id;
  steps_.push_back(std::move(step));
}

// The function returns whether the form was of the expected type; run_modal reports a false as a
// failure.
void FormScript::add_modal(std::string type, std::function<bool(Form&)> fn) {
  Step step;
  step.kind = Kind::Modal;
  step.modal_type = std::move(type);
  step.modal = std::move(fn);
  steps_.push_back(std::move(step));
}

void FormScript::set_failure_handler(FailureHandler handler) {
  // Copied before the move below, because this class and ScriptedPrompts each report failures of
  // their own.
  handler_ = handler;
  ScriptedPrompts::set_failure_handler(std::move(handler));
}

// Returns normally when a handler is set, so callers must still give the prompt some answer
// afterwards; without a handler it throws.
void FormScript::report(std::string message) {
  if (handler_) {
    handler_(message);
  } else {
    throw std::logic_error(message);
  }
}

namespace {
std::string describe(const auto& step) {
  switch (step.kind) {
    case decltype(step.kind)::Box: return "a message or input box";
    case decltype(step.kind)::Popup: return "a popup menu answered " + std::to_string(step.popup_id);
    default: return "a modal form";
  }
}

// Builds a text such as: 1 "Open", -, 2 "More" [3 "Sub"], with a dash for a separator and submenus
// in square brackets.
std::string popup_text(const std::vector<PopupItem>& items) {
  std::string out;
  for (const PopupItem& item : items) {
    if (!out.empty()) out += ", ";
    out += item.separator ? "-" : std::to_string(item.id) + " \"" + item.caption + "\"";
    if (!item.children.empty()) out += " [" + popup_text(item.children) + "]";
  }
  return out;
}
}  // namespace

std::vector<std::string> FormScript::unmet() const {
  std::vector<std::string> out;
  const std::vector<std::string> boxes = unused_expectations();
  std::size_t box = 0;
  // Boxes met so far are those before the unused ones.
  std::size_t boxes_total = 0;
  for (const Step& s : steps_) boxes_total += s.kind == Kind::Box;
  // Box steps carry no text, so the unused texts are matched to the last box steps. With 3 box
  // steps and 1 unused text, 2 were met and the text belongs to the third, which keeps the result
  // in script order.
  const std::size_t boxes_met = boxes_total - boxes.size();
  std::size_t seen_boxes = 0;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const Step& s = steps_[i];
    if (s.kind == Kind::Box) {
      if (seen_boxes++ >= boxes_met && box < boxes.size()) out.push_back(boxes[box++]);
    } else if (i >= next_) {
      out.push_back(describe(s));
    }
  }
  for (std::size_t i = next_pdf_answer_; i < pdf_answers_.size(); ++i) {
    out.push_back("the PDF printer's question for its file");
  }
  return out;
}

// Moves on only when the kind matches, so after true the step just met is steps_[next_ - 1]. After
// a mismatch the same step stays due for the next prompt.
bool FormScript::next_is(Kind kind, const std::string& shown) {
  if (next_ >= steps_.size()) {
    // Boxes beyond the script are reported by the box script itself.
    if (kind != Kind::Box) report("unexpected " + shown + ": the script has no more answers");
    return false;
  }
  if (steps_[next_].kind != kind) {
    report("unexpected " + shown + ": the script expected " + describe(steps_[next_]));
    return false;
  }
  ++next_;
  return true;
}

int FormScript::msg_box(std::string_view prompt, int style, std::string_view title) {
  const std::string shown = "message box \"" + std::string(prompt) + "\"";
  if (next_ < steps_.size() && steps_[next_].kind != Kind::Box) {
    // Called only for its report, as the kind is known to differ. ScriptedPrompts is not asked, so
    // the answer meant for a later box is not used up.
    next_is(Kind::Box, shown);
    return default_msgbox_answer(style);
  }
  // Moves together with the box script, which keeps the two queues level. Past the last step only
  // the box script is asked.
  if (next_ < steps_.size()) ++next_;
  return ScriptedPrompts::msg_box(prompt, style, title);
}

std::string FormScript::input_box(std::string_view prompt, std::string_view title,
                                  std::string_view default_text) {
  const std::string shown = "input box \"" + std::string(prompt) + "\"";
  if (next_ < steps_.size() && steps_[next_].kind != Kind::Box) {
    next_is(Kind::Box, shown);
    // Out of turn, the box answers as if its default text had been accepted.
    return std::string(default_text);
  }
  if (next_ < steps_.size()) ++next_;
  return ScriptedPrompts::input_box(prompt, title, default_text);
}

const PopupItem* FormScript::popup(const PopupRequest& request) {
  // The real menu's loop turns while it is open.
  Note_Event_Turn();
  // Recorded before the check, so menus the script did not expect are kept as well.
  popups_requested_.push_back(request);
  const std::string shown = "popup menu {" + popup_text(request.items) + "}";
  if (!next_is(Kind::Popup, shown)) return nullptr;
  const int id = steps_[next_ - 1].popup_id;
  if (id == 0) return nullptr;
  const PopupItem* item = find_popup_item(request.items, id);
  // An id the menu does not offer is reported, and the null returned is the same answer as for
  // closing the menu.
  if (!item) report(shown + " has no enabled item " + std::to_string(id));
  return item;
}

FormScript& FormScript::answer_pdf_file(std::optional<std::string> answer) {
  pdf_answers_.push_back(std::move(answer));
  return *this;
}

std::optional<std::string> FormScript::pdf_file(const std::string& proposed) {
  pdf_proposed_.push_back(proposed);
  // These answers have a queue of their own, outside the order of the steps. When it is used up
  // the proposed path is accepted, so an unscripted question is not a failure.
  if (next_pdf_answer_ < pdf_answers_.size()) return pdf_answers_[next_pdf_answer_++];
  return proposed;
}

void FormScript::pdf_written(const std::string& path) { pdf_written_.push_back(path); }

void FormScript::run_modal(Form& form) {
  // The real modal loop turns while the form is shown.
  Note_Event_Turn();
  const std::string shown = "modal form " + form.Name() + " \"" + form.Caption() + "\"";
  if (next_is(Kind::Modal, shown)) {
    const Step& step = steps_[next_ - 1];
    // next_ has already moved past this step, so prompts opened while the function runs are
    // answered by the steps after it.
    if (!step.modal(form)) {
      report(shown + " is not of the type the script expected");
    } else if (form.Loaded() && form.Visible()) {
      report(shown + " is still shown after its script ran");
    } else {
      return;
    }
  }
  // Nobody answers: the form goes away so the test does not hang.
  if (form.Loaded() && form.Visible()) form.Hide();
}

// ---------------------------------------------------------------------------------------
// Environment

namespace {

// One application serves every Environment of the process and is never deleted. The name and
// argument array are static because Qt needs them for as long as the application lives.
Application& application() {
  static int argc = 1;
  static char name[] = "korvo-forms-test";
  static char* argv[] = {name, nullptr};
  static Application* app = [] {
    // The 0 keeps a platform already chosen outside the program, while the two settings below are
    // forced. All three must be set before the application is constructed, since Qt reads them as
    // it starts.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    return new Application(argc, argv);
  }();
  return *app;
}

}  // namespace

Environment::Environment(EnvironmentOptions options) {
  setenv("TZ", "UTC", 1);
  // Makes the C library take up the changed TZ.
  tzset();
  char pattern[] = "/tmp/korvo-forms-XXXXXX";
  // mkdtemp writes the final name into the array, which is why the pattern is not a string
  // constant.
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
  temp_dir_ = pattern;
  // Makes a folder and points its variable there. The calls come before application(), so that Qt
  // starts with these folders in the first Environment of a process; later ones change the
  // variables under a running application.
  const auto make = [&](const char* variable, const char* sub) {
    const std::string path = temp_dir_ + "/" + sub;
    mkdir(path.c_str(), 0700);
    setenv(variable, path.c_str(), 1);
  };
  make("HOME", "home");
  make("XDG_CONFIG_HOME", "config");
  make("XDG_DATA_HOME", "data");
  make("XDG_CACHE_HOME", "cache");
  make("XDG_RUNTIME_DIR", "runtime");
  application();
  Screen::set_dpi(options.dpi);
  App::set_Title("Korvo");
  if (options.fake_clock) {
    clock_ = std::make_unique<FakeClock>();
    previous_clock_ = set_clock(clock_.get());
  }
  previous_prompter_ = set_prompter(&script_);
}

Environment::~Environment() {
  // Forms are hidden and waiting events are run while the script and the fake clock are still
  // installed, since handlers may prompt or ask for the time. Both are members that die after this
  // body, so the earlier ones must be back in place by its end.
  for (Form* f : Forms()) f->Hide();
  if (Screen::MousePointer() != 0) Screen::set_MousePointer(0);
  process_events();
  set_prompter(previous_prompter_);
  if (clock_) set_clock(previous_clock_);
  Screen::set_dpi(0);
  std::error_code ec;
  // With an error code, a folder that cannot be removed is ignored; a throw from a destructor
  // would end the program.
  std::filesystem::remove_all(temp_dir_, ec);
}

// ---------------------------------------------------------------------------------------
// Input

namespace {

Qt::MouseButton qt_button(int button) {
  switch (button) {
    case vbRightButton: return Qt::RightButton;
    case vbMiddleButton: return Qt::MiddleButton;
    default: return Qt::LeftButton;
  }
}

Qt::KeyboardModifiers qt_modifiers(int shift) {
  Qt::KeyboardModifiers m;
  if (shift & vbShiftMask) m |= Qt::ShiftModifier;
  if (shift & vbCtrlMask) m |= Qt::ControlModifier;
  if (shift & vbAltMask) m |= Qt::AltModifier;
  return m;
}

// The widget and position a user's pointer reaches for a point of a control.
std::pair<QWidget*, QPoint> mouse_target(Control& control, QPoint at) {
  if (control.windowed()) {
    QWidget* w = control.widget();
    if (auto* c = dynamic_cast<Container*>(&control)) {
      // Picture boxes and user controls take input on their client surface.
      QWidget* s = c->surface();
      // The surface can lie inside the outer widget's edge, so the point is converted to the
      // surface's own coordinates.
      return {s, s->mapFrom(w, at)};
    }
    return {w, at};
  }
  // A control without a window is reached through its container: the point (3, 4) of a control at
  // (20, 10) becomes (23, 14) on the surface.
  return {control.container().surface(), control.pixel_rect().topLeft() + at};
}

void send_mouse(QWidget* w, QEvent::Type type, QPoint at, int button, int shift) {
  // Qt names no causing button for a move, only the buttons held, and a release no longer counts
  // its own button as held. A move with button 0 is a pointer passing over with nothing pressed.
  const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : qt_button(button);
  Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : qt_button(button);
  if (type == QEvent::MouseMove && button == 0) held = Qt::NoButton;
  QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), b, held, qt_modifiers(shift));
  QCoreApplication::sendEvent(w, &event);
}

// Typing goes to a container's surface, and for a combo box of style 0 to its line edit. The
// result can be null, so callers check it before sending.
QWidget* key_target(Control& control) {
  QWidget* w = control.widget();
  if (auto* c = dynamic_cast<Container*>(&control)) return c->surface();
  if (auto* combo = dynamic_cast<ComboBox*>(&control); combo && combo->Style() == 0) {
    return combo->combo()->lineEdit();
  }
  return w;
}

void send_key(QWidget* w, int qt_key, int shift, const QString& text) {
  // Each event gets its own time stamp, as the window system gives them.
  static quint64 stamp = 0;
  QKeyEvent press(QEvent::KeyPress, qt_key, qt_modifiers(shift), text);
  press.setTimestamp(++stamp);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, qt_key, qt_modifiers(shift), text);
  release.setTimestamp(++stamp);
  QCoreApplication::sendEvent(w, &release);
}

// Both cases of a letter give the same key; the text and the shift state sent along tell them
// apart.
int qt_key_for_char(char32_t c) {
  if (c >= 'a' && c <= 'z') return Qt::Key_A + static_cast<int>(c - 'a');
  if (c >= 'A' && c <= 'Z') return Qt::Key_A + static_cast<int>(c - 'A');
  if (c >= '0' && c <= '9') return Qt::Key_0 + static_cast<int>(c - '0');
  if (c == ' ') return Qt::Key_Space;
  if (c == '\r' || c == '\n') return Qt::Key_Return;
  if (c < 128) return static_cast<int>(c);  // Qt's keys for ASCII punctuation are the codes
  return Qt::Key_unknown;
}

QString key_text(int vk, int shift) {
  switch (vk) {
    case VK_RETURN: return QStringLiteral("\r");
    case VK_ESCAPE: return QString(QChar(27));
    case VK_TAB: return QStringLiteral("\t");
    case VK_BACK: return QString(QChar(8));
    case VK_SPACE: return QStringLiteral(" ");
    default: break;
  }
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter gives the control character: Ctrl+C is 'C' - 'A' + 1 = 3. Otherwise the
    // virtual key is the capital's code, and adding 32 makes the small letter, 65 becoming 97.
    if (shift & vbCtrlMask) return QString(QChar(vk - 'A' + 1));
    return QString(QChar((shift & vbShiftMask) ? vk : vk + 32));
  }
  if (vk >= '0' && vk <= '9') return QString(QChar(vk));
  return QString();
}

}  // namespace

void mouse(Control& control, QEvent::Type type, QPoint at, int button, int shift) {
  auto [w, p] = mouse_target(control, at);
  send_mouse(w, type, p, button, shift);
}

void mouse_surface(Container& container, QEvent::Type type, QPoint at, int button, int shift) {
  send_mouse(container.surface(), type, at, button, shift);
}

void click(Control& control, std::optional<QPoint> at, int button, int shift) {
  // The point is in the control's own coordinates; without one the click lands in the middle.
  const QPoint p = at.value_or(QPoint(control.pixel_rect().width() / 2,
                                      control.pixel_rect().height() / 2));
  auto [w, wp] = mouse_target(control, p);
  // A handler of the press may destroy the widget, for example by closing its form; the release is
  // then left out.
  QPointer<QWidget> guard(w);
  send_mouse(w, QEvent::MouseButtonPress, wp, button, shift);
  if (guard) send_mouse(w, QEvent::MouseButtonRelease, wp, button, shift);
}

void double_click(Control& control, std::optional<QPoint> at) {
  const QPoint p = at.value_or(QPoint(control.pixel_rect().width() / 2,
                                      control.pixel_rect().height() / 2));
  auto [w, wp] = mouse_target(control, p);
  QPointer<QWidget> guard(w);
  // Qt delivers the second press of a double click as its own event type, so the sequence has one
  // plain press and two releases.
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                         QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    if (guard) send_mouse(w, t, wp, vbLeftButton, 0);
  }
}

void click_surface(Container& container, QPoint at, int button, int shift) {
  QPointer<QWidget> guard(container.surface());
  send_mouse(container.surface(), QEvent::MouseButtonPress, at, button, shift);
  if (guard) send_mouse(guard, QEvent::MouseButtonRelease, at, button, shift);
}

void type(Control& control, std::string_view text) {
  const QString all = forms_detail::qstr(text);
  // Going by whole code points sends a character that takes two QChars as one key press.
  for (char32_t c : all.toUcs4()) {
    // Looked up again for each character, because handling the one before may have changed the
    // control's widget. Typing stops when there is none.
    QWidget* w = key_target(control);
    if (!w) return;
    const QString one = QString::fromUcs4(&c, 1);
    send_key(w, qt_key_for_char(c), (c >= 'A' && c <= 'Z') ? vbShiftMask : 0, one);
  }
}

void key(Control& control, int vk, int shift) {
  if (QWidget* w = key_target(control)) send_key(w, qt_key_from_vk(vk), shift, key_text(vk, shift));
}

void key(Form& form, int vk, int shift) {
  if (QWidget* w = form.window_widget()) send_key(w, qt_key_from_vk(vk), shift, key_text(vk, shift));
}

void process_events() {
  // Handlers can post further events, so the round is repeated; a chain longer than three rounds
  // may be left unfinished.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Deletions asked for with deleteLater are sent by name, because processEvents does not carry
    // them out when no event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

QImage grab(Container& container) {
  process_events();
  if (!container.surface()) return QImage();
  return container.surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage grab(Form& form) { return grab(static_cast<Container&>(form)); }

COLORREF backing_pixel(Container& container, int x, int y) {
  const auto bmp = find_object<Bitmap>(container.backing_image());
  if (!bmp || x < 0 || y < 0 || x >= bmp->width() || y >= bmp->height()) return CLR_INVALID;
  return gdi::raw_to_color(*bmp, gdi::read_raw(*bmp, x, y));
}

void drag(Control& source, std::vector<QPoint> points, Control& target, DragKind kind, int button,
          int shift) {
  using namespace forms_detail;
  if (points.empty()) points.push_back(QPoint(target.pixel_rect().width() / 2, target.pixel_rect().height() / 2));
  // Handlers along the way may destroy the target; the token is read instead of the target to find
  // out.
  const auto target_alive = target.alive_token();
  if (kind == DragKind::Control) {
    source.Drag(vbBeginDrag);
    for (const QPoint& p : points) {
      // A handler can also end the drag, so both conditions are checked before every point and
      // again before the drop.
      if (!control_drag_active() || !*target_alive) return;
      control_drag_over(&target, QPointF(p));
    }
    if (control_drag_active() && *target_alive) control_drag_drop(&target, QPointF(points.back()));
    return;
  }
  if (!data_drag_begin(source)) return;
  int last = vbDropEffectNone;
  for (const QPoint& p : points) {
    // Each point overwrites the effect, so the answer at the last point decides: a target that
    // accepted at first but refused there gets the leave. Once the target is gone, null is passed.
    last = data_drag_over(*target_alive ? &target : nullptr, QPointF(p), button, shift);
  }
  // A target whose last over refused every effect gets no drop, only the leave.
  int effect = vbDropEffectNone;
  if (*target_alive && (last & (vbDropEffectCopy | vbDropEffectMove))) {
    effect = data_drag_drop(&target, QPointF(points.back()), button, shift);
  } else {
    data_drag_leave();
  }
  // Reached after a drop and after a leave alike, so each drag begun is also ended; after a leave
  // the effect is none.
  data_drag_end(effect);
}

std::string files_text(DataObject& data) {
  std::string text = std::to_string(data.Files().Count()) + " files:";
  // The file list counts from 1. Two files come out as "2 files: /a /b".
  for (int i = 1; i <= data.Files().Count(); ++i) text += " " + data.Files()(i);
  return text;
}

bool drop_from_outside(Container& container, std::vector<QPoint> points,
                       const std::vector<std::string>& files) {
  QWidget* surface = container.surface();
  if (!surface || points.empty()) return false;
  QMimeData mime;
  QList<QUrl> urls;
  for (const std::string& f : files) urls << QUrl::fromLocalFile(QString::fromStdString(f));
  mime.setUrls(urls);
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(points.front(), actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(surface, &enter);
  bool accepted = enter.isAccepted();
  for (const QPoint& p : points) {
    QDragMoveEvent move(p, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &move);
    // Each move replaces the answer of the enter, so the last point decides between drop and
    // leave.
    accepted = move.isAccepted();
  }
  if (!accepted) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(surface, &leave);
    return false;
  }
  QDropEvent drop(QPointF(points.back()), actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(surface, &drop);
  return drop.isAccepted();
}

void send_as_window_system(QWidget* widget, QEvent& event) {
  QSpontaneKeyEvent::setSpontaneous(&event);
  // Sent through notify because sendEvent would clear the spontaneous mark set above.
  QApplication::instance()->notify(widget, &event);
}

}  // namespace platform::test
