/*
 * Sets the process up for the forms layer, runs its message loop, and holds the helpers its forms
 * share. The constructor makes or adopts the QApplication, gives it style, palette and font, and
 * then installs the services, which the destructor partly takes back. run() lasts until
 * form_unloaded finds the list of loaded forms empty and asks Qt to quit. Handlers go through
 * event_boundary, which decides whether an exception becomes a message box or ends the process.
 */
#include "platform/forms/application.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

#include "platform/core/clipboard_hook.h"
#include "platform/core/prompter.h"
#include "platform/forms/clipboard.h"
#include "platform/forms/cursors.h"
#include "platform/forms/detail.h"
#include "platform/forms/event.h"
#include "platform/forms/prompts.h"
#include "platform/forms/wheel.h"
#include "platform/runtime/rt_error.h"

namespace platform {
namespace {

Application*& the_application() {
  static Application* app = nullptr;
  return app;
}

// Whether run's message loop runs, so that the last form's unloading ends it.
bool& loop_running() {
  static bool running = false;
  return running;
}

QPalette system_palette() {
  using forms_detail::qcolor;
  QPalette p;
  // The high bit marks the value as a system colour index, which OleTranslateColor resolves: index
  // 15 is passed as 0x8000000F.
  auto sys = [](int index) { return qcolor(0x80000000u | static_cast<unsigned>(index)); };
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Window, sys(COLOR_BTNFACE));
    p.setColor(group, QPalette::WindowText, sys(COLOR_WINDOWTEXT));
    p.setColor(group, QPalette::Base, sys(COLOR_WINDOW));
    p.setColor(group, QPalette::AlternateBase, sys(COLOR_BTNFACE));
    p.setColor(group, QPalette::Text, sys(COLOR_WINDOWTEXT));
    p.setColor(group, QPalette::Button, sys(COLOR_BTNFACE));
    p.setColor(group, QPalette::ButtonText, sys(COLOR_BTNTEXT));
    p.setColor(group, QPalette::Highlight, sys(COLOR_HIGHLIGHT));
    p.setColor(group, QPalette::HighlightedText, sys(COLOR_HIGHLIGHTTEXT));
    p.setColor(group, QPalette::Light, sys(COLOR_BTNHIGHLIGHT));
    p.setColor(group, QPalette::Midlight, sys(COLOR_3DLIGHT));
    p.setColor(group, QPalette::Mid, sys(COLOR_BTNSHADOW));
    p.setColor(group, QPalette::Dark, sys(COLOR_BTNSHADOW));
    p.setColor(group, QPalette::Shadow, sys(COLOR_3DDKSHADOW));
    p.setColor(group, QPalette::ToolTipBase, sys(COLOR_INFOBK));
    p.setColor(group, QPalette::ToolTipText, sys(COLOR_INFOTEXT));
    p.setColor(group, QPalette::PlaceholderText, sys(COLOR_GRAYTEXT));
  }
  // Must follow the loop above, which gave the disabled group the same text colours as the others.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, sys(COLOR_GRAYTEXT));
  }
  return p;
}

void show_runtime_error(const rt::RuntimeError& e) {
  MsgBox(e.Description, vbExclamation, App::Title());
}

}  // namespace

namespace forms_detail {

std::vector<Form*>& loaded_forms() {
  static std::vector<Form*> forms;
  return forms;
}

// Outside run() there is no loop to end: a program whose forms are gone before run() starts
// returns from it at once.
void form_unloaded() {
  if (loaded_forms().empty() && loop_running()) QCoreApplication::quit();
}

namespace {
// Holds an object until Qt's deferred deletion reaches the holder.
class Deferred_Destruction final : public QObject {
 public:
  // shared_ptr<void> still remembers how to destroy the original type, so one holder serves every
  // kind of object.
  explicit Deferred_Destruction(std::shared_ptr<void> object) : object_(std::move(object)) {}

 private:
  std::shared_ptr<void> object_;
};
}  // namespace

// Lets an object be given up from inside its own handler: the holder keeps it alive until control
// is back in the event loop. Other owners may keep it longer. Without an application the reference
// is dropped on return.
void destroy_later(std::shared_ptr<void> object) {
  if (!object || !QCoreApplication::instance()) return;
  (new Deferred_Destruction(std::move(object)))->deleteLater();
}

COLORREF colorref(OLE_COLOR color) {
  COLORREF out = 0;
  // A colour that cannot be translated comes out as black.
  if (!OleTranslateColor(color, nullptr, &out)) return 0;
  return out;
}

QColor qcolor(OLE_COLOR color) {
  const COLORREF c = colorref(color);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

std::string utf8(const QString& s) {
  const QByteArray bytes = s.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString caption_text(std::string_view caption) {
  QString s = qstr(caption);
  // Pairs go first: "a\r\nb" becomes "a\nb", whereas replacing the single "\r" first would leave
  // two line breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

QString title_text(std::string_view title) {
  // Doubled, each "[*]" stands for itself.
  return qstr(title).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

}  // namespace forms_detail

// Runs a handler so that no exception leaves it. A RuntimeError is shown and the program goes on;
// an exception of an unexpected type ends the process with status 70.
void event_boundary(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const rt::RuntimeError& e) {
    show_runtime_error(e);
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so it has to be caught before it; it is shown as
    // runtime error 7.
    show_runtime_error(rt::RuntimeError(7));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvo: an event handler failed unexpectedly: %s\n", e.what());
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers and need not flush streams, hence the fflush
    // before it.
    std::_Exit(70);
  } catch (...) {
    std::fprintf(stderr, "korvo: an event handler failed unexpectedly\n");
    std::fflush(stderr);
    std::_Exit(70);
  }
}

Application::Application(int& argc, char** argv) {
  // A layer pixel is a device pixel: no scaling by the screen's resolution.
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  // Qt takes the scaling settings when the QApplication is constructed, so both come before it.
  // One that already exists is used but not owned, and so outlives this object.
  if (!QApplication::instance()) {
    QApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    owned_ = std::make_unique<QApplication>(argc, argv);
  }
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(system_palette());
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(8.0);
  font.setStyleStrategy(QFont::NoSubpixelAntialias);
  QApplication::setFont(font);
  // Closing or hiding windows must not end the loop; form_unloaded alone decides that, by loaded
  // forms.
  QApplication::setQuitOnLastWindowClosed(false);

  std::vector<std::string> args;
  // Read after QApplication was made, which removes the options it recognises from argc and argv,
  // so App::Command() does not show those. Index 0, the program name, is skipped.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  App::set_arguments(std::move(args));

  install_resource_decoder();
  register_resource_folder(App::Path() + "/resources");

  install_clipboard_dib_reader();
  install_wheel_scrolling();
  // Needs the thread's event dispatcher, which is there once the QApplication exists; earlier the
  // call would connect nothing.
  forms_detail::count_event_turns();
  set_prompter(&qt_prompter());
  the_application() = this;
}

// The body runs before owned_ is destroyed, so the hooks go while the QApplication still lives. A
// prompter that someone else installed since is left in place.
Application::~Application() {
  set_clipboard_dib_reader(nullptr);
  if (&prompter() == static_cast<Prompter*>(&qt_prompter())) set_prompter(nullptr);
  if (the_application() == this) the_application() = nullptr;
}

Application* Application::instance() { return the_application(); }

int Application::run() {
  if (forms_detail::loaded_forms().empty()) return 0;
  // Set only around exec(), so that form_unloaded can tell whether there is a loop to quit.
  loop_running() = true;
  const int status = QApplication::exec();
  loop_running() = false;
  return status;
}

}  // namespace platform
