// Other programs on the same X server, for the real-X tests of drags between programs: the
// small file_drag_program, which offers files to drag as a file manager does, and
// file_drop_program, which takes dropped files as a file manager's window does. The test starts
// one, drags between its window and a window of the test with XDriver::drag_through, and reads
// what the program was told about the drop.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <QPoint>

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
  // A screen point inside the program's window.
  QPoint grip() const { return at_ + QPoint(80, 50); }

 protected:
  // Starts the program (its path, then its arguments after the window's place `at`) and waits
  // (handling this program's events) until it reports its window shown. False when it could
  // not be started or did not show within timeout_ms.
  bool spawn(const char* program, QPoint at, const std::vector<std::string>& arguments,
             int timeout_ms);
  // The text after `prefix` of the next line the program wrote; "" when none came within
  // timeout_ms or it does not start so.
  std::string next_report(const std::string& prefix, int timeout_ms);

 private:
  std::string next_line(int timeout_ms);

  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  QPoint at_;
};

class FileDragProgram : public OtherProgram {
 public:
  // Starts the program with its window at screen position `at`, offering `files` (absolute
  // paths).
  bool start(QPoint at, const std::vector<std::string>& files, int timeout_ms = 20000);
  // Waits for the program's report of the next drag that ended: "copy", "move" or "none";
  // "" when none came within timeout_ms.
  std::string wait_for_drop(int timeout_ms = 15000) { return next_report("dropped ", timeout_ms); }
};

class FileDropProgram : public OtherProgram {
 public:
  // Starts the program with its window at screen position `at`, taking drops of file lists
  // with the copy action.
  bool start(QPoint at, int timeout_ms = 20000);
  // Waits for the program's report of the next drop: the actions the source allowed ("copy",
  // "copy+move" ...), then " " and each dropped path followed by a tab; "" when none came.
  std::string wait_for_drop(int timeout_ms = 15000) { return next_report("dropped ", timeout_ms); }
};

}  // namespace platform::xtest
