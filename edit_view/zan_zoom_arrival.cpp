// zanZoom: a picture shown from a reduced read while the whole of it is read on another thread.
#include <algorithm>

#include "edit_view/picture_reading.h"
#include "edit_view/zan_zoom.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"

namespace korvo {

namespace {

// The largest reduction (8, 4 or 2) whose read still has a pixel for every control pixel the
// fitted picture covers; 1 when the picture fits at half its size or more.
std::int32_t Stand_In_Divisor(std::int32_t width, std::int32_t height, std::int32_t control_width,
                              std::int32_t control_height) {
  const double fit = std::min(static_cast<double>(std::max(control_width, 1)) / width,
                              static_cast<double>(std::max(control_height, 1)) / height);
  std::int32_t divisor = 8;
  while (divisor > 1 && fit * divisor > 1.0) divisor /= 2;
  return divisor;
}

// Every started group of divisor pixels, as a reduced read keeps them.
std::int64_t Reduced(std::int32_t size, std::int32_t divisor) {
  return (std::int64_t{size} + divisor - 1) / divisor;
}

}  // namespace

void zanZoom::Set_Picture_From(std::int32_t PictureID, const Picture_Source& Source) {
  // The host never holds what is read here: the picture owns it, whoever owns handles else.
  const bool owns_handles = ZoomViewOwnsHandles_;
  ZoomViewOwnsHandles_ = true;
  Set_Picture_Read(PictureID, Source);
  ZoomViewOwnsHandles_ = owns_handles;
}

void zanZoom::Set_Picture_Read(std::int32_t PictureID, const Picture_Source& Source) {
  if (!Source.Read) {
    Set_Picture(PictureID, nullptr);
    return;
  }
  Set_Picture(PictureID, nullptr);
  bool found = false;
  const std::int32_t index = Find_Picture(PictureID, found);
  if (found) Read_Pixels(Pictures[static_cast<std::size_t>(index - 1)], Source);
}

void zanZoom::Read_Pixels(const std::shared_ptr<zanPicture>& picture,
                          const Picture_Source& Source) {
  const std::int32_t divisor =
      Source.Any_Thread && Source.Width > 0 && Source.Height > 0
          ? Stand_In_Divisor(Source.Width, Source.Height, Control_Width(), Control_Height())
          : 1;
  if (divisor == 1) {
    Take_Pixels_As_Read(*picture, Source.Read(1), Source);
    return;
  }
  // The whole picture is read from now on, beside the reduced read made here meanwhile.
  zanPicture* const awaiting = picture.get();
  std::shared_ptr<Picture_Reading> reading = Picture_Reading::Start(
      [read = Source.Read] { return read(1); },
      [this, awaiting] {
        awaiting->Take_Awaited_Pixels();
        // A picture left before its pixels came in gives them back until it is shown again.
        if (awaiting != zanZoomView_Picture.get()) awaiting->Let_Go_Of_Pixels();
      });
  platform::HBITMAP stand_in = Source.Read(divisor);
  std::int32_t width = 0, height = 0, depth = 0;
  // A reduced read that does not match the size the source announced (a file changed since
  // its header was read) stands in for nothing: the whole picture is waited for at once.
  if (!stand_in || !Get_DIB_Format(stand_in, width, height, depth) ||
      width != Reduced(Source.Width, divisor) || height != Reduced(Source.Height, divisor)) {
    if (stand_in) Delete_Bitmap(stand_in);
    Take_Pixels_As_Read(*picture, reading->Take(), Source);
    return;
  }
  picture->set_ImageWidth(Source.Width);
  picture->set_ImageHeight(Source.Height);
  awaiting->Await_Pixels(stand_in, divisor, [this, awaiting, Source, reading] {
    const std::int32_t expected_width = awaiting->ImageWidth();
    const std::int32_t expected_height = awaiting->ImageHeight();
    Take_Pixels_As_Read(*awaiting, reading->Take(), Source);
    if (awaiting == zanZoomView_Picture.get()) {
      if (awaiting->ImageWidth() != expected_width ||
          awaiting->ImageHeight() != expected_height) {
        ZoomToFit();
      } else {
        Refresh_If_AutoPaint();
      }
    }
    PictureArrived.raise(awaiting->PictureID());
  });
}

void zanZoom::Take_Pixels_As_Read(zanPicture& picture, platform::HBITMAP whole,
                                  const Picture_Source& Source) {
  if (!whole) {
    // Unreadable after all: a picture without pixels, as Set_Picture makes of null.
    picture.set_ImageWidth(0);
    picture.set_ImageHeight(0);
    return;
  }
  // What Set_Picture makes of the whole picture: it, its original and its undo layer, which
  // hold the same pixels and so share its bitmap until one of them is drawn into.
  const bool owns_handles = picture.PictureOwnsHandles();
  picture.set_PictureOwnsHandles(true);
  picture.set_ImageHandle(Image_Layer_ID, whole);
  picture.set_PictureOwnsHandles(owns_handles);
  picture.Copy_Layer(Image_Layer_ID, Original_Layer_ID);
  picture.Copy_Layer(Image_Layer_ID, Undo_Layer_ID);
  picture.Remember_Pixels_Source(Source, whole);
}

bool zanZoom::Awaited_Picture_Format(std::int32_t& Width, std::int32_t& Height,
                                     std::int32_t& Bytes_Per_Pixel) const {
  if (!zanZoomView_Picture || !zanZoomView_Picture->Pixels_Awaited()) return false;
  std::int32_t width = 0, height = 0, depth = 0;
  if (!Get_DIB_Format(zanZoomView_Picture->Stand_In(), width, height, depth)) return false;
  Width = zanZoomView_Picture->ImageWidth();
  Height = zanZoomView_Picture->ImageHeight();
  Bytes_Per_Pixel = depth;
  return true;
}

}  // namespace korvo
