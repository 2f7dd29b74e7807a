// PELORIX_VECTOR_CLONES marks a function of plain loops over whole numbers or floats of which
// the compiler makes a second copy for the wider vector registers of AVX2; the processor's
// best copy is chosen when the library loads. Elsewhere, and under ThreadSanitizer, it marks
// nothing: there the choice would run while the loader relocates the library, before the
// sanitizer's runtime is ready for the instrumented chooser.
//
// PELORIX_WIDE_VECTOR_CLONES adds a third copy for the processors of AVX-512 (the x86-64-v4
// level: its byte and word instructions and mask registers), for loops over 16-bit whole
// numbers that gain most from them. Floats keep their bytes in every copy: the build never
// fuses a multiplication and an addition.
#pragma once

#if defined(__x86_64__) && defined(__has_attribute) && !defined(__SANITIZE_THREAD__)
#if __has_attribute(target_clones)
#define PELORIX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#define PELORIX_WIDE_VECTOR_CLONES \
  __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
#endif
#ifndef PELORIX_VECTOR_CLONES
#define PELORIX_VECTOR_CLONES
#define PELORIX_WIDE_VECTOR_CLONES
#endif
