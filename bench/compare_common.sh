# Sourced by the scripts that compare the library with ImageMagick and libvips on one picture.
# The caller sets: root, build, bench (the benchmark target), bench_filter, picture (the PPM
# the benchmark writes), runs. This installs the tools when missing, builds and runs the
# benchmark, and defines library_ms, window_ms, time_ms, row, print_header and use_threads; magick_cmd,
# vips_picture, work, cores.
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

source "$root/bench/bench_tools.sh"
missing=()
[ -n "$(find_imagemagick)" ] || missing+=(imagemagick)
command -v vips >/dev/null || missing+=(libvips-tools)
command -v hyperfine >/dev/null || missing+=(hyperfine)
install_packages "${missing[@]}"
magick_cmd=$(find_imagemagick)
build_bench "$bench"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The benchmark makes the picture (and its PPM copy) before it times anything.
"$build/bench/$bench" --benchmark_filter="$bench_filter" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/library.csv" 2>/dev/null
window_ms() {  # median in milliseconds of a benchmark without a threads argument, or its one run's time
  awk -F, -v median="\"$1_median\"" -v one="\"$1\"" \
    '$1 == median { m = $3 } $1 == one { o = $3 } END { printf "%.1f", m != "" ? m : o }' \
    "$work/library.csv"
}
library_ms() {  # median in milliseconds: benchmark name, threads argument
  awk -F, -v name="\"$1/threads:$2/real_time_median\"" '$1 == name { print $3 }' "$work/library.csv"
}

vips_picture=$work/picture.v
command -v vips >/dev/null && vips copy "$picture" "$vips_picture"


row() {  # label, library ms, tool ms, tool io ms
  awk -v l="$1" -v a="$2" -v b="$3" -v io="$4" 'BEGIN {
    net = b - io
    printf "%-40s %9.1f %9.1f %8.1f %7.2f %7.2f\n", l, a, b, io, (b > 0 ? a / b : 0),
           (net > 0 ? a / net : 0) }'
}

print_header() {
  echo "12-megapixel RGB picture ($picture), median of $runs runs, $cores cores"
  printf '%-40s %9s %9s %8s %7s %7s\n' "operation" "library" "tool" "io" "ratio" "net"
}

# Sets label, im_env and vips_env for a threads argument: 1, or 0 for every core.
use_threads() {
  if [ "$1" = 1 ]; then
    label="1 thread"
    im_env="MAGICK_THREAD_LIMIT=1"
    vips_env="VIPS_CONCURRENCY=1"
  else
    label="$cores threads"
    im_env="MAGICK_THREAD_LIMIT=$cores"
    vips_env="VIPS_CONCURRENCY=$cores"
  fi
}
