// zanZoom: the twelve font properties, which read and set the style of the edited text object.
// Without one a getter gives its "nothing" value ("" for the face name, -1 or 0 otherwise)
// and a setter does nothing. A setter also does nothing while the view is telling its host
// that the style changed (FontPropertiesChanged): the host fills its controls from the getters
// then, and their change handlers must not write the values back. While a setter passes its
// value on, the object's style report is not relayed: the host set that style itself.
#include "edit_view/zan_zoom.h"

namespace korvo {

namespace {

// Runs the setter on the edited object unless the view is raising FontPropertiesChanged.
template <class Set>
void Pass_Font_Property(const std::shared_ptr<zanRichEdit>& edited, bool raising, bool& passing,
                        Set set) {
  if (!edited || raising) return;
  const std::shared_ptr<zanRichEdit> held = edited;
  const bool was_passing = passing;
  passing = true;
  set(*held);
  passing = was_passing;
}

}  // namespace

#define KORVO_FONT_PROPERTY(Type, Property, Nothing, Get, Set)                                \
  Type zanZoom::Property() const {                                                            \
    return Edited_Text_Object_ ? Edited_Text_Object_->Get() : Nothing;                       \
  }                                                                                           \
  void zanZoom::set_##Property(Type v) {                                                      \
    Pass_Font_Property(Edited_Text_Object_, Raising_Font_Event, Passing_Font_Property,        \
                       [&](zanRichEdit& object) { object.Set(v); });                          \
  }

std::string zanZoom::FontName() const {
  return Edited_Text_Object_ ? Edited_Text_Object_->FontName() : std::string();
}
void zanZoom::set_FontName(const std::string& v) {
  Pass_Font_Property(Edited_Text_Object_, Raising_Font_Event, Passing_Font_Property,
                     [&](zanRichEdit& object) { object.set_FontName(v); });
}

KORVO_FONT_PROPERTY(float, FontSize, -1.0f, FontSize, set_FontSize)
KORVO_FONT_PROPERTY(std::int32_t, FontColor, -1, FontColor, set_FontColor)
KORVO_FONT_PROPERTY(float, FontOutlineWidth, -1.0f, OutlineWidth, set_OutlineWidth)
KORVO_FONT_PROPERTY(std::int32_t, FontOutlineColor, -1, OutlineColor, set_OutlineColor)
KORVO_FONT_PROPERTY(std::int32_t, FontAntialiasingMethod, 0, GetAntialiasingMethod,
                    SetAntialiasingMethod)
KORVO_FONT_PROPERTY(std::int32_t, FontWeight, -1, FontWeight, set_FontWeight)
KORVO_FONT_PROPERTY(std::int32_t, FontItalic, -1, Italic, set_Italic)
KORVO_FONT_PROPERTY(std::int32_t, FontUnderline, -1, Underline, set_Underline)
KORVO_FONT_PROPERTY(std::int32_t, FontStrikeThrough, -1, StrikeThrough, set_StrikeThrough)
KORVO_FONT_PROPERTY(std::int32_t, FontRenderMode, 0, RenderMode, set_RenderMode)
KORVO_FONT_PROPERTY(std::int32_t, FontJustification, 0, ParagraphAlignment,
                    set_ParagraphAlignment)

#undef KORVO_FONT_PROPERTY

}  // namespace korvo
