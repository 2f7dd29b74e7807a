// For the text object's tests: a form whose picture box shows a shared picture, text objects
// with reach into their state, and the stored elements the tests feed them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/xml.h"
#include "picture_model/testing/picture_host.h"
#include "rich_text/object/rich_edit.h"
#include "rich_text/rtf_writer.h"

namespace korvo::test {

// A text object whose tests reach its state and its edit steps.
class Open_Rich_Edit : public zanRichEdit {
 public:
  using zanRichEdit::Delete_Backward;
  using zanRichEdit::Delete_Forward;
  using zanRichEdit::Delete_Selection;
  using zanRichEdit::Edit_State;
  using zanRichEdit::Edit_Step;
  using zanRichEdit::Insert_Runs;
  using zanRichEdit::Insert_Text;
  using zanRichEdit::Set_Selection;
  using zanRichEdit::Set_Style;
};

// Liberation Sans at a cell height of `pixels` at text scale 1, black, no outline.
inline Text_Style Plain_Style(float pixels = 20.0f) {
  Text_Style style;
  style.Font_Type = 1;
  style.Font_Name = "Liberation Sans";
  style.Family = 32;
  style.Size = pixels;
  style.Weight = 400;
  style.Outline_Color = -1;
  return style;
}

// A Paragraph element holding the runs (written at text scale 1) and the attribute text.
inline std::string Element(std::vector<Text_Run> runs,
                           const std::string& attributes = "width='300' scalex='1'") {
  return "<Paragraph " + attributes + ">" + XML_Escape(Write_RTF(runs, 1.0f)) + "</Paragraph>";
}
inline std::string Element(const std::string& text,
                           const std::string& attributes = "width='300' scalex='1'") {
  return Element(std::vector<Text_Run>{{text, Plain_Style()}}, attributes);
}

inline std::string Texts(const Paragraph_State& state) { return Runs_Plain_Text(state.Runs); }

// A picture of the size with a pattern in layer -2, shown whole in the host's box.
inline std::shared_ptr<zanPicture> Shown_Shared_Picture(Picture_Host& host, int width, int height) {
  auto picture = std::make_shared<zanPicture>();
  picture->set_PictureOwnsHandles(true);
  picture->set_ImageHandle(Image_Layer_ID, Make_Pattern_Bitmap(width, height));
  picture->set_hWnd(host.View_Picture->hWnd());
  picture->Move(0, 0, Host_Width, Host_Height);
  picture->set_Visible(true);
  picture->Refresh(Default_Layer_ID);
  return picture;
}

}  // namespace korvo::test
