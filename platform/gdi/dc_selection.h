// Objects selected into a DC for one drawing call: each select keeps the object it replaced,
// and the end of the scope puts those back, last first, then deletes the objects it was
// given to own. Stock objects are selected without owning them.
//
//   DcSelection selection(dc);
//   selection.select(CreateFontIndirect(&lf));
//   TextOut(dc, x, y, text);
#pragma once

#include <vector>

#include "platform/core/handles.h"
#include "platform/gdi/dc.h"

namespace platform {

class DcSelection {
 public:
  explicit DcSelection(HDC dc) : dc_(dc) {}
  ~DcSelection() {
    for (auto it = restore_.rbegin(); it != restore_.rend(); ++it) SelectObject(dc_, *it);
    for (HGDIOBJ o : made_) DeleteObject(o);
  }
  DcSelection(const DcSelection&) = delete;
  DcSelection& operator=(const DcSelection&) = delete;

  void select(HGDIOBJ object, bool owned = true) {
    restore_.push_back(SelectObject(dc_, object));
    if (owned) made_.push_back(object);
  }

 private:
  HDC dc_;
  std::vector<HGDIOBJ> restore_;
  std::vector<HGDIOBJ> made_;
};

}  // namespace platform
