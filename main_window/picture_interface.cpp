// The main window's public picture members over the picture list.
#include "main_window/picture_interface.h"

#include <algorithm>

#include "foundation/paths.h"
#include "picture_ops/wrappers.h"
#include "platform/core/file_content.h"

namespace korvo {

namespace {

// A record's field for a known key, the interface's absent value for any other key.
template <class T, class U>
T Field(const Picture_Record* record, T Picture_Record::*field, U absent) {
  // The absent value is converted to the field's type, so a caller can pass a plain 0 or -1. The
  // answer is a copy and stays good when the record goes.
  return record ? record->*field : static_cast<T>(absent);
}

// True when a window that may save over the record's file holds it.
bool Held_For_Saving(const Picture_Record& record) {
  // The print preview bit is masked out, so that lock alone answers false; together with another
  // bit of Lock_Any the record still answers true.
  return (record.Picture_Lock & Lock_Any & ~Lock_Print_Preview) != 0;
}

// After a window's read of a picture it may save over: what the file holds becomes known to
// the process (platform::Known_Content), so that the save can tell the picture written back
// with the same bytes from another. A JPEG's decode learnt it from the bytes it read; any
// other file is read once more here, the one picture the window opened, not all it holds.
void Learn_Held_Content(const std::string& path) { platform::Learned_Content_Of(path); }

}  // namespace

// Brings any whole angle into 0 .. 359. The remainder in C++ takes the sign of the dividend, so
// -90 stays -90 and needs the 360 added to become 270, while 450 gives 90 directly. The 64-bit
// parameter lets callers add two 32-bit angles without overflow.
std::int32_t Normalize_Rotation(std::int64_t sum) {
  const std::int64_t r = sum % 360;
  return static_cast<std::int32_t>(r < 0 ? r + 360 : r);
}

// Moves the four margins to the sides they lie on after a counter-clockwise turn. Margins 1, 2, 3,
// 4 (left, top, right, bottom) turned by 90 become 2, 3, 4, 1, and a turn by -90, taken as 270,
// brings them back. An angle that is not a multiple of 90 leaves them as they are.
void Rotate_Crop_Margins(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                         std::int32_t& bottom, std::int32_t angle) {
  // The margins are rewritten in place, so the old values are copied first; otherwise a side
  // already assigned would be read again as its neighbour's source.
  const std::int32_t l = left, t = top, r = right, b = bottom;
  switch (Normalize_Rotation(angle)) {
    case 90: left = t; top = r; right = b; bottom = l; break;
    case 180: left = r; top = b; right = l; bottom = t; break;
    case 270: left = b; top = l; right = t; bottom = r; break;
    default: break;
  }
}

// Flip values 1 and 2 reverse the direction of the shown turn; other values keep it. A record at
// 90 shown 90 further gives 180 without a flip, but 0 with flip 1.
std::int32_t File_Turn(const Picture_Record& record, std::int64_t shown) {
  const bool mirrored = record.Picture_Flip == 1 || record.Picture_Flip == 2;
  return Normalize_Rotation(std::int64_t{record.Picture_Rotate} + (mirrored ? -shown : shown));
}

// Turns a key into a pointer to the list's own record, so a write through it changes the list.
// Callers test for null and use the pointer at once, before the list can change.
Picture_Record* Picture_Interface::Record(std::int32_t key) {
  const std::int32_t index = list_.Picture_Key_To_Index(key);
  return index < 1 ? nullptr : &list_.Picture_Records[index];
}

// ---- Reading pictures ----

std::string Picture_Interface::Return_Explorer_Path() { return host_.Explorer().Path(); }

// Converts the list's position into a key, with 0 for a path not found; Return_Picture_Key relies
// on 0 meaning no picture.
std::int32_t Picture_Interface::Find_Picture_Key_By_Path(const std::string& path,
                                                         std::int32_t first) const {
  const std::int32_t index = list_.Find_Index_By_Path(path, first);
  return index > 0 ? list_.Picture_Records[index].Picture_Key : 0;
}

std::int32_t Picture_Interface::Return_Picture_Key(const std::string& path, bool load_if_missing) {
  const std::int32_t key = Find_Picture_Key_By_Path(path, 1);
  // The append refuses while a pick or save loop runs, so the list under that loop keeps its
  // records and the answer is 0.
  if (key != 0 || !load_if_missing || !list_.List_Change_Allowed()) return key;
  // The count before the append tells whether a record was really added. If it did not grow, the
  // file was not taken and the answer is 0.
  const std::int32_t before = list_.Picture_Count;
  list_.Append_Picture_File(path);
  if (list_.Picture_Count <= before) return 0;
  // The search starts at the first appended position: with 12 pictures before, it begins at 13 and
  // does not walk over records already known not to match.
  return Find_Picture_Key_By_Path(path, before + 1);
}

// Reads the picture from its file, turned by the record's rotation plus rotate_delta as File_Turn
// combines them, and mirrored by the record's flip. The result is a fresh bitmap, not the list's
// working bitmap.
platform::HBITMAP Picture_Interface::Return_Picture_From_Index(std::int32_t index,
                                                               std::int32_t rotate_delta,
                                                               std::int32_t scale_divisor) {
  // This also catches the position below 1 that an unknown key gives, so Return_Picture can pass
  // its lookup on unchecked.
  if (index < 1 || index > list_.Picture_Count) return nullptr;
  const Picture_Record& record = list_.Picture_Records[index];
  platform::HBITMAP bitmap =
      list_.Load_Picture_Bitmap(record.Full_Path(), record.Image_Type, scale_divisor,
                                File_Turn(record, rotate_delta), record.Picture_Flip);
  // The content is learnt only after a successful read and only for a held record, since it can
  // cost a second read of the file.
  if (bitmap != nullptr && Held_For_Saving(record)) Learn_Held_Content(record.Full_Path());
  return bitmap;
}

platform::HBITMAP Picture_Interface::Return_Picture(std::int32_t key, std::int32_t rotate_delta,
                                                    std::int32_t scale_divisor) {
  return Return_Picture_From_Index(list_.Picture_Key_To_Index(key), rotate_delta, scale_divisor);
}

// Describes a picture without reading its pixels: the size comes from the record, and the file is
// opened only when Read is called. An unknown key gives an empty source.
Picture_Source Picture_Interface::Return_Picture_Source(std::int32_t key,
                                                       std::int32_t rotate_delta) {
  const std::int32_t index = list_.Picture_Key_To_Index(key);
  if (index < 1) return {};
  const Picture_Record& record = list_.Picture_Records[index];
  const std::int32_t turn = File_Turn(record, rotate_delta);
  Picture_Source source;
  // The reader holds copies of what it reads by, so the record may change or go meanwhile.
  source.Read = [path = record.Full_Path(), type = record.Image_Type, turn,
                 flip = record.Picture_Flip, held = Held_For_Saving(record)](std::int32_t divisor) {
    // The free function is used rather than the list's loader, so the reader touches neither the
    // list nor this object. That is what allows Any_Thread to be set below; capturing a reference
    // or this would break it.
    platform::HBITMAP bitmap = Load_Picture_File_Bitmap(path, type, divisor, turn, flip);
    if (bitmap != nullptr && held) Learn_Held_Content(path);
    return bitmap;
  };
  source.Any_Thread = true;
  // A quarter turn exchanges the sides: a 4000 by 3000 file shown at 90 is announced as 3000 by
  // 4000. The size is the full one, before any divisor given to Read.
  const bool across = turn == 90 || turn == 270;
  source.Width = across ? record.Picture_Vert_Pixels : record.Picture_Horz_Pixels;
  source.Height = across ? record.Picture_Horz_Pixels : record.Picture_Vert_Pixels;
  return source;
}

// With no extra turn the list's working bitmap is pinned and shared. With a turn the file is read
// again at the record's thumbnail divisor, which leaves the working bitmap untouched.
Pinned_Bitmap Picture_Interface::Return_Thumbnail_Picture(std::int32_t key,
                                                          std::int32_t rotate_delta) {
  const std::int32_t index = list_.Picture_Key_To_Index(key);
  if (index < 1) return {};
  if (rotate_delta == 0) return list_.Pin_Working_Bitmap(index);
  // Own hands the newly read bitmap to the returned pin, because nothing in the list refers to it.
  return Pinned_Bitmap::Own(Return_Picture_From_Index(
      index, rotate_delta, list_.Picture_Records[index].Thumbnail_Scale_Divisor));
}

std::string Picture_Interface::Return_Picture_Description(std::int32_t key) {
  return Field(Record(key), &Picture_Record::Picture_Description, std::string());
}
double Picture_Interface::Return_Picture_File_Date(std::int32_t key) {
  // The record's date is a double, so a named constant stands for an unknown key rather than a
  // number chosen here.
  return Field(Record(key), &Picture_Record::Picture_File_Date, Absent_File_Date);
}
std::string Picture_Interface::Return_Picture_File_Name(std::int32_t key) {
  return Field(Record(key), &Picture_Record::Picture_File_Name, std::string());
}
std::string Picture_Interface::Return_Picture_Path(std::int32_t key) {
  const Picture_Record* r = Record(key);
  // The path is put together from the record by Full_Path, not stored as one field, so Field
  // cannot serve here.
  return r ? r->Full_Path() : std::string();
}
std::int32_t Picture_Interface::Return_Picture_Rotate(std::int32_t key) {
  // An absent picture answers -1 because 0 is a valid rotation.
  return Field(Record(key), &Picture_Record::Picture_Rotate, -1);
}
float Picture_Interface::Return_Picture_Interval_In_Seconds(std::int32_t key) {
  return Field(Record(key), &Picture_Record::Picture_Interval_In_Seconds, 0.0f);
}
std::int32_t Picture_Interface::Return_Picture_Horz_Pixels(std::int32_t key) {
  return Field(Record(key), &Picture_Record::Picture_Horz_Pixels, 0);
}
std::int32_t Picture_Interface::Return_Picture_Vert_Pixels(std::int32_t key) {
  return Field(Record(key), &Picture_Record::Picture_Vert_Pixels, 0);
}
std::int32_t Picture_Interface::Return_Picture_Pixel_Depth(std::int32_t key) {
  return Field(Record(key), &Picture_Record::Picture_Pixel_Depth, 0);
}
std::int32_t Picture_Interface::Return_Picture_Horz_Resolution(std::int32_t key) {
  return Field(Record(key), &Picture_Record::Picture_Horz_Resolution, 0);
}
std::int32_t Picture_Interface::Return_Picture_Vert_Resolution(std::int32_t key) {
  return Field(Record(key), &Picture_Record::Picture_Vert_Resolution, 0);
}

// ---- Changing pictures ----

void Picture_Interface::Set_Picture_Horz_Resolution(std::int32_t key, std::int32_t resolution) {
  // An unknown key is ignored without notice. Only the record in the list changes; this call
  // writes nothing to the file.
  if (Picture_Record* r = Record(key)) r->Picture_Horz_Resolution = resolution;
}
void Picture_Interface::Set_Picture_Vert_Resolution(std::int32_t key, std::int32_t resolution) {
  if (Picture_Record* r = Record(key)) r->Picture_Vert_Resolution = resolution;
}

// Turns a picture in the list: the record's rotation changes and a working bitmap in memory is
// turned to match, while the file keeps its pixels. Angles are counter-clockwise, and an unknown
// key does nothing.
void Picture_Interface::Rotate_Picture(std::int32_t key, std::int32_t angle) {
  const std::int32_t index = list_.Picture_Key_To_Index(key);
  if (index < 1) return;
  Picture_Record& record = list_.Picture_Records[index];
  // With one flip the record's rotation takes the angle back: the written file and every
  // full-size read then show what the turned thumbnail shows.
  record.Picture_Rotate = File_Turn(record, angle);
  // The working bitmap is already mirrored, so it turns by the angle as seen and not by the file's
  // turn. With flip 1, rotation 0 and angle 90, the record goes to 270 while the bitmap turns by
  // 90.
  const std::int32_t turn = Normalize_Rotation(angle);
  if (turn != 0) {
    // A bitmap not held is read turned when it is next shown.
    const Pinned_Bitmap held = list_.Working_Bitmaps.Pin(record.Picture_Key);
    // The pin keeps the old bitmap alive while the turned copy is made from it. When none was
    // held, null is passed so that no bitmap in the old position stays behind.
    list_.Replace_Working_Bitmap(
        index, held ? Create_Rectilinearly_Rotated_Bitmap(held.get(), turn) : nullptr);
  } else {
    // A turn of 0, as from an angle of 360, leaves the pixels alone, so a redraw is enough; the
    // large view is redrawn only if it shows this picture.
    host_.Draw_Thumbnail(index);
    if (host_.Current_Picture_Index() == index) {
      host_.Set_Current_Picture(index);
      host_.Draw_Blowup();
    }
  }
  // The mark is set only when a slide show file is named, and even when the turn came to 0.
  if (!list_.Slide_Show_File.empty()) list_.Slide_Show_Modified = true;
}

// ---- Selection ----

std::int32_t Picture_Interface::Return_Selected_Picture_Keys(std::vector<std::int32_t>& keys,
                                                             std::int32_t access) {
  std::int32_t count = 0;
  list_.Return_Usable_Picture_Keys(keys, count, 1, 0, access, true);
  return count;
}

void Picture_Interface::Set_Picture_Selected(std::int32_t index, bool select) {
  // Position 0 with select false is the request to clear the whole selection; other positions
  // outside the list are ignored.
  if (index == 0 && !select) {
    list_.Clear_Selection();
    return;
  }
  if (index < 1 || index > list_.Picture_Count) return;
  const bool was = list_.Return_Selected_Position(index) > 0;
  list_.Set_Index_Selected(index, !was);
  host_.Draw_Thumbnail_Frame(index, !was);
}

// Key 0 with select false clears the whole selection, as position 0 does in Set_Picture_Selected.
// The thumbnails and the status are refreshed on every path, even when the key is unknown.
void Picture_Interface::Set_Picture_Key_Selected(std::int32_t key, bool select) {
  if (key == 0 && !select) {
    list_.Clear_Selection();
  } else {
    const std::int32_t index = list_.Picture_Key_To_Index(key);
    // The test keeps an unknown key away from Set_Picture_Selected, where a position of 0 with
    // select false would clear everything.
    if (index >= 1) Set_Picture_Selected(index, select);
  }
  host_.Refresh_Thumbnails();
  host_.Update_Picture_Status();
}

bool Picture_Interface::Test_Picture_Selected(std::int32_t index) {
  // The range is tested first, so the list is not asked about a position outside it; an unknown
  // key reaches this as a position below 1 and answers false.
  return index >= 1 && index <= list_.Picture_Count && list_.Return_Selected_Position(index) > 0;
}

bool Picture_Interface::Test_Picture_Key_Selected(std::int32_t key) {
  return Test_Picture_Selected(list_.Picture_Key_To_Index(key));
}

// ---- Script items ----

bool Picture_Interface::Set_Picture_All_Script_Items(std::int32_t key, const std::string& script) {
  Picture_Record* r = Record(key);
  if (r == nullptr) return false;
  // The parsed script replaces all of the record's items and their count; nothing is merged with
  // what was there.
  Split_Script_Items(script, r->Script_Items, r->Script_Item_Count);
  // Items are counted from 1 and slot 0 is unused, so the vector keeps at least that slot even
  // when the script holds no items.
  if (r->Script_Items.empty()) r->Script_Items.resize(1);
  r->Scripts_Modified = true;
  return true;
}

std::string Picture_Interface::Recall_Picture_All_Script_Items(std::int32_t key) {
  const Picture_Record* r = Record(key);
  return r ? Join_Script_Items(r->Script_Items, r->Script_Item_Count) : std::string();
}

// Writes or appends one item, removes the items of the given types, and answers the item's
// position after the removal. The answer is 0 for an unknown key, an item of type 0, or when no
// item remains to point to. An empty text writes nothing, so such a call only clears.
std::int32_t Picture_Interface::Set_Picture_Script_Item(std::int32_t key, const std::string& item,
                                                        std::span<const std::int32_t> clear_types,
                                                        std::int32_t script_item_index) {
  const std::int32_t index = list_.Picture_Key_To_Index(key);
  if (index < 1) return 0;
  Picture_Record& record = list_.Picture_Records[index];
  std::int32_t n = script_item_index;
  // A position outside 1 .. count appends a new item, but only if there is text to put in it;
  // otherwise n becomes 0 and only the clearing is left to do.
  if (n < 1 || n > record.Script_Item_Count) {
    n = item.empty() ? 0 : list_.Add_Script_Item(index);
  }
  // Copied because the entry for the written type is set to 0 below, and the caller's list is
  // read-only.
  std::vector<std::int32_t> clear(clear_types.begin(), clear_types.end());
  bool named = true;
  if (!item.empty() && n >= 1) {
    const std::int32_t type = Script_Item_Type(item);
    record.Script_Items[n] = Script_Item{type, item};
    record.Scripts_Modified = true;
    // An item of type 0 is still stored; only the returned position is withheld.
    named = type != 0;
    // The item just written must survive the clearing.
    for (auto& t : clear) {
      if (t == type) t = 0;
    }
  }
  // Where item n stands once the items before it that the clearing removes have closed up: a
  // caller that writes back at the returned index must reach this item, not its neighbour.
  if (n >= 1) {
    // The removal is tried on a copy of the slots before n, leaving the record whole for the type
    // check below. With types 5, 7, 5, 9, n = 4 and type 5 cleared, three items go in, one is
    // kept, and the answer is 2.
    Script_Item_List before(record.Script_Items.begin(), record.Script_Items.begin() + n);
    std::int32_t kept = n - 1;
    Remove_Script_Item_Types(before, kept, clear);
    // Clearing just the type that was written leaves a single entry 0, which must count as no
    // clearing. Otherwise item n is gone if its type is in the list, which can happen when the
    // text was empty and n names an existing item.
    const bool item_removed =
        !(clear.size() == 1 && clear[0] == 0) &&
        std::find(clear.begin(), clear.end(), record.Script_Items[n].Type) != clear.end();
    n = item_removed ? 0 : kept + 1;
  }
  // The real removal comes last because it renumbers the items, and n has to be worked out from
  // the old positions. It also runs when n is 0.
  Remove_Script_Item_Types(record.Script_Items, record.Script_Item_Count, clear);
  return named ? n : 0;
}

// Finds the first item of a type. The answer is its position in the record, 0 when it came from
// the chosen prepared script, or -1 when there is none. Callers must therefore test for a negative
// value, not for 0.
std::int32_t Picture_Interface::Recall_Picture_Script_Item(std::int32_t key, std::int32_t type,
                                                           std::string& item) {
  // Emptied first, so no text from an earlier call is left behind when nothing is found.
  item.clear();
  const Picture_Record* r = Record(key);
  if (r == nullptr) return -1;
  // Searches from 1 upward and stops at the first match, writing its text to item. The limit is
  // the smaller of the count and the last slot, so a count of 5 over a vector of 4 slots stops at
  // 3.
  const auto lowest = [&](const Script_Item_List& items, std::int32_t count) -> std::int32_t {
    const std::int32_t limit =
        std::min<std::int32_t>(count, static_cast<std::int32_t>(items.size()) - 1);
    for (std::int32_t k = 1; k <= limit; ++k) {
      if (items[k].Type == type) {
        item = items[k].Text;
        return k;
      }
    }
    return -1;
  };
  // A record with any item of its own does not fall back to the prepared script, even when the
  // wanted type is not among its items.
  if (r->Script_Item_Count >= 1) return lowest(r->Script_Items, r->Script_Item_Count);
  // The chosen script is also counted from 1; a choice outside the count or the vector means there
  // is no script to fall back on.
  const std::int32_t chosen = list_.Prepared_Script_Index;
  if (chosen < 1 || chosen > list_.Prepared_Script_Count ||
      chosen >= static_cast<std::int32_t>(list_.Prepared_Scripts.size())) {
    return -1;
  }
  const Prepared_Script& script = list_.Prepared_Scripts[chosen];
  // The position inside the prepared script would be meaningless for the record, so a match
  // answers 0. Handed back as script_item_index, 0 makes the setters append an item to the record
  // instead of overwriting one.
  return lowest(script.Script_Items, script.Script_Item_Count) >= 1 ? 0 : -1;
}

// Common end of the setters below: the built text goes into the given position, or into a new item
// when the position is outside 1 .. count. Unlike Set_Picture_Script_Item it clears no types, so
// an appended item can join an earlier one of the same type.
bool Picture_Interface::Set_Operation_Item(std::int32_t key, const std::string& text,
                                           std::int32_t script_item_index) {
  const std::int32_t index = list_.Picture_Key_To_Index(key);
  if (index < 1) return false;
  Picture_Record& record = list_.Picture_Records[index];
  std::int32_t n = script_item_index;
  if (n < 1 || n > record.Script_Item_Count) n = list_.Add_Script_Item(index);
  // The type is derived from the text, so the two agree, and the item at n is replaced whatever
  // type it had.
  record.Script_Items[n] = Script_Item{Script_Item_Type(text), text};
  record.Scripts_Modified = true;
  return true;
}

namespace {

// Recalls the item of a type and parses it into the caller's values only when it parses.
template <typename Parse>
std::int32_t Recall_Parsed(Korvo_Form_Interface& self, std::int32_t key, std::int32_t type,
                           Parse parse) {
  std::string text;
  const std::int32_t found = self.Recall_Picture_Script_Item(key, type, text);
  // Only a negative answer is a failure; 0 is an item from the prepared script and is parsed like
  // the others.
  if (found < 0) return -1;
  // Text that does not parse answers -1, the same as an item that is absent.
  return parse(text) ? found : -1;
}

}  // namespace

// The settings become one line of text, and that text is what the record keeps; the recall below
// parses it again. The other pairs of setter and recall work the same way.
bool Picture_Interface::Set_Picture_Contrast_Optimize(std::int32_t key, float shadow_clip,
                                                      float highlight_clip, std::int32_t mode,
                                                      std::int32_t index) {
  return Set_Operation_Item(key, Build_ConOpt_Item(shadow_clip, highlight_clip, mode), index);
}
std::int32_t Picture_Interface::Recall_Picture_Contrast_Optimize(std::int32_t key,
                                                                 float& shadow_clip,
                                                                 float& highlight_clip,
                                                                 std::int32_t& mode) {
  return Recall_Parsed(*this, key, Script_Item_ConOpt, [&](const std::string& text) {
    // Parsed into locals first, so a text that fails halfway leaves the caller's values as they
    // were.
    float s = 0, h = 0;
    std::int32_t m = 0;
    if (!Parse_ConOpt_Item(text, s, h, m)) return false;
    shadow_clip = s, highlight_clip = h, mode = m;
    return true;
  });
}

bool Picture_Interface::Set_Picture_Saturation_Value_Adjust(std::int32_t key,
                                                            float saturation_scale,
                                                            float value_scale,
                                                            std::int32_t index) {
  return Set_Operation_Item(key, Build_SatVal_Item(saturation_scale, value_scale), index);
}
// Gives back both the saturation and the value scale, from the single item that the setter above
// writes.
std::int32_t Picture_Interface::Recall_Picture_Saturation_Adjust(std::int32_t key,
                                                                 float& saturation_scale,
                                                                 float& value_scale) {
  return Recall_Parsed(*this, key, Script_Item_SatVal, [&](const std::string& text) {
    float s = 0, v = 0;
    if (!Parse_SatVal_Item(text, s, v)) return false;
    saturation_scale = s, value_scale = v;
    return true;
  });
}

bool Picture_Interface::Set_Picture_Color_Balance(std::int32_t key, float red_scale,
                                                  float green_scale, float blue_scale,
                                                  std::int32_t index) {
  return Set_Operation_Item(key, Build_ColBal_Item(red_scale, green_scale, blue_scale), index);
}
std::int32_t Picture_Interface::Recall_Picture_Color_Balance(std::int32_t key, float& red_scale,
                                                             float& green_scale,
                                                             float& blue_scale) {
  // The three scales are handed over together or not at all.
  return Recall_Parsed(*this, key, Script_Item_ColBal, [&](const std::string& text) {
    float r = 0, g = 0, b = 0;
    if (!Parse_ColBal_Item(text, r, g, b)) return false;
    red_scale = r, green_scale = g, blue_scale = b;
    return true;
  });
}

bool Picture_Interface::Set_Picture_Gamma(std::int32_t key, std::int32_t red_black,
                                          float red_gamma, std::int32_t red_white,
                                          std::int32_t green_black, float green_gamma,
                                          std::int32_t green_white, std::int32_t blue_black,
                                          float blue_gamma, std::int32_t blue_white,
                                          std::int32_t index) {
  return Set_Operation_Item(key,
                            Build_Gamma_Item(red_black, red_gamma, red_white, green_black,
                                             green_gamma, green_white, blue_black, blue_gamma,
                                             blue_white),
                            index);
}
std::int32_t Picture_Interface::Recall_Picture_Gamma(
    std::int32_t key, std::int32_t& red_black, float& red_gamma, std::int32_t& red_white,
    std::int32_t& green_black, float& green_gamma, std::int32_t& green_white,
    std::int32_t& blue_black, float& blue_gamma, std::int32_t& blue_white) {
  // All nine values belong to one item; on -1 the caller keeps its own values for every channel.
  return Recall_Parsed(*this, key, Script_Item_Gamma, [&](const std::string& text) {
    std::int32_t rb = 0, rw = 0, gb = 0, gw = 0, bb = 0, bw = 0;
    float rg = 0, gg = 0, bg = 0;
    if (!Parse_Gamma_Item(text, rb, rg, rw, gb, gg, gw, bb, bg, bw)) return false;
    red_black = rb, red_gamma = rg, red_white = rw;
    green_black = gb, green_gamma = gg, green_white = gw;
    blue_black = bb, blue_gamma = bg, blue_white = bw;
    return true;
  });
}

// The caller gives margins as seen in the turned picture, and the item stores them for the
// unturned one. With the record at 90, margins 2, 3, 4, 1 are turned by -90 and stored as 1, 2, 3,
// 4.
bool Picture_Interface::Set_Picture_Crop(std::int32_t key, std::int32_t left, std::int32_t top,
                                         std::int32_t right, std::int32_t bottom,
                                         std::int32_t index) {
  const Picture_Record* r = Record(key);
  if (r == nullptr) return false;
  Rotate_Crop_Margins(left, top, right, bottom, -r->Picture_Rotate);
  return Set_Operation_Item(key, Build_Crop_Item(left, top, right, bottom), index);
}
std::int32_t Picture_Interface::Recall_Picture_Crop(std::int32_t key, std::int32_t& left,
                                                    std::int32_t& top, std::int32_t& right,
                                                    std::int32_t& bottom) {
  const Picture_Record* r = Record(key);
  // For an unknown key the 0 is not used, since the recall below then answers -1 before parsing.
  const std::int32_t rotate = r ? r->Picture_Rotate : 0;
  return Recall_Parsed(*this, key, Script_Item_Crop, [&](const std::string& text) {
    std::int32_t l = 0, t = 0, rt = 0, b = 0;
    if (!Parse_Crop_Item(text, l, t, rt, b)) return false;
    // The reverse of the setter's turn: the stored 1, 2, 3, 4 come back as 2, 3, 4, 1 with the
    // record at 90. A crop from the prepared script is turned in the same way. Because the current
    // rotation is used, a crop set before Rotate_Picture follows the picture.
    Rotate_Crop_Margins(l, t, rt, b, rotate);
    left = l, top = t, right = rt, bottom = b;
    return true;
  });
}

bool Picture_Interface::Set_Picture_Unsharp_Mask(std::int32_t key, float lighten_amount,
                                                 float darken_amount, float radius,
                                                 std::int32_t lighten_threshold,
                                                 std::int32_t darken_threshold,
                                                 std::int32_t channels, std::int32_t index) {
  return Set_Operation_Item(key,
                            Build_Unsharp_Item(lighten_amount, darken_amount, radius,
                                               lighten_threshold, darken_threshold, channels),
                            index);
}
std::int32_t Picture_Interface::Recall_Picture_Unsharp_Mask(
    std::int32_t key, float& lighten_amount, float& darken_amount, float& radius,
    std::int32_t& lighten_threshold, std::int32_t& darken_threshold, std::int32_t& channels) {
  // The order of the arguments has to match the parser's: both amounts and the radius, then both
  // thresholds and the channels.
  return Recall_Parsed(*this, key, Script_Item_Unsharp, [&](const std::string& text) {
    float la = 0, da = 0, rad = 0;
    std::int32_t lt = 0, dt = 0, ch = 0;
    if (!Parse_Unsharp_Item(text, la, da, rad, lt, dt, ch)) return false;
    lighten_amount = la, darken_amount = da, radius = rad;
    lighten_threshold = lt, darken_threshold = dt, channels = ch;
    return true;
  });
}

bool Picture_Interface::Set_Picture_Blur(std::int32_t key, float radius, std::int32_t weight,
                                         std::int32_t channels, std::int32_t index) {
  return Set_Operation_Item(key, Build_Blur_Item(radius, weight, channels), index);
}
std::int32_t Picture_Interface::Recall_Picture_Blur(std::int32_t key, float& radius,
                                                    std::int32_t& weight,
                                                    std::int32_t& channels) {
  // As with the other recalls, a position, 0 or -1 is passed on unchanged from Recall_Parsed.
  return Recall_Parsed(*this, key, Script_Item_Blur, [&](const std::string& text) {
    float rad = 0;
    std::int32_t w = 0, ch = 0;
    if (!Parse_Blur_Item(text, rad, w, ch)) return false;
    radius = rad, weight = w, channels = ch;
    return true;
  });
}

// ---- Activity, locks, folder tree and settings ----

void Picture_Interface::Set_Form_Active(std::int32_t form_active, bool new_form_active) {
  list_.Set_Form_Active(form_active, new_form_active);
}
void Picture_Interface::Set_Form_Enabled_Pictures_Locked(bool new_enabled, bool new_locked,
                                                         std::span<const std::int32_t> keys,
                                                         std::int32_t picture_lock) {
  // Enabling and locking go to the list in one call with the same keys, so the lock state lives in
  // one place, where the tests below read it.
  list_.Set_Form_Enabled_Pictures_Locked(new_enabled, new_locked, keys, picture_lock);
}
bool Picture_Interface::Test_Picture_Locked(std::int32_t index) {
  return list_.Test_Picture_Locked(index);
}
bool Picture_Interface::Test_Picture_Key_Locked(std::int32_t key) {
  return list_.Test_Picture_Key_Locked(key);
}

void Picture_Interface::Set_Alias_String(const std::string& aliases) {
  // The aliases are held by the explorer as its setup string; no copy is kept here, so
  // Return_Alias_String asks the explorer again.
  host_.Explorer().SetSetupString(aliases);
}
std::string Picture_Interface::Return_Alias_String() { return host_.Explorer().GetSetupString(); }
void Picture_Interface::Set_Pattern_String(const std::string& pattern) {
  host_.Explorer().SetSearchString(pattern);
}
void Picture_Interface::Refresh_Folder_Tree(const std::string& folder) {
  // A copy is needed because the trailing backslash is removed in place and the caller's string is
  // constant.
  std::string path = folder;
  Remove_Trailing_Backslash(path);
  host_.Explorer().RefreshTree(path);
}

void Picture_Interface::Set_Background_Color(std::int32_t red, std::int32_t green,
                                             std::int32_t blue) {
  // The three parts are stored as given, without limiting their range, and nothing is redrawn
  // here.
  Background_Red = red;
  Background_Green = green;
  Background_Blue = blue;
}
void Picture_Interface::Recall_Background_Color(std::int32_t& red, std::int32_t& green,
                                                std::int32_t& blue) {
  red = Background_Red;
  green = Background_Green;
  blue = Background_Blue;
}

}  // namespace korvo
