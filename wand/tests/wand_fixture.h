// The fixture of the tests of the Wand window's parts (the tool area, the wand settings, the
// parameter frames, saving): the window open offscreen with masked paint on the recording
// view, showing the first picture of the main window's real list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "picture_ops/wrappers.h"
#include "platform/core/testing/test_bitmaps.h"
#include "wand/tests/wand_form_fixture.h"

namespace korvo::test {

class WandFixture : public WandFormFixture {
 protected:
  WandFixture() {
    // The view already holds the picture, so the window fetches nothing from the main window.
    view.Answer("Switch_To_Picture", true);
    Open(1, {program.Key(1)}, true);
  }
  ~WandFixture() override {
    Close();
    for (platform::HBITMAP& bitmap : shown_) Delete_Bitmap(bitmap);
  }

  // Whether the keys go to the window's view (the fake records no focus of its own).
  bool View_Has_Focus() const { return form->ActiveControl() == form->Preview_zanZoom.get(); }

  // The arguments of the last SetWandProperties, as the fake wrote them.
  std::vector<std::string> Wand_Properties() const {
    return view.Last_Arguments("SetWandProperties");
  }

  // A picture of the size whose pixel (x, y) is colour's, as the view's picture and original;
  // the window shows its only picture again (Page Down wraps round) to take its size.
  platform::HBITMAP Show_Picture(int width, int height,
                                 const std::function<platform::COLORREF(int, int)>& colour) {
    platform::HBITMAP bitmap = Count_New_Bitmap(platform::test::make_bitmap(width, height, colour));
    shown_.push_back(bitmap);
    view.Answer("BitmapHandle.-2", bitmap);
    view.Answer("BitmapHandle.-5", bitmap);
    form->Navigate_ButtonPressed(3);
    return bitmap;
  }

 private:
  std::vector<platform::HBITMAP> shown_;
};

}  // namespace korvo::test
