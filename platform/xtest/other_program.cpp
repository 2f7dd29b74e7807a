#include "platform/xtest/other_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/testing/build_tree.h"
#include "platform/xtest/xdriver.h"

extern char** environ;

namespace platform::xtest {

OtherProgram::~OtherProgram() {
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
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(fds[0]);
    return false;
  }
  out_ = fds[0];
  fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);
  at_ = at;
  return next_line(timeout_ms) == "ready";
}

std::string OtherProgram::next_report(const std::string& prefix, int timeout_ms) {
  const std::string line = next_line(timeout_ms);
  return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : "";
}

std::string OtherProgram::next_line(int timeout_ms) {
  if (out_ < 0) return "";
  std::string line;
  XDriver::wait_until(
      [&] {
        char buffer[256];
        for (;;) {
          const ssize_t n = read(out_, buffer, sizeof buffer);
          if (n <= 0) break;
          pending_.append(buffer, static_cast<std::size_t>(n));
        }
        const auto end = pending_.find('\n');
        if (end == std::string::npos) return false;
        line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return true;
      },
      timeout_ms);
  return line;
}

}  // namespace platform::xtest
