// zanZoom: the picture list, switching, layers and bitmap ownership.
#include <cmath>
#include <cstdlib>

#include "edit_view/zan_zoom.h"

namespace korvo {

namespace {

// Makes the picture give up ownership of a bitmap it holds in any layer, so that deleting or
// replacing those layers leaves the bitmap alive for whoever attaches it next.
void Disown_Handle(zanPicture& picture, platform::HBITMAP handle) {
  if (!handle) return;
  std::vector<Layer_Entry> held;
  for (const Layer_Entry& layer : picture.Layers())
    if (layer.Image_Handle == handle && layer.Picture_Owns_Handle) held.push_back(layer);
  for (const Layer_Entry& layer : held)
    picture.Set_Layer(layer.Layer_ID, handle, false, layer.Top, layer.Left, layer.Width,
                      layer.Height, layer.Bytes_Per_Pixel);
}

}  // namespace

std::int32_t zanZoom::Find_Picture(std::int32_t PictureID, bool& Found) const {
  std::int32_t index = 0;
  Found = false;
  for (std::int32_t i = 1; i <= Picture_Count_; ++i) {
    const zanPicture* entry = Pictures[static_cast<std::size_t>(i - 1)].get();
    if (entry && entry->PictureID() == PictureID) {
      index = i;
      Found = true;
    }
  }
  return index;
}

zanPicture* zanZoom::Picture_Entry(std::int32_t i) const {
  if (i < 1 || i > static_cast<std::int32_t>(Pictures.size())) return nullptr;
  return Pictures[static_cast<std::size_t>(i - 1)].get();
}

bool zanZoom::ID_Used(std::int32_t PictureID) {
  bool found = false;
  Find_Picture(PictureID, found);
  return found;
}

void zanZoom::Attach_Current(std::shared_ptr<zanPicture> Picture) {
  if (Refresh_Source_ && zanZoomView_Picture) {
    zanZoomView_Picture->RefreshCallback.disconnect(Refresh_Connection_);
    zanZoomView_Picture->RefreshBorderCallback.disconnect(Border_Connection_);
    zanZoomView_Picture->MaskChanged.disconnect(Mask_Connection_);
  }
  Refresh_Source_ = nullptr;
  zanZoomView_Picture = std::move(Picture);
  if (zanZoomView_Picture) {
    Refresh_Connection_ = zanZoomView_Picture->RefreshCallback.connect(
        [this](platform::HDC hdc) { RefreshCallback.raise(hdc); });
    Border_Connection_ = zanZoomView_Picture->RefreshBorderCallback.connect(
        [this](platform::HDC hdc, platform::HRGN border) { Draw_Text_Frames(hdc, border); });
    Mask_Connection_ = zanZoomView_Picture->MaskChanged.connect([this] { Mask_Changed(); });
    Refresh_Source_ = zanZoomView_Picture.get();
  }
}

void zanZoom::Set_Picture(std::int32_t PictureID, platform::HBITMAP Bitmap_Handle,
                          bool /*Picture_Owns_Handle*/) {
  bool found = false;
  std::int32_t index = Find_Picture(PictureID, found);
  if (!found) {
    ++Picture_Count_;
    index = Picture_Count_;
    Pictures.resize(static_cast<std::size_t>(Picture_Count_));
  }
  std::shared_ptr<zanPicture>& slot = Pictures[static_cast<std::size_t>(index - 1)];
  // Handing in again the bitmap the replaced picture owns must not let that picture delete
  // it on its way out: the new picture takes it over.
  if (slot) Disown_Handle(*slot, Bitmap_Handle);
  slot.reset();
  auto picture = std::make_shared<zanPicture>();
  picture->set_PictureID(PictureID);
  picture->set_AutoPaint(AutoPaint_);
  picture->set_Visible(false);
  picture->set_PictureOwnsHandles(ZoomViewOwnsHandles_);
  picture->set_ImageHandle(Image_Layer_ID, Bitmap_Handle);
  picture->set_hWnd(hWnd());
  picture->set_ShowMarchingAnts(ZoomViewAction_ == 4 ? ShowMarchingAnts_ : false);
  picture->Copy_Layer(Image_Layer_ID, Original_Layer_ID);
  picture->Copy_Layer(Image_Layer_ID, Undo_Layer_ID);
  slot = std::move(picture);
}

void zanZoom::Release_Picture(std::int32_t PictureID) {
  bool found = false;
  const std::int32_t index = Find_Picture(PictureID, found);
  if (!found) return;
  Pictures.erase(Pictures.begin() + (index - 1));
  --Picture_Count_;
  if (Picture_Count_ == 0) Pictures.assign(1, nullptr);
}

void zanZoom::Release_All_Pictures() {
  Detach_Text_Objects();
  Attach_Current(nullptr);
  if (Selection_) Selection_->set_SelectionPicture(nullptr);
  Pictures.clear();
  Committed_.clear();
  Picture_Count_ = 0;
  Pictures.assign(1, nullptr);
}

bool zanZoom::Switch_To_Picture(std::int32_t PictureID) {
  bool found = false;
  const std::int32_t index = Find_Picture(PictureID, found);
  if (!found) return false;
  std::shared_ptr<zanPicture> picture = Pictures[static_cast<std::size_t>(index - 1)];
  if (picture == zanZoomView_Picture) return true;
  if (zanZoomView_Picture) zanZoomView_Picture->set_Visible(false);
  End_Text_Editing();
  // A picture left just as it was read gives its pixels back and reads them again when it is
  // shown next: stepping through many pictures holds one picture's pixels, not all of them.
  if (zanZoomView_Picture) zanZoomView_Picture->Let_Go_Of_Pixels();
  if (const Picture_Source again = picture->Source_To_Read_Again(); again.Read)
    Read_Pixels(picture, again);
  Attach_Current(picture);
  picture->set_BackColor(BackColor_);
  picture->set_Visible(true);
  picture->set_AutoPaint(true);
  if (ZoomViewAction_ == 14) Draw_Text_Objects_Again();
  if (Selection_) {
    Selection_->set_SelectionPicture(picture.get());
    if (ZoomViewAction_ == 7) {
      // The stamp's shape is moved onto the new picture: centred where it is larger than
      // the picture, otherwise moved in just far enough.
      float left = 0, top = 0, right = 0, bottom = 0, center_x = 0, center_y = 0;
      Selection_->GetSelectionBoundingBox(left, top, right, bottom);
      Selection_->GetSelectionCenter(center_x, center_y);
      auto shift = [](float low, float high, float center, float image_low, float image_high,
                      float image_size) -> float {
        if (std::fabs(low - high) > std::fabs(image_low - image_high))
          return image_size / 2 - center;
        if (low < image_low) return image_low - low;
        if (high > image_high) return image_high - high;
        return 0;
      };
      const float dx = shift(left, right, center_x, static_cast<float>(picture->ImageLeft()),
                             static_cast<float>(picture->ImageRight()),
                             static_cast<float>(picture->ImageWidth()));
      const float dy = shift(top, bottom, center_y, static_cast<float>(picture->ImageTop()),
                             static_cast<float>(picture->ImageBottom()),
                             static_cast<float>(picture->ImageHeight()));
      Selection_->Displace_Selection(dx, dy);
    }
  }
  // The effect's settings are the view's, and may have changed while another picture was
  // shown: a picture with a selection or a preview of its own shows the preview of the effect
  // as it stands now. (One without either shows itself, read or still being read.)
  if (picture->Selection_Present() || picture->Layer_Has_Bitmap(Preview_Layer_ID))
    Update_Mask_Preview(false);
  Remember_Fit_For_Control();
  Refresh_If_AutoPaint();
  return true;
}

void zanZoom::RotatePicture(std::int32_t CCW_Degrees_Of_Rotation, std::int32_t Old_ImageWidth,
                            std::int32_t Old_ImageHeight) {
  if (!zanZoomView_Picture) return;
  zanZoomView_Picture->SetAutoPaint(false);
  // The picture and its selection turn together: an effect committed through the selection
  // is still the one in the picture, through the turned selection.
  const bool committed = Mask_Action_Committed();
  Turning_Committed_ = committed;
  zanZoomView_Picture->Rotate(CCW_Degrees_Of_Rotation, Old_ImageWidth, Old_ImageHeight);
  Turning_Committed_ = false;
  if (Committed_Mask_Action* record = committed ? Current_Commit() : nullptr)
    record->Selection_Stamp = zanZoomView_Picture->Selection_Stamp();
  Remember_Fit_For_Control();
  if (ZoomViewAction_ == 14) Draw_Text_Objects_Again();
  Refresh_If_AutoPaint();
}

platform::HBITMAP zanZoom::BitmapHandle(std::int32_t Layer_ID) const {
  return zanZoomView_Picture ? zanZoomView_Picture->ImageHandle(Layer_ID) : nullptr;
}

platform::HBITMAP zanZoom::Read_Only_BitmapHandle(std::int32_t Layer_ID) const {
  return zanZoomView_Picture ? zanZoomView_Picture->Read_Only_ImageHandle(Layer_ID) : nullptr;
}

void zanZoom::set_BitmapHandle(std::int32_t Layer_ID, platform::HBITMAP New_BitmapHandle) {
  if (!zanZoomView_Picture) return;
  zanPicture& picture = *zanZoomView_Picture;
  const std::int32_t layer =
      Layer_ID == Default_Layer_ID ? picture.DefaultLayer() : Layer_ID;
  // The layer already holds this bitmap: attaching it again changes nothing. (Going on would
  // delete it with the layers and then attach a dead handle.)
  if (New_BitmapHandle && picture.Read_Only_ImageHandle(layer) == New_BitmapHandle) return;
  if (layer == Image_Layer_ID) {
    // Another layer may hold the bitmap (an original set by the host); it must outlive the
    // layers deleted here.
    Disown_Handle(picture, New_BitmapHandle);
    picture.Delete_All_Layers();
    // Whatever was committed into the picture went with it.
    Committed_.erase(zanZoomView_Picture);
  }
  picture.set_PictureOwnsHandles(ZoomViewOwnsHandles_);
  picture.set_ImageHandle(layer, New_BitmapHandle);
  const bool on_show = (layer == Image_Layer_ID && !ShowOriginal_) ||
                       (layer == Original_Layer_ID && ShowOriginal_);
  if (on_show) {
    Remember_Fit_For_Control();
    Refresh_If_AutoPaint();
  }
}

std::int32_t zanZoom::BitmapWidth() const {
  return zanZoomView_Picture ? zanZoomView_Picture->ImageWidth() : 0;
}

std::int32_t zanZoom::BitmapHeight() const {
  return zanZoomView_Picture ? zanZoomView_Picture->ImageHeight() : 0;
}

std::int32_t zanZoom::PictureID() const {
  return zanZoomView_Picture ? zanZoomView_Picture->PictureID() : 0;
}

void zanZoom::Remember_Fit_For_Control() {
  if (!zanZoomView_Picture) return;
  Remember_Fit_Ratio(zanZoomView_Picture->ZoomToFitRatio(Control_Width(), Control_Height()));
}

void zanZoom::set_zanZoomView_Selection(std::shared_ptr<zanGeometricSelection> Selection) {
  Bind_Selection(std::move(Selection));
  if (Selection_) Selection_->set_SelectionPicture(zanZoomView_Picture.get());
}

}  // namespace korvo
