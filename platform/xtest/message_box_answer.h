// For real-X tests that answer a program's question with the real pointer. While a
// Real_Message_Boxes lives, MsgBox shows the forms layer's own Qt message box instead of taking
// the test script's answer. A Message_Box_Answer, made before the action that asks, watches for
// the next message box on show, takes a screenshot of the screen with it, keeps the box's text,
// and clicks the button of the given caption with the real pointer as a person does: the click
// goes out and the watch returns, so the box's own loop handles the click with nothing of the
// test's in between, and the box gives the keyboard back with the click's time. The box counts
// as answered once it has closed; one still open after the driver's patience is a failure of
// the test and is closed then, so the command and the test go on.
#pragma once

#include <chrono>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/core/prompter.h"
#include "platform/forms/prompts.h"
#include "platform/xtest/xdriver.h"

namespace platform::xtest {

class Real_Message_Boxes {
 public:
  Real_Message_Boxes() : previous_(set_prompter(&qt_prompter())) {}
  ~Real_Message_Boxes() { set_prompter(previous_); }
  Real_Message_Boxes(const Real_Message_Boxes&) = delete;
  Real_Message_Boxes& operator=(const Real_Message_Boxes&) = delete;

 private:
  Prompter* previous_;
};

// The button of that caption (its mnemonic's "&" left out) in the message box on show, or null.
inline QAbstractButton* Message_Box_Button(const QString& caption) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) return nullptr;
  for (QAbstractButton* button : box->buttons()) {
    if (QString(button->text()).remove('&') == caption) return button;
  }
  return nullptr;
}

class Message_Box_Answer {
 public:
  Message_Box_Answer(XDriver& x, QString caption, std::string screenshot_name)
      : x_(x), caption_(std::move(caption)), screenshot_name_(std::move(screenshot_name)) {
    QObject::connect(&watch_, &QTimer::timeout, [this] {
      if (clicked_) {
        if (answered()) {
          watch_.stop();
        } else if (std::chrono::steady_clock::now() >= deadline_) {
          watch_.stop();
          ADD_FAILURE() << "the click on " << caption_.toStdString() << " did not close the box";
          box_->close();
        }
        return;
      }
      QAbstractButton* button = Message_Box_Button(caption_);
      if (button == nullptr || !XDriver::wait_placed(button->window(), 0)) return;
      clicked_ = true;
      box_ = button->window();
      deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience_ms);
      if (auto* box = qobject_cast<QMessageBox*>(box_.data())) text_ = box->text().toStdString();
      screenshot_ = XDriver::screenshot(screenshot_name_, nullptr);
      x_.click_and_go_on(button, {button->width() / 2, button->height() / 2});
    });
    watch_.start(20);
  }
  Message_Box_Answer(const Message_Box_Answer&) = delete;
  Message_Box_Answer& operator=(const Message_Box_Answer&) = delete;

  // Whether the button was clicked and the box has closed since.
  bool answered() const { return clicked_ && (box_.isNull() || !box_->isVisible()); }
  // The screenshot's path; "" before the box showed or when it could not be taken.
  const std::string& screenshot() const { return screenshot_; }
  // The text of the box it answered; "" before it clicked in one.
  const std::string& text() const { return text_; }

 private:
  XDriver& x_;
  QString caption_;
  std::string screenshot_name_;
  QTimer watch_;
  bool clicked_ = false;
  QPointer<QWidget> box_;
  std::chrono::steady_clock::time_point deadline_;
  std::string screenshot_;
  std::string text_;
};

}  // namespace platform::xtest
