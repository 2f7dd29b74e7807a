// For the tests of this folder: a window's or control's position and size, compared and
// printed as one value.
#pragma once

#include <ostream>

namespace korvo::test {

struct Box {
  float left, top, width, height;
  friend bool operator==(const Box&, const Box&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.left << "," << b.top << " " << b.width << "x" << b.height;
  }
};

// Any form or control: Left, Top, Width and Height in its container's scale.
template <class Placed>
Box Box_Of(const Placed& p) {
  return {p.Left(), p.Top(), p.Width(), p.Height()};
}

}  // namespace korvo::test
