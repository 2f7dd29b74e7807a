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
cores=$(nproc)

is_imagemagick() { "$1" -version 2>/dev/null | grep -q ImageMagick; }
find_imagemagick() {
  if command -v magick >/dev/null && is_imagemagick magick; then echo magick; return; fi
  local candidate
  for candidate in convert-im6.q16 convert; do
    if command -v "$candidate" >/dev/null && is_imagemagick "$candidate"; then
      echo "$candidate"
      return
    fi
  done
}

install_missing() {
  local packages=()
  [ -n "$(find_imagemagick)" ] || packages+=(imagemagick)
  command -v vips >/dev/null || packages+=(libvips-tools)
  command -v hyperfine >/dev/null || packages+=(hyperfine)
  [ ${#packages[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "installing ${packages[*]}"
  "${sudo[@]}" apt-get install -y "${packages[@]}" >/dev/null ||
    { "${sudo[@]}" apt-get update >/dev/null && "${sudo[@]}" apt-get install -y "${packages[@]}" >/dev/null; } || true
}
install_missing
magick_cmd=$(find_imagemagick)

if [ ! -x "$build/bench/blur_bench" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVO_SANITIZE=OFF \
    -DKORVO_TESTS=OFF >/dev/null
  cmake --build "$build" --target blur_bench
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The benchmark makes the picture (and its PPM copy) before it times anything.
"$build/bench/blur_bench" --benchmark_filter='Radius' --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/library.csv" 2>/dev/null
library_ms() {  # median in milliseconds: benchmark name, threads argument
  awk -F, -v name="\"$1/threads:$2/real_time_median\"" '$1 == name { print $3 }' "$work/library.csv"
}

picture=$KORVO_BLUR_BENCH_FILE
vips_picture=$work/picture.v
command -v vips >/dev/null && vips copy "$picture" "$vips_picture"

# Median wall time in milliseconds of a command (run through env, so it may start with
# variable assignments).
time_ms() {
  if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/t.json" "$*" >/dev/null 2>&1 &&
      awk -F: '/"median"/ { gsub(/[ ,]/, "", $2); printf "%.1f", $2 * 1000; exit }' "$work/t.json"
  else
    for _ in $(seq "$runs"); do
      local start end
      start=$(date +%s%N)
      env "$@" >/dev/null 2>&1
      end=$(date +%s%N)
      echo $(((end - start) / 1000))
    done | sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] / 1000 }'
  fi
}

row() {  # label, library ms, tool ms, tool io ms
  awk -v l="$1" -v a="$2" -v b="$3" -v io="$4" 'BEGIN {
    net = b - io
    printf "%-40s %9.1f %9.1f %8.1f %7.2f %7.2f\n", l, a, b, io, (b > 0 ? a / b : 0),
           (net > 0 ? a / net : 0) }'
}

echo "12-megapixel RGB picture ($picture), median of $runs runs, $cores cores"
printf '%-40s %9s %9s %8s %7s %7s\n' "operation" "library" "tool" "io" "ratio" "net"
for threads in 1 0; do
  if [ "$threads" = 1 ]; then
    label="1 thread"
    im_env="MAGICK_THREAD_LIMIT=1"
    vips_env="VIPS_CONCURRENCY=1"
  else
    label="$cores threads"
    im_env="MAGICK_THREAD_LIMIT=$cores"
    vips_env="VIPS_CONCURRENCY=$cores"
  fi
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
