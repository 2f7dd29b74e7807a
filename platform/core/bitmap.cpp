#include "platform/core/bitmap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace platform {
namespace {

struct Layout {
  std::int32_t width;
  std::int32_t rows;
  bool top_down;
  int bits_per_pixel;
  std::size_t stride;
  std::size_t bytes;
};

// Every size is computed in 64 bits, so no header can make it wrap.
std::optional<Layout> layout_of(const BITMAPINFOHEADER& h) {
  if (h.biSize != 40 && h.biSize != 108 && h.biSize != 124) return std::nullopt;
  if (h.biWidth < 1 || h.biHeight == 0 || h.biPlanes != 1) return std::nullopt;
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 24:
      if (h.biCompression != BI_RGB) return std::nullopt;
      break;
    case 16: case 32:
      if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  const std::uint64_t row_bits = std::uint64_t(h.biWidth) * h.biBitCount;
  const std::uint64_t stride = (row_bits + 31) / 32 * 4;
  // bmWidthBytes is a LONG.
  if (stride > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
  const std::uint64_t rows =
      h.biHeight > 0 ? std::uint64_t(h.biHeight) : std::uint64_t(-std::int64_t(h.biHeight));
  if (rows > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
  const std::uint64_t bytes = stride * rows;  // both below 2^31: no overflow
  if (bytes > kMaxSectionBytes) return std::nullopt;
  return Layout{h.biWidth, static_cast<std::int32_t>(rows), h.biHeight < 0, h.biBitCount,
                static_cast<std::size_t>(stride), static_cast<std::size_t>(bytes)};
}

// Bit-field masks must each be one run of bits inside the pixel, and must not overlap.
bool valid_masks(const std::array<DWORD, 3>& masks, int bits_per_pixel) {
  const std::uint64_t pixel = (std::uint64_t{1} << bits_per_pixel) - 1;
  DWORD seen = 0;
  for (DWORD m : masks) {
    if (m == 0 || (m & ~pixel) != 0 || (m & seen) != 0) return false;
    const DWORD low_bit = m & (~m + 1);
    if (((m + low_bit) & m) != 0) return false;  // not contiguous
    seen |= m;
  }
  return true;
}

DWORD read_dword(std::span<const std::uint8_t> bytes, std::size_t offset) {
  DWORD v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// Sections from this size on (a working bitmap is rarely smaller) ask for huge pages.
constexpr std::size_t kAdvised_From = std::size_t{16} << 10;

// When the block lies in the program's data segment (the C library's first heap, which
// serves every thread where the program keeps to one heap), asks for huge pages on the part
// of the segment grown since last asked. A working bitmap is written in full right after it
// is allocated, and where the system hands out that fresh memory page by page, the faults of
// a pick's bitmaps cost more than decoding them. Blocks elsewhere (other heaps, mappings of
// their own, another allocator's memory) are left alone.
void advise_grown_heap(const std::uint8_t* block, std::size_t bytes) {
  constexpr std::uintptr_t kHuge_Page = std::uintptr_t{2} << 20;
  constexpr std::uintptr_t kPage = 4096;
  static std::atomic<std::uintptr_t> advised_to{0};
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const auto first = reinterpret_cast<std::uintptr_t>(block);
  if (first + bytes > end) return;
  std::uintptr_t from = advised_to.load(std::memory_order_relaxed);
  // A segment that shrank since is asked anew as it grows again.
  const std::uintptr_t start = from != 0 && from <= end ? from : first & ~(kHuge_Page - 1);
  if (start >= end || first < start) return;
  // One thread asks for each stretch; the others find it asked.
  if (!advised_to.compare_exchange_strong(from, end)) return;
  const std::uintptr_t aligned = start & ~(kPage - 1);
  madvise(reinterpret_cast<void*>(aligned), end - aligned, MADV_HUGEPAGE);
}

// Zeroed pixel memory. A photo-sized section is mapped with huge pages where the system
// offers them: filling 12 megapixels page by page otherwise costs more than decoding them.
std::unique_ptr<std::uint8_t[], SectionMemoryFree> allocate_zeroed(std::size_t bytes) {
  constexpr std::size_t kMapFrom = std::size_t{4} << 20;
  if (bytes >= kMapFrom) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    madvise(p, bytes, MADV_HUGEPAGE);
    return std::unique_ptr<std::uint8_t[], SectionMemoryFree>(static_cast<std::uint8_t*>(p),
                                                             SectionMemoryFree{bytes});
  }
  // calloc: blocks come zeroed from the system without being written.
  auto* block = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
  if (block != nullptr && bytes >= kAdvised_From) advise_grown_heap(block, bytes);
  return std::unique_ptr<std::uint8_t[], SectionMemoryFree>(block);
}

}  // namespace

void SectionMemoryFree::operator()(std::uint8_t* p) const {
  if (mapped_bytes > 0) {
    munmap(p, mapped_bytes);
  } else {
    std::free(p);
  }
}

Bitmap::~Bitmap() = default;

std::uint8_t* Bitmap::row(std::int32_t y) {
  return const_cast<std::uint8_t*>(std::as_const(*this).row(y));
}

const std::uint8_t* Bitmap::row(std::int32_t y) const {
  if (y < 0 || y >= rows_) return nullptr;
  const std::size_t memory_row = top_down_ ? std::size_t(y) : std::size_t(rows_ - 1 - y);
  return bits_.get() + memory_row * stride_;
}

int Bitmap::get_object(int size, void* out) const {
  const int full = is_section_ ? int(sizeof(DIBSECTION)) : int(sizeof(BITMAP));
  if (out == nullptr) return full;
  if (size < int(sizeof(BITMAP))) return 0;
  BITMAP bm{};
  bm.bmType = 0;
  bm.bmWidth = width_;
  bm.bmHeight = rows_;
  bm.bmWidthBytes = static_cast<LONG>(stride_);
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(bits_per_pixel_);
  bm.bmBits = is_section_ ? bits_.get() : nullptr;
  if (is_section_ && size >= int(sizeof(DIBSECTION))) {
    DIBSECTION ds{};
    ds.dsBm = bm;
    ds.dsBmih = header_;
    for (int i = 0; i < 3; ++i) ds.dsBitfields[i] = masks_[i];
    std::memcpy(out, &ds, sizeof ds);
    return int(sizeof ds);
  }
  std::memcpy(out, &bm, sizeof bm);
  return int(sizeof bm);
}

std::optional<PixelSize> Bitmap::pixel_size() const { return PixelSize{width_, rows_}; }

std::optional<std::size_t> dib_image_size(const BITMAPINFOHEADER& header) {
  const std::optional<Layout> layout = layout_of(header);
  if (!layout) return std::nullopt;
  return layout->bytes;
}

HBITMAP CreateDIBSection(HDC, std::span<const std::uint8_t> info, UINT usage, void** bits) {
  if (bits) *bits = nullptr;
  if (usage != DIB_RGB_COLORS || info.size() < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER header;
  std::memcpy(&header, info.data(), sizeof header);
  const std::optional<Layout> layout = layout_of(header);
  if (!layout || info.size() < header.biSize) return nullptr;

  std::array<DWORD, 3> masks{};
  if (header.biCompression == BI_BITFIELDS) {
    // After a 40-byte header, or inside a larger one at the same offset.
    if (info.size() < sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD)) return nullptr;
    for (std::size_t i = 0; i < 3; ++i) masks[i] = read_dword(info, 40 + 4 * i);
    if (!valid_masks(masks, layout->bits_per_pixel)) return nullptr;
  } else if (layout->bits_per_pixel == 16) {
    masks = {0x7C00, 0x03E0, 0x001F};
  } else if (layout->bits_per_pixel > 16) {
    masks = {0xFF0000, 0x00FF00, 0x0000FF};
  }

  std::vector<RGBQUAD> colors;
  if (layout->bits_per_pixel <= 8) {
    const std::size_t entries = std::size_t{1} << layout->bits_per_pixel;
    const std::size_t given =
        header.biClrUsed == 0 || header.biClrUsed > entries ? entries : header.biClrUsed;
    if (info.size() - header.biSize < given * sizeof(RGBQUAD)) return nullptr;
    colors.resize(entries, RGBQUAD{0, 0, 0, 0});
    std::memcpy(colors.data(), info.data() + header.biSize, given * sizeof(RGBQUAD));
  }

  std::unique_ptr<std::uint8_t[], SectionMemoryFree> memory = allocate_zeroed(layout->bytes);
  if (!memory) return nullptr;

  std::shared_ptr<Bitmap> bitmap(new Bitmap());
  bitmap->width_ = layout->width;
  bitmap->rows_ = layout->rows;
  bitmap->top_down_ = layout->top_down;
  bitmap->bits_per_pixel_ = layout->bits_per_pixel;
  bitmap->stride_ = layout->stride;
  bitmap->is_section_ = true;
  bitmap->bits_ = std::move(memory);
  bitmap->colors_ = std::move(colors);
  bitmap->masks_ = masks;
  bitmap->header_ = header;
  bitmap->header_.biSize = sizeof(BITMAPINFOHEADER);
  bitmap->header_.biSizeImage =
      layout->bytes <= std::numeric_limits<DWORD>::max() ? static_cast<DWORD>(layout->bytes) : 0;

  void* const address = bitmap->bits_.get();
  const HBITMAP handle = add_object<HBITMAP>(std::move(bitmap));
  if (handle && bits) *bits = address;
  return handle;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits) {
  if (info == nullptr) {
    if (bits) *bits = nullptr;
    return nullptr;
  }
  return CreateDIBSection(
      hdc, std::span(reinterpret_cast<const std::uint8_t*>(info), sizeof(BITMAPINFO)), usage,
      bits);
}

std::optional<std::vector<RGBQUAD>> dib_color_table(HBITMAP bitmap) {
  const std::shared_ptr<Bitmap> object = find_object<Bitmap>(bitmap);
  if (!object) return std::nullopt;
  const std::span<const RGBQUAD> colors = object->color_table();
  return std::vector<RGBQUAD>(colors.begin(), colors.end());
}

HBITMAP create_device_bitmap(const BITMAPINFO* info) {
  const HBITMAP handle = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, nullptr);
  if (const auto bitmap = find_object<Bitmap>(handle)) bitmap->is_section_ = false;
  return handle;
}

}  // namespace platform
