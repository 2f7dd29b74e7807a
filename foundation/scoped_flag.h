// A flag set for a scope and put back on every way out of it, exceptions included.
#pragma once

namespace korvo {

class Scoped_Flag {
 public:
  Scoped_Flag(bool& flag, bool value) : flag_(flag), kept_(flag) { flag_ = value; }
  ~Scoped_Flag() { flag_ = kept_; }
  Scoped_Flag(const Scoped_Flag&) = delete;
  Scoped_Flag& operator=(const Scoped_Flag&) = delete;

 private:
  bool& flag_;
  bool kept_;
};

}  // namespace korvo
