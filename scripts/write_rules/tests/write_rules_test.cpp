// The write check: which code is a raw file write and which is not (a table of snippets), and
// the whole check on a small tree of its own, where a raw write planted in a shipped file is
// reported with its file and line, the same write in an allowed file, a test or a benchmark
// passes, and rows whose file is gone or writes no more are reported as stale.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scripts/write_rules/write_rules.h"

namespace write_rules {
namespace {

struct Snippet {
  const char* code;
  std::vector<std::string> calls;  // the raw writes found, in order; none: no write
};

std::vector<std::string> Calls(const std::vector<Raw_Write>& writes) {
  std::vector<std::string> calls;
  for (const Raw_Write& write : writes) calls.push_back(write.call);
  return calls;
}

TEST(Raw_Writes, TellsTheCallsThatWriteAFileFromThoseThatDoNot) {
  const std::vector<Snippet> snippets = {
      // File streams that write; one that only reads is none.
      {"std::ofstream out(path);", {"std::ofstream"}},
      {"std::fstream both(path);", {"std::fstream"}},
      {"std::ifstream in(path);", {}},
      {"std::ifstream in(path, std::ios::in | std::ios::out);", {"std::ios::out"}},
      {"in.open(path, std::ios_base::app);", {"std::ios_base::app"}},
      // fopen by its mode: a literal that only reads is none; a mode made at run time may write.
      {"FILE* f = fopen(path, \"rb\");", {}},
      {"FILE* f = std::fopen(path, \"wb\");", {"std::fopen("}},
      {"FILE* f = fopen(path, \"r+\");", {"fopen("}},
      {"FILE* f = fopen(name(a, b), mode);", {"fopen("}},
      {"freopen(path, \"a\", stdout);", {"freopen("}},
      // open by its flags, across lines; a member open is none.
      {"int fd = ::open(p.c_str(),\n  O_RDONLY | O_CLOEXEC);", {}},
      {"int fd = ::open(p.c_str(),\n  O_WRONLY | O_CREAT, 0666);", {"::open("}},
      {"int fd = openat(dir, name, O_RDWR);", {"openat("}},
      {"file.open(O_WRONLY);", {}},
      // Renames, links, copies and temporary files however qualified.
      {"if (::rename(a, b) != 0) return;", {"::rename("}},
      {"return ::rename(a, b);", {"::rename("}},
      {"fs::rename(a, b, error);", {"fs::rename("}},
      {"std::filesystem::rename(a, b);", {"std::filesystem::rename("}},
      {"::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_NOREPLACE);", {"::renameat2("}},
      {"ok = ok && link(a, b) == 0;", {"link("}},
      {"::symlink(a, b);", {"::symlink("}},
      {"fs::copy_file(a, b);", {"fs::copy_file("}},
      {"fs::copy(a, b, fs::copy_options::recursive);", {"fs::copy("}},
      {"std::copy(a.begin(), a.end(), out);", {}},
      {"Fd out(::mkostemp(temp.data(), O_CLOEXEC));", {"::mkostemp("}},
      {"auto file = platform::create_always(path);", {"platform::create_always("}},
      {"auto file = platform::open_existing_write(path);", {"platform::open_existing_write("}},
      {"return platform::shell::Copy(source, target);", {"platform::shell::Copy("}},
      {"form.Move(0, 0, 10, 10);", {}},
      {"const bool saved = Save_Bitmap(bitmap, name, 1);", {"Save_Bitmap("}},
      // Qt's writers and its open modes that write.
      {"QPdfWriter writer(name);", {"QPdfWriter"}},
      {"QSaveFile file(name);", {"QSaveFile"}},
      {"file.open(QIODevice::WriteOnly | QIODevice::Truncate);",
       {"QIODevice::WriteOnly", "QIODevice::Truncate"}},
      {"file.open(QIODevice::ReadOnly);", {}},
      {"QFile::copy(a, b);", {"QFile::copy("}},
      {"dir.rename(a, b);", {".rename("}},
      {"painter.save();", {}},
      // Declarations and definitions of such names are no calls; names that only contain them
      // are none either.
      {"bool copy_file(Operation& op, const std::string& src);", {}},
      {"Expected<FileHandle> create_always(std::string_view path) {", {}},
      {"int* link(int a);", {}},
      {"const bool rename = mode == 1;", {}},
      {"Rename(a, b); do_rename(a); rename_x(b); my_ofstream_count++;", {}},
      // Comments, strings, character literals and include lines hold no call.
      {"// fs::rename(a, b);\nint x; /* ::link(a, b);\n std::ofstream */", {}},
      {"Say(\"cannot rename(\\\"a\\\") with std::ofstream\");", {}},
      {"Say(R\"x(::rename(a, b) \" fopen(\"w\"))x\");", {}},
      {"char quote = '\"'; int n = 1'000; ::link(a, b);", {"::link("}},
      {"#include <fstream>\n#include <QSaveFile>", {}},
  };
  for (const Snippet& snippet : snippets) {
    EXPECT_EQ(Calls(Raw_Writes(snippet.code)), snippet.calls) << snippet.code;
  }
}

TEST(Raw_Writes, NamesTheLineOfEachWrite) {
  const std::vector<Raw_Write> writes =
      Raw_Writes("// first\nint a;\n  ::rename(a,\n b);\nstd::ofstream out;\n");
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].line, 3);
  EXPECT_EQ(writes[1].line, 5);
}

TEST(Shipped, LeavesOutTestsSupportToolsAndOracles) {
  for (const char* path : {"main_window/picture_renames.cpp", "platform/core/shell.cpp",
                           "platform/core/files.h", "imagelib/exports/file_exports.cpp"}) {
    EXPECT_TRUE(Shipped(path)) << path;
  }
  for (const char* path :
       {"main_window/tests/picture_list_test.cpp", "main_window/testing/picture_folder.cpp",
        "bench/save.cpp", "fuzz/fuzz_x.cpp", "scripts/write_rules/write_rules.cpp",
        "platform/xtest/xdriver.cpp", "platform/gdi/oracle/oracle_main.cpp",
        "platform/core/testing/test_main.cpp"}) {
    EXPECT_FALSE(Shipped(path)) << path;
  }
}

constexpr std::string_view Sample_Architecture = R"(# A tree

| layer | folder |
| --- | --- |
| 1 | `base/` |

## Writes

| file | what it writes | how its target passes the gate |
| --- | --- | --- |
| `base/store.cpp` | the settings store | the program's own file |
| `base/gone.cpp` | nothing any more | |
| `base/quiet.cpp` | it did once | |
)";

TEST(Read_Writers, ReadsTheRowsAndRefusesMalformedOnes) {
  std::vector<std::string> errors;
  const std::vector<Writer> writers = Read_Writers(Sample_Architecture, errors);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(writers.size(), 3u);
  EXPECT_EQ(writers[0].path, "base/store.cpp");
  EXPECT_EQ(writers[0].writes, "the settings store");
  EXPECT_EQ(writers[0].gate, "the program's own file");

  const std::vector<std::pair<std::string, std::string>> broken = {
      {"| layer |\n| --- |\n| 1 |\n", "no table of the files that write"},
      {"| file | what |\n| --- | --- |\n| base/a.cpp | x |\n", "does not name one file"},
      {"| file | what |\n| --- | --- |\n| `a.cpp` | x |\n| `a.cpp` | y |\n", "has two rows"},
  };
  for (const auto& [markdown, error] : broken) {
    errors.clear();
    Read_Writers(markdown, errors);
    ASSERT_EQ(errors.size(), 1u) << markdown;
    EXPECT_NE(errors.front().find(error), std::string::npos) << errors.front();
  }
}

class Planted_Tree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::path(::testing::TempDir()) /
            ("write_rules_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    const std::string raw = "void Save() {\n  std::ofstream out(\"x\");\n}\n";
    Plant("base/store.cpp", raw);
    Plant("base/quiet.cpp", "int Quiet() { return 0; }\n");
    Plant("base/plain.h", "// std::ofstream in a comment is no write\nint Plain();\n");
    // The same raw write where no shipped code stands, and in a build tree.
    Plant("base/tests/store_test.cpp", raw);
    Plant("base/testing/fake_store.cpp", raw);
    Plant("bench/store_bench.cpp", raw);
    Plant("build-test/generated.cpp", raw);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void Plant(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }

  std::vector<std::string> Reports() {
    std::vector<std::string> errors;
    const std::vector<Writer> writers = Read_Writers(Sample_Architecture, errors);
    return Check(writers, Read_Tree(root_));
  }

  std::filesystem::path root_;
};

TEST_F(Planted_Tree, AllowedFilesPassAndStaleRowsAreReported) {
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                           "writes table: `base/gone.cpp` is no shipped file of the tree",
                           "writes table: `base/quiet.cpp` holds no raw write any more; take "
                           "its row out"}));
}

TEST_F(Planted_Tree, ReportsARawWritePlantedInAShippedFileByFileAndLine) {
  Plant("base/plain.h", "#include <cstdio>\ninline void Sneak() { std::fopen(\"x\", \"w\"); }\n");
  // A file the table lists may write: the quiet one's row is no longer stale.
  Plant("base/quiet.cpp", "void Store() {\n  ::rename(\"a\", \"b\");\n}\n");
  const std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], "writes table: `base/gone.cpp` is no shipped file of the tree");
  EXPECT_EQ(reports[1].rfind("base/plain.h:2: std::fopen( writes a file outside the writers", 0),
            0u)
      << reports[1];
  // The listed file whose write went is stale now.
  Plant("base/store.cpp", "int Store();\n");
  const std::vector<std::string> moved = Reports();
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(moved[1],
            "writes table: `base/store.cpp` holds no raw write any more; take its row out");
  EXPECT_EQ(moved[2].rfind("base/plain.h:2: ", 0), 0u) << moved[2];
}

TEST_F(Planted_Tree, ReportsEveryRawWriteOfAnUnlistedFile) {
  Plant("base/new_writer.cpp",
        "void A() { fs::copy_file(a, b); }\nvoid B() {\n  QSaveFile file(b);\n}\n");
  const std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[2].rfind("base/new_writer.cpp:1: fs::copy_file( writes", 0), 0u) << reports[2];
  EXPECT_EQ(reports[3].rfind("base/new_writer.cpp:3: QSaveFile writes", 0), 0u) << reports[3];
}

}  // namespace
}  // namespace write_rules
