// Album pages on paper. Each page is a print document of its own, so that every page keeps its
// own orientation: the printer is turned to the page, every picture is loaded from its file with
// its script and turn (reduced so that no side exceeds 2048 pixels where a divisor of up to 8
// allows it), turned further where the page optimizes, gamma-mapped and drawn into its cell;
// then the header and footer texts and the captions are drawn as text on the printer's device
// context, turned by 90 degrees along the side edges where their position asks for it.
//
// Limits and failures: a page index outside the album prints nothing. A page whose document
// cannot be started (the printer refuses the page's orientation and a document cannot be
// begun either) is skipped without a message. A picture that cannot be had leaves its slot
// empty, without caption; a failed gamma mapping prints the picture unmapped; a text font that
// cannot be made skips that text pass. An error the printer object raises while the page
// prints (such as 482 when its document fails as it ends) abandons the document, restores the
// printer's font and paper size and the pointer, shows the error's description once and makes
// Print_Album_Page answer false, so that a print command stops there. The printer's font name
// and size, its paper size and the pointer are restored on every way out; its orientation is
// left at the page's. At most one picture bitmap is alive at a time.
#pragma once

#include <cstdint>

#include "print/album.h"
#include "print/page_geometry.h"
#include "print/preview_render.h"
#include "print/print_window_state.h"

namespace platform {
class Form;
class Printer;
}  // namespace platform

namespace korvo {

class Korvo_Form_Interface;

// How a picture's fetch divisor is learnt. From its size: from the file's own size whenever the
// picture's script neither crops nor scales, so the first fetch is already reduced. Full size:
// always by fetching the picture at full size first (also the way for a script that changes
// the picture's size).
enum class Print_Fetch { From_Size, Full_Size };

struct Page_Print_Sources {
  Print_Window_State& state;
  const Album& album;
  Preview_Page_Options& options;
  Korvo_Form_Interface& main_window;
  platform::Printer& printer;
  Page_Metrics& metrics;  // measures with the printer
  Print_Fetch fetch = Print_Fetch::From_Size;
};

// Prints album page page_index (1-based). False only when the printer raised an error (shown to
// the person already): the caller prints no further pages.
bool Print_Album_Page(std::int32_t page_index, const Page_Print_Sources& sources);

// Starts a document on the printer in the orientation (1 portrait, 2 landscape) by printing a
// blank; false, with the document abandoned, when it cannot start. The printer's current
// position is kept.
bool Start_Printer_Document(platform::Printer& printer, std::int32_t orientation);

// What the print setup brings up to date in the window afterwards.
class Print_Setup_Window {
 public:
  virtual ~Print_Setup_Window() = default;
  virtual platform::Form& Setup_Owner() = 0;
  // The caption "Print Preview (<device name>)".
  virtual void Update_Window_Caption() = 0;
  // The preview's surface set again to the paper of the current page, and repainted.
  virtual void Set_Up_Preview_Surface() = 0;
  virtual void Refresh_Preview() = 0;
};

// The print setup dialog, then the caption and the preview brought up to date, whether the
// person chose OK or Cancel.
void Print_Setup(Print_Setup_Window& window);

}  // namespace korvo
