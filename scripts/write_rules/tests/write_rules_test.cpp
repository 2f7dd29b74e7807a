// The write check: which code is a raw change of the file system (a write, a removal, a folder
// made, a mode or time set) and which is not (a table of snippets), and the whole check on a
// small tree of its own, where a raw write or removal planted in a shipped file is reported
// with its file and line, the same write in an allowed file, a test or a benchmark passes, and
// rows whose file is gone or writes no more are reported as stale.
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
      {"return platform::shell::Rename(source, target);", {"platform::shell::Rename("}},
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
      // Qt's pictures save to a file (or a device) by member; so do the image library's codecs.
      {"if (!shown.save(QString::fromStdString(path), \"PNG\")) return;", {".save("}},
      {"widget->grab().save(path);", {".save("}},
      {"return codec->save(request, object, size);", {"->save("}},
      {"ok = image.QImage::save(path);", {".save("}},
      {"QImageWriter writer(path);\nwriter.write(image);", {"QImageWriter"}},
      // Removals, however qualified: the C function and std::filesystem's remove take a path
      // (and an error code); the algorithms and a container's or a string's remove are none.
      {"::unlink(temp.c_str());", {"::unlink("}},
      {"if (::unlinkat(dir, name, AT_REMOVEDIR) != 0) return;", {"::unlinkat("}},
      {"rmdir(path);", {"rmdir("}},
      {"std::remove(path.c_str());", {"std::remove("}},
      {"::remove(path);", {"::remove("}},
      {"fs::remove(path, error);", {"fs::remove("}},
      {"std::filesystem::remove_all(folder);", {"std::filesystem::remove_all("}},
      {"list.erase(std::remove(list.begin(), list.end(), this), list.end());", {}},
      {"v.erase(std::remove_if(v.begin(), v.end(), odd), v.end());", {}},
      {"std::ranges::remove(v, 0);", {}},
      {"v.remove(x); shown.remove(QRegularExpression(a)); x.erase(it);", {}},
      // Qt's removals: static, by member on its files and folders, and a file's remove().
      {"QFile::remove(path);", {"QFile::remove("}},
      {"QFile file(path);\nfile.remove();", {".remove("}},
      {"QDir dir(folder);\ndir.remove(name);\ndir.rmdir(name);", {".remove(", ".rmdir("}},
      {"QDir(folder).remove(name);", {".remove("}},
      {"dir.rmpath(a); dir.removeRecursively(); QFile::moveToTrash(path); file.moveToTrash();",
       {".rmpath(", ".removeRecursively(", "QFile::moveToTrash(", ".moveToTrash("}},
      // Folders made.
      {"if (::mkdir(prefix.c_str(), 0700) != 0) return;", {"::mkdir("}},
      {"::mkdirat(folder, name.c_str(), 0700);", {"::mkdirat("}},
      {"fs::create_directory(path, error);", {"fs::create_directory("}},
      {"std::filesystem::create_directories(folder, ec);",
       {"std::filesystem::create_directories("}},
      {"QDir().mkpath(folder); dir.mkdir(name);", {".mkpath(", ".mkdir("}},
      // Modes: the setters; a status's permissions() reads.
      {"::chmod(name.c_str(), mode);", {"::chmod("}},
      {"if (::fchmod(fd, mode) != 0) return;", {"::fchmod("}},
      {"::fchmodat(folder, name.c_str(), 0700, AT_SYMLINK_NOFOLLOW);", {"::fchmodat("}},
      {"fs::permissions(p, fs::perms::owner_all, fs::perm_options::add);", {"fs::permissions("}},
      {"const auto perms = fs::status(p).permissions();", {}},
      {"file.setPermissions(QFileDevice::ReadOwner);", {".setPermissions("}},
      {"QFile::setPermissions(path, QFileDevice::ReadOwner);", {"QFile::setPermissions("}},
      // Times: the setters; last_write_time reads with a path alone or with an error code.
      {"::utime(path, &times); utimes(path, tv); ::lutimes(path, tv);",
       {"::utime(", "utimes(", "::lutimes("}},
      {"::utimensat(AT_FDCWD, path, times, 0); ::futimens(fd, times); futimes(fd, tv);",
       {"::utimensat(", "::futimens(", "futimes("}},
      {"fs::last_write_time(p, when);", {"fs::last_write_time("}},
      {"fs::last_write_time(p, when, error);", {"fs::last_write_time("}},
      {"const auto when = fs::last_write_time(p);", {}},
      {"std::error_code ec;\nconst auto when = fs::last_write_time(p, ec);", {}},
      {"file.setFileTime(when, QFileDevice::FileModificationTime);", {".setFileTime("}},
      // Declarations and definitions of such names are no calls; names that only contain them
      // are none either.
      {"bool mkdir(const std::string& path);", {}},
      {"bool HandleTable::remove(std::uintptr_t handle, bool (*accepts)(ObjectKind)) {", {}},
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

| file | what it changes | how its target passes the gate |
| --- | --- | --- |
| `base/store.cpp` | the settings store | the program's own file |
| `base/gone.cpp` | nothing any more | |
| `base/quiet.cpp` | it did once | |
| `base/wrappers.cpp` | `Copy_Files`; a file's times (`Set_Times`) | a `Write_Target`; `Set_Times` only onto a file just written |
)";

// The gated writers' file of the sample table: a writer that takes the gate's target and one
// the row excuses.
constexpr std::string_view Sample_Wrappers = R"(namespace {
bool Copy(const std::string& source, const std::string& target) {
  return platform::shell::Copy(source, target);
}
}  // namespace
bool Copy_Files(const std::string& source, const platform::Write_Target& target) {
  return Copy(source, target.path());
}
void Set_Times(std::string_view path) { auto file = platform::open_existing_write(path); }
)";

TEST(Read_Writers, ReadsTheRowsAndRefusesMalformedOnes) {
  std::vector<std::string> errors;
  const std::vector<Writer> writers = Read_Writers(Sample_Architecture, errors);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(writers.size(), 4u);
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
    Plant("base/wrappers.cpp", std::string(Sample_Wrappers));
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
    return Check(writers, Read_Tree(root_, writers));
  }

  std::vector<std::string> Plant_Reports(std::string_view plants) {
    std::vector<std::string> errors;
    const std::vector<Writer> writers = Read_Writers(Sample_Architecture, errors);
    return Check_Plants(writers, Read_Tree(root_, writers), plants);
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
  EXPECT_EQ(reports[1].rfind(
                "base/plain.h:2: std::fopen( changes the file system outside the writers", 0),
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
  EXPECT_EQ(reports[2].rfind("base/new_writer.cpp:1: fs::copy_file( changes the file system", 0),
            0u)
      << reports[2];
  EXPECT_EQ(reports[3].rfind("base/new_writer.cpp:3: QSaveFile changes the file system", 0), 0u)
      << reports[3];
}

// A removal, a folder made and a time set outside the table's files are reported like writes;
// in a listed file they keep its row from going stale.
TEST_F(Planted_Tree, ReportsARemovalOrAFolderMadeInAFileOutsideTheTable) {
  Plant("base/cleaner.cpp",
        "void Clean(const std::string& path) {\n  std::error_code error;\n"
        "  fs::remove(path, error);\n  ::mkdir(path.c_str(), 0700);\n}\n");
  Plant("base/quiet.cpp", "void Quiet(int fd) { ::futimens(fd, nullptr); }\n");
  const std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0], "writes table: `base/gone.cpp` is no shipped file of the tree");
  EXPECT_EQ(reports[1].rfind("base/cleaner.cpp:3: fs::remove( changes the file system outside "
                             "the writers of ARCHITECTURE.md's table \"Writes\"",
                             0),
            0u)
      << reports[1];
  EXPECT_EQ(reports[2].rfind("base/cleaner.cpp:4: ::mkdir( changes the file system", 0), 0u)
      << reports[2];
}

// A writer added to a listed file with a plain path for its target, reaching the raw write
// through the file's own helper, is found with its file and line; so are a writer of the gate's
// target the table does not name and a name in the table the file no longer defines.
TEST_F(Planted_Tree, FindsAWriterWhoseTargetSkipsTheGateInsideAListedFile) {
  const std::string stale = "writes table: `base/gone.cpp` is no shipped file of the tree";
  const std::string quiet =
      "writes table: `base/quiet.cpp` holds no raw write any more; take its row out";
  Plant("base/wrappers.cpp",
        std::string(Sample_Wrappers) +
            "bool Copy_Files_Plain(std::string source, std::string target) {\n"
            "  return Copy(source, target);\n"
            "}\n");
  std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0], stale);
  EXPECT_EQ(reports[1], quiet);
  EXPECT_EQ(reports[2].rfind("base/wrappers.cpp:10: Copy_Files_Plain writes a file onto a "
                             "target it does not take as a Write_Target",
                             0),
            0u)
      << reports[2];

  Plant("base/wrappers.cpp",
        "bool Copy_Files(const std::string& s, const platform::Write_Target& t);\n"
        "bool Move_Files(const std::string& s, const platform::Write_Target& t) {\n"
        "  return platform::shell::Move(s, t.path());\n"
        "}\n"
        "void Set_Times(std::string_view p) { auto f = platform::open_existing_write(p); }\n");
  reports = Reports();
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0], stale);
  EXPECT_EQ(reports[1], quiet);
  EXPECT_EQ(reports[2],
            "writes table: `base/wrappers.cpp` names `Copy_Files`, which it does not define");
  EXPECT_EQ(reports[3].rfind("base/wrappers.cpp:2: Move_Files takes a Write_Target: name it", 0),
            0u)
      << reports[3];
}

// The compile check's plant is held to the writers of the table: each planted, no other.
TEST_F(Planted_Tree, ThePlantOfTheCompileCheckPlantsEachWriterOfTheTable) {
  const std::string plant_copy = "#if defined(PLANT_Copy_Files)\n  Copy_Files(a, Target());\n#endif\n";
  EXPECT_TRUE(Plant_Reports("#if defined(PLANT_SKIPS_GATE)\n#endif\n" + plant_copy).empty());
  const std::vector<std::string> missing = Plant_Reports("#if defined(PLANT_SKIPS_GATE)\n#endif\n");
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].rfind("base/wrappers.cpp: Copy_Files takes a Write_Target, but " +
                                 std::string(Gate_Plants) + " plants no write to it",
                             0),
            0u)
      << missing[0];
  EXPECT_EQ(Plant_Reports(plant_copy + "#if defined(PLANT_Set_Times)\n#endif\n"),
            (std::vector<std::string>{std::string(Gate_Plants) +
                                      " plants a write to Set_Times, which is no writer of "
                                      "ARCHITECTURE.md's table \"Writes\""}));
}

}  // namespace
}  // namespace write_rules
