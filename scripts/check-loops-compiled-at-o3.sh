#!/usr/bin/env bash
# Usage: check-loops-compiled-at-o3.sh COMPILE_COMMANDS
# Fails unless every compilation of the image library's vector loops files (*_loops.cpp, into
# the objects of a level, imagelib/CMakeLists.txt) in the build's compile_commands.json ends its
# optimisation options with -O3, whatever the build type and the flags it was given from the
# environment (a distribution's CXXFLAGS=-O2 -g): the loops' speed must not hang on them. GCC
# and clang take the last -O option given. The unoptimised compilations the symbols check
# makes of the same files (pelorix_loops_unoptimised_<level>) are not the library's and are
# passed over. Fails as well when the file names no compilation of the loops at all.
set -euo pipefail
commands=$1
if [ ! -s "$commands" ]; then
  echo "No compile commands in $commands: configure with CMAKE_EXPORT_COMPILE_COMMANDS." >&2
  exit 1
fi

checked=0
status=0
while IFS= read -r line; do
  object=$(grep -oE 'pelorix_loops_[a-z0-9]+\.dir/[a-z_]+_loops\.cpp\.o' <<<"$line")
  level=$({ grep -oE '(^| )-O([0-9sgz]|fast)?( |$)' <<<"$line" || true; } | tail -1 | tr -d ' ')
  checked=$((checked + 1))
  if [ "$level" != -O3 ]; then
    echo "$object is compiled at ${level:-no -O option}, not at -O3."
    status=1
  fi
done < <(grep -E '"command": .*pelorix_loops_(plain|avx2|avx512|avx512vbmi)\.dir/' "$commands")

if [ "$checked" = 0 ]; then
  echo "$commands compiles none of the image library's loops files." >&2
  exit 1
fi
if [ "$status" = 0 ]; then
  echo "The $checked compilations of the vector loops files are all at -O3."
else
  echo "The vector loops are compiled at -O3 in every build but Debug: imagelib/CMakeLists.txt."
fi
exit $status
