/*
 * Checks how pointer numbers, cursor and icon resources and bitmaps turn into the Qt cursors and
 * images a window shows. The resource tests go the whole way round: they register an image under a
 * name, load a handle by that name, wrap the handle in a picture, then read back pixels, size or
 * hotspot. Registered images are state shared by the process, so the fixture empties that store
 * after each test.
 */
#include "platform/forms/cursors.h"

#include <fstream>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/resources.h"
#include "platform/runtime/rt_error.h"

namespace platform {
namespace {

using test::FormsTest;

class CursorsTest : public FormsTest {
 protected:
  ~CursorsTest() override { resources::clear(); }
};

TEST_F(CursorsTest, MousePointerValuesShowTheirCursors) {
  struct Case {
    const char* name;
    int pointer;
    Qt::CursorShape shape;
  };
  const Case cases[] = {
      {"default", vbDefault, Qt::ArrowCursor},
      {"hourglass", vbHourglass, Qt::WaitCursor},
      {"no drop", vbNoDrop, Qt::ForbiddenCursor},
      {"size north-south", vbSizeNS, Qt::SizeVerCursor},
      {"size west-east", vbSizeWE, Qt::SizeHorCursor},
      {"I-beam", vbIbeam, Qt::IBeamCursor},
      {"custom without an icon", vbCustom, Qt::ArrowCursor},
  };
  // One table entry is vbCustom with a null icon: it falls back to the arrow.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pointer_cursor(c.pointer, nullptr).shape(), c.shape);
  }
}

// The override cursor must exist before its shape is read, hence the ASSERT. Going back to
// vbDefault has to remove the override altogether, not replace it with an arrow, or the windows'
// own cursors would stay hidden. 16 is not an accepted pointer number and raises a runtime error.
TEST_F(CursorsTest, ScreenMousePointerOverridesEveryWindowUntilReset) {
  Screen::set_MousePointer(vbHourglass);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Screen::set_MousePointer(vbNoDrop);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
  Screen::set_MousePointer(vbDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_THROW(Screen::set_MousePointer(16), rt::RuntimeError);
}

TEST_F(CursorsTest, ACustomPointerComesFromACursorResourceWithItsHotspot) {
  // A 32 x 32 cursor in four colours: black, white, transparent and inverting magenta.
  resources::DecodedImage art;
  art.width = art.height = 32;
  art.bgra.assign(32 * 32 * 4, 0);
  for (int i = 0; i < 32; ++i) {
    // Pixel (i, i) starts at byte (i * 32 + i) * 4: for i = 5 that is 165 * 4 = 660. Only the
    // alpha byte is set, since the zeroed colour bytes are already black.
    std::uint8_t* p = art.bgra.data() + (i * 32 + i) * 4;  // a black diagonal
    p[3] = 255;
  }
  ASSERT_TRUE(resources::add_image(resources::Kind::Cursor, "IDC_DRAG_PICTURE", art, {3, 4}));
  HICON cursor = LoadCursor(nullptr, "IDC_DRAG_PICTURE");
  ASSERT_NE(cursor, nullptr);
  PICTDESC desc;
  desc.picType = PICTYPE_ICON;
  desc.hicon = cursor;
  auto icon = OleCreatePictureIndirect(desc, true);
  ASSERT_NE(icon, nullptr);

  class Host : public Form {
   public:
    Host() : Form("Zoom_View_Form") {}
  } form;
  form.Load();
  auto box = form.add<PictureBox>(form, "Zoom_Picture");
  box->set_MouseIcon(icon);
  box->set_MousePointer(vbCustom);
  const QCursor shown = box->widget()->cursor();
  EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
  EXPECT_EQ(shown.hotSpot(), QPoint(3, 4));
  const QImage pixels = shown.pixmap().toImage();
  // (5, 5) lies on the diagonal and is opaque; (20, 5) lies off it and keeps the zero alpha of the
  // fill.
  EXPECT_EQ(qAlpha(pixels.pixel(5, 5)), 255);
  EXPECT_EQ(qAlpha(pixels.pixel(20, 5)), 0);
}

TEST_F(CursorsTest, PngResourcesDecodeThroughTheInstalledDecoder) {
  const std::string folder = env().temp_dir();
  QImage art(16, 8, QImage::Format_ARGB32);
  art.fill(qRgba(0, 0, 255, 255));
  // One red corner in a blue picture of unequal sides shows up a flipped, mirrored or transposed
  // decode.
  art.setPixel(0, 0, qRgba(255, 0, 0, 255));
  ASSERT_TRUE(art.save(QString::fromStdString(folder + "/help.png")));
  // The temporary stream closes at the end of this statement, so the list is on disk before the
  // folder is read.
  std::ofstream(folder + "/resources.txt") << "# name, kind, file\nICON IDI_HELP help.png\n";
  EXPECT_EQ(register_resource_folder(folder), 1u);
  // Registered in capitals and looked up in small letters: the case of a resource name does not
  // matter.
  HICON icon = LoadIcon(nullptr, "idi_help");
  ASSERT_NE(icon, nullptr);
  PICTDESC desc;
  desc.picType = PICTYPE_ICON;
  desc.hicon = icon;
  auto picture = OleCreatePictureIndirect(desc, true);
  const auto image = picture_image(*picture);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->size(), QSize(16, 8));
  EXPECT_EQ(image->pixel(0, 0), qRgba(255, 0, 0, 255));
  EXPECT_EQ(image->pixel(15, 7), qRgba(0, 0, 255, 255));
  // A folder that does not exist counts as zero resources and raises nothing.
  EXPECT_EQ(register_resource_folder(folder + "/missing"), 0u);
}

TEST_F(CursorsTest, ABitmapPictureShowsItsPixels) {
  HBITMAP bitmap = CreateBitmap(2, 1, 1, 1, nullptr);  // black
  PICTDESC desc;
  desc.picType = PICTYPE_BITMAP;
  desc.hbitmap = bitmap;
  auto picture = OleCreatePictureIndirect(desc, true);
  const auto image = picture_image(*picture);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->size(), QSize(2, 1));
  // The mask drops the alpha byte, so only the colour is compared.
  EXPECT_EQ(image->pixel(1, 0) & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace platform
