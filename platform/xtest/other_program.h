// Other programs on the same X server, for the real-X tests of drags between programs: the
// small file_drag_program, which offers files to drag as a file manager does, and
// file_drop_program, which takes dropped files as a file manager's window does. The test starts
// one, drags between its window and a window of the test with XDriver::drag_through, and reads
// what the program was told about the drag.
#pragma once

#include <sys/types.h>

#include <deque>
#include <string>
#include <vector>

#include <QPoint>
#include <QRect>

#include "platform/xtest/xdriver.h"

namespace platform::xtest {

// A program with a 160 x 100 window, started with arguments, that reports on its standard
// output line by line.
class OtherProgram {
 public:
  OtherProgram() = default;
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  // Ends the program if it still runs.
  ~OtherProgram();
  // The program's window on the screen, as the X server reported it once it was shown.
  QRect place() const { return place_; }
  // A screen point inside the program's window.
  QPoint grip() const { return place_.topLeft() + QPoint(80, 50); }

  // Whether the program has written a line starting with `prefix` that was not taken yet;
  // takes it and every line before it. Never waits: for conditions checked while a drag runs.
  bool take_report(const std::string& prefix);
  // The text after `prefix` of the next line the program wrote that starts so (lines before it
  // are passed over); "" when none came within timeout_ms.
  std::string next_report(const std::string& prefix, int timeout_ms);

 protected:
  // Starts the program (its path, then its arguments after the window's place `at`) and waits
  // (handling this program's events) until it reports its window shown and the X server
  // reports that window where the program put it. False when it could not be started or its
  // window did not show within timeout_ms.
  bool spawn(const char* program, QPoint at, const std::vector<std::string>& arguments,
             int timeout_ms);

 private:
  // Reads what the program wrote so far into lines_.
  void read_output();

  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  std::deque<std::string> lines_;
  QRect place_;
};

class FileDragProgram : public OtherProgram {
 public:
  // Starts the program with its window at screen position `at`, offering `files` (absolute
  // paths).
  bool start(QPoint at, const std::vector<std::string>& files, int timeout_ms = 30000);
  // Waits for the program's report of the next drag that ended: "copy", "move" or "none";
  // "" when none came within timeout_ms.
  std::string wait_for_drop(int timeout_ms = 30000) { return next_report("dropped ", timeout_ms); }
};

class FileDropProgram : public OtherProgram {
 public:
  // Starts the program with its window at screen position `at`, taking drops of file lists
  // with the copy action.
  bool start(QPoint at, int timeout_ms = 30000);
  // Whether the window has taken a drag over it since the last call (and the answer it gave
  // the drag's source has reached the X server, so the source hears it before anything the
  // test does next). Never waits.
  bool took_drag_over() { return take_report("over "); }
  // A stop of XDriver::drag_through in the window, taken once it took the drag there.
  XDriver::Stop stop_at(QPoint screen) {
    return XDriver::Stop(screen, "file_drop_program taking the drag",
                         [this] { return took_drag_over(); });
  }
  // Waits for the program's report of the next drop: the actions the source allowed ("copy",
  // "copy+move" ...), then " " and each dropped path followed by a tab; "" when none came.
  std::string wait_for_drop(int timeout_ms = 30000) { return next_report("dropped ", timeout_ms); }
};

}  // namespace platform::xtest
