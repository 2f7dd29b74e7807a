// Applies arbitrary format patterns to a few numbers, dates, texts, Booleans, Null and Empty.
// Only numbered runtime errors may escape; anything else, or a sanitizer report, is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_format.h"

namespace {

template <class Call>
void guarded(Call call) {
  try {
    call();
  } catch (const platform::rt::RuntimeError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform::rt;
  const std::string_view format =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
  for (double v : {0.0, -0.0, 1.0, -1234.5678, 0.0125, 2.5, 1e20, -1e-300, 1.7976931348623157e308}) {
    guarded([&] { Format(v, format); });
    guarded([&] { Format(v, format, true); });
  }
  for (double serial : {46368.7654, -1.25, 0.5, -657434.0, 2958465.99999}) {
    guarded([&] { Format_Date(serial, format, vbMonday, vbFirstFourDays); });
  }
  for (const char* text : {"", "Photo \xC3\xA9t\xC3\xA9", "-12.5", "12/12/2026 6:22 PM", "\xFF\xFE"}) {
    guarded([&] { Format_String(text, format); });
  }
  guarded([&] { Format_Bool(true, format); });
  guarded([&] { Format_Null(format); });
  guarded([&] { Format_Empty(format); });
  return 0;
}
