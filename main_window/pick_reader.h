// Reads the files of a pick in list order, optionally decoding ahead on worker threads. The
// window's thread takes the results strictly one after another (Next), so records, keys,
// progress and Stop behave as if every file were read on that thread.
//
// How far the workers read ahead is bounded by memory, not by a count: a worker starts the next
// file while the results read but not yet taken (their bitmaps and texts) hold less than the
// reader's bound, Bytes_Ahead unless given. So every worker stays busy while the window's thread
// draws, lets messages through or waits for one slow file, and what waits in flight stays below
// the bound plus one picture per worker (a worker learns a picture's size only once it has read
// it). The file the window's thread waits for is always read, whatever is held. The default
// bound holds about 115 working bitmaps of 12-megapixel photos (read at 1/8, 550 KB each),
// some 14 for each of 8 workers, or over a thousand of small pictures.
//
// Stop is the caller's: it stops taking and destroys the reader, which lets each worker finish
// the file in its hands and deletes every bitmap read but not taken.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "main_window/picture_file_reading.h"

namespace korvo {

class Pick_Reader {
 public:
  // Reads one entry; called on the worker threads, so it must be safe on any thread.
  using Read_Function = std::function<Picked_Picture(const Pick_Entry&)>;

  static constexpr std::size_t Bytes_Ahead = std::size_t{64} << 20;

  // threads 0 (or a list of fewer than two entries) reads each file when it is asked for, on
  // the caller's thread. entries must outlive the reader.
  Pick_Reader(const std::vector<Pick_Entry>& entries, int threads, float twips_per_pixel_x,
              float twips_per_pixel_y);
  Pick_Reader(const std::vector<Pick_Entry>& entries, int threads, Read_Function read,
              std::size_t bytes_ahead = Bytes_Ahead);
  // Stops the workers and deletes every bitmap read but not taken.
  ~Pick_Reader();
  Pick_Reader(const Pick_Reader&) = delete;
  Pick_Reader& operator=(const Pick_Reader&) = delete;

  // The result of entry i (from 0); entries must be taken in order. The bitmap becomes the
  // caller's.
  Picked_Picture Next(std::size_t i);
  // Waits at most longest for the result of entry i (the next to take) to be read; true when it
  // is. A reader without workers answers true at once: it reads the file when Next asks.
  bool Wait_Until_Ready(std::size_t i, std::chrono::milliseconds longest);

  // The memory a result holds while it waits: its bitmap's pixel rows and its texts.
  static std::size_t Result_Bytes(const Picked_Picture& picked);

 private:
  void Work();

  const std::vector<Pick_Entry>& entries_;
  Read_Function read_;
  std::size_t bytes_ahead_;
  std::vector<Picked_Picture> results_;
  std::vector<std::size_t> result_bytes_;
  std::vector<char> ready_;
  std::size_t next_to_read_ = 0;
  std::size_t taken_ = 0;
  std::size_t bytes_held_ = 0;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> workers_;
};

}  // namespace korvo
