#!/usr/bin/env bash
# Compares Describe on one camera JPEG of 24 megapixels (bench/describe_jpeg_bench: the
# description's block written and the compressed picture copied, the file flushed and renamed
# over itself) with exiftool -comment=... -overwrite_original on the same file, which also
# writes the whole file once without decoding it. For reference it prints the decode and
# encode a description cost before and a plain safe copy of the file. Each tool describes the
# file in one process per description. Prints milliseconds per description; it neither passes
# nor fails.
#
# Builds bench/describe_jpeg_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless
# it is there, and installs exiftool (libimage-exiftool-perl) with apt-get when missing. The
# photo stays in $KORVO_DESCRIBE_BENCH_DIR (default a temporary folder, removed at the end).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
runs=${KORVO_BENCH_RUNS:-10}

source "$root/bench/bench_tools.sh"
command -v exiftool >/dev/null || install_packages libimage-exiftool-perl
build_bench describe_jpeg_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVO_DESCRIBE_BENCH_DIR=${KORVO_DESCRIBE_BENCH_DIR:-$work/pictures}

"$build/bench/describe_jpeg_bench" --benchmark_format=json >"$work/describe.json" 2>/dev/null
figure() {  # the benchmark's milliseconds per write
  python3 -c '
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"].startswith(sys.argv[2]):
        print("%.1f" % b["ms_per_write"])
' "$work/describe.json" "$1"
}
describe=$(figure BM_Describe24MegapixelJpeg)
encode=$(figure BM_DecodeAndEncode24MegapixelJpeg)
copy=$(figure BM_CopyAndRename24MegapixelJpeg)

photo="$work/exiftool.jpg"
cp "$KORVO_DESCRIBE_BENCH_DIR/photo-24mp.jpg" "$photo"
exiftool_ms=n/a
if command -v exiftool >/dev/null; then
  exiftool_ms=$(time_ms exiftool -q -overwrite_original -comment=Harbour_at_dusk "$photo")
fi

size=$(du -k "$KORVO_DESCRIBE_BENCH_DIR/photo-24mp.jpg" | cut -f1)
echo "Describe one camera JPEG of 6000 x 4000 ($size KB), ms per description"
printf '  %-58s %8s\n' "Korvo Describe (texts replaced, picture copied, flushed)" "$describe"
printf '  %-58s %8s\n' "exiftool -comment=... -overwrite_original" "$exiftool_ms"
printf '  %-58s %8s\n' "decode and encode from the file's tables (before)" "$encode"
printf '  %-58s %8s\n' "plain copy, flushed and renamed (reference)" "$copy"
