// New picture files from the Options menu: a blank picture of a typed size, 24-bit copies of
// grey pictures, and the clipboard's picture; each named in the chooser, written, and joined
// to the list. Sizes that are no size make nothing, a size the library cannot hold says so,
// and a failed write says so without adding anything.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "main_window/saving/testing/saving_fixture.h"
#include "main_window/testing/held_reaches.h"
#include "picture_ops/testing/test_bitmaps.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace korvo::testing;

struct File_Size {
  std::int32_t width = 0, height = 0, bits = 0;
  friend bool operator==(const File_Size&, const File_Size&) = default;
};
File_Size Size_Of(const std::string& path) {
  File_Size size;
  std::int32_t x = 0, y = 0;
  Get_File_Size_In_Pixels(path, Get_Image_File_Type(path), size.width, size.height, size.bits, x,
                          y);
  return size;
}

class NewPictureFiles : public SavingTest {
 protected:
  NewPictureFiles() { QGuiApplication::clipboard()->clear(); }
  ~NewPictureFiles() override { QGuiApplication::clipboard()->clear(); }
  void Start_With_One_Picture() {
    Write_Picture(Folder() + "a.jpg", 160, 120, Image_Type_JPEG, "Beach", "");
    Start_And_Pick(1);
  }
  void Expect_Empty_Image_Question(const std::string& answer) {
    script().expect_inputbox("Enter image width and height in pixels, spearated by a comma.",
                             answer);
  }
};

TEST_F(NewPictureFiles, AnEmptyPictureIsMadeFromTwoNumbersWithOneSeparator) {
  Start_With_One_Picture();
  std::int32_t count = 1;
  struct Case {
    const char* answer;
    const char* typed;
    std::int32_t type;
  };
  for (const Case& c : {Case{"640,480", "comma.jpg", Image_Type_JPEG},
                        Case{"640;480", "semicolon.jpg", Image_Type_JPEG},
                        Case{"640/480", "slash.jpg", Image_Type_JPEG},
                        Case{"640 480", "blank.tif", Image_Type_TIFF},
                        Case{"640, 480", "typed.jpg/TIF", Image_Type_TIFF}}) {
    SCOPED_TRACE(c.answer);
    const std::int32_t bitmaps = Get_Bitmap_Count();
    std::string caption;
    Expect_Empty_Image_Question(c.answer);
    Answer_Chooser(c.typed, &caption);
    Menu("Options_Menu_Item", 503);
    EXPECT_EQ(caption, "Korvo - Save Empty Image As");
    std::string name = c.typed;
    name = name.substr(0, name.find('/'));
    EXPECT_EQ(Size_Of(Folder() + name), (File_Size{640, 480, 24}));
    EXPECT_EQ(Get_Image_File_Type(Folder() + name), c.type);
    EXPECT_EQ(Index_Of(Folder() + name), ++count);
    // The blank bitmap is gone; only the new picture's working bitmap is added.
    EXPECT_EQ(Get_Bitmap_Count(), bitmaps + 1);
  }
}

// A new picture is never saved over the file of a picture a window holds; a free file is
// replaced after its question as before.
TEST_F(NewPictureFiles, ANewPictureIsNeverSavedOverAFileAWindowHolds) {
  Start_With_One_Picture();
  list().Set_Form_Active(Active_Retouch, true);  // the holding window stays open
  const std::string a = Folder() + "a.jpg";
  for (const testing::Held_Reach& reach : testing::Held_Reaches(a, Scratch())) {
    SCOPED_TRACE(reach.what);
    const bool held = reach.held;
    Record(1).Picture_Folder = reach.folder;
    Record(1).Picture_File_Name = reach.name;
    Record(1).Picture_Lock = held ? Lock_Retouch : 0;
    Expect_Empty_Image_Question("64,48");
    Answer_Chooser("a.jpg");
    if (held) {
      script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
    } else {
      script().expect_msgbox("a.jpg already exists, do you wish to overwrite?", platform::vbYes);
    }
    Menu("Options_Menu_Item", 503);
    EXPECT_EQ(Size_Of(a), held ? (File_Size{160, 120, 24}) : (File_Size{64, 48, 24}));
    EXPECT_TRUE(script().unmet().empty());
  }
  list().Set_Form_Active(Active_Retouch, false);
}

TEST_F(NewPictureFiles, AnAnswerThatIsNoSizeMakesNothing) {
  Start_With_One_Picture();
  const std::set<std::string> names = Names_In(Folder());
  for (const char* answer : {"640x480", "0,5", "", "99999999999,1", "640,", ",480", "6a0,480",
                             "-640,480"}) {
    SCOPED_TRACE(answer);
    Expect_Empty_Image_Question(answer);
    EXPECT_FALSE(saving_->New_Files().Create_Empty_Image_File());
  }
  // The library cannot hold this one: the command says so and allocates nothing.
  const std::int32_t bitmaps = Get_Bitmap_Count();
  Expect_Empty_Image_Question("100000,100000");
  script().expect_msgbox("A picture of 100000 x 100000 pixels is larger than Korvo can make.",
                         platform::vbOK);
  EXPECT_FALSE(saving_->New_Files().Create_Empty_Image_File());
  EXPECT_EQ(Get_Bitmap_Count(), bitmaps);
  // A picture the file cannot hold is told as a failed save and joins nothing.
  Expect_Empty_Image_Question("20000,10");
  Answer_Chooser("wide.jpg");
  script().expect_msgbox("Error saving picture to " + Folder() + "wide.jpg", platform::vbOK);
  EXPECT_FALSE(saving_->New_Files().Create_Empty_Image_File());
  // A cancelled chooser writes nothing.
  Expect_Empty_Image_Question("64,48");
  Answer_Chooser("");
  EXPECT_FALSE(saving_->New_Files().Create_Empty_Image_File());
  EXPECT_EQ(Names_In(Folder()), names);
  EXPECT_EQ(list().Picture_Count, 1);
}

// The grey picture's working bitmap, at its reduction, becomes a 24-bit file beside it.
TEST_F(NewPictureFiles, AGreyPictureBecomesAColourFileAtItsReduction) {
  const std::string grey = Folder() + "grey.jpg";
  Write_Picture(grey, 4000, 3000, Image_Type_JPEG, "", "", "", 1);
  Insert_Camera_Block(grey);
  Write_Picture(Folder() + "colour.jpg", 160, 120, Image_Type_JPEG, "", "");
  Start_And_Pick(2);
  const std::int32_t grey_index = Index_Of(grey);
  const std::int32_t colour_index = Index_Of(Folder() + "colour.jpg");
  Record(grey_index).Thumbnail_Scale_Divisor = 2;
  list().Replace_Working_Bitmap(grey_index, nullptr);

  // Colour pictures alone: nothing to convert, no question.
  Select({colour_index});
  EXPECT_FALSE(saving_->New_Files().Convert_Grayscale_To_RGB());

  Select({colour_index, grey_index});
  std::string caption, proposed;
  Answer_Chooser("grey-rgb.jpg", &caption, &proposed);
  EXPECT_TRUE(saving_->New_Files().Convert_Grayscale_To_RGB());
  EXPECT_EQ(caption, "Korvo - Save RGB Image As");
  EXPECT_EQ(proposed, "grey-.jpg");
  const std::string written = Folder() + "grey-rgb.jpg";
  EXPECT_EQ(Size_Of(written), (File_Size{2000, 1500, 24}));
  EXPECT_EQ(Camera_Segment(written), Camera_Segment(grey));
  EXPECT_EQ(Index_Of(written), 3);
  EXPECT_FALSE(form().Form_Busy);

  // A cancel skips the picture.
  Answer_Chooser("");
  EXPECT_FALSE(saving_->New_Files().Convert_Grayscale_To_RGB());
  EXPECT_EQ(list().Picture_Count, 3);
}

TEST_F(NewPictureFiles, TheClipboardsPictureIsSavedAndJoinsTheList) {
  Start_With_One_Picture();
  // An empty clipboard: nothing is asked or written, and the person hears why.
  script().expect_msgbox(No_Clipboard_Picture_Message, platform::vbOK);
  Menu("Options_Menu_Item", 501);
  EXPECT_TRUE(script().finished());
  EXPECT_EQ(Names_In(Folder()).size(), 1u);

  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(QColor(200, 40, 30));
  QGuiApplication::clipboard()->setImage(image);
  std::string caption;
  Answer_Chooser("pasted.jpg", &caption);
  Menu("Options_Menu_Item", 501);
  EXPECT_EQ(caption, "Korvo - Save Image As");
  const std::string pasted = Folder() + "pasted.jpg";
  EXPECT_EQ(Size_Of(pasted), (File_Size{64, 48, 24}));
  Owned read{Load_Bitmap(pasted, Image_Type_JPEG, 1, 0)};
  const RGB middle = Pixel(read.handle, 32, 24);
  EXPECT_NEAR(middle.red, 200, 6);
  EXPECT_NEAR(middle.green, 40, 6);
  EXPECT_NEAR(middle.blue, 30, 6);
  EXPECT_EQ(Index_Of(pasted), 2);
}

}  // namespace
}  // namespace korvo
