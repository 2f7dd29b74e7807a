// The status bar's labels show their whole text: a label whose text is wider than it takes the
// room from the control on the other side of the splitter it shares, as far as the
// splitter's limits let it; a text that fits leaves the splitter where the user put it.
#pragma once

#include "controls/splitter.h"
#include "platform/forms/controls.h"

namespace korvo {

// label_left: the label is the splitter's left control (else its right one). Nothing changes
// while the label is not laid out or its text fits inside its border and a pixel of margin.
void Fit_Status_Label(zanSplit& split, platform::Container& frame, platform::Label& label,
                      bool label_left);

}  // namespace korvo
