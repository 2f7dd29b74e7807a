#!/usr/bin/env bash
# Usage: check-loops-symbols.sh NM LEVEL SANITIZED OBJECT...
# Fails when an object of the image library's vector loops compiled for LEVEL (plain, avx2,
# avx512, avx512vbmi) defines a symbol outside the namespace pelorix::LEVEL, which holds the
# loops and their table (imagelib/vector_copies.h says why and how to keep to it). An inline
# function or a template from outside that namespace, kept out of line in such an object, is
# made for that level's instructions, and the linker may give the one copy it keeps to every
# caller, on any processor.
# Allowed besides: the assembler's local labels (.L...), which no other object sees, and, when
# SANITIZED is ON, what the sanitizers add to every object: GCC's AddressSanitizer constructor
# and destructor (_sub_I_00099_<n>, _sub_D_00099_<n>) and the indicator of a global of the
# namespace (__odr_asan.<global>); clang's (asan.module_ctor, asan.module_dtor,
# __odr_asan_gen_<global>), its UndefinedBehaviorSanitizer's descriptions of types
# (__unnamed_<n>) and the type information of the functions it checks calls through
# (_ZTIF..., _ZTSF...), and, where the build carries libFuzzer's coverage counters, their
# constructor (sancov.module_ctor...) and tables (__sancov_gen_...). None of these runs vector
# code: the constructors only register the object's globals and counters.
# Also allowed: the processor's intrinsics (_mm_..., _mm256_..., _mm512_...), which clang keeps
# out of line in an unoptimised object as functions local to it (nm's type t): no other object
# can reach a local symbol, so no caller on another level is ever given this level's copy.
set -euo pipefail
nm=$1
level=$2
sanitized=$3
shift 3
if [ $# -eq 0 ]; then
  echo "No objects of the $level loops were given." >&2
  exit 1
fi

# Itanium-mangled, a name in pelorix::LEVEL begins "N7pelorix<length of LEVEL><LEVEL>", after
# _Z and, for a function's static variable, its guard, or a type's table or type information,
# Z, GV, GVZ, TV, TI or TS.
in_level="_Z(Z|GVZ?|T[VIS])?N7pelorix${#level}${level}"
allowed="^(${in_level}|\.L)"
if [ "$sanitized" = ON ]; then
  allowed="^(${in_level}|\.L|_sub_[ID]_00099_[0-9]+$|__odr_asan\.${in_level}"
  allowed+="|asan\.module_[cd]tor$|__odr_asan_gen_${in_level}|__unnamed_[0-9]+$|_ZT[IS]F"
  allowed+="|sancov\.module_ctor(_[a-z0-9_]+)?$|__sancov_gen_)"
fi

status=0
symbols=0
for object in "$@"; do
  defined=$("$nm" --defined-only "$object" |
    awk 'NF >= 3 && !($2 == "t" && $3 ~ /^_ZL[0-9]+_mm(256|512)?_/) { print $3 }')
  if ! grep -qE "^${in_level}" <<<"$defined"; then
    echo "$object defines nothing in pelorix::$level: is it an object of the $level loops?"
    status=1
    continue
  fi
  symbols=$((symbols + $(wc -l <<<"$defined")))
  outside=$(grep -vE "$allowed" <<<"$defined" || true)
  if [ -n "$outside" ]; then
    echo "$object defines symbols outside pelorix::$level:"
    if command -v c++filt >/dev/null; then outside=$(c++filt <<<"$outside"); fi
    sed 's/^/  /' <<<"$outside" | head -40
    status=1
  fi
done
if [ "$status" = 0 ]; then
  echo "The $# objects of the $level loops define $symbols symbols, all in pelorix::$level."
else
  echo "A loops file may use nothing from outside its level's namespace: imagelib/vector_copies.h."
fi
exit $status
