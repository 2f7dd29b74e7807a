#include "platform/forms/user_control.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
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
  void UserControl_ReadProperties(PropertyBag& bag) override {
    log += "ReadProperties ";
    Min = rt::CLng(bag.ReadProperty("Min", rt::Long{0}));
    Max = rt::CLng(bag.ReadProperty("Max", rt::Long{100}));
    Value = rt::CLng(bag.ReadProperty("Value", rt::Long{0}));
    Legend = rt::CStr(bag.ReadProperty("LegendText", std::string("Contrast")));
    Back = static_cast<OLE_COLOR>(rt::CDbl(bag.ReadProperty("BackColor", 2147483663.0)));
  }
  void UserControl_WriteProperties(PropertyBag& bag) override {
    bag.WriteProperty("Min", rt::Long{Min}, rt::Long{0});
    bag.WriteProperty("Max", rt::Long{Max}, rt::Long{100});
    bag.WriteProperty("Value", rt::Long{Value}, rt::Long{0});
    bag.WriteProperty("LegendText", Legend, std::string("Contrast"));
  }
  void UserControl_Resize() override {
    ++resizes;
    log += "Resize ";
    if (on_resize) on_resize();
  }
  std::string* terminate_log = nullptr;
  void UserControl_Terminate() override {
    if (terminate_log) *terminate_log += "Terminate";
  }
};

class HostForm : public Form {
 public:
  HostForm() : Form("Adjust_Form") {}
};

class UserControlTest : public FormsTest {
 protected:
  UserControlTest() { form.Load(); }
  HostForm form;
};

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
    bag.ReadProperty("Max", rt::Long{100});
    ADD_FAILURE() << "converted";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.Number, 13);
  }
  // Inside ReadProperties the error reaches the user in a box, and the control still starts.
  script().expect_msgbox("Type mismatch", vbOK);
  auto slider = add_user_control<SampleSlider>(form, form, "Bad_Slider", bag);
  EXPECT_NE(slider->log.find("Resize"), std::string::npos);
}

TEST_F(UserControlTest, SizingFromCodeRaisesResizeAtOnceAndMayBeRepeated) {
  auto slider = add_user_control<SampleSlider>(form, form, "Zoom_Slider", PropertyBag{});
  slider->on_resize = [&] {
    // A control with a fixed height puts it back.
    if (slider->Height() != 450) slider->set_Height(450);
  };
  slider->resizes = 0;
  slider->Move(0, 0, 3000, 900);
  EXPECT_EQ(slider->Height(), 450);
  EXPECT_EQ(slider->resizes, 2);
  slider->Move(300, 300);
  EXPECT_EQ(slider->resizes, 2) << "moving alone is no resize";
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
  EXPECT_EQ(terminated, "Terminate");
  EXPECT_FALSE(slider.loaded());
}

}  // namespace
}  // namespace platform
