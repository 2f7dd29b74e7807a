#!/usr/bin/env bash
# The compiler launcher of the targets that compile a precompiled header
# (korvo_header_holder in cmake/KorvoTargets.cmake):
#   precompiled-header-compile.sh <source root> <compiler> <arguments...>
# Runs the compile itself, never through ccache: a precompiled header holds the absolute paths
# of the build folder it was made in, and the compiler refuses one whose folder is gone, so a
# header taken from the cache of another clone would fail every compile that reads it.
# When the output is a precompiled header (.pch, .gch), it then writes <output>.sum, which ccache
# hashes in place of the header's own bytes (CCACHE_PCH_EXTSUM, scripts/deps.sh): a digest of
# what the header was made from, its arguments and every file the compile read, with the build
# folder and the source root left out of their names. A clone in another folder then writes the
# same digest and takes the objects compiled with its header from the cache.
# Fails as the compile fails. When the digest cannot be made (a file it read is gone, no
# sha256sum), no .sum is left and ccache hashes the header itself: slower to share, never wrong.
set -uo pipefail
root=$1
shift
status=0
"$@" || status=$?

output='' depfile=''
previous=''
for argument in "$@"; do
  case "$previous" in
    -o) output=$argument ;;
    -MF) depfile=$argument ;;
  esac
  previous=$argument
done
case "$output" in
  *.pch | *.gch) ;;
  *) exit "$status" ;;
esac
rm -f "$output.sum"
[ "$status" = 0 ] || exit "$status"

# local_name <path>: the path with this build folder and the source root left out.
build=$PWD
local_name() {
  local path=${1//"$build"/@build}
  printf '%s' "${path//"$root"/@source}"
}

# The files the compile read, from its dependency file ("target: file file \" lines).
files=()
if [ -n "$depfile" ] && [ -f "$depfile" ]; then
  read -r -a files < <(sed -e ':a' -e '/\\$/{N;s/\\\n/ /;ba}' -e 's/^[^:]*://' "$depfile" |
    tr '\n' ' ')
fi
if [ ${#files[@]} = 0 ] || ! command -v sha256sum >/dev/null 2>&1; then
  exit 0
fi

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
(
  for argument in "$@"; do
    local_name "$argument"
    echo
  done
  for file in "${files[@]}"; do
    local_name "$file"
    printf ' '
    { sha256sum <"$file" | cut -d' ' -f1; } 2>/dev/null || exit 1
  done
) >"$summary" || exit 0
sha256sum <"$summary" | cut -d' ' -f1 >"$output.sum.new" && mv "$output.sum.new" "$output.sum"
exit 0
