// The configuration commands end to end: a save through the chooser read back by an open; a
// file that cannot be read (a folder, a huge file, a FIFO) reported with the settings left
// alone; a file that is no
// configuration read silently; and a save that fails half-way (the file-size limit reached)
// reported, with the old file whole and no temporary file left beside it.
#include "main_window/file_chooser/configuration_files.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "main_window/file_chooser/configuration_text.h"
#include "main_window/file_chooser/tests/chooser_fixture.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using platform::test::click;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ConfigurationFiles : public testing::Chooser_Test {
 protected:
  ConfigurationFiles() {
    settings.Last_Folder = top.string();
    settings.Printer_Name = "Office Laser";
    settings.Slide_Interval = 4.5f;
    settings.Rename_Pattern_Table.push_back({"ab", "x*"});
    settings.File_Data_Formula_Table.push_back({"kb", "Size/1024"});
  }
  void Answer_With(const std::string& typed, const char* question = nullptr, int answer = 0) {
    Modal([=](zanExplorer_Form& f) {
      f.Explorer_FileName_Text->set_Text(typed);
      click(*f.OK_Command);
    });
    // The question comes once the chooser has closed.
    if (question) script().expect_msgbox(question, answer);
  }
  std::vector<std::string> Files_In_Top() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(top)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  Settings_Globals settings;
};

TEST_F(ConfigurationFiles, ASavedConfigurationOpensToTheSameSettings) {
  Modal([&](zanExplorer_Form& f) {
    EXPECT_EQ(f.Caption(), "Korvo - Save Configuration File");
    EXPECT_EQ(f.Explorer_FileName_Text->Text(), "");
    EXPECT_EQ(Patterns(f), (std::vector<std::string>{"*.*", "*.kvi"}));
    f.Explorer_FileName_Text->set_Text("mine");
    click(*f.OK_Command);
  });
  ASSERT_TRUE(Save_Configuration_File(chooser, settings));
  EXPECT_EQ(Contents(top / "mine.kvi"), Build_Configuration_Text(settings));
  EXPECT_EQ(fs::status(top / "mine.kvi").permissions() & fs::perms::owner_read, fs::perms::owner_read);

  Settings_Globals read;
  Modal([&](zanExplorer_Form& f) {
    EXPECT_EQ(f.Caption(), "Korvo - Open Configuration File");
    EXPECT_EQ(Listed(f), (std::vector<std::string>{"mine.kvi"}));
    Click_File(f, "mine");
    click(*f.OK_Command);
  });
  ASSERT_TRUE(Open_Configuration_File(chooser, read));
  EXPECT_EQ(read, settings);

  // Saving over it asks first.
  settings.Printer_Name = "";
  Answer_With("mine.kvi", "already exists, do you wish to overwrite?", platform::vbYes);
  ASSERT_TRUE(Save_Configuration_File(chooser, settings));
  EXPECT_EQ(Contents(top / "mine.kvi"), Build_Configuration_Text(settings));
}

TEST_F(ConfigurationFiles, AFileThatCannotBeReadIsReportedAndChangesNothing) {
  fs::create_directories(top / "folder.kvi");
  std::ofstream(top / "huge.kvi").close();
  fs::resize_file(top / "huge.kvi", Max_Configuration_File_Bytes + 1);
  // A FIFO nobody writes to: opening it for reading in the ordinary way would wait for ever.
  ASSERT_EQ(::mkfifo((top / "pipe.kvi").c_str(), 0600), 0);
  struct Case {
    const char* name;
    const char* message;
  };
  for (const Case& c : {Case{"folder.kvi", "Is a directory"}, Case{"huge.kvi", "the file is too large"},
                        Case{"pipe.kvi", "Not a regular file"}}) {
    SCOPED_TRACE(c.name);
    Answer_With(c.name);
    script().expect_msgbox("Cannot read '" + (top / c.name).string() + "': " + c.message + ".",
                           platform::vbOK);
    Settings_Globals read = settings;
    EXPECT_FALSE(Open_Configuration_File(chooser, read));
    EXPECT_EQ(read, settings);
  }
  // Cancelled: nothing read, nothing said.
  Modal([](zanExplorer_Form& f) { click(*f.Cancel_Command); });
  Settings_Globals read = settings;
  EXPECT_FALSE(Open_Configuration_File(chooser, read));
  EXPECT_EQ(read, settings);
}

TEST_F(ConfigurationFiles, AFileThatIsNoConfigurationIsReadSilently) {
  std::ofstream(top / "show.kvi", std::ios::binary)
      << "<?xml version=\"1.0\"?>\r\n<kvSlideShow version='1'>\r\n<DIR>/x</DIR>\r\n";
  // Windows-1252 bytes where UTF-8 is not valid: the folder reads as "/été".
  std::ofstream(top / "windows.kvi", std::ios::binary)
      << "<kvConfigure version='1.00.0000'>\r\n<DIR>/\xe9t\xe9</DIR>\r\n</kvConfigure>\r\n";
  Answer_With("show.kvi");
  Settings_Globals read = settings;
  EXPECT_TRUE(Open_Configuration_File(chooser, read));
  EXPECT_EQ(read, settings);

  Answer_With("windows.kvi");
  EXPECT_TRUE(Open_Configuration_File(chooser, read));
  EXPECT_EQ(read.Last_Folder, "/\xc3\xa9t\xc3\xa9");
  EXPECT_EQ(read.Rename_Pattern_Count(), 0);
}

TEST_F(ConfigurationFiles, ASaveThatFailsLeavesTheOldFileWholeAndNoTemporaryFile) {
  const std::string old_content = "<kvConfigure version='0'>\r\n<DIR>/old</DIR>\r\n</kvConfigure>\r\n";
  std::ofstream(top / "full.kvi", std::ios::binary) << old_content;
  const std::vector<std::string> before = Files_In_Top();
  settings.Last_Folder = std::string(4096, 'f');

  Answer_With("full.kvi", "already exists, do you wish to overwrite?", platform::vbYes);
  script().expect_msgbox("Cannot write '" + (top / "full.kvi").string() + "': File too large.",
                         platform::vbOK);
  // A disk that fills up: no file may grow past 1 KB while the save runs.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved_ok = Save_Configuration_File(chooser, settings);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(Contents(top / "full.kvi"), old_content);
  EXPECT_EQ(Files_In_Top(), before);
}

}  // namespace
}  // namespace korvo
