// A whole picture read on a thread of its own, so that the window goes on (and paints a
// reduced read) while it is read. The window thread takes the bitmap when it needs it, waiting
// for the read to end if it has not; and is told on its own thread once the read ended.
//
// Where no thread can be started the read runs at once, on the caller's thread. Ending the
// reading waits for its thread and deletes a bitmap nobody took.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/handles.h"

namespace korvo {

class Picture_Reading {
 public:
  // Starts read() on its own thread. When it ends, done runs on the window thread between
  // messages, unless the reading has ended before (through post_to_ui of the forms layer).
  static std::shared_ptr<Picture_Reading> Start(std::function<platform::HBITMAP()> read,
                                                std::function<void()> done);
  ~Picture_Reading();
  Picture_Reading(const Picture_Reading&) = delete;
  Picture_Reading& operator=(const Picture_Reading&) = delete;

  // Waits for the read and hands its bitmap to the caller: null when the file could not be
  // read, and on every later call.
  platform::HBITMAP Take();

 private:
  Picture_Reading() = default;

  std::thread thread_;
  platform::HBITMAP bitmap_ = nullptr;  // written by the thread, read after joining it
  std::function<void()> done_;
};

}  // namespace korvo
