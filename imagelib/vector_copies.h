// The copies of the library's vector loops and the choice of the one that runs. The loops over
// rows of pixels that the compiler vectorises (blur_loops.cpp, paint_loops.cpp,
// resample_loops.cpp) are each one body, compiled once for each level of x86-64 vector
// instructions into a namespace of that level:
//   plain       the processors every x86-64 build runs on (SSE2),
//   avx2        AVX2's wider registers,
//   avx512      the x86-64-v4 level: AVX-512's byte and word instructions and mask registers,
//   avx512vbmi  the same with AVX-512 VBMI's byte permutations, which read a table of bytes
//               128 entries at a time (dodge and burn).
// Every copy gives the same bytes: the library is built without fast-math and without fused
// multiply-add, and the tests compare each copy's pixels with the plain copy's.
//
// The copy is chosen once, as the library loads: the highest level this processor runs, or a
// lower one named by the environment variable PELORIX_VECTOR_COPY (plain, avx2, avx512 or
// avx512vbmi), so that a processor can run, and a test can check, the copy another processor
// would. A name the processor cannot run, or no copy's name, is refused: the library writes
// why to the standard error and runs its own choice; it never runs a copy the processor lacks.
// On other processors than x86-64 there is the plain copy alone.
//
// Adding an operation's loops: a file imagelib/<name>_loops.cpp (the build compiles every
// *_loops.cpp once for each level, and no other file with a level's options) holds them in
// `namespace pelorix::PELORIX_COPY` and ends with their table, a struct of function pointers
// that <name>_loops.h declares at every level with PELORIX_LOOPS_AT_EVERY_LEVEL below; the
// operation calls them through Running_<Loops>(). Its pixel cases run under each copy once the
// file and their suites are named in imagelib/CMakeLists.txt (pelorix_copy_cases), and a case
// of Copies in tests/vector_copies_test.cpp compares every copy's bytes with the plain copy's.
// Where a wider copy of a loop runs slower than a narrower one (a loop that ends each output in
// a sum across the vector's lanes pays more for that sum the wider the vector), the operation
// takes that loop from the narrower copy with Running_<Loops>_Up_To and says why beside it;
// bench/compare_vector_copies.sh times every operation under every copy.
//
// A loops file uses nothing from outside its level's namespace: no standard algorithm
// (std::min, std::max, std::sort, std::min_element...), no container, no inline function of
// the library from another namespace; only types, the C library's functions (memcpy, memset,
// abs) and the compiler's intrinsics. An inline function or template that the compiler keeps
// out of line is compiled into the level's object with the level's instructions, and into
// the plain objects that use it too; the linker keeps one of those for every caller, and an
// AVX-512 one then runs in plain code on a processor without AVX-512, which stops the program
// with an illegal instruction. A helper the loops share with plain code is written inside
// `namespace PELORIX_COPY` in their header (blur_loops.h's Limit_Byte), so that each level has
// its own; a small template the loops need is written in the file (paint_loops.cpp's Larger).
// The table is a constant, initialised as the file is compiled: code run as the library loads
// would run the level's instructions on any processor. The ctest
// imagelib.loops_keep_to_their_level.<level> (scripts/check-loops-symbols.sh) holds this rule:
// it fails when a level's object defines a symbol outside the level's namespace, in the
// objects as built and in the files compiled once more unoptimised, where every inline
// function and template a file uses is kept out of line.
//
// Adding a copy: its enumerator in Vector_Copy and kVector_Copies, in the order of levels, and
// its name in kNames (vector_copies.cpp); what the processor needs for it, in Processor_Runs;
// its level and compiler options in imagelib/CMakeLists.txt (pelorix_levels and
// pelorix_level_options_<level>), which then compiles the loops files for it, runs the per-copy
// tests under it and checks its objects' symbols; its namespace in Loops_Of and
// PELORIX_LOOPS_AT_EVERY_LEVEL below, and its name in README.md's PELORIX_VECTOR_COPY.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The level a file is being compiled for: the build names it for each compilation of a loops
// file; everything else in the library is compiled for the plain level.
#ifndef PELORIX_COPY
#define PELORIX_COPY plain
#endif

namespace pelorix {

enum class Vector_Copy { kPlain, kAVX2, kAVX512, kAVX512_VBMI };

inline constexpr std::array<Vector_Copy, 4> kVector_Copies = {
    Vector_Copy::kPlain, Vector_Copy::kAVX2, Vector_Copy::kAVX512, Vector_Copy::kAVX512_VBMI};

inline constexpr const char* kVector_Copy_Setting = "PELORIX_VECTOR_COPY";

// The copy's name as the setting takes it: "plain", "avx2", "avx512", "avx512vbmi".
const char* Vector_Copy_Name(Vector_Copy copy);

// The copy of that name, or none.
std::optional<Vector_Copy> Vector_Copy_Named(std::string_view name);

// Whether this processor (and its operating system, which must keep the wider registers) has
// every instruction the copy may use.
bool Processor_Runs(Vector_Copy copy);

// The highest copy this processor runs.
Vector_Copy Best_Vector_Copy();

// The copy the setting's text chooses on a processor whose best copy is `best`: `best` when
// the text is null or empty, the named copy when it is no higher than `best`; otherwise `best`
// and, in `refusal`, the message that says why the named copy does not run.
struct Vector_Copy_Choice {
  Vector_Copy copy = Vector_Copy::kPlain;
  std::string refusal;
};
Vector_Copy_Choice Choose_Vector_Copy(const char* setting, Vector_Copy best);

// The copy that runs: chosen from PELORIX_VECTOR_COPY when the library loads.
Vector_Copy Running_Vector_Copy();

// For tests, which compare the copies within one process: makes `copy` the one that runs from
// the next call of an operation on, when the processor runs it (false, and nothing changed,
// when it does not). Not while an operation runs on another thread.
bool Pin_Vector_Copy(Vector_Copy copy);

// For loops that a wider copy does not make faster: the running copy, or `highest` when the
// running copy is above it. It is never a copy the processor cannot run, since the processor
// runs every copy below the running one.
Vector_Copy Running_Vector_Copy_Up_To(Vector_Copy highest);

// The copy's table among a loops file's tables, given in the order of Vector_Copy.
template <class Loops>
const Loops& Loops_Of(Vector_Copy copy, const Loops& plain, const Loops& avx2, const Loops& avx512,
                      const Loops& avx512vbmi) {
  switch (copy) {
    case Vector_Copy::kAVX2: return avx2;
    case Vector_Copy::kAVX512: return avx512;
    case Vector_Copy::kAVX512_VBMI: return avx512vbmi;
    default: return plain;
  }
}

}  // namespace pelorix

// Declares a loops file's table of type Loops, called `name`, in each level's namespace (the
// file defines it once for each level it is compiled for); Running_<Loops>(), the running
// copy's table; and Running_<Loops>_Up_To(highest), the table of Running_Vector_Copy_Up_To.
#define PELORIX_LOOPS_AT_EVERY_LEVEL(Loops, name)                                              \
  namespace plain {                                                                            \
  extern const Loops name;                                                                     \
  }                                                                                            \
  namespace avx2 {                                                                             \
  extern const Loops name;                                                                     \
  }                                                                                            \
  namespace avx512 {                                                                           \
  extern const Loops name;                                                                     \
  }                                                                                            \
  namespace avx512vbmi {                                                                       \
  extern const Loops name;                                                                     \
  }                                                                                            \
  inline const Loops& Running_##Loops() {                                                      \
    return Loops_Of(Running_Vector_Copy(), plain::name, avx2::name, avx512::name,              \
                    avx512vbmi::name);                                                         \
  }                                                                                            \
  inline const Loops& Running_##Loops##_Up_To(Vector_Copy highest) {                           \
    return Loops_Of(Running_Vector_Copy_Up_To(highest), plain::name, avx2::name, avx512::name, \
                    avx512vbmi::name);                                                         \
  }
