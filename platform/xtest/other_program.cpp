/*
 * Starts a helper program, reads its reports through a pipe and ends it with the object. spawn
 * connects the child's standard output to out_, waits for its "ready" line and then for its window
 * to be on screen. After that, take_report and next_report both draw on the lines that read_output
 * collects, and both consume them, so reports have to be asked for in the order they are expected.
 */
#include "platform/xtest/other_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/core/testing/build_tree.h"
#include "platform/xtest/xdriver.h"

// POSIX leaves this declaration to the program; the child gets the same environment.
extern char** environ;

namespace platform::xtest {

OtherProgram::~OtherProgram() {
  // The check matters because kill with 0 or -1 addresses a whole group of processes. waitpid then
  // reaps the child, and blocks until it has ended.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (out_ >= 0) close(out_);
}

bool FileDragProgram::start(QPoint at, const std::vector<std::string>& files, int timeout_ms) {
  return spawn(platform::test::build_path(KORVO_FILE_DRAG_PROGRAM).c_str(), at, files, timeout_ms);
}

bool FileDropProgram::start(QPoint at, int timeout_ms) {
  return spawn(platform::test::build_path(KORVO_FILE_DROP_PROGRAM).c_str(), at, {}, timeout_ms);
}

bool OtherProgram::spawn(const char* program, QPoint at, const std::vector<std::string>& arguments,
                         int timeout_ms) {
  // One object runs one program; a second start is refused.
  if (pid_ > 0) return false;
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<std::string> all{program, std::to_string(at.x()), std::to_string(at.y())};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of all, which must stay unchanged until the spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy of the write end closed, the child's exit shows up as end of file.
  close(fds[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(fds[0]);
    return false;
  }
  out_ = fds[0];
  // Non-blocking, so read_output returns once the pipe is empty and the waits can poll.
  fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);
  // "ready" and the window's id, once the program saw its window exposed.
  const std::string id = next_report("ready ", timeout_ms);
  // A child that never reported stays in pid_, and the destructor ends it.
  if (id.empty()) return false;
  const unsigned long window = std::strtoul(id.c_str(), nullptr, 10);
  // Where the server has the window, not where it was asked to go.
  return XDriver::wait_until(
      [&] {
        const std::optional<QRect> shown = XDriver::window_on_screen(window);
        if (!shown || shown->size() != QSize(160, 100)) return false;
        place_ = *shown;
        return true;
      },
      timeout_ms);
}

void OtherProgram::read_output() {
  if (out_ < 0) return;
  char buffer[256];
  for (;;) {
    const ssize_t n = read(out_, buffer, sizeof buffer);
    // Stops at end of file as well as when nothing is waiting.
    if (n <= 0) break;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
  // Only whole lines move on; an unfinished one stays in pending_ for the next read.
  for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
    lines_.push_back(pending_.substr(0, end));
    pending_.erase(0, end + 1);
  }
}

// Looks once without waiting. A match also discards the lines before it, while a miss leaves them
// all in place.
bool OtherProgram::take_report(const std::string& prefix) {
  read_output();
  const auto found = std::find_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
    return line.rfind(prefix, 0) == 0;
  });
  if (found == lines_.end()) return false;
  lines_.erase(lines_.begin(), found + 1);
  return true;
}

// Waits for a line with the prefix and returns what follows it, or "" on timeout. Unlike
// take_report, it drops other lines as it meets them, even if no match comes.
std::string OtherProgram::next_report(const std::string& prefix, int timeout_ms) {
  std::string text;
  XDriver::wait_until(
      [&] {
        read_output();
        while (!lines_.empty()) {
          const std::string line = std::move(lines_.front());
          lines_.pop_front();
          if (line.rfind(prefix, 0) == 0) {
            text = line.substr(prefix.size());
            return true;
          }
        }
        return false;
      },
      timeout_ms);
  return text;
}

}  // namespace platform::xtest
