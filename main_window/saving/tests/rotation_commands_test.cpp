// The Rotate and Script menus and toolbar buttons 13 and 14 over real files: turns and flips
// shown at once in the list (locked pictures left and counted), and rotations, flips, scripts
// and descriptions written back into the pictures' own files: turned pixels, turned Crop and
// Text items in the file and the record, kept times, and a failed write that changes nothing.
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/saving/testing/saving_fixture.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/core/prompter.h"
#include "platform/core/testing/file_test_support.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace korvo::testing;

// The pixels djpeg decodes from a JPEG, as rows of red, green, blue bytes.
struct Decoded {
  std::int32_t width = 0, height = 0;
  std::vector<unsigned char> rgb;
};
Decoded Djpeg(const std::string& path) {
  Decoded decoded;
  FILE* pipe = ::popen(("djpeg -pnm '" + path + "'").c_str(), "r");
  if (pipe == nullptr) return decoded;
  int maximum = 0;
  if (std::fscanf(pipe, "P6 %d %d %d", &decoded.width, &decoded.height, &maximum) == 3) {
    std::fgetc(pipe);
    decoded.rgb.resize(static_cast<std::size_t>(decoded.width) * decoded.height * 3);
    decoded.rgb.resize(std::fread(decoded.rgb.data(), 1, decoded.rgb.size(), pipe));
  }
  ::pclose(pipe);
  return decoded;
}
// The mean difference per sample between a decoded file and a bitmap of the same size; 255
// when the sizes differ.
double Mean_Difference(const Decoded& decoded, platform::HBITMAP bitmap) {
  std::int32_t width = 0, height = 0, bytes = 0;
  Get_DIB_Format(bitmap, width, height, bytes);
  if (width != decoded.width || height != decoded.height ||
      decoded.rgb.size() != static_cast<std::size_t>(width) * height * 3) {
    return 255;
  }
  double sum = 0;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const RGB p = Pixel(bitmap, x, y);
      const unsigned char* d = &decoded.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      sum += std::abs(p.red - d[0]) + std::abs(p.green - d[1]) + std::abs(p.blue - d[2]);
    }
  }
  return sum / (3.0 * width * height);
}

bool Same_Pixels(platform::HBITMAP a, platform::HBITMAP b) {
  std::int32_t width = 0, height = 0, bytes = 0, other_width = 0, other_height = 0;
  Get_DIB_Format(a, width, height, bytes);
  Get_DIB_Format(b, other_width, other_height, bytes);
  if (width != other_width || height != other_height) return false;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      if (!(Pixel(a, x, y) == Pixel(b, x, y))) return false;
    }
  }
  return true;
}

// Answers the describe dialog with one description for every picture; numbered, each answer
// adds how often the dialog was asked ("Harbour 1", "Harbour 2" ...).
class Describing final : public Describe_Dialog_Access {
 public:
  explicit Describing(std::string text, bool numbered = false)
      : text_(std::move(text)), numbered_(numbered) {}
  bool Describe_Dialog(const std::vector<std::int32_t>& keys,
                       std::vector<std::string>& descriptions) override {
    ++asked_;
    descriptions.assign(keys.size(), numbered_ ? text_ + " " + std::to_string(asked_) : text_);
    return true;
  }

 private:
  std::string text_;
  bool numbered_;
  int asked_ = 0;
};

class RotationCommands : public SavingTest {
 protected:
  ~RotationCommands() override {
    if (program_ && program_->Main_Window() != nullptr) {
      program_->Main_Window()->Set_Describe_Dialog(nullptr);
    }
  }
  std::string Write(const std::string& name, const std::string& script = "",
                    std::int32_t width = 160, std::int32_t height = 120) {
    const std::string path = Folder() + name;
    Write_Picture(path, width, height, Image_Type_JPEG, "Pier", script);
    Insert_Camera_Block(path);
    Age_File(path);
    return path;
  }
  static std::pair<std::int32_t, std::int32_t> Size_Of(platform::HBITMAP bitmap) {
    std::int32_t width = 0, height = 0, bytes = 0;
    Get_DIB_Format(bitmap, width, height, bytes);
    return {width, height};
  }
};

TEST_F(RotationCommands, TurnsAddUpAndSkipLockedPicturesWithOneMessage) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) Write(name);
  Start_And_Pick(3);
  const std::array<std::int32_t, 2> held{Key(1), Key(2)};
  form().Interface().Set_Form_Active(Active_Adjust, true);
  form().Interface().Set_Form_Enabled_Pictures_Locked(false, true, held, Lock_Adjust);
  Select({1, 2, 3});
  script().expect_msgbox("2 pictures could not be rotated, locked by another function.",
                         platform::vbOK);
  Menu("Rotate_Menu_Item", 101);
  EXPECT_EQ(Record(1).Picture_Rotate, 0);
  EXPECT_EQ(Record(2).Picture_Rotate, 0);
  EXPECT_EQ(Record(3).Picture_Rotate, 270);
  EXPECT_EQ(Size_Of(Working(3)).first, Size_Of(Working(1)).second);

  form().Interface().Set_Form_Enabled_Pictures_Locked(true, false, std::span(held).first(1),
                                                      Lock_Adjust);
  script().expect_msgbox("1 picture could not be rotated, locked by another function.",
                         platform::vbOK);
  Menu("Rotate_Menu_Item", 103);
  EXPECT_EQ(Record(1).Picture_Rotate, 180);
  EXPECT_EQ(Record(3).Picture_Rotate, 90);
  form().Interface().Set_Form_Active(Active_Adjust, false);

  // Every turn command adds its angle, counter-clockwise, and the sum stays in 0 .. 359.
  Select({3});
  struct Turn {
    const char* what;
    std::function<void()> press;
    std::int32_t rotation;
  };
  const Turn turns[] = {
      {"toolbar 13, clockwise", [&] { Button(13); }, 0},
      {"toolbar 14, counter-clockwise", [&] { Button(14); }, 90},
      {"Rotate 102, counter-clockwise", [&] { Menu("Rotate_Menu_Item", 102); }, 180},
      {"Rotate 101, clockwise", [&] { Menu("Rotate_Menu_Item", 101); }, 90},
      {"Rotate 103, half", [&] { Menu("Rotate_Menu_Item", 103); }, 270},
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.what);
    turn.press();
    EXPECT_EQ(Record(3).Picture_Rotate, turn.rotation);
  }
}

// A hold is on the file: a turn or a flip of a picture whose file a window holds, through its
// own record or another record of the file (here by a linked folder), is refused with one
// message; the window would save its own unturned pixels over the file and drop the turn.
TEST_F(RotationCommands, TurnsAndFlipsLeaveAPictureWhoseFileAWindowHoldsByAnyRecord) {
  Write("a.jpg");
  Write("b.jpg");
  Start_And_Pick(2);
  const std::string link = Folder() + "link";
  ASSERT_EQ(::symlink(Folder().c_str(), link.c_str()), 0);
  list().Append_Picture_File(link + "/a.jpg");
  ASSERT_EQ(list().Picture_Count, 3);
  const std::array<std::int32_t, 1> held{Key(1)};
  form().Interface().Set_Form_Active(Active_Retouch, true);
  form().Interface().Set_Form_Enabled_Pictures_Locked(false, true, held, Lock_Retouch);
  const struct {
    const char* what;
    std::int32_t menu;
    const char* refusal;
    std::int32_t Picture_Record::*changed;
  } commands[] = {
      {"a flip", 301, "1 picture could not be flipped, locked by another function.",
       &Picture_Record::Picture_Flip},
      {"a turn", 101, "1 picture could not be rotated, locked by another function.",
       &Picture_Record::Picture_Rotate},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.what);
    Select({2, 3});
    script().expect_msgbox(command.refusal, platform::vbOK);
    Menu("Rotate_Menu_Item", command.menu);
    EXPECT_EQ(Record(3).*command.changed, 0) << "the held file's other record";
    EXPECT_NE(Record(2).*command.changed, 0) << "the free picture";
    Select({1});
    script().expect_msgbox(command.refusal, platform::vbOK);
    Menu("Rotate_Menu_Item", command.menu);
    EXPECT_EQ(Record(1).*command.changed, 0) << "the held record itself";
  }
  form().Interface().Set_Form_Enabled_Pictures_Locked(true, false, held, Lock_Retouch);
  form().Interface().Set_Form_Active(Active_Retouch, false);
}

// Both flips are a half turn, recorded as a turn; the Text items stay in the orientation of the
// file's pixels and turn only when the turn is written.
TEST_F(RotationCommands, BothFlipsBecomeAHalfTurn) {
  Write("a.jpg", Pier_Text());
  Start_And_Pick(1);
  Select({1});
  Owned original{Create_Bitmap_Copy(Working(1))};
  Menu("Rotate_Menu_Item", 301);
  EXPECT_EQ(Record(1).Picture_Flip, 1);
  Owned mirrored{Create_Flipped_Bitmap(original.handle, 1)};
  EXPECT_EQ(Pixel(Working(1), 0, 0), Pixel(mirrored.handle, 0, 0));
  Menu("Rotate_Menu_Item", 302);
  EXPECT_EQ(Record(1).Picture_Flip, 0);
  EXPECT_EQ(Record(1).Picture_Rotate, 180);
  Owned half{Create_Rectilinearly_Rotated_Bitmap(original.handle, 180)};
  const auto [width, height] = Size_Of(half.handle);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{width - 1, 0}, std::pair{width / 3, height / 2}}) {
    EXPECT_EQ(Pixel(Working(1), x, y), Pixel(half.handle, x, y));
  }
  EXPECT_EQ(Items_Of(Record(1)), std::vector<std::string>{Pier_Text()});
}

// The working bitmap, turned and mirrored in memory command by command, shows what the file
// read again with the record's turn and flip shows (turned, then flipped): the enlarged view,
// the editing windows and the written file all read it that way, and so does a reload of the
// thumbnail. Every pixel is compared after every step.
TEST_F(RotationCommands, TheThumbnailShowsWhatTheRecordsTurnAndFlipReadFromTheFile) {
  const std::string path = Write("a.jpg");
  Start_And_Pick(1);
  Select({1});
  const auto differing = [&] {
    const Picture_Record& record = Record(1);
    Owned read{list().Load_Picture_Bitmap(path, record.Image_Type, record.Thumbnail_Scale_Divisor,
                                          record.Picture_Rotate, record.Picture_Flip)};
    if (read.handle == nullptr || Size_Of(read.handle) != Size_Of(Working(1))) {
      return std::int64_t{-1};
    }
    const auto [width, height] = Size_Of(read.handle);
    std::int64_t count = 0;
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x) {
        count += Pixel(read.handle, x, y) == Pixel(Working(1), x, y) ? 0 : 1;
      }
    }
    return count;
  };
  struct Step {
    const char* what;
    std::int32_t item;
  };
  const std::vector<std::vector<Step>> sequences = {
      {{"counter-clockwise", 102}},
      {{"horizontal flip", 301}},
      {{"counter-clockwise", 102}, {"horizontal flip", 301}},
      {{"horizontal flip", 301}, {"counter-clockwise", 102}},
      {{"vertical flip", 302}, {"clockwise", 101}, {"half turn", 103}},
      {{"horizontal flip", 301}, {"clockwise", 101}, {"vertical flip", 302}},
      {{"vertical flip", 302}, {"counter-clockwise", 102}, {"vertical flip", 302},
       {"clockwise", 101}},
  };
  for (const auto& sequence : sequences) {
    // Each sequence starts from the file as it is: the record's turn undone by reading anew.
    Record(1).Picture_Rotate = 0;
    Record(1).Picture_Flip = 0;
    list().Reload_Picture(1, false);
    std::string done;
    for (const Step& step : sequence) {
      done += std::string(done.empty() ? "" : ", ") + step.what;
      SCOPED_TRACE(done);
      Menu("Rotate_Menu_Item", step.item);
      EXPECT_EQ(differing(), 0);
    }
  }
}

// Save Scripts after two flips writes the script alone: the pixels stay unturned, and so does
// the text, which keeps its place when the picture is loaded again.
TEST_F(RotationCommands, ScriptsSavedAfterBothFlipsKeepTheTextInPlace) {
  const std::string path = Write("a.jpg", Pier_Text());
  Start_And_Pick(1);
  Select({1});
  Menu("Rotate_Menu_Item", 301);
  Menu("Rotate_Menu_Item", 302);
  Record(1).Scripts_Modified = true;
  Menu("Script_Menu_Item", 401);
  EXPECT_FALSE(Record(1).Scripts_Modified);
  EXPECT_EQ(Djpeg(path).width, 160);
  const std::string stored = Get_File_Script_Text(path, Image_Type_JPEG);
  EXPECT_EQ(stored, Pier_Text());
  const auto anchor = Anchor_On(stored, 160, 120);
  EXPECT_NEAR(anchor.first, 100, 0.05);
  EXPECT_NEAR(anchor.second, 20, 0.05);

  // Written with the half turn, the text turns with the pixels.
  Menu("Rotate_Menu_Item", 401);
  EXPECT_EQ(Record(1).Picture_Rotate, 0);
  const auto turned = Anchor_On(Get_File_Script_Text(path, Image_Type_JPEG), 160, 120);
  EXPECT_NEAR(turned.first, 60, 0.05);
  EXPECT_NEAR(turned.second, 100, 0.05);
}

// A flip written into the file mirrors the Crop margins with the pixels, in the file and in the
// record, so the next load of the file crops the same part of the picture, now from the other
// side; with a turn the margins are turned first, as the pixels are.
TEST_F(RotationCommands, AWrittenFlipMirrorsTheCropMargins) {
  const std::string mirrored = Write("a.jpg", "Crop(5,0,0,0)", 40, 30);
  const std::string turned = Write("b.jpg", "Crop(1,2,3,4)", 40, 30);
  Start_And_Pick(2);
  Select({1});
  Menu("Rotate_Menu_Item", 301);
  Select({2});
  Menu("Rotate_Menu_Item", 102);
  Menu("Rotate_Menu_Item", 302);
  Menu("Rotate_Menu_Item", 402);

  EXPECT_EQ(Get_File_Script_Text(mirrored, Image_Type_JPEG), "Crop(0,0,5,0)");
  EXPECT_EQ(Items_Of(Record(1)), std::vector<std::string>{"Crop(0,0,5,0)"});
  EXPECT_EQ(Get_File_Script_Text(turned, Image_Type_JPEG), "Crop(2,1,4,3)");
  EXPECT_EQ(Items_Of(Record(2)), std::vector<std::string>{"Crop(2,1,4,3)"});

  // Loaded again, the picture shows the decoded file without its 5 right columns: the part the
  // crop kept before the flip, mirrored.
  list().Append_Picture_File(mirrored);
  ASSERT_EQ(list().Picture_Count, 3);
  Owned shown{form().Interface().Return_Picture_Adjusted(Key(3), 0, 1)};
  ASSERT_NE(shown.handle, nullptr);
  ASSERT_EQ(Size_Of(shown.handle), std::pair(35, 30));
  const Decoded file = Djpeg(mirrored);
  ASSERT_EQ(file.width, 40);
  Decoded left = file, right = file;
  left.width = right.width = 35;
  left.rgb.clear();
  right.rgb.clear();
  for (std::int32_t y = 0; y < file.height; ++y) {
    const auto row = file.rgb.begin() + static_cast<std::ptrdiff_t>(y) * 40 * 3;
    left.rgb.insert(left.rgb.end(), row, row + 35 * 3);
    right.rgb.insert(right.rgb.end(), row + 5 * 3, row + 40 * 3);
  }
  EXPECT_LT(Mean_Difference(left, shown.handle), 3.0);
  EXPECT_GT(Mean_Difference(right, shown.handle), 10.0) << "cropped from the left side";
}

// "Save All Rotations/Flips": the file is rewritten as it is shown, keeps its times and camera
// block, and the record keeps no turn, no flip and items that fit the new file.
TEST_F(RotationCommands, SavedRotationsAndFlipsAreWrittenAsShown) {
  const std::string flipped = Write("a.jpg");
  const std::string turned = Write("b.jpg", "Crop(10,20,30,40);" + Pier_Text());
  Start_And_Pick(2);
  Owned full{Load_Bitmap(flipped, Image_Type_JPEG, 1, 0)};
  Owned mirrored{Create_Flipped_Bitmap(full.handle, 1)};
  const File_Times flipped_times = Times_Of(flipped);
  const File_Times turned_times = Times_Of(turned);
  const std::string camera = Camera_Segment(turned);
  Select({1});
  Menu("Rotate_Menu_Item", 301);
  Select({2});
  Menu("Rotate_Menu_Item", 102);
  Select({});
  Menu("Rotate_Menu_Item", 402);

  EXPECT_EQ(Times_Of(flipped).written, flipped_times.written);
  EXPECT_EQ(Times_Of(turned).written, turned_times.written);
  const Decoded written = Djpeg(flipped);
  EXPECT_LT(Mean_Difference(written, mirrored.handle), 3.0);
  EXPECT_GT(Mean_Difference(written, full.handle), 20.0) << "the mirrored picture, not the old one";
  EXPECT_EQ(Record(1).Picture_Flip, 0);

  Expect_Written_Turned_By_90(Record(2), turned);
  EXPECT_EQ(Djpeg(turned).width, 120);
  EXPECT_EQ(Camera_Segment(turned), camera);
  EXPECT_EQ(Get_File_Comment_Text(turned, Image_Type_JPEG), "Pier");
}

TEST_F(RotationCommands, ARewriteOfAFileThatIsGoneSaysSoAndMakesNoFile) {
  const std::string path = Write("a.jpg", Pier_Text());
  Start_And_Pick(1);
  Select({1});
  Menu("Rotate_Menu_Item", 101);
  std::filesystem::remove(path);
  script().expect_msgbox("Error saving picture to " + path + ": File not found.", platform::vbOK);
  Menu("Rotate_Menu_Item", 401);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(Record(1).Picture_Rotate, 270) << "the turn is still to be saved";
}

TEST_F(RotationCommands, TheFileGridShowsTheSizeOfTheRewrittenFile) {
  const std::string path = Write("a.jpg", "", 800, 600);
  Write("b.jpg", "", 800, 600);
  Start_And_Pick(2);
  zanGrid& grid = *form().Picture_Path_zanGrid;
  const auto shown_size = [&](const std::string& file) {
    for (std::int32_t d = 1; d <= grid.Rows(); ++d) {
      if (grid.CellText(5, d) == file) return grid.CellText(4, d);
    }
    return std::string("not listed");
  };
  const auto size_on_disk = [](const std::string& file) {
    // Kilobytes as the grid gives them: (bytes + 512) / 1024, halves to even.
    const double bytes = static_cast<double>(std::filesystem::file_size(file));
    return std::to_string(static_cast<int>(std::nearbyint((bytes + 512) / 1024))) + "KB";
  };
  const std::string before = shown_size(path);
  ASSERT_EQ(before, size_on_disk(path));
  const std::string other = shown_size(Folder() + "b.jpg");
  Select({1});
  Menu("Rotate_Menu_Item", 102);
  Menu("Rotate_Menu_Item", 401);  // Save Selected Rotations/Flips
  ASSERT_NE(size_on_disk(path), before) << "the turned picture takes another size";
  EXPECT_EQ(shown_size(path), size_on_disk(path));
  EXPECT_EQ(shown_size(Folder() + "b.jpg"), other);
  EXPECT_EQ(Record(1).Picture_File_Size, std::stoi(size_on_disk(path)));
}

TEST_F(RotationCommands, AFailedRewriteChangesNeitherFileNorRecord) {
  const std::string path = Write("a.jpg", "Crop(10,20,30,40);" + Pier_Text());
  Start_And_Pick(1);
  Select({1});
  Menu("Rotate_Menu_Item", 102);
  Menu("Rotate_Menu_Item", 301);
  Record(1).Scripts_Modified = true;
  const std::vector<std::string> items = Items_Of(Record(1));
  const std::string before = File_Bytes(path);
  const File_Times times = Times_Of(path);
  const std::set<std::string> names = Names_In(Folder());
  script().expect_msgbox("Error saving picture to " + path + ": Disk full.", platform::vbOK);
  {
    Full_Disk full(4096);
    Menu("Rotate_Menu_Item", 401);
  }
  EXPECT_EQ(File_Bytes(path), before);
  EXPECT_EQ(Times_Of(path).written, times.written);
  EXPECT_EQ(Names_In(Folder()), names);
  EXPECT_EQ(Record(1).Picture_Rotate, 90);
  EXPECT_EQ(Record(1).Picture_Flip, 1);
  EXPECT_EQ(Items_Of(Record(1)), items);
  EXPECT_TRUE(Record(1).Scripts_Modified);
  EXPECT_FALSE(form().Form_Busy);

  // A read-only file whose overwrite is declined is left the same way, without the error.
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  script().expect_msgbox("is Read-only, do you wish to overwrite?", platform::vbNo);
  Menu("Script_Menu_Item", 401);
  EXPECT_EQ(File_Bytes(path), before);
  EXPECT_TRUE(Record(1).Scripts_Modified);
}

// The script's answers, and the mode a file has when a failure is told: what a person sees
// of the file while the message is on the screen.
class Mode_At_Failure final : public platform::Prompter {
 public:
  Mode_At_Failure(std::string path, platform::Prompter& answers)
      : path_(std::move(path)), answers_(answers), replaced_(platform::set_prompter(this)) {}
  ~Mode_At_Failure() override { platform::set_prompter(replaced_); }
  Mode_At_Failure(const Mode_At_Failure&) = delete;
  Mode_At_Failure& operator=(const Mode_At_Failure&) = delete;
  int msg_box(std::string_view prompt, int style, std::string_view title) override {
    if (prompt.starts_with("Error saving picture")) mode = platform::test::mode_of(path_);
    return answers_.msg_box(prompt, style, title);
  }
  std::string input_box(std::string_view prompt, std::string_view title,
                        std::string_view default_text) override {
    return answers_.input_box(prompt, title, default_text);
  }
  std::optional<unsigned> mode;

 private:
  std::string path_;
  platform::Prompter& answers_;
  platform::Prompter* replaced_;
};

// A read-only picture in a folder that takes no new file: the person agrees to overwrite it,
// the save fails, and the file keeps its read-only mode with its bytes, already while the
// failure is told. Run as an ordinary user, since root writes where the modes say no.
TEST_F(RotationCommands, AFailedSaveOverAReadOnlyPictureLeavesItReadOnly) {
  const std::string path = Write("a.jpg", "Crop(10,20,30,40)");
  Start_And_Pick(1);
  const struct {
    const char* what;
    std::function<void()> save;
  } saves[] = {
      {"Save Selected Rotations/Flips",
       [&] {
         Select({1});
         Menu("Rotate_Menu_Item", 102);
         Menu("Rotate_Menu_Item", 401);
       }},
      {"an editing window's save over the picture",
       [&] {
         Owned edited{Load_Bitmap(path, Image_Type_JPEG, 1, 0)};
         form().Interface().Save_Adjusted_Picture(Key(1), edited.handle, "", "", {}, true);
       }},
  };
  const std::string before = File_Bytes(path);
  for (const auto& save : saves) {
    SCOPED_TRACE(save.what);
    ::chmod(path.c_str(), 0444);
    ::chmod(Folder().c_str(), 0555);
    const int result = platform::test::run_unprivileged(Folder(), [&] {
      script()
          .expect_msgbox(path + " is Read-only, do you wish to overwrite?", platform::vbYes)
          .expect_msgbox("Error saving picture to " + path + ": Permission denied.",
                         platform::vbOK);
      Mode_At_Failure told(path, script());
      save.save();
      int bits = 0;
      if (platform::test::mode_of(path) != 0444) bits |= 1;
      if (File_Bytes(path) != before) bits |= 2;
      if (!script().finished() || !script().failures().empty()) bits |= 4;
      if (told.mode != 0444u) bits |= 8;
      return bits;
    });
    ::chmod(Folder().c_str(), 0755);
    if (result == platform::test::kCannotDrop) GTEST_SKIP() << "cannot run unprivileged";
    EXPECT_EQ(result, 0) << "1 the mode changed, 2 the bytes changed, 4 not the two messages, "
                            "8 not read-only while the failure was told";
  }
}

// Scripts and descriptions are written into the file unturned, and their flags cleared.
TEST_F(RotationCommands, ScriptsAndDescriptionsAreWrittenIntoTheFile) {
  Describing describing("Harbour at dusk");
  const std::string path = Write("a.jpg", "ConOpt(0.005,0.005,LUM)");
  const std::string other = Write("b.jpg");
  Start_And_Pick(2);
  form().Set_Describe_Dialog(&describing);
  Select({1});
  const File_Times times = Times_Of(path);
  list().Describe_Selected_Pictures();
  FILE* pipe = ::popen(("rdjpgcom '" + path + "'").c_str(), "r");
  char comment[64] = {};
  const std::size_t read = std::fread(comment, 1, sizeof comment - 1, pipe);
  ::pclose(pipe);
  EXPECT_EQ(std::string(comment, read), "Harbour at dusk\n");
  EXPECT_FALSE(Record(1).Description_Modified);
  EXPECT_EQ(Times_Of(path).written, times.written);

  // Save Scripts writes only the modified scripts, and leaves the turn to the turn commands.
  Menu("Rotate_Menu_Item", 102);
  Record(1).Script_Items[1].Text = "ConOpt(0.01,0.01,RGB)";
  Record(1).Scripts_Modified = true;
  const std::string untouched = File_Bytes(other);
  Menu("Script_Menu_Item", 402);
  EXPECT_EQ(Get_File_Script_Text(path, Image_Type_JPEG), "ConOpt(0.01,0.01,RGB)");
  EXPECT_FALSE(Record(1).Scripts_Modified);
  EXPECT_EQ(Record(1).Picture_Rotate, 90);
  EXPECT_EQ(Djpeg(path).width, 160);
  EXPECT_EQ(File_Bytes(other), untouched);
}

// The same file picked twice, one of its records held by a window: a description, a script or
// a turn written through the other record would be lost when that window saves its picture,
// so none is written. The record's own hold (a window's script items) does not stop its script.
TEST_F(RotationCommands, NothingIsWrittenIntoAFileAWindowHoldsThroughAnotherRecord) {
  Describing describing("Harbour", true);
  const std::string path = Write("a.jpg", "ConOpt(0.005,0.005,LUM)");
  Start_And_Pick(1);
  list().Pick_Pictures({{path, 40000, 1, 0, 0}}, true, false);
  ASSERT_EQ(list().Picture_Count, 2);
  form().Set_Describe_Dialog(&describing);
  int scripts = 0;
  struct Row {
    const char* what;
    std::function<void()> run;
  };
  const Row rows[] = {
      {"a description", [&] { list().Describe_Selected_Pictures(); }},
      {"a script",
       [&] {
         Record(1).Script_Items[1].Text = "ConOpt(0.0" + std::to_string(++scripts) + ",0.01,RGB)";
         Record(1).Scripts_Modified = true;
         saving_->Rotations().Save_Scripts(false);
       }},
      {"a turn",
       [&] {
         Record(1).Picture_Rotate = 90;
         saving_->Rotations().Write_Rotations_Flips(false);
       }},
  };
  for (const Row& row : rows) {
    for (const bool held : {true, false}) {
      SCOPED_TRACE(std::string(row.what) + (held ? ", held" : ", free"));
      Record(2).Picture_Lock = held ? Lock_Retouch : 0;
      Select({1});
      const std::string before = File_Bytes(path);
      if (held) script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
      row.run();
      EXPECT_EQ(File_Bytes(path) == before, held);
      EXPECT_TRUE(script().unmet().empty());
    }
  }
  Record(2).Picture_Lock = 0;
  Record(1).Picture_Lock = Lock_Adjust;
  Record(1).Script_Items[1].Text = "ConOpt(0.01,0.01,RGB)";
  Record(1).Scripts_Modified = true;
  saving_->Rotations().Save_Scripts(false);
  EXPECT_EQ(Get_File_Script_Text(path, Image_Type_JPEG), "ConOpt(0.01,0.01,RGB)");
  Record(1).Picture_Lock = 0;
}

// Save All Rotations/Flips and Save All Scripts over two files that windows hold through other
// records of them: one message counts both, and neither file is written.
TEST_F(RotationCommands, SavingAllOverTwoHeldFilesTellsOnceWithTheCount) {
  const std::string a = Write("a.jpg", "ConOpt(0.005,0.005,LUM)");
  const std::string b = Write("b.jpg", "ConOpt(0.005,0.005,LUM)");
  Start_And_Pick(2);
  list().Pick_Pictures({{a, 40000, 1, 0, 0}, {b, 40000, 1, 0, 0}}, true, false);
  ASSERT_EQ(list().Picture_Count, 4);
  Record(3).Picture_Lock = Lock_Retouch;
  Record(4).Picture_Lock = Lock_Adjust;
  const std::string a_bytes = File_Bytes(a), b_bytes = File_Bytes(b);
  const struct {
    const char* what;
    std::function<void()> run;
  } commands[] = {
      {"Save All Rotations/Flips",
       [&] {
         Record(1).Picture_Rotate = 90;
         Record(2).Picture_Flip = 1;
         saving_->Rotations().Write_Rotations_Flips(true);
       }},
      {"Save All Scripts",
       [&] {
         for (std::int32_t i : {1, 2}) {
           Record(i).Script_Items[1].Text = "ConOpt(0.02,0.01,RGB)";
           Record(i).Scripts_Modified = true;
         }
         saving_->Rotations().Save_Scripts(true);
       }},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.what);
    const std::size_t asked = script().prompts().size();
    script().expect_msgbox("2 pictures locked by another function.", platform::vbOK);
    command.run();
    EXPECT_TRUE(script().unmet().empty());
    EXPECT_EQ(script().prompts().size(), asked + 1) << "one box for the command";
    EXPECT_EQ(File_Bytes(a), a_bytes);
    EXPECT_EQ(File_Bytes(b), b_bytes);
  }
  Record(3).Picture_Lock = 0;
  Record(4).Picture_Lock = 0;
}

// A description or a script alone never decodes a JPEG: however often it is written, the
// compressed picture, the colour profile and the camera block stay byte for byte.
TEST_F(RotationCommands, DescriptionsAndScriptsLeaveAJpegsPictureAndProfileAlone) {
  Describing describing("Harbour", true);
  const std::string path = Write("a.jpg", "ConOpt(0.005,0.005,LUM)");
  const std::string profile = std::string("ICC_PROFILE\0\x01\x01", 14) + std::string(300, 'p');
  Insert_Jpeg_Segment(path, 0xE2, profile);
  const std::string picture = Jpeg_Picture_Data(path);
  const std::string camera = Camera_Segment(path);
  const std::string profile_segment = Jpeg_Segments(path, 0xE2);
  const Decoded pixels = Djpeg(path);
  Start_And_Pick(1);
  form().Set_Describe_Dialog(&describing);
  Select({1});
  for (int n = 1; n <= 5; ++n) list().Describe_Selected_Pictures();
  Record(1).Script_Items[1].Text = "ConOpt(0.01,0.01,RGB)";
  Record(1).Scripts_Modified = true;
  Menu("Script_Menu_Item", 402);

  EXPECT_EQ(Get_File_Comment_Text(path, Image_Type_JPEG), "Harbour 5");
  EXPECT_EQ(Get_File_Script_Text(path, Image_Type_JPEG), "ConOpt(0.01,0.01,RGB)");
  EXPECT_EQ(Jpeg_Picture_Data(path), picture);
  EXPECT_EQ(Djpeg(path).rgb, pixels.rgb);
  EXPECT_EQ(Jpeg_Segments(path, 0xE2), profile_segment);
  EXPECT_EQ(Camera_Segment(path), camera);
  EXPECT_EQ(Names_In(Folder()), std::set<std::string>{"a.jpg"});

  // A full disk fails the write as any save fails: told, and the file left as it was.
  const std::string before = File_Bytes(path);
  Record(1).Scripts_Modified = true;
  script().expect_msgbox("Error saving picture to " + path + ": Disk full.", platform::vbOK);
  {
    Full_Disk full(1024);
    Menu("Script_Menu_Item", 402);
  }
  EXPECT_EQ(File_Bytes(path), before);
  EXPECT_TRUE(Record(1).Scripts_Modified);
  EXPECT_EQ(Names_In(Folder()), std::set<std::string>{"a.jpg"});
}

// A TIFF's description is written as before: the picture read and written again whole.
TEST_F(RotationCommands, ADescribedTiffIsWrittenAsBefore) {
  Describing describing("Tower at noon");
  const std::string path = Folder() + "tower.tif";
  Write_Picture(path, 90, 160, Image_Type_TIFF, "Tower", "Crop(1,2,3,4)");
  Owned before{Load_Bitmap(path, Image_Type_TIFF, 1, 0)};
  Start_And_Pick(1);
  form().Set_Describe_Dialog(&describing);
  Select({1});
  list().Describe_Selected_Pictures();
  EXPECT_EQ(Get_Image_File_Type(path), Image_Type_TIFF);
  EXPECT_EQ(Get_File_Comment_Text(path, Image_Type_TIFF), "Tower at noon");
  EXPECT_EQ(Get_File_Script_Text(path, Image_Type_TIFF), "Crop(1,2,3,4)");
  Owned after{Load_Bitmap(path, Image_Type_TIFF, 1, 0)};
  EXPECT_TRUE(Same_Pixels(before.handle, after.handle));
  EXPECT_FALSE(Record(1).Description_Modified);
}

}  // namespace
}  // namespace korvo
