// For the tree's tests on a real X server: the real popup menus and dialogs, each handed,
// once it shows, to the next step the test queued for it, which works it with the real
// pointer and keyboard.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "platform/core/prompter.h"
#include "platform/forms/form.h"
#include "platform/forms/prompts.h"
#include "platform/xtest/xdriver.h"

namespace ferngate::test {

class Real_Input_Prompter : public platform::Prompter, public platform::FormsPrompter {
 public:
  std::deque<std::function<void(QMenu&)>> menu_steps;
  std::deque<std::function<void(platform::Form&)>> dialog_steps;

  Real_Input_Prompter() : previous_(platform::set_prompter(this)) {}
  ~Real_Input_Prompter() override {
    platform::set_prompter(previous_);
    EXPECT_TRUE(menu_steps.empty()) << "a menu step was left";
    EXPECT_TRUE(dialog_steps.empty()) << "a dialog step was left";
  }
  Real_Input_Prompter(const Real_Input_Prompter&) = delete;
  Real_Input_Prompter& operator=(const Real_Input_Prompter&) = delete;

  int msg_box(std::string_view prompt, int style, std::string_view title) override {
    ADD_FAILURE() << "unexpected message: " << prompt;
    return platform::qt_prompter().msg_box(prompt, style, title);
  }
  std::string input_box(std::string_view prompt, std::string_view title, std::string_view text) override {
    return platform::qt_prompter().input_box(prompt, title, text);
  }
  const platform::PopupItem* popup(const platform::PopupRequest& request) override {
    if (menu_steps.empty()) {
      ADD_FAILURE() << "a menu without a step";
      return nullptr;
    }
    auto step = std::move(menu_steps.front());
    menu_steps.pop_front();
    // The menu runs its own loop; the step starts from inside it once the menu stands shown.
    using platform::xtest::XDriver;
    platform::xtest::When_Ready start([] { return XDriver::shown_popup_menu() != nullptr; },
                                      [&] { step(*XDriver::shown_popup_menu()); });
    return platform::qt_prompter().popup(request);
  }
  void run_modal(platform::Form& form) override {
    if (dialog_steps.empty()) {
      ADD_FAILURE() << "a dialog without a step: " << form.Caption();
    } else {
      auto step = std::move(dialog_steps.front());
      dialog_steps.pop_front();
      step(form);
    }
    platform::qt_prompter().run_modal(form);
  }

 private:
  platform::Prompter* previous_;
};

// The item of a shown menu with that caption.
inline QAction* action_named(QMenu& menu, const std::string& caption) {
  for (QAction* a : menu.actions()) {
    if (a->text().toStdString() == caption) return a;
  }
  ADD_FAILURE() << "no menu item " << caption;
  return nullptr;
}

// Clicks a shown menu's item with the real pointer.
inline void choose(platform::xtest::XDriver& x, QMenu& menu, const std::string& caption) {
  if (QAction* a = action_named(menu, caption)) x.choose(&menu, a);
}

}  // namespace ferngate::test
