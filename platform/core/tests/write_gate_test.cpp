#include "platform/core/write_gate.h"

#include <unistd.h>

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "platform/core/testing/shell_test_support.h"

namespace platform {
namespace {

using shell::testing::read_file;
using shell::testing::TempDir;
using shell::testing::write_file;

// Holds the files it is given, each through a holder number, as the picture list holds its
// records' files; remembers what it was asked to tell.
class Keeper final : public Held_Files {
 public:
  std::vector<std::string> held_files(std::int64_t exempt) const override {
    std::vector<std::string> files;
    for (const auto& [holder, path] : held) {
      if (holder != exempt) files.push_back(path);
    }
    return files;
  }
  void tell_refused(std::int32_t count) override { told.push_back(count); }

  std::multimap<std::int64_t, std::string> held;
  std::vector<std::int32_t> told;
};

class WriteGate : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(tmp / "a");
    std::filesystem::create_directory(tmp / "other");
    std::filesystem::create_directory_symlink(tmp / "a", tmp / "link");
    write_file(tmp / "a/b.jpg", "held picture");
    write_file(tmp / "a/free.jpg", "free picture");
    keeper.held.emplace(1, tmp / "a/b.jpg");
    previous = set_held_files(&keeper);
  }
  void TearDown() override { set_held_files(previous); }

  TempDir tmp;
  Keeper keeper;
  Held_Files* previous = nullptr;
};

TEST_F(WriteGate, RefusesEveryNameOfAHeldFileAndPassesOthers) {
  ASSERT_EQ(::link((tmp / "a/b.jpg").c_str(), (tmp / "other/hard.jpg").c_str()), 0);
  struct Case {
    const char* name;
    std::string target;
    bool refused;
  };
  const Case cases[] = {
      {"its own name", tmp / "a/b.jpg", true},
      {"through a symbolic link of its folder", tmp / "link/b.jpg", true},
      {"through a path with ..", tmp / "other/../a/b.jpg", true},
      {"through ./", tmp / "a/./b.jpg", true},
      {"a hard link of it", tmp / "other/hard.jpg", true},
      {"a free file beside it", tmp / "a/free.jpg", false},
      {"a free file through the linked folder", tmp / "link/free.jpg", false},
      {"a missing file in the linked folder", tmp / "link/new.jpg", false},
      {"a missing file in another folder", tmp / "other/b.jpg", false},
      {"the held folder itself", tmp / "link", false},
  };
  for (const Case& c : cases) {
    keeper.told.clear();
    const auto target = Write_Gate::pass(c.target);
    EXPECT_EQ(!target.has_value(), c.refused) << c.name;
    EXPECT_EQ(keeper.told, c.refused ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{})
        << c.name;
    if (target) {
      EXPECT_EQ(target->path(), c.target) << c.name;
    }
  }
  EXPECT_EQ(read_file(tmp / "a/b.jpg"), "held picture");
}

TEST_F(WriteGate, AMissingHeldFileIsReachedByItsResolvedFolderAndName) {
  // The window holds a picture whose file is not there (yet): any name of that place is it.
  keeper.held.emplace(2, tmp / "a/gone.jpg");
  for (const std::string& name :
       {tmp / "a/gone.jpg", tmp / "link/gone.jpg", tmp / "other/../link/./gone.jpg"}) {
    EXPECT_FALSE(Write_Gate::pass(name)) << name;
  }
  EXPECT_TRUE(Write_Gate::pass(tmp / "other/gone.jpg"));
}

TEST_F(WriteGate, TheExemptHolderSavesOverItsOwnFileButAnotherHolderOfItStillRefuses) {
  EXPECT_TRUE(Write_Gate::pass(tmp / "link/b.jpg", 1));
  EXPECT_FALSE(Write_Gate::pass(tmp / "link/b.jpg", 7));
  keeper.held.emplace(3, tmp / "other/../a/b.jpg");
  EXPECT_FALSE(Write_Gate::pass(tmp / "a/b.jpg", 1)) << "held through holder 3 as well";
  EXPECT_EQ(keeper.told, (std::vector<std::int32_t>{1, 1}));
}

TEST_F(WriteGate, ACommandTellsItsRefusalsOnceWhenTheOutermostCloses) {
  {
    Write_Gate::Command command;
    EXPECT_FALSE(Write_Gate::pass(tmp / "a/b.jpg"));
    {
      Write_Gate::Command inner;
      EXPECT_FALSE(Write_Gate::pass(tmp / "link/b.jpg"));
      Write_Gate::refuse(2);  // the command's own count of held pictures it left alone
      EXPECT_TRUE(Write_Gate::pass(tmp / "a/free.jpg"));
    }
    EXPECT_TRUE(keeper.told.empty()) << "told only when the outermost command closes";
    EXPECT_EQ(Write_Gate::Command::refused(), 4);
  }
  EXPECT_EQ(keeper.told, (std::vector<std::int32_t>{4}));
  {
    Write_Gate::Command nothing_refused;
    EXPECT_TRUE(Write_Gate::pass(tmp / "a/free.jpg"));
  }
  EXPECT_EQ(keeper.told, (std::vector<std::int32_t>{4})) << "a command without refusals is silent";
  Write_Gate::refuse(1);
  EXPECT_EQ(keeper.told, (std::vector<std::int32_t>{4, 1})) << "outside a command: at once";
}

TEST_F(WriteGate, WithoutAKeeperEverythingPasses) {
  set_held_files(nullptr);
  EXPECT_TRUE(Write_Gate::pass(tmp / "a/b.jpg"));
  EXPECT_FALSE(Write_Gate::held(tmp / "link/b.jpg"));
  EXPECT_TRUE(keeper.told.empty());
}

}  // namespace
}  // namespace platform
