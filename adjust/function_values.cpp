/*
 * Reads the size of the host's starting picture and turns typed text into 32-bit whole numbers,
 * reporting failure as 0 x 0 or an empty optional.
 */
#include "adjust/function_values.h"

#include <cmath>
#include <limits>

#include "picture_ops/dib_access.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {

void Original_Size(Adjust_Function_Host& host, std::int64_t& width, std::int64_t& height) {
  std::int32_t w = 0, h = 0, bytes = 0;
  width = height = 0;
  if (host.Pictures().Original() && Get_DIB_Format(host.Pictures().Original(), w, h, bytes)) {
    width = w;
    height = h;
  }
}

std::optional<std::int32_t> Typed_Whole_Number(const std::string& text) {
  const std::optional<double> value = platform::rt::parse_decimal(text);
  if (!value) return std::nullopt;
  const double whole = std::nearbyint(*value);
  // The range is checked while the value is still a double, because casting one beyond 32 bits is
  // undefined.
  if (whole < std::numeric_limits<std::int32_t>::min() ||
      whole > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(whole);
}

}  // namespace korvo
