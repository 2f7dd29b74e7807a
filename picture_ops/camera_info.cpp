/*
 * Turns the EXIF data of a picture into a block of labelled text lines. Get_Camera_Information
 * fills a record from the file and passes it to Format_Camera_Information, which tests the
 * settings in a fixed order and appends a line for those that are present. The name helpers answer
 * an unknown code with an empty string, which the formatter takes as the sign to leave the line
 * out. Nothing is kept between calls.
 */
#include "picture_ops/camera_info.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "picture_ops/exif.h"
#include "platform/runtime/rt_format.h"

namespace korvo {
namespace {

constexpr std::string_view kLine_End = "\r\n";

std::string Single_Text(float value, std::string_view format) {
  return platform::rt::Format(value, format, true);
}

std::string Exposure_Program_Name(std::int32_t program) {
  static constexpr std::string_view kNames[] = {
      "Manual",       "Program",            "Aperture Priority", "Shutter Priority",
      "Slow Program", "High-Speed Program", "Portrait",          "Landscape"};
  // Codes start at 1 and the table at 0, so 3 reads entry 2, "Aperture Priority". The range test
  // must come before the index.
  if (program < 1 || program > 8) return {};
  return std::string(kNames[program - 1]);
}

std::string Light_Source_Name(std::int32_t source) {
  // The codes have a gap between 3 and 10, hence a switch and not a table. Code 0 has a name, so
  // it still gives a line.
  switch (source) {
    case 0: return "Auto";
    case 1: return "Daylight";
    case 2: return "Fluorescent";
    case 3: return "Tungsten";
    case 10: return "Flash";
    default: return {};
  }
}

std::string Metering_Mode_Name(std::int32_t mode) {
  static constexpr std::string_view kNames[] = {"Average", "Center weighted Average", "Spot",
                                                "Multi-spot", "Multi-segment"};
  if (mode < 1 || mode > 5) return {};
  return std::string(kNames[mode - 1]);
}

// "0.008s (1/125)": short exposures also show the fraction of a second, its denominator the
// whole number nearest to 1 / t (halves to even), so 1/3 s reads "(1/3)" and 0.5 s "(1/2)".
std::string Shutter_Speed_Text(float seconds) {
  std::string text = Single_Text(seconds, "0.0##") + "s";
  // Above half a second the fraction would mislead: 0.7 s would round to "(1/1)". The division
  // needs seconds above 0, which the caller has tested.
  if (seconds <= 0.5f) {
    const double denominator = std::nearbyint(1.0 / static_cast<double>(seconds));
    text += " (1/" + platform::rt::Format(denominator, "0") + ")";
  }
  return text;
}

}  // namespace

std::string Format_Camera_Information(const EXIF_Record& r) {
  if (!r.Valid) return {};
  std::string text;
  // The defaults let a bare label such as "Flash Used" form a line. The views are copied into text
  // at once, so temporary strings may be passed.
  const auto line = [&text](std::string_view a, std::string_view b = {},
                            std::string_view c = {}) {
    text += a;
    text += b;
    text += c;
    text += kLine_End;
  };

  if (!r.Make.empty()) line("Make: ", r.Make);
  if (!r.Model.empty()) line("Model: ", r.Model);
  // The digitized date appears only beside an original date; the general date stands in when there
  // is no original one.
  if (!r.Date_Time_Original.empty()) {
    line("Date/Time Taken: ", r.Date_Time_Original);
    if (!r.Date_Time_Digitized.empty()) line("Date/Time Digitized: ", r.Date_Time_Digitized);
  } else if (!r.Date_Time.empty()) {
    line("Date/Time: ", r.Date_Time);
  }
  if (r.Pixel_Width > 0 && r.Pixel_Height > 0) {
    line("Resolution (w x h): ",
         std::to_string(r.Pixel_Width) + " x " + std::to_string(r.Pixel_Height));
  }
  if (const std::string name = Exposure_Program_Name(r.Exposure_Program); !name.empty())
    line("Exposure Program: ", name);
  // Zero and negative readings are valid here, so absence is marked by a value of -32767 or less,
  // not by 0.
  if (r.Brightness > -32767) line("Brightness Value: ", Single_Text(r.Brightness, "#0.0"), "ev");
  if (r.ISO_Speed > 0) line("ISO Speed Rating: ", std::to_string(r.ISO_Speed));
  if (const std::string name = Light_Source_Name(r.Light_Source); !name.empty())
    line("White Balance: ", name);
  if (r.Flash_Fired) line("Flash Used");
  if (const std::string name = Metering_Mode_Name(r.Metering_Mode); !name.empty())
    line("Metering Mode: ", name);
  if (r.Exposure_Bias > -32767)
    line("Exposure Bias: ", Single_Text(r.Exposure_Bias, "#0.0"), "ev");

  // The exposure time has precedence; the shutter speed is used, also as seconds, only when there
  // is none.
  const float exposure = r.Exposure_Time > 0 ? r.Exposure_Time : r.Shutter_Speed;
  if (exposure > 0) line("Shutter Speed: ", Shutter_Speed_Text(exposure));
  const float aperture = r.F_Number > 0 ? r.F_Number : r.Aperture;
  if (aperture > 0) line("Aperture: f/", Single_Text(aperture, "#0.0"));
  if (r.Max_Aperture > 0) line("Maximum Aperture: f/", Single_Text(r.Max_Aperture, "#0.0"));
  if (r.Subject_Distance > 0)
    line("Subject Distance: ", Single_Text(r.Subject_Distance, "###0.00"), "m");
  if (r.Compressed_Bits_Per_Pixel > 0) {
    line("Average JPEG Compression Ratio: ", Single_Text(r.Compressed_Bits_Per_Pixel, "###0.00"),
         " bits/pixel");
  }
  // The version is held in hundredths: 220 / 100.0 gives "2.2".
  if (r.EXIF_Version > 0)
    line("EXIF version: ", platform::rt::Format(r.EXIF_Version / 100.0, "#0.0"));
  if (r.FlashPix_Version > 0)
    line("FlashPix version: ", platform::rt::Format(r.FlashPix_Version / 100.0, "#0.0"));
  return text;
}

std::string Get_Camera_Information(std::string_view file_name, std::int32_t image_type) {
  EXIF_Record record;
  if (!Get_EXIF_Record(file_name, image_type, record)) return {};
  return Format_Camera_Information(record);
}

}  // namespace korvo
