#include "imagelib/fills.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "imagelib/colour_models.h"
#include "imagelib/statistics.h"

namespace pelorix {
namespace {

// Bits of the work mask a fill keeps beside the caller's mask.
constexpr std::uint8_t kMember = 0x01;    // found to belong to the region being walked
constexpr std::uint8_t kFlip = 0x02;      // in an island small enough to be inverted
constexpr std::uint8_t kRejected = 0x80;  // tested once and found not to belong

// A run x1 to x2 of pixels on row y, all of them members of the region.
struct Span {
  std::int32_t x1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y = 0;
};

// The pending spans of a walk, last in first out, held in blocks of 1024 so that the stack
// grows without ever copying what it holds; one emptied block is kept for the next push.
class Span_Stack {
 public:
  explicit Span_Stack(std::size_t limit) : limit_(limit) {}

  // False when the limit is reached or no block can be had.
  bool Push(const Span& span) {
    if (count_ >= limit_) return false;
    const std::size_t slot = count_ % kBlock_Spans;
    if (slot == 0 && count_ / kBlock_Spans == blocks_.size()) {
      std::unique_ptr<Block> block =
          spare_ ? std::move(spare_) : std::unique_ptr<Block>(new (std::nothrow) Block);
      if (!block) return false;
      try {
        blocks_.push_back(std::move(block));
      } catch (const std::exception&) {
        return false;
      }
    }
    blocks_[count_ / kBlock_Spans]->spans[slot] = span;
    ++count_;
    return true;
  }

  bool Pop(Span& span) {
    if (count_ == 0) return false;
    --count_;
    span = blocks_[count_ / kBlock_Spans]->spans[count_ % kBlock_Spans];
    if (count_ % kBlock_Spans == 0) {
      spare_ = std::move(blocks_.back());
      blocks_.pop_back();
    }
    return true;
  }

  void Clear() {
    Span span;
    while (Pop(span)) {
    }
  }

 private:
  static constexpr std::size_t kBlock_Spans = 1024;
  struct Block {
    Span spans[kBlock_Spans];
  };
  std::vector<std::unique_ptr<Block>> blocks_;
  std::unique_ptr<Block> spare_;
  std::size_t count_ = 0;
  std::size_t limit_;
};

// The rectangle that holds every pixel a walk marked, so that applying the result does not
// have to visit the whole picture.
struct Box {
  std::int32_t left = std::numeric_limits<std::int32_t>::max();
  std::int32_t right = -1;
  std::int32_t top = std::numeric_limits<std::int32_t>::max();
  std::int32_t bottom = -1;
  void Add(std::int32_t x1, std::int32_t x2, std::int32_t y) {
    left = std::min(left, x1);
    right = std::max(right, x2);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
};

// Walks the eight-connected region of (x, y) among the pixels for which belongs(x, y) holds
// and whose `bit` is clear in `marks`, setting that bit on each; the caller has decided that
// the seed belongs. Each run of members found on a row goes to on_span(x1, x2, y), which may
// stop the walk by returning false. False when the walk stops or its stack cannot grow.
template <class Belongs, class On_Span>
bool Walk_Region(const Mask_Buffer& marks, std::uint8_t bit, std::int32_t x, std::int32_t y,
                 Span_Stack& stack, Belongs&& belongs, On_Span&& on_span) {
  const std::int32_t last_column = marks.Last_Column();
  const std::int32_t last_row = marks.Last_Row();
  const auto free_member = [&](const std::uint8_t* row, std::int32_t cx, std::int32_t cy) {
    return (row[cx] & bit) == 0 && belongs(cx, cy);
  };
  // Marks and reports the run through (cx, cy) and queues it for its neighbouring rows.
  const auto take_run = [&](std::uint8_t* row, std::int32_t cx, std::int32_t cy,
                            std::int32_t& right) {
    std::int32_t left = cx;
    right = cx;
    while (left > 0 && free_member(row, left - 1, cy)) --left;
    while (right < last_column && free_member(row, right + 1, cy)) ++right;
    for (std::int32_t i = left; i <= right; ++i) row[i] = static_cast<std::uint8_t>(row[i] | bit);
    return on_span(left, right, cy) && stack.Push(Span{left, right, cy});
  };

  std::uint8_t* seed_row = marks.Row(y);
  if ((seed_row[x] & bit) != 0) return true;
  std::int32_t right = 0;
  if (!take_run(seed_row, x, y, right)) return false;

  Span span;
  while (stack.Pop(span)) {
    for (const std::int32_t ny : {span.y - 1, span.y + 1}) {
      if (ny < 0 || ny > last_row) continue;
      std::uint8_t* row = marks.Row(ny);
      // Eight-connected: the row above and below is searched one pixel past each end.
      const std::int32_t end = std::min(span.x2 + 1, last_column);
      for (std::int32_t cx = std::max(span.x1 - 1, 0); cx <= end;) {
        if (!free_member(row, cx, ny)) {
          ++cx;
          continue;
        }
        if (!take_run(row, cx, ny, right)) return false;
        cx = right + 2;  // right + 1 has just been found not to be a free member
      }
    }
  }
  return true;
}

// Applies the action to bit 0 of every mask pixel whose work byte carries `bit`.
void Apply_Marked(Mask_Buffer& mask, const Mask_Buffer& marks, std::uint8_t bit, const Box& box,
                  Mask_Action action) {
  for (std::int32_t y = box.top; y <= box.bottom; ++y) {
    std::uint8_t* out = mask.Row(y);
    const std::uint8_t* marked = marks.Row(y);
    for (std::int32_t x = box.left; x <= box.right; ++x) {
      if ((marked[x] & bit) != 0) out[x] = Apply_Action(out[x], action);
    }
  }
}

// The region of pixels whose bit 0 equals the seed's, marked kMember in `marks`.
bool Walk_Equal_Region(const Mask_Buffer& mask, const Mask_Buffer& marks, std::int32_t x,
                       std::int32_t y, Span_Stack& stack, Box& box) {
  const std::uint8_t v = mask.At(x, y) & 1;
  return Walk_Region(
      marks, kMember, x, y, stack,
      [&](std::int32_t cx, std::int32_t cy) { return (mask.At(cx, cy) & 1) == v; },
      [&](std::int32_t x1, std::int32_t x2, std::int32_t cy) {
        box.Add(x1, x2, cy);
        return true;
      });
}

}  // namespace

bool Paint_Fill_Mask_From_Point(Mask_Buffer& mask, std::int32_t x, std::int32_t y,
                                const Fill_Limits& limits) {
  if (!mask.Contains(x, y)) return false;
  Mask_Buffer marks;
  if (!marks.Allocate(mask.Width(), mask.Height())) return false;
  Span_Stack stack(limits.max_pending_spans);
  Box box;
  if (!Walk_Equal_Region(mask, marks, x, y, stack, box)) return false;
  mask.Push_History(true);
  Apply_Marked(mask, marks, kMember, box, Mask_Action::toggle);
  return true;
}

bool Paint_Fill_To_Blocking_Mask_From_Point(Mask_Buffer& mask, const Mask_Buffer& blocking,
                                            std::int32_t x, std::int32_t y,
                                            const Fill_Limits& limits) {
  if (!mask.Contains(x, y)) return false;
  if (blocking.Width() != mask.Width() || blocking.Height() != mask.Height()) return false;
  if ((blocking.At(x, y) & 1) != 0) {
    mask.Push_History(true);
    return true;
  }
  Mask_Buffer marks;
  if (!marks.Allocate(mask.Width(), mask.Height())) return false;
  Span_Stack stack(limits.max_pending_spans);
  Box box;
  const bool walked = Walk_Region(
      marks, kMember, x, y, stack,
      [&](std::int32_t cx, std::int32_t cy) { return (blocking.At(cx, cy) & 1) == 0; },
      [&](std::int32_t x1, std::int32_t x2, std::int32_t cy) {
        box.Add(x1, x2, cy);
        return true;
      });
  if (!walked) return false;
  mask.Push_History(true);
  Apply_Marked(mask, marks, kMember, box, Mask_Action::set);
  return true;
}

std::optional<std::uint64_t> Count_Size_Of_Mask_Island(const Mask_Buffer& mask, std::int32_t x,
                                                        std::int32_t y, const Fill_Limits& limits) {
  if (!mask.Contains(x, y)) return std::nullopt;
  Mask_Buffer marks;
  if (!marks.Allocate(mask.Width(), mask.Height())) return std::nullopt;
  Span_Stack stack(limits.max_pending_spans);
  const std::uint8_t v = mask.At(x, y) & 1;
  std::uint64_t count = 0;
  const bool walked = Walk_Region(
      marks, kMember, x, y, stack,
      [&](std::int32_t cx, std::int32_t cy) { return (mask.At(cx, cy) & 1) == v; },
      [&](std::int32_t x1, std::int32_t x2, std::int32_t) {
        count += static_cast<std::uint64_t>(x2 - x1 + 1);
        return true;
      });
  if (!walked) return std::nullopt;
  return count;
}

bool Toggle_Mask_Islands_From_Point(Mask_Buffer& mask, std::int32_t x, std::int32_t y,
                                    std::int64_t largest_island, const Fill_Limits& limits) {
  if (!mask.Contains(x, y)) return false;
  Mask_Buffer marks;
  if (!marks.Allocate(mask.Width(), mask.Height())) return false;
  const std::uint8_t v = mask.At(x, y) & 1;
  const auto other = [&](std::int32_t cx, std::int32_t cy) { return (mask.At(cx, cy) & 1) != v; };
  Span_Stack region_stack(limits.max_pending_spans);
  Span_Stack island_stack(limits.max_pending_spans);
  Box flips;

  // Counts the island through (cx, cy) when it has not been met yet, and marks it for
  // inversion when it is small enough. Island pixels carry kMember once counted, so the
  // seed's region never walks into them and no island is counted twice.
  const auto visit = [&](std::int32_t cx, std::int32_t cy) {
    if (!mask.Contains(cx, cy) || (marks.At(cx, cy) & kMember) != 0 || !other(cx, cy)) return true;
    std::uint64_t size = 0;
    const bool counted = Walk_Region(marks, kMember, cx, cy, island_stack, other,
                                     [&](std::int32_t x1, std::int32_t x2, std::int32_t) {
                                       size += static_cast<std::uint64_t>(x2 - x1 + 1);
                                       return true;
                                     });
    if (!counted) return false;
    if (largest_island < 0 || size > static_cast<std::uint64_t>(largest_island)) return true;
    return Walk_Region(marks, kFlip, cx, cy, island_stack, other,
                       [&](std::int32_t x1, std::int32_t x2, std::int32_t fy) {
                         flips.Add(x1, x2, fy);
                         return true;
                       });
  };

  const bool walked = Walk_Region(
      marks, kMember, x, y, region_stack,
      [&](std::int32_t cx, std::int32_t cy) { return (mask.At(cx, cy) & 1) == v; },
      [&](std::int32_t x1, std::int32_t x2, std::int32_t cy) {
        // Every neighbour of the run that is not in the region: its two ends and the rows
        // above and below, one pixel past each end.
        if (!visit(x1 - 1, cy) || !visit(x2 + 1, cy)) return false;
        for (const std::int32_t ny : {cy - 1, cy + 1}) {
          if (ny < 0 || ny > mask.Last_Row()) continue;
          for (std::int32_t cx = x1 - 1; cx <= x2 + 1; ++cx) {
            if (!visit(cx, ny)) return false;
          }
        }
        return true;
      });
  if (!walked) return false;
  mask.Push_History(true);
  Apply_Marked(mask, marks, kFlip, flips, Mask_Action::toggle);
  return true;
}

namespace {

// Limits a tolerance bound to a byte.
int Bound(std::int64_t average, std::int64_t offset) {
  return static_cast<int>(std::clamp<std::int64_t>(average + offset, 0, 255));
}

// The colour tests of the wand, each on one pixel as stored (grey, or blue, green, red).
struct Grey_Test {
  int low, high;
  bool operator()(const std::uint8_t* p) const { return low <= p[0] && p[0] <= high; }
};

struct RGB_Test {
  int red_low, red_high, green_low, green_high, blue_low, blue_high;
  bool operator()(const std::uint8_t* p) const {
    return red_low <= p[2] && p[2] <= red_high && green_low <= p[1] && p[1] <= green_high &&
           blue_low <= p[0] && p[0] <= blue_high;
  }
};

struct HSV_Test {
  Hue_Intervals hues;
  int saturation_low, saturation_high, value_low, value_high;
  bool operator()(const std::uint8_t* p) const {
    // The value is the largest component: a cheap refusal before the whole conversion.
    const int value = std::max({p[0], p[1], p[2]});
    if (value < value_low || value > value_high) return false;
    const HSV_Value hsv = RGB_Bytes_To_HSV(p[2], p[1], p[0]);
    if (hsv.saturation < saturation_low || hsv.saturation > saturation_high) return false;
    return (hues.low1 <= hsv.hue && hsv.hue <= hues.high1) ||
           (hues.low2 <= hsv.hue && hsv.hue <= hues.high2);
  }
};

template <class Test>
bool Select_By_Tolerance(const Bitmap_Object& bitmap, Mask_Buffer& mask,
                         const Tolerance_Selection& selection, const Fill_Limits& limits,
                         const Test& test) {
  const Flag_Operation operation = Decode_Flag_Mask_Operation(selection.operation);
  const std::int32_t height = bitmap.Height();
  const std::size_t samples = static_cast<std::size_t>(bitmap.Samples());
  const auto pixel = [&](std::int32_t x, std::int32_t y) {
    return bitmap.Memory_Row(height - 1 - y) + static_cast<std::size_t>(x) * samples;
  };

  if (operation.action == Mask_Action::none) {
    mask.Push_History(operation.keep_current);
    return true;
  }

  if (!selection.adjacent_only) {
    mask.Push_History(operation.keep_current);
    for (std::int32_t y = 0; y < height; ++y) {
      const std::uint8_t* p = pixel(0, y);
      std::uint8_t* m = mask.Row(y);
      for (std::int32_t x = 0; x < mask.Width(); ++x, p += samples) {
        if (operation.within_selection && (m[x] & 1) == 0) continue;
        if (test(p)) m[x] = Apply_Action(m[x], operation.action);
      }
    }
    return true;
  }

  Mask_Buffer marks;
  if (!marks.Allocate(mask.Width(), mask.Height())) return false;
  Box box;
  if (test(pixel(selection.x, selection.y))) {
    Span_Stack stack(limits.max_pending_spans);
    const auto belongs = [&](std::int32_t cx, std::int32_t cy) {
      std::uint8_t& mark = marks.At(cx, cy);
      if ((mark & kRejected) != 0) return false;
      if ((!operation.within_selection || (mask.At(cx, cy) & 1) != 0) && test(pixel(cx, cy))) {
        return true;
      }
      mark = static_cast<std::uint8_t>(mark | kRejected);
      return false;
    };
    const bool walked = Walk_Region(marks, kMember, selection.x, selection.y, stack, belongs,
                                    [&](std::int32_t x1, std::int32_t x2, std::int32_t cy) {
                                      box.Add(x1, x2, cy);
                                      return true;
                                    });
    if (!walked) return false;
  }
  mask.Push_History(operation.keep_current);
  Apply_Marked(mask, marks, kMember, box, operation.action);
  return true;
}

bool Tolerance_Arguments_Fit(const Bitmap_Object& bitmap, const Mask_Buffer& mask,
                             const Tolerance_Selection& selection) {
  return mask.Width() == bitmap.Width() && mask.Height() == bitmap.Height() &&
         mask.Contains(selection.x, selection.y);
}

}  // namespace

bool Calculate_RGB_Tolerance_Mask_From_Point(const Bitmap_Object& bitmap, Mask_Buffer& mask,
                                             const Tolerance_Selection& selection,
                                             const Fill_Limits& limits) {
  if (!bitmap.Is_Grey() && !bitmap.Is_RGB()) return false;
  if (!Tolerance_Arguments_Fit(bitmap, mask, selection)) return false;
  const RGB_HSV average = Area_Average(bitmap, selection.x, selection.y, selection.radius);
  const auto low = [](int a, std::int32_t t) { return Bound(a, -std::int64_t{t}); };
  const auto high = [](int a, std::int32_t t) { return Bound(a, std::int64_t{t}); };
  const std::int32_t* t = selection.tolerance;
  if (bitmap.Is_Grey()) {
    return Select_By_Tolerance(bitmap, mask, selection, limits,
                               Grey_Test{low(average.red, t[0]), high(average.red, t[0])});
  }
  return Select_By_Tolerance(
      bitmap, mask, selection, limits,
      RGB_Test{low(average.red, t[0]), high(average.red, t[0]), low(average.green, t[1]),
               high(average.green, t[1]), low(average.blue, t[2]), high(average.blue, t[2])});
}

bool Calculate_HSV_Tolerance_Mask_From_Point(const Bitmap_Object& bitmap, Mask_Buffer& mask,
                                             const Tolerance_Selection& selection,
                                             const Fill_Limits& limits) {
  if (!bitmap.Is_RGB()) return false;
  if (!Tolerance_Arguments_Fit(bitmap, mask, selection)) return false;
  const RGB_HSV average = Area_Average(bitmap, selection.x, selection.y, selection.radius);
  const std::int32_t* t = selection.tolerance;
  const HSV_Test test{Hue_Range(average.hue, t[0]), Bound(average.saturation, -std::int64_t{t[1]}),
                      Bound(average.saturation, t[1]), Bound(average.value, -std::int64_t{t[2]}),
                      Bound(average.value, t[2])};
  return Select_By_Tolerance(bitmap, mask, selection, limits, test);
}

}  // namespace pelorix
