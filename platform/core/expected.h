// A value or a Windows error code: the result type of the platform's file calls.
// (std::expected is C++23; the project builds as C++20.)
#pragma once

#include <cstdint>
#include <utility>
#include <variant>

namespace platform {

// A Windows system error code (2 file not found, 3 path not found, 5 access denied ...).
struct WinError {
  std::uint32_t code = 0;
  friend bool operator==(WinError, WinError) = default;
};

template <class T>
class Expected {
 public:
  Expected(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Expected(WinError error) : v_(std::in_place_index<1>, error) {}

  bool has_value() const { return v_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  WinError error() const { return std::get<1>(v_); }
  T value_or(T fallback) const { return has_value() ? value() : fallback; }

 private:
  std::variant<T, WinError> v_;
};

// For calls that return nothing but may fail.
template <>
class Expected<void> {
 public:
  Expected() = default;
  Expected(WinError error) : error_(error), failed_(true) {}
  bool has_value() const { return !failed_; }
  explicit operator bool() const { return has_value(); }
  WinError error() const { return error_; }

 private:
  WinError error_{};
  bool failed_ = false;
};

}  // namespace platform
