// The camera-information text: the settings of a picture's EXIF record as the lines the main
// window shows ("Make: ...", "Shutter Speed: 0.008s (1/125)", "Aperture: f/2.8" ...), each
// ended by a carriage return and a line feed. Numbers use "." as decimal point on every machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "picture_ops/exif.h"

namespace korvo {

// The text of a record; "" when the record is not valid. Lines appear only for the settings
// the record holds.
std::string Format_Camera_Information(const EXIF_Record& record);

// The camera-information text of a picture file; "" when it has no EXIF block or the block
// does not parse.
std::string Get_Camera_Information(std::string_view file_name, std::int32_t image_type);

}  // namespace korvo
