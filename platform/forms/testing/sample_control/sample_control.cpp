// A sample plugin library: one control class, registered by DllRegisterServer and made by
// DllGetClassObject's factory. Its window is a raw window.
#include "platform/forms/testing/sample_control/sample_control.h"

#include <strings.h>

#include <cstdio>
#include <memory>
#include <exception>
#include <string>

#include "platform/forms/components.h"
#include "platform/forms/raw_window.h"

namespace {

// Writes no prefix and no padding: 0 gives "0" and 255 gives "ff". The longest value has sixteen
// digits, which fit the buffer with the terminator.
std::string hex(std::uint64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(v));
  return buf;
}

// Null for a message that is not listed; WndProc leaves such messages out of its log.
const char* message_name(platform::UINT msg) {
  using namespace platform;
  switch (msg) {
    case WM_CREATE: return "WM_CREATE";
    case WM_SIZE: return "WM_SIZE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP: return "WM_RBUTTONUP";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_PAINT: return "WM_PAINT";
    default: return nullptr;
  }
}

// One object is the component, the control interface and the raw window. WndProc first logs a
// message it has a name for, then turns button releases and key presses into events for the
// connected sinks.
class SampleControl final : public platform::Component,
                            public sample::ISampleControl,
                            public platform::RawWindow {
 public:
  // The members are destroyed after this body, so the log and the sinks still exist while the
  // window goes away.
  ~SampleControl() override { platform::DestroyWindow(hWnd()); }

  // The qualified name is needed: a plain hWnd() here would call this method again without end.
  platform::HWND hWnd() const override { return RawWindow::hWnd(); }
  std::uint32_t Advise(sample::ISampleEvents* sink) override { return sinks_.Advise(sink); }
  bool Unadvise(std::uint32_t cookie) override { return sinks_.Unadvise(cookie); }
  const std::vector<std::string>& messages() const override { return messages_; }

  platform::LRESULT WndProc(platform::UINT msg, platform::WPARAM wParam,
                            platform::LPARAM lParam) override {
    using namespace platform;
    if (const char* name = message_name(msg)) {
      // Cutting lParam to 32 bits keeps negative values short: -1 is logged as ffffffff. The entry
      // is made before the sinks are called, so a sink that reads the log finds the message there.
      messages_.push_back(std::string(name) + " " + hex(wParam) + " " +
                          hex(static_cast<std::uint32_t>(lParam)));
    }
    switch (msg) {
      case WM_LBUTTONUP:
      case WM_RBUTTONUP: {
        const int button = msg == WM_LBUTTONUP ? 1 : 3;
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        sinks_.fire([&](sample::ISampleEvents& s) { s.MouseButtonUp(button, x, y); });
        return 0;
      }
      case WM_KEYDOWN: {
        const int vk = static_cast<int>(wParam);
        // Bits 16 to 23 hold the scan code and bit 24 the extended flag: an lParam of 0x01480001
        // gives scan code 0x48 and extended true.
        const int scan = static_cast<int>((lParam >> 16) & 0xFF);
        const bool extended = (lParam >> 24) & 1;
        sinks_.fire([&](sample::ISampleEvents& s) { s.KeyPressed(vk, scan, extended); });
        return 0;
      }
      case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the pair marks the area as painted; by the rules of Windows an
        // area left invalid brings WM_PAINT again.
        BeginPaint(hWnd(), &ps);
        EndPaint(hWnd(), &ps);
        return 0;
      }
      default:
        return 0;
    }
  }

 private:
  platform::ConnectionPoint<sample::ISampleEvents> sinks_;
  std::vector<std::string> messages_;
};

class Factory final : public platform::IClassFactory {
 public:
  platform::Component* CreateInstance(platform::HWND parent) override {
    try {
      auto control = std::make_unique<SampleControl>();
      // The unique_ptr lets go only after the window was created, so a failed Create or an
      // exception destroys the control and the caller gets null.
      if (!control->Create(parent, platform::RECT{0, 0, 120, 80})) return nullptr;
      return control.release();
    } catch (...) {
      return nullptr;
    }
  }
};

platform::ClassRegistration registration(const char* library_path) {
  return platform::ClassRegistration{sample::kSampleClsid, sample::kSampleProgId,
                                     sample::kSampleVersionIndependent, "Korvo Sample Control",
                                     library_path};
}

}  // namespace

// Exported under its plain C name, so that it can be looked up in the library by that name.
// Exceptions are turned into E_FAIL here, as in the two functions below, so that none leaves
// through the C interface.
extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer(
    const platform::RegistryApi* api, const char* library_path) {
  try {
    if (!api || !library_path) return platform::E_FAIL;
    return platform::write_class_registration(*api, registration(library_path));
  } catch (...) {
    return platform::E_FAIL;
  }
}

extern "C" __attribute__((visibility("default"))) std::int32_t DllUnregisterServer(
    const platform::RegistryApi* api) {
  try {
    if (!api) return platform::E_FAIL;
    return platform::remove_class_registration(*api, registration(""));
  } catch (...) {
    return platform::E_FAIL;
  }
}

extern "C" __attribute__((visibility("default"))) std::int32_t DllGetClassObject(
    const char* clsid, platform::IClassFactory** factory) {
  try {
    if (!clsid || !factory) return platform::E_FAIL;
    *factory = nullptr;
    // The comparison ignores case. kBrokenClsid differs from the sample's id in its last digit and
    // is refused here, with the caller's pointer already set to null.
    if (strcasecmp(clsid, sample::kSampleClsid) != 0) return platform::CLASS_E_CLASSNOTAVAILABLE;
    *factory = new Factory();
    return platform::S_OK;
  } catch (...) {
    return platform::E_FAIL;
  }
}
