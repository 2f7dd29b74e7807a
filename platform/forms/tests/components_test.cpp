/*
 * Checks how a component library is registered, found and used. Registration writes the class id,
 * the ProgIDs and the library path under Software\Classes in the current user's registry;
 * CreateObject follows those keys to the library, and its control then passes window events on to
 * the sinks a host has connected. The fixture shows a host form and registers the sample library
 * before each of its tests, so a test may unregister it and the next still finds it. The last test
 * runs a list of sinks alone, without window or registry.
 */
#include "platform/forms/components.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/forms/form.h"
#include "platform/forms/raw_window.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/test_support.h"
#include "platform/forms/testing/sample_control/sample_control.h"
#include "platform/core/testing/build_tree.h"

namespace platform {
namespace {

using test::FormsTest;

class ComponentsHostForm : public Form {
 public:
  ComponentsHostForm() : Form("Host_Form") {}
};

// A host's sink that writes what it is told into a shared log, under its own name.
class LoggingSink : public sample::ISampleEvents {
 public:
  // The log is held by reference and shared between sinks, so it must outlive them, and the order
  // of its lines is the order in which the sinks were called.
  LoggingSink(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void MouseButtonUp(int button, int x, int y) override {
    log_.push_back(name_ + " up " + std::to_string(button) + " " + std::to_string(x) + "," +
                   std::to_string(y));
  }
  void KeyPressed(int vk, int scan, bool extended) override {
    log_.push_back(name_ + " key " + std::to_string(vk) + " " + std::to_string(scan) +
                   (extended ? " ext" : ""));
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

// held names the buttons down after the event, so a release passes NoButton here. sendEvent
// delivers before it returns, which lets the log be read right away. The position is in the
// widget's coordinates and may lie outside it.
void send_mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
                Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// The event carries no native scan code, so a scan number reported by the control has to be worked
// out from the Qt key.
void send_key(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent e(type, key, mods);
  QCoreApplication::sendEvent(w, &e);
}

class ComponentsTest : public FormsTest {
 protected:
  ComponentsTest() {
    host.Show();
    register_component_library(platform::test::build_path(KORVO_SAMPLE_CONTROL));
  }
  ComponentsHostForm host;
};

TEST_F(ComponentsTest, RegistrationWritesTheClassAndItsProgIds) {
  const std::string cls = std::string("Software\\Classes\\CLSID\\") + sample::kSampleClsid;
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, cls + "\\InprocServer32", ""), platform::test::build_path(KORVO_SAMPLE_CONTROL));
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, cls + "\\InprocServer32", "ThreadingModel"),
            "Apartment");
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, cls + "\\ProgID", ""), sample::kSampleProgId);
  EXPECT_EQ(CLSIDFromProgID(sample::kSampleProgId), sample::kSampleClsid);
  EXPECT_EQ(CLSIDFromProgID(sample::kSampleVersionIndependent), sample::kSampleClsid);
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER,
                          std::string("Software\\Classes\\") + sample::kSampleVersionIndependent +
                              "\\CurVer",
                          ""),
            sample::kSampleProgId);
  EXPECT_EQ(CLSIDFromProgID("KorvoSample.Missing"), std::nullopt);
  // Class ids compare case-blind, as the settings store's keys do.
  std::string lower = sample::kSampleClsid;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(registered_library(lower), platform::test::build_path(KORVO_SAMPLE_CONTROL));
}

TEST_F(ComponentsTest, UnregistrationRemovesEveryKeyAndCreationThenNamesTheClass) {
  const std::string classes = "Software\\Classes\\";
  const std::string cls = classes + "CLSID\\" + sample::kSampleClsid;
  // A key of another class under Software\Classes stays.
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, classes + "Other.Class\\CLSID"), 0);
  unregister_component_library(platform::test::build_path(KORVO_SAMPLE_CONTROL));
  for (const std::string& key :
       {cls, cls + "\\InprocServer32", cls + "\\Control", cls + "\\Programmable", cls + "\\ProgID",
        cls + "\\VersionIndependentProgID", classes + sample::kSampleProgId,
        classes + sample::kSampleProgId + "\\CLSID", classes + sample::kSampleVersionIndependent,
        classes + sample::kSampleVersionIndependent + "\\CurVer"}) {
    EXPECT_FALSE(reg_key_exists(HKEY_CURRENT_USER, key)) << key;
  }
  EXPECT_TRUE(reg_key_exists(HKEY_CURRENT_USER, classes + "Other.Class\\CLSID"));
  EXPECT_EQ(CLSIDFromProgID(sample::kSampleProgId), std::nullopt);
  try {
    CreateObject(sample::kSampleClsid, host.hWnd());
    ADD_FAILURE() << "no error";
  } catch (const ComponentError& e) {
    EXPECT_NE(std::string(e.what()).find(std::string(sample::kSampleClsid) + " is not registered"),
              std::string::npos)
        << e.what();
  }
  // Twice is no fault: nothing is left to remove.
  EXPECT_NO_THROW(unregister_component_library(platform::test::build_path(KORVO_SAMPLE_CONTROL)));
}

TEST_F(ComponentsTest, RemovingARegistrationFailsWhileAKeyOfItsOwnStaysBeneath) {
  const ClassRegistration reg{sample::kSampleClsid, sample::kSampleProgId, sample::kSampleVersionIndependent,
                              "Korvo Sample Control", platform::test::build_path(KORVO_SAMPLE_CONTROL)};
  const std::string cls = std::string("Software\\Classes\\CLSID\\") + sample::kSampleClsid;
  // The removal leaves this extra subkey alone, and the class key above it stays as well, while
  // the ProgIDs go. Once the subkey is deleted, a second run finishes the work and is not troubled
  // by the keys already gone.
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, cls + "\\Insertable"), 0);
  EXPECT_EQ(remove_class_registration(registry_api(), reg), SELFREG_E_CLASS);
  EXPECT_TRUE(reg_key_exists(HKEY_CURRENT_USER, cls + "\\Insertable"));
  EXPECT_EQ(CLSIDFromProgID(sample::kSampleProgId), std::nullopt) << "the rest went";
  ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, cls + "\\Insertable"), 0);
  EXPECT_EQ(remove_class_registration(registry_api(), reg), S_OK);
  EXPECT_FALSE(reg_key_exists(HKEY_CURRENT_USER, cls));
}

TEST_F(ComponentsTest, ControlMadeByClassIdGetsMouseAndKeyMessagesAndTellsSinksInConnectionOrder) {
  auto object = CreateObject(sample::kSampleClsid, host.hWnd());
  ASSERT_NE(object, nullptr);
  auto control = query<sample::ISampleControl>(object);
  ASSERT_NE(control, nullptr);
  QWidget* window = widget_from_hwnd(object->hWnd());
  ASSERT_NE(window, nullptr);

  std::vector<std::string> log;
  LoggingSink a("a", log), b("b", log), c("c", log);
  // Sinks are told in the order they were connected. Removing b and connecting it again moves it
  // behind c, so the calls run a, c, b. A cookie works once: the second Unadvise with cb is
  // refused.
  const auto ca = control->Advise(&a);
  const auto cb = control->Advise(&b);
  control->Advise(&c);
  EXPECT_NE(ca, cb);
  EXPECT_TRUE(control->Unadvise(cb));
  EXPECT_FALSE(control->Unadvise(cb));
  control->Advise(&b);  // now last

  send_mouse(window, QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton);
  send_mouse(window, QEvent::MouseButtonRelease, {10, 20}, Qt::LeftButton, Qt::NoButton);
  send_mouse(window, QEvent::MouseButtonPress, {5, 6}, Qt::RightButton, Qt::RightButton);
  // A held button keeps the mouse: the release lies left of and above the window.
  send_mouse(window, QEvent::MouseButtonRelease, {-3, -40}, Qt::RightButton, Qt::NoButton);
  send_key(window, QEvent::KeyPress, Qt::Key_Home);

  // Presses reach no sink; the releases and the key do. The button numbers are 1 for left and 3
  // for right, and Home arrives as key 36 (0x24) with scan code 71 (0x47) and the extended mark.
  EXPECT_EQ(log, (std::vector<std::string>{"a up 1 10,20", "c up 1 10,20", "b up 1 10,20",
                                           "a up 3 -3,-40", "c up 3 -3,-40", "b up 3 -3,-40",
                                           "a key 36 71 ext", "c key 36 71 ext",
                                           "b key 36 71 ext"}));
  const auto& m = control->messages();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.front().rfind("WM_CREATE 0 ", 0), 0u);
  // The last number packs two 16-bit halves in hex, height or y high and width or x low: 0x50 is
  // 80 and 0x78 is 120. Likewise 14000a is y 20, x 10, and ffd8fffd is y -40, x -3, so a negative
  // x must be cut to 16 bits before joining or it would spill into y.
  EXPECT_NE(std::find(m.begin(), m.end(), "WM_SIZE 0 500078"), m.end());  // 120 x 80
  EXPECT_NE(std::find(m.begin(), m.end(), "WM_LBUTTONDOWN 1 14000a"), m.end());
  EXPECT_NE(std::find(m.begin(), m.end(), "WM_RBUTTONUP 0 ffd8fffd"), m.end());
  // Read from the low end, 1470001 is a repeat count of 1, scan code 0x47 in bits 16 to 23 and the
  // extended flag in bit 24.
  EXPECT_NE(std::find(m.begin(), m.end(), "WM_KEYDOWN 24 1470001"), m.end());
}

TEST_F(ComponentsTest, FailuresNameWhatIsMissing) {
  const std::string classes = "Software\\Classes\\CLSID\\";
  auto register_class = [&](const std::string& id, const std::string& path) {
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, classes + id + "\\InprocServer32"), 0);
    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, classes + id + "\\InprocServer32", "", path), 0);
  };
  // The keys are written by hand, past register_component_library and its check of the path. The
  // three classes fail one stage after another: the library is missing, lacks the entry point, or
  // does not make the class asked for.
  register_class("{00000000-0000-0000-0000-00000000000A}", "/nonexistent/libmissing.so");
  register_class("{00000000-0000-0000-0000-00000000000B}", platform::test::build_path(KORVO_PLATFORM_LIBRARY));
  register_class(sample::kBrokenClsid, platform::test::build_path(KORVO_SAMPLE_CONTROL));

  struct Case {
    const char* name;
    std::string clsid;
    std::string expected;
  };
  const Case cases[] = {
      {"unregistered class", "{00000000-0000-0000-0000-000000000009}",
       "{00000000-0000-0000-0000-000000000009} is not registered"},
      {"library that is not there", "{00000000-0000-0000-0000-00000000000A}",
       "cannot load the component library /nonexistent/libmissing.so"},
      {"library without the entry point", "{00000000-0000-0000-0000-00000000000B}",
       "has no entry point DllGetClassObject"},
      {"library that does not make the class", sample::kBrokenClsid, "does not make the class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      CreateObject(c.clsid, host.hWnd());
      ADD_FAILURE() << "no error";
    } catch (const ComponentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  try {
    // Registration looks at the path itself, so a wrong one is reported now and not when an object
    // is made.
    register_component_library("/nonexistent/libferngate.so");
    ADD_FAILURE() << "no error";
  } catch (const ComponentError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/libferngate.so does not exist"),
              std::string::npos);
  }
}

TEST(ConnectionPointTest, SinksDisconnectedDuringAnEventMissTheirTurn) {
  struct Sink {
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> on_event;
  };
  ConnectionPoint<Sink> point;
  std::vector<std::string> log;
  Sink a{"a", &log, {}}, b{"b", &log, {}}, c{"c", &log, {}};
  std::uint32_t cookie_b = 0;
  // Runs in the middle of fire. cookie_b is captured by reference because it gets its value only
  // after this lambda is made.
  a.on_event = [&] { point.Unadvise(cookie_b); point.Advise(&c); };
  EXPECT_EQ(point.Advise(nullptr), 0u);
  point.Advise(&a);
  cookie_b = point.Advise(&b);
  // a is told, disconnects b and connects c. fire has to skip b although it was present at the
  // start, and leave c for a later event, so the log holds "a" alone.
  point.fire([](Sink& s) {
    s.log->push_back(s.name);
    if (s.on_event) s.on_event();
  });
  // b was disconnected before its turn; c was connected after the event began.
  EXPECT_EQ(log, std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace platform
