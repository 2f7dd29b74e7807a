// The style the rich-text tests write and read back: TrueType Arial, size 12, red, no outline
// (the RTF writer's example style). Test code only.
#pragma once

#include "rich_text/text_records.h"

namespace korvo::test {

inline Text_Style Arial() {
  Text_Style style;
  style.Font_Type = 1;
  style.Font_Name = "Arial";
  style.Pitch = 2;
  style.Family = 32;
  style.Size = 12.0f;
  style.Weight = 400;
  style.Color = 0x0000FF;
  style.Outline_Color = -1;
  return style;
}

}  // namespace korvo::test
