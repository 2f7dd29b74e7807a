#!/usr/bin/env bash
# Compares the Zoom View window's scale, rotate and perspective commands on a 24-megapixel
# picture (6000 x 4000), timed from the click to the repainted view, and the library's calls
# alone, with libvips and ImageMagick on the same picture in one run: a scale to half the width
# with Lanczos3 (vips resize), a 3.5-degree turn (vips rotate), and the perspective expansion
# beside ImageMagick's perspective distortion with the same corners (an approximation of the
# same work: it maps the plane, where the window widens each row). Prints medians and ratios
# (window or library / tool; below 1 means ours is faster); it neither passes nor fails.
#
# Builds bench/zoom_view_geometry_bench in Release (KORVO_BENCH_BUILD, default build-bench)
# unless it is there, and installs ImageMagick, libvips-tools and hyperfine with apt-get when
# missing. The tools' times are whole processes reading the JPEG and writing their result; each
# tool's time for only reading the picture is printed as "io", and "net" compares with the
# tool's time less that.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
export KORVO_ZOOM_GEOMETRY_BENCH_DIR=${KORVO_ZOOM_GEOMETRY_BENCH_DIR:-/tmp/korvo-zoom-view-geometry-bench}
runs=${KORVO_BENCH_RUNS:-5}
bench=zoom_view_geometry_bench
bench_filter='.'
picture=$KORVO_ZOOM_GEOMETRY_BENCH_DIR/pictures/garden.jpg
source "$root/bench/compare_common.sh"

# The trapezoid's corners (top from x 1000 to 5000, bottom the whole width) and where the
# window's expansion puts them (top 0 to 8997, bottom 1500 to 7499), as source x,y then
# destination x,y per corner. Commas only: the timer splits its command at blanks.
corners="1000,0,0,0,5000,0,8997,0,0,3999,1500,3999,5999,3999,7499,3999"

echo "24-megapixel RGB picture ($picture), median of $runs runs, $cores cores"
printf '%-40s %9s %9s %8s %7s %7s\n' "operation" "ours" "tool" "io" "ratio" "net"
use_threads 0
scale_window=$(library_ms ScaleCommand 0)
scale_library=$(library_ms ScaleLibrary 0)
rotate_window=$(library_ms RotateCommand 0)
rotate_library=$(library_ms RotateLibrary 0)
expand_window=$(library_ms ExpandCommand 0)
expand_library=$(library_ms ExpandLibrary 0)
if command -v vips >/dev/null; then
  io=$(time_ms env "$vips_env" vips avg "$picture")
  scale=$(time_ms env "$vips_env" vips resize "$picture" "$work/out.v" 0.5 --kernel lanczos3)
  rotate=$(time_ms env "$vips_env" vips rotate "$picture" "$work/out.v" 3.5)
  row "scale 1/2 Lanczos3, window vs vips" "$scale_window" "$scale" "$io"
  row "scale 1/2 Lanczos3, library vs vips" "$scale_library" "$scale" "$io"
  row "rotate 3.5 degrees, window vs vips" "$rotate_window" "$rotate" "$io"
  row "rotate 3.5 degrees, library vs vips" "$rotate_library" "$rotate" "$io"
else
  echo "(vips is not available)"
fi
if [ -n "$magick_cmd" ]; then
  io=$(time_ms env "$im_env" "$magick_cmd" "$picture" null:)
  distort=$(time_ms env "$im_env" "$magick_cmd" "$picture" -filter Lanczos \
    -define distort:viewport=8998x4000+0+0 -distort Perspective "$corners" null:)
  row "perspective expand, window vs IM" "$expand_window" "$distort" "$io"
  row "perspective expand, library vs IM" "$expand_library" "$distort" "$io"
else
  echo "(ImageMagick is not available)"
fi
