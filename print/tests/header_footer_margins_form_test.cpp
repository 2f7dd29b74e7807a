/*
 * Drives the page-settings window through its three uses: margins, gamma series, and header and
 * footer. Each test first queues what happens on each showing of the window, along with the
 * message boxes expected between them, and then makes the one blocking call that uses up that
 * queue. Values go in and come back through the same variables, changed after OK and left alone
 * after Cancel. One form serves a whole test, so repeated calls also show that it can be opened
 * again after closing.
 */
#include "print/header_footer_margins_form.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/windows/form_scaling.h"
#include "foundation/windows/korvo_help.h"
#include "platform/core/testing/build_tree.h"
#include "platform/forms/help_window.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using Form = Header_Footer_Margins_Form;

class PageSettingsDialogs : public platform::test::FormsTest {
 protected:
  // The design size is set before any dialog opens, as the sizes the tests compare come from the
  // window once it is shown.
  PageSettingsDialogs() : form(platform::New<Form>()) { Set_Design_Size(800, 600, 12); }
  ~PageSettingsDialogs() override { form->Unload(); }

  // Queues one showing of the window. It has to come before the dialog call, which does not return
  // until the window is done; a window that is asked again needs a second entry.
  void Then(std::function<void(Form&)> drive) { script().on_modal<Form>(std::move(drive)); }
  // Static, so that handlers that capture nothing can call it. The texts come in the order in
  // which the form checks the fields.
  static void Margins(Form& f, const char* offset, const char* binding, const char* additional,
                      const char* picture) {
    f.Page_Feed_Offset_Text->set_Text(offset);
    f.Binding_Margin_Text->set_Text(binding);
    f.Additional_Margin_Text->set_Text(additional);
    f.Picture_Margin_Text->set_Text(picture);
  }
  static std::string Message(const char* field) {
    return std::string(field) + " contains invalid characters,";
  }

  platform::FormPtr<Form> form;
  // Each test starts from these values, and the dialog writes accepted ones back into them. A test
  // that checks Cancel compares against the numbers given here.
  float offset = 0.125f, binding = 0.75f, additional = 0.125f, picture = 0.125f;
  std::int32_t edge = 1;
  bool Run_Margins() {
    return form->Margins_Dialog(offset, edge, binding, additional, picture);
  }
};

TEST_F(PageSettingsDialogs, MarginsOpenWithTheirValuesAndTakeDecimalInches) {
  Then([](Form& f) {
    EXPECT_EQ(f.Caption(), "Margins");
    EXPECT_TRUE(f.Margins_Frame->Visible());
    EXPECT_FALSE(f.Gamma_Series_Frame->Visible());
    EXPECT_EQ(f.Page_Feed_Offset_Text->Text(), "0.125");
    EXPECT_EQ(f.Binding_Margin_Text->Text(), "0.75");
    // The edge value is the index of the chosen option: 1 opens with option 1 set, and the click
    // on option 0 below brings back 0.
    EXPECT_TRUE(f.Page_Feed_Offset_From_Edge_Option[1]->Value());
    EXPECT_EQ(f.Binding_Margin_Text->BackColor(), 0x8000000Fu);
    // A minus sign and a missing leading zero are both accepted. The numbers are exact in binary,
    // so the results can be compared with plain equality.
    Margins(f, "0.25", "1", "-0.5", ".5");
    platform::test::click(*f.Page_Feed_Offset_From_Edge_Option[0]);
    platform::test::click(*f.OK_Command);
  });
  ASSERT_TRUE(Run_Margins());
  EXPECT_EQ(offset, 0.25f);
  EXPECT_EQ(binding, 1.0f);
  EXPECT_EQ(additional, -0.5f);
  EXPECT_EQ(picture, 0.5f);
  EXPECT_EQ(edge, 0);
  // The form unloads itself before the call returns, so the next call starts with a fresh window.
  EXPECT_FALSE(form->Loaded());
}

TEST_F(PageSettingsDialogs, AnInvalidMarginIsNamedAndAskedAgainEvenAfterCancel) {
  struct Case {
    std::array<const char*, 4> texts;
    const char* field;
  };
  // Covers a decimal comma, a second point, a trailing space, letters, and a lone sign or point.
  // The second case has two wrong fields, \"0.25.\" and \"x\", and only the first of them is
  // named.
  for (const Case& c : {Case{{"1,5", "1", "1", "1"}, "Page Feed Offset"},
                        Case{{"1", "0.25.", "x", "1"}, "Binding Margin"},
                        Case{{"1", "1", "0.5 ", "1"}, "Additional Margin"},
                        Case{{"1", "1", "1", "abc"}, "Picture Margin"},
                        Case{{"1", "-", "1", "1"}, "Binding Margin"},
                        Case{{"1", "1", ".", "1"}, "Additional Margin"}}) {
    SCOPED_TRACE(c.field);
    Then([&c](Form& f) {
      Margins(f, c.texts[0], c.texts[1], c.texts[2], c.texts[3]);
      // Cancel does not skip the check in this dialog: the message still appears and the window
      // comes back.
      platform::test::click(*f.Cancel_Command);
    });
    script().expect_msgbox(Message(c.field), platform::vbOK);
    Then([](Form& f) {
      EXPECT_TRUE(f.Margins_Frame->Visible()) << "the texts stay for correcting";
      Margins(f, "2", "2", "2", "2");
      // With valid texts Cancel is finally accepted. The call returns false and the 2s are
      // dropped, so the next case starts from 0.125 again.
      platform::test::click(*f.Cancel_Command);
    });
    EXPECT_FALSE(Run_Margins());
    EXPECT_EQ(offset, 0.125f) << "Cancel changes nothing";
  }
}

TEST_F(PageSettingsDialogs, GammaSeriesIsCheckedUnlessCancelled) {
  std::int32_t count = 3;
  float minimum = 0.5f, maximum = 2.0f;
  Then([](Form& f) {
    EXPECT_EQ(f.Caption(), "Gamma Series");
    EXPECT_EQ(f.Series_Count_Text->Text(), "3");
    EXPECT_EQ(f.Series_Maximum_Gamma_Text->Text(), "2");
    // The lowest accepted count is 1. The message comes after the window has closed, and the
    // window then opens again.
    f.Series_Count_Text->set_Text("0");
    platform::test::click(*f.OK_Command);
  });
  script().expect_msgbox("Gamma series count must be at least one.", platform::vbOK);
  Then([](Form& f) {
    // A fraction is no error for the count, so the only complaint left is that minimum 2 lies
    // above maximum 1.
    f.Series_Count_Text->set_Text("2.5");
    f.Series_Minimum_Gamma_Text->set_Text("2");
    f.Series_Maximum_Gamma_Text->set_Text("1");
    platform::test::click(*f.OK_Command);
  });
  script().expect_msgbox(
      "Gamma series maximum gamma must be greater than or equal to series minimum gamma.",
      platform::vbOK);
  Then([](Form& f) {
    EXPECT_EQ(f.Series_Count_Text->Text(), "2.5") << "the texts are kept";
    f.Series_Minimum_Gamma_Text->set_Text("0.25");
    f.Series_Maximum_Gamma_Text->set_Text("4.00");
    platform::test::click(*f.OK_Command);
  });
  ASSERT_TRUE(form->Gamma_Series_Dialog(count, minimum, maximum));
  // The text 2.5 comes back as the whole number 2.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(minimum, 0.25f);
  EXPECT_EQ(maximum, 4.0f);

  // No message box is queued here: in this dialog Cancel skips the check, even for a text that is
  // no number.
  Then([](Form& f) {
    f.Series_Count_Text->set_Text("nonsense");
    platform::test::click(*f.Cancel_Command);
  });
  EXPECT_FALSE(form->Gamma_Series_Dialog(count, minimum, maximum));
  EXPECT_EQ(count, 2);
}

TEST_F(PageSettingsDialogs, HeaderAndFooterPartsRoundTrip) {
  // Code 1 means a typed text, kept in the matching text array; the other known codes name a list
  // entry. Code 9 is unknown and shows how each side opens then.
  std::array<std::int32_t, 3> header = {1, 7, 9}, footer = {9, 0, 6};
  std::array<std::string, 3> header_text = {"Holiday", "", "stale"}, footer_text;
  Then([](Form& f) {
    EXPECT_EQ(f.Caption(), "Header / Footer");
    EXPECT_EQ(f.Header_Combo[0]->Text(), "Holiday");
    // A typed text belongs to no list row, hence index -1.
    EXPECT_EQ(f.Header_Combo[0]->ListIndex(), -1);
    EXPECT_EQ(f.Header_Combo[1]->Text(), "Page Of Pages");
    EXPECT_EQ(f.Header_Combo[2]->Text(), "") << "an unknown code opens blank";
    EXPECT_EQ(f.Footer_Combo[0]->Text(), "None") << "a footer opens at None";
    EXPECT_EQ(f.Footer_Combo[2]->Text(), "Page");
    EXPECT_EQ(f.Header_Combo[0]->ListCount(), 7);
    platform::test::click(*f.OK_Command);
  });
  ASSERT_TRUE(form->Header_Footer_Dialog(header, header_text, footer, footer_text));
  // The blank left by the unknown header code returns as typed text, code 1, and its stale text is
  // cleared. On the footer side the unknown code opened at None and returns as 0.
  EXPECT_EQ(header, (std::array<std::int32_t, 3>{1, 7, 1}));
  EXPECT_EQ(header_text, (std::array<std::string, 3>{"Holiday", "", ""}));
  EXPECT_EQ(footer, (std::array<std::int32_t, 3>{0, 0, 6}));

  Then([](Form& f) {
    // An emptied header box stays a typed text with nothing in it; it does not turn into None.
    f.Header_Combo[0]->set_Text("");
    // List row and code differ: row 6 comes back as code 7, because code 1, the typed text, has no
    // row of its own.
    f.Footer_Combo[1]->set_ListIndex(6);
    platform::test::click(*f.OK_Command);
  });
  ASSERT_TRUE(form->Header_Footer_Dialog(header, header_text, footer, footer_text));
  EXPECT_EQ(header[0], 1);
  EXPECT_EQ(header_text[0], "");
  EXPECT_EQ(footer[1], 7);

  Then([](Form& f) {
    f.Header_Combo[1]->set_Text("changed");
    platform::test::click(*f.Cancel_Command);
  });
  EXPECT_FALSE(form->Header_Footer_Dialog(header, header_text, footer, footer_text));
  EXPECT_EQ(header[1], 7);
}

TEST_F(PageSettingsDialogs, EnterAndEscCloseNothingAndTheSizeStays) {
  Then([](Form& f) {
    platform::test::key(*f.Binding_Margin_Text, platform::VK_RETURN);
    platform::test::key(*f.Binding_Margin_Text, platform::VK_ESCAPE);
    EXPECT_TRUE(f.Visible());
    const float width = f.Fixed_Width(), height = f.Fixed_Height();
    EXPECT_EQ(f.Height(), height);
    // Asks for a larger window; width and height must spring back to the fixed ones.
    f.Move(f.Left(), f.Top(), width + 600, height + 900);
    EXPECT_EQ(f.Width(), width);
    EXPECT_EQ(f.Height(), height);
    // The buttons sit right below the frame, the window ends right below them.
    EXPECT_EQ(f.Button_Frame->Top(), f.Margins_Frame->Height());
    // The frame is the height of the OK button plus 180 for the gaps above and below it.
    EXPECT_FLOAT_EQ(f.Button_Frame->Height(), 120 + 60 + f.OK_Command->Height());
    EXPECT_NEAR(f.ScaleHeight(), f.Button_Frame->Top() + f.Button_Frame->Height(), 15);
    platform::test::click(*f.Cancel_Command);
  });
  EXPECT_FALSE(Run_Margins());
}

TEST_F(PageSettingsDialogs, HelpShowsThePrintOptionsTopic) {
  // The help folder is shared by the whole program, so it is set before help starts and cleared at
  // the end, or later tests would inherit it.
  platform::set_help_folder(
      (std::filesystem::path(platform::test::source_path()) / "resources" / "help").string());
  Init_Help(nullptr);
  std::int32_t count = 3;
  float minimum = 0.5f, maximum = 2.0f;
  Then([](Form& f) {
    EXPECT_NE(f.Help_Command->Picture(), nullptr);
    platform::test::click(*f.Help_Command);
    EXPECT_EQ(std::filesystem::path(platform::help_page()).filename(), "1380.html");
    // Opening help must not close the dialog, which still waits for its own button.
    EXPECT_TRUE(f.Visible());
    platform::test::click(*f.Cancel_Command);
  });
  EXPECT_FALSE(form->Gamma_Series_Dialog(count, minimum, maximum));
  Close_Help();
  // Lets the closing of the help window finish before the folder is taken away.
  platform::test::process_events();
  platform::set_help_folder("");
}

}  // namespace
}  // namespace korvo
