// For the stroke and mask-action tests: the view with a small textured picture fitted into it,
// gestures given in picture pixels (each reaches the control as the mouse would: a hover to
// the point, then the press, the moves and the release), the bytes of bitmaps and layers, and
// the ImagePainted reports.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/zoom_host.h"
#include "imagelib/exports/pelorix.h"
#include "platform/core/bitmap.h"

namespace korvo::test {

inline constexpr int Stroke_Picture_Width = 40;
inline constexpr int Stroke_Picture_Height = 30;

// A counted 24-bit picture whose channels vary smoothly and with some texture, so that every
// effect changes it and two effects rarely agree.
inline platform::HBITMAP Make_Textured_Bitmap(int width, int height) {
  platform::HBITMAP bitmap = Make_Pattern_Bitmap(width, height);
  platform::DIBSECTION ds{};
  platform::GetObject(bitmap, sizeof ds, &ds);
  auto* bits = static_cast<std::uint8_t*>(ds.dsBm.bmBits);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bits + static_cast<std::size_t>(y) * ds.dsBm.bmWidthBytes;
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<std::uint8_t>(40 + 4 * x + ((x * 7 + y * 13) % 17) * 5);
      row[3 * x + 1] = static_cast<std::uint8_t>(30 + 6 * y + ((x * 3 + y * 5) % 11) * 7);
      row[3 * x + 2] = static_cast<std::uint8_t>(200 - 3 * x - 2 * y + ((x ^ y) % 9) * 6);
    }
  }
  return bitmap;
}

// The pixel bytes of a DIB section, rows as stored.
inline std::vector<std::uint8_t> Bitmap_Bytes(platform::HBITMAP bitmap) {
  platform::DIBSECTION ds{};
  if (!bitmap || platform::GetObject(bitmap, sizeof ds, &ds) == 0 || !ds.dsBm.bmBits) return {};
  const auto* bits = static_cast<const std::uint8_t*>(ds.dsBm.bmBits);
  return {bits, bits + static_cast<std::size_t>(ds.dsBm.bmWidthBytes) * ds.dsBm.bmHeight};
}

struct Painted_Report {
  platform::HBITMAP Bitmap;
  std::int32_t Left, Top, Width, Height;
  std::vector<std::uint8_t> Before;  // the bitmap's bytes during the event
};

class Stroke_Test : public Zoom_Test {
 protected:
  Stroke_Test() {
    view->Set_Picture(1, Make_Textured_Bitmap(Stroke_Picture_Width, Stroke_Picture_Height));
    view->Switch_To_Picture(1);
    view->ZoomToFit();
    view->ImagePainted.connect([this](platform::HBITMAP b, std::int32_t l, std::int32_t t,
                                      std::int32_t w, std::int32_t h) {
      reports.push_back({b, l, t, w, h, Bitmap_Bytes(b)});
    });
    original = Layer_Bytes(Image_Layer_ID);
  }

  zanPicture& Picture() { return *view->Current_Picture(); }
  platform::HBITMAP Layer(std::int32_t id) { return Picture().ImageHandle(id); }
  std::vector<std::uint8_t> Layer_Bytes(std::int32_t id) { return Bitmap_Bytes(Layer(id)); }

  // The control point over the centre of a picture pixel.
  QPoint At(int x, int y) {
    return {static_cast<int>(std::floor(view->ControlX(static_cast<float>(x) + 0.5f))),
            static_cast<int>(std::floor(view->ControlY(static_cast<float>(y) + 0.5f)))};
  }
  void Hover(int x, int y) { platform::test::mouse(*view, QEvent::MouseMove, At(x, y), 0); }
  void Press(int x, int y, int button = 1) {
    Hover(x, y);
    platform::test::mouse(*view, QEvent::MouseButtonPress, At(x, y), button);
  }
  void Drag_To(int x, int y, int button = 1) {
    platform::test::mouse(*view, QEvent::MouseMove, At(x, y), button);
  }
  void Release(int x, int y, int button = 1) {
    platform::test::mouse(*view, QEvent::MouseButtonRelease, At(x, y), button);
  }
  void Click(int x, int y, int button = 1) {
    Press(x, y, button);
    Release(x, y, button);
  }

  // A copy of the original picture and an effect mask holding the current brush at each
  // point, as the stroke engine merges dabs.
  struct Reference {
    platform::HBITMAP Source = nullptr;
    platform::HBITMAP Target = nullptr;
    std::vector<std::uint16_t> Mask;
    ~Reference() {
      platform::DeleteObject(Source);
      platform::DeleteObject(Target);
    }
  };
  void Make_Reference(Reference& ref, const std::vector<std::pair<int, int>>& dabs) {
    ref.Source = Create_Bitmap_Copy_CPP(Layer(Original_Layer_ID));
    ref.Target = Create_Bitmap_Copy_CPP(ref.Source);
    ref.Mask.assign(static_cast<std::size_t>(Stroke_Picture_Width) * Stroke_Picture_Height, 0);
    const Brush_Record& brush = view->Current_Brush;
    for (auto [x, y] : dabs)
      Apply_Weight_Mask_To_Effect_Mask_CPP(ref.Mask.data(), Stroke_Picture_Width,
                                           Stroke_Picture_Height, x - brush.Left_Extent,
                                           y - brush.Top_Extent, brush.Brush_Mask.data(),
                                           brush.Brush_Width(), brush.Brush_Height());
  }

  std::vector<Painted_Report> reports;
  std::vector<std::uint8_t> original;
};

}  // namespace korvo::test
