// Reads working bitmaps again that left the picture list's cache, on worker threads as a pick
// reads its files, and hands each result to the window's thread when it is read. A request
// names the picture by key and carries what the record knew of its file; the read itself is
// the caller's (Read_Working_Bitmap_Again in the picture list), so that it answers as a pick
// of the file would.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/core/handles.h"

namespace korvo {

struct Working_Bitmap_Request {
  std::int32_t Key = 0;
  std::string Path;
  std::int32_t Image_Type = 0;
  std::int32_t Divisor = 8;
  std::int32_t Rotate = 0;
  std::int32_t Flip = 0;
  // The file as the record's bitmap was read from it; 0 and 0: not known, not compared.
  std::uint64_t File_Time = 0;
  std::uint64_t File_Bytes = 0;
  float Twips_Per_Pixel_X = 15;
  float Twips_Per_Pixel_Y = 15;
};

struct Working_Bitmap_Result {
  Working_Bitmap_Request Request;
  platform::HBITMAP Bitmap = nullptr;  // the taker's, to delete
  std::string Failure;                 // without a bitmap: why, in words
  // The file's write time and length as read.
  std::uint64_t File_Time = 0;
  std::uint64_t File_Bytes = 0;
  // The file changed since the record's bitmap was read: it was read as a pick reads it, and
  // these are its new facts (the date and kilobytes as the list records them).
  bool Changed = false;
  std::int32_t Divisor = 8;
  double File_Date = 0;
  std::int32_t File_Size = 0;
  std::int32_t Width = 0, Height = 0, Depth = 0, Horz_Resolution = 0, Vert_Resolution = 0;
};

class Working_Bitmap_Reader {
 public:
  // Reads one request; called on the worker threads, so it must be safe on any thread.
  using Read = std::function<Working_Bitmap_Result(const Working_Bitmap_Request&)>;
  // Runs on the window's thread with each result; a bitmap it does not take (setting the
  // result's Bitmap to null) is deleted after it.
  using Deliver = std::function<void(Working_Bitmap_Result&)>;
  // Runs a step on the window's thread later, between messages; callable from any thread.
  using Post = std::function<void(std::function<void()>)>;

  // threads 0 reads each request on the asking thread, and still hands it over through post.
  Working_Bitmap_Reader(int threads, Read read, Deliver deliver, Post post);
  // Stops the workers (each finishes the file in hand); results not yet handed over are
  // deleted, now or when their posted step runs or is dropped.
  ~Working_Bitmap_Reader();
  Working_Bitmap_Reader(const Working_Bitmap_Reader&) = delete;
  Working_Bitmap_Reader& operator=(const Working_Bitmap_Reader&) = delete;

  // Asks for a read; false (and nothing asked) when the key is asked already and not yet
  // handed over. Requests are read in the order asked.
  bool Ask(Working_Bitmap_Request request);
  bool Asked(std::int32_t key) const;
  // Drops the requests no worker has started (the pictures no longer shown).
  void Forget_Waiting();
  // The requests asked and not yet handed over.
  std::size_t Outstanding() const;

 private:
  struct Shared;
  void Work();
  void Hand_Over(Working_Bitmap_Result result);

  std::shared_ptr<Shared> shared_;
  Read read_;
  Post post_;
  int threads_;
  std::vector<std::thread> workers_;
};

}  // namespace korvo
