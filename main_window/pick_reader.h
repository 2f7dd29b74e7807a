// Reads the files of a pick in list order, optionally decoding ahead on worker threads. The
// window's thread takes the results strictly one after another (Next), so records, keys,
// progress and Stop behave as if every file were read on that thread; the workers only read
// ahead, never more than a few pictures per thread, so the working bitmaps in flight stay few.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "main_window/picture_list.h"

namespace korvo {

class Pick_Reader {
 public:
  // threads 0 reads each file when it is asked for, on the caller's thread.
  Pick_Reader(const std::vector<Pick_Entry>& entries, int threads, float twips_per_pixel_x,
              float twips_per_pixel_y);
  // Stops the workers and deletes every bitmap read but not taken.
  ~Pick_Reader();
  Pick_Reader(const Pick_Reader&) = delete;
  Pick_Reader& operator=(const Pick_Reader&) = delete;

  // The result of entry i (from 0); entries must be taken in order. The bitmap becomes the
  // caller's.
  Picked_Picture Next(std::size_t i);

  // How many results the workers may hold ahead of the one taken last.
  static constexpr std::size_t Results_Per_Thread = 3;

 private:
  void Work();

  const std::vector<Pick_Entry>& entries_;
  float twips_x_, twips_y_;
  std::vector<Picked_Picture> results_;
  std::vector<char> ready_;
  std::size_t next_to_read_ = 0;
  std::size_t taken_ = 0;
  std::size_t window_ = 0;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> workers_;
};

}  // namespace korvo
