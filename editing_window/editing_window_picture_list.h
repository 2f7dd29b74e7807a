// Editing_Window_Picture_List: the picture list an editing window steps through, as the frame
// reaches it: the keys in film-strip order, the shown picture's place (1 the first) and key,
// the list taken at an opening, a new order from the strip, and whether a step may be taken.
//
// The frame keeps a plain list of keys (Editing_Window_Keys); a window that keeps more about
// each picture (Adjust, its bitmaps) implements the list over what it keeps, and each keeps its
// own rules for building the list and for a step past either end.
//
// A rearranged strip follows the shown picture (Rearrange, written here once): the list takes
// the strip's order and the shown picture stays shown at its new place, so that Previous and
// Next step from there.
#pragma once

#include <cstdint>
#include <vector>

namespace korvo {

class Editing_Window_Picture_List {
 public:
  virtual std::int32_t Count() const = 0;
  virtual std::vector<std::int32_t> Keys() const = 0;
  // The shown picture's place in the list (1 the first).
  virtual std::int32_t Current_Index() const = 0;
  // The key of the picture shown (0 before the first is shown).
  virtual std::int32_t Current_Key() const = 0;
  // The 1-based position of the key; 0 when it is not held.
  virtual std::int32_t Index_Of_Key(std::int32_t key) const = 0;
  // Takes the keys of an opening as the list; the first is the one to show.
  virtual void Build(const std::vector<std::int32_t>& keys) = 0;
  virtual void Set_Current_Index(std::int32_t index) = 0;
  // Whether a step to index is taken (the list's own rule at either end): false leaves the
  // shown picture without a question. A step taken sets the index as it is; the showing
  // wraps it into the list when the list's rule does.
  virtual bool Steps_To(std::int32_t index) const = 0;
  // Takes the picture at the current index as the shown one, the index wrapped round into the
  // list first (before the first the last, after the last the first): false, with the shown
  // key kept, when the list is empty.
  virtual bool Show_Current() = 0;

  // Takes the strip's order of ids and keeps the shown picture shown at its new place.
  void Rearrange(const std::vector<std::int32_t>& ids) {
    Take_Order(ids);
    const std::int32_t shown = Index_Of_Key(Current_Key());
    if (shown >= 1) Set_Current_Index(shown);
  }

 protected:
  ~Editing_Window_Picture_List() = default;
  // index wrapped round into a list of count pictures: below 1 the last, above count the first.
  static std::int32_t Wrapped_Index(std::int32_t index, std::int32_t count) {
    if (index < 1) return count;
    if (index > count) return 1;
    return index;
  }
  // Puts the list in the order of the strip's ids.
  virtual void Take_Order(const std::vector<std::int32_t>& ids) = 0;
};

// The frame's own list: the keys as given, wrapped round at either end by a step.
class Editing_Window_Keys final : public Editing_Window_Picture_List {
 public:
  std::int32_t Count() const override { return static_cast<std::int32_t>(keys_.size()); }
  std::vector<std::int32_t> Keys() const override { return keys_; }
  std::int32_t Current_Index() const override { return index_; }
  std::int32_t Current_Key() const override { return key_; }
  std::int32_t Index_Of_Key(std::int32_t key) const override;
  // The key shown before stays the current key until another is shown.
  void Build(const std::vector<std::int32_t>& keys) override {
    keys_ = keys;
    index_ = 1;
  }
  void Set_Current_Index(std::int32_t index) override { index_ = index; }
  // Every step is taken; the showing wraps round: before the first the last, after the last
  // the first.
  bool Steps_To(std::int32_t) const override { return true; }
  bool Show_Current() override;

 private:
  void Take_Order(const std::vector<std::int32_t>& ids) override { keys_ = ids; }

  std::vector<std::int32_t> keys_;
  std::int32_t index_ = 0;
  std::int32_t key_ = 0;
};

}  // namespace korvo
