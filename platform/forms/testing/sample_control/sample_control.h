// The interface of the sample plugin control the component tests create by class id: a raw
// window that reports its mouse buttons and keys to every connected sink.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sample {

inline constexpr const char* kSampleClsid = "{6B0E2C1A-3F47-4D8E-9A51-2C7D0B8E4F13}";
inline constexpr const char* kSampleProgId = "KorvoSample.Control.1";
inline constexpr const char* kSampleVersionIndependent = "KorvoSample.Control";
// A class id the library answers with failure when asked for it (a broken factory).
inline constexpr const char* kBrokenClsid = "{6B0E2C1A-3F47-4D8E-9A51-2C7D0B8E4F14}";

class ISampleEvents {
 public:
  virtual ~ISampleEvents() = default;
  // A button released over the window: 1 left, 3 right.
  virtual void MouseButtonUp(int button, int x, int y) = 0;
  // A key pressed: its virtual key, the scan code and whether the extended bit was set.
  virtual void KeyPressed(int vk, int scan, bool extended) = 0;
};

class ISampleControl {
 public:
  virtual ~ISampleControl() = default;
  virtual std::uint32_t Advise(ISampleEvents* sink) = 0;
  virtual bool Unadvise(std::uint32_t cookie) = 0;
  // Every message the window procedure received, as "name wParam lParam" in hexadecimal.
  virtual const std::vector<std::string>& messages() const = 0;
};

}  // namespace sample
