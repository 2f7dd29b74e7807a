/*
 * Checks the program-wide services of the forms layer against a real Qt application: command line
 * and paths, screen units, work posted to the UI thread, the message loop, events and the tab
 * order. Forms are built inside the tests and pumped by DoEvents or run, so queued work takes
 * effect only when one of these is called. Message boxes are answered by the fixture's script,
 * which has to be filled before the code that opens them runs. The focus tests show a form,
 * activate its window, focus a control and then send keys, in that order.
 */
#include "platform/forms/application.h"
#include "platform/forms/beep.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/event.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_error.h"
#include "platform/core/testing/build_tree.h"

namespace platform {
namespace {

using test::FormsTest;

class ApplicationTest : public FormsTest {};

// The counter belongs to the whole process and may already be above zero, so only the difference
// is compared.
TEST_F(ApplicationTest, EveryBeepIsCounted) {
  const int before = beep_count();
  Beep();
  Beep();
  EXPECT_EQ(beep_count(), before + 2);
}

// The list holds the arguments without the program name. They are joined by one space and not
// quoted, and an empty list gives an empty string.
TEST_F(ApplicationTest, CommandJoinsTheArgumentsAfterTheProgramName) {
  App::set_arguments({"/home/ann/shows/summer.kss"});
  EXPECT_EQ(App::Command(), "/home/ann/shows/summer.kss");
  App::set_arguments({"two", "words"});
  EXPECT_EQ(App::Command(), "two words");
  App::set_arguments({});
  EXPECT_EQ(App::Command(), "");
}

TEST_F(ApplicationTest, PathIsTheFolderOfTheRunningProgram) {
  EXPECT_EQ(App::Path(), platform::test::build_path() + "/platform");
  EXPECT_EQ(App::EXEName(), "platform_forms_application_test");
  EXPECT_EQ(App::Title(), "Korvo");
}

// A twip is 1/1440 inch, so at the environment's 96 dpi a pixel is 1440 / 96 = 15 twips.
TEST_F(ApplicationTest, TheScreenIsMeasuredInTwips) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(Screen::TwipsPerPixelX(), 15);
  EXPECT_EQ(Screen::TwipsPerPixelY(), 15);
  EXPECT_EQ(Screen::Width(), screen.width() * 15.0f);
  EXPECT_EQ(Screen::Height(), screen.height() * 15.0f);
  const RECT work = Screen::work_area();
  EXPECT_GT(work.right - work.left, 0);
}

TEST_F(ApplicationTest, WorkPostedFromAnotherThreadRunsOnTheUiThreadAtDoEvents) {
  std::thread::id ran_on;
  std::thread worker([&] { post_to_ui([&] { ran_on = std::this_thread::get_id(); }); });
  // Joining first guarantees that the work is already queued and that the reads of ran_on below
  // don't race with the worker. The default id then proves that posting alone ran nothing.
  worker.join();
  EXPECT_EQ(ran_on, std::thread::id());
  DoEvents();
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

// Load without Show is enough to be counted, and an unloaded form drops out even while its object
// lives.
TEST_F(ApplicationTest, DoEventsCountsTheLoadedForms) {
  Form a("A"), b("B");
  a.Load();
  b.Load();
  EXPECT_EQ(DoEvents(), 2);
  b.Unload();
  EXPECT_EQ(DoEvents(), 1);
}

TEST_F(ApplicationTest, RunReturnsAtOnceWithoutForms) {
  ASSERT_NE(Application::instance(), nullptr);
  EXPECT_EQ(Application::instance()->run(), 0);
}

TEST_F(ApplicationTest, RunEndsWhenTheLastFormUnloads) {
  Form main_window("Korvo_Form");
  main_window.Show();
  // The unload is queued before run starts because run blocks while a form is loaded; called
  // directly here, it would leave run no form to wait for.
  post_to_ui([&] { main_window.Unload(); });
  EXPECT_EQ(Application::instance()->run(), 0);
  EXPECT_FALSE(main_window.Loaded());
}

// The arguments are shared by reference, so the second handler sees the cancel set by the first.
// The third removes the second during the first raise, after it has run, so the second raise
// yields only first and third. Its repeated disconnect of an id already gone must do nothing.
TEST_F(ApplicationTest, HandlersRunInConnectionOrderAndSeeEachOthersAnswers) {
  Event<bool&, int> query_unload;
  std::string order;
  int second = 0;
  query_unload.connect([&](bool& cancel, int) {
    order += "first ";
    cancel = true;
  });
  second = query_unload.connect([&](bool& cancel, int mode) {
    order += "second(" + std::string(cancel ? "cancel" : "go") + "," + std::to_string(mode) + ") ";
  });
  query_unload.connect([&](bool&, int) {
    order += "third ";
    query_unload.disconnect(second);
  });
  bool cancel = false;
  query_unload.raise(cancel, 1);
  query_unload.raise(cancel, 2);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(order, "first second(cancel,1) third first third ");
}

// The nested raise starts while the outer one is still going through the handlers, so raising must
// tolerate re-entry: 1 raises 2, 2 raises 3, and 3 stops.
TEST_F(ApplicationTest, AHandlerMayRaiseItsOwnEventAgain) {
  Event<int> change;
  std::vector<int> seen;
  change.connect([&](int depth) {
    seen.push_back(depth);
    if (depth < 3) change.raise(depth + 1);
  });
  change.raise(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

// A runtime error ends only the handler that threw it: error 9 is shown in a message box, and the
// next handler still runs.
TEST_F(ApplicationTest, EachHandlerIsAnEventBoundary) {
  Event<> click;
  std::string order;
  click.connect([&] {
    order += "a ";
    throw rt::RuntimeError(9);
  });
  click.connect([&] { order += "b "; });
  script().expect_msgbox("Subscript out of range", vbOK);
  click.raise();
  EXPECT_EQ(order, "a b ");
}

// An exception that is no runtime error is not turned into a message box: the process exits with
// code 70 and the text on stderr. The threadsafe style runs the test afresh in a new process
// instead of continuing in a fork of one that may have threads.
TEST(ApplicationDeathTest, AnUnexpectedExceptionInAHandlerEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(event_boundary([] { throw std::logic_error("broken invariant"); }),
              testing::ExitedWithCode(70), "broken invariant");
}

class TabForm : public Form {
 public:
  TabForm() : Form("Explorer_Form") {}
  Ctl<TextBox> First_Text, Second_Text, Third_Text;
  void create_controls() override {
    // Made in another order than the tab order.
    Third_Text = add<TextBox>(*this, "Third_Text");
    First_Text = add<TextBox>(*this, "First_Text");
    Second_Text = add<TextBox>(*this, "Second_Text");
    First_Text->set_TabIndex(0);
    Second_Text->set_TabIndex(1);
    Third_Text->set_TabIndex(2);
  }
};

TEST_F(ApplicationTest, SendKeysTabMovesTheFocusInTabIndexOrder) {
  TabForm form;
  form.Show();
  // Qt gives keyboard focus only within the active window, and offscreen no window manager
  // activates one.
  QApplication::setActiveWindow(form.window_widget());
  ASSERT_TRUE(form.First_Text->SetFocus());
  SendKeys("{TAB}");
  EXPECT_EQ(form.ActiveControl(), form.Second_Text.get());
  SendKeys("{TAB}");
  EXPECT_EQ(form.ActiveControl(), form.Third_Text.get());
}

// TabIndex and TabStop changes reach the form's tab order wherever the control sits: a
// frame hands them on to its form.
class FramedTabForm : public Form {
 public:
  FramedTabForm() : Form("Options_Form") {}
  Ctl<TextBox> Loose_Text, Framed_Text;
  Ctl<Frame> Options_Frame;
  void create_controls() override {
    Loose_Text = add<TextBox>(*this, "Loose_Text");
    Options_Frame = add<Frame>(*this, "Options_Frame");
    Framed_Text = add<TextBox>(*Options_Frame, "Framed_Text");
  }
};

TEST_F(ApplicationTest, ClearingTabStopTakesAControlOutOfTheTabOrderInsideAFrameToo) {
  FramedTabForm form;
  form.Show();
  for (TextBox* box : {form.Loose_Text.get(), form.Framed_Text.get()}) {
    // The policy is a set of bits, so the first check masks out the tab bit. The second compares
    // the whole value: without TabStop the box must still take focus by a click.
    EXPECT_EQ(box->widget()->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << box->Name();
    box->set_TabStop(false);
    EXPECT_EQ(box->widget()->focusPolicy(), Qt::ClickFocus) << box->Name();
  }
}

// The middle box sits in the frame while its neighbours sit on the form, so tabbing has to enter
// the frame and leave it again.
class FramedOrderForm : public Form {
 public:
  FramedOrderForm() : Form("Order_Form") {}
  Ctl<TextBox> First_Text, Framed_Text, Last_Text;
  Ctl<Frame> Options_Frame;
  void create_controls() override {
    First_Text = add<TextBox>(*this, "First_Text");
    Options_Frame = add<Frame>(*this, "Options_Frame");
    Framed_Text = add<TextBox>(*Options_Frame, "Framed_Text");
    Last_Text = add<TextBox>(*this, "Last_Text");
    First_Text->set_TabIndex(0);
    Framed_Text->set_TabIndex(1);
    Last_Text->set_TabIndex(2);
  }
};

TEST_F(ApplicationTest, TheActiveControlIsTheOneWithTheFocusNotTheFrameAroundIt) {
  FramedOrderForm form;
  form.Show();
  QApplication::setActiveWindow(form.window_widget());
  ASSERT_TRUE(form.First_Text->SetFocus());
  // From First_Text, three tabs reach the framed box, then the last one, then wrap round to the
  // start.
  const std::vector<Control*> expected = {form.Framed_Text.get(), form.Last_Text.get(),
                                          form.First_Text.get()};
  for (Control* next : expected) {
    SendKeys("{TAB}");
    EXPECT_EQ(form.ActiveControl(), next) << next->Name();
  }
}

}  // namespace
}  // namespace platform
