// The Adjust window's Scale saved through the real main window and its real writer, offscreen:
// a 3000 x 2000 JPEG scaled to 1024 x 683 at 300 dots per inch and saved over its file reads
// back at that size, carries that density in its file, and its record holds both resolutions.
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "adjust/adjust_form.h"
#include "adjust/scale_function.h"
#include "main_window/saving/testing/saving_fixture.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"

namespace korvo {
namespace {

// What djpeg -verbose tells of the file, its messages included.
std::string Djpeg_Verbose(const std::string& path) {
  std::string told;
  std::FILE* pipe = ::popen(("djpeg -verbose -outfile /dev/null '" + path + "' 2>&1").c_str(), "r");
  if (pipe == nullptr) return told;
  char chunk[1024];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) told.append(chunk, n);
  ::pclose(pipe);
  return told;
}

class AdjustScaleSaving : public testing::SavingTest {
 protected:
  ~AdjustScaleSaving() override {
    if (adjust_ && adjust_->Loaded()) {
      if (adjust_->Held_Pictures().Modified_Picture_Count() > 0) {
        script().expect_msgbox("abandon adjustments", platform::vbYes);
      }
      adjust_->Unload();
    }
    commands_.Windows().Adjust = nullptr;
  }
  std::unique_ptr<Adjust_Form> adjust_;
};

TEST_F(AdjustScaleSaving, AScaledPictureSavedOverItsFileKeepsItsSizeAndDensity) {
  const std::string path = Folder() + "big.jpg";
  testing::Write_Picture(path, 3000, 2000, Image_Type_JPEG, "", "");
  Start_And_Pick(1);
  adjust_ = std::make_unique<Adjust_Form>(form().Interface());
  commands_.Windows().Adjust = adjust_.get();
  Select({1});
  Menu("Adjust_Menu_Item", 104);
  ASSERT_TRUE(adjust_->Loaded());
  auto& scale = dynamic_cast<Scale_Function&>(*adjust_->Functions().Function(4));
  scale.New_Picture_Width_Text->set_Text("1024");
  EXPECT_EQ(scale.New_Picture_Height_Text->Text(), "683");
  scale.Horizontal_Resolution_Text->set_Text("300");
  scale.Vertical_Resolution_Text->set_Text("300");
  scale.Scale_Command->set_Value(true);

  script().expect_msgbox("This will overwrite (modify) your original(s)", platform::vbYes);
  adjust_->Save_Undo_ButtonPressed(3);
  platform::HBITMAP saved = Load_Bitmap(path, Image_Type_JPEG, 1, 0);
  std::int32_t width = 0, height = 0, bytes = 0;
  Get_DIB_Format(saved, width, height, bytes);
  Delete_Bitmap(saved);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 683);
  const std::string output = Djpeg_Verbose(path);
  EXPECT_NE(output.find("density 300x300"), std::string::npos) << output;
  EXPECT_EQ(Record(1).Picture_Horz_Resolution, 300);
  EXPECT_EQ(Record(1).Picture_Vert_Resolution, 300);
}

}  // namespace
}  // namespace korvo
