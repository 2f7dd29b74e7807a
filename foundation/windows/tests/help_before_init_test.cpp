// Its own program, so that nothing has initialised the help before it runs.
#include <gtest/gtest.h>

#include "foundation/windows/korvo_help.h"
#include "platform/forms/help_window.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

class HelpBeforeInit : public platform::test::FormsTest {};

TEST_F(HelpBeforeInit, AsksNothingAndOpensNoWindow) {
  ASSERT_EQ(Help_Path(), "");
  for (const std::int32_t context : {0, 1000, -5}) {
    EXPECT_FALSE(Show_Help_Topic(context)) << context;
  }
  EXPECT_FALSE(Close_Help());
  EXPECT_EQ(platform::help_window(), nullptr);
}

}  // namespace
}  // namespace korvo
