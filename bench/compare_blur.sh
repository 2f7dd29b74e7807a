#!/usr/bin/env bash
# Compares the library's blur and unsharp mask with ImageMagick and libvips on the same
# 12-megapixel RGB picture in one run: a blur of radius 5 (a kernel of 25 taps: ImageMagick
# -blur 12x6, vips gaussblur with sigma 6 and a minimum amplitude that gives 25 taps) and an
# unsharp mask of radius 2 (13 taps: ImageMagick -unsharp 6x3, vips gaussblur with sigma 3 and
# 13 taps), each on one thread and on every core. Prints medians and ratios (library / tool;
# below 1 means the library is faster); it neither passes nor fails.
#
# Builds bench/blur_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it is
# there, and installs ImageMagick, libvips-tools and hyperfine with apt-get when missing. The
# library's times are calls inside one process on a bitmap in memory. The tools' times are
# whole processes (start-up, reading the picture, writing the result to a file or to nowhere);
# each tool's time for only reading the picture (ImageMagick to null:, vips avg) is measured
# too and printed as "io", and the ratio "net" compares the library with the tool's time less
# that.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
export KORVO_BLUR_BENCH_FILE=${KORVO_BLUR_BENCH_FILE:-/tmp/korvo-blur-bench-12mp.ppm}
runs=${KORVO_BENCH_RUNS:-5}
bench=blur_bench
bench_filter='Radius'
picture=$KORVO_BLUR_BENCH_FILE
source "$root/bench/compare_common.sh"

print_header
for threads in 1 0; do
  use_threads "$threads"
  blur=$(library_ms BM_BlurRadius5 "$threads")
  unsharp=$(library_ms BM_UnsharpRadius2 "$threads")
  if [ -n "$magick_cmd" ]; then
    io=$(time_ms env "$im_env" "$magick_cmd" "$picture" null:)
    row "blur radius 5 ($label) vs IM" "$blur" \
      "$(time_ms env "$im_env" "$magick_cmd" "$picture" -blur 12x6 null:)" "$io"
    row "unsharp radius 2 ($label) vs IM" "$unsharp" \
      "$(time_ms env "$im_env" "$magick_cmd" "$picture" -unsharp 6x3+1.5+0.008 null:)" "$io"
  else
    echo "(ImageMagick is not available)"
  fi
  if command -v vips >/dev/null; then
    io=$(time_ms env "$vips_env" vips avg "$vips_picture")
    row "blur radius 5 ($label) vs vips" "$blur" \
      "$(time_ms env "$vips_env" vips gaussblur "$vips_picture" "$work/out.v" 6 --min-ampl 0.13)" \
      "$io"
    row "unsharp radius 2 ($label) vs vips blur" "$unsharp" \
      "$(time_ms env "$vips_env" vips gaussblur "$vips_picture" "$work/out.v" 3 --min-ampl 0.13)" \
      "$io"
  else
    echo "(vips is not available)"
  fi
done
