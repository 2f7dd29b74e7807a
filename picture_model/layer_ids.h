// The ids of the layers of an editing view's picture. They are what a host window passes to its
// view (zanZoom_Interface's BitmapHandle and set_BitmapHandle) as well as what the picture, the
// view and the text objects address their bitmaps by, so they are declared once, here, in a
// header free of the picture's own types, which the view's interface hands on to its hosts.
#pragma once

#include <cstdint>

namespace korvo {

// A working copy shown instead of the picture while a change is previewed (a mask action, the
// text objects).
inline constexpr std::int32_t Preview_Layer_ID = -1;
// The picture itself: what the view shows and edits.
inline constexpr std::int32_t Image_Layer_ID = -2;
// The picture as it was when the current stroke or action began.
inline constexpr std::int32_t Action_Start_Layer_ID = -3;
// The picture as it was before the last change, for undo.
inline constexpr std::int32_t Undo_Layer_ID = -4;
// The picture as the host gave it, which a host keeps beside its changed one.
inline constexpr std::int32_t Original_Layer_ID = -5;
// An argument only: it stands for the picture's current DefaultLayer, the layer on show.
inline constexpr std::int32_t Default_Layer_ID = -6;

}  // namespace korvo
