// Another program on the same X server, for the real-X tests of drops from outside: the small
// file_drag_program, which offers files to drag as a file manager does. The test starts it,
// drags from its window onto a window of the test with XDriver::drag_through, and reads what
// the program was told about the drop.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <QPoint>

namespace platform::xtest {

class FileDragProgram {
 public:
  FileDragProgram() = default;
  FileDragProgram(const FileDragProgram&) = delete;
  FileDragProgram& operator=(const FileDragProgram&) = delete;
  // Ends the program if it still runs.
  ~FileDragProgram();

  // Starts the program with its 160 x 100 window at screen position `at`, offering `files`
  // (absolute paths), and waits (handling this program's events) until the window is shown.
  // False when it could not be started or did not show within timeout_ms.
  bool start(QPoint at, const std::vector<std::string>& files, int timeout_ms = 20000);
  // A screen point inside the program's window.
  QPoint grip() const { return at_ + QPoint(80, 50); }
  // Waits for the program's report of the next drag that ended: "copy", "move" or "none";
  // "" when none came within timeout_ms.
  std::string wait_for_drop(int timeout_ms = 15000);

 private:
  // The next line the program wrote, or "" after timeout_ms.
  std::string next_line(int timeout_ms);

  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  QPoint at_;
};

}  // namespace platform::xtest
