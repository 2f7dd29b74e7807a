// For the small programs other_program.h starts: their one window placed and shown, "ready"
// and the window's X id written on the standard output once the X server shows it, so the
// driver can ask the server where the window stands; and reports written only once the X
// server has carried out everything the program asked of it before.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace platform::xtest {

// Writes the line once the X server has carried out every request the program made before (a
// round trip), so whoever reads it can count on them: an answer to a drag's source, say.
inline void report_after_server_sync(const std::string& line) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (xcb_connection_t* c = x11 ? x11->connection() : nullptr) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Shows the window of 160 x 100 pixels at the screen position the arguments give ("X" "Y"),
// and starts poll, which reports "ready <window id>" once the window is exposed.
inline void show_and_report_ready(QWidget& window, const char* x, const char* y, QTimer& poll) {
  window.setGeometry(std::atoi(x), std::atoi(y), 160, 100);
  window.show();
  QObject::connect(&poll, &QTimer::timeout, [&window, &poll] {
    if (!window.windowHandle() || !window.windowHandle()->isExposed()) return;
    poll.stop();
    report_after_server_sync("ready " + std::to_string(window.windowHandle()->winId()));
  });
  poll.start(20);
}

}  // namespace platform::xtest
