/*
 * Runs the registration tool as a separate process against a settings folder of the test's own,
 * then reads back through the platform's registry calls what the tool stored there. The first
 * fixture makes a new folder for each test and points this process at it only while the values are
 * read. The second takes the folder already named by XDG_CONFIG_HOME and adds a host form, so that
 * the registered tree can also be created, used and released. The tests tell failures apart by
 * exit status: 1 for a library that is not there, 2 for an unknown option.
 */
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include "foldertree/ferngate.h"
#include "platform/core/registry.h"
#include "platform/forms/components.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/sample_control/sample_control.h"
#include "platform/core/testing/build_tree.h"

namespace {

// Runs the tool as ./run.sh does, with its own settings folder; the exit status.
int run_tool(const std::string& library, const std::filesystem::path& config, const std::string& option = "") {
  // The assignment in front of the command reaches the tool alone. This process keeps its own
  // environment, so a test that wants to read the result must set the variable itself.
  const std::string command = "XDG_CONFIG_HOME='" + config.string() + "' '" + platform::test::build_path(KORVO_REGISTER_TOOL) + "' " + option +
                              " '" + library + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // system() gives a wait status, not the exit code, so the code has to be taken out of it. The
  // result is -1 when no normal exit was reported, which no test here expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FerngateRegister : public ::testing::Test {
 protected:
  FerngateRegister() {
    char pattern[] = "/tmp/korvo-register-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and not
    // a pointer to a literal.
    folder = mkdtemp(pattern);
  }
  ~FerngateRegister() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(FerngateRegister, WritesTheLibraryUnderItsClassIdsForTheProgram) {
  ASSERT_EQ(run_tool(platform::test::build_path(KORVO_SAMPLE_CONTROL), folder), 0);
  // The program reads the same store: point this process at the tool's settings folder.
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  const std::string cls = std::string("Software\\Classes\\CLSID\\") + sample::kSampleClsid;
  EXPECT_EQ(platform::RegQueryValue(platform::HKEY_CURRENT_USER, cls + "\\InprocServer32", ""),
            platform::test::build_path(KORVO_SAMPLE_CONTROL));
  EXPECT_EQ(platform::RegQueryValue(platform::HKEY_CURRENT_USER,
                                    std::string("Software\\Classes\\") + sample::kSampleProgId + "\\CLSID", ""),
            sample::kSampleClsid);
  // The variable belongs to the whole process and would otherwise leak into later tests. Only
  // EXPECT checks stand between setting and unsetting it, so this line is reached even when one of
  // them fails.
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(FerngateRegister, TheFolderTreeLibraryRegistersItsControlClass) {
  ASSERT_EQ(run_tool(platform::test::build_path(KORVO_FERNGATE_LIBRARY), folder), 0);
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  const std::string cls = std::string("Software\\Classes\\CLSID\\") + ferngate::kZAN_DirTree_Clsid;
  EXPECT_EQ(platform::RegQueryValue(platform::HKEY_CURRENT_USER, cls + "\\InprocServer32", ""),
            platform::test::build_path(KORVO_FERNGATE_LIBRARY));
  EXPECT_EQ(platform::RegQueryValue(platform::HKEY_CURRENT_USER, cls, ""), "ZAN_DirTree Class");
  // The ProgID with the version and the one without it must both lead to the same class id.
  EXPECT_EQ(platform::CLSIDFromProgID("Ferngate.ZAN_DirTree.1"), ferngate::kZAN_DirTree_Clsid);
  EXPECT_EQ(platform::CLSIDFromProgID("Ferngate.ZAN_DirTree"), ferngate::kZAN_DirTree_Clsid);
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(FerngateRegister, AMissingLibraryFailsWithoutWritingAnything) {
  EXPECT_EQ(run_tool((folder / "libnothing.so").string(), folder), 1);
  // The folder is new for this test, so a store found here could only have come from the failed
  // run.
  EXPECT_FALSE(std::filesystem::exists(folder / "Brasko" / "registry"));
}

// The control as a host meets it: registered by the tool into the settings of this test,
// made by class id and by ProgID in a form, and gone again after the tool unregisters it.
class Tree_Control_Registration : public platform::test::FormsTest {
 protected:
  class Host : public platform::Form {
   public:
    Host() : platform::Form("Tree_Control_Host") {}
  };
  Tree_Control_Registration() {
    // The variable must be set before this constructor runs: getenv gives null otherwise, and a
    // path cannot be made from null.
    config = std::getenv("XDG_CONFIG_HOME");
    host.Show();
  }
  // The library's own answer (the platform never unloads it).
  bool can_unload() {
    // RTLD_NOLOAD gives a handle only if the library is already in this process, so asking does
    // not load it. A null handle means that nothing can be holding it.
    void* lib = dlopen(platform::test::build_path(KORVO_FERNGATE_LIBRARY).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return true;
    auto fn = reinterpret_cast<bool (*)()>(dlsym(lib, "DllCanUnloadNow"));
    // A library without the export answers false, which the check after both trees are gone
    // reports as a failure.
    const bool answer = fn && fn();
    // Even with RTLD_NOLOAD, a successful dlopen adds a reference, which is given back here.
    dlclose(lib);
    return answer;
  }
  std::filesystem::path config;
  Host host;
};

TEST_F(Tree_Control_Registration, TheToolRegistersTheClassAHostMakesItAndUnregistrationRemovesIt) {
  ASSERT_EQ(run_tool(platform::test::build_path(KORVO_FERNGATE_LIBRARY), config), 0);
  const std::string cls = std::string("Software\\Classes\\CLSID\\") + ferngate::kZAN_DirTree_Clsid;
  using platform::HKEY_CURRENT_USER;
  EXPECT_TRUE(platform::reg_key_exists(HKEY_CURRENT_USER, cls + "\\Insertable"));
  EXPECT_TRUE(platform::reg_key_exists(HKEY_CURRENT_USER, cls + "\\Control"));
  EXPECT_EQ(platform::RegQueryValue(HKEY_CURRENT_USER, cls + "\\Version", ""), "1.0");
  EXPECT_EQ(platform::RegQueryValue(HKEY_CURRENT_USER, cls + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(platform::RegQueryValue(HKEY_CURRENT_USER, "Software\\Classes\\Ferngate.ZAN_DirTree\\CurVer", ""),
            "Ferngate.ZAN_DirTree.1");

  {
    // The objects and the interfaces queried from them are held only inside this block, so that
    // the library can be asked again once they are gone.
    auto by_id = platform::CreateObject(ferngate::kZAN_DirTree_Clsid, host.hWnd());
    auto tree = platform::query<ferngate::IZAN_DirTree>(by_id);
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(by_id->hWnd(), nullptr);
    EXPECT_EQ(tree->SetToDirectory("/no/such/folder"), -1);
    EXPECT_FALSE(can_unload()) << "a tree lives";
    // Through the version-independent ProgID and its CurVer, as a host that names it.
    const auto id = platform::CLSIDFromProgID(ferngate::kZAN_DirTree_Version_Independent_ProgId);
    ASSERT_TRUE(id);
    auto by_progid = platform::CreateObject(*id, host.hWnd());
    EXPECT_NE(platform::query<ferngate::IZAN_DirTree>(by_progid), nullptr);
  }
  EXPECT_TRUE(can_unload()) << "both trees went";

  ASSERT_EQ(run_tool(platform::test::build_path(KORVO_FERNGATE_LIBRARY), config, "-u"), 0);
  for (const char* key : {"", "\\Insertable", "\\Version", "\\InprocServer32", "\\Control", "\\Programmable",
                          "\\ProgID", "\\VersionIndependentProgID"}) {
    EXPECT_FALSE(platform::reg_key_exists(HKEY_CURRENT_USER, cls + key)) << key;
  }
  for (const char* key : {"Ferngate.ZAN_DirTree", "Ferngate.ZAN_DirTree.1"}) {
    EXPECT_FALSE(platform::reg_key_exists(HKEY_CURRENT_USER, std::string("Software\\Classes\\") + key)) << key;
  }
  try {
    // Must throw, or the next line records a failure. The library is still loaded at this point,
    // so the refusal shows that creation depends on the registration.
    platform::CreateObject(ferngate::kZAN_DirTree_Clsid, host.hWnd());
    ADD_FAILURE() << "made after unregistration";
  } catch (const platform::ComponentError& e) {
    EXPECT_NE(std::string(e.what()).find(ferngate::kZAN_DirTree_Clsid), std::string::npos) << e.what();
  }
}

TEST_F(Tree_Control_Registration, TheToolRefusesAWrongCommandLine) {
  EXPECT_EQ(run_tool(platform::test::build_path(KORVO_FERNGATE_LIBRARY), config, "-x"), 2);
  EXPECT_EQ(run_tool((config / "libnothing.so").string(), config, "-u"), 1);
}


}  // namespace
