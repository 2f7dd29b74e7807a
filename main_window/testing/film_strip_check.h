// A check every editing window's film strip shares: the strip of a window opened on pictures 1
// and 2 shows the same thumbnails when, after the window is closed, the list keeps only one
// working bitmap and the strip's pictures are read again from their files; the strip keeps
// the key `pinned_key` pinned while another picture is pinned and shown, and still shows the
// same. `open` opens the window, `close` closes it, `strip` grabs the strip once events ran.
#pragma once

#include <cstdint>
#include <functional>

#include <QImage>
#include <gtest/gtest.h>

#include "main_window/testing/window_test_host.h"

namespace korvo::testing {

inline void Expect_Strip_Read_Again_Shows_The_Same(Window_Test_Host& program,
                                                   const std::function<void()>& open,
                                                   const std::function<void()>& close,
                                                   const std::function<QImage()>& strip,
                                                   std::int32_t pinned_key) {
  open();
  const QImage held = strip();
  close();
  program.Keep_Few_Working_Bitmaps(1);
  open();
  EXPECT_EQ(strip(), held);
  EXPECT_TRUE(program.list.Working_Bitmaps.Pinned(pinned_key));
  EXPECT_NE(program.list.Pin_Working_Bitmap(3).get(), nullptr);
  EXPECT_EQ(strip(), held);
}

}  // namespace korvo::testing
