// Color_Mix_Boxes: the colour-mix matrix the editing windows share. Each output (red, green,
// blue, and a mixed luminance) is a weighted sum of the input red, green and blue, scaled;
// the mixed luminance can be blended into the mixed colour. Sixteen whole-number boxes hold
// the matrix (rows: frames "Red", "Green", "Blue", "Luminance"; columns: the red, green and
// blue contributions and the scale, -200 to 200), a blend list ("Normal" 1, "Lighten" 2,
// "Darken" 3) and an apply percentage (0 to 100) in the luminance row.
//
// The boxes are the only copy of the mix: every change of a box or of the blend list calls the
// window's `changed`, which reads the whole mix (Read_Color_Mix) and sends it. A box is checked
// on each key and change (Parse_Numeric_Entry): keys that would make anything but an optionally
// signed whole number are swallowed, an out-of-range number is shown red and bold, but the
// push is never blocked. Reading: an empty or unreadable text (a lone sign, or a number beyond
// 32 bits) keeps the default (0 for a contribution, 100 for a scale, 0 for the apply ratio);
// a fraction rounds half to even; matrix values are limited to -200 .. 200, the ratio to at
// most 100, and a ratio below 1 switches the blend off (mode 0). A window that made with
// Long_Numbers::Limit_By_Sign reads a signed run of digits beyond 32 bits as the limit on its
// side instead (200 or -200; for the apply ratio 100, or below 1 for a negative one).
//
// Rectangles are in design pixels at 12 twips per pixel; the window scales them with its F,
// from the designed twips, so each control keeps its designed pixels on every screen.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "foundation/windows/designed_places.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

class Color_Mix_Boxes {
 public:
  // The eighteen values in the view's order: red row (red in, green in, blue in, scale), green
  // row, blue row, luminance row, blend mode, apply ratio.
  using Mix = std::array<std::int32_t, 18>;
  // 100 on the diagonal, scales 100, an empty luminance row, "Normal" and ratio 0.
  static constexpr Mix Neutral_Mix = {100, 0, 0, 100, 0, 100, 0, 100, 0,
                                      0,   100, 100, 0, 0, 0, 0,   1, 0};

  // How a signed run of digits too long for 32 bits reads: as an empty box, or as the limit on
  // its side. Either way it is marked out of range and never raises.
  enum class Long_Numbers { Read_As_Empty, Limit_By_Sign };

  explicit Color_Mix_Boxes(std::function<void()> changed,
                           Long_Numbers long_numbers = Long_Numbers::Read_As_Empty)
      : changed_(std::move(changed)), long_numbers_(long_numbers) {}
  Color_Mix_Boxes(const Color_Mix_Boxes&) = delete;
  Color_Mix_Boxes& operator=(const Color_Mix_Boxes&) = delete;

  // Makes the controls inside the container (a frame of at least 283 x 268 design pixels),
  // every box empty with the button-face background, and connects them.
  void Create_Controls(platform::ControlOwner& owner, platform::Container& container);
  // Every control by F in all four, in the order the windows' layouts list them: the headings
  // frame and its labels, the row frames, the red shapes and boxes, the green, the blue, the
  // scales, then the apply label, apply box and blend list.
  void Scale_Controls(float pixel_factor);

  // The contribution columns in their light colours (255, 128, 128), (128, 255, 128) and
  // (128, 128, 255), which an unfocused box returns to.
  void Tint_Columns();
  // The blend list emptied and filled with "Normal" (selected), "Lighten" and "Darken".
  void Fill_Blend_List();
  // Fills the panel: every matrix box emptied, then each value that is not 0 written as its
  // decimal text (so zeros stay empty); the first blend entry carrying the mode selected (no
  // match keeps the selection); the ratio's text, or empty for 0. Each write raises the box's
  // change, so `changed` runs once per write and the last run sees the whole new mix.
  void Set_Color_Mix_Texts(const Mix& values);

  // The row of an output component (1 red, 2 green, 4 blue, 8 luminance) as read from its
  // boxes; false, outputs untouched, for any other component.
  bool Read_Color_Mix_Row(std::int32_t component, std::int32_t& red_in, std::int32_t& green_in,
                          std::int32_t& blue_in, std::int32_t& scale) const;
  // The blend mode and ratio; always true.
  bool Read_Luminance_Blend(std::int32_t& mode, std::int32_t& ratio) const;
  // The whole mix by the reading rules.
  Mix Read_Color_Mix() const;

  // Row index 0 luminance, 1 red, 2 green, 3 blue.
  std::array<platform::Ctl<platform::Frame>, 4> Mix_Color_Frame;
  std::array<platform::Ctl<platform::TextBox>, 4> Mix_Red_Text, Mix_Green_Text, Mix_Blue_Text,
      Mix_Scale_Text;
  std::array<platform::Ctl<platform::Shape>, 4> Mix_Red_Shape, Mix_Green_Shape, Mix_Blue_Shape;
  platform::Ctl<platform::Frame> Color_Contributions_Frame;
  platform::Ctl<platform::Label> Red_Source_Label, Green_Source_Label, Blue_Source_Label,
      Color_Scale_Label, Color_Apply_Label;
  platform::Ctl<platform::TextBox> Mix_Apply_Text;
  platform::Ctl<platform::ComboBox> Luminance_Blend_Combo;

 private:
  void Connect_Box(platform::TextBox& box, float minimum, float maximum,
                   std::function<void()> lost_focus);

  std::function<void()> changed_;
  Long_Numbers long_numbers_;
  Designed_Places places_{12};
};

}  // namespace korvo
