// For the tests of the popup menu, its commands and the aliases: the shared menu loaded, and
// the menu as a person sees it, read through a prompter that records the popup it is shown.
#pragma once

#include <string>
#include <vector>

#include "foldertree/library_state.h"
#include "foldertree/tests/tree_fixture.h"
#include "foldertree/tree_menu.h"
#include "platform/core/prompter.h"
#include "platform/forms/menu.h"
#include "platform/forms/prompts.h"

namespace ferngate::test {

// Shows no popup: keeps the items it was asked to show and answers with none.
class Popup_Recorder : public platform::Prompter, public platform::FormsPrompter {
 public:
  std::vector<platform::PopupItem> items;
  int msg_box(std::string_view, int, std::string_view) override { return platform::vbOK; }
  std::string input_box(std::string_view, std::string_view, std::string_view) override { return {}; }
  const platform::PopupItem* popup(const platform::PopupRequest& request) override {
    items = request.items;
    return nullptr;
  }
  void run_modal(platform::Form&) override {}
};

// One line per item, indented by its submenu depth: "caption id", "(grey)", "(check)";
// separators as "-".
inline void describe(const std::vector<platform::PopupItem>& items, int depth, std::vector<std::string>& out) {
  for (const auto& item : items) {
    std::string line(static_cast<std::size_t>(2 * depth), ' ');
    if (item.separator) {
      line += "-";
    } else {
      line += item.caption;
      if (item.children.empty()) line += " " + std::to_string(item.id);
      if (!item.enabled) line += " (grey)";
      if (item.checked) line += " (check)";
    }
    out.push_back(line);
    describe(item.children, depth + 1, out);
  }
}

class Menu_Test : public Tree_Test {
 protected:
  Menu_Test() { Load_Tree_Menu(); }
  ~Menu_Test() override { Destroy_Tree_Menu(); }

  // The popup as it would show now.
  std::vector<std::string> shown_menu() {
    Popup_Recorder recorder;
    platform::Prompter* previous = platform::set_prompter(&recorder);
    platform::TrackPopupMenu(Tree_Popup_Menu(), platform::TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr);
    platform::set_prompter(previous);
    std::vector<std::string> out;
    describe(recorder.items, 0, out);
    return out;
  }
  // The alias submenu's lines.
  std::vector<std::string> alias_items() {
    const auto menu = shown_menu();
    std::vector<std::string> out;
    for (std::size_t i = 1; i < menu.size() && menu[i].starts_with("  "); ++i) out.push_back(menu[i].substr(2));
    return out;
  }
  std::vector<std::string> alias_names() {
    std::vector<std::string> out;
    for (const auto& a : Library().aliases) out.push_back(a.name + "=" + a.path);
    return out;
  }
};

}  // namespace ferngate::test
