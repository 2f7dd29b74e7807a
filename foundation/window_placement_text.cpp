/*
 * Turns a window's position, size and splitter ratios into one settings text, reads such a text
 * back, and fits a stored rectangle to a screen. Writer and reader share no table of keys, so a
 * changed key or number order has to be changed in both. The reader carries one position through
 * the text from call to call and sets its outputs to zero before it starts. The fitting step works
 * on plain numbers and needs neither of the others.
 */
#include "foundation/window_placement_text.h"

#include <cmath>
#include <vector>

#include "foundation/settings_text.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

namespace rt = platform::rt;

namespace {

// A double holds this 32-bit limit exactly; a float would round it up to 2147483648.
constexpr double Largest_Placement_Number = 2147483647.0;

bool Within(std::string_view text, Text_Position position) {
  return position >= 1 && position <= static_cast<Text_Position>(text.size());
}

// A number of the text, or 0 when it lies outside the bounds or is no number.
double Read_Bounded(std::string_view text, Text_Position& position, double maximum) {
  double value = 0;
  Read_Number(text, position, value, 0, maximum);
  return value;
}

}  // namespace

std::string Build_Window_Placement_Text(float left, float top, float width, float height,
                                        const rt::Variant& ratios) {
  std::string text = "WOR:" + rt::Format(left, "0") + ":" + rt::Format(top, "0") +
                     ",WSZ:" + rt::Format(width, "0") + ":" + rt::Format(height, "0");
  if (!ratios.is_array()) return text;
  for (const rt::Variant& element : ratios.array().elements()) {
    // The try sits inside the loop, so one bad element costs only its own item. The conversion
    // comes before the append, which means a failure leaves no half-written item in the text.
    try {
      const double ratio = rt::CDbl(element);
      text += ",SPR:" + rt::Format(ratio, "0.000");
    } catch (const rt::RuntimeError&) {
      // Not a number: nothing to store for that splitter.
    }
  }
  return text;
}

void Parse_Window_Placement(std::string_view text, float& left, float& top, float& width,
                            float& height, rt::Variant& ratios) {
  using platform::text::equal_az;
  // Stays the plain number 0 when no splitter item is found, so a caller can tell by is_array
  // whether ratios were stored.
  ratios = rt::Variant(0.0);
  left = top = width = height = 0;
  std::vector<double> read_ratios;
  Text_Position position = 1;
  std::string key;
  // There is no other exit, so the calls in the body have to move position forward on each pass.
  while (Within(text, position)) {
    Skip_Spaces(text, position);
    bool commented = false;
    bool positive = true;
    Read_Key(text, position, commented, positive, key);
    if (!commented) {
      if (equal_az(key, "WOR")) {
        // Both reads advance the same position, so their order is the order of the numbers in the
        // item.
        left = static_cast<float>(Read_Bounded(text, position, Largest_Placement_Number));
        top = static_cast<float>(Read_Bounded(text, position, Largest_Placement_Number));
      } else if (equal_az(key, "WSZ")) {
        width = static_cast<float>(Read_Bounded(text, position, Largest_Placement_Number));
        height = static_cast<float>(Read_Bounded(text, position, Largest_Placement_Number));
      } else if (equal_az(key, "SPR")) {
        read_ratios.push_back(Read_Bounded(text, position, 1.0));
      }
    }
    // Runs for commented and unknown items too, whose values were not read above.
    Skip_Value(text, position);
  }
  if (read_ratios.empty()) return;
  rt::Array array{rt::Bounds{1, static_cast<std::int32_t>(read_ratios.size())}};
  for (std::size_t i = 0; i < read_ratios.size(); ++i) {
    array.at({static_cast<std::int32_t>(i + 1)}) = rt::Variant(read_ratios[i]);
  }
  ratios = rt::Variant(std::move(array));
}

Window_Placement Fit_Window_Placement(Window_Placement stored, float minimum_width,
                                      float minimum_height, float screen_width,
                                      float screen_height) {
  Window_Placement p = stored;
  // The minimum comes first so that the screen wins a conflict: a minimum width of 12000 on a
  // screen 10000 wide ends as 9998.
  if (p.Width < minimum_width) p.Width = minimum_width;
  if (p.Height < minimum_height) p.Height = minimum_height;
  if (p.Width > screen_width - 2) p.Width = screen_width - 2;
  if (p.Height > screen_height - 2) p.Height = screen_height - 2;
  // A window stored at the very edge, or one that would hang over the far edge, comes back
  // centred on that axis: the screen may have shrunk since it was stored.
  if (p.Left < 1 || p.Left + p.Width >= screen_width) p.Left = (screen_width - p.Width) / 2;
  // On a screen 9000 high, top 5000 with height 4500 would reach 9500, so top becomes 2250. This
  // needs the height already cut: at most the screen less 2, it leaves a centred top of at least
  // 1.
  if (p.Top < 1 || p.Top + p.Height >= screen_height) p.Top = (screen_height - p.Height) / 2;
  return p;
}

}  // namespace korvo
