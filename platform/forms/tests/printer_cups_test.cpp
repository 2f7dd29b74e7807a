// The printer layer against a real print server: a CUPS daemon of the test's own, listening
// only on a socket in a temporary folder, with one queue whose device is a file. The queue is
// listed, its default page is read, and a printed page reaches the file.
#include "platform/forms/printer.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/forms/testing/forms_gtest.h"

// POSIX leaves this declaration to the program. Handing it to posix_spawn gives a child the
// current environment, including a CUPS_SERVER set earlier.
extern char** environ;

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* Queue = "Korvo_Test_Queue";

// A queue description that takes PDF as it comes (passed through to the device), with A4 as
// its default paper.
constexpr const char* Queue_Description = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KORVOTST.PPD"
*Manufacturer: "Korvo"
*Product: "(Test Queue)"
*ModelName: "Korvo Test Queue"
*ShortNickName: "Korvo Test Queue"
*NickName: "Korvo Test Queue"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea Letter/US Letter: "18 18 594 774"
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: A4
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A4/A4: "595 842"
)PPD";

// Looks in fixed folders instead of PATH, which often lacks the sbin folders for ordinary users.
// Returns an empty string when no folder has an executable of that name.
std::string find_program(const std::string& name) {
  for (const char* dir : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
    const std::string path = std::string(dir) + "/" + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// The temporary stream is closed at the end of the statement, so the text is written out before
// the next step reads the file.
void write_file(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// Starts a program with these arguments (no shell); its process id, or 0.
pid_t start(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // posix_spawn wants writable char pointers, so argv points into this copy, which must stay alive
  // and unchanged until the call is done.
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does no PATH search, so the first argument has to be a full path, as find_program
  // returns.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
  return pid;
}

// True only for a program that started, ended by itself and returned 0; one killed by a signal
// counts as failed.
bool run_tool(const std::vector<std::string>& args) {
  const pid_t pid = start(args);
  int status = 0;
  return pid != 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Tests the condition before the clock, so something already true succeeds at once. Pending events
// are processed between the 50 ms pauses, so work that depends on the event loop can go on while
// waiting.
bool wait_for(const std::function<bool()>& ready, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    test::process_events();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A print server in a folder of its own: started by the constructor, stopped by the
// destructor. Clients of this process reach it through CUPS_SERVER.
class Print_Server {
 public:
  // A failure is kept in problem_ and not thrown: the object then counts as built, and its
  // destructor still stops the server and removes the folder.
  Print_Server() {
    const std::string cupsd = find_program("cupsd");
    const std::string lpadmin = find_program("lpadmin");
    if (cupsd.empty() || lpadmin.empty()) {
      problem_ = "the print server is not installed (scripts/deps.sh installs cups)";
      return;
    }
    // An array and not a pointer to a literal, because mkdtemp writes the folder's final name over
    // the X's.
    char pattern[] = "/tmp/korvo-cups-XXXXXX";
    if (!mkdtemp(pattern)) {
      problem_ = "no temporary folder";
      return;
    }
    dir_ = pattern;
    // The jobs run as the server's own user, which must reach the output folder.
    chmod(dir_.c_str(), 0755);
    for (const char* sub : {"root", "spool", "cache", "state", "log", "tmp", "out"}) fs::create_directory(dir_ / sub);
    // Modes are set with chmod because the umask would cut down those given at creation. The
    // leading 1 is the sticky bit: every user may create files here but not remove those of
    // others.
    chmod((dir_ / "tmp").c_str(), 01777);
    chmod((dir_ / "out").c_str(), 0777);
    socket_ = dir_ / "cups.sock";
    write_file(dir_ / "cupsd.conf", "Listen " + socket_.string() +
                                        "\nLogLevel warn\nDefaultAuthType None\nWebInterface No\nBrowsing No\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n"
                                        "  </Limit>\n</Policy>\n");
    const std::string d = dir_.string();
    // Keeps the server's spool, cache, state and logs inside the temporary folder. FileDevice Yes
    // is needed for the queue added below, since CUPS otherwise refuses a file: device.
    write_file(dir_ / "cups-files.conf", "ServerRoot " + d + "/root\nRequestRoot " + d + "/spool\nCacheDir " + d +
                                             "/cache\nStateDir " + d + "/state\nTempDir " + d + "/tmp\nErrorLog " +
                                             d + "/log/error_log\nAccessLog " + d + "/log/access_log\nPageLog " + d +
                                             "/log/page_log\nFileDevice Yes\n");
    write_file(dir_ / "queue.ppd", Queue_Description);
    // With -f the server stays in the foreground, so pid_ is the server itself and the destructor
    // can signal it and wait for it.
    pid_ = start({cupsd, "-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
    if (pid_ == 0 || !wait_for([&] { return fs::exists(socket_); }, 20)) {
      problem_ = "the print server did not start";
      return;
    }
    // Must come before lpadmin starts: the tool inherits the variable and so talks to this server
    // and not to the system's own.
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    // Placed after -p, -E enables the queue and lets it accept jobs; before it, the same flag
    // would ask for encryption.
    if (!run_tool({lpadmin, "-p", Queue, "-E", "-v", "file://" + output().string(), "-P",
                   d + "/queue.ppd"})) {
      problem_ = "the test queue could not be added";
    }
  }
  ~Print_Server() {
    unsetenv("CUPS_SERVER");
    if (pid_ != 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      // Waits for the server to end before its folder is removed, and leaves no zombie process
      // behind.
      waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    // The error code overload reports a failed removal without throwing from the destructor. dir_
    // is empty when the constructor gave up before making a folder.
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  // A copy would signal the same process and remove the same folder a second time.
  Print_Server(const Print_Server&) = delete;
  Print_Server& operator=(const Print_Server&) = delete;

  // Why the server is not there to test against; empty when it is.
  const std::string& problem() const { return problem_; }
  fs::path output() const { return dir_ / "out" / "printed.pdf"; }

 private:
  fs::path dir_;
  fs::path socket_;
  pid_t pid_ = 0;
  std::string problem_;
};

class PrinterCupsTest : public test::FormsTest {
 protected:
  // printer() is shared beyond one test, so a document left open by a failed ASSERT is dropped and
  // the PDF printer chosen again. The server is local to the test's body and has stopped by then.
  ~PrinterCupsTest() override {
    printer().KillDoc();
    printer().set_device(kPdfPrinterName);
  }
};

TEST_F(PrinterCupsTest, AQueueIsListedWithItsPageAndPrintsIntoItsFile) {
  Print_Server server;
  if (!server.problem().empty()) GTEST_SKIP() << server.problem();

  const std::vector<std::string> names = Printers();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], kPdfPrinterName);
  EXPECT_NE(std::find(names.begin(), names.end(), Queue), names.end());

  // The name is spelt in another case on purpose: the lookup ignores case, and device_name must
  // come back as the queue spells it.
  const std::optional<PrinterSettings> defaults = printer_defaults("korvo_test_QUEUE");
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->device_name, Queue);
  // A4 comes from DefaultPageSize in the queue's description, which offers Letter as well.
  EXPECT_EQ(defaults->paper_code, vbPRPSA4);
  EXPECT_EQ(defaults->orientation, vbPRORPortrait);

  printer().set_device(Queue);
  printer().apply(*defaults);
  printer().set_CurrentX(1440);
  printer().set_CurrentY(1440);
  printer().Print("Printed through the print server");
  printer().EndDoc();
  // The server handles the job in its own processes after EndDoc, so the file is polled for up to
  // 60 seconds. A size above zero is required because the file can exist before data is in it.
  ASSERT_TRUE(wait_for([&] { return fs::exists(server.output()) && fs::file_size(server.output()) > 0; }, 60))
      << "nothing reached " << server.output();
  std::ifstream file(server.output(), std::ios::binary);
  // Filled with zero bytes first, so a file shorter than five bytes cannot match the PDF
  // signature.
  std::string head(5, '\0');
  file.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
}

}  // namespace
}  // namespace platform
