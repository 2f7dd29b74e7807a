#!/usr/bin/env bash
# Compares the library's scaling and rotation with ImageMagick and libvips on the same
# 12-megapixel RGB picture in one run: a reduction to 25% with Lanczos3 and with the cubic
# Mitchell filter, and a 7-degree rotation, each on one thread and on every core. Prints
# medians and ratios (library / tool; below 1 means the library is faster); it neither
# passes nor fails.
#
# Builds bench/resample_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it
# is there, and installs ImageMagick, libvips-tools and hyperfine with apt-get when missing.
# The library's times are calls inside one process on a bitmap in memory. The tools' times
# are whole processes (start-up, reading the picture, writing a small result or none); each
# tool's time for only reading the picture (ImageMagick to null:, vips avg) is measured too and
# printed as "io", and the ratio "net" compares the library with the tool's time less that.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
export KORVO_RESAMPLE_BENCH_FILE=${KORVO_RESAMPLE_BENCH_FILE:-/tmp/korvo-resample-bench-12mp.ppm}
runs=${KORVO_BENCH_RUNS:-5}
bench=resample_bench
bench_filter='.'
picture=$KORVO_RESAMPLE_BENCH_FILE
source "$root/bench/compare_common.sh"

print_header
for threads in 1 0; do
  use_threads "$threads"
  lanczos=$(library_ms BM_ScaleQuarterLanczos3 "$threads")
  mitchell=$(library_ms BM_ScaleQuarterMitchell "$threads")
  rotate=$(library_ms BM_Rotate7Degrees "$threads")
  if [ -n "$magick_cmd" ]; then
    io=$(time_ms env "$im_env" "$magick_cmd" "$picture" null:)
    row "scale 25% Lanczos3 ($label) vs IM" "$lanczos" \
      "$(time_ms env "$im_env" "$magick_cmd" "$picture" -filter Lanczos -resize 25% null:)" "$io"
    row "scale 25% Mitchell ($label) vs IM" "$mitchell" \
      "$(time_ms env "$im_env" "$magick_cmd" "$picture" -filter Mitchell -resize 25% null:)" "$io"
    row "rotate 7 degrees ($label) vs IM" "$rotate" \
      "$(time_ms env "$im_env" "$magick_cmd" "$picture" -rotate 7 null:)" "$io"
  else
    echo "(ImageMagick is not available)"
  fi
  if command -v vips >/dev/null; then
    io=$(time_ms env "$vips_env" vips avg "$vips_picture")
    row "scale 25% Lanczos3 ($label) vs vips" "$lanczos" \
      "$(time_ms env "$vips_env" vips resize "$vips_picture" "$work/out.v" 0.25 --kernel lanczos3)" "$io"
    row "scale 25% Mitchell ($label) vs vips" "$mitchell" \
      "$(time_ms env "$vips_env" vips resize "$vips_picture" "$work/out.v" 0.25 --kernel mitchell)" "$io"
    row "rotate 7 degrees ($label) vs vips" "$rotate" \
      "$(time_ms env "$vips_env" vips rotate "$vips_picture" "$work/out.v" 7)" "$io"
  else
    echo "(vips is not available)"
  fi
done
