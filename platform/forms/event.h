// Control events: handlers connected to an Event run synchronously, in connection order, each
// inside an event boundary. By-reference arguments (Cancel, KeyCode, KeyAscii ...) are passed
// as references, so a handler's change is seen by the next handler and by the raiser.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Runs one handler call. A platform::rt::RuntimeError that escapes is shown in an exclamation
// box titled App.Title and the call returns; std::bad_alloc is shown as runtime error 7. Any
// other exception is a defect: it is written to stderr and the program exits with status 70.
void event_boundary(const std::function<void()>& handler);

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Connection = int;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Connection connect(Handler handler) {
    handlers_.push_back(std::make_shared<Slot>(Slot{++last_id_, std::move(handler)}));
    return last_id_;
  }
  void disconnect(Connection id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->handler = nullptr;
        handlers_.erase(it);
        return;
      }
    }
  }
  void disconnect_all() {
    for (auto& slot : handlers_) slot->handler = nullptr;
    handlers_.clear();
  }
  bool connected() const { return !handlers_.empty(); }

  // Handlers may connect, disconnect and raise again while this runs: the ones connected
  // when it began run, unless they were disconnected before their turn.
  void raise(Args... args) const {
    const auto snapshot = handlers_;
    for (const auto& slot : snapshot) {
      if (!slot->handler) continue;
      event_boundary([&] { slot->handler(args...); });
    }
  }
  void operator()(Args... args) const { raise(args...); }

 private:
  struct Slot {
    Connection id;
    Handler handler;
  };
  std::vector<std::shared_ptr<Slot>> handlers_;
  Connection last_id_ = 0;
};

}  // namespace platform
