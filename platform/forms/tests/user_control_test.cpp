/*
 * Drives a UserControl through its life on a host form: start-up, reading and writing a
 * PropertyBag, sizing, showing, key input and termination. SampleSlider records its events in a
 * log and counters, and the tests compare these with the expected order and number.
 * add_user_control runs the whole start-up before it returns, so whatever start-up depends on,
 * such as the bag, the host's colour or an expected message box, must be set up before that call.
 * PropertyBag is also tested alone, for conversion errors and for fonts.
 */
#include "platform/forms/user_control.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"

namespace platform {
namespace {

using test::FormsTest;

// A slider-like control with a few persisted properties and a constituent label.
class SampleSlider : public UserControl {
 public:
  using UserControl::UserControl;
  std::string log;
  std::int32_t Min = 0, Max = 0, Value = 0;
  std::string Legend;
  OLE_COLOR Back = 0;
  Ctl<Label> Legend_Label;
  int resizes = 0;
  std::function<void()> on_resize;

  void UserControl_Initialize() override { log += "Initialize "; }
  // Runs after Initialize and before the properties are set, as the expected logs show, so
  // Legend_Label already exists when InitProperties or ReadProperties runs.
  void create_controls() override {
    Legend_Label = add<Label>(*this, "Legend_Label");
    log += "controls ";
  }
  void UserControl_InitProperties() override {
    log += "InitProperties ";
    Min = 0;
    Max = 100;
    Legend = "Contrast";
  }
  // Each default serves twice: it is the result for a missing name, and its type is the one a
  // stored value is converted to. A conversion error leaves the function at that line, so the
  // fields after it keep their earlier values.
  void UserControl_ReadProperties(PropertyBag& bag) override {
    log += "ReadProperties ";
    Min = rt::CLng(bag.ReadProperty("Min", rt::Long{0}));
    Max = rt::CLng(bag.ReadProperty("Max", rt::Long{100}));
    Value = rt::CLng(bag.ReadProperty("Value", rt::Long{0}));
    Legend = rt::CStr(bag.ReadProperty("LegendText", std::string("Contrast")));
    // 2147483663 is 0x8000000F, above the largest signed 32-bit number, so it is passed as a
    // double and cast to the unsigned colour afterwards.
    Back = static_cast<OLE_COLOR>(rt::CDbl(bag.ReadProperty("BackColor", 2147483663.0)));
  }
  // The defaults must match those in ReadProperties. A value equal to its default is not stored,
  // so a differing default there would bring back another value on the next read.
  void UserControl_WriteProperties(PropertyBag& bag) override {
    bag.WriteProperty("Min", rt::Long{Min}, rt::Long{0});
    bag.WriteProperty("Max", rt::Long{Max}, rt::Long{100});
    bag.WriteProperty("Value", rt::Long{Value}, rt::Long{0});
    bag.WriteProperty("LegendText", Legend, std::string("Contrast"));
  }
  void UserControl_Resize() override {
    ++resizes;
    log += "Resize ";
    // The first Resize comes during start-up, before a test can install its callback, hence the
    // check for an empty function.
    if (on_resize) on_resize();
  }
  // Show is counted apart from the log, so the exact log comparisons do not depend on visibility.
  int shows = 0;
  void UserControl_Show() override { ++shows; }
  std::vector<int> keys;
  void UserControl_KeyDown(int& KeyCode, int) override { keys.push_back(KeyCode); }
  // Points to a string owned by the test, which can still be read once the control is gone. It
  // must outlive the control's termination.
  std::string* terminate_log = nullptr;
  void UserControl_Terminate() override {
    if (terminate_log) *terminate_log += "Terminate";
  }
};

class AdjustHostForm : public Form {
 public:
  AdjustHostForm() : Form("Adjust_Form") {}
};

class UserControlTest : public FormsTest {
 protected:
  // The form is loaded but not shown, so a control added first in a test starts on a hidden form.
  UserControlTest() { form.Load(); }
  AdjustHostForm form;
};

// The bag's content picks the path: with no entries InitProperties runs, with a single one
// ReadProperties does. Resize follows in both cases.
TEST_F(UserControlTest, AnEmptyBagRunsInitPropertiesAndAFullOneReadProperties) {
  auto fresh = add_user_control<SampleSlider>(form, form, "Fresh_Slider", PropertyBag{});
  EXPECT_EQ(fresh->log, "Initialize controls InitProperties Resize ");
  auto placed = add_user_control<SampleSlider>(form, form, "Gamma_Slider",
                                               PropertyBag{{"Max", rt::Long{300}}});
  EXPECT_EQ(placed->log, "Initialize controls ReadProperties Resize ");
}

TEST_F(UserControlTest, ReadingTakesDefaultsAndMatchesNamesCaseBlind) {
  auto slider = add_user_control<SampleSlider>(
      form, form, "Gamma_Slider",
      PropertyBag{{"MAX", std::string("300")}, {"legendtext", std::string("Gamma")}});
  EXPECT_EQ(slider->Min, 0);
  EXPECT_EQ(slider->Max, 300) << "a text that reads as a number converts";
  EXPECT_EQ(slider->Legend, "Gamma");
  EXPECT_EQ(slider->Back, 0x8000000Fu);
}

TEST_F(UserControlTest, WritingBackStoresOnlyValuesThatDifferFromTheirDefaults) {
  auto slider = add_user_control<SampleSlider>(form, form, "Gamma_Slider",
                                               PropertyBag{{"Max", rt::Long{300}},
                                                           {"Value", rt::Long{0}}});
  slider->Value = 150;
  slider->PropertyChanged("Value");
  EXPECT_EQ(slider->changed_properties(), (std::vector<std::string>{"Value"}));
  // Max was never reported through PropertyChanged, yet it is saved, so saving is not limited to
  // the changed names. Max 300 and Value 150 differ from 100 and 0; Min and LegendText equal their
  // defaults and are left out.
  const PropertyBag saved = slider->save_properties();
  ASSERT_EQ(saved.values().size(), 2u);
  EXPECT_EQ(rt::CLng(saved.ReadProperty("Max")), 300);
  EXPECT_EQ(rt::CLng(saved.ReadProperty("Value")), 150);
  EXPECT_FALSE(saved.contains("Min"));
  EXPECT_FALSE(saved.contains("LegendText"));
}

TEST_F(UserControlTest, AValueThatWillNotConvertIsATypeMismatch) {
  PropertyBag bag{{"Max", std::string("many")}};
  try {
    // The Long default asks for a number, which the text "many" cannot give, so the read throws
    // instead of falling back to 100.
    bag.ReadProperty("Max", rt::Long{100});
    ADD_FAILURE() << "converted";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.Number, 13);
  }
  // Inside ReadProperties the error reaches the user in a box, and the control still starts.
  script().expect_msgbox("Type mismatch", vbOK);
  auto slider = add_user_control<SampleSlider>(form, form, "Bad_Slider", bag);
  // Resize comes after ReadProperties, so finding it in the log proves that start-up went on past
  // the error.
  EXPECT_NE(slider->log.find("Resize"), std::string::npos);
}

TEST_F(UserControlTest, SizingFromCodeRaisesResizeAtOnceAndMayBeRepeated) {
  auto slider = add_user_control<SampleSlider>(form, form, "Zoom_Slider", PropertyBag{});
  slider->on_resize = [&] {
    // A control with a fixed height puts it back.
    if (slider->Height() != 450) slider->set_Height(450);
  };
  // Start-up has already raised a Resize, so the count is cleared to cover only the moves below.
  slider->resizes = 0;
  slider->Move(0, 0, 3000, 900);
  EXPECT_EQ(slider->Height(), 450);
  // The first Resize sees height 900 and sets 450, which raises a second one inside it. That one
  // finds 450 and sets nothing, which ends the recursion.
  EXPECT_EQ(slider->resizes, 2);
  slider->Move(300, 300);
  EXPECT_EQ(slider->resizes, 2) << "moving alone is no resize";
  // 450 twips at 15 to the pixel are 30 pixels.
  EXPECT_EQ(slider->client_height(), 30);
}

TEST_F(UserControlTest, TheExtenderAndAmbientSeeTheHost) {
  form.set_BackColor(RGB(10, 20, 30));
  auto slider = add_user_control<SampleSlider>(form, form, "Zoom_Slider", PropertyBag{}, 2);
  EXPECT_EQ(slider->Name(), "Zoom_Slider");
  EXPECT_EQ(slider->Index(), 2);
  EXPECT_TRUE(slider->Ambient().UserMode);
  EXPECT_EQ(slider->Ambient().BackColor, RGB(10, 20, 30));
  slider->set_ToolTipText("Zoom");
  EXPECT_EQ(slider->widget()->toolTip(), "Zoom");
  // The mode is static and so shared by all controls; it is set back right after the slider is
  // made, or later tests would start in design mode. The check below reads false after that reset,
  // so a control keeps the mode it was started in.
  UserControl::set_host_user_mode(false);
  auto designed = add_user_control<SampleSlider>(form, form, "Design_Slider", PropertyBag{});
  UserControl::set_host_user_mode(true);
  EXPECT_FALSE(designed->Ambient().UserMode);
}

TEST_F(UserControlTest, UnloadingTheHostTerminatesTheControl) {
  auto slider = add_user_control<SampleSlider>(form, form, "Zoom_Slider", PropertyBag{});
  std::string terminated;
  slider->terminate_log = &terminated;
  slider->Legend_Label->set_Caption("1.0");
  form.Unload();
  // Terminate appends to the string, so a second call would show up as a longer text.
  EXPECT_EQ(terminated, "Terminate");
  EXPECT_FALSE(slider.loaded());
}

TEST_F(UserControlTest, ShowIsRaisedEachTimeTheControlBecomesVisibleOnAShownForm) {
  auto slider = add_user_control<SampleSlider>(form, form, "Zoom_Slider", PropertyBag{});
  auto frame = form.add<Frame>(form, "Tool_Frame");
  auto inner = add_user_control<SampleSlider>(form, *frame, "Inner_Slider", PropertyBag{});
  struct Step {
    std::string name;
    std::function<void()> act;
    int shows, inner_shows;
  };
  // The counts are running totals and each step starts from the state the last one left, so the
  // order matters. Toggling the slider on the hidden form leaves its total at 2; showing the form
  // then raises Show once for each control, giving 3 and 3.
  const std::vector<Step> steps = {
      {"placed on a hidden form", [] {}, 0, 0},
      {"the form shown", [&] { form.Show(); }, 1, 1},
      {"shown again while shown", [&] { form.Show(); }, 1, 1},
      {"the control hidden", [&] { slider->set_Visible(false); }, 1, 1},
      {"and made visible", [&] { slider->set_Visible(true); }, 2, 1},
      {"the frame hidden and shown", [&] {
         frame->set_Visible(false);
         frame->set_Visible(true);
       }, 2, 2},
      {"the form hidden", [&] { form.Hide(); }, 2, 2},
      {"the control made visible while the form is hidden", [&] {
         slider->set_Visible(false);
         slider->set_Visible(true);
       }, 2, 2},
      {"the form shown again", [&] { form.set_Visible(true); }, 3, 3},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(slider->shows, step.shows) << step.name;
    EXPECT_EQ(inner->shows, step.inner_shows) << step.name;
  }
  auto late = add_user_control<SampleSlider>(form, form, "Late_Slider", PropertyBag{});
  EXPECT_EQ(late->shows, 1) << "a control started on a shown form is shown at once";
  EXPECT_NE(late->log.find("Resize"), std::string::npos);
}

TEST_F(UserControlTest, EveryKeyReachesTheControlThoughQtBuildsEachEventInTheSamePlace) {
  auto slider = add_user_control<SampleSlider>(form, form, "Zoom_Slider", PropertyBag{});
  // As the window system delivers them: one event object after another at one address, told
  // apart by their time stamps.
  const std::vector<std::pair<QEvent::Type, int>> keys = {
      {QEvent::KeyPress, Qt::Key_End},   {QEvent::KeyRelease, Qt::Key_End},
      {QEvent::KeyPress, Qt::Key_Left},  {QEvent::KeyRelease, Qt::Key_Left},
      {QEvent::KeyPress, Qt::Key_Left},  {QEvent::KeyRelease, Qt::Key_Left},
      {QEvent::KeyPress, Qt::Key_Home}};
  quint64 stamp = 1000;
  for (const auto& [type, key] : keys) {
    QKeyEvent event(type, key, Qt::NoModifier);
    event.setTimestamp(stamp += 12);
    QCoreApplication::sendEvent(slider->surface(), &event);
  }
  // Four presses give four codes: End 35, Left 37 twice, Home 36. The releases add nothing, and
  // the second Left must not be dropped as a repeat of the first.
  EXPECT_EQ(slider->keys, (std::vector<int>{35, 37, 37, 36}));
}

TEST_F(UserControlTest, AFontIsKeptWholeInTheBag) {
  StdFont legend;
  legend.Name = "Arial";
  legend.Size = 9.75f;
  legend.Bold = true;
  legend.Italic = true;
  legend.Underline = true;
  legend.Strikethrough = true;
  PropertyBag bag;
  bag.WriteProperty("LegendFont", legend);
  EXPECT_FALSE(bag.empty());
  EXPECT_TRUE(bag.contains("legendfont"));
  EXPECT_EQ(bag.ReadProperty("LEGENDFONT", StdFont{}), legend) << "read back whole, case-blind";
  EXPECT_EQ(bag.ReadProperty("TitleFont", StdFont{}), StdFont{}) << "missing: the default";
  // Unlike a value, a font is written without a default to compare with. The count stays at 1
  // because the write replaces the entry of that name.
  bag.WriteProperty("LegendFont", StdFont{});
  EXPECT_EQ(bag.fonts().size(), 1u) << "always written, even as the default font";

  bag.WriteProperty("Max", rt::Long{10}, rt::Long{1});
  EXPECT_THROW(bag.ReadProperty("Max", StdFont{}), rt::RuntimeError) << "a value is no font";
  EXPECT_THROW(bag.ReadProperty("legendFont", rt::Long{0}), rt::RuntimeError)
      << "a font is no value";
  // Values and fonts share one set of names, so a name holds either a value or a font, never both.
  bag.WriteProperty("LegendFont", std::string("Arial"), std::string());
  EXPECT_TRUE(bag.fonts().empty()) << "a value written under the name replaces the font";
  EXPECT_EQ(rt::CStr(bag.ReadProperty("LegendFont")), "Arial");
}

}  // namespace
}  // namespace platform
