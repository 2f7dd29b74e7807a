#!/usr/bin/env bash
# check-loops-symbols.sh passes a level's objects whose symbols are all in the level's namespace,
# with the sanitizers' own symbols in a sanitized build only, and fails, naming them, on a
# standard template, a helper of the library outside the level, another level's names and a
# constructor that runs as the library loads; the processor's intrinsics pass only as clang keeps
# them, local to the object. The objects are text files of the symbols nm
# prints for them, which a stand-in nm prints back.
set -euo pipefail
check=$(cd "$(dirname "$0")/.." && pwd)/check-loops-symbols.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/nm" <<'FAKE'
#!/usr/bin/env bash
[ "$1" = --defined-only ] || { echo "unexpected nm arguments: $*" >&2; exit 2; }
cat "$2"
FAKE
chmod +x "$work/nm"

# An avx2 object as GCC's sanitizer build makes it, and clang's additions.
own='0000000000000000 D _ZN7pelorix4avx211kBlur_LoopsE
00000000000015b0 t _ZN7pelorix4avx212_GLOBAL__N_111Combine_RowEPKhS3_PhlRKNS_12Combine_RuleE
0000000000000000 t _ZN7pelorix4avx212_GLOBAL__N_117Dodge_Or_Burn_RowEPKhPhPKtlS3_.cold
0000000000000df0 t _ZN7pelorix4avx212_GLOBAL__N_16LargerIhEET_S3_S3_
0000000000000010 b _ZZN7pelorix4avx212_GLOBAL__N_13RunEvE5table
0000000000000018 b _ZGVZN7pelorix4avx212_GLOBAL__N_13RunEvE5table
0000000000000000 r .LC0'
gcc_sanitizer='0000000000000000 B __odr_asan._ZN7pelorix4avx211kBlur_LoopsE
0000000000000000 t _sub_D_00099_0
0000000000000000 t _sub_I_00099_1'
clang_sanitizer='0000000000000000 t asan.module_ctor
0000000000000000 t asan.module_dtor
0000000000000060 d __unnamed_1
0000000000000000 V _ZTIFvPKhPflE
0000000000000000 V _ZTSFvPKhPflE'
fuzzer_counters='0000000000000000 t sancov.module_ctor_8bit_counters
0000000000000000 b __sancov_gen_.12
0000000000000000 d __sancov_gen_cov_switch_values'

failures=0
# case_of <what> <level> <sanitized> <status> <text the output must hold> <symbols>
case_of() {
  local what=$1 level=$2 sanitized=$3 want_status=$4 want_text=$5 status=0
  printf '%s\n' "$6" >"$work/object.o"
  "$check" "$work/nm" "$level" "$sanitized" "$work/object.o" >"$work/out" 2>&1 || status=$?
  if [ "$status" != "$want_status" ] || ! grep -qF -- "$want_text" "$work/out"; then
    echo "FAIL $what: status $status (want $want_status), output without: $want_text"
    sed 's/^/  /' "$work/out"
    failures=$((failures + 1))
  fi
}
case_of "the level's own symbols pass" avx2 OFF 0 "all in pelorix::avx2" "$own"
case_of "GCC's sanitizer symbols pass in a sanitized build" \
  avx2 ON 0 "all in pelorix::avx2" "$own
$gcc_sanitizer"
case_of "clang's sanitizer symbols pass in a sanitized build" \
  avx2 ON 0 "all in pelorix::avx2" "$own
$clang_sanitizer"
case_of "intrinsics clang keeps local to an unoptimised object pass" avx2 OFF 0 \
  "all in pelorix::avx2" "$own
0000000000006a40 t _ZL15_mm_loadl_epi64PKDv2_x
0000000000006a20 t _ZL20_mm256_cvtepu8_epi32Dv2_x"
case_of "an intrinsic another object could be given fails" avx2 OFF 1 \
  "  _mm256_cvtepu8_epi32(long long __vector(2))" "$own
0000000000006a20 W _Z20_mm256_cvtepu8_epi32Dv2_x"
case_of "a local function of another name outside the level fails" avx2 OFF 1 \
  "  Limit_Byte(int)" "$own
0000000000000000 t _ZL10Limit_Bytei"
case_of "libFuzzer's counters pass in a sanitized build" \
  avx2 ON 0 "all in pelorix::avx2" "$own
$clang_sanitizer
$fuzzer_counters"
case_of "sanitizer symbols fail in a build without sanitizers" \
  avx2 OFF 1 "  _sub_I_00099_1" "$own
$gcc_sanitizer"
case_of "an indicator of a global outside the level fails" \
  avx2 ON 1 "  __odr_asan._ZN7pelorix6Helper" "$own
0000000000000000 B __odr_asan._ZN7pelorix6HelperE"
case_of "a standard template fails, named" avx2 ON 1 \
  "  unsigned char const* std::min_element<unsigned char const*>(unsigned char const*, unsigned char const*)" \
  "$own
0000000000000000 W _ZSt11min_elementIPKhET_S2_S2_"
case_of "an inline helper of the library outside the level fails" avx2 ON 1 \
  "  pelorix::Limit_Byte(int)" "$own
0000000000000000 W _ZN7pelorix10Limit_ByteEi"
case_of "another level's names fail" avx512 ON 1 \
  "  pelorix::avx512vbmi::kBlur_Loops" "$(sed 's/4avx2/6avx512/' <<<"$own")
0000000000000000 D _ZN7pelorix10avx512vbmi11kBlur_LoopsE"
case_of "a constructor that runs as the library loads fails" avx2 ON 1 \
  "  _GLOBAL__sub_I_blur_loops.cpp" "$own
0000000000000000 t _GLOBAL__sub_I_blur_loops.cpp"
case_of "an object with nothing of the level fails" avx512 ON 1 \
  "defines nothing in pelorix::avx512" "$own"

[ "$failures" = 0 ] && echo "loops level check: all cases passed"
exit "$failures"
