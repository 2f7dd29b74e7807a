// For the small programs other_program.h starts: their one window placed and shown, and
// "ready" written on the standard output once the X server shows it, so the driver acts on a
// window that is there.
#pragma once

#include <cstdio>
#include <cstdlib>

#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform::xtest {

// Shows the window of 160 x 100 pixels at the screen position the arguments give ("X" "Y"),
// and starts poll, which reports "ready" once.
inline void show_and_report_ready(QWidget& window, const char* x, const char* y, QTimer& poll) {
  window.setGeometry(std::atoi(x), std::atoi(y), 160, 100);
  window.show();
  QObject::connect(&poll, &QTimer::timeout, [&window, &poll] {
    if (!window.windowHandle() || !window.windowHandle()->isExposed()) return;
    poll.stop();
    std::printf("ready\n");
    std::fflush(stdout);
  });
  poll.start(20);
}

}  // namespace platform::xtest
