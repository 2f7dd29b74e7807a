// The few drawing calls whose signatures differ between the platform layer and the Win32 API,
// in their Win32 form over the platform's, so that one source of drawing cases compiles for
// both: natively against platform/gdi and with a Windows compiler against <windows.h>.
#pragma once

#include <span>

#include "platform/core/bitmap.h"
#include "platform/core/handles.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"

namespace platform::oracle {

using namespace platform;

// The platform writes its pixels as each call runs: there is nothing to flush.
inline bool GdiFlush() { return true; }

inline bool Polygon(HDC dc, const POINT* points, int count) {
  return platform::Polygon(dc, std::span<const POINT>(points, std::size_t(count)));
}
inline bool Polyline(HDC dc, const POINT* points, int count) {
  return platform::Polyline(dc, std::span<const POINT>(points, std::size_t(count)));
}
inline HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                void* /*section*/, DWORD /*offset*/) {
  return platform::CreateDIBSection(dc, info, usage, bits);
}

}  // namespace platform::oracle
