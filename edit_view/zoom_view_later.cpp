// zanZoom: members whose behaviour belongs to the view's selections and mask actions and
// stroke engine. Until each of those is
// built, its setters store, its getters return what was stored, its methods do nothing and
// its functions answer False or empty, so hosts can already be written and tested against the
// whole interface.
#include "edit_view/zan_zoom.h"

namespace korvo {

namespace rt = platform::rt;

// Selections and mask actions.
void zanZoom::ApplyMaskActionToPreviewLayer() {}
void zanZoom::SelectNone() {}
void zanZoom::SelectAll() {}
void zanZoom::SelectInverse() {}
bool zanZoom::SetSelection(std::vector<std::uint8_t>&, std::int32_t&, std::int32_t&) {
  return false;
}
bool zanZoom::GetSelection(std::vector<std::uint8_t>&, std::int32_t&, std::int32_t&) {
  return false;
}
void zanZoom::CycleSelectionMask(std::int32_t) {}
void zanZoom::CommitMaskAction() {}
void zanZoom::Copy_Image_To_Undo_Layer() {}
void zanZoom::set_ShowMarchingAnts(bool v) { ShowMarchingAnts_ = v; }
void zanZoom::set_PreviewMaskAction(bool v) { PreviewMaskAction_ = v; }
void zanZoom::set_MaskAction(std::int32_t v) { MaskAction_ = v; }
void zanZoom::set_MaskFeathering(std::int32_t v) { MaskFeathering_ = v; }

// Strokes.
void zanZoom::SetPaintColor(std::int32_t, std::uint8_t, std::int32_t, std::uint8_t, std::int32_t,
                            std::uint8_t, std::int32_t, std::uint8_t, std::int32_t, std::uint8_t,
                            std::int32_t, std::uint8_t, std::int32_t) {}
void zanZoom::SetExposureControl(std::uint8_t, std::int32_t) {}
void zanZoom::SetBlurParameters(float, std::int32_t, std::int32_t) {}
void zanZoom::SetSharpenParameters(float, float, float, std::int32_t, std::int32_t,
                                   std::int32_t) {}
rt::Variant zanZoom::SetMappingTables(std::vector<std::int32_t>&, std::vector<std::int32_t>&) {
  return {};
}
rt::Variant zanZoom::SetColorMix(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                 std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                 std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                 std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                 std::int32_t, std::int32_t) {
  return {};
}
void zanZoom::SetHSVScaleParameters(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t, float, float) {}
void zanZoom::SetRangeCompressionParameters(std::int32_t, std::int32_t, std::int32_t,
                                            std::int32_t, std::int32_t, std::int32_t,
                                            std::int32_t, std::int32_t, std::int32_t,
                                            std::int32_t, std::int32_t, std::int32_t,
                                            std::int32_t, float, std::int32_t, float,
                                            std::int32_t, float) {}

}  // namespace korvo
