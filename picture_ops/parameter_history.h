// Undo histories of the Zoom View window's tools: the repair-patch history (the pixels that a
// red-eye, blemish, noise or colour-shift repair changes, so that the repair can be undone)
// and the parameter histories of the colour-mix, rotate, scale and perspective tools.
//
// Every history is a list of records with a current index (0 when empty) and a count. A push
// appends a record after the current one and drops the records a redo could have returned to;
// undo and redo move the index (1 to count; other values are ignored) and read the record
// there back. Reading an empty history leaves the outputs as they are. There is one of each
// history in the program; each is empty until its initialise call, which empties it again.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/core/handles.h"

namespace korvo {

// ---- repair patches ----

struct Patch_Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

void Initialize_Patch_History();
// Saves the pixels of the box around the first `point_count` points (least x and y to greatest,
// inclusive) from `bitmap`, with the picture's rotation (brought into 0 to 359), size and bytes
// per pixel. A box reaching past the picture keeps its size in the record and saves the pixels
// inside the picture. Nothing is pushed without points or without a grey or RGB bitmap.
void Push_Patch_History(std::int32_t rotation, std::int32_t picture_width,
                        std::int32_t picture_height, std::int32_t bytes_per_pixel,
                        std::span<const Patch_Point> points, std::int32_t point_count,
                        platform::HBITMAP bitmap);
std::int32_t Patch_History_Index();
void Set_Patch_History_Index(std::int32_t index);
std::int32_t Patch_History_Count();
// Writes the current record's pixels back into `bitmap`, which shows the picture at
// `rotation`: turned since the record was taken, the box goes back where it now lies. False,
// writing nothing, when the history is empty or the bitmap is not the record's picture turned
// by the rotation difference: its size must be the record's (width and height exchanged after
// a quarter or three-quarter turn) and its pixels of the same kind.
bool Restore_Patch_History(std::int32_t rotation, platform::HBITMAP bitmap);

// ---- colour mix: eighteen whole numbers and one short, stored as given ----

using Color_Mix_Values = std::array<std::int32_t, 18>;

void Initialize_Color_Mix_History();
void Push_Color_Mix_History(const Color_Mix_Values& values, std::int16_t last);
std::int32_t Color_Mix_History_Index();
void Set_Color_Mix_History_Index(std::int32_t index);
std::int32_t Color_Mix_History_Count();
void Recall_Color_Mix_History(Color_Mix_Values& values, std::int16_t& last);

// ---- rotate: the picture's rotation when pushed and the rotation angle ----

void Initialize_Rotate_History();
void Push_Rotate_History(std::int32_t picture_rotation, float angle);
std::int32_t Rotate_History_Index();
void Set_Rotate_History_Index(std::int32_t index);
std::int32_t Rotate_History_Count();
void Recall_Rotate_History(std::int32_t& picture_rotation, float& angle);

// ---- scale: filter code, new size and resolutions ----

void Initialize_Scale_History();
void Push_Scale_History(std::int32_t filter, std::int32_t width, std::int32_t height,
                        std::int32_t horizontal_resolution, std::int32_t vertical_resolution);
std::int32_t Scale_History_Index();
void Set_Scale_History_Index(std::int32_t index);
std::int32_t Scale_History_Count();
void Recall_Scale_History(std::int32_t& filter, std::int32_t& width, std::int32_t& height,
                          std::int32_t& horizontal_resolution, std::int32_t& vertical_resolution);

// ---- perspective: filter code and four edge positions, written and never read back ----

void Initialize_Perspective_History();
void Push_Perspective_History(std::int32_t filter, std::int32_t position_1, std::int32_t position_2,
                              std::int32_t position_3, std::int32_t position_4);

}  // namespace korvo
