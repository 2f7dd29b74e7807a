/*
 * Turns shared objects into integer handles and back, so that an outdated handle is recognised
 * instead of reaching a newer object. A handle packs the kind, a generation and a slot number; the
 * slot holds the object and the generation it was last given out with. Adding raises the
 * generation, and lookups compare all three parts under the table's mutex. The free functions at
 * the end work on one table shared by the process.
 */
#include "platform/core/handles.h"

#include <utility>

namespace platform {
namespace {

constexpr int kGenerationShift = HandleTable::kGenerationShift;
constexpr int kKindShift = HandleTable::kKindShift;
constexpr std::uintptr_t kGenerationMask = HandleTable::kMaxGeneration;
constexpr std::uintptr_t kSlotMask = 0xFFFFFFFFu;
constexpr std::size_t kMaxSlots = std::size_t{1} << 32;

// The fields must not overlap: the slot has to stay below 2^32 and the generation within
// kGenerationMask. As add refuses kind 0, a valid handle is never 0.
std::uintptr_t encode(ObjectKind kind, std::uint32_t generation, std::size_t slot) {
  return (std::uintptr_t{static_cast<std::uint8_t>(kind)} << kKindShift) |
         (std::uintptr_t{generation} << kGenerationShift) | std::uintptr_t{slot};
}

ObjectKind kind_of(std::uintptr_t handle) {
  return static_cast<ObjectKind>(handle >> kKindShift);
}
std::uint32_t generation_of(std::uintptr_t handle) {
  return static_cast<std::uint32_t>((handle >> kGenerationShift) & kGenerationMask);
}
std::size_t slot_of(std::uintptr_t handle) { return handle & kSlotMask; }

constexpr DWORD object_type(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Bitmap: return OBJ_BITMAP;
    case ObjectKind::Pen: return OBJ_PEN;
    case ObjectKind::Brush: return OBJ_BRUSH;
    case ObjectKind::Font: return OBJ_FONT;
    case ObjectKind::Region: return OBJ_REGION;
    case ObjectKind::Palette: return OBJ_PAL;
    default: return 0;
  }
}

}  // namespace

int Object::get_object(int, void*) const { return 0; }

std::optional<PixelSize> Object::pixel_size() const { return std::nullopt; }

// Clamped because a larger generation would spill into the kind bits. A lower limit retires slots
// sooner.
HandleTable::HandleTable(std::uint32_t max_generation)
    : max_generation_(max_generation < kMaxGeneration ? max_generation : kMaxGeneration) {}

// Returns 0 for a null object, a kind out of range or a full table.
std::uintptr_t HandleTable::add(std::shared_ptr<Object> object) {
  if (!object) return 0;
  const ObjectKind kind = object->kind();
  const auto k = static_cast<std::size_t>(kind);
  if (k == 0 || k >= kObjectKindCount) return 0;

  std::lock_guard lock(mutex_);
  std::size_t slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    // Retired slots still count towards this limit, since slots_ never shrinks here.
    if (slots_.size() >= kMaxSlots) return 0;
    slot = slots_.size();
    slots_.emplace_back();
  }
  Slot& s = slots_[slot];
  ++s.generation;  // freed slots keep their last generation, so this is always new
  s.object = std::move(object);
  ++live_[k];
  return encode(kind, s.generation, slot);
}

// Call with mutex_ held, and use the pointer only while it is held, because add may move the
// slots. If a slot was freed at generation 1 and refilled at 2, the old handle still carries 1 and
// is refused.
const HandleTable::Slot* HandleTable::live_slot(std::uintptr_t handle) const {
  const std::size_t slot = slot_of(handle);
  if (slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  if (!s.object || s.generation != generation_of(handle) || s.object->kind() != kind_of(handle))
    return nullptr;
  return &s;
}

// The returned reference keeps the object alive even if another thread removes the handle
// meanwhile.
std::shared_ptr<Object> HandleTable::find(std::uintptr_t handle) const {
  std::lock_guard lock(mutex_);
  const Slot* s = live_slot(handle);
  return s ? s->object : nullptr;
}

// A null `accepts` allows every kind. A refused removal, such as that of a selected object,
// changes nothing.
bool HandleTable::remove(std::uintptr_t handle, bool (*accepts)(ObjectKind)) {
  std::shared_ptr<Object> doomed;  // released after the lock: destructors may call back
  {
    std::lock_guard lock(mutex_);
    const Slot* live = live_slot(handle);
    // kind() and is_selected() run under the lock, so their overrides must not call into the
    // table.
    if (!live || (accepts && !accepts(live->object->kind())) || live->object->is_selected())
      return false;
    const std::size_t slot = slot_of(handle);
    Slot& s = slots_[slot];
    // Emptying the slot makes its handle invalid at once, even while others still share the
    // object.
    doomed = std::move(s.object);
    --live_[static_cast<std::size_t>(doomed->kind())];
    // A slot at its last generation is retired rather than reused, so its handles can
    // never come back.
    if (s.generation < max_generation_) free_slots_.push_back(static_cast<std::uint32_t>(slot));
  }
  return true;
}

// Kind 0 gives 0, as add never counts it.
std::size_t HandleTable::live_objects(ObjectKind kind) const {
  const auto k = static_cast<std::size_t>(kind);
  if (k >= kObjectKindCount) return 0;
  std::lock_guard lock(mutex_);
  return live_[k];
}

HandleTable& handle_table() {
  // Never destroyed: pictures and objects held in other statics may still release handles
  // while the process exits.
  static HandleTable* const table = new HandleTable();
  return *table;
}

std::size_t live_objects(ObjectKind kind) { return handle_table().live_objects(kind); }

int GetObject(HGDIOBJ h, int c, void* pv) {
  const std::shared_ptr<Object> object = find_object<Object>(h);
  // A buffer needs a positive size; with a null pv, c is not checked here and goes on to the
  // object.
  if (!object || (pv != nullptr && c <= 0)) return 0;
  return object->get_object(c, pv);
}

bool DeleteObject(HGDIOBJ ho) { return remove_object(ho); }

// Gives 0 both for a dead handle and for a kind that object_type does not list.
DWORD GetObjectType(HGDIOBJ h) {
  const std::shared_ptr<Object> object = find_object<Object>(h);
  return object ? object_type(object->kind()) : 0;
}

}  // namespace platform
