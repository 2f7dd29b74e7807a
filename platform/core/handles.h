// One table holds every object a handle names: bitmaps, pens, brushes, fonts, regions,
// palettes, DCs, icons, cursors, windows and menus. The image library, the program and the
// forms layer all link the one copy of this table inside the platform library, so a handle
// made on one side is understood on the other.
//
// A handle value carries the object's kind, its slot and the slot's generation. A slot's
// generation changes each time it is reused and a slot is retired before its generation
// could wrap, so no handle value is ever given out twice in a run: a stale, deleted or
// wrong-kind handle fails every call instead of reaching some newer object.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/win_types.h"

namespace platform {

// Handle types are distinct opaque pointers: the compiler keeps an HDC from being passed as
// an HBITMAP. The GDI object handles convert to HGDIOBJ, as DeleteObject and GetObject take.
// The pointers never point at anything.
namespace handle_types {
struct GdiObject {};
struct Bitmap : GdiObject {};
struct Pen : GdiObject {};
struct Brush : GdiObject {};
struct Font : GdiObject {};
struct Region : GdiObject {};
struct Palette : GdiObject {};
struct Dc {};
struct Icon {};
struct Cursor {};
struct Window {};
struct Menu {};
}  // namespace handle_types

using HGDIOBJ = handle_types::GdiObject*;
using HBITMAP = handle_types::Bitmap*;
using HPEN = handle_types::Pen*;
using HBRUSH = handle_types::Brush*;
using HFONT = handle_types::Font*;
using HRGN = handle_types::Region*;
using HPALETTE = handle_types::Palette*;
using HDC = handle_types::Dc*;
using HICON = handle_types::Icon*;
using HCURSOR = handle_types::Cursor*;
using HWND = handle_types::Window*;
using HMENU = handle_types::Menu*;

enum class ObjectKind : std::uint8_t {
  Bitmap = 1,
  Pen,
  Brush,
  Font,
  Region,
  Palette,
  DC,
  Icon,
  Cursor,
  Window,
  Menu,
};
inline constexpr std::size_t kObjectKindCount = 12;  // one past the largest kind

// Kinds that DeleteObject and GetObject accept.
constexpr bool is_gdi_object(ObjectKind kind) {
  return kind >= ObjectKind::Bitmap && kind <= ObjectKind::Palette;
}

struct PixelSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(PixelSize, PixelSize) = default;
};

// Base of every object the table owns. Later layers derive their pens, DCs, icons ... from
// it and register them with add_object.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  virtual ObjectKind kind() const = 0;

  // GetObject for this object: the bytes written to `out` (or needed, when `out` is null),
  // 0 when the buffer is too small or the kind has no description.
  virtual int get_object(int size, void* out) const;

  // The size in pixels of objects that have one (bitmaps, icons, cursors).
  virtual std::optional<PixelSize> pixel_size() const;

  // A DC marks the objects selected into it; DeleteObject refuses an object while it is
  // selected, and the object stays alive (and counted).
  void add_selection() { selections_.fetch_add(1); }
  void remove_selection() { selections_.fetch_sub(1); }
  bool is_selected() const { return selections_.load() > 0; }

 private:
  std::atomic<int> selections_{0};
};

class HandleTable {
 public:
  // Handle value layout: kind in bits 56-63, generation in bits 32-55, slot in bits 0-31.
  // The kind is never 0, so no handle is null, and as an address the value lies far outside
  // user space: code that dereferences a handle faults at once.
  static constexpr int kGenerationShift = 32;
  static constexpr int kKindShift = 56;
  // The largest generation a slot reaches before it is retired.
  static constexpr std::uint32_t kMaxGeneration = (1u << 24) - 1;

  explicit HandleTable(std::uint32_t max_generation = kMaxGeneration);

  // Registers an object and returns its new handle value; 0 when the table is full.
  std::uintptr_t add(std::shared_ptr<Object> object);

  // The live object named by a handle value, or null.
  std::shared_ptr<Object> find(std::uintptr_t handle) const;

  // Deletes the object named by a handle value. Refuses (false) when the handle is dead,
  // when `accepts` refuses its kind, or when the object is selected into a DC. The object
  // itself is destroyed outside the table's lock once its last user lets go of it.
  bool remove(std::uintptr_t handle, bool (*accepts)(ObjectKind));

  // Objects of a kind that have a live handle.
  std::size_t live_objects(ObjectKind kind) const;

 private:
  struct Slot {
    std::shared_ptr<Object> object;
    std::uint32_t generation = 0;
  };
  const Slot* live_slot(std::uintptr_t handle) const;  // needs mutex_ held

  const std::uint32_t max_generation_;
  mutable std::mutex mutex_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_slots_;
  std::array<std::size_t, kObjectKindCount> live_{};
};

// The process's one table.
HandleTable& handle_table();

std::size_t live_objects(ObjectKind kind);

// Which object kinds each handle type may name.
template <class H>
struct HandleKinds;
template <ObjectKind K>
struct OneKind {
  static constexpr bool accepts(ObjectKind kind) { return kind == K; }
};
template <> struct HandleKinds<HGDIOBJ> {
  static constexpr bool accepts(ObjectKind kind) { return is_gdi_object(kind); }
};
template <> struct HandleKinds<HBITMAP> : OneKind<ObjectKind::Bitmap> {};
template <> struct HandleKinds<HPEN> : OneKind<ObjectKind::Pen> {};
template <> struct HandleKinds<HBRUSH> : OneKind<ObjectKind::Brush> {};
template <> struct HandleKinds<HFONT> : OneKind<ObjectKind::Font> {};
template <> struct HandleKinds<HRGN> : OneKind<ObjectKind::Region> {};
template <> struct HandleKinds<HPALETTE> : OneKind<ObjectKind::Palette> {};
template <> struct HandleKinds<HDC> : OneKind<ObjectKind::DC> {};
template <> struct HandleKinds<HICON> : OneKind<ObjectKind::Icon> {};
template <> struct HandleKinds<HCURSOR> : OneKind<ObjectKind::Cursor> {};
template <> struct HandleKinds<HWND> : OneKind<ObjectKind::Window> {};
template <> struct HandleKinds<HMENU> : OneKind<ObjectKind::Menu> {};

template <class H>
std::uintptr_t handle_value(H handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}
template <class H>
H handle_from_value(std::uintptr_t value) {
  return reinterpret_cast<H>(value);
}

// Registers an object under a new handle of type H; null when H cannot name its kind or
// the table is full.
template <class H>
H add_object(std::shared_ptr<Object> object) {
  if (!object || !HandleKinds<H>::accepts(object->kind())) return nullptr;
  return handle_from_value<H>(handle_table().add(std::move(object)));
}

// The live object a handle names, as T; null when the handle is null, stale or deleted, or
// names an object of another kind or class.
template <class T, class H>
std::shared_ptr<T> find_object(H handle) {
  std::shared_ptr<Object> object = handle_table().find(handle_value(handle));
  if (!object || !HandleKinds<H>::accepts(object->kind())) return nullptr;
  return std::dynamic_pointer_cast<T>(std::move(object));
}

// Deletes the object a handle names (see HandleTable::remove).
template <class H>
bool remove_object(H handle) {
  return handle_table().remove(handle_value(handle), &HandleKinds<H>::accepts);
}

// GDI object calls for every kind of GDI object.
int GetObject(HGDIOBJ h, int c, void* pv);
bool DeleteObject(HGDIOBJ ho);
DWORD GetObjectType(HGDIOBJ h);  // OBJ_BITMAP ..., 0 for a dead handle

}  // namespace platform
