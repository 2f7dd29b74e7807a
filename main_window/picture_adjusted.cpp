// A picture produced for output: its file (or its working bitmap) with the rotation, flips and
// every operation-script item applied in stored order, the text objects drawn in.
#include <string>

#include "foundation/round_long.h"
#include "main_window/picture_interface.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/components.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"
#include "rich_text/object/picture_text.h"

namespace korvo {

namespace {

// One item applied to the current bitmap: the operation's new bitmap, or null when the item
// is skipped (no such type, values out of bounds, text that does not parse) or fails.
struct Item_Context {
  std::int32_t divisor = 1;
  bool whole_division = false;  // the working-bitmap form drops the fraction of crop margins
  std::int32_t rotation = 0;    // of the output, 0 .. 359
  std::int32_t width = 0;       // the file's own size, before rotation
  std::int32_t height = 0;
};

// Never deletes current: that stays with the caller, which keeps using it when null comes back.
// Each case parses its own text format first, so an item that does not parse changes nothing.
platform::HBITMAP Apply_Item(const Script_Item& item, platform::HBITMAP current,
                             const Item_Context& c) {
  switch (item.Type) {
    case Script_Item_ConOpt: {
      float shadow = 0, highlight = 0;
      std::int32_t mode = 0;
      if (!Parse_ConOpt_Item(item.Text, shadow, highlight, mode)) return nullptr;
      return Contrast_Optimize_Bitmap(current, shadow, highlight, mode);
    }
    case Script_Item_SatVal: {
      float s = 0, v = 0;
      if (!Parse_SatVal_Item(item.Text, s, v)) return nullptr;
      // Written as a negated range test so that a NaN, which fails every comparison, is refused
      // together with values outside 0.1 to 9.9.
      if (!(s >= 0.1f && s <= 9.9f && v >= 0.1f && v <= 9.9f)) return nullptr;
      Level_Table saturation{}, value{};
      if (!Build_Scale_Table(s, saturation) || !Build_Scale_Table(v, value)) return nullptr;
      return Create_HSV_Table_Mapped_Bitmap(current, saturation, value);
    }
    case Script_Item_ColBal: {
      float r = 0, g = 0, b = 0;
      if (!Parse_ColBal_Item(item.Text, r, g, b)) return nullptr;
      Level_Table red{}, green{}, blue{};
      // All three tables must build before the bitmap is touched; one bad factor skips the whole
      // item rather than balancing only some of the colours.
      if (!Build_Scale_Table(r, red) || !Build_Scale_Table(g, green) ||
          !Build_Scale_Table(b, blue)) {
        return nullptr;
      }
      return Create_Table_Mapped_Bitmap(current, 7, red, green, blue);
    }
    case Script_Item_Gamma: {
      std::int32_t rb = 0, rw = 0, gb = 0, gw = 0, bb = 0, bw = 0;
      float rg = 0, gg = 0, bg = 0;
      if (!Parse_Gamma_Item(item.Text, rb, rg, rw, gb, gg, gw, bb, bg, bw)) return nullptr;
      Level_Table red{}, green{}, blue{};
      if (!Build_Gamma_Range_Table(gb, gg, gw, green) || !Build_Gamma_Range_Table(rb, rg, rw, red) ||
          !Build_Gamma_Range_Table(bb, bg, bw, blue)) {
        return nullptr;
      }
      return Create_Table_Mapped_Bitmap(current, 7, red, green, blue);
    }
    case Script_Item_Crop: {
      std::int32_t margins[4] = {0, 0, 0, 0};
      if (!Parse_Crop_Item(item.Text, margins[0], margins[1], margins[2], margins[3])) {
        return nullptr;
      }
      for (std::int32_t& m : margins) {
        // Margins are stored in full-size pixels and brought down to the scale of the current
        // bitmap. With divisor 8 a margin of 15 becomes 1 in the whole-division form and 2 (from
        // 1.875) in the rounded form, so the two forms can differ by a pixel.
        m = c.whole_division ? m / c.divisor : Round_Long(static_cast<double>(m) / c.divisor);
      }
      // The item keeps the unturned picture's sides; the output shows them turned.
      Rotate_Crop_Margins(margins[0], margins[1], margins[2], margins[3], c.rotation);
      // The size is taken from the current bitmap and not from the record, because earlier items
      // in the script may already have cropped or scaled it.
      std::int32_t w = 0, h = 0;
      if (!Get_Bitmap_Dimensions(current, w, h)) return nullptr;
      // Computed in 64 bits so that large margins cannot overflow. A crop that leaves nothing is
      // skipped: a width of 100 with margins 60 and 40 leaves 0, which is below 1.
      const std::int64_t width = std::int64_t{w} - margins[0] - margins[2];
      const std::int64_t height = std::int64_t{h} - margins[1] - margins[3];
      if (width < 1 || height < 1) return nullptr;
      return Create_Cropped_Bitmap(current, margins[0], margins[1],
                                   static_cast<std::int32_t>(width),
                                   static_cast<std::int32_t>(height));
    }
    case Script_Item_Scale: {
      std::int32_t w = 0, h = 0, filter = 0, hr = 0, vr = 0;
      if (!Parse_Scale_Item(item.Text, w, h, filter, hr, vr)) return nullptr;
      return Create_Scaled_Bitmap(current, w, h, filter);
    }
    case Script_Item_Unsharp: {
      float lighten = 0, darken = 0, radius = 0;
      std::int32_t lt = 0, dt = 0, channels = 0;
      if (!Parse_Unsharp_Item(item.Text, lighten, darken, radius, lt, dt, channels)) {
        return nullptr;
      }
      return Create_Unsharp_Masked_Bitmap(current, lighten, darken, radius, lt, dt, channels);
    }
    case Script_Item_Blur: {
      float radius = 0;
      std::int32_t weight = 0, channels = 0;
      if (!Parse_Blur_Item(item.Text, radius, weight, channels)) return nullptr;
      return Create_Blurred_Bitmap(current, radius, weight, channels);
    }
    case Script_Item_Text: {
      std::string xml;
      if (!Parse_Text_Item(item.Text, xml)) return nullptr;
      // The text objects are placed for the unturned picture, so they are turned with the file's
      // full size before drawing. The divisor is applied later, by the renderer.
      if (c.rotation != 0) Rotate_Text_Item(c.width, c.height, 0, c.rotation, xml);
      // The renderer draws into the bitmap it is given, so it gets a copy. Drawing on current
      // would alter a bitmap that may belong to someone else, such as the thumbnail's working
      // bitmap. If the copy fails, null skips the item.
      platform::HBITMAP copy = Create_Bitmap_Copy(current);
      if (copy != nullptr) {
        Render_Text_Objects_To_Bitmap(xml, copy, static_cast<float>(c.divisor));
      }
      return copy;
    }
    default:
      return nullptr;
  }
}

}  // namespace

// Runs the applied items one after another, each on the result of the one before. is_copy carries
// ownership in both directions: on entry it says whether current may be deleted here, on return
// whether the result is the caller's to delete. It stays as it was when no item produced a bitmap,
// and the result is then the bitmap passed in.
platform::HBITMAP Picture_Interface::Apply_Output_Items(const Picture_Record& record,
                                                        platform::HBITMAP current,
                                                        std::int32_t rotate_delta,
                                                        std::int32_t divisor, bool whole_division,
                                                        bool& is_copy) const {
  std::int32_t count = 0;
  const Script_Item_List* items = list_.Applied_Script_Items(record, count);
  if (items == nullptr) return current;
  // The divisor is raised to at least 1 because the crop case divides by it. The rotation adds the
  // record's own turn to the requested one: 270 plus 180 is 450, which normalizes to 90.
  const Item_Context context{divisor < 1 ? 1 : divisor, whole_division,
                             Normalize_Rotation(std::int64_t{record.Picture_Rotate} + rotate_delta),
                             record.Picture_Horz_Pixels, record.Picture_Vert_Pixels};
  const auto size = static_cast<std::int32_t>(items->size());
  // Items count from 1, so slot 0 is not applied. Both limits are needed: with a count of 5 but a
  // list of size 4, only items 1 to 3 run.
  for (std::int32_t k = 1; k <= count && k < size; ++k) {
    platform::HBITMAP next = Apply_Item((*items)[k], current, context);
    // A skipped or failed item does not end the script; the next item continues from the bitmap
    // reached so far.
    if (next == nullptr) continue;
    // The previous bitmap goes only after its successor exists, and only if it is owned here. From
    // the first successful item on, every intermediate result is owned and must be deleted in
    // turn.
    if (is_copy) Delete_Bitmap(current);
    current = next;
    is_copy = true;
  }
  return current;
}

platform::HBITMAP Picture_Interface::Return_Picture_Adjusted(std::int32_t key,
                                                             std::int32_t rotate_delta,
                                                             std::int32_t scale_divisor) {
  const std::int32_t index = list_.Picture_Key_To_Index(key);
  if (index < 1) return nullptr;
  platform::HBITMAP current = Return_Picture_From_Index(index, rotate_delta, scale_divisor);
  if (current == nullptr) return nullptr;
  // The bitmap just loaded belongs to this call, so the first successful item may delete it.
  // Whatever comes back is the caller's to delete.
  bool is_copy = true;
  return Apply_Output_Items(list_.Picture_Records[index], current, rotate_delta, scale_divisor,
                            false, is_copy);
}

Pinned_Bitmap Picture_Interface::Return_Thumbnail_Picture_Adjusted(std::int32_t key,
                                                                   std::int32_t rotate_delta) {
  Pinned_Bitmap start = Return_Thumbnail_Picture(key, rotate_delta);
  if (!start) return {};
  const Picture_Record& record = list_.Picture_Records[list_.Picture_Key_To_Index(key)];
  // The start stays the handle's: the items never delete it, only what they made after it.
  bool made = false;
  // The record's own divisor is used because the start bitmap was read at that reduction; margins
  // and text must shrink by the same amount. The local handle start holds the bitmap while the
  // items read from it.
  const platform::HBITMAP result = Apply_Output_Items(
      record, start.get(), rotate_delta, record.Thumbnail_Scale_Divisor, true, made);
  // A new bitmap gets a handle that owns it. With no item applied, result is the start bitmap
  // itself, so wrapping it in an owning handle would give it two owners; the existing handle is
  // returned instead.
  return made ? Pinned_Bitmap::Own(result) : start;
}

}  // namespace korvo
