#include "main_window/working_bitmap_reader.h"

#include <utility>

#include "picture_ops/wrappers.h"

namespace korvo {

// What the workers and the posted steps share; a posted step that runs after the reader went
// finds it gone through its weak pointer and deletes its bitmap.
struct Working_Bitmap_Reader::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Working_Bitmap_Request> waiting;
  std::unordered_set<std::int32_t> asked;  // waiting, in a worker's hands or posted
  bool stopping = false;
  Deliver deliver;
};

namespace {

// A result on its way to the window's thread: deleted with its bitmap unless taken.
struct Result_In_Flight {
  Working_Bitmap_Result result;
  Result_In_Flight() = default;
  Result_In_Flight(const Result_In_Flight&) = delete;
  Result_In_Flight& operator=(const Result_In_Flight&) = delete;
  ~Result_In_Flight() { Delete_Bitmap(result.Bitmap); }
};

}  // namespace

Working_Bitmap_Reader::Working_Bitmap_Reader(int threads, Read read, Deliver deliver, Post post)
    : shared_(std::make_shared<Shared>()),
      read_(std::move(read)),
      post_(std::move(post)),
      threads_(threads) {
  shared_->deliver = std::move(deliver);
}

Working_Bitmap_Reader::~Working_Bitmap_Reader() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    shared_->waiting.clear();
  }
  shared_->changed.notify_all();
  for (auto& worker : workers_) worker.join();
}

bool Working_Bitmap_Reader::Ask(Working_Bitmap_Request request) {
  {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->asked.insert(request.Key).second) return false;
    if (threads_ > 0) {
      shared_->waiting.push_back(std::move(request));
      // The workers start with the first request and wait for the next ones.
      while (workers_.size() < static_cast<std::size_t>(threads_)) {
        workers_.emplace_back([this] { Work(); });
      }
    }
  }
  if (threads_ > 0) {
    shared_->changed.notify_one();
  } else {
    Hand_Over(read_(request));
  }
  return true;
}

bool Working_Bitmap_Reader::Asked(std::int32_t key) const {
  std::lock_guard lock(shared_->mutex);
  return shared_->asked.count(key) != 0;
}

void Working_Bitmap_Reader::Forget_Waiting() {
  std::lock_guard lock(shared_->mutex);
  for (const Working_Bitmap_Request& request : shared_->waiting) shared_->asked.erase(request.Key);
  shared_->waiting.clear();
}

std::size_t Working_Bitmap_Reader::Outstanding() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->asked.size();
}

void Working_Bitmap_Reader::Work() {
  for (;;) {
    Working_Bitmap_Request request;
    {
      std::unique_lock lock(shared_->mutex);
      shared_->changed.wait(lock,
                            [this] { return shared_->stopping || !shared_->waiting.empty(); });
      if (shared_->stopping) return;
      request = std::move(shared_->waiting.front());
      shared_->waiting.pop_front();
    }
    Hand_Over(read_(request));
  }
}

void Working_Bitmap_Reader::Hand_Over(Working_Bitmap_Result result) {
  auto flight = std::make_shared<Result_In_Flight>();
  flight->result = std::move(result);
  std::weak_ptr<Shared> shared = shared_;
  post_([shared, flight] {
    const std::shared_ptr<Shared> alive = shared.lock();
    if (!alive) return;
    {
      std::lock_guard lock(alive->mutex);
      alive->asked.erase(flight->result.Request.Key);
    }
    alive->deliver(flight->result);
  });
}

}  // namespace korvo
