// The text panel's nine button pictures are compiled in under the names the panel asks for.
#include <gtest/gtest.h>

#include "platform/forms/testing/forms_gtest.h"
#include "zoom_view/zoom_view_icons.h"

namespace korvo {
namespace {

class ZoomViewTextIcons : public platform::test::FormsTest {};

TEST_F(ZoomViewTextIcons, EveryButtonOfTheTextPanelHasItsPicture) {
  for (const char* name :
       {"IDI_FONT_SAMPLE_FONT", "IDI_FONT_SAMPLE_FONT_BORDER", "IDI_FONT_BOLD", "IDI_FONT_ITALIC",
        "IDI_PARAGRAPH_ALIGN_LEFT", "IDI_PARAGRAPH_ALIGN_CENTER", "IDI_PARAGRAPH_ALIGN_RIGHT",
        "IDI_FONT_RENDER_FAST", "IDI_FONT_RENDER_ACCURATE"}) {
    SCOPED_TRACE(name);
    const auto picture = Zoom_View_Text_Icon(name);
    ASSERT_NE(picture, nullptr);
  }
  EXPECT_EQ(Zoom_View_Text_Icon("IDI_FONT_UNDERLINE"), nullptr);
}

}  // namespace
}  // namespace korvo
