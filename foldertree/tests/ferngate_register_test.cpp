#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include "foldertree/ferngate_identity.h"
#include "platform/core/registry.h"
#include "platform/forms/components.h"
#include "platform/forms/tests/sample_control/sample_control.h"

namespace {

// Runs the tool as ./run.sh does, with its own settings folder; the exit status.
int run_tool(const std::string& library, const std::filesystem::path& config) {
  const std::string command = "XDG_CONFIG_HOME='" + config.string() + "' '" + KORVO_REGISTER_TOOL +
                              "' '" + library + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FerngateRegister : public ::testing::Test {
 protected:
  FerngateRegister() {
    char pattern[] = "/tmp/korvo-register-XXXXXX";
    folder = mkdtemp(pattern);
  }
  ~FerngateRegister() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(FerngateRegister, WritesTheLibraryUnderItsClassIdsForTheProgram) {
  ASSERT_EQ(run_tool(KORVO_SAMPLE_CONTROL, folder), 0);
  // The program reads the same store: point this process at the tool's settings folder.
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  const std::string cls = std::string("Software\\Classes\\CLSID\\") + sample::kSampleClsid;
  EXPECT_EQ(platform::RegQueryValue(platform::HKEY_CURRENT_USER, cls + "\\InprocServer32", ""),
            KORVO_SAMPLE_CONTROL);
  EXPECT_EQ(platform::RegQueryValue(platform::HKEY_CURRENT_USER,
                                    std::string("Software\\Classes\\") + sample::kSampleProgId + "\\CLSID", ""),
            sample::kSampleClsid);
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(FerngateRegister, TheFolderTreeLibraryRegistersItsControlClass) {
  ASSERT_EQ(run_tool(KORVO_FERNGATE_LIBRARY, folder), 0);
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  const std::string cls = std::string("Software\\Classes\\CLSID\\") + ferngate::kZAN_DirTree_Clsid;
  EXPECT_EQ(platform::RegQueryValue(platform::HKEY_CURRENT_USER, cls + "\\InprocServer32", ""),
            KORVO_FERNGATE_LIBRARY);
  EXPECT_EQ(platform::RegQueryValue(platform::HKEY_CURRENT_USER, cls, ""), "ZAN_DirTree Class");
  EXPECT_EQ(platform::CLSIDFromProgID("Ferngate.ZAN_DirTree.1"), ferngate::kZAN_DirTree_Clsid);
  EXPECT_EQ(platform::CLSIDFromProgID("Ferngate.ZAN_DirTree"), ferngate::kZAN_DirTree_Clsid);
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(FerngateRegister, AMissingLibraryFailsWithoutWritingAnything) {
  EXPECT_EQ(run_tool((folder / "libnothing.so").string(), folder), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "Brasko" / "registry"));
}

}  // namespace
