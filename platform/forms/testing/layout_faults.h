// For tests of window layouts: what a person would see wrong in what a container shows.
//
// Layout_Faults walks the visible controls of a container and of the frames and picture boxes
// inside it (not the insides of user controls, which lay out their own parts) and describes,
// one sentence a fault, naming the controls and their pixel rectangles:
//   - a control that overlaps a visible sibling (lines and shapes are drawn decoration and are
//     left out; pairs meant to lie over each other can be named);
//   - a control that reaches outside its container's client area, where it is cut off;
//   - a caption that does not fit its control in the control's own font at the resolution in
//     use: a label's caption wrapped at words as the label draws it (a word wider than the
//     label, or more lines than its height holds); a check box's or option button's
//     indicator, spacing and caption; a command button's caption inside its edges; a frame's
//     caption on its top edge; a text box's line of text inside its edges.
// Captions empty at the time of the check have nothing to fit.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {
class Container;
}

namespace platform::test {

struct Layout_Allowance {
  // Names (with "(index)" for array members) of controls meant to overlap, in either order.
  std::vector<std::pair<std::string, std::string>> may_overlap;
};

std::vector<std::string> Layout_Faults(const Container& container,
                                       const Layout_Allowance& allowance = {});

}  // namespace platform::test
