// The prompts the forms layer adds to the core's message and input boxes: popup menus and
// modal forms. They go through the installed Prompter too, when it also implements
// FormsPrompter (the real one and the test script do), so a test answers every one of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/prompter.h"
#include "platform/gdi/gdi_types.h"

namespace platform {

class Form;

struct PopupItem {
  int id = 0;           // the command id (HMENU menus) or the item's Index (form menus)
  std::string caption;  // "&" marks the access key, "&&" is one "&"
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  bool is_default = false;  // shown bold
  std::vector<PopupItem> children;
  const void* key = nullptr;  // the caller's identity of the item
};

struct PopupRequest {
  std::vector<PopupItem> items;
  POINT screen_position{0, 0};
  // The menu is centred horizontally on the position rather than starting at it.
  bool center_horizontally = false;
};

// The screen point of a popup's top left corner for a menu menu_width pixels wide.
POINT popup_top_left(const PopupRequest& request, int menu_width);

class FormsPrompter {
 public:
  virtual ~FormsPrompter() = default;
  // Shows a popup menu and returns the chosen item (one without children), or null when the
  // menu is dismissed.
  virtual const PopupItem* popup(const PopupRequest& request) = 0;
  // Runs a form that Show has just shown modally, until it is hidden or unloaded.
  virtual void run_modal(Form& form) = 0;
};

// The installed prompter when it answers popups and modal forms; else the real one.
FormsPrompter& forms_prompter();

// The real prompter: Qt message and input boxes, menus and nested loops. A box shows its prompt
// and title as they are: no "&" marks an access key there, and nothing is read as markup. Each
// box and menu is owned by the window it stands over, one that is shown and enabled as it
// opens (modal_owner.h); when that window goes while it is open, a box goes with it unanswered
// and is shown again over a window that stays, so that its answer is always the person's; a
// menu closes with nothing chosen.
class QtPrompter final : public Prompter, public FormsPrompter {
 public:
  int msg_box(std::string_view prompt, int style, std::string_view title) override;
  std::string input_box(std::string_view prompt, std::string_view title,
                        std::string_view default_text) override;
  // Left and top out of the screen's available part are moved in, so the whole box shows.
  std::string placed_input_box(std::string_view prompt, std::string_view title,
                               std::string_view default_text, const InputBoxPlace& place) override;
  const PopupItem* popup(const PopupRequest& request) override;
  void run_modal(Form& form) override;
};

QtPrompter& qt_prompter();

// The item of a request with that id, depth first, among items that can be chosen (enabled
// and without children); null when there is none.
const PopupItem* find_popup_item(const std::vector<PopupItem>& items, int id);

}  // namespace platform
