#include "main_window/pick_reader.h"

#include <algorithm>

#include "picture_ops/wrappers.h"

namespace korvo {

Pick_Reader::Pick_Reader(const std::vector<Pick_Entry>& entries, int threads,
                         float twips_per_pixel_x, float twips_per_pixel_y)
    : entries_(entries), twips_x_(twips_per_pixel_x), twips_y_(twips_per_pixel_y) {
  if (threads <= 0 || entries.size() < 2) return;
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(threads), entries.size());
  results_.resize(entries.size());
  ready_.assign(entries.size(), 0);
  window_ = count * Results_Per_Thread;
  workers_.reserve(count);
  for (std::size_t t = 0; t < count; ++t) workers_.emplace_back([this] { Work(); });
}

Pick_Reader::~Pick_Reader() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (auto& worker : workers_) worker.join();
  for (std::size_t i = taken_; i < results_.size(); ++i) {
    if (ready_[i]) Delete_Bitmap(results_[i].Bitmap);
  }
}

void Pick_Reader::Work() {
  for (;;) {
    std::size_t i = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] {
        return stopping_ || next_to_read_ >= entries_.size() || next_to_read_ < taken_ + window_;
      });
      if (stopping_ || next_to_read_ >= entries_.size()) return;
      i = next_to_read_++;
    }
    Picked_Picture picked = Read_Picked_Picture(entries_[i], twips_x_, twips_y_);
    {
      std::lock_guard lock(mutex_);
      results_[i] = std::move(picked);
      ready_[i] = 1;
    }
    changed_.notify_all();
  }
}

Picked_Picture Pick_Reader::Next(std::size_t i) {
  if (workers_.empty()) return Read_Picked_Picture(entries_[i], twips_x_, twips_y_);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return ready_[i] != 0; });
  Picked_Picture picked = std::move(results_[i]);
  results_[i].Bitmap = nullptr;
  taken_ = i + 1;
  lock.unlock();
  changed_.notify_all();
  return picked;
}

}  // namespace korvo
