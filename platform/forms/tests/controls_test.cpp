/*
 * Checks the form controls through the properties a program sets, the clicks a user makes and the
 * events that result. The fixture loads a borderless form of 400 by 300 pixels; tests add controls
 * to it, change them from code or through test::click and Qt signals, and compare events, values
 * and pixel positions. Measures are in twips, 15 to a pixel, unless a container has another scale.
 * Refused values come back as rt::RuntimeError. The last test builds its own environment, because
 * it ends a process on purpose.
 */
#include "platform/forms/controls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_error.h"

namespace platform {
namespace {

using test::FormsTest;

class ControlsHostForm : public Form {
 public:
  ControlsHostForm() : Form("Host_Form") {}
};

// Connects every event a control may raise to one log.
struct EventLog {
  std::string text;
  // Names are joined by single blanks, so a whole run of events compares with one string, and an
  // empty string means that nothing was raised.
  void add(const char* name) { text += text.empty() ? name : std::string(" ") + name; }
  // The handlers keep a pointer to this log, so the log has to live as long as the control can
  // raise events. The casts connect the events that just some kinds of control have.
  void watch(Control& c) {
    c.Click.connect([this] { add("Click"); });
    if (auto* t = dynamic_cast<TextBox*>(&c)) t->Change.connect([this] { add("Change"); });
    if (auto* b = dynamic_cast<ComboBox*>(&c)) {
      b->Change.connect([this] { add("Change"); });
      b->DropDown.connect([this] { add("DropDown"); });
    }
    if (auto* s = dynamic_cast<ScrollBar*>(&c)) {
      s->Change.connect([this] { add("Change"); });
      s->Scroll.connect([this] { add("Scroll"); });
    }
    if (auto* p = dynamic_cast<PictureBox*>(&c)) {
      p->Resize.connect([this] { add("Resize"); });
      p->Paint.connect([this] { add("Paint"); });
    }
  }
};

class ControlsTest : public FormsTest {
 protected:
  ControlsTest() {
    form.set_BorderStyle(vbBSNone);
    form.Load();
    form.Move(0, 0, 400 * 15, 300 * 15);
  }
  ControlsHostForm form;
};

TEST_F(ControlsTest, WritesFromCodeRaiseTheUsersEventExactlyWhereTheRuntimeDoes) {
  struct Case {
    const char* name;
    // Also does the setup, before any handler is connected; write is the step whose events are
    // counted.
    std::function<Control*(ControlsHostForm&)> make;
    std::function<void(Control&)> write;
    const char* events;
  };
  auto text_box = [](ControlsHostForm& f) { return f.add<TextBox>(f, "Text").get(); };
  auto combo = [](int style) {
    return [style](ControlsHostForm& f) {
      auto c = f.add<ComboBox>(f, "Combo");
      c->set_Style(style);
      c->AddItem("Bilinear");
      c->AddItem("Bicubic");
      c->set_ListIndex(0);
      return c.get();
    };
  };
  auto list = [](ControlsHostForm& f) {
    auto l = f.add<ListBox>(f, "List");
    l->AddItem("C:");
    l->AddItem("Pictures");
    return l.get();
  };
  auto check = [](ControlsHostForm& f) { return f.add<CheckBox>(f, "Check").get(); };
  auto option = [](ControlsHostForm& f) { return f.add<OptionButton>(f, "Option").get(); };
  auto bar = [](ControlsHostForm& f) {
    auto s = f.add<VScrollBar>(f, "Bar");
    s->set_Max(100);
    return s.get();
  };
  auto picture = [](ControlsHostForm& f) {
    auto p = f.add<PictureBox>(f, "Picture");
    p->Move(0, 0, 1500, 1500);
    return p.get();
  };
  auto button = [](ControlsHostForm& f) { return f.add<CommandButton>(f, "Command").get(); };
  auto label = [](ControlsHostForm& f) { return f.add<Label>(f, "Label").get(); };

  const Case cases[] = {
      {"text box: new text", text_box,
       [](Control& c) { static_cast<TextBox&>(c).set_Text("12"); }, "Change"},
      {"text box: the same text again", text_box,
       [](Control& c) {
         // Text behaves unlike the list, check box and scroll bar cases below: an equal value
         // raises Change all the same.
         static_cast<TextBox&>(c).set_Text("");
       },
       "Change"},
      {"text box: selected text replaced", text_box,
       [](Control& c) { static_cast<TextBox&>(c).set_SelText("x"); }, "Change"},
      {"text box: caret moved", text_box,
       [](Control& c) {
         auto& t = static_cast<TextBox&>(c);
         t.set_SelStart(0);
         t.set_SelLength(0);
         t.set_Locked(true);
       },
       ""},
      {"typing combo: text", combo(0),
       [](Control& c) { static_cast<ComboBox&>(c).set_Text("Bicubic"); }, "Change"},
      {"list combo: another item", combo(2),
       [](Control& c) { static_cast<ComboBox&>(c).set_ListIndex(1); }, "Click"},
      {"list combo: the same item", combo(2),
       [](Control& c) { static_cast<ComboBox&>(c).set_ListIndex(0); }, ""},
      {"list combo: no item", combo(2),
       [](Control& c) { static_cast<ComboBox&>(c).set_ListIndex(-1); }, "Click"},
      {"list combo: items added and cleared", combo(2),
       [](Control& c) {
         auto& b = static_cast<ComboBox&>(c);
         // Inserting before the chosen item and clearing the list both alter the selection, yet
         // neither raises Click, whereas writing ListIndex -1 in the case above does.
         b.AddItem("Nearest", 0);
         b.set_ItemData(0, 3);
         b.Clear();
       },
       ""},
      {"list combo: item chosen by its text", combo(2),
       [](Control& c) { static_cast<ComboBox&>(c).set_Text("Bicubic"); }, "Click"},
      {"list box: an item", list,
       [](Control& c) { static_cast<ListBox&>(c).set_ListIndex(1); }, "Click"},
      {"list box: the same item", list,
       [](Control& c) {
         auto& l = static_cast<ListBox&>(c);
         l.set_ListIndex(1);
         l.set_ListIndex(1);
       },
       "Click"},
      {"check box: checked", check,
       [](Control& c) { static_cast<CheckBox&>(c).set_Value(vbChecked); }, "Click"},
      {"check box: unchecked already", check,
       [](Control& c) { static_cast<CheckBox&>(c).set_Value(vbUnchecked); }, ""},
      {"option: chosen", option,
       [](Control& c) { static_cast<OptionButton&>(c).set_Value(true); }, "Click"},
      {"option: chosen twice", option,
       [](Control& c) {
         static_cast<OptionButton&>(c).set_Value(true);
         static_cast<OptionButton&>(c).set_Value(true);
       },
       "Click"},
      {"option: cleared", option,
       [](Control& c) {
         static_cast<OptionButton&>(c).set_Value(true);
         // Choosing raises Click and clearing is silent, so the two writes give one event.
         static_cast<OptionButton&>(c).set_Value(false);
       },
       "Click"},
      {"scroll bar: a new value", bar,
       [](Control& c) { static_cast<ScrollBar&>(c).set_Value(40); }, "Change"},
      {"scroll bar: the same value", bar,
       [](Control& c) { static_cast<ScrollBar&>(c).set_Value(0); }, ""},
      {"scroll bar: range moved past the value", bar,
       [](Control& c) {
         auto& s = static_cast<ScrollBar&>(c);
         // This write accounts for the single Change. Pulling Max down to 50, below the value of
         // 90, raises no second one.
         s.set_Value(90);
         s.set_Max(50);
         s.set_SmallChange(5);
         s.set_LargeChange(20);
       },
       "Change"},
      {"picture box: sized", picture,
       [](Control& c) { c.set_Width(3000); }, "Resize"},
      {"picture box: moved only", picture,
       [](Control& c) { c.Move(300, 300); }, ""},
      {"command button: Value", button,
       [](Control& c) { static_cast<CommandButton&>(c).set_Value(true); }, "Click"},
      {"label: caption and colours", label,
       [](Control& c) {
         auto& l = static_cast<Label&>(c);
         l.set_Caption("Page 1\r\nof 5");
         l.set_BackColor(RGB(1, 2, 3));
         l.set_Visible(false);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Control* control = c.make(form);
    // Connected after make, so the setup leaves no trace, and still alive when destroy_control
    // removes the control whose handlers point to it.
    EventLog log;
    log.watch(*control);
    c.write(*control);
    EXPECT_EQ(log.text, c.events);
    form.destroy_control(control);
  }
}

TEST_F(ControlsTest, OptionButtonsAreExclusiveWithinTheirContainerOnly) {
  auto frame = form.add<Frame>(form, "Average_Range_Frame");
  frame->Move(0, 0, 3000, 1500);
  std::vector<Ctl<OptionButton>> in_frame;
  for (int i = 0; i < 3; ++i) {
    in_frame.push_back(form.add<OptionButton>(*frame, "Average_Range_Option", i));
    in_frame.back()->Move(150, 200 + 300.0f * i, 2000, 250);
  }
  auto outside = form.add<OptionButton>(form, "RGB_Option");
  outside->Move(3500, 200, 2000, 250);
  outside->set_Value(true);

  std::string clicks;
  for (auto& o : in_frame) o->Click.connect([&, i = o->Index()] { clicks += std::to_string(i); });
  test::click(*in_frame[1]);
  test::click(*in_frame[2]);
  test::click(*in_frame[2]);  // the chosen option stays chosen, quietly
  EXPECT_EQ(clicks, "12");
  EXPECT_FALSE(in_frame[0]->Value());
  EXPECT_FALSE(in_frame[1]->Value());
  EXPECT_TRUE(in_frame[2]->Value());
  EXPECT_TRUE(outside->Value()) << "an option in another container is not touched";
  // A choice made from code must clear the others too, in the control's Value and in the Qt button
  // behind it.
  in_frame[0]->set_Value(true);
  EXPECT_FALSE(in_frame[2]->Value());
  EXPECT_FALSE(in_frame[2]->button()->isChecked());
}

TEST_F(ControlsTest, AUserClickOnACheckBoxTogglesItAndRaisesClick) {
  auto check = form.add<CheckBox>(form, "Proportional_Check");
  check->Move(0, 0, 2000, 300);
  int clicks = 0;
  check->Click.connect([&] { ++clicks; });
  test::click(*check);
  EXPECT_EQ(check->Value(), vbChecked);
  test::click(*check);
  EXPECT_EQ(check->Value(), vbUnchecked);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, APictureBoxBorderIsSunkenOutToItsLastPixels) {
  auto box = form.add<PictureBox>(form, "Preview_Picture");
  box->Move(0, 0, 40 * 15, 30 * 15);
  // RGB32 makes the pixels comparable with qRgb. The size is checked first, since pixel() outside
  // the image gives no usable value.
  const QImage shown = box->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(40, 30));
  const auto rgb = [](int index) {
    // COLORREF keeps red in its low byte and QRgb keeps blue there, so the channels are taken
    // apart and put together again.
    const COLORREF c = GetSysColor(index);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
  };
  // Shadow over dark shadow on the top and left, highlight over light on the bottom and right.
  EXPECT_EQ(shown.pixel(0, 0), rgb(COLOR_3DSHADOW));
  EXPECT_EQ(shown.pixel(1, 15), rgb(COLOR_3DDKSHADOW));
  EXPECT_EQ(shown.pixel(39, 29), rgb(COLOR_3DHIGHLIGHT));
  EXPECT_EQ(shown.pixel(39, 15), rgb(COLOR_3DHIGHLIGHT));
  EXPECT_EQ(shown.pixel(20, 28), rgb(COLOR_3DLIGHT));
}

TEST_F(ControlsTest, ChildrenOfAFrameArePlacedFromItsTopLeftInTwips) {
  auto frame = form.add<Frame>(form, "Crop_Frame");
  frame->Move(300, 450, 3000, 2000);
  auto text = form.add<TextBox>(*frame, "Crop_Left_Text");
  text->Move(120, 240, 900, 300);
  // 300 / 15 = 20 and 450 / 15 = 30; the height 2000 / 15 = 133.3 loses its fraction.
  EXPECT_EQ(frame->pixel_rect(), QRect(20, 30, 200, 133));
  EXPECT_EQ(text->pixel_rect(), QRect(8, 16, 60, 20));
  // 20 + 8 and 30 + 16: the frame's border adds no offset to its children.
  EXPECT_EQ(text->widget()->mapTo(form.surface(), QPoint(0, 0)), QPoint(28, 46));
  EXPECT_EQ(text->Left(), 120);
  EXPECT_EQ(text->Top(), 240);
}

TEST_F(ControlsTest, ControlsInAPixelScaledPictureBoxUsePixels) {
  auto box = form.add<PictureBox>(form, "Map_Picture");
  // Without a border the inside is as wide as the box, 3000 / 15 = 200 pixels, which ScaleWidth
  // reports below.
  box->set_BorderStyle(0);
  box->Move(0, 0, 3000, 3000);
  // Has to come before the shape is placed: from here on 10, 20, 5 and 6 are pixels, whereas in
  // twips they would all be less than two pixels.
  box->set_ScaleMode(vbPixels);
  auto shape = form.add<Shape>(*box, "Marker_Shape");
  shape->Move(10, 20, 5, 6);
  EXPECT_EQ(shape->pixel_rect(), QRect(10, 20, 5, 6));
  EXPECT_EQ(box->ScaleWidth(), 200);
}

TEST_F(ControlsTest, ScrollBarValuesOutsideTheRangeAreRefused) {
  auto bar = form.add<HScrollBar>(form, "Zoom_HScroll");
  bar->set_Min(10);
  bar->set_Max(-10);  // a range that runs backwards
  // -5 lies between the ends although Min is the larger, so the range check must order the two
  // before comparing.
  bar->set_Value(-5);
  EXPECT_EQ(bar->Value(), -5);
  struct Case {
    const char* name;
    std::function<void()> write;
  };
  // 32768 and -32769 are the first values past either end of a signed 16-bit number; 11 and -11
  // lie one step outside the range set above.
  const Case cases[] = {
      {"above the range", [&] { bar->set_Value(11); }},
      {"below the range", [&] { bar->set_Value(-11); }},
      {"Max beyond 16 bits", [&] { bar->set_Max(32768); }},
      {"Min beyond 16 bits", [&] { bar->set_Min(-32769); }},
      {"no small step", [&] { bar->set_SmallChange(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.write();
      ADD_FAILURE() << "accepted";
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(e.Number, 380);
    }
  }
}

TEST_F(ControlsTest, ComboItemsKeepTheirDataAndTheSelectionFollowsInsertions) {
  auto combo = form.add<ComboBox>(form, "Luminance_Blend_Combo");
  combo->set_Style(2);
  combo->AddItem("Normal");
  combo->set_ItemData(combo->NewIndex(), 10);
  combo->AddItem("Multiply");
  combo->set_ItemData(combo->NewIndex(), 20);
  EXPECT_EQ(combo->ListIndex(), -1) << "adding items selects nothing";
  combo->set_ListIndex(1);
  // Inserted at the top, it moves Multiply from index 1 to 2. The selection and the item data
  // belong to the item, not to its position, and move along.
  combo->AddItem("Screen", 0);
  EXPECT_EQ(combo->NewIndex(), 0);
  EXPECT_EQ(combo->ListIndex(), 2);
  EXPECT_EQ(combo->Text(), "Multiply");
  EXPECT_EQ(combo->ItemData(2), 20);
  EXPECT_EQ(combo->ListCount(), 3);
  EXPECT_THROW(combo->set_ListIndex(3), rt::RuntimeError);
  EXPECT_THROW(combo->set_Text("Overlay"), rt::RuntimeError);
}

TEST_F(ControlsTest, AUserChoiceInAComboRaisesClickOnlyWhenTheItemChanges) {
  auto combo = form.add<ComboBox>(form, "Interpolation_Method_Combo");
  combo->set_Style(2);
  combo->AddItem("Nearest");
  combo->AddItem("Bilinear");
  int clicks = 0;
  combo->Click.connect([&] { ++clicks; });
  // activated is the signal Qt sends when a user picks an item, also when it is the current one.
  // Emitting it does not move the combo box itself, so the control must take the index from the
  // signal and compare it with the one it holds.
  Q_EMIT combo->combo()->activated(1);
  Q_EMIT combo->combo()->activated(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(combo->ListIndex(), 1);
}

TEST_F(ControlsTest, ControlArraysPassTheIndexFirstAndLoadElementsAtRunTime) {
  ControlArray<TextBox> mix(&form, &form, "Mix_Red_Text");
  auto first = mix.add(0);
  first->Move(150, 150, 900, 300);
  std::vector<int> changed;
  // Connected once for the whole array, before element 3 exists; Load has to hook the new element
  // up to the same handler and pass its own index.
  mix.on(&TextBox::Change, std::function<void(int)>([&](int index) { changed.push_back(index); }));
  // Load takes position and size from the element already there, but the new one starts hidden.
  auto loaded = mix.Load(3);
  EXPECT_FALSE(loaded->Visible());
  EXPECT_EQ(loaded->pixel_rect(), first->pixel_rect());
  EXPECT_EQ(loaded->Index(), 3);
  mix(3)->set_Text("128");
  mix(0)->set_Text("64");
  EXPECT_EQ(changed, (std::vector<int>{3, 0}));
  EXPECT_EQ(mix.LBound(), 0);
  // The bounds are the lowest and highest index in use, not a count: elements 0 and 3 leave a gap.
  EXPECT_EQ(mix.UBound(), 3);
  mix.Unload(3);
  EXPECT_EQ(mix.Count(), 1);
  EXPECT_THROW(mix(3), rt::RuntimeError);
}

TEST_F(ControlsTest, SetFocusAnswersFalseWhereTheRuntimeWouldRaise) {
  auto text = form.add<TextBox>(form, "Hidden_Text");
  text->set_Visible(false);
  auto label = form.add<Label>(form, "Caption_Label");
  EXPECT_FALSE(text->SetFocus());
  EXPECT_FALSE(label->SetFocus());
}

TEST_F(ControlsTest, IntrospectionTellsKindsAndGeometry) {
  struct Case {
    const char* name;
    Control* control;
    ControlKind kind;
    bool geometry;
  };
  const Case cases[] = {
      {"check box", form.add<CheckBox>(form, "C").get(), ControlKind::CheckBox, true},
      {"option", form.add<OptionButton>(form, "O").get(), ControlKind::OptionButton, true},
      {"combo", form.add<ComboBox>(form, "B").get(), ControlKind::ComboBox, true},
      {"line", form.add<Line>(form, "L").get(), ControlKind::Line, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.control->kind(), c.kind);
    EXPECT_EQ(c.control->has_geometry(), c.geometry);
  }
}

TEST_F(ControlsTest, ALabelWithAutoSizeFitsAMultiLineCaption) {
  auto label = form.add<Label>(form, "Splash_Label");
  label->set_AutoSize(true);
  label->set_Caption("Korvo");
  // A copy, so the next caption cannot change it. Two equal lines need the same width and more
  // than one and a half times the height, which leaves room for differences in line spacing.
  const QRect one = label->pixel_rect();
  label->set_Caption("Korvo\r\nKorvo");
  EXPECT_EQ(label->pixel_rect().width(), one.width());
  EXPECT_GT(label->pixel_rect().height(), one.height() * 3 / 2);
}

class UnloadedUse : public Form {
 public:
  UnloadedUse() : Form("Print_Preview_Form") {}
  Ctl<TextBox> Page_Text;
  // The handle has no control until the form loads and this runs, and counts as unloaded again
  // once the form unloads.
  void create_controls() override { Page_Text = add<TextBox>(*this, "Page_Text"); }
};

TEST(ControlsDeathTest, TouchingAnUnloadedFormsControlStopsWithItsName) {
  // In this style the child process starts the program anew and runs this test from the top, so
  // the environment and the form are made inside the test. It has to be set before EXPECT_DEATH.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::Environment env;
  UnloadedUse form;
  form.Load();
  form.Page_Text->set_Text("1");
  form.Unload();
  EXPECT_FALSE(form.Page_Text.loaded());
  // The handle outlives its control. Using it must end the process with the form's name in the
  // error output, which is what the pattern is matched against.
  EXPECT_DEATH(form.Page_Text->set_Text("2"), "Print_Preview_Form");
}

}  // namespace
}  // namespace platform
