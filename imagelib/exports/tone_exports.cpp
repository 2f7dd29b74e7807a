// The contrast, table mapping and colour mixing exports: thin C wrappers that attach the
// bitmaps, lay the caller's tables (256 whole numbers each) and Effect masks over their
// sizes, and call the operations.
#include <cstdint>
#include <span>

#include "imagelib/bitmap.h"
#include "imagelib/colour_mix.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/frame.h"
#include "imagelib/patches.h"
#include "imagelib/tone_tables.h"

using pelorix::Bitmap_Object;
using pelorix::Guard_Export;
using pelorix::To_Boolean;

namespace {

// A table the caller passes by its first entry; empty for a null address.
std::span<const std::int32_t> Table(const int32_t* table) {
  // An empty span lets the operation tell an omitted table from a supplied one.
  if (table == nullptr) return {};
  // The address carries no length, so the caller must supply at least 256 entries; a shorter array
  // would let reads run past its end. The span copies nothing, so the array has to stay alive
  // until the export returns.
  return {table, 256};
}

// Packs eighteen loose numbers into four rows, for red, green, blue and luminance output, followed
// by the blend mode and ratio. The first letter names the output and the second the input, with s
// for the scale, so rg receives red_out_green_in. Every argument is an int32_t, so the compiler
// will not notice two that are swapped.
pelorix::Mixer_Parameters Mixer(int32_t rr, int32_t rg, int32_t rb, int32_t rs, int32_t gr,
                                int32_t gg, int32_t gb, int32_t gs, int32_t br, int32_t bg,
                                int32_t bb, int32_t bs, int32_t lr, int32_t lg, int32_t lb,
                                int32_t ls, int32_t blend_mode, int32_t blend_ratio) {
  // The braces fill Mixer_Parameters by position, so its members and these rows must keep the same
  // order.
  return pelorix::Mixer_Parameters{{rr, rg, rb, rs}, {gr, gg, gb, gs},   {br, bg, bb, bs},
                                   {lr, lg, lb, ls}, blend_mode, blend_ratio};
}

}  // namespace

extern "C" {

PelorixBitmap Create_Contrast_Optimized_Bitmap_CPP(PelorixBitmap bitmap, float low_fraction,
                                                   float high_fraction) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    // Both fractions go on exactly as received; they are neither clamped nor put in order here.
    return pelorix::Create_Contrast_Optimized_Bitmap(source, low_fraction, high_fraction);
  });
}

PelorixBitmap Create_HSV_Table_Mapped_Bitmap_CPP(PelorixBitmap bitmap,
                                                 const int32_t* saturation_table,
                                                 const int32_t* value_table) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    // Each table is converted separately, so a caller may pass null for one and still supply the
    // other.
    return pelorix::Create_HSV_Table_Mapped_Bitmap(source, Table(saturation_table),
                                                   Table(value_table));
  });
}

int32_t HSV_Table_Map_Bitmap_Patch_CPP(PelorixBitmap source, PelorixBitmap destination,
                                       int32_t cx, int32_t cy, int32_t w, int32_t h,
                                       const uint16_t* effect_mask,
                                       const int32_t* saturation_table,
                                       const int32_t* value_table) {
  return Guard_Export<int32_t>(0, [&] {
    // The source is attached as const and the destination as writable, because the result is
    // written into an existing bitmap instead of a new one.
    const Bitmap_Object from(source);
    Bitmap_Object to(destination);
    // The Effect mask is laid over the destination's size, not the source's, so when the two
    // bitmaps differ in size the caller must build the mask for the destination. The patch
    // position and size are handed on unchanged.
    return To_Boolean(pelorix::HSV_Table_Map_Bitmap_Patch(
        from, to, cx, cy, w, h, pelorix::Effect_Mask_Of(effect_mask, to),
        Table(saturation_table), Table(value_table)));
  });
}

PelorixBitmap Create_RGB_Luminance_Table_Mapped_Bitmap_CPP(PelorixBitmap bitmap, int32_t mode,
                                                           const int32_t* red_table,
                                                           const int32_t* green_table,
                                                           const int32_t* blue_table,
                                                           const int32_t* luminance_table) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    // The four tables share one type, so their order, red, green, blue, luminance, is the only
    // thing that tells them apart. Any of them may be null, and mode is passed on without a check.
    return pelorix::Create_RGB_Luminance_Table_Mapped_Bitmap(
        source, mode, Table(red_table), Table(green_table), Table(blue_table),
        Table(luminance_table));
  });
}

PelorixBitmap Create_Color_Mixed_Bitmap_CPP(
    PelorixBitmap bitmap, int32_t red_out_red_in, int32_t red_out_green_in,
    int32_t red_out_blue_in, int32_t red_out_scale, int32_t green_out_red_in,
    int32_t green_out_green_in, int32_t green_out_blue_in, int32_t green_out_scale,
    int32_t blue_out_red_in, int32_t blue_out_green_in, int32_t blue_out_blue_in,
    int32_t blue_out_scale, int32_t luminance_out_red_in, int32_t luminance_out_green_in,
    int32_t luminance_out_blue_in, int32_t luminance_out_scale, int32_t luminance_blend_mode,
    int32_t luminance_blend_ratio, int32_t grey_output) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    // The mixer numbers must be listed in the order Mixer declares them, each row ending with its
    // scale. The grey_output flag arrives as a C integer and is turned into a truth value by
    // Is_True, not by a comparison written here.
    return pelorix::Create_Color_Mixed_Bitmap(
        source,
        Mixer(red_out_red_in, red_out_green_in, red_out_blue_in, red_out_scale, green_out_red_in,
              green_out_green_in, green_out_blue_in, green_out_scale, blue_out_red_in,
              blue_out_green_in, blue_out_blue_in, blue_out_scale, luminance_out_red_in,
              luminance_out_green_in, luminance_out_blue_in, luminance_out_scale,
              luminance_blend_mode, luminance_blend_ratio),
        pelorix::Is_True(grey_output));
  });
}

// The patch form of the colour mixer: it takes the same eighteen mixer numbers as the whole-bitmap
// export but no grey_output, and it answers with a truth value since the pixels go into the
// caller's destination.
int32_t Color_Mix_Bitmap_Patch_CPP(
    PelorixBitmap source, PelorixBitmap destination, int32_t cx, int32_t cy, int32_t w,
    int32_t h, const uint16_t* effect_mask, int32_t red_out_red_in, int32_t red_out_green_in,
    int32_t red_out_blue_in, int32_t red_out_scale, int32_t green_out_red_in,
    int32_t green_out_green_in, int32_t green_out_blue_in, int32_t green_out_scale,
    int32_t blue_out_red_in, int32_t blue_out_green_in, int32_t blue_out_blue_in,
    int32_t blue_out_scale, int32_t luminance_out_red_in, int32_t luminance_out_green_in,
    int32_t luminance_out_blue_in, int32_t luminance_out_scale, int32_t luminance_blend_mode,
    int32_t luminance_blend_ratio) {
  return Guard_Export<int32_t>(0, [&] {
    const Bitmap_Object from(source);
    Bitmap_Object to(destination);
    // As with the table patch, the mask follows the destination's size. The Mixer argument list
    // repeats the one in the whole-bitmap export, so a change to the parameters has to be made in
    // both places.
    return To_Boolean(pelorix::Color_Mix_Bitmap_Patch(
        from, to, cx, cy, w, h, pelorix::Effect_Mask_Of(effect_mask, to),
        Mixer(red_out_red_in, red_out_green_in, red_out_blue_in, red_out_scale, green_out_red_in,
              green_out_green_in, green_out_blue_in, green_out_scale, blue_out_red_in,
              blue_out_green_in, blue_out_blue_in, blue_out_scale, luminance_out_red_in,
              luminance_out_green_in, luminance_out_blue_in, luminance_out_scale,
              luminance_blend_mode, luminance_blend_ratio)));
  });
}

}  // extern "C"
