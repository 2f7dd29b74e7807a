/*
 * Checks a registry kept in text files: a user store that can be changed and a machine store that
 * is only read. The fixture points the environment at a temporary folder, the tests go through the
 * Reg functions, and many then compare the bytes of the file, so its format is part of what is
 * tested. A call returns 0 on success, 2 when the thing to delete is missing and 5 when a change
 * is refused. Later tests cover hand-written files, several writing processes and writes that fail
 * halfway.
 */
#include "platform/core/registry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/testing/file_test_support.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramKey = "Software\\Brasko\\Korvo";

// Binary mode keeps CR and LF as they are, so comparisons are exact. A missing file reads as an
// empty string.
std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the parent folders first, because the fixture creates only the top temporary folder. An
// existing file is replaced.
void write_bytes(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each test gets its own temporary home and XDG folders; the environment is put back after.
class RegistryStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be a writable array, since mkdtemp puts the chosen name in place of the X characters.
    char pattern[] = "/tmp/korvo-registry-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // Copied into a string because a later setenv may invalidate the pointer from getenv. An
      // empty optional marks a variable that was not set, which is different from one set to empty
      // text.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", ((dir_ / "machine").string() + ":" + (dir_ / "other").string()).c_str(), 1);
  }

  void TearDown() override {
    // Relies on the values having been saved in the order of kVariables.
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (saved_[i]) {
        ::setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        ::unsetenv(kVariables[i]);
      }
    }
    std::error_code ignored;
    // A test takes write permission from this folder, and without it the files inside could not be
    // removed. If the folder does not exist, the error is ignored.
    fs::permissions(dir_ / "config" / "Brasko", fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  fs::path user_file() const { return dir_ / "config" / "Brasko" / "registry"; }
  // The first folder of XDG_CONFIG_DIRS; the second, "other", serves the test that looks at the
  // search order.
  fs::path machine_file() const { return dir_ / "machine" / "Brasko" / "registry"; }

  // A test that changes another variable must add it here, or the change leaks into later tests.
  static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
  fs::path dir_;
  std::vector<std::optional<std::string>> saved_;
};

// While it lives, every write past `bytes` of a file fails as on a full disk: the process's
// file-size limit, with the signal that the limit raises ignored.
class FullDiskAfter {
 public:
  explicit FullDiskAfter(std::uint64_t bytes) {
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
    // code under test can handle.
    previous_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    // Only the soft limit goes down. The hard limit stays, so the destructor can raise the soft
    // one again without special rights.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  // The limit goes back before the signal handler, so no write can meet the low limit with the
  // deadly default action in force.
  ~FullDiskAfter() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_handler_);
  }
  // A copy would restore the limit and the handler a second time, possibly while another object
  // relies on them.
  FullDiskAfter(const FullDiskAfter&) = delete;
  FullDiskAfter& operator=(const FullDiskAfter&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previous_handler_ = SIG_DFL;
};

using RegistryValues = RegistryStore;
using RegistryKeys = RegistryStore;
using RegistryFallback = RegistryStore;
using RegistryFile = RegistryStore;
using RegistryCrashSafety = RegistryStore;

struct TextCase {
  const char* label;
  std::string text;
};

std::vector<TextCase> awkward_texts() {
  // The piece is 12 bytes long, so the loop stops after 87382 rounds at 1048584 bytes, just over 1
  // MB.
  std::string big;
  while (big.size() < (1u << 20)) big += "x\"\\\r\n\t=[]\xC3\xA9 ";
  // The UTF-8 text is split before the "e" because a hex escape would take that letter as another
  // digit. The NUL text gives its length, since it would otherwise end at the NUL.
  return {
      {"double quotes", "say \"hi\""},
      {"backslashes", "C:\\Pictures\\ and \\\\server"},
      {"escaped-looking text", "\\n is not a newline, \\\" not a quote"},
      {"CR LF", "line 1\r\nline 2\r\n"},
      {"lone CR and lone LF", "a\rb\nc"},
      {"tabs", "\tcol1\tcol2\t"},
      {"equals sign", "name=value"},
      {"looks like a value line", "\"a\"=\"b\""},
      {"looks like a key line", "[Software\\Other]"},
      {"blanks at both ends", "  padded \t "},
      {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93 \xF0\x9F\x98\x80"},
      {"empty", ""},
      {"NUL inside", std::string("a\0b", 3)},
      {"1 MB of everything", big},
  };
}

// Each text is used once as data and once as a name, because both are quoted and escaped in the
// file. All writes come before the first read, so a name that collides with another would show up
// as wrong data.
TEST_F(RegistryValues, AwkwardNamesAndValuesReadBackExactly) {
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Awkward"), 0);
  const auto cases = awkward_texts();
  for (const auto& c : cases) {
    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Awkward", std::string("value ") + c.label, c.text), 0) << c.label;
    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Awkward", c.text, c.label), 0) << c.label;
  }
  for (const auto& c : cases) {
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Awkward", std::string("value ") + c.label), c.text) << c.label;
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Awkward", c.text), c.label) << c.label;
  }
  // Every value stays on one line: the header, the key and two lines per case.
  const std::string file = read_bytes(user_file());
  // With 14 cases this is 2 + 28 = 30 line ends; a CR LF written unescaped would raise the count.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), static_cast<long>(2 + 2 * cases.size()));
}

TEST_F(RegistryValues, NamesCompareCaseBlindAndKeepTheFirstWrittenCase) {
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kProgramKey), 0);
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, kProgramKey, "Korvo-Adjust", "first"), 0);
  // Finds the existing key and value, so only the data changes; the spelling of this call must not
  // reach the file.
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "SOFTWARE\\brasko\\KORVO", "KORVO-ADJUST", "second"), 0);
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "software\\BRASKO\\Other"), 0);
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, kProgramKey, "\xC3\x84rger", "umlaut"), 0);  // Ärger

  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "software\\brasko\\korvo", "korvo-adjust"), "second");
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, kProgramKey, "\xC3\xA4RGER"), "umlaut") << "case folding is not ASCII only";
  EXPECT_TRUE(reg_key_exists(HKEY_CURRENT_USER, "SOFTWARE\\BRASKO\\OTHER"));

  const std::string file = read_bytes(user_file());
  EXPECT_NE(file.find("[Software\\Brasko\\Korvo]\n"), std::string::npos);
  EXPECT_NE(file.find("[Software\\Brasko\\Other]\n"), std::string::npos) << "new keys keep their parents' case";
  EXPECT_NE(file.find("\"Korvo-Adjust\"=\"second\"\n"), std::string::npos);
  // Covers both the key and the value name of the second write, which were spelled in capitals.
  EXPECT_EQ(file.find("KORVO"), std::string::npos);
}

TEST_F(RegistryKeys, ExistApartFromTheirValues) {
  EXPECT_FALSE(reg_key_exists(HKEY_CURRENT_USER, "Software"));
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kProgramKey), 0);
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kProgramKey), 0) << "an existing key opens";
  // Creating the deepest key also created its parents.
  EXPECT_TRUE(reg_key_exists(HKEY_CURRENT_USER, "Software"));
  EXPECT_TRUE(reg_key_exists(HKEY_CURRENT_USER, "Software\\Brasko"));
  EXPECT_TRUE(reg_key_exists(HKEY_CURRENT_USER, kProgramKey));
  EXPECT_FALSE(reg_key_exists(HKEY_CURRENT_USER, "Software\\Brasko\\Korvo\\Sub"));
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, kProgramKey, "Korvo"), std::nullopt);

  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, kProgramKey, "Korvo", "x"), 0);
  ASSERT_EQ(RegDeleteValue(HKEY_CURRENT_USER, kProgramKey, "korvo"), 0);
  EXPECT_TRUE(reg_key_exists(HKEY_CURRENT_USER, kProgramKey)) << "a key outlives its last value";
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, kProgramKey, "Korvo"), std::nullopt);
}

// Unlike RegCreateKey, RegSetValue never makes a key. The first half runs without any file, the
// second with a store that holds only the parent, which is not enough either.
TEST_F(RegistryKeys, WritingToAMissingKeyIsRefusedAndWritesNothing) {
  EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, kProgramKey, "Korvo", "x"), 5);
  EXPECT_FALSE(fs::exists(user_file()));

  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software"), 0);
  const std::string before = read_bytes(user_file());
  EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, kProgramKey, "Korvo", "x"), 5);
  EXPECT_EQ(read_bytes(user_file()), before);
  EXPECT_FALSE(reg_key_exists(HKEY_CURRENT_USER, kProgramKey));
}

TEST_F(RegistryKeys, InvalidKeyNamesAreRefused) {
  std::string deep;
  // Gives 513 names; the backslash at the end adds none, since empty names are skipped.
  for (int i = 0; i < 513; ++i) deep += "k\\";
  const TextCase cases[] = {
      {"control character", "Software\\Bad\nName"},
      {"tab", "Soft\tware"},
      {"name of 256 characters", "Software\\" + std::string(256, 'n')},
      {"513 levels", deep},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, c.text), 5) << c.label;
    EXPECT_FALSE(reg_key_exists(HKEY_CURRENT_USER, c.text)) << c.label;
  }
  // One character fewer than the refused name, so the longest allowed name is 255.
  EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\" + std::string(255, 'n')), 0);
  EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "\\Software\\\\Brasko\\"), 0) << "empty names are skipped";
  EXPECT_TRUE(reg_key_exists(HKEY_CURRENT_USER, "Software\\Brasko"));
}

TEST_F(RegistryKeys, DeletingValuesAndKeys) {
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "A\\B"), 0);
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "A\\B", "v", "1"), 0);
  EXPECT_EQ(RegDeleteValue(HKEY_CURRENT_USER, "A\\B", "missing"), 2);
  EXPECT_EQ(RegDeleteValue(HKEY_CURRENT_USER, "A\\C", "v"), 2);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "A\\C"), 2);
  // The lower-case name still finds "A", whose subkey "B" blocks the deletion.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "a"), 5) << "a key with subkeys stays";
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), 5) << "the root stays";
  EXPECT_TRUE(reg_key_exists(HKEY_CURRENT_USER, "A\\B"));

  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "AB"), 0);  // sorts near "a\b" but is no subkey
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "a\\b"), 0);
  EXPECT_FALSE(reg_key_exists(HKEY_CURRENT_USER, "A\\B"));
  // The value went with its key, though it was never deleted by itself.
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "A\\B", "v"), std::nullopt);
  // With "a\b" gone, "ab" is still there and also starts with "a". A search for subkeys has to
  // compare with the backslash included, or this deletion would be refused.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "A"), 0);
  EXPECT_TRUE(reg_key_exists(HKEY_CURRENT_USER, "AB"));
}

struct FallbackCase {
  const char* label;
  // Holds only the part after the header line, which the test puts in front.
  std::optional<std::string> user_file;  // nullopt: no file
  // A complete file. Empty text still makes a file, one without keys.
  std::string machine_file;
  std::string expected;
};

// The choice is made by key, not by value: once the user key exists, a value missing from it gives
// empty text and the machine's value is not used. The "Korvo2" case makes sure that a key which
// merely begins with the same letters does not count as the user key.
TEST_F(RegistryFallback, ReadsTheMachineOnlyWhenTheUserKeyIsMissing) {
  const std::string machine = "KorvoSettings 1\n[SOFTWARE\\Brasko\\Korvo]\n\"Korvo\"=\"machine\"\n";
  const FallbackCase cases[] = {
      {"user key with the value", "[Software\\Brasko\\Korvo]\n\"Korvo\"=\"user\"\n", machine, "user"},
      {"user key without the value gives empty", "[Software\\Brasko\\Korvo]\n\"Other\"=\"x\"\n", machine, ""},
      {"user value that is empty", "[Software\\Brasko\\Korvo]\n\"Korvo\"=\"\"\n", machine, ""},
      {"user key missing", "[Software\\Brasko]\n[Software\\Brasko\\Korvo2]\n\"Korvo\"=\"no\"\n", machine,
       "machine"},
      {"no user file", std::nullopt, machine, "machine"},
      {"machine key without the value", std::nullopt, "[Software\\Brasko\\Korvo]\n", ""},
      {"missing everywhere", std::nullopt, "", ""},
  };
  for (const auto& c : cases) {
    // Removes the file of the previous case, which would otherwise still be there when a case has
    // none.
    fs::remove_all(user_file().parent_path());
    if (c.user_file) write_bytes(user_file(), "KorvoSettings 1\n" + *c.user_file);
    write_bytes(machine_file(), c.machine_file);
    EXPECT_EQ(query_user_or_machine_value(kProgramKey, "Korvo"), c.expected) << c.label;
  }
}

TEST_F(RegistryFallback, AnUnreadableUserStoreFallsBackAndIsNeverReplaced) {
  write_bytes(machine_file(), "[Software\\Brasko\\Korvo]\n\"Korvo\"=\"machine\"\n");
  fs::create_directories(user_file());  // a folder where the file should be
  EXPECT_EQ(query_user_or_machine_value(kProgramKey, "Korvo"), "machine");
  // A store that cannot be read must not be taken for an empty one, since writing it back would
  // destroy what is there. Reading may fall back to the machine, but a change is refused.
  EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, kProgramKey), 5);
  EXPECT_TRUE(fs::is_directory(user_file()));
}

TEST_F(RegistryFallback, TheMachineStoreIsNeverWritten) {
  const std::string machine = "KorvoSettings 1\n[Software\\Brasko\\Korvo]\n\"Korvo\"=\"machine\"\n";
  write_bytes(machine_file(), machine);
  EXPECT_EQ(RegQueryValue(HKEY_LOCAL_MACHINE, kProgramKey, "Korvo"), "machine");
  EXPECT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, kProgramKey), 5);
  // A new key is refused just like an existing one, so the answer does not depend on what the
  // store holds.
  EXPECT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\New"), 5);
  EXPECT_EQ(RegSetValue(HKEY_LOCAL_MACHINE, kProgramKey, "Korvo", "changed"), 5);
  EXPECT_EQ(RegDeleteValue(HKEY_LOCAL_MACHINE, kProgramKey, "Korvo"), 5);
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, kProgramKey), 5);
  EXPECT_EQ(read_bytes(machine_file()), machine);
  // Counts the entries of the folder; a lock file made before the refusal would raise the count to
  // 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(machine_file().parent_path()), fs::directory_iterator()), 1)
      << "only the machine file, no lock or temporary file";
  EXPECT_FALSE(fs::exists(user_file())) << "nothing went to the user store instead";
}

TEST_F(RegistryFallback, StoresAreFoundFromTheEnvironmentAtEachCall) {
  write_bytes(dir_ / "other" / "Brasko" / "registry", "[K]\n\"v\"=\"second folder\"\n");
  // The file was written to the second folder and the first has none, yet the search does not go
  // on to the second.
  EXPECT_EQ(RegQueryValue(HKEY_LOCAL_MACHINE, "K", "v"), std::nullopt) << "only the first folder counts";
  ::setenv("XDG_CONFIG_DIRS", (dir_ / "other").c_str(), 1);
  EXPECT_EQ(RegQueryValue(HKEY_LOCAL_MACHINE, "K", "v"), "second folder");

  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "K"), 0);
  ::setenv("XDG_CONFIG_HOME", (dir_ / "config2").c_str(), 1);
  // The key went to the old folder, so finding it here would mean that a path or a parsed tree was
  // kept from an earlier call.
  EXPECT_FALSE(reg_key_exists(HKEY_CURRENT_USER, "K"));
  // Neither "config2" nor the folder below it exists yet, so the write has to create both.
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "K2"), 0);
  EXPECT_TRUE(fs::exists(dir_ / "config2" / "Brasko" / "registry"));

  ::unsetenv("XDG_CONFIG_HOME");
  // Without XDG_CONFIG_HOME the store lies in .config under HOME. This is why the fixture
  // redirects HOME too: otherwise the test would write to the real home folder.
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "K3"), 0);
  EXPECT_TRUE(fs::exists(dir_ / "home" / ".config" / "Brasko" / "registry"));
}

TEST_F(RegistryFile, HasOneKeyLinePerKeyAndEscapedValueLines) {
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kProgramKey), 0);
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Empty"), 0);
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, kProgramKey, "Korvo", "a\\b \"q\"\r\n\tz"), 0);
  // Written after "Korvo" but expected before it: values are sorted by name, and keys too, not
  // kept in the order of writing.
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, kProgramKey, "Alias", "x=y"), 0);
  EXPECT_EQ(read_bytes(user_file()),
            "KorvoSettings 1\n"
            "[Software]\n"
            "[Software\\Brasko]\n"
            "[Software\\Brasko\\Korvo]\n"
            "\"Alias\"=\"x=y\"\n"
            "\"Korvo\"=\"a\\\\b \\\"q\\\"\\r\\n\\tz\"\n"
            "[Software\\Empty]\n");
}

struct LineCase {
  const char* label;
  std::string line;
  std::optional<std::string> value;  // of "n" after reading the line under a key
};

TEST_F(RegistryFile, SkipsMalformedValueLines) {
  // Raw strings keep each backslash as the file would hold it. A line with any fault is dropped
  // whole, so an unknown escape loses the value instead of giving a partly decoded one.
  const LineCase cases[] = {
      {"plain", R"("n"="v")", "v"},
      {"blanks around the line and the equals sign", " \t\"n\" = \"v\"\t ", "v"},
      {"every escape", R"("n"="a\\b\"c\rd\ne\tf")", "a\\b\"c\rd\ne\tf"},
      {"name in another case", R"("N"="v")", "v"},
      {"unknown escape", R"("n"="a\qb")", std::nullopt},
      {"backslash at the end", R"("n"="v\)", std::nullopt},
      {"missing closing quote", R"("n"="v)", std::nullopt},
      {"bare quote inside", R"("n"="a"b")", std::nullopt},
      {"text after the value", R"("n"="v" x)", std::nullopt},
      {"unquoted", "n=v", std::nullopt},
      {"no equals sign", R"("n" "v")", std::nullopt},
      {"two equals signs", R"("n"=="v")", std::nullopt},
      {"no value", R"("n"=)", std::nullopt},
      {"value after an unclosed key line", "[K\n\"n\"=\"v\"", std::nullopt},
  };
  for (const auto& c : cases) {
    // In the last case the line itself holds a broken key line. The value below it must not fall
    // to the K that was open before.
    const SettingsTree tree = parse_settings_file("KorvoSettings 1\n[K]\n" + c.line + "\n");
    // Parsed names are stored in lower case, so the lookups use "k" and "n". Stopping here on
    // failure keeps the at() below from throwing.
    ASSERT_TRUE(tree.contains("k")) << c.label;
    const auto& values = tree.at("k").values;
    const auto it = values.find("n");
    EXPECT_EQ(it == values.end() ? std::nullopt : std::optional<std::string>(it->second.data), c.value)
        << c.label;
  }
}

TEST_F(RegistryFile, ReadsAHandWrittenWindowsFile) {
  // CR LF line ends, Windows-1252 bytes, no header line, and malformed lines around good ones.
  write_bytes(user_file(),
              "\"Orphan\"=\"before any key\"\r\n"
              "[Software\\Brasko\\Korvo]\r\n"
              "\"Korvo\"=\"Caf\xE9 \x80 5\"\r\n"
              "garbage line\r\n"
              "\"Alias\"=\"C:\\\\Bilder\"\r\n"
              "[Bad\x01Key]\r\n"
              "\"Lost\"=\"under a malformed key line\"\r\n"
              "\r\n"
              "  [Software\\Brasko\\Korvo\\Sub]  \r\n"
              "\"\xC3\xA9t\xC3\xA9\"=\"utf-8 name\"");  // no final line end
  // The byte E9 alone is no valid UTF-8, so it is read as Windows-1252 and becomes C3 A9; 80
  // becomes the euro sign, E2 82 AC. The name in the last line is valid UTF-8 and stays as it is,
  // so the encoding cannot be chosen once for the whole file.
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, kProgramKey, "Korvo"), "Caf\xC3\xA9 \xE2\x82\xAC 5");
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, kProgramKey, "Alias"), "C:\\Bilder");
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\Brasko\\Korvo\\Sub", "\xC3\x89T\xC3\x89"), "utf-8 name");
  // The file has no line for this key; it exists because a key below it does.
  EXPECT_TRUE(reg_key_exists(HKEY_CURRENT_USER, "Software"));
  EXPECT_FALSE(reg_key_exists(HKEY_CURRENT_USER, "Bad\x01Key"));
  // A value above the first key line is dropped, not given to the root.
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "", "Orphan"), std::nullopt);

  // The next write keeps what was read, now as UTF-8, and drops the malformed lines.
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, kProgramKey, "New", "1"), 0);
  // The parents that were only implied now have lines of their own, and neither "Orphan" nor
  // "Lost" comes back under another key.
  EXPECT_EQ(read_bytes(user_file()),
            "KorvoSettings 1\n"
            "[Software]\n"
            "[Software\\Brasko]\n"
            "[Software\\Brasko\\Korvo]\n"
            "\"Alias\"=\"C:\\\\Bilder\"\n"
            "\"Korvo\"=\"Caf\xC3\xA9 \xE2\x82\xAC 5\"\n"
            "\"New\"=\"1\"\n"
            "[Software\\Brasko\\Korvo\\Sub]\n"
            "\"\xC3\xA9t\xC3\xA9\"=\"utf-8 name\"\n");
}

TEST_F(RegistryFile, WritesOfSeveralProcessesMerge) {
  // Must come before the forks, since setting a value in a missing key is refused.
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kProgramKey), 0);
  constexpr int kWriters = 4;
  constexpr int kValuesEach = 25;
  std::vector<pid_t> children;
  // Starts at 1 because the parent is writer 0. Together they write 4 * 25 = 100 values.
  for (int w = 1; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child has to leave through _exit: returning would let it run the fixture's clean-up on
    // the shared folder and then the remaining tests.
    if (pid == 0) {
      int failures = 0;
      for (int i = 0; i < kValuesEach; ++i) {
        const std::string name = "w" + std::to_string(w) + "-" + std::to_string(i);
        failures += RegSetValue(HKEY_CURRENT_USER, kProgramKey, name, name) != 0;
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  // Runs while the children write. Each call has to read the file and write it back as one locked
  // step, or one process would overwrite the values another has just added.
  for (int i = 0; i < kValuesEach; ++i) {
    const std::string name = "w0-" + std::to_string(i);
    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, kProgramKey, name, name), 0);
  }
  for (const pid_t pid : children) {
    int status = 0;
    // All children must have ended before the values are read, or a late write would look like a
    // lost one.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kValuesEach; ++i) {
      const std::string name = "w" + std::to_string(w) + "-" + std::to_string(i);
      EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, kProgramKey, name), name) << "lost write " << name;
    }
  }
}

TEST_F(RegistryCrashSafety, AFailedWriteLeavesTheOldFileWhole) {
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kProgramKey), 0);
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, kProgramKey, "Korvo", "old settings"), 0);
  const std::string before = read_bytes(user_file());
  const std::string big(100000, 's');

  // The limits stop the write at the first byte, inside the header line, and at the size of the
  // old file, here 92 bytes. The last one still stops the new key, whose line of 15 bytes brings
  // the file to 107.
  for (const std::uint64_t fail_after : {std::uint64_t{0}, std::uint64_t{10}, std::uint64_t{before.size()}}) {
    {
      // The inner block lifts the limit before the checks, so the failure stays confined to the
      // two calls.
      FullDiskAfter full(fail_after);
      EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, kProgramKey, "Korvo", big), 5) << fail_after;
      EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\New"), 5) << fail_after;
    }

    EXPECT_EQ(read_bytes(user_file()), before) << fail_after;
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, kProgramKey, "Korvo"), "old settings") << fail_after;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(user_file().parent_path())) {
      left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    // The lock file is expected to stay; only the partly written new file has to go.
    EXPECT_EQ(left, (std::vector<std::string>{"registry", "registry.lock"})) << "no temporary file is left";
  }
  EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, kProgramKey, "Korvo", big), 0) << "writes work again";
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, kProgramKey, "Korvo"), big);
}

TEST_F(RegistryCrashSafety, AnUnwritableFolderLeavesTheOldFileWhole) {
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kProgramKey), 0);
  const std::string before = read_bytes(user_file());
  // The folder can still be listed and its files read, but no file can be created, renamed or
  // removed in it.
  fs::permissions(user_file().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  // Permission bits do not stop root, so as root the write runs as nobody, owning the store.
  const int result = test::run_unprivileged(dir_.string(), [] {
    return RegSetValue(HKEY_CURRENT_USER, kProgramKey, "Korvo", "x");
  });
  // Done before the skip and the checks, so that the folder is writable again however the test
  // ends.
  fs::permissions(user_file().parent_path(), fs::perms::owner_all);
  if (result == test::kCannotDrop) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(result, 5) << "the write is refused";
  EXPECT_EQ(read_bytes(user_file()), before);
}

}  // namespace
}  // namespace platform
