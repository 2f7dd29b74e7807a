// Pictures compared against committed goldens, pixel for pixel; with KORVO_WRITE_GOLDEN=1 the
// picture shown is written as the new golden first.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <QImage>

#include <gtest/gtest.h>

namespace ferngate::test {

// The number of pixels that differ from the golden at path (the test fails when it is
// missing or of another size).
inline int Pixels_Off_Golden(const QImage& picture, const std::string& path) {
  const QImage shown = picture.convertToFormat(QImage::Format_RGB32);
  if (std::getenv("KORVO_WRITE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(shown.save(QString::fromStdString(path)));
  }
  QImage golden(QString::fromStdString(path));
  EXPECT_FALSE(golden.isNull()) << path;
  golden = golden.convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.size(), golden.size());
  if (shown.size() != golden.size()) return shown.width() * shown.height();
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != golden.pixel(x, y);
  }
  return differing;
}

}  // namespace ferngate::test
