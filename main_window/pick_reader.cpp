/*
 * Lets worker threads decode entries while one consumer takes the results in order. Workers claim
 * indexes from a shared counter, read without the lock, then store the result, its byte count and
 * a ready flag under it. Next waits for that flag, moves the result out and gives its bytes back,
 * which can wake workers held by the memory bound. One condition variable serves both directions,
 * so every change is announced to all waiters.
 */
#include "main_window/pick_reader.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"

namespace korvo {

Pick_Reader::Pick_Reader(const std::vector<Pick_Entry>& entries, int threads,
                         float twips_per_pixel_x, float twips_per_pixel_y)
    : Pick_Reader(entries, threads, [twips_per_pixel_x, twips_per_pixel_y](const Pick_Entry& entry) {
        return Read_Picked_Picture(entry, twips_per_pixel_x, twips_per_pixel_y);
      }) {}

Pick_Reader::Pick_Reader(const std::vector<Pick_Entry>& entries, int threads, Read_Function read,
                         std::size_t bytes_ahead)
    : entries_(entries), read_(std::move(read)), bytes_ahead_(bytes_ahead) {
  if (threads <= 0 || entries.size() < 2) return;
  // More threads than entries would find nothing to claim: 8 threads for 3 entries start 3
  // workers.
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(threads), entries.size());
  results_.resize(entries.size());
  result_bytes_.assign(entries.size(), 0);
  ready_.assign(entries.size(), 0);
  workers_.reserve(count);
  // The workers start last because they index the result vectors, which must have their final size
  // by then.
  for (std::size_t t = 0; t < count; ++t) workers_.emplace_back([this] { Work(); });
}

Pick_Reader::~Pick_Reader() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (auto& worker : workers_) worker.join();
  // After the joins no worker writes any more, so the flags can be read without the lock. Entries
  // below taken_ belong to the caller.
  for (std::size_t i = taken_; i < results_.size(); ++i) {
    if (ready_[i]) Delete_Bitmap(results_[i].Bitmap);
  }
}

std::size_t Pick_Reader::Result_Bytes(const Picked_Picture& picked) {
  std::size_t bytes =
      picked.Description.size() + picked.Script.size() + picked.Camera_Summary.size();
  std::int32_t width = 0, height = 0, depth = 0;
  if (picked.Bitmap != nullptr && Get_DIB_Format(picked.Bitmap, width, height, depth)) {
    // Rows are padded to 4 bytes, with depth used as bytes per pixel: width 5 at depth 3 gives 15,
    // padded to 16.
    const std::int64_t row = (std::int64_t{width} * depth + 3) / 4 * 4;
    bytes += static_cast<std::size_t>(std::max<std::int64_t>(0, row * height));
  }
  return bytes;
}

void Pick_Reader::Work() {
  for (;;) {
    std::size_t i = 0;
    {
      std::unique_lock lock(mutex_);
      // The test next_to_read_ == taken_ lets the file the consumer needs next be read even when
      // the bound is reached; without it both sides could wait forever.
      changed_.wait(lock, [this] {
        return stopping_ || next_to_read_ >= entries_.size() || next_to_read_ == taken_ ||
               bytes_held_ < bytes_ahead_;
      });
      if (stopping_ || next_to_read_ >= entries_.size()) return;
      i = next_to_read_++;
    }
    Picked_Picture picked = read_(entries_[i]);
    const std::size_t bytes = Result_Bytes(picked);
    {
      std::lock_guard lock(mutex_);
      results_[i] = std::move(picked);
      result_bytes_[i] = bytes;
      bytes_held_ += bytes;
      ready_[i] = 1;
    }
    changed_.notify_all();
  }
}

bool Pick_Reader::Wait_Until_Ready(std::size_t i, std::chrono::milliseconds longest) {
  if (workers_.empty()) return true;
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, longest, [&] { return ready_[i] != 0; });
}

Picked_Picture Pick_Reader::Next(std::size_t i) {
  if (workers_.empty()) return read_(entries_[i]);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return ready_[i] != 0; });
  Picked_Picture picked = std::move(results_[i]);
  results_[i].Bitmap = nullptr;
  bytes_held_ -= result_bytes_[i];
  taken_ = i + 1;
  lock.unlock();
  changed_.notify_all();
  return picked;
}

}  // namespace korvo
