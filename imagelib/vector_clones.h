// PELORIX_VECTOR_CLONES marks a function of plain loops over whole numbers or floats of which
// the compiler makes a second copy for the wider vector registers of AVX2; the processor's
// best copy is chosen when the library loads. Elsewhere, and under ThreadSanitizer, it marks
// nothing: there the choice would run while the loader relocates the library, before the
// sanitizer's runtime is ready for the instrumented chooser.
#pragma once

#if defined(__x86_64__) && defined(__has_attribute) && !defined(__SANITIZE_THREAD__)
#if __has_attribute(target_clones)
#define PELORIX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef PELORIX_VECTOR_CLONES
#define PELORIX_VECTOR_CLONES
#endif
