#!/usr/bin/env bash
# precompiled-header-compile.sh writes beside a precompiled header a digest that is the same for
# the same header made in two clones of different folders, and differs when an argument or a file
# the compile read differs; it passes on the compiler's failure and then leaves no digest, not
# even one of an earlier compile, nor one for an object or when a file it read is gone. A
# stand-in compiler writes the output (holding its build folder, as a real precompiled header
# does) and the dependency file, listing a header of the build folder and two from outside; one
# clone's build folder is inside it, the other's beside it.
set -euo pipefail
launcher=$(cd "$(dirname "$0")/.." && pwd)/precompiled-header-compile.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/outside"
echo 'int a;' >"$work/outside/a.h"
echo 'int b;' >"$work/outside/b.h"
cat >"$work/compiler" <<'FAKE'
#!/usr/bin/env bash
out='' dep='' previous=''
for argument in "$@"; do
  case "$previous" in -o) out=$argument ;; -MF) dep=$argument ;; esac
  previous=$argument
done
echo "made in $PWD" >"$out"
printf '%s: %s \\\n %s %s\n' "$out" "$PWD/held.hxx" "$OUTSIDE/a.h" "$OUTSIDE/b.h" >"$dep"
exit "${FAKE_STATUS:-0}"
FAKE
chmod +x "$work/compiler"
export OUTSIDE=$work/outside

near=$work/k
far=$work/a/clone/in/a/longer/folder
# The build folder of a clone: inside it, or for the one clone below, beside it.
build_of() { if [ "$1" = "$far" ]; then echo "$1-build"; else echo "$1/build-test"; fi; }
# compile_in <clone> <output> [argument]: the launcher in the clone's build folder, as ninja
# runs it there; prints its exit status.
compile_in() {
  local clone=$1 output=$2 argument=${3:--O1} status=0 build
  build=$(build_of "$clone")
  mkdir -p "$build"
  echo '#include <a.h>' >"$build/held.hxx"
  (cd "$build" &&
    "$launcher" "$clone" "$work/compiler" -I"$clone" "$argument" -MD -MF "$output.d" \
      -o "$output" -c "$build/held.hxx.cxx") || status=$?
  echo "$status"
}
digest() { cat "$(build_of "$1")/$2.sum" 2>/dev/null || echo none; }

failures=0
# expect <what> <got> <want>
expect() {
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: got $2, want $3"
    failures=$((failures + 1))
  fi
}
# expect_differ <what> <one> <other>
expect_differ() {
  if [ "$2" = "$3" ] || [ "$2" = none ] || [ "$3" = none ]; then
    echo "FAIL $1: digests $2 and $3"
    failures=$((failures + 1))
  fi
}

expect "a header is made" "$(compile_in "$near" h.pch)" 0
expect "a header is made in another clone" "$(compile_in "$far" h.pch)" 0
if cmp -s "$near/build-test/h.pch" "$far-build/h.pch"; then
  echo "FAIL the stand-in compiler's headers do not differ by folder"
  failures=$((failures + 1))
fi
first=$(digest "$near" h.pch)
expect "the same header in two clones" "$(digest "$far" h.pch)" "$first"
expect "a header compiled with GCC" "$(compile_in "$far" h.gch)" 0
expect_differ "GCC's header has a digest of its own" "$first" "$(digest "$far" h.gch)"

expect_differ "another argument" "$first" \
  "$(compile_in "$near" o.pch -O0 >/dev/null; digest "$near" o.pch)"
echo 'int b = 1;' >"$work/outside/b.h"
expect_differ "a header from outside changed" "$first" \
  "$(compile_in "$near" h.pch >/dev/null; digest "$near" h.pch)"

expect "an object passes the compiler's status" "$(compile_in "$near" x.o)" 0
expect "an object has no digest" "$(digest "$near" x.o)" none
expect "a failed compile passes its status" "$(FAKE_STATUS=3 compile_in "$near" h.pch)" 3
expect "a failed compile leaves no digest" "$(digest "$near" h.pch)" none
rm "$work/outside/b.h"
expect "a compile whose files went passes" "$(compile_in "$near" h.pch)" 0
expect "a compile whose files went leaves no digest" "$(digest "$near" h.pch)" none

if [ "$failures" != 0 ]; then
  echo "$failures of the cases failed."
  exit 1
fi
echo "The precompiled header's digest is the same in two clones and follows its inputs."
