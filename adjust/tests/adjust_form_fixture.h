// The Adjust window's test fixture: the window offscreen on the main window's real picture
// list and interface (three generated pictures a.jpg, b.jpg and c.jpg), every function a
// Table_Function the test drives, prompts scripted, and at the end a check that the window
// freed every bitmap it held exactly once.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "adjust/adjust_form.h"
#include "adjust/testing/table_function.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/message_response_form.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {

using testing::Table_Function;

inline std::vector<testing::Test_Picture> Three_Pictures() {
  return {{.name = "a.jpg", .width = 64, .height = 48},
          {.name = "b.jpg", .width = 48, .height = 64},
          {.name = "c.jpg", .width = 40, .height = 30}};
}

class AdjustForm : public platform::test::FormsTest {
 protected:
  AdjustForm() {
    Set_Design_Size(800, 600, 12);
    start_count = Get_Bitmap_Count();
  }
  ~AdjustForm() override {
    if (form.Loaded()) {
      Answer_Close(platform::vbYes);
      form.Unload();
    }
    EXPECT_EQ(form.Held_Pictures().Failed_Deletes(), 0);
  }

  Table_Function& Shown_Function() {
    return *functions[static_cast<std::size_t>(form.Current_Function())];
  }
  void Open(std::int32_t function, std::vector<std::int32_t> keys = {}) {
    if (keys.empty()) keys = program.Keys();
    form.Adjust_Dialog(function, keys);
  }
  // Only when the window will ask: the script fails a question nobody asked.
  void Answer_Close(int answer) {
    if (form.Held_Pictures().Modified_Picture_Count() > 0) {
      script().expect_msgbox("do you wish to abandon adjustments?", answer);
    }
  }
  void Answer_Commitment(platform::CommandButton& (*button)(Message_Response_Form&)) {
    script().on_modal<Message_Response_Form>(
        [button](Message_Response_Form& f) { platform::test::click(button(f)); });
  }
  // The answer to the question before leaving the shown picture, when it will be asked:
  // 0 Commit, 1 Discard, 2 Cancel.
  void Answer_Leaving(std::int32_t answer) {
    if (form.Held_Pictures().Commit_Mode() != Commit_Mode_Ask ||
        !form.Held_Pictures().Picture_Is_Modified()) {
      return;
    }
    constexpr platform::CommandButton& (*buttons[])(Message_Response_Form&) = {
        [](Message_Response_Form& f) -> platform::CommandButton& { return *f.Commit_Command; },
        [](Message_Response_Form& f) -> platform::CommandButton& { return *f.Discard_Command; },
        [](Message_Response_Form& f) -> platform::CommandButton& {
          return *f.Commit_Cancel_Command;
        }};
    Answer_Commitment(buttons[answer]);
  }
  std::int32_t Lock_Of(std::int32_t index) {
    return program.list.Picture_Records[static_cast<std::size_t>(index)].Picture_Lock;
  }
  std::string Status() { return form.Preview_Status_Label->Caption(); }

  testing::Window_Test_Host program{env().temp_dir(), Three_Pictures()};
  std::array<Table_Function*, 9> functions{};
  std::int32_t start_count = 0;
  Adjust_Form form{program.form, {}, testing::Table_Functions(functions)};
};

inline platform::CommandButton& Commit(Message_Response_Form& f) { return *f.Commit_Command; }
inline platform::CommandButton& Always(Message_Response_Form& f) { return *f.Always_Commit_Command; }
inline platform::CommandButton& Discard(Message_Response_Form& f) { return *f.Discard_Command; }
inline platform::CommandButton& Cancel(Message_Response_Form& f) { return *f.Commit_Cancel_Command; }

}  // namespace korvo
