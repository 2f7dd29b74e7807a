// Every writer that takes a gated target refuses one judged before the last event-loop turn:
// a write that asked something between its judgement and its write would otherwise act on a
// name another program may have changed meanwhile. Refused, nothing is written, the source and
// the file at the name keep their bytes, and the person is told why; the same target used before
// any loop turned is written as usual.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/system_wrappers.h"
#include "main_window/file_chooser/configuration_files.h"
#include "main_window/saving/safe_picture_write.h"
#include "main_window/saving/testing/saving_test_support.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/core/event_turns.h"
#include "platform/core/write_gate.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace korvo::testing;

class StaleTarget : public platform::test::FormsTest {
 protected:
  // source.jpg, and the file at the target's name: another picture.
  void SetUp() override {
    folder_ = env().temp_dir() + "/stale/";
    fs::create_directories(folder_);
    Write_Picture(Source(), 64, 48, Image_Type_JPEG, "source", "");
    Write_Picture(Target(), 40, 30, Image_Type_JPEG, "at the name", "");
  }
  std::string Source() const { return folder_ + "source.jpg"; }
  std::string Target() const { return folder_ + "target.jpg"; }

  struct Writer {
    const char* what;
    // Writes source onto the target; true when it says it wrote.
    std::function<bool(StaleTarget&, const platform::Write_Target&)> write;
    // What the message the person sees begins with; "" when the writer gives the reason to its
    // caller instead of telling it.
    std::string told;
  };
  static std::vector<Writer> Writers();

  std::string folder_;
};

std::vector<StaleTarget::Writer> StaleTarget::Writers() {
  const auto contents = [](const StaleTarget& t) {
    Picture_File_Contents written;
    written.Description = "written";
    written.Camera_Source = t.Source();
    return written;
  };
  return {
      {"the shell's copy",
       [](StaleTarget& t, const platform::Write_Target& target) {
         return Copy_Files(t.Source(), target);
       },
       "Cannot copy 'source.jpg'"},
      {"the shell's move",
       [](StaleTarget& t, const platform::Write_Target& target) {
         return Move_Files(t.Source(), target);
       },
       "Cannot move 'source.jpg'"},
      {"the shell's rename, replacing through the trash",
       [](StaleTarget& t, const platform::Write_Target& target) {
         return Rename_Entry(t.Source(), target, platform::shell::Existing::To_Trash);
       },
       "Cannot rename 'source.jpg'"},
      {"a picture written from a bitmap",
       [contents](StaleTarget& t, const platform::Write_Target& target) {
         Owned picture{Make_Picture(32, 24, 3)};
         return Write_Picture_File_Safely(picture.handle, target, contents(t), true, true);
       },
       "Error saving picture to "},
      {"a picture's texts written over its own compressed data",
       [contents](StaleTarget& t, const platform::Write_Target& target) {
         return Write_Picture_Texts_Safely(t.Source(), target, contents(t), true, true);
       },
       "Error saving picture to "},
      {"a text file written whole",
       [](StaleTarget&, const platform::Write_Target& target) {
         const std::string reason = Write_File_Whole(target, "text");
         if (!reason.empty()) EXPECT_EQ(reason, platform::kStaleTarget);
         return reason.empty();
       },
       ""},
  };
}

TEST_F(StaleTarget, EveryWriterRefusesATargetJudgedBeforeTheLastLoopTurn) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.what);
    const std::string source = File_Bytes(Source());
    const std::string at_name = File_Bytes(Target());
    const auto names = Names_In(folder_);
    const auto target = platform::Write_Gate::pass(Target());
    ASSERT_TRUE(target);
    // A question was answered between the judgement and the write.
    platform::Note_Event_Turn();
    EXPECT_FALSE(target->fresh());
    const std::size_t told_before = script().prompts().size();
    if (!writer.told.empty()) script().expect_msgbox(writer.told, platform::vbOK);
    EXPECT_FALSE(writer.write(*this, *target));
    if (!writer.told.empty()) {
      ASSERT_EQ(script().prompts().size(), told_before + 1);
      EXPECT_NE(script().prompts().back().text.find(platform::kStaleTarget), std::string::npos)
          << script().prompts().back().text;
    } else {
      EXPECT_EQ(script().prompts().size(), told_before);
    }
    // Compared whole, not printed: the bytes of a picture say nothing to a reader.
    EXPECT_TRUE(File_Bytes(Source()) == source) << "the source changed";
    EXPECT_TRUE(File_Bytes(Target()) == at_name) << "the file at the name changed";
    EXPECT_EQ(Names_In(folder_), names) << "no temporary file, nothing moved";
  }
}

TEST_F(StaleTarget, ATargetUsedBeforeAnyLoopTurnIsWritten) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.what);
    // Each writer starts from the two pictures, whatever the one before it left.
    Write_Picture(Source(), 64, 48, Image_Type_JPEG, "source", "");
    Write_Picture(Target(), 40, 30, Image_Type_JPEG, "at the name", "");
    const std::string before = File_Bytes(Target());
    const auto target = platform::Write_Gate::pass(Target());
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->fresh());
    EXPECT_TRUE(writer.write(*this, *target));
    EXPECT_TRUE(File_Bytes(Target()) != before) << "the target was not written";
  }
}

}  // namespace
}  // namespace korvo
