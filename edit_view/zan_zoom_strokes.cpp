// zanZoom: the stroke engine. A stroke works from layer -3, the copy of the picture taken when
// it starts: dabs only raise weights in the 16-bit effect mask (by maximum), and each segment
// recomputes its patch from layer -3 and blends it into the picture by those weights, so
// painting twice over the same place in one stroke never compounds. The same engine paints a
// finished shape once and applies the mask action through the selection's weight mask.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "edit_view/zan_zoom.h"
#include "imagelib/exports/pelorix.h"
#include "picture_ops/dib_access.h"
#include "platform/core/handles.h"

namespace korvo {

namespace {

std::int32_t Clamped_To_Long(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

bool zanZoom::Has_Picture() const {
  return zanZoomView_Picture &&
         zanZoomView_Picture->Read_Only_ImageHandle(Image_Layer_ID) != nullptr;
}

bool zanZoom::Apply_Effect_To_Patch(platform::HBITMAP Source, platform::HBITMAP Target,
                                    std::int32_t Centre_X, std::int32_t Centre_Y,
                                    std::int32_t Width, std::int32_t Height,
                                    const std::uint16_t* Effect_Mask) {
  return Apply_Brush_Effect(ZoomViewAction_, Effects_, Source, Target,
                            {Centre_X, Centre_Y, Width, Height}, Effect_Mask);
}

void zanZoom::Start_Stroke() {
  if (ZoomViewTool() != 0 || !zanZoomView_Picture) return;
  const std::shared_ptr<zanPicture> hold = zanZoomView_Picture;
  if (BrushOpacity_ != Current_Brush.Opacity || BrushProfile_ != Current_Brush.Profile ||
      BrushHardness_ != Current_Brush.Hardness) {
    Current_Brush.Opacity = BrushOpacity_;
    Current_Brush.Profile = BrushProfile_;
    Current_Brush.Hardness = BrushHardness_;
    Build_Brush_Mask(Current_Brush);
  }
  hold->Copy_Layer(Image_Layer_ID, Action_Start_Layer_ID);
  const float x = static_cast<float>(Brush_Cursor_X), y = static_cast<float>(Brush_Cursor_Y);
  Stroke_Bounds = {x - static_cast<float>(Current_Brush.Left_Extent),
                   y - static_cast<float>(Current_Brush.Top_Extent),
                   x + static_cast<float>(Current_Brush.Right_Extent),
                   y + static_cast<float>(Current_Brush.Bottom_Extent)};
  if (ZoomViewAction_ == 5) Fix_Clone_Offset();
  Reset_Effect_Mask();
  Previous_Point_X = Brush_Cursor_X;
  Previous_Point_Y = Brush_Cursor_Y;
  Dab_Painted = false;
  Paint_Stroke_Segment(Right_Button_Stroke);
}

void zanZoom::Merge_Dab(std::int32_t X, std::int32_t Y) {
  Effect_Mask_Holds_.reset();
  Apply_Weight_Mask_To_Effect_Mask_CPP(
      Effect_State.Effect_Mask.data(), Effect_State.Width, Effect_State.Height,
      Clamped_To_Long(std::int64_t{X} - Current_Brush.Left_Extent),
      Clamped_To_Long(std::int64_t{Y} - Current_Brush.Top_Extent), Current_Brush.Brush_Mask.data(),
      Current_Brush.Brush_Width(), Current_Brush.Brush_Height());
}

void zanZoom::Paint_Stroke_Segment(bool Reverse) {
  const std::int32_t X = Brush_Cursor_X, Y = Brush_Cursor_Y;
  if (X == Previous_Point_X && Y == Previous_Point_Y && Dab_Painted) return;
  if (ZoomViewTool() != 0 || !zanZoomView_Picture) return;
  // A repaint's handlers may release the pictures; the stroke's picture stays alive here.
  const std::shared_ptr<zanPicture> hold = zanZoomView_Picture;
  zanPicture& picture = *hold;
  const std::int32_t Xp = Previous_Point_X, Yp = Previous_Point_Y;

  // The source, the point it is read at, and whether the segment copies or runs the effect.
  const platform::HBITMAP target = picture.ImageHandle(Image_Layer_ID);
  platform::HBITMAP source = nullptr;
  std::int32_t source_x = X, source_y = Y;
  bool copy_path = false;
  if (Reverse) {
    source = picture.Read_Only_ImageHandle(Undo_Layer_ID);
    copy_path = true;
  } else if (ZoomViewAction_ == 5 && Clone_Source_Set) {
    source = picture.Read_Only_ImageHandle(Action_Start_Layer_ID);
    source_x = Clone_Source_X;
    source_y = Clone_Source_Y;
    copy_path = true;
  } else if (Is_Brush_Action(ZoomViewAction_)) {
    source = picture.Read_Only_ImageHandle(Action_Start_Layer_ID);
  }
  // The library reads the effect mask at the target's size: a target of any other size than
  // the mask (a layer recording more pixels than its bitmap holds) is not painted.
  std::int32_t target_width = 0, target_height = 0, target_depth = 0;
  const bool mask_fits = target && Get_DIB_Format(target, target_width, target_height, target_depth) &&
                         Effect_State.Valid && target_width == Effect_State.Width &&
                         target_height == Effect_State.Height;

  bool painted = false;
  std::int64_t l = 0, t = 0, r = 0, b = 0;
  if (source && mask_fits) {
    const std::int64_t left = Current_Brush.Left_Extent, top = Current_Brush.Top_Extent;
    const std::int64_t right = Current_Brush.Right_Extent, bottom = Current_Brush.Bottom_Extent;
    if (Skip_ || (X == Xp && Y == Yp)) {
      Merge_Dab(X, Y);
      l = X - left;
      t = Y - top;
      r = X + right;
      b = Y + bottom;
    } else {
      // One dab per pixel of the leading axis (a tie goes to y), the other coordinate
      // advancing by the slope in single precision and floored; the last dab lands on the
      // current point, the previous point having been painted by the segment before.
      const std::int64_t dx = std::int64_t{X} - Xp, dy = std::int64_t{Y} - Yp;
      const bool x_leads = std::llabs(dx) > std::llabs(dy);
      const std::int64_t d = x_leads ? dx : dy, e = x_leads ? dy : dx;
      const std::int64_t step = d >= 0 ? 1 : -1;
      const float slope = std::fabs(static_cast<float>(e) / static_cast<float>(d)) *
                          (e >= 0 ? 1.0f : -1.0f);
      const std::int64_t lead_from = (x_leads ? Xp : Yp) + step;
      const std::int64_t lead_to = x_leads ? X : Y;
      float other = static_cast<float>(x_leads ? Yp : Xp) + slope;
      for (std::int64_t lead = lead_from; step > 0 ? lead <= lead_to : lead >= lead_to;
           lead += step) {
        const std::int32_t o = Clamped_To_Long(static_cast<std::int64_t>(std::floor(other)));
        const std::int32_t n = static_cast<std::int32_t>(lead);
        if (x_leads) {
          Merge_Dab(n, o);
        } else {
          Merge_Dab(o, n);
        }
        other += slope;
      }
      l = std::min(Xp, X) - left;
      t = std::min(Yp, Y) - top;
      r = std::max(Xp, X) + right;
      b = std::max(Yp, Y) + bottom;
    }
    if (!copy_path) {
      // The patch is one pixel wider and higher than the box; the library clips it.
      painted = Apply_Effect_To_Patch(source, target, Clamped_To_Long((l + r + 1) / 2),
                                      Clamped_To_Long((t + b + 1) / 2), Clamped_To_Long(r - l + 2),
                                      Clamped_To_Long(b - t + 2), Effect_State.Effect_Mask.data());
    } else {
      painted = Paint_Copy_Path(source, target, Clamped_To_Long(std::int64_t{source_x} - X),
                                Clamped_To_Long(std::int64_t{source_y} - Y), Clamped_To_Long(l),
                                Clamped_To_Long(t), Clamped_To_Long(r), Clamped_To_Long(b));
    }
  }
  Previous_Point_X = X;
  Previous_Point_Y = Y;
  if (!painted) return;
  Dab_Painted = true;
  // A segment writes up to a pixel beyond its box: the effect's patch is a pixel wider and
  // higher on the side its centre rounds to, the copy reaches r + 1 and b + 1. An effect that
  // keeps the target's hue can move such a pixel again by a rounding step, so the repaint takes
  // a pixel more on every side.
  Refresh_Image_Patch(Clamped_To_Long(l - 1), Clamped_To_Long(t - 1), Clamped_To_Long(r + 2),
                      Clamped_To_Long(b + 2));
  Stroke_Bounds.Left = std::min(Stroke_Bounds.Left, static_cast<float>(l - 1));
  Stroke_Bounds.Top = std::min(Stroke_Bounds.Top, static_cast<float>(t - 1));
  Stroke_Bounds.Right = std::max(Stroke_Bounds.Right, static_cast<float>(r + 2));
  Stroke_Bounds.Bottom = std::max(Stroke_Bounds.Bottom, static_cast<float>(b + 2));
}

bool zanZoom::Paint_Copy_Path(platform::HBITMAP Source, platform::HBITMAP Target,
                              std::int32_t Shift_X, std::int32_t Shift_Y, std::int32_t Left,
                              std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
  zanPicture& picture = *zanZoomView_Picture;
  const std::int64_t last_x = std::int64_t{picture.ImageWidth()} - 1;
  const std::int64_t last_y = std::int64_t{picture.ImageHeight()} - 1;
  // Each edge only in the direction the picture limits it, as the stroke's rectangle does.
  auto cut = [&](std::int64_t& l, std::int64_t& t, std::int64_t& r, std::int64_t& b) {
    l = std::max<std::int64_t>(l, 0);
    t = std::max<std::int64_t>(t, 0);
    r = std::min(r, last_x);
    b = std::min(b, last_y);
  };
  std::int64_t l = Left, t = Top, r = std::int64_t{Right} + 1, b = std::int64_t{Bottom} + 1;
  cut(l, t, r, b);
  std::int64_t sl = l + Shift_X, st = t + Shift_Y, sr = r + Shift_X, sb = b + Shift_Y;
  cut(sl, st, sr, sb);
  l = sl - Shift_X;
  t = st - Shift_Y;
  const std::int64_t width = sr - sl + 1, height = sb - st + 1;
  if (width < 1 || height < 1) return false;
  platform::HBITMAP patch =
      Copy_Bitmap_Patch_From_Bitmap_CPP(Source, Clamped_To_Long(sl), Clamped_To_Long(st),
                                        Clamped_To_Long(width), Clamped_To_Long(height));
  if (!patch) return false;
  Paint_Weighted_Bitmap_Into_Bitmap_CPP(picture.Read_Only_ImageHandle(Action_Start_Layer_ID),
                                        Target, Effect_State.Effect_Mask.data(), patch,
                                        Clamped_To_Long(l), Clamped_To_Long(t));
  // The library's new bitmap never passed through the counted wrappers.
  platform::DeleteObject(patch);
  return true;
}

void zanZoom::End_Stroke() {
  if (ZoomViewTool() != 0 || !zanZoomView_Picture) return;
  const std::shared_ptr<zanPicture> hold = zanZoomView_Picture;
  Paint_Stroke_Segment(Right_Button_Stroke);
  const float last_x = static_cast<float>(hold->ImageWidth()) - 1;
  const float last_y = static_cast<float>(hold->ImageHeight()) - 1;
  auto into = [](float v, float last) { return std::max(std::min(v, last), 0.0f); };
  Stroke_Bounds.Left = into(Stroke_Bounds.Left, last_x);
  Stroke_Bounds.Right = into(Stroke_Bounds.Right, last_x);
  Stroke_Bounds.Top = into(Stroke_Bounds.Top, last_y);
  Stroke_Bounds.Bottom = into(Stroke_Bounds.Bottom, last_y);
  if (const platform::HBITMAP before = hold->Read_Only_ImageHandle(Action_Start_Layer_ID)) {
    const auto whole = [](float v) {
      return Clamped_To_Long(static_cast<std::int64_t>(std::floor(v)));
    };
    const std::int32_t left = whole(Stroke_Bounds.Left), top = whole(Stroke_Bounds.Top);
    ImagePainted.raise(before, left, top,
                       Clamped_To_Long(std::int64_t{whole(Stroke_Bounds.Right)} - left + 1),
                       Clamped_To_Long(std::int64_t{whole(Stroke_Bounds.Bottom)} - top + 1));
  }
  hold->Delete_Layer(Action_Start_Layer_ID);
}

void zanZoom::Paint_Shape_Stroke(bool Reverse) {
  if (!Is_Brush_Action(ZoomViewAction_) || !Selection_ || !zanZoomView_Picture) return;
  Brush_Record shape_brush;
  const Brush_Point hotspot = Build_Brush_From_Selection(*Selection_, BrushOpacity_,
                                                         BrushProfile_, BrushHardness_,
                                                         shape_brush);
  // The stored tool, not the ZoomViewTool property: setting the property would reset the
  // shape options in the middle of the gesture.
  struct Kept {
    zanZoom& view;
    Brush_Record brush;
    std::int32_t tool;
    bool cursor_active;
    std::int32_t cursor_x, cursor_y;
    ~Kept() {
      view.ZoomViewTool_ = tool;
      view.Brush_Cursor_Active_ = cursor_active;
      view.Current_Brush = std::move(brush);
      view.Brush_Cursor_X = cursor_x;
      view.Brush_Cursor_Y = cursor_y;
    }
  } kept{*this, std::move(Current_Brush), ZoomViewTool_, Brush_Cursor_Active_, Brush_Cursor_X,
         Brush_Cursor_Y};
  Current_Brush = std::move(shape_brush);
  ZoomViewTool_ = 0;
  Brush_Cursor_Active_ = false;
  Right_Button_Stroke = Reverse;
  Brush_Cursor_X = hotspot.X;
  Brush_Cursor_Y = hotspot.Y;
  Start_Stroke();
  Paint_Stroke_Segment(Reverse);
  End_Stroke();
}

void zanZoom::Apply_Mask_Action(std::int32_t Source_Layer, std::int32_t Dest_Layer) {
  if (!zanZoomView_Picture || !Is_Brush_Action(MaskAction_)) return;
  const std::shared_ptr<zanPicture> hold = zanZoomView_Picture;
  zanPicture& picture = *hold;
  const bool weighted = Selection_Weights_In_Effect_Mask(picture);
  // The effect paints every pixel of weight above 0 from the source, whatever the destination
  // held there: only the rows with a pixel of weight 0 need the source's pixels first, when
  // the library answers for its work (a refusal gets the whole copy after all) and the
  // destination has a bitmap of its own to keep.
  const bool rows_only = weighted && Source_Layer != Dest_Layer &&
                         Brush_Effect_Answers(MaskAction_) &&
                         picture.Copy_Layer_Reuses(Source_Layer, Dest_Layer);
  if (rows_only) {
    for (const Row_Run& run : Unweighted_Rows_)
      picture.Copy_Layer_Data(Source_Layer, 0, run.Top, picture.ImageWidth(), run.Count, Dest_Layer,
                              0, run.Top);
  } else if (Source_Layer != Dest_Layer) {
    picture.Copy_Layer(Source_Layer, Dest_Layer);
  }
  if (!weighted) return;
  // The destination is drawn into: it is taken first, so that an action on one layer reads and
  // writes the one bitmap it draws into.
  const platform::HBITMAP dest = picture.ImageHandle(Dest_Layer);
  const platform::HBITMAP source =
      Source_Layer == Dest_Layer ? dest : picture.Read_Only_ImageHandle(Source_Layer);
  std::int32_t width = 0, height = 0, depth = 0;
  bool refused = !dest || !Get_DIB_Format(dest, width, height, depth) ||
                 width != Effect_State.Width || height != Effect_State.Height;
  if (!refused) {
    const std::int32_t image_width = picture.ImageWidth(), image_height = picture.ImageHeight();
    // The mask action's code stands in for the action for this one patch.
    Apply_Brush_Effect(
        MaskAction_, Effects_, source, dest,
        {image_width / 2, image_height / 2, Clamped_To_Long(std::int64_t{image_width} + 2),
         Clamped_To_Long(std::int64_t{image_height} + 2)},
        Effect_State.Effect_Mask.data(), &refused);
  }
  if (refused && rows_only) picture.Copy_Layer(Source_Layer, Dest_Layer);
}

bool zanZoom::Selection_Weights_In_Effect_Mask(zanPicture& picture) {
  // Each mask action of a press would otherwise clear the mask and work the weights out of
  // the whole selection again, several passes over the picture for the same numbers.
  const auto held = [&] { return Effect_Mask_Weights{picture.Selection_Stamp(), MaskFeathering_}; };
  if (Effect_Mask_Holds_ && *Effect_Mask_Holds_ == held() && Effect_State.Valid &&
      Effect_State.Width == picture.ImageWidth() && Effect_State.Height == picture.ImageHeight())
    return true;
  Reset_Effect_Mask();
  std::vector<std::uint8_t> weights;
  std::int32_t weight_width = 0, weight_height = 0;
  if (!picture.Get_Weight_Mask(weights, weight_width, weight_height, MaskFeathering_)) return false;
  Apply_Weight_Mask_To_Effect_Mask_CPP(Effect_State.Effect_Mask.data(), Effect_State.Width,
                                       Effect_State.Height, 0, 0, weights.data(), weight_width,
                                       weight_height);
  Unweighted_Rows_.clear();
  const std::size_t width = static_cast<std::size_t>(Effect_State.Width);
  for (std::int32_t y = 0; y < Effect_State.Height; ++y) {
    const std::uint16_t* row =
        Effect_State.Effect_Mask.data() + static_cast<std::size_t>(y) * width;
    if (std::find(row, row + width, std::uint16_t{0}) == row + width) continue;
    if (!Unweighted_Rows_.empty() &&
        Unweighted_Rows_.back().Top + Unweighted_Rows_.back().Count == y) {
      ++Unweighted_Rows_.back().Count;
    } else {
      Unweighted_Rows_.push_back({y, 1});
    }
  }
  // Read after the weights: working them out may have sized the selection to the picture.
  Effect_Mask_Holds_ = held();
  return true;
}

}  // namespace korvo
