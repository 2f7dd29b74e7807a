// Designed_Places: controls laid out at their designed places in design twips, and scaled
// once, uniformly, from those designed values.
//
// A window designed at 12 twips per pixel makes its controls at their designed twips and, as
// it loads, scales them by the screen's twips per pixel over 12 so that they keep their
// designed size in pixels. The forms layer holds geometry in whole pixels, so scaling what a
// control reads back would round twice: a box designed 43 pixels wide (516 twips) stands at
// 34 pixels on a 15-twip screen and scales to 42. Scaling from the designed twips instead
// gives 43 on every screen. The rules are those of Scale_Control with one factor for all four:
//   - check boxes and option buttons move and keep their designed twips;
//   - combo boxes move and widen and keep their designed height;
//   - lines scale both ends (one factor keeps their direction and slope);
//   - any other control moves and sizes.
// A control that was never placed here is scaled from where it stands (Scale_Control).
//
// The places hold plain pointers: Forget them with the controls (the window's unload).
// Everything runs on the user-interface thread.
//
// Place_At_Design_Pixels is the one way a window places a control at its design rectangle:
// at the screen's own pixel (the control stands at its designed pixels at once), or at a
// design's twips per pixel for a window whose load scales its controls afterwards; a window
// that keeps designed places keeps the place too.
#pragma once

#include <unordered_map>

namespace platform {
class Control;
class Line;
}  // namespace platform

namespace korvo {

// A rectangle in design pixels: left, top, width, height.
struct Design_Rect {
  int left, top, width, height;
};

// One pixel of the screen in use, in twips (15 at 96 dots per inch).
float Screen_Pixel_Twips();

// One pixel of the screen the program's windows were designed on, in twips: a window whose
// load scales its controls makes them at this many twips to the design pixel.
inline constexpr float Design_Pixel_Twips = 12;

class Designed_Places;

// A window that keeps the designed places of the controls made in it, so that its load
// scales them from their designed twips rather than from the whole pixels they stand at.
class Designed_Places_Owner {
 public:
  virtual Designed_Places& Designed() = 0;

 protected:
  ~Designed_Places_Owner() = default;
};

// Whether a window that keeps designed places keeps the place of a control placed now.
enum class Design_Keeping {
  By_The_Window,  // kept, so the window's load scales the control from its designed twips
  Not_Kept,       // only placed: the load scales the control from where it stands
};

// Moves and sizes the control to r, each design pixel twips_per_design_pixel twips (0: the
// screen's pixel). When the control's window keeps designed places and keeping says so, the
// window keeps the place too, in its own design twips per pixel.
void Place_At_Design_Pixels(platform::Control& control, Design_Rect r,
                            float twips_per_design_pixel = 0,
                            Design_Keeping keeping = Design_Keeping::By_The_Window);

class Designed_Places {
 public:
  // The design's twips per pixel (the program's windows use 12).
  explicit Designed_Places(float design_twips_per_pixel) : twips_(design_twips_per_pixel) {}

  // Moves the control to the rectangle given in design pixels, in design twips, and keeps it.
  void Place(platform::Control& control, float left, float top, float width, float height);
  // Sets the line's ends, given in design twips, and keeps them.
  void Place_Line(platform::Line& line, float x1, float y1, float x2, float y2);

  // Moves and sizes the control to its designed place times the factor, by the rules above.
  // A factor that would make a size negative leaves the control where it stood.
  void Scale(platform::Control& control, float factor) const;

  // The designed place in design twips (left, top, width, height; a line's x1, y1, x2, y2);
  // false when the control was not placed here.
  bool Designed(const platform::Control& control, float (&place)[4]) const;

  void Forget() { places_.clear(); }

 private:
  struct Place_Twips {
    float a, b, c, d;
  };
  float twips_;
  std::unordered_map<const platform::Control*, Place_Twips> places_;
};

}  // namespace korvo
