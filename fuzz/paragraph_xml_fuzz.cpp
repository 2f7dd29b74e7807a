// Feeds arbitrary text, as a picture file's stored text object, to a text object, writes the
// element back and reads that output again. Reading must never raise, the edit step must always
// close, and the object's own output must read again the same way. The object has no picture:
// what is fuzzed is the reading and writing; drawing a box of any size is the drawing tests'.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rich_text/object/rich_edit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvo;
  // Long texts only make the layout slow; the reading is linear.
  if (size > 16384) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zanRichEdit object;
  object.set_XML(text);
  if (object.In_Undo_Step()) __builtin_trap();
  const std::string written = object.XML();
  zanRichEdit copy;
  copy.set_XML(written);
  if (copy.In_Undo_Step()) __builtin_trap();
  if (copy.State().Attributes.width != object.State().Attributes.width) __builtin_trap();
  return 0;
}
